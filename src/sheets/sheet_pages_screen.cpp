#include "sheets/sheet_pages_screen.h"

#include <stdexcept>

#include <QTimer>

#include "common/message_form.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "ui/application.h"
#include "ui/dispatch.h"
#include "ui/error_text.h"

namespace sheets {

namespace {

ui::DbGrid* gridOf(const TForm1& f, int sheet) {
    switch (sheet) {
        case 1:
            return f.DBGrid1;
        case 2:
            return f.DBGrid2;
        case 3:
            return f.DBGrid3;
        default:
            return nullptr;
    }
}

ui::Edit* estimateTotal(const TForm1& f, int sheet) {
    return sheet == 1 ? f.E_KIN_MITU1 : sheet == 2 ? f.E_KIN_MITU2 : sheet == 3 ? f.E_KIN_MITU3 : nullptr;
}

ui::Edit* costTotal(const TForm1& f, int sheet) {
    return sheet == 1 ? f.E_KIN_JITU1 : sheet == 2 ? f.E_KIN_JITU2 : sheet == 3 ? f.E_KIN_JITU3 : nullptr;
}

}  // namespace

SheetPagesScreen::SheetPagesScreen(TForm1* form)
    : ui::Component(form, QStringLiteral("SheetScreen")), form_(form) {}

void SheetPagesScreen::attachGrids(const TDM2& dm) {
    form_->DBGrid1->setDataSource(dm.DS_w1);
    form_->DBGrid2->setDataSource(dm.DS_w2);
    form_->DBGrid3->setDataSource(dm.DS_w3);
    for (ui::DbEdit* e : {form_->DBEdit1, form_->DBEdit2, form_->DBEdit3, form_->DBEdit5})
        e->setDataSource(dm.DS_w1);
    for (ui::DbEdit* e : {form_->DBEdit4, form_->DBEdit71}) e->setDataSource(dm.DS_w2);
    if (form_->DBE_S_KETA) form_->DBE_S_KETA->setDataSource(dm.DS_w1);
    if (form_->DBE_S_KETA_2) form_->DBE_S_KETA_2->setDataSource(dm.DS_w2);
    const std::pair<ui::Panel*, db::DataSource*> lines[] = {
        {form_->Pane_05, dm.DS_w1}, {form_->Panel24, dm.DS_w2}, {form_->Panel25, dm.DS_w3}};
    for (const auto& [panel, source] : lines)
        for (ui::Control* c : panel->children())
            if (auto* e = dynamic_cast<ui::DbEdit*>(c)) e->setDataSource(source);
    form_->DBNavigator1->setDataSource(dm.DS_w1);
    form_->DBNavigator4->setDataSource(dm.DS_w1);
    form_->DBNavigator3->setDataSource(dm.DS_w2);
}

int SheetPagesScreen::shownSheet() const {
    const ui::TabSheet* page = form_->PageControl1 ? form_->PageControl1->activePage() : nullptr;
    if (!page) return 0;
    if (page == form_->TabSheet2) return 1;
    if (page == form_->TabSheet3) return 2;
    if (page == form_->TabSheet4) return 3;
    return 0;
}

QString SheetPagesScreen::selectedField(int sheet) const {
    const ui::DbGrid* g = gridOf(*form_, sheet);
    if (!g || g->selectedIndex() < 0 || g->selectedIndex() >= g->columns().count()) return {};
    return g->columns()[g->selectedIndex()].fieldName();
}

QString SheetPagesScreen::columnTitle(int sheet, const QString& field) const {
    const ui::DbGrid* g = gridOf(*form_, sheet);
    if (!g) return {};
    for (int i = 0; i < g->columns().count(); ++i)
        if (g->columns()[i].fieldName() == field) return ui::labelFromCaption(g->columns()[i].titleCaption());
    return {};
}

int SheetPagesScreen::selectedColumn(int sheet) const {
    const ui::DbGrid* g = gridOf(*form_, sheet);
    return g ? g->selectedIndex() : -1;
}

void SheetPagesScreen::stepColumn(int sheet) {
    if (ui::DbGrid* g = gridOf(*form_, sheet)) g->setSelectedIndex(g->selectedIndex() + 1);
}

void SheetPagesScreen::setSelectedColumn(int sheet, int index) {
    if (ui::DbGrid* g = gridOf(*form_, sheet)) g->setSelectedIndex(index);
}

void SheetPagesScreen::setGridVisible(int sheet, bool visible) {
    if (ui::DbGrid* g = gridOf(*form_, sheet)) g->setVisible(visible);
}

void SheetPagesScreen::regainGridFocus(int sheet) {
    ui::DbGrid* g = gridOf(*form_, sheet);
    if (!g || !g->canFocus()) return;
    const ui::Control* active = form_->activeControl();
    if (!active || active == g || !active->contains(g)) return;
    try {
        g->setFocus();
    } catch (const std::exception&) {
        // The grid's enter handler met the failure being reported (a local transaction that cannot start
        // again while its file cannot be written): that report says it, and the grid has the focus.
    }
}

void SheetPagesScreen::showTotals(int sheet, const QString& estimate, const QString& cost) {
    if (ui::Edit* e = estimateTotal(*form_, sheet)) e->setText(estimate);
    if (ui::Edit* c = costTotal(*form_, sheet)) c->setText(cost);
}

QString SheetPagesScreen::totalText(int sheet, bool cost) const {
    const ui::Edit* e = cost ? costTotal(*form_, sheet) : estimateTotal(*form_, sheet);
    return e ? e->text() : QString();
}

void SheetPagesScreen::setCoverAmounts(const QString& estimate, const QString& cost) {
    if (form_->E_KIN_01) form_->E_KIN_01->setText(estimate);
    if (form_->E_KIN_05) form_->E_KIN_05->setText(cost);
}

void SheetPagesScreen::coverCalc() {
    if (form_->SB_KEISAN_1) form_->SB_KEISAN_1->click();
}

void SheetPagesScreen::showFunctionKeys() {
    if (form_->ToolBar3) form_->ToolBar3->show();
    if (form_->ToolBar1) form_->ToolBar1->hide();
}

void SheetPagesScreen::setLabourRateKey(bool shown) {
    if (form_->SBS_01) form_->SBS_01->setCaption(shown ? QStringLiteral(u"歩掛登録") : QString());
}

void SheetPagesScreen::notice(const QString& text) {
    if (MASSAGE_FORM) showMessageBox(0, text);
}

void SheetPagesScreen::runLater(std::function<void()> fn) {
    // Dropped with the form's widget when the editor closes first.
    QTimer::singleShot(0, form_->widget(), [fn = std::move(fn)] { ui::dispatch(fn); });
}

void SheetPagesScreen::reportFailure(const QString& message) {
    if (ui::Application* app = ui::Application::instance())
        app->showException(std::runtime_error(message.toStdString()));
}

}  // namespace sheets
