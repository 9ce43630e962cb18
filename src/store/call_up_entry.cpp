// The call-up list's filter band while the user types: the highlighted field, the year, month and day
// rules, Enter moving on, and the branch code looked up in the branch table.
#include <optional>

#include "common/dates.h"
#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "lookups/reference_list.h"
#include "os/numbers.h"
#include "sheets/sheet_sql.h"
#include "store/call_up_list.h"
#include "store/store_globals.h"
#include "ui/application.h"
#include "ui/key.h"
#include "ui/screen.h"

namespace {

int numberOf(const ui::Edit& e) { return text::toIntDef(e.text(), 0); }

ui::Edit* plainEdit(ui::Control* c) {
    return c && c->className() == QStringLiteral("TEdit") ? static_cast<ui::Edit*>(c) : nullptr;
}

// "S63" is Showa 63, "H5" Heisei 5, 0 to 98 a year from 2000 (a text that is no number too).
void yearRule(ui::Edit& e) {
    const QString t = e.text();
    if (t.isEmpty()) return;
    const bool showa = t.contains(u'S') || t.contains(u's');
    if (showa || t.contains(u'H') || t.contains(u'h')) {
        e.setText(QString::number(text::toIntDef(t.mid(1), 0) + (showa ? 1925 : 1988)));
        return;
    }
    const int n = numberOf(e);
    if (n >= 0 && n < 99) e.setText(QString::number(n + 2000));
}

void monthRule(ui::Edit& e) {
    if (numberOf(e) > 12) e.setText(QString::number(CurrentMonth()));
    if (numberOf(e) == 0) e.setText(QString());
}

void dayRule(ui::Edit& e) {
    if (numberOf(e) == 0) e.setText(QString());
}

void dateRules(ui::Edit& e) {
    const QString& name = e.name();
    if (name.contains(QStringLiteral("NEN"))) yearRule(e);
    if (name.contains(QStringLiteral("TUKI"))) monthRule(e);
    if (name.contains(QStringLiteral("HI"))) dayRule(e);
}

// The day of a range end past its month's last day becomes the given day (0: the last day itself).
void clipDay(const ui::Edit& year, const ui::Edit& month, ui::Edit& day, int replacement) {
    const int y = numberOf(year), m = numberOf(month);
    if (y <= 0 || m <= 0 || m > 12) return;
    const int last = DaysInMonth(y, m);
    if (numberOf(day) > last) day.setText(QString::number(replacement > 0 ? replacement : last));
}

}  // namespace

void TForm_MITU_IN::focus_move() {
    if (gCallUpClosed == 1) return;
    ui::Control* active = activeControl();
    if (active == gCallUpLastFocused) return;
    try {
        if (ui::Edit* left = plainEdit(gCallUpLastFocused)) {
            if (left->color() == ui::colors::FocusPink) left->setColor(ui::colors::Window);
            dateRules(*left);
        }
        gCallUpLastFocused = active;
        if (ui::Edit* entered = plainEdit(active)) {
            const ui::Color c = entered->color();
            if (c == ui::colors::Window || c == ui::colors::White) entered->setColor(ui::colors::FocusPink);
            dateRules(*entered);
            const QString& name = entered->name();
            if (name.contains(QStringLiteral("TUKI")) || name.contains(QStringLiteral("HI")))
                entered->setDigitsOnly(true);
        }
    } catch (const std::exception&) {
        // A rule that fails leaves the field's text as the user typed it; the search reads it as it stands.
    }
}

void TForm_MITU_IN::Find_jump(bool forward) { selectNext(forward); }

void TForm_MITU_IN::FormKeyPress(ui::Component*, QChar& key) {
    if (key == QChar(ui::Key::Return) && gEnterJump == 1) {
        key = QChar();
        Find_jump(true);
    }
}

void TForm_MITU_IN::DBGrid10Enter(ui::Component*) { gEnterJump = 0; }
void TForm_MITU_IN::DBGrid10Exit(ui::Component*) { gEnterJump = 1; }
void TForm_MITU_IN::E_KUBUN11Enter(ui::Component*) { gEnterJump = 0; }
void TForm_MITU_IN::E_KUBUN11Exit(ui::Component*) { gEnterJump = 1; }

void TForm_MITU_IN::TUKI01Change(ui::Component*) {
    if (numberOf(*TUKI01) > 12) TUKI01->setText(QString::number(CurrentMonth()));
    clipDay(*NEN01, *TUKI01, *HI01, 1);
}

void TForm_MITU_IN::HI01Change(ui::Component*) { clipDay(*NEN01, *TUKI01, *HI01, 1); }

void TForm_MITU_IN::TUKI02Change(ui::Component*) {
    if (numberOf(*TUKI02) > 12) TUKI02->setText(QString::number(CurrentMonth()));
    clipDay(*NEN02, *TUKI02, *HI02, 0);
}

void TForm_MITU_IN::HI02Change(ui::Component*) { clipDay(*NEN02, *TUKI02, *HI02, 0); }

void TForm_MITU_IN::E_KUBUN11Change(ui::Component*) {
    if (E_KUBUN11->text().isEmpty()) E_KU_NAME11->setText(QString());
}

namespace {

// Places the reference list at the branch code, 300 wide, with a fresh view of the shared database.
TForm_kouzou_sel* branchList(const TForm_MITU_IN& dialog) {
    TForm_kouzou_sel* list = Form_kouzou_sel;
    if (!list) return nullptr;
    list->setWidth(300);
    list->setLeft(dialog.left() + dialog.E_KUBUN11->left());
    list->setTop(dialog.top() + dialog.E_KUBUN11->top());
    return list;
}

void restartEditorView() {
    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    db::Transaction* tx = lookups::editorTransaction(QStringLiteral("IBTransaction1"));
    if (shared && tx) sheets::restartSharedTransaction(*shared, *tx);
}

}  // namespace

void TForm_MITU_IN::E_KUBUN11KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    TForm_kouzou_sel* list = branchList(*this);
    if (!list) return;
    restartEditorView();
    const lookups::BranchPick pick =
        lookups::lookUpBranch(*list, E_KUBUN11->text(), false, [this] { branchList(*this); });
    if (pick == lookups::BranchPick::Picked) {
        ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
        gCallUpLastFocused = E_KUBUN11;
    }
    if (pick == lookups::BranchPick::Taken || pick == lookups::BranchPick::Picked) {
        E_KUBUN11->setText(QString::number(gListPickCode));
        E_KU_NAME11->setText(gListPickName);
    }
    list->IBQuery1->close();
    Find_jump(true);
}

void TForm_MITU_IN::E_KUBUN11DblClick(ui::Component*) {
    TForm_kouzou_sel* list = branchList(*this);
    if (!list) return;
    try {
        restartEditorView();
        db::Query& q = *list->IBQuery1;
        lookups::openBranches(q, QString());
        if (q.isEmpty()) return;
        if (list->showModal() != ui::ModalResult::Ok) return;
        ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
        gCallUpLastFocused = E_KUBUN11;
        E_KUBUN11->setText(QString::number(gListPickCode));
        E_KU_NAME11->setText(gListPickName);
    } catch (const std::exception& e) {
        // Nothing was chosen; the user is told why the list did not come.
        if (ui::Application* app = ui::Application::instance()) app->showException(e);
    }
}
