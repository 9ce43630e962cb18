#pragma once

#include <optional>

#include <QString>

namespace cover {

// The construction name a stock phrase gives for a customer: the phrase alone for a company name (one
// holding a company word), else the customer's name, " 様 " and the phrase; nothing (write nothing) when
// both are empty.
std::optional<QString> constructionNameFor(const QString& customer, const QString& phrase);

// The customer's name as the cover shows it: the first name line, and the second after one blank.
QString customerDisplayName(const QString& name01, const QString& name02);

// The major work-type code a picked work type writes into a line's BL_KUBUN: the list's code (major × 100
// + minor) modulo 100.
int workTypeMajorOf(int code);

}  // namespace cover
