#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "exchange/working_lines.h"

namespace exchange {

// The lines file of a registration, named after the estimate number's digits: "..\local\<digits>.CSV".
QString linesFileName(const QString& estimateNumber);

// One M_2W row per line of a lines file (the register's TAB-separated fields: M_NO, the six level and
// work-type codes, NAME01..03, B_CD, TAN, J_KAZU, M_KAZU, KIN_01..04, G_MODE, KAMOKU, S_CD, CNT,
// KU_S_KETA and KU_TAX). Every line is checked first: a file cut short (its last line without a line end,
// lastLineEnded false) or a line of fewer than 23 fields throws ImportError naming the line. Control
// characters inside a field are dropped. A number that does not read (numberField) throws ImportError naming
// the line as its row is made. The codes, M_NO and CNT give 0 when empty; the other fields null.
RecordLines parseLinesFile(const QStringList& lines, bool lastLineEnded);

// The columns of a lines file in file order: M_NO first, then the line's columns (record columns all).
const std::vector<const char*>& linesFileColumns();
// The texts of one line of a lines file as the register writes it (TAB, no quotes): the estimate number's
// text, at most 40 characters, in place of M_NO, then value(i) of each further column i of
// linesFileColumns() as its text (db::valueToString).
QStringList linesFileTexts(const QString& numberText, const std::function<const db::Value&(int)>& value);

}  // namespace exchange
