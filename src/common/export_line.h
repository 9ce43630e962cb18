#pragma once

#include <QString>
#include <QStringList>

// One line of the grid text export, without its line end: the texts joined by "," (comma) or TAB. Quoted,
// each text is enclosed in double quotes with its inner quotes doubled; bare and TAB-delimited, a TAB, CR or
// LF inside a text becomes a blank so the line keeps its columns.
QString exportLine(const QStringList& texts, bool comma, bool quote);
