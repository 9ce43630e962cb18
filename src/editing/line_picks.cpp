// The picks the sheet grids' double-click gives a line: on "№" one work type or material written into the
// line, on TAN a unit, on the name columns of a nameless line materials inserted as new lines through
// BUSAI_SEL and Button2.
#include "editing/line_picks.h"

#include "common/number_text.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editing/sheet_grid.h"
#include "editor/form1.h"
#include "lookups/lookup_globals.h"
#include "materials/material_globals.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_lines.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"
#include "ui/screen.h"

namespace {

using sheets::sqlInt;

db::Value textOrNull(const QString& t) { return t.isEmpty() ? db::Value() : db::Value(t); }
db::Value amountOrNull(const QString& t) { return t.isEmpty() ? db::Value() : db::Value(TextToNumber(t)); }
db::Value supplierCodeOrNull(const QString& t) {
    const QString code = t.trimmed();
    return code.isEmpty() ? db::Value() : db::Value(int64_t(text::toIntDef(code, 0)));
}

// The sheet tables closed for statements that change them; reopen() opens them again on their rows, parents
// first, and a failure that skips it does so as far as they open.
class ClosedSheets {
  public:
    explicit ClosedSheets(TDM2& dm) : dm_(dm) {
        for (int level = 3; level >= 1; --level) {
            db::Table& t = *dm.sheetTable(level);
            open_[level] = t.active();
            recNo_[level] = t.recNo();
            t.close();
        }
    }
    ~ClosedSheets() {
        if (reopened_) return;
        for (int level = 1; level <= 3; ++level)
            if (open_[level]) sheets::reopenAfterFailure(*dm_.sheetTable(level), recNo_[level]);
    }
    ClosedSheets(const ClosedSheets&) = delete;
    ClosedSheets& operator=(const ClosedSheets&) = delete;
    void reopen() {
        reopened_ = true;
        for (int level = 1; level <= 3; ++level) {
            if (!open_[level]) continue;
            db::Table& t = *dm_.sheetTable(level);
            t.open();
            t.setRecNo(recNo_[level]);
        }
    }

  private:
    TDM2& dm_;
    bool open_[4] = {};
    int recNo_[4] = {};
    bool reopened_ = false;
};

}  // namespace

namespace editing {

void placeAtPointer(ui::Form& f) {
    const QPoint at = ui::Screen::instance().cursorPos();
    if (ui::Application* app = ui::Application::instance()) {
        app->bringToFront();
        app->processMessages();
    }
    f.setPosition(ui::Position::Designed);
    f.setBounds(at.x() - f.width(), at.y() - f.height(), f.width(), f.height());
}

void writeSinglePick(TDM2& dm, int level, const db::Dataset& line) {
    const int l = line.fieldByName("L_KUBUN").wholeNumber();
    const int m = line.fieldByName("M_KUBUN").wholeNumber();
    const int cnt = line.fieldByName("CNT").wholeNumber();
    db::Query& q = *dm.IBQ_touroku2;
    const QString own = " where L_KUBUN=" + sqlInt(l);
    const QString ownMiddle = own + " and M_KUBUN=" + sqlInt(m);
    ClosedSheets closed(dm);
    {
        db::AtomicScope scope(*q.transaction());
        if (gMaterialPickKind == 1) {
            const sheets::Bindings values{{"NAME01", textOrNull(gPickedLargeName)},
                                          {"BL_KUBUN", int64_t(gPickedLargeCode)}};
            sheets::runSql(q, {"UPDATE M_2W1 set NAME01=:NAME01, NAME02=null, BL_KUBUN=:BL_KUBUN" + own},
                           values);
            sheets::runSql(q, {"UPDATE M_2W set BL_KUBUN=:BL_KUBUN" + own}, {values[1]});
            // The summary line's own row too, so a take-in from M_2W keeps the new name.
            sheets::runSql(
                q, {"UPDATE M_2W set NAME01=:NAME01, NAME02=null" + own + " and M_KUBUN=0 and S_KUBUN=0"},
                {values[0]});
        } else if (gMaterialPickKind == 3) {
            const sheets::Bindings values{{"NAME01", textOrNull(gPickedMiddleName)},
                                          {"BM_KUBUN", int64_t(gPickedMiddleCode)}};
            sheets::runSql(
                q, {"UPDATE M_2W2 set NAME01=:NAME01, NAME02=null, BM_KUBUN=:BM_KUBUN" + ownMiddle}, values);
            sheets::runSql(q, {"UPDATE M_2W set BL_KUBUN=:BL_KUBUN" + own},
                           {{"BL_KUBUN", int64_t(gPickedLargeCode)}});
            sheets::runSql(q, {"UPDATE M_2W set BM_KUBUN=:BM_KUBUN" + ownMiddle}, {values[1]});
            if (m > 0)
                sheets::runSql(q,
                               {"UPDATE M_2W set NAME01=:NAME01, NAME02=null" + ownMiddle + " and S_KUBUN=0"},
                               {values[0]});
        } else {
            // The material goes into the current line of the sheet shown.
            sheets::runSql(
                q,
                {"UPDATE " + sheets::sheetTableName(level),
                 "set NAME01=:NAME01, NAME02=:NAME02, NAME03=:NAME03, TAN=:TAN, S_NAME=:S_NAME, "
                 "S_CD=:S_CD, KIN_02=:KIN_02, KIN_01=:KIN_01",
                 "where CNT=" + sqlInt(cnt)},
                {{"NAME01", textOrNull(gPickedName)},
                 {"NAME02", textOrNull(gPickedSpec)},
                 {"NAME03", textOrNull(gPickedRemarks)},
                 {"TAN", textOrNull(gPickedUnit)},
                 {"S_NAME", textOrNull(gPickedSupplierName)},
                 {"S_CD", supplierCodeOrNull(gPickedSupplierCode)},
                 {"KIN_02", amountOrNull(gPickedPrice)},
                 {"KIN_01", amountOrNull(gPickedCost)}});
        }
        sheets::commitOn(q);
        scope.commit();
    }
    closed.reopen();
}

}  // namespace editing

void TForm1::pickIntoLine(ui::DbGrid& grid, db::Dataset& t, int level, const QString& column) {
    auto text = [&t](const char* f) { return !t.fieldByName(f).asString().isEmpty(); };
    ui::Application* app = ui::Application::instance();
    auto form = [app](const char* name) {
        return app ? app->find<ui::Form>(QString::fromLatin1(name), QString()) : nullptr;
    };

    if (column == QStringLiteral(u"№") && (text("NAME01") || text("NAME02") || text("TAN"))) {
        ui::Form* f = form("Form_bu_sel");
        if (!f || !level) return;
        gNoRecalc = 1;
        f->setPosition(ui::Position::Designed);
        f->setBounds(left() + 20, top() + 100, f->width(), f->height());
        try {
            if (f->showModal() != ui::ModalResult::Ok ||
                (gMaterialPickKind != 1 && gMaterialPickKind != 2 && gMaterialPickKind != 3)) {
                gNoRecalc = 0;
                return;
            }
            // What the grid holds of the line is stored before its table is closed.
            editing::postPendingEdit(t);
            editing::writeSinglePick(*DM2, level, t);
        } catch (...) {
            gNoRecalc = 0;
            throw;
        }
        if (gMaterialPickKind == 3) t.edit();
        gNoRecalc = 0;
        return;
    }

    if (column == QLatin1String("TAN")) {
        if (ui::Form* f = form("Form_tani_sel")) {
            editing::placeAtPointer(*f);
            if (f->showModal() == ui::ModalResult::Ok) {
                t.edit();
                t.fieldByName("TAN").setString(gUnitName);
            }
        }
        t.edit();
        Button1->click();
        return;
    }

    const bool nameColumn = column == QLatin1String("NAME01") || column == QLatin1String("NAME02");
    if (!nameColumn || text("NAME01") || text("NAME02") || !level) return;
    ui::Form* f = form("Form_bu_sel");
    if (!f) return;
    Button1->click();
    try {
        DM2->IBQ_touroku2->close();
        sheets::runSql(*DM2->IBQ_touroku2, "delete from " + sheets::kHandOverTable);
        sheets::commitOn(*DM2->IBQ_touroku2);
    } catch (const std::exception&) {
        // The picker empties the table again before it hands its rows over.
    }
    db::Table& sheet = *DM2->sheetTable(level);
    const int recNo = sheet.recNo();
    if (f->showModal() != ui::ModalResult::Ok) {
        gNoRecalc = 1;
        sheets::reopenAt(sheet, recNo);
        gNoRecalc = 0;
        return;
    }
    gNoRecalc = 1;
    Button2->click();
    gNoRecalc = 0;
    sheet.setRecNo(recNo);
    if (grid.canFocus()) grid.setFocus();
    grid.setSelectedIndex(grid.selectedIndex() + 1);
    Button1->click();
}
