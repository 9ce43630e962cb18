#include "ui/modal_driver.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/message_text.h"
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

std::unique_ptr<QMessageBox> messageBox(QMessageBox::Icon icon, const QString& caption,
                                        const QString& message, QWidget* owner) {
    const MessageParts parts = splitDetails(message);
    auto box = std::make_unique<QMessageBox>(icon, caption, parts.text, QMessageBox::NoButton, owner);
    if (!parts.details.isEmpty()) box->setDetailedText(parts.details);
    // The box wraps a text wider than about half the screen at any character, Japanese having no blanks:
    // the label is kept as wide as the longest line, up to the width the box allows itself.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QFontMetrics metrics(label->font());
        int widest = 0;
        for (const QString& line : parts.text.split(QRegularExpression(QStringLiteral("\r?\n"))))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
        // The widest the box makes itself (Qt's own limit), less its icon and margins.
        const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
        label->setMinimumWidth(std::min(widest + 2, boxLimit - 100));
    }
    return box;
}

bool QtModalDriver::awaitResult(Form& form) {
    Application* app = Application::instance();
    while (form.modalResult() == 0 && form.visible() && !(app && app->terminated()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return form.modalResult() != 0;
}

int QtModalDriver::systemBox(const SystemBoxRequest& r) {
    const std::unique_ptr<QMessageBox> made =
        messageBox(QMessageBox::NoIcon, r.caption, r.text, ownerWindow());
    QMessageBox& box = *made;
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
    const std::unique_ptr<QMessageBox> box =
        messageBox(QMessageBox::Critical, app ? app->title() : QString(), message, ownerWindow());
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
}

}  // namespace ui
