#include "ui/error_text.h"

#include <algorithm>

#include "db/error.h"
#include "db/error_text.h"
#include "db/transaction.h"
#include "os/ascii.h"
#include "os/cp932.h"
#include "ui/application.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/message_text.h"
#include "ui/modal_driver.h"
#include "ui/screen.h"

namespace ui {
namespace {

// The marks around a message's details; control characters that no message text holds.
constexpr QChar kDetailsBegin = u'\u0002';
constexpr QChar kDetailsEnd = u'\u0003';

bool holdsJapanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

}  // namespace

QString columnLabel(const DbGrid& grid, const QString& fieldName) {
    const GridColumns& columns = grid.columns();
    for (int i = 0; i < columns.count(); ++i)
        if (os::equalsIgnoringAsciiCase(columns[i].fieldName(), fieldName))
            return labelFromCaption(columns[i].titleCaption());
    return {};
}

QString fieldLabel(const QString& fieldName) {
    if (fieldName.isEmpty()) return {};
    Form* form = Screen::instance().activeForm();
    if (!form) return {};
    if (auto* grid = dynamic_cast<DbGrid*>(form->activeControl()))
        if (QString t = columnLabel(*grid, fieldName); !t.isEmpty()) return t;
    for (Component* c : form->components())
        if (auto* grid = dynamic_cast<DbGrid*>(c); grid && grid->showing())
            if (QString t = columnLabel(*grid, fieldName); !t.isEmpty()) return t;
    return {};
}

bool refuseUnstorable(const QString& text, const QString& label) {
    const QString bad = text::Cp932::firstUnfit(text);
    if (bad.isEmpty()) return false;
    if (Application* app = Application::instance())
        app->modalDriver().showError(db::unstorableCharacterMessage(bad, label));
    return true;
}

QString labelFromCaption(const QString& caption) { return QString(caption).remove(u' ').remove(u'\u3000'); }

QString labelOf(const Control* control) {
    if (const auto* grid = dynamic_cast<const DbGrid*>(control)) {
        const int i = grid->selectedIndex();
        return i >= 0 && i < grid->columns().count() ? labelFromCaption(grid->columns()[i].titleCaption())
                                                     : QString();
    }
    if (const auto* edit = dynamic_cast<const Edit*>(control)) return edit->fieldLabel();
    return {};
}

QString errorMessage(const std::exception& e, db::Screen screen) {
    db::failureTold(e);
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) {
        const QString label = d->fieldLabel().isEmpty() ? fieldLabel(d->field()) : d->fieldLabel();
        return withDetails(db::userMessage(*d, label, screen), d->message());
    }
    const QString text = QString::fromUtf8(e.what());
    if (holdsJapanese(splitDetails(text).text)) return text;
    // A library's English reason: behind the sentence of the message it is joined to, or the generic one.
    return withDetails({}, text);
}

QString withDetails(const QString& text, const QString& details) {
    if (details.isEmpty()) return text;
    // Details made of messages with details of their own hold them as plain text: nested, they would end
    // the details early and put the rest among the text.
    if (details.contains(kDetailsBegin) || details.contains(kDetailsEnd))
        return text + kDetailsBegin + plainMessage(details) + kDetailsEnd;
    return text + kDetailsBegin + details + kDetailsEnd;
}

MessageParts splitDetails(const QString& message) {
    MessageParts parts;
    qsizetype from = 0;
    while (from < message.size()) {
        const qsizetype begin = message.indexOf(kDetailsBegin, from);
        if (begin < 0) {
            parts.text += message.mid(from);
            break;
        }
        parts.text += message.mid(from, begin - from);
        qsizetype end = message.indexOf(kDetailsEnd, begin + 1);
        if (end < 0) end = message.size();
        const QString details = message.mid(begin + 1, end - begin - 1).trimmed();
        if (!details.isEmpty()) {
            if (!parts.details.isEmpty()) parts.details += QStringLiteral("\n\n");
            parts.details += details;
        }
        from = end + 1;
    }
    // A part joined on after a message's details keeps the blank lines it was joined with; the end does not.
    while (!parts.text.isEmpty() && parts.text.back().isSpace()) parts.text.chop(1);
    if (parts.text.isEmpty() && !parts.details.isEmpty())
        parts.text = QStringLiteral(u"処理を続けられませんでした。");
    return parts;
}

QString plainMessage(const QString& message) {
    const MessageParts parts = splitDetails(message);
    return parts.details.isEmpty() ? parts.text : parts.text + QStringLiteral("\n\n") + parts.details;
}

}  // namespace ui
