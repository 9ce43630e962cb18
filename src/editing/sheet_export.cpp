// F10 ﾌｧｲﾙ出力: the sheet shown written to a comma- or TAB-separated file of its visible columns.
#include "editing/sheet_export.h"

#include <QFileInfo>

#include "common/globals.h"
#include "common/grid_export.h"
#include "common/message_form.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editing/sheet_grid.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "os/path.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "ui/dialogs.h"
#include "ui/error_text.h"

namespace editing {

namespace {

QString trimmedRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return s.left(n);
}

QString safeName(QString name) {
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    return name;
}

}  // namespace

QString proposedExportName(int level, const QString& construction, const QString& summaryLine,
                           const QString& breakdownLine) {
    switch (level) {
        case 1:
            return safeName(trimmedRight(construction) + QStringLiteral(u" 集計表"));
        case 2:
            return safeName(QStringLiteral(u"内訳書 ") + trimmedRight(summaryLine));
        default:
            return safeName(QStringLiteral(u"内訳書明細 ") + trimmedRight(summaryLine) + QLatin1Char('-') +
                            trimmedRight(breakdownLine));
    }
}

bool commaSeparated(const QString& fileName) {
    return QFileInfo(fileName).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
}

}  // namespace editing

namespace {

void backToWorkingFolder() {
    if (!gCurrentDir.isEmpty()) os::setCurrentDir(gCurrentDir);
}

// Zero amounts and quantities of the sheet's lines stored as null, as the exported sheet shows them.
void nullZeros(TDM2& dm, int level) {
    db::Query& q = *dm.IBQ_touroku2;
    const QString sheet = sheets::sheetTableName(level);
    db::AtomicScope scope(*q.transaction());
    for (const char* c : {"KIN_01", "KIN_03", "KIN_02", "KIN_04", "M_KAZU", "J_KAZU"})
        sheets::runSql(q, QStringLiteral("UPDATE %1 set %2= null where %2=0").arg(sheet, QLatin1String(c)));
    sheets::commitOn(q);
    scope.commit();
}

}  // namespace

void TForm1::SB10Click(ui::Component*) {
    gExportHeader = 1;
    gExportComma = 1;
    gExportQuote = 1;
    const int level = DM2 ? DM2->screen().shownSheet() : 0;
    if (level > 0) exportSheet(level);
    ToolBar3->show();
    ToolBar1->hide();
    backToWorkingFolder();
}

void TForm1::exportSheet(int level) {
    TDM2& dm = *DM2;
    if (level == 1) dm.IBT_02->close();
    if (level <= 2) dm.IBT_03->close();
    ui::DbGrid& grid = *sheetGrid(level);
    const QString proposed =
        editing::proposedExportName(level, E_KOUJI_NAME->text(), dm.IBT_01->fieldByName("NAME01").asString(),
                                    dm.IBT_02->fieldByName("NAME01").asString());
    db::Table& t = *dm.sheetTable(level);
    // What the grid holds of the current line is stored before the statements change its table.
    editing::postPendingEdit(t);
    nullZeros(dm, level);
    if (!t.active() || t.isEmpty()) return;
    if (showMessageBox(1, QStringLiteral(u"ファイル出力しますか？")) != ui::ModalResult::Ok) return;

    backToWorkingFolder();
    SaveDialog1->filter = QStringLiteral("CSV|*.CSV|TXT|*.TXT");
    SaveDialog1->defaultExt = QStringLiteral("csv");
    SaveDialog1->fileName = proposed;
    const int recalc = gNoRecalc;
    if (SaveDialog1->execute()) {
        backToWorkingFolder();
        // Stepping through the lines recomputes none of them.
        gNoRecalc = 1;
        gExportComma = editing::commaSeparated(SaveDialog1->fileName) ? 1 : 0;
        try {
            ExportGridToText(SaveDialog1->fileName, grid);
        } catch (const std::exception& e) {
            // The old file stays as it was; the user hears of it once, and the sheet goes on.
            showMessageBox(0, QStringLiteral(u"ファイルを書き込めませんでした。\n") + SaveDialog1->fileName +
                                  QLatin1Char('\n') + ui::errorMessage(e));
        }
        backToWorkingFolder();
    }
    t.first();
    gNoRecalc = recalc;
    backToWorkingFolder();
}
