#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPalette>
#include <QRadioButton>
#include <QTabBar>

#include "qt_print.h"
#include "ui/buttons.h"
#include "ui/check_box.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/memo.h"
#include "ui/page_control.h"
#include "ui/panel.h"
#include "ui/status_bar.h"
#include "ui/testing/harness.h"
#include "ui/trace.h"

namespace {

using ui::testing::Harness;

QString bounds(const ui::Control& c) {
    return QStringLiteral("%1,%2 %3x%4").arg(c.left()).arg(c.top()).arg(c.width()).arg(c.height());
}

// The function-key bar: a top panel with a key row, a hidden second row and a legend row at its bottom.
class BarForm : public ui::Form {
  public:
    BarForm() {
        setBounds(0, 0, 1936, 600);
        Panel6 = new ui::Panel(this, "Panel6");
        Panel6->setAlign(ui::Align::Top);
        Panel6->setHeight(42);
        ToolBar3 = new ui::ToolBar(Panel6, "ToolBar3");
        ToolBar3->setHeight(22);
        ToolBar1 = new ui::ToolBar(Panel6, "ToolBar1");
        ToolBar1->setHeight(22);
        ToolBar1->hide();
        ToolBar2 = new ui::ToolBar(Panel6, "ToolBar2");
        ToolBar2->setAlign(ui::Align::Bottom);
        ToolBar2->setHeight(20);
        for (int i = 0; i < 3; ++i)
            keys[i] = new ui::SpeedButton(ToolBar3, QStringLiteral("SB0%1").arg(i + 1));
        Status = new ui::StatusBar(this, "StatusBar1");
        Body = new ui::Panel(this, "Body");
        Body->setAlign(ui::Align::Client);
    }
    ui::Panel *Panel6, *Body;
    ui::ToolBar *ToolBar3, *ToolBar1, *ToolBar2;
    ui::SpeedButton* keys[3];
    ui::StatusBar* Status;
};

TEST(Layout, AlignedControlsShareTheClientAreaAndFollowItsSize) {
    Harness h;
    auto* f = h.createForm<BarForm>("Form1");
    EXPECT_EQ(bounds(*f->Panel6), "0,0 1920x42");
    EXPECT_EQ(bounds(*f->ToolBar3), "0,0 1920x22");
    EXPECT_EQ(bounds(*f->ToolBar2), "0,22 1920x20");
    EXPECT_EQ(bounds(*f->Status), QStringLiteral("0,%1 1920x19").arg(f->clientHeight() - 19));
    EXPECT_EQ(bounds(*f->Body), QStringLiteral("0,42 1920x%1").arg(f->clientHeight() - 42 - 19));
    f->setWidth(1016);
    EXPECT_EQ(f->ToolBar3->width(), 1000);
    f->ToolBar3->hide();
    f->ToolBar1->show();
    EXPECT_EQ(bounds(*f->ToolBar1), "0,0 1000x22");
}

TEST(Layout, AToolBarPlacesItsButtonsLeftToRightInCreationOrder) {
    Harness h;
    auto* f = h.createForm<BarForm>("Form1");
    for (auto* k : f->keys) k->setWidth(157);
    f->keys[2]->setWidth(156);
    EXPECT_EQ(bounds(*f->keys[1]), "157,0 157x22");
    EXPECT_EQ(bounds(*f->keys[2]), "314,0 156x22");
    f->keys[1]->hide();
    EXPECT_EQ(f->keys[2]->left(), 157);
}

TEST(Layout, HiddenTabsLeaveTheTabBarButKeepThePage) {
    Harness h;
    auto* f = h.createForm<ui::Form>("F");
    auto* pc = new ui::PageControl(f, "PC");
    auto* t1 = new ui::TabSheet(pc, "T1", QStringLiteral(u"　表　題　"));
    auto* t5 = new ui::TabSheet(pc, "T5", "T5");
    new ui::TabSheet(pc, "T6", "T6");
    t5->setTabVisible(false);
    auto* bar = pc->widget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(0), QStringLiteral(u"　表　題　"));
    EXPECT_EQ(pc->pageCount(), 3);
    EXPECT_EQ(t5->pageIndex(), 1);
    EXPECT_EQ(pc->activePage(), t1);
}

class ToggleForm : public ui::Form {
  public:
    ToggleForm() {
        E = new ui::Memo(this, "E");
        Check = new ui::CheckBox(this, "Check");
        Check->setCaption(QStringLiteral(u"対面モード(&T)"));
        Check->setTop(100);
        A = new ui::RadioButton(this, "A");
        A->setTop(130);
        B = new ui::RadioButton(this, "B");
        B->setTop(150);
        Group = new ui::RadioGroup(this, "Group");
        Group->setItems({"one", "two"});
        Group->setTop(180);
        for (ui::Control* c : std::initializer_list<ui::Control*>{Check, A, B, Group})
            c->onClick = [](ui::Component*) {};
    }
    ui::Memo* E;
    ui::CheckBox* Check;
    ui::RadioButton *A, *B;
    ui::RadioGroup* Group;
};

// A radio group as tall as heightForItems() shows every item uncut inside its frame, whatever its font and
// rows; a pixel less cuts them.
TEST(StateControls, ARadioGroupAsTallAsItsItemsNeedCutsNone) {
    Harness h;
    auto* f = h.createForm<ToggleForm>("F");
    f->show();
    struct Case {
        const char16_t* family;
        int pixels, columns;
    };
    for (const Case& c : {Case{u"ＭＳ 明朝", 16, 3}, Case{u"ＭＳ 明朝", 16, 1}, Case{u"Tahoma", 8, 2},
                          Case{u"ＭＳ ゴシック", 28, 1}}) {
        SCOPED_TRACE(QString::fromUtf16(c.family).toStdString() + " " + std::to_string(c.pixels) + " px, " +
                     std::to_string(c.columns) + " columns");
        ui::RadioGroup& g = *f->Group;
        g.setFont(ui::Font(QString::fromUtf16(c.family), c.pixels));
        g.setColumns(c.columns);
        g.setItems({QStringLiteral(u"切り捨て"), QStringLiteral(u"切り上げ"), QStringLiteral(u"四捨五入")});
        const auto cut = [&g] {
            auto* box = static_cast<QGroupBox*>(g.widget());
            for (QRadioButton* item : box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (!box->contentsRect().contains(item->geometry()) || item->height() < item->sizeHint().height())
                    return true;
            return false;
        };
        g.setHeight(g.heightForItems());
        EXPECT_FALSE(cut()) << g.height();
        g.setHeight(g.heightForItems() - 1);
        EXPECT_TRUE(cut()) << g.height();
    }
}

TEST(StateControls, AnAcceleratorFocusesAndTogglesACheckBox) {
    Harness h;
    auto* f = h.createForm<ToggleForm>("F");
    f->show();
    h.pressKey(ui::Key::letter('T'), ui::Shift::Alt);
    EXPECT_TRUE(f->Check->checked());
    EXPECT_EQ(f->activeControl(), f->Check);
    h.pressKey(ui::Key::Space);
    EXPECT_FALSE(f->Check->checked());
    EXPECT_EQ(h.trace().entries(), QStringList({"F.Check.onClick", "F.Check.onClick"}));
}

TEST(StateControls, CheckingARadioButtonUnchecksItsSiblingsAndAGroupItemClickSetsTheIndex) {
    Harness h;
    auto* f = h.createForm<ToggleForm>("F");
    f->show();
    f->A->setChecked(true);
    h.click(*f->B);
    EXPECT_FALSE(f->A->checked());
    EXPECT_TRUE(f->B->checked());
    EXPECT_TRUE(f->B->tabStop());
    EXPECT_FALSE(f->A->tabStop());
    auto* second = f->Group->widget()->findChildren<QWidget*>().value(1);
    ASSERT_NE(second, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), second->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), second->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(second, &press);
    QApplication::sendEvent(second, &release);
    EXPECT_EQ(f->Group->itemIndex(), 1);
    EXPECT_EQ(h.trace().entries(), QStringList({"F.A.onClick", "F.B.onClick", "F.Group.onClick"}));
}

}  // namespace

namespace {

QColor shown(const ui::Control& c, QPalette::ColorRole role) { return c.widget()->palette().color(role); }

// The widgets show the layer's colours after every change: a control's own colour and its class's again, a
// container's colour followed by the controls that take their parent's, their own colour and back, the
// font's colour.
TEST(Colours, TheWidgetsShowTheColoursOfTheLayerAfterEachChange) {
    Harness h;
    auto* form = h.createForm<BarForm>("Bar");
    ui::Panel* panel = form->Body;
    auto* edit = new ui::Edit(panel, "E");
    auto* label = new ui::Label(panel, "L");
    EXPECT_EQ(shown(*edit, QPalette::Base), ui::colors::Window.toQColor());
    edit->setColor(ui::colors::SkyBlue);
    EXPECT_EQ(shown(*edit, QPalette::Base), ui::colors::SkyBlue.toQColor());
    edit->setColor(ui::colors::Window);
    EXPECT_EQ(shown(*edit, QPalette::Base), ui::colors::Window.toQColor());

    panel->setColor(ui::colors::SkyBlue);
    EXPECT_EQ(shown(*label, QPalette::Window), ui::colors::SkyBlue.toQColor());
    EXPECT_FALSE(label->widget()->autoFillBackground());
    label->setColor(ui::colors::InfoBackground);
    EXPECT_EQ(shown(*label, QPalette::Window), ui::colors::InfoBackground.toQColor());
    EXPECT_TRUE(label->widget()->autoFillBackground());
    label->setParentColor(true);
    EXPECT_EQ(shown(*label, QPalette::Window), ui::colors::SkyBlue.toQColor());
    EXPECT_FALSE(label->widget()->autoFillBackground());
    panel->setColor(ui::colors::ButtonFace);
    EXPECT_EQ(shown(*label, QPalette::Window), ui::colors::ButtonFace.toQColor());

    label->setFontColor(ui::colors::SkyBlue);
    EXPECT_EQ(shown(*label, QPalette::WindowText), ui::colors::SkyBlue.toQColor());
    EXPECT_EQ(shown(*label, QPalette::Window), ui::colors::ButtonFace.toQColor());

    // A transparent label stays so through later colour and font changes.
    label->setColor(ui::colors::InfoBackground);
    label->setTransparent(true);
    EXPECT_FALSE(label->widget()->autoFillBackground());
    label->setColor(ui::colors::SkyBlue);
    label->setFontColor(ui::colors::Window);
    label->setFont(ui::Font(QStringLiteral("ＭＳ ゴシック"), 12));
    EXPECT_FALSE(label->widget()->autoFillBackground());
    label->setTransparent(false);
    EXPECT_TRUE(label->widget()->autoFillBackground());
}

}  // namespace
