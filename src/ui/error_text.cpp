#include "ui/error_text.h"

#include "db/error.h"
#include "db/error_text.h"
#include "os/ascii.h"
#include "os/cp932.h"
#include "ui/application.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/modal_driver.h"
#include "ui/form.h"
#include "ui/screen.h"

namespace ui {
namespace {

QString titleIn(const DbGrid& grid, const QString& fieldName) {
    const GridColumns& columns = grid.columns();
    for (int i = 0; i < columns.count(); ++i)
        if (os::equalsIgnoringAsciiCase(columns[i].fieldName(), fieldName))
            return labelFromCaption(columns[i].titleCaption());
    return {};
}

}  // namespace

QString fieldLabel(const QString& fieldName) {
    if (fieldName.isEmpty()) return {};
    Form* form = Screen::instance().activeForm();
    if (!form) return {};
    if (auto* grid = dynamic_cast<DbGrid*>(form->activeControl()))
        if (QString t = titleIn(*grid, fieldName); !t.isEmpty()) return t;
    for (Component* c : form->components())
        if (auto* grid = dynamic_cast<DbGrid*>(c); grid && grid->showing())
            if (QString t = titleIn(*grid, fieldName); !t.isEmpty()) return t;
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

QString errorMessage(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) {
        const QString label = d->fieldLabel().isEmpty() ? fieldLabel(d->field()) : d->fieldLabel();
        return db::userMessage(*d, label) + QStringLiteral("\n\n") + d->message();
    }
    return QString::fromUtf8(e.what());
}

}  // namespace ui
