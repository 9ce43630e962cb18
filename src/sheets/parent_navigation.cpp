// The parent lines of the breakdown and detail pages: their navigators and the pick lists of their fields.
// Before a parent moves the sheet shown is written back; after it the child sheets are taken in anew.
#include "db/query.h"
#include "db/table.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"

namespace {

constexpr int kSubtotalMark = -999;
const QString kNoBreakdownUnderSubtotal = QStringLiteral(u"小計行の下には内訳を作れません。");
const QString kNoDetailUnderSubtotal = QStringLiteral(u"小計行の下には明細を作れません。");
const QString kNoBreakdown = QStringLiteral(u"中項目のデーターが有りません。");
const QString kNoSummary = QStringLiteral(u"大項目のデーターが有りません。");
constexpr int kCompoundItem = 777;
// Summary lines priced from their breakdown are marked 998 and above.
constexpr int kPricedFromBreakdown = 998;

int whole(const db::Table& t, const char* field) { return t.fieldByName(field).wholeNumber(); }

bool subtotalParent(const db::Table& t) { return whole(t, "KU_S_KETA") == kSubtotalMark; }

// A summary line with breakdown lines: one priced from them, or a compound item that has some.
bool hasBreakdownData(TDM2& dm, const db::Table& summary) {
    if (whole(summary, "KU_S_KETA") < 0) return false;
    const int kamoku = whole(summary, "KAMOKU");
    if (kamoku >= kPricedFromBreakdown) return true;
    if (kamoku != kCompoundItem) return false;
    return sheets::hasRows(*dm.IBQ_CHK,
                           {"select first 1 CNT from M_2W where L_KUBUN=" +
                            sheets::sqlInt(whole(summary, "L_KUBUN")) + " and M_KUBUN>0 and S_KUBUN=0"});
}

void hideNotes(TForm1& f) {
    for (ui::Memo* m : {f.Memo1, f.Memo2, f.Memo3}) m->hide();
}

void notice(const QString& text) { DM2->screen().notice(text); }

// The list moves the table itself; a list left without OK puts the table back on the line it had.
void pickParent(const QString& formName, db::Table& table) {
    ui::Application* app = ui::Application::instance();
    ui::Form* list = app ? app->find<ui::Form>(formName, QString()) : nullptr;
    if (!list) return;
    const int before = table.active() ? table.recNo() : 0;
    list->setModalResult(0);
    if (list->showModal() != 1 && table.active() && before > 0) table.setRecNo(before);
}

// Back to another page after a refused parent. The sheet left is not written back on the way (its table
// holds lines taken in for a parent that was refused); the page shown then releases the write-backs, so what
// is typed there is kept.
void fallBack(TForm1& f, ui::TabSheet* page) {
    gFocusHold = 1;
    f.PageControl1->setActivePage(page);
}

// Runs a command whose failure the caller answers with a notice of its own.
template <class F>
bool succeeds(F&& command) {
    try {
        command();
        return true;
    } catch (...) {
        return false;  // answered by the caller's notice
    }
}

// A refused parent: the notice, then back to the page given, or the write-backs held on the page shown.
void refuse(TForm1& f, const QString& text, ui::TabSheet* page) {
    notice(text);
    if (page)
        fallBack(f, page);
    else
        gFocusHold = 1;
}

// The detail page after another summary line became current: the detail sheet written back, the breakdown
// sheet taken in anew and the details of its first line taken in. A failure returns to the summary or the
// breakdown page when fallBackOnFailure, else holds the write-backs on the page shown. False when refused.
bool takeInBelowSummary(TForm1& f, bool fallBackOnFailure) {
    TDM2& dm = *DM2;
    db::Table& breakdown = *dm.IBT_02;
    if (!hasBreakdownData(dm, *dm.IBT_01)) {
        refuse(f, kNoBreakdown, f.TabSheet2);
        return false;
    }
    if (!succeeds([&] { f.SpeedButton17->click(); })) {
        refuse(f, kNoSummary, fallBackOnFailure ? f.TabSheet2 : nullptr);
        return false;
    }
    if (!succeeds([&] {
            f.SpeedButton16->click();
            breakdown.first();
        })) {
        refuse(f, kNoBreakdown, fallBackOnFailure ? f.TabSheet3 : nullptr);
        return false;
    }
    // The first breakdown line, now that the sheet of the new summary line is taken in.
    if (subtotalParent(breakdown)) {
        dm.IBT_03->close();
        notice(kNoDetailUnderSubtotal);
        return false;
    }
    if (breakdown.isEmpty()) {
        refuse(f, kNoBreakdown, f.TabSheet3);
        return false;
    }
    f.SpeedButton18->click();
    return true;
}

}  // namespace

void TForm1::DBNavigator1BeforeAction(ui::Component*, ui::NavButton) { SpeedButton15->click(); }
void TForm1::DBNavigator3BeforeAction(ui::Component*, ui::NavButton) { SpeedButton17->click(); }
void TForm1::DBNavigator4BeforeAction(ui::Component*, ui::NavButton) { SpeedButton17->click(); }

void TForm1::DBNavigator1Click(ui::Component*, ui::NavButton) {
    if (!DM2) return;
    gFocusHold = 0;
    gNoRecalc = 0;
    hideNotes(*this);
    Button1->click();
    SpeedButton16->click();
    if (subtotalParent(*DM2->IBT_01)) {
        DM2->IBT_03->close();
        notice(kNoBreakdownUnderSubtotal);
    }
}

void TForm1::DBNavigator4Click(ui::Component*, ui::NavButton) {
    if (!DM2) return;
    TDM2& dm = *DM2;
    db::Table& breakdown = *dm.IBT_02;
    db::Table& detail = *dm.IBT_03;
    gFocusHold = 0;
    gNoRecalc = 0;
    hideNotes(*this);

    breakdown.close();
    SpeedButton16->click();
    breakdown.open();
    breakdown.first();
    detail.close();
    succeeds([&] { SpeedButton18->click(); });
    detail.open();
    if (subtotalParent(*dm.IBT_01) || subtotalParent(breakdown)) {
        detail.close();
        notice(kNoDetailUnderSubtotal);
        return;
    }
    if (!takeInBelowSummary(*this, true)) return;
    Button1->click();
}

void TForm1::DBNavigator3Click(ui::Component*, ui::NavButton) {
    if (!DM2) return;
    TDM2& dm = *DM2;
    gFocusHold = 0;
    gNoRecalc = 0;
    hideNotes(*this);
    if (subtotalParent(*dm.IBT_01) || subtotalParent(*dm.IBT_02)) {
        dm.IBT_03->close();
        notice(kNoDetailUnderSubtotal);
        return;
    }
    gFocusHold = 0;
    gNoRecalc = 0;
    SpeedButton18->click();
    Button1->click();
}

void TForm1::DBEdit2DblClick(ui::Component*) {
    if (!DM2) return;
    succeeds([&] { SpeedButton15->click(); });
    gFocusHold = 1;
    gNoRecalc = 1;
    pickParent(QStringLiteral("Form_L"), *DM2->IBT_01);
    if (!succeeds([&] { SpeedButton16->click(); })) {
        refuse(*this, kNoSummary, TabSheet2);
        return;
    }
    gFocusHold = 0;
}

void TForm1::DBEdit1DblClick(ui::Component*) {
    if (!DM2) return;
    TDM2& dm = *DM2;
    db::Table& summary = *dm.IBT_01;
    db::Table& breakdown = *dm.IBT_02;
    if (PageControl1->activePage() == TabSheet4) SpeedButton17->click();
    gFocusHold = 0;
    gNoRecalc = 0;
    hideNotes(*this);
    succeeds([&] { SpeedButton18->click(); });
    breakdown.close();
    dm.IBT_03->close();
    gFocusHold = 1;
    gNoRecalc = 1;

    pickParent(QStringLiteral("Form_L"), summary);
    breakdown.open();
    breakdown.first();
    if (subtotalParent(summary)) {
        notice(kNoDetailUnderSubtotal);
        return;
    }
    if (!takeInBelowSummary(*this, false)) return;
    // The detail sheet now belongs to the picked parents, so leaving it writes it back.
    gFocusHold = 0;
}

void TForm1::DBEdit71DblClick(ui::Component*) {
    if (!DM2) return;
    TDM2& dm = *DM2;
    SpeedButton17->click();
    pickParent(QStringLiteral("Form_M"), *dm.IBT_02);
    if (subtotalParent(*dm.IBT_01)) {
        dm.IBT_03->close();
        notice(kNoBreakdownUnderSubtotal);
        return;
    }
    if (!succeeds([&] { SpeedButton18->click(); })) {
        refuse(*this, kNoBreakdown, TabSheet2);
    }
}
