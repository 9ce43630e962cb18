#pragma once

#include "ui/component.h"
#include "ui/modal_driver.h"

class QFileDialog;

namespace ui {

// A file dialog object; it persists, so the file name is proposed and remembered between uses.
// The filter has the form "text|*.EXT|text|*.ext" and matches case-insensitively.
class FileDialog : public Component {
  public:
    FileDialog(Component* owner, const QString& name, FileDialogKind kind);
    QString className() const override { return QStringLiteral("ui::FileDialog"); }

    QString title;
    QString filter;
    int filterIndex = 1;
    QString initialDir;  // empty: the current folder
    QString fileName;    // proposed, then the full path chosen
    QString defaultExt;  // appended when the name typed has no extension
    bool fileMustExist = false;
    bool overwritePrompt = false;

    // True when a file was chosen; the process's current folder never changes.
    bool execute();
    FileDialogKind kind() const { return kind_; }

  private:
    FileDialogKind kind_;
};

class OpenDialog : public FileDialog {
  public:
    OpenDialog(Component* owner, const QString& name) : FileDialog(owner, name, FileDialogKind::Open) {}
};

class SaveDialog : public FileDialog {
  public:
    SaveDialog(Component* owner, const QString& name) : FileDialog(owner, name, FileDialogKind::Save) {}
};

// The system's own box, centred on the main form: Ok 1, Cancel 2, Yes 6, No 7.
int systemMessageBox(const QString& text, const QString& caption, BoxButtons buttons = BoxButtons::Ok,
                     int defaultButton = 0, BoxIcon icon = BoxIcon::None);
// The application title, one OK, no icon.
void showMessage(const QString& text);

// "text|*.EXT|..." as Qt name filters: each shows its text, followed by its patterns where the text does not
// already name them, and matches each pattern in both letter cases (the last parentheses, which
// setFileDialogFilters hides).
QStringList qtNameFilters(const QString& filter);
// Gives a Qt file dialog the filter's entries, each shown with its patterns once, and selects the entry of
// filterIndex (from 1).
void setFileDialogFilters(QFileDialog& dialog, const QString& filter, int filterIndex);

}  // namespace ui
