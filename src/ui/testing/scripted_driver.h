#pragma once

#include <vector>

#include <QStringList>

#include "ui/message_text.h"
#include "ui/modal_driver.h"
#include "ui/testing/script.h"

namespace ui::testing {

// Answers modal showings from a script and never spins a loop. A showing the script does not expect, or a
// form the script leaves without a result, is recorded as a test failure and ends with Cancel (2).
class ScriptedDriver : public ModalDriver {
  public:
    explicit ScriptedDriver(Script& script) : script_(script) {}
    bool awaitResult(Form& form) override;
    void modalEnded(Form& form) override;
    int systemBox(const SystemBoxRequest& request) override;
    std::optional<QString> fileDialog(const FileDialogRequest& request) override;
    void showError(const QString& message) override;

    // Every failure recorded, in order.
    const QStringList& failures() const { return failures_; }
    // Errors the error display showed, each as its text and its details below (ui::plainMessage).
    const QStringList& errorsShown() const { return errors_; }
    // The same errors as the box shows them: its text, and the details behind its button.
    const std::vector<MessageParts>& errorBoxes() const { return boxes_; }

  private:
    void fail(const QString& what);
    const Script::Entry* expect(Script::Entry::Kind kind, const QString& what);

    Script& script_;
    QStringList failures_;
    QStringList errors_;
    std::vector<MessageParts> boxes_;
    std::vector<Form*> driven_;  // forms whose script ran in the showing going on
};

}  // namespace ui::testing
