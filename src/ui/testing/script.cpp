#include "ui/testing/script.h"

#include <gtest/gtest.h>

namespace ui::testing {

QString Script::Entry::describe() const {
    switch (kind) {
        case Kind::Form:
            return QStringLiteral("form \"%1\"").arg(name);
        case Kind::SystemBox:
            return QStringLiteral("system box \"%1\" containing \"%2\"").arg(name, text);
        case Kind::FileDialog:
            return QStringLiteral("%1 dialog").arg(fileKind == FileDialogKind::Open ? "open" : "save");
        case Kind::Error:
            return QStringLiteral("error containing \"%1\"").arg(text);
    }
    return {};
}

Script& Script::expectForm(const QString& formName, std::function<void(Form&)> fn) {
    Entry e{Entry::Kind::Form, formName, {}, 0, FileDialogKind::Open, std::nullopt, std::move(fn)};
    entries_.push_back(std::move(e));
    return *this;
}

Script& Script::expectSystemBox(const QString& caption, const QString& textContains, int answer) {
    entries_.push_back(Entry{Entry::Kind::SystemBox, caption, textContains, answer, {}, std::nullopt, {}});
    return *this;
}

Script& Script::expectFileDialog(FileDialogKind kind, const QString& path) {
    entries_.push_back(Entry{Entry::Kind::FileDialog, {}, {}, 0, kind, path, {}});
    return *this;
}

Script& Script::expectFileDialogCancel(FileDialogKind kind) {
    entries_.push_back(Entry{Entry::Kind::FileDialog, {}, {}, 0, kind, std::nullopt, {}});
    return *this;
}

Script& Script::expectError(const QString& textContains) {
    entries_.push_back(Entry{Entry::Kind::Error, {}, textContains, 0, {}, std::nullopt, {}});
    return *this;
}

void Script::verifyDone() {
    for (const Entry& e : entries_)
        ADD_FAILURE() << "scripted modal showing never came: " << e.describe().toStdString();
    entries_.clear();
}

Script::Entry Script::take() {
    Entry e = std::move(entries_.front());
    entries_.pop_front();
    return e;
}

}  // namespace ui::testing
