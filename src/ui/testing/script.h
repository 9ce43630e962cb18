#pragma once

#include <deque>
#include <functional>
#include <optional>

#include <QString>

#include "ui/modal_driver.h"

namespace ui {
class Form;
}

namespace ui::testing {

// What the scripted modal driver answers, in order.
class Script {
  public:
    struct Entry {
        enum class Kind { Form, SystemBox, FileDialog, Error } kind;
        QString name;  // form name, box caption
        QString text;  // text the box or error must contain
        int answer = 0;
        FileDialogKind fileKind = FileDialogKind::Open;
        std::optional<QString> path;  // nothing: cancelled
        std::function<void(Form&)> drive;
        QString describe() const;
    };

    // fn drives the form (writes edits, presses keys, clicks buttons, may open nested modals) and must
    // leave a modal result.
    Script& expectForm(const QString& formName, std::function<void(Form&)> fn);
    template <class T>
    Script& expectForm(const QString& formName, std::function<void(T&)> fn) {
        return expectForm(formName, std::function<void(Form&)>([fn](Form& f) { fn(static_cast<T&>(f)); }));
    }
    Script& expectSystemBox(const QString& caption, const QString& textContains, int answer);
    Script& expectFileDialog(FileDialogKind kind, const QString& path);
    Script& expectFileDialogCancel(FileDialogKind kind);
    Script& expectError(const QString& textContains);

    // Records a failure for every entry not used, and forgets them.
    void verifyDone();
    bool empty() const { return entries_.empty(); }
    const Entry* next() const { return entries_.empty() ? nullptr : &entries_.front(); }
    Entry take();

  private:
    std::deque<Entry> entries_;
};

}  // namespace ui::testing
