// The editor's rate-change command: the key "掛率変更" (Shift+F9) and the menu item "掛け率変更" (Ctrl+K).
#include <stdexcept>

#include "common/number_text.h"
#include "db/field.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "rates/rate_dialog.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/error_text.h"
#include "ui/key.h"
#include "ui/menu.h"

namespace {

const QString kWholeEstimate = QStringLiteral(u"全工種を再計算します。");
const QString kRecalcSuffix = QStringLiteral(u"を再計算します。");

// The current row's number, 0 when the table is closed or empty.
int currentRow(const db::Table& t) { return t.active() && !t.isEmpty() ? t.recNo() : 0; }

QString fieldText(const db::Table& t, const char* field, bool display) {
    if (!t.active() || t.isEmpty()) return {};
    const db::Field& f = t.fieldByName(QString::fromUtf8(field));
    return display ? f.displayText() : f.asString();
}

// Writes the sheet shown back into M_2W, so the repricing sees what was typed, and leaves the cursor where
// it was.
void writeBackShownSheet(db::Table& sheet, ui::SpeedButton* writeBack) {
    const int row = currentRow(sheet);
    writeBack->click();
    if (row > 0) sheets::reopenAt(sheet, row);
}

// The dialog's amounts, 元見積, 元実行 and scope notice from the cover or the sheet line.
void fillDialog(TForm_kakeritu& d, const QString& estimate, const QString& cost, const QString& notice) {
    for (ui::Edit* e : {d.KIN_MITU_1, d.KIN_MITU_2, d.KIN_MITU_3}) e->setText(estimate);
    for (ui::Edit* e : {d.KIN_JITU_1, d.KIN_JITU_2, d.KIN_JITU_3}) e->setText(cost);
    d.E_KIN_01->setText(estimate);
    d.E_KIN_05->setText(cost);
    d.Label1->setCaption(notice);
}

void fillFromLine(TForm_kakeritu& d, const db::Table& line) {
    fillDialog(d, fieldText(line, "見積金額", true), fieldText(line, "実行金額", true),
               fieldText(line, "NAME01", false) + kRecalcSuffix);
}

}  // namespace

void TForm1::buildRateChange() {
    N7 = new ui::MenuItem(MenuItem1, QStringLiteral("N7"), QStringLiteral(u"掛け率変更"));
    N7->setHint(QStringLiteral(u"掛け率計算ウィンドウを開き単価・原価を計算セットします。"));
    N7->setShortcut(ui::Key::letter('K'), ui::Shift{ui::Shift::Ctrl});
    // The cover's show handler enables it.
    N7->setEnabled(false);
    N7->onClick = [this](ui::Component* s) { N7Click(s); };
}

void TForm1::N7Click(ui::Component*) {
    gNoRecalc = 1;
    SBS_09->click();
    gNoRecalc = 0;
}

void TForm1::SBS_09Click(ui::Component*) {
    ToolBar3->show();
    ToolBar1->hide();
    if (!SB09->enabled() || !Form_kakeritu || !DM2) return;
    ui::TabSheet* page = PageControl1->activePage();
    if (page == TabSheet4) return;
    TForm_kakeritu& dialog = *Form_kakeritu;
    db::Table& summary = *DM2->IBT_01;
    db::Table& breakdown = *DM2->IBT_02;

    if (page == TabSheet2 || page == TabSheet3) {
        // On a sheet page the command is one atomic write of the working database: the sheet shown written
        // back, the repricing with its new copy of M_2W, the sheets taken in anew. A kill on the way leaves
        // the run state of the sheet shown before the command, whose lines M_2W then holds as they were; the
        // cover's totals, read through another transaction, follow the commit.
        db::AtomicScope command(*DM2->localTransaction());
        try {
            if (page == TabSheet2) {
                writeBackShownSheet(summary, SpeedButton12);
                fillFromLine(dialog, summary);
            } else {
                writeBackShownSheet(breakdown, SpeedButton15);
                fillFromLine(dialog, breakdown);
            }
            dialog.showModal();
            takeSheetsInAnew(page == TabSheet2);
        } catch (...) {
            // What the command did before the failure stays (the repricing, the sheets taken in so far), as
            // when each step committed its own work; the caller tells the failure.
            try {
                command.commit();
            } catch (const std::exception&) {
                // The same work: a commit that cannot store keeps it for the next one that can, a scope that
                // cannot be released takes it back (the db layer). The failure told is the one that stopped
                // the command.
            }
            throw;
        }
        command.commit();
        carryTotalsToCover();
        return;
    }
    fillDialog(dialog, E_KIN_01->text(), E_KIN_05->text(), kWholeEstimate);
    focusYearField(false);
    dialog.showModal();
    carryTotalsToCover();
    focusYearField(false);
}

void TForm1::carryTotalsToCover() {
    double estimate = 0, cost = 0;
    try {
        db::Query& q = *DM2->IBQ_CHK;
        q.close();
        q.sql().clear();
        q.sql().add(QStringLiteral("select sum(KIN_04) as KIN_04,sum(KIN_03) as KIN_03 from M_2W"));
        q.sql().add("where L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0 and " +
                    sheets::quantityCountsSql(sheets::kSummary));
        q.open();
        estimate = TextToNumber(q.fieldByName(QStringLiteral("KIN_04")).asString());
        cost = TextToNumber(q.fieldByName(QStringLiteral("KIN_03")).asString());
    } catch (const std::exception& e) {
        throw std::runtime_error(
            (QStringLiteral(u"見積金額を集計できませんでした。\n") + ui::errorMessage(e)).toStdString());
    }
    E_KIN_01->setText(sheets::totalText(estimate));
    E_KIN_05->setText(sheets::totalText(cost));
    gCoverCalcHold = 0;
    SB_KEISAN_1->click();
}

void TForm1::takeSheetsInAnew(bool fromSummary) {
    // gActiveSheet cleared: the first page show writes nothing back over the repriced lines.
    db::Table& summary = *DM2->IBT_01;
    if (fromSummary) {
        const int row = currentRow(summary);
        gActiveSheet = 0;
        PageControl1->setActivePage(TabSheet3);
        PageControl1->setActivePage(TabSheet2);
        if (row > 1 && currentRow(summary) > 0) {
            gNoRecalc = 1;
            summary.setRecNo(row);
            gNoRecalc = 0;
        }
        return;
    }
    // The summary sheet is taken in too, on its line, so every sheet table holds lines of the copy the
    // repricing made.
    SpeedButton9->click();
    gActiveSheet = 0;
    PageControl1->setActivePage(TabSheet4);
    PageControl1->setActivePage(TabSheet3);
}
