#include "ui/modal_driver.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/screen.h"

namespace ui {
namespace {

// The owner of a box or dialog of Qt's own: the active form (the dialog the box belongs to), else the main
// form, when it is shown.
QWidget* ownerWindow() {
    Form* active = Screen::instance().activeForm();
    if (active && active->visible()) return active->widget();
    Application* app = Application::instance();
    Form* main = app ? app->mainForm() : nullptr;
    return main && main->visible() ? main->widget() : nullptr;
}

}  // namespace

bool QtModalDriver::awaitResult(Form& form) {
    Application* app = Application::instance();
    while (form.modalResult() == 0 && form.visible() && !(app && app->terminated()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return form.modalResult() != 0;
}

int QtModalDriver::systemBox(const SystemBoxRequest& r) {
    QMessageBox box(ownerWindow());
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    switch (r.icon) {
        case BoxIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case BoxIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case BoxIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case BoxIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case BoxIcon::None:
            break;
    }
    struct Choice {
        QMessageBox::StandardButton qt;
        int result;
    };
    std::vector<Choice> choices;
    switch (r.buttons) {
        case BoxButtons::Ok:
            choices = {{QMessageBox::Ok, 1}};
            break;
        case BoxButtons::OkCancel:
            choices = {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}};
            break;
        case BoxButtons::YesNo:
            choices = {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}};
            break;
        case BoxButtons::YesNoCancel:
            choices = {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}};
            break;
    }
    for (const Choice& c : choices) {
        box.addButton(c.qt);
        if (c.result == r.defaultButton || (r.defaultButton == 0 && &c == &choices.front()))
            box.setDefaultButton(c.qt);
    }
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Choice& c : choices)
        if (c.qt == clicked) return c.result;
    return r.buttons == BoxButtons::YesNo ? 7 : (r.buttons == BoxButtons::Ok ? 1 : 2);
}

std::optional<QString> QtModalDriver::fileDialog(const FileDialogRequest& r) {
    QFileDialog dlg(ownerWindow(), r.title, r.initialDir.isEmpty() ? QDir::currentPath() : r.initialDir);
    dlg.setAcceptMode(r.kind == FileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.kind == FileDialogKind::Open && r.fileMustExist ? QFileDialog::ExistingFile
                                                                      : QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
    setFileDialogFilters(dlg, r.filter, r.filterIndex);
    if (!r.defaultExt.isEmpty()) dlg.setDefaultSuffix(r.defaultExt);
    if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

void QtModalDriver::showError(const QString& message) {
    Application* app = Application::instance();
    QMessageBox box(QMessageBox::Critical, app ? app->title() : QString(), message, QMessageBox::Ok,
                    ownerWindow());
    box.exec();
}

}  // namespace ui
