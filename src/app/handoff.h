#pragma once

#include <QString>
#include <QStringList>

struct ProgramSettings;

// The application title: caption of the editor, content of the title files, name of the instance.
inline const QString kApplicationTitle = QStringLiteral("Takumo Light Vad2021");

// The files left in the working folder for the sibling programs, each written whole (CP932, CR LF).
QStringList netTxtLines(const ProgramSettings& s);
QStringList userInfLines(const ProgramSettings& s);

// The first setting whose value a hand-off file cannot hold, as the user's message naming it, its character
// (never a password's) and the file, which the sibling programs read in Shift-JIS; empty when every value
// fits.
QString unwritableHandOffSetting(const ProgramSettings& s);

// Writes "NET.TXT", "USER.inf" (owner-only) and the three title files into the current folder. Throws
// std::runtime_error naming the file that could not be written.
void writeHandOffFiles(const ProgramSettings& s);
