#include "ui/testing/scripted_driver.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "ui/dispatch.h"
#include "ui/form.h"

namespace ui::testing {

void ScriptedDriver::fail(const QString& what) {
    failures_ << what;
    ADD_FAILURE() << what.toStdString();
}

const Script::Entry* ScriptedDriver::expect(Script::Entry::Kind kind, const QString& what) {
    const Script::Entry* next = script_.next();
    if (!next) {
        fail(QStringLiteral("unexpected %1: the script has no more entries").arg(what));
        return nullptr;
    }
    if (next->kind != kind) {
        fail(QStringLiteral("unexpected %1: the script expects %2").arg(what, next->describe()));
        return nullptr;
    }
    return next;
}

bool ScriptedDriver::awaitResult(Form& form) {
    const QString what = QStringLiteral("form \"%1\"").arg(form.name());
    if (std::find(driven_.begin(), driven_.end(), &form) != driven_.end()) {
        fail(what + QStringLiteral(" refused to close after its script"));
        return false;
    }
    const Script::Entry* next = expect(Script::Entry::Kind::Form, what);
    if (!next) return false;
    if (next->name != form.name()) {
        fail(QStringLiteral("unexpected %1: the script expects %2").arg(what, next->describe()));
        return false;
    }
    Script::Entry e = script_.take();
    driven_.push_back(&form);
    try {
        if (e.drive) e.drive(form);
    } catch (const std::exception& ex) {
        fail(what + QStringLiteral(": the script threw: ") + errorMessage(ex));
    }
    if (form.modalResult() == 0) {
        fail(what + QStringLiteral(": the script left no modal result"));
        return false;
    }
    return true;
}

void ScriptedDriver::modalEnded(Form& form) { std::erase(driven_, &form); }

int ScriptedDriver::systemBox(const SystemBoxRequest& r) {
    const QString text = plainMessage(r.text);
    const QString what = QStringLiteral("system box \"%1\": \"%2\"").arg(r.caption, text);
    const Script::Entry* next = expect(Script::Entry::Kind::SystemBox, what);
    if (!next) return 2;
    if (next->name != r.caption || !text.contains(next->text)) {
        fail(QStringLiteral("unexpected %1: the script expects %2").arg(what, next->describe()));
        return 2;
    }
    return script_.take().answer;
}

std::optional<QString> ScriptedDriver::fileDialog(const FileDialogRequest& r) {
    const QString what = QStringLiteral("%1 dialog").arg(r.kind == FileDialogKind::Open ? "open" : "save");
    const Script::Entry* next = expect(Script::Entry::Kind::FileDialog, what);
    if (!next) return std::nullopt;
    if (next->fileKind != r.kind) {
        fail(QStringLiteral("unexpected %1: the script expects %2").arg(what, next->describe()));
        return std::nullopt;
    }
    return script_.take().path;
}

void ScriptedDriver::showError(const QString& shown) {
    boxes_.push_back(splitDetails(shown));
    const QString message = plainMessage(shown);
    errors_ << message;
    const QString what = QStringLiteral("error \"%1\"").arg(message);
    const Script::Entry* next = expect(Script::Entry::Kind::Error, what);
    if (!next) return;
    if (!message.contains(next->text)) {
        fail(QStringLiteral("unexpected %1: the script expects %2").arg(what, next->describe()));
        return;
    }
    script_.take();
}

}  // namespace ui::testing
