#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "qt_print.h"
#include "ui/buttons.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/menu.h"
#include "ui/modal_driver.h"
#include "ui/screen.h"
#include "ui/testing/harness.h"
#include "ui/trace.h"

namespace {

using ui::testing::Harness;

class MainForm : public ui::Form {
  public:
    MainForm() {
        Name = new ui::Edit(this, "Name");
        Key = new ui::SpeedButton(this, "Key");
        Key->setTop(40);
        Key->onClick = [](ui::Component*) {};
        Menu = new ui::MainMenu(this, "Menu");
        File = new ui::MenuItem(Menu, "File", "&File");
        Save = new ui::MenuItem(File, "Save", "Save");
        Save->onClick = [](ui::Component*) {};
    }
    ui::Edit* Name;
    ui::SpeedButton* Key;
    ui::MainMenu* Menu;
    ui::MenuItem *File, *Save;
};

class Dialog : public ui::Form {
  public:
    Dialog() {
        Code = new ui::Edit(this, "Code");
        Ok = new ui::BitButton(this, "Ok");
        Ok->setModalResult(ui::ModalResult::Ok);
        Ok->setTop(40);
        Cancel = new ui::BitButton(this, "Cancel");
        Cancel->setModalResult(ui::ModalResult::Cancel);
        Cancel->setCancel(true);
        Cancel->setTop(40);
        Cancel->setLeft(100);
        Ok->onClick = [this](ui::Component*) {
            ui::Trace::note(QStringLiteral("result=%1").arg(modalResult()));
        };
        Cancel->onClick = [](ui::Component*) {};
    }
    ui::Edit* Code;
    ui::BitButton *Ok, *Cancel;
};

class Modal : public ::testing::Test {
  protected:
    void SetUp() override {
        main = h.createForm<MainForm>("Main");
        dialog = h.createForm<Dialog>("Dlg");
        main->show();
        h.trace().clear();
    }
    Harness h;
    MainForm* main = nullptr;
    Dialog* dialog = nullptr;
};

TEST_F(Modal, ClickFromCodeRunsWhateverTheStateAUserClickOnlyWhenUsable) {
    main->Key->setEnabled(false);
    main->Key->click();
    h.click(*main->Key);
    main->Key->setEnabled(true);
    main->Key->hide();
    main->Key->click();
    h.click(*main->Key);
    main->Key->show();
    h.click(*main->Key);
    EXPECT_EQ(h.trace().entries(), QStringList({"Main.Key.onClick", "Main.Key.onClick", "Main.Key.onClick"}));
}

TEST_F(Modal, ADisabledMenuItemDoesNothingWhenClicked) {
    main->Save->setEnabled(false);
    main->Save->click();
    main->Save->setEnabled(true);
    main->Save->click();
    EXPECT_EQ(h.trace().entries(), QStringList({"Main.Save.onClick"}));
}

TEST_F(Modal, AButtonSetsTheResultBeforeItsHandler) {
    h.script().expectForm("Dlg", [this](ui::Form&) { h.click(*dialog->Ok); });
    EXPECT_EQ(dialog->showModal(), ui::ModalResult::Ok);
    EXPECT_EQ(h.trace().entries(), QStringList({"Dlg.Ok.onClick", "result=1"}));
    EXPECT_FALSE(dialog->visible());
}

TEST_F(Modal, AHandlerClickingTheCancelButtonOverridesTheResult) {
    dialog->Ok->onClick = [this](ui::Component*) { dialog->Cancel->click(); };
    h.script().expectForm("Dlg", [this](ui::Form&) { h.click(*dialog->Ok); });
    EXPECT_EQ(dialog->showModal(), ui::ModalResult::Cancel);
}

TEST_F(Modal, AnExceptionInTheOkHandlerIsShownAndTheDialogStillCloses) {
    dialog->Ok->onClick = [](ui::Component*) { throw std::runtime_error("write failed"); };
    h.script().expectForm("Dlg", [this](ui::Form&) { h.click(*dialog->Ok); }).expectError("write failed");
    EXPECT_EQ(dialog->showModal(), ui::ModalResult::Ok);
}

TEST_F(Modal, CloseInsideTheShowHandlerEndsTheShowingWithoutTheScript) {
    dialog->onShow = [this](ui::Component*) { dialog->close(); };
    dialog->onClose = [](ui::Component*, ui::CloseAction&) {};
    EXPECT_EQ(dialog->showModal(), ui::ModalResult::Cancel);
    EXPECT_EQ(h.trace().entries(), QStringList({"Dlg.onShow", "Dlg.onClose"}));
}

TEST_F(Modal, TheCloseBoxAndEscapeGiveCancel) {
    h.script()
        .expectForm("Dlg", [this](ui::Form&) { h.closeBox(*dialog); })
        .expectForm("Dlg", [this](ui::Form&) { h.pressKey(ui::Key::Escape); });
    EXPECT_EQ(dialog->showModal(), ui::ModalResult::Cancel);
    EXPECT_EQ(dialog->showModal(), ui::ModalResult::Cancel);
}

TEST_F(Modal, ARefusedCloseKeepsTheDialogUntilTheScriptAnswersAgain) {
    int asked = 0;
    dialog->onCloseQuery = [&asked](ui::Component*, bool& canClose) { canClose = ++asked > 1; };
    h.script().expectForm("Dlg", [this](ui::Form&) {
        h.click(*dialog->Ok);
        EXPECT_TRUE(dialog->visible());
    });
    EXPECT_NONFATAL_FAILURE(dialog->showModal(), "refused to close");
    EXPECT_EQ(asked, 1);
}

TEST_F(Modal, CloseOfANeverShownFormRunsTheCloseHandlersOnly) {
    dialog->onCloseQuery = [](ui::Component*, bool&) {};
    dialog->onClose = [](ui::Component*, ui::CloseAction&) {};
    dialog->onHide = [](ui::Component*) {};
    dialog->close();
    EXPECT_EQ(h.trace().entries(), QStringList({"Dlg.onCloseQuery", "Dlg.onClose"}));
}

TEST_F(Modal, AFormTheScriptDoesNotExpectFailsTheTestAndEndsWithCancel) {
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = dialog->showModal(), "form \"Dlg\"");
    EXPECT_EQ(result, ui::ModalResult::Cancel);
}

TEST_F(Modal, TheMainFormGetsItsFocusBackWithoutEventsAndTheHandlerRuns) {
    main->Name->setFocus();
    main->Name->onEnter = [](ui::Component*) {};
    main->Name->onExit = [](ui::Component*) {};
    dialog->Code->onEnter = [](ui::Component*) {};
    ui::Screen::instance().setActiveControlHandler([] {});
    h.trace().clear();
    h.script().expectForm("Dlg", [this](ui::Form&) {
        EXPECT_EQ(ui::Screen::instance().activeControl(), dialog->Code);
        dialog->setModalResult(ui::ModalResult::Ok);
    });
    dialog->showModal();
    EXPECT_EQ(h.trace().joined(), "Dlg.Code.onEnter, Screen.activeControlChange, Screen.activeControlChange");
    EXPECT_EQ(ui::Screen::instance().activeControl(), main->Name);
}

// A form shown over another is owned by it (its window transient for the other's), a box of Qt's own by the
// form active when it is shown; the owner changes with the form shown beneath.
TEST_F(Modal, AWindowShownOverAnotherIsOwnedByIt) {
    auto* box = h.createForm<Dialog>("Box");
    QWindow* boxOwner = nullptr;
    QWindow* dialogOwner = nullptr;
    h.script().expectForm("Dlg", [&](ui::Form&) {
        h.script().expectForm("Box", [&](ui::Form&) {
            boxOwner = box->widget()->windowHandle()->transientParent();
            h.click(*box->Ok);
        });
        EXPECT_EQ(box->showModal(), ui::ModalResult::Ok);
        dialogOwner = dialog->widget()->windowHandle()->transientParent();
        h.click(*dialog->Ok);
    });
    dialog->showModal();
    EXPECT_EQ(dialogOwner, main->widget()->windowHandle());
    EXPECT_EQ(boxOwner, dialog->widget()->windowHandle());

    h.script().expectForm("Box", [&](ui::Form&) {
        boxOwner = box->widget()->windowHandle()->transientParent();
        h.click(*box->Ok);
    });
    box->showModal();
    EXPECT_EQ(boxOwner, main->widget()->windowHandle());
}

TEST_F(Modal, QtsOwnBoxIsOwnedByTheActiveForm) {
    ui::QtModalDriver qt;
    QWidget* owner = nullptr;
    auto answer = [&owner] {
        QTimer::singleShot(0, [&owner] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            owner = box->parentWidget();
            box->close();
        });
    };
    h.script().expectForm("Dlg", [&](ui::Form&) {
        answer();
        qt.systemBox({QStringLiteral(u"再計算しますか？"), QStringLiteral(u"確認"), ui::BoxButtons::YesNo});
        h.click(*dialog->Ok);
    });
    dialog->showModal();
    EXPECT_EQ(owner, dialog->widget());
    answer();
    qt.showError(QStringLiteral(u"読み込めませんでした。"));
    EXPECT_EQ(owner, main->widget());
}

}  // namespace
