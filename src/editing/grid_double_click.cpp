// The double-click of the sheet grids: the column of the cell chooses the action on the line under the grid
// cursor (check and change dates, the tax-exempt mark, the calculator, the account item, the supplier, and
// the picks of work types, materials and units). A dated line is locked: the grid turns read-only and
// nothing else runs.
#include "common/message_form.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editing/line_picks.h"
#include "editing/sheet_grid.h"
#include "editor/form1.h"
#include "lookups/lookup_globals.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_lines.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"
#include "ui/date_picker.h"
#include "ui/edit.h"

namespace {

const QString kUnderSubtotal = QStringLiteral(u"小計行の下には明細を作れません。");
const QString kTaxExempt = QStringLiteral(u"非課税項目");

ui::Form* picker(const char* name) {
    ui::Application* app = ui::Application::instance();
    return app ? app->find<ui::Form>(QString::fromLatin1(name), QString()) : nullptr;
}

template <class T>
T* pickerControl(const char* form, const char* name) {
    ui::Application* app = ui::Application::instance();
    return app ? app->find<T>(QString::fromLatin1(form), QString::fromLatin1(name)) : nullptr;
}

void toggleCheckDate(db::Dataset& t) {
    db::Field& date = t.fieldByName("E_DATE02");
    const bool set = !date.asString().isEmpty();
    t.edit();
    if (set)
        date.clear();
    else
        date.setDateTime(text::DateTime::today());
}

// An empty change date is picked in the calendar, opened at today; a set one is cleared without it.
void toggleChangeDate(db::Dataset& t) {
    db::Field& date = t.fieldByName("E_DATE03");
    if (!date.asString().isEmpty()) {
        t.edit();
        date.clear();
        return;
    }
    ui::Form* calendar = picker("Form_calen");
    if (!calendar) return;
    auto* holder = pickerControl<ui::DatePicker>("Form_calen", "DateTimePicker1");
    if (holder) holder->setDate(text::DateTime::today());
    if (calendar->showModal() != ui::ModalResult::Ok) return;
    const text::DateTime picked =
        holder ? holder->date() : text::DateTime::fromYmd(gCalendarYear, gCalendarMonth, gCalendarDay);
    if (!picked.isValid()) return;
    t.edit();
    date.setDateTime(picked);
}

void toggleTaxExempt(db::Dataset& t) {
    const int tax = t.fieldByName("KU_TAX").wholeNumber();
    if (tax < 0) return;
    t.edit();
    if (tax == 0) {
        t.fieldByName("KU_TAX").setInteger(2);
        t.fieldByName("NAME03").setString(kTaxExempt);
    } else {
        t.fieldByName("KU_TAX").setInteger(0);
        t.fieldByName("NAME03").clear();
    }
}

}  // namespace

void TForm1::DBGrid1DblClick(ui::Component* sender) {
    if (!DM2) return;  // a form without its data module
    sheets::restartSharedTransaction(*IBDatabase1, *IBTransaction1);
    gNoRecalc = 0;
    const int level = DM2->screen().shownSheet();
    ui::DbGrid* grid = level ? sheetGrid(level) : dynamic_cast<ui::DbGrid*>(sender);
    if (!grid || !grid->dataset()) return;
    if (editing::underSubtotalRow(*DM2, level)) {
        DM2->sheetTable(level)->close();
        showMessageBox(0, kUnderSubtotal);
        return;
    }
    db::Dataset& t = *grid->dataset();
    if (!t.active()) return;

    const QString column = editing::selectedFieldName(*grid);
    const int account = t.fieldByName("KAMOKU").wholeNumber();
    if (account < 777) {
        if (column == QLatin1String("E_DATE02")) toggleCheckDate(t);
        if (column == QLatin1String("E_DATE03")) toggleChangeDate(t);
        if (column == QLatin1String("KU_TAX")) toggleTaxExempt(t);
    }
    const bool dated = sheets::isDated(t);
    grid->setReadOnly(dated);
    if (dated) return;

    const bool price = column == QLatin1String("KIN_02") || column == QLatin1String("KIN_01");
    if (price && account >= 900) return;
    if (price || column == QLatin1String("J_KAZU") || column == QLatin1String("M_KAZU")) {
        Button13->click();
        Button1->click();
        return;
    }
    if (column == QStringLiteral(u"科目")) {
        if (account >= 777) return;
        if (ui::Form* f = picker("kamoku_sen")) {
            editing::placeAtPointer(*f);
            if (f->showModal() == ui::ModalResult::Ok) {
                t.edit();
                t.fieldByName("KAMOKU").setInteger(gAccountCode);
            }
        }
        Button1->click();
        return;
    }
    if (column == QLatin1String("S_CD") || column == QLatin1String("S_NAME")) {
        if (level) pickSupplier(*DM2->sheetTable(level), level);
        return;
    }
    pickIntoLine(*grid, t, level, column);
}

void TForm1::pickSupplier(db::Table& t, int level) {
    ui::Form* f = picker("trad_sen2");
    if (!f) return;
    auto* key = pickerControl<ui::Edit>("trad_sen2", "Edit1");
    auto* workType = pickerControl<ui::Edit>("trad_sen2", "Edit3");
    if (key) key->setText(QString());
    f->setPosition(ui::Position::Designed);
    f->setBounds(width() - f->width() - 150, top() + 50, f->width(), f->height());
    if (key && t.fieldByName("S_CD").wholeNumber() > 0) key->setText(t.fieldByName("S_CD").asString());
    const int large = t.fieldByName("BL_KUBUN").wholeNumber();
    const int middle = t.fieldByName("BM_KUBUN").wholeNumber();
    if (workType)
        workType->setText(large > 0 && middle > 0 ? QString::number(large * 100 + middle) : QString());

    sheets::restartSharedTransaction(*IBDatabase1, *IBTransaction1);
    // Only whether a live supplier exists: the picker runs its own search when it shows.
    if (!sheets::hasRows(*DM2->IBQ_touroku, {"select first 1 T_CD from MAS_SIIRE", "where e_date04 is null"}))
        return;
    if (f->showModal() != ui::ModalResult::Ok) return;

    // What the grid holds of the line is stored first, so the reopening below loses nothing.
    if (t.state() == db::DatasetState::Edit || t.state() == db::DatasetState::Insert) t.post();
    const sheets::Bindings supplier{
        {"S_NAME", gSupplierShortName.isEmpty() ? db::Value() : db::Value(gSupplierShortName)},
        {"S_CD", int64_t(text::toIntDef(gSupplierCode.trimmed(), 0))}};
    const int l = t.fieldByName("L_KUBUN").wholeNumber();
    const int m = t.fieldByName("M_KUBUN").wholeNumber();
    const int account = t.fieldByName("KAMOKU").wholeNumber();
    QString children;
    if (account == 9999 && l > 0) children = "L_kubun=" + sheets::sqlInt(l);
    if (account == 9998 && l > 0 && m > 0)
        children = "L_kubun=" + sheets::sqlInt(l) + " and M_kubun=" + sheets::sqlInt(m);
    const int cnt = t.fieldByName("CNT").wholeNumber();
    const int recNo = t.recNo();

    db::Query& q = *DM2->IBQ_touroku2;
    try {
        db::AtomicScope scope(*q.transaction());
        // The lines below a line priced from them that have no supplier yet take this one.
        if (!children.isEmpty())
            sheets::runSql(q,
                           {"UPDATE M_2W set S_NAME=:S_NAME, S_CD=:S_CD",
                            "where (S_CD is null or S_CD=0) and " + children},
                           supplier);
        sheets::runSql(q,
                       {"UPDATE " + sheets::sheetTableName(level) + " set S_NAME=:S_NAME, S_CD=:S_CD",
                        "where CNT=" + sheets::sqlInt(cnt)},
                       supplier);
        sheets::commitOn(q);
        scope.commit();
    } catch (...) {
        gNoRecalc = 1;
        sheets::reopenAfterFailure(t, recNo);
        gNoRecalc = 0;
        throw;
    }
    gNoRecalc = 1;
    sheets::reopenAt(t, recNo);
    gNoRecalc = 0;
    Button1->click();
}
