#pragma once

#include <QString>

// The file name the sheet export proposes.
namespace editing {

// The name, without folder or extension, proposed for the sheet of the level: the construction name and
// " 集計表" (summary), "内訳書 " and the summary line's name (breakdown), "内訳書明細 " and the summary and
// breakdown lines' names joined by "-" (detail). Each name loses its trailing blanks; path separators and
// control characters become "_", so the name never leaves the folder chosen.
QString proposedExportName(int level, const QString& construction, const QString& summaryLine,
                           const QString& breakdownLine);

// True for a file whose extension is "csv" in any letter case: that file is comma-separated, others TAB.
bool commaSeparated(const QString& fileName);

}  // namespace editing
