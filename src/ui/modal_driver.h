#pragma once

#include <optional>

#include <QString>

namespace ui {

class Form;

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString filter;  // "text|*.EXT|text|*.ext"
    int filterIndex = 1;
    QString initialDir;
    QString fileName;
    QString defaultExt;
    bool fileMustExist = false;
    bool overwritePrompt = false;
};

enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxIcon { None, Information, Warning, Error, Question };

struct SystemBoxRequest {
    QString text;
    QString caption;
    BoxButtons buttons = BoxButtons::Ok;
    int defaultButton = 0;  // a result value (1, 2, 6, 7), 0 for the first button
    BoxIcon icon = BoxIcon::None;
};

// Every modal showing goes through the driver: the real one spins a loop, the test one follows a script.
class ModalDriver {
  public:
    virtual ~ModalDriver() = default;
    // Called after the form's onShow and initial focus, while its result is 0. Returns when a result is set;
    // false means the driver gave up (the showing then ends with Cancel without the close sequence).
    virtual bool awaitResult(Form& form) = 0;
    // The modal showing of the form has ended.
    virtual void modalEnded(Form&) {}
    // Ok 1, Cancel 2, Yes 6, No 7.
    virtual int systemBox(const SystemBoxRequest& request) = 0;
    // The chosen full path, or nothing when cancelled.
    virtual std::optional<QString> fileDialog(const FileDialogRequest& request) = 0;
    // The error display: caption = the title, one OK, error icon.
    virtual void showError(const QString& message) = 0;
};

// The driver of the running program.
class QtModalDriver : public ModalDriver {
  public:
    bool awaitResult(Form& form) override;
    int systemBox(const SystemBoxRequest& request) override;
    std::optional<QString> fileDialog(const FileDialogRequest& request) override;
    void showError(const QString& message) override;
};

}  // namespace ui
