#pragma once

#include <map>

#include <QString>
#include <QStringList>

namespace sheets {

// The 36 columns of an estimate line in their order, the digits column named S_KETA.
const QStringList& lineColumnNames();

// The columns in their order as a select list, each column named in `replaced` given by its expression
// instead; a whole-row copy between line tables goes by position.
QString lineSelectList(const std::map<QString, QString>& replaced);

}  // namespace sheets
