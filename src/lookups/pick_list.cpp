#include "lookups/pick_list.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "db/database.h"
#include "db/dataset.h"
#include "db/transaction.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/key.h"
#include "ui/db_grid.h"
#include "ui/form.h"
#include "ui/screen.h"

namespace lookups {

namespace {

const QString kEditor = QStringLiteral("Form1");

}  // namespace

ui::Form* editor() {
    ui::Application* app = ui::Application::instance();
    return app ? app->find<ui::Form>(kEditor, QString()) : nullptr;
}

db::Database* editorDatabase(const QString& name) {
    ui::Application* app = ui::Application::instance();
    return app ? app->find<db::Database>(kEditor, name) : nullptr;
}

db::Transaction* editorTransaction(const QString& name) {
    ui::Application* app = ui::Application::instance();
    return app ? app->find<db::Transaction>(kEditor, name) : nullptr;
}

void restartTransaction(db::Database& database, db::Transaction& tx, bool checkConnection) {
    if (checkConnection && !database.connected()) {
        try {
            database.connect();
        } catch (const std::exception&) {
            // The reconnect of the restart tries once more and reports its own failure.
        }
    }
    sheets::restartSharedTransaction(database, tx);
}

std::optional<int> decimalNumber(const QString& t) {
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    if (i == t.size()) return std::nullopt;
    for (int j = i; j < t.size(); ++j)
        if (t[j] < u'0' || t[j] > u'9') return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

int wholeNumber(const QString& t) { return decimalNumber(t).value_or(0); }

QString textOf(const db::Dataset& ds, const QString& field) {
    const db::Field* f = ds.findField(field);
    return f ? f->asString() : QString();
}

int numberOf(const db::Dataset& ds, const QString& field) { return wholeNumber(textOf(ds, field)); }

void startAtCode(db::Dataset& list, const QString& codeField, int code) {
    if (code <= 0 || !list.active()) return;
    list.first();
    while (!list.eof() && list.fieldByName(codeField).wholeNumber() < code) list.next();
}

void startAtTextCode(db::Dataset& list, const QString& codeField, const QString& code) {
    if (code.isEmpty() || code <= QStringLiteral("0") || !list.active()) return;
    const int wanted = wholeNumber(code);
    list.first();
    while (!list.eof() && list.fieldByName(codeField).wholeNumber() < wanted) list.next();
}

bool cancelEmptyPick(ui::Form& dialog, const db::Dataset& list) {
    if (list.active() && !list.isEmpty()) return false;
    dialog.setModalResult(ui::ModalResult::Cancel);
    return true;
}

void pickOnEnter(QChar& key, ui::Button& ok) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    ok.click();
}

void fitCodeAndName(ui::DbGrid& grid, const QString& codeField, int codeWidth, const QString& nameField,
                    int slack) {
    ui::GridColumn* code = columnOf(grid, codeField);
    ui::GridColumn* name = columnOf(grid, nameField);
    if (code) code->setWidth(codeWidth);
    if (name) name->setWidth(grid.width() - codeWidth - slack);
}

void placeAtMouse(ui::Form& dialog, AtMouse where) {
    if (ui::Application* app = ui::Application::instance()) {
        app->bringToFront();
        app->processMessages();
    }
    // A position mode set on the dialog (centred on the editor) still decides where it is shown.
    const QPoint p = ui::Screen::instance().cursorPos();
    switch (where) {
        case AtMouse::Right:
            dialog.setBounds(p.x(), p.y() - 40, dialog.width(), dialog.height());
            break;
        case AtMouse::Left:
            dialog.setBounds(p.x() - dialog.width(), p.y() - 40, dialog.width(), dialog.height());
            break;
        case AtMouse::BottomRightCorner:
            dialog.setBounds(p.x() - dialog.width(), p.y() - dialog.height(), dialog.width(), dialog.height());
            break;
    }
}

void keepInsideEditor(ui::Form& dialog, bool left) {
    ui::Form* main = editor();
    if (!main) return;
    if (dialog.top() <= 0) dialog.setTop(main->top() + 50);
    if (dialog.top() + dialog.height() > main->top() + main->height())
        dialog.setTop(main->top() + main->height() - dialog.height());
    if (dialog.top() < 0) dialog.setTop(10);
    if (left && dialog.left() <= 0) dialog.setLeft(main->left() + 50);
}

void addColumns(ui::DbGrid& grid, std::initializer_list<ColumnSpec> columns, bool centredTitles) {
    const ui::ColumnsUpdate update(grid);
    for (const ColumnSpec& c : columns) {
        ui::GridColumn& col = grid.columns().add();
        col.setFieldName(QString::fromLatin1(c.field));
        col.setTitleCaption(QString::fromUtf16(c.title));
        if (centredTitles) col.setTitleAlignment(int(ui::Alignment::Center));
        col.setWidth(c.width);
    }
}

ui::GridColumn* columnOf(ui::DbGrid& grid, const QString& field) {
    for (int i = 0; i < grid.columns().count(); ++i)
        if (grid.columns()[i].fieldName().compare(field, Qt::CaseInsensitive) == 0) return &grid.columns()[i];
    return nullptr;
}

void installRecordWheel(ui::DbGrid& grid) {
    ui::Application* app = ui::Application::instance();
    if (!app) return;
    app->setMessageHook([&grid](const ui::WheelMessage& m, bool& handled) {
        if (m.target != &grid) return;
        db::Dataset* ds = grid.dataset();
        if (ds && ds->active()) m.distance <= 0 ? ds->next() : ds->prior();
        handled = true;
    });
}

void installLineWheel(ui::DbGrid& grid) {
    ui::Application* app = ui::Application::instance();
    if (!app) return;
    app->setMessageHook([&grid](const ui::WheelMessage& m, bool& handled) {
        if (m.target != &grid) return;
        // What a click on the scroll bar's arrow does: the view moves a line, the current row stays.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(grid.widget()))
            area->verticalScrollBar()->triggerAction(m.distance <= 0 ? QAbstractSlider::SliderSingleStepAdd
                                                                     : QAbstractSlider::SliderSingleStepSub);
        handled = true;
    });
}

}  // namespace lookups
