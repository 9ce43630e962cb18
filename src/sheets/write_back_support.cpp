#include "sheets/write_back_support.h"

#include <stdexcept>

#include "common/number_text.h"
#include "db/query.h"
#include "db/table.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "ui/dispatch.h"
#include "ui/error.h"

namespace sheets {

bool lineHasContent(const db::Dataset& line) {
    for (const char* c : {"NAME01", "NAME02", "NAME03", "TAN"})
        if (!line.fieldByName(c).asString().isEmpty()) return true;
    for (const char* c : {"J_KAZU", "M_KAZU", "KIN_01", "KIN_02"})
        if (numberOf(line.fieldByName(c)) != 0) return true;
    return false;
}

QString lineHasContentSql() {
    QStringList any;
    for (const char* c : {"NAME01", "NAME02", "NAME03", "TAN"}) any << QStringLiteral("CHAR_LENGTH(%1)>0").arg(c);
    for (const char* c : {"J_KAZU", "M_KAZU", "KIN_01", "KIN_02"}) any << QStringLiteral("COALESCE(%1,0)<>0").arg(c);
    return "(" + any.join(" OR ") + ")";
}

namespace {

// The quantity a written-back line stores: cut to its unit, null when it is 0 at four decimals.
db::Value storedQuantity(double q, int qtyUnit) {
    if (RoundFraction(q, -1, -10000) == 0) return {};
    return RoundFraction(q, -1, qtyUnit);
}

// A unit price or amount that is stored only when it is not 0.
db::Value nonZero(double v) {
    if (v == 0) return {};
    return v;
}

// The field's value, null for an empty text.
db::Value valueOrNull(const db::Field& f) {
    if (f.asString().isEmpty()) return {};
    return f.value();
}

// A text field's value, null when empty.
db::Value textOrNull(const db::Field& f) {
    const QString t = f.asString();
    if (t.isEmpty()) return {};
    return t;
}

}  // namespace

Bindings storedLineValues(const db::Dataset& t, int level) {
    auto number = [&](const char* c) { return numberOf(t.fieldByName(c)); };
    const int keta = t.fieldByName("KU_S_KETA").wholeNumber();
    const QString unit = t.fieldByName("TAN").asString();
    const int qu = quantityUnit(level, keta, unit);
    const bool dated =
        !t.fieldByName("E_DATE02").asString().isEmpty() || !t.fieldByName("E_DATE03").asString().isEmpty();
    const db::Value m = storedQuantity(number("M_KAZU"), qu);
    const db::Value j = dated ? storedQuantity(number("J_KAZU"), qu) : m;
    auto numeric = [](const db::Value& v) { return db::isNullValue(v) ? 0.0 : std::get<double>(v); };

    db::Value cost, estimate;
    if (keta >= 0) {
        cost = nonZero(costAmount(level, number("KIN_01"), numeric(j), unit, keta));
        estimate = nonZero(estimateAmount(level, number("KIN_02"), numeric(m), unit, keta));
    } else {
        cost = nonZero(RoundFraction(number("KIN_03"), -1, -1));
        estimate = nonZero(RoundFraction(number("KIN_04"), -1, -1));
    }
    Bindings b{{"M_NO", int64_t(t.fieldByName("M_NO").wholeNumber())},
               {"J_KAZU", j},
               {"M_KAZU", m},
               {"KIN_01", nonZero(RoundFraction(number("KIN_01"), -1, gCalcOptB))},
               {"KIN_02", nonZero(RoundFraction(number("KIN_02"), -1, gCalcOptA))},
               {"KIN_03", cost},
               {"KIN_04", estimate},
               {"E_DATE02", valueOrNull(t.fieldByName("E_DATE02"))},
               {"E_DATE03", valueOrNull(t.fieldByName("E_DATE03"))}};
    for (const char* c : {"BS_kubun", "G_MODE", "KAMOKU", "S_CD", "KU_S_KETA", "KU_TAX", "KU_TAX_K"})
        b.emplace_back(c, int64_t(t.fieldByName(c).wholeNumber()));
    for (const char* c : {"NAME01", "NAME02", "NAME03", "B_CD", "TAN", "KEISAN_1", "KEISAN_2", "S_NAME"})
        b.emplace_back(c, textOrNull(t.fieldByName(c)));
    return b;
}

Bindings summaryLineValues(const db::Dataset& t) {
    auto number = [&](const char* c) { return numberOf(t.fieldByName(c)); };
    const int keta = t.fieldByName("KU_S_KETA").wholeNumber();
    const QString unit = t.fieldByName("TAN").asString();
    Bindings b;
    for (const char* c : {"L_kubun", "BL_kubun", "BM_kubun", "BS_kubun", "G_MODE", "KAMOKU", "S_CD",
                          "KU_S_KETA", "KU_TAX", "KU_TAX_K"})
        b.emplace_back(c, int64_t(t.fieldByName(c).wholeNumber()));
    for (const char* c : {"NAME01", "NAME02", "NAME03", "B_CD", "TAN", "S_NAME", "KEISAN_1", "KEISAN_2"})
        b.emplace_back(c, textOrNull(t.fieldByName(c)));
    for (const char* c : {"J_KAZU", "M_KAZU", "KIN_01", "KIN_02"}) b.emplace_back(c, number(c));
    if (keta < 0) {
        b.emplace_back("KIN_03", number("KIN_03"));
        b.emplace_back("KIN_04", number("KIN_04"));
    } else {
        b.emplace_back("KIN_03", costAmount(kSummary, number("KIN_01"), number("J_KAZU"), unit, keta));
        b.emplace_back("KIN_04", estimateAmount(kSummary, number("KIN_02"), number("M_KAZU"), unit, keta));
    }
    for (const char* c : {"M_NO", "E_DATE02", "E_DATE03"}) b.emplace_back(c, valueOrNull(t.fieldByName(c)));
    return b;
}

namespace {

QStringList sheetLinesSql(int level) { return {"select * from " + sheetTableName(level) + " order by CNT"}; }

}  // namespace

void copySheetLines(TDM2& dm, int level, const std::function<Bindings(const db::Dataset&, int)>& line) {
    db::Query& read = *dm.IBQ_CHK;
    db::Query& q = *dm.IBQ_touroku2;
    openSql(read, sheetLinesSql(level));
    for (int n = 1; !read.eof(); ++n, read.next())
        if (level == kSummary || lineHasContent(read)) insertLine(q, "M_2W", line(read, n));
    read.close();
}

void prepareCopyAhead(TDM2& dm, int level) {
    dm.IBQ_CHK->prepareAhead(sheetLinesSql(level));
    prepareInsertLineAhead(*dm.IBQ_touroku2, QStringLiteral("M_2W"));
}

void Stamp::set(const QString& column, const QString& value) {
    sets_ << column + "=" + value;
    differs_ << column + " is distinct from " + value;
}

QStringList Stamp::sql() const {
    return {"UPDATE " + table_ + " set " + sets_.join(','), "where " + differs_.join(" or ")};
}

void failWriteBack(TDM2& dm, int level, int recNo, const std::exception_ptr& failure) {
    for (int l = 1; l <= 3; ++l) {
        db::Table& t = *dm.sheetTable(l);
        while (t.controlsDisabled()) t.enableControls();
        try {
            if (t.state() == db::DatasetState::Edit || t.state() == db::DatasetState::Insert) t.cancel();
        } catch (...) {
            // The write-back's own failure is the one reported below; the sheet is read again from its
            // table, which holds the lines as posted.
        }
    }
    dm.screen().setGridVisible(level, true);
    QString also;
    try {
        reopenAt(*dm.sheetTable(level), recNo);
    } catch (const std::exception& e) {
        // A transaction rolled back whole (an undo that failed) reports it at this first use; the sheet
        // table opens on the next try.
        also = ui::errorMessage(e);
        try {
            reopenAt(*dm.sheetTable(level), recNo);
        } catch (const std::exception&) {
            // Closed, the sheet is taken in again when its page is next shown; the message says why.
        }
    }
    dm.screen().regainGridFocus(level);
    gNoRecalc = 0;
    QString message;
    try {
        std::rethrow_exception(failure);
    } catch (const ui::Abort&) {
        throw;  // reported where it started
    } catch (const std::exception& e) {
        message = ui::errorMessage(e);
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    if (!also.isEmpty()) message += QStringLiteral("\n\n") + also;
    dm.screen().reportFailure(message);
    throw ui::Abort();
}

}  // namespace sheets
