#pragma once

#include <QString>
#include <QStringList>

// The grid layout files of the three views and the cost figures the estimate view hides.
namespace views {

// The one spelling each file gets on disk; readers find it whatever the case.
inline const QString kEstimateLayout = QStringLiteral("DBGRIDA.FRM");
inline const QString kCombinedLayout = QStringLiteral("DBGRIDB.FRM");
inline const QString kExecutionLayout = QStringLiteral("DBGRIDC.FRM");

// Captions of the view key: each names the view the next press moves to.
inline const QString kEstimateShown = QStringLiteral(u"→実行");
inline const QString kExecutionShown = QStringLiteral(u"→見実");
inline const QString kCombinedShown = QStringLiteral(u"→見積");

// The caption that records the view showing. On the sheet pages the key's caption is this one; the cover's
// own ("→見積") is not, so the cover's hide gives the key this caption back.
inline QString gShownView;

// The default lines of one of the three files; the last, KU_TAX, only when the window caption holds "X9",
// "X8", "20" or "21".
QStringList defaultGridLayoutLines(const QString& file, const QString& caption);

// Writes the three files with their default lines into the current folder, each replaced whole under its one
// spelling (a file of the same name in other letter case becomes that file).
void writeDefaultGridLayouts(const QString& caption);

// The 28 controls of the cover and the sheet pages that the estimate view hides.
const QStringList& costFigureNames();

}  // namespace views
