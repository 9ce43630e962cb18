#include "sheets/row_recalc.h"

#include "common/number_text.h"
#include "db/query.h"
#include "db/table.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "ui/font.h"
#include "ui/measure.h"

namespace sheets {

namespace {

constexpr int kCodeWidth = 48;   // B_CD and TAN: 6 half-width characters
constexpr int kNameWidth = 320;  // NAME01, NAME02: 40
constexpr int kNoteWidth = 160;  // NAME03, S_NAME: 20

const ui::Font& measuringFont() {
    static const ui::Font font(QStringLiteral("ＭＳ 明朝"), 16);
    return font;
}

QString withoutBreaks(QString t) {
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

// A text column written by a bound value, or null when empty.
void textOrNull(QStringList& lines, Bindings& values, const QString& column, const QString& value) {
    if (value.isEmpty()) {
        lines << "," + column + "=null";
    } else {
        lines << "," + column + "=:" + column;
        values.emplace_back(column, value);
    }
}

void setTextField(db::Table& t, const char* name, const QString& value) {
    t.fieldByName(name).setText(value);
}

struct LineTexts {
    QString name1, name2, name3, code, unit, supplier;
};

}  // namespace

QString fitToWidth(const QString& text, int widthPx, bool keepBreaks) {
    QString t = keepBreaks ? text : withoutBreaks(text);
    while (!t.isEmpty() && ui::measure::width(t, measuringFont()) > widthPx) {
        t.chop(t.size() >= 2 && t.at(t.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    return t;
}

void recalcRow(TDM2& dm) {
    if (gNoRecalc == 1) return;
    SheetScreen& screen = dm.screen();
    screen.showFunctionKeys();
    const int level = screen.shownSheet();
    if (level < kSummary || level > kDetail) return;
    db::Table& t = *dm.sheetTable(level);
    if (!t.active() || t.isEmpty()) return;
    if (!t.fieldByName("E_DATE02").asString().isEmpty()) return;

    const int cnt = t.fieldByName("CNT").wholeNumber();
    const int recNo = t.recNo();
    // The statement below writes this line only, and the closing post writes it whole again.
    const bool inStep = t.rowsInStep();
    // A line the database refuses (a character it cannot store, a text too long for its column) stays in
    // edit with what the user typed; the error display says why.
    t.edit();
    t.post();
    t.edit();

    db::Query& q = *dm.IBQ_touroku2;
    LineTexts raw;
    try {
        q.close();
        raw = {t.fieldByName("NAME01").displayText(), t.fieldByName("NAME02").displayText(),
               t.fieldByName("NAME03").displayText(), t.fieldByName("B_CD").displayText(),
               t.fieldByName("TAN").displayText(),    t.fieldByName("S_NAME").displayText()};
    } catch (...) {
        // The line was stored above; the sheet is shown again from the table and the failure reported.
        try {
            reopenAt(t, recNo);
        } catch (...) {
            // The first failure is the one reported; the next take-in opens the table again.
        }
        gNoRecalc = 1;
        throw;
    }

    try {
        const int keta = t.fieldByName("KU_S_KETA").wholeNumber();
        const QString code = fitToWidth(raw.code, kCodeWidth);
        const QString unit = fitToWidth(raw.unit, kCodeWidth, true);
        const QString note = fitToWidth(raw.name3, kNoteWidth);
        const QString supplier = fitToWidth(raw.supplier, kNoteWidth);

        const double p1 = RoundFraction(numberOf(t.fieldByName("KIN_01")), -1, gCalcOptB);
        const double p2 = RoundFraction(numberOf(t.fieldByName("KIN_02")), -1, gCalcOptA);
        const int qUnit = quantityUnit(level, keta, unit);
        const double m = RoundFraction(numberOf(t.fieldByName("M_KAZU")), -1, qUnit);
        double j = RoundFraction(numberOf(t.fieldByName("J_KAZU")), -1, qUnit);
        const bool quantityEdited = screen.selectedField(level) == QLatin1String("M_KAZU");
        const bool dated = !t.fieldByName("E_DATE03").asString().isEmpty();
        if (quantityEdited && !dated) j = m;
        const int kamoku = t.fieldByName("KAMOKU").wholeNumber();
        const double a3 = costAmount(level, p1, j, unit, keta, kamoku);
        const double a4 = estimateAmount(level, p2, m, unit, keta, kamoku);

        t.fieldByName("M_KAZU").setFloat(m);
        t.fieldByName("J_KAZU").setFloat(j);
        t.fieldByName("KIN_01").setFloat(p1);
        t.fieldByName("KIN_02").setFloat(p2);
        if (keta >= 0) {
            t.fieldByName("KIN_03").setFloat(a3);
            t.fieldByName("KIN_04").setFloat(a4);
        }

        // Every value is bound, so the statement keeps one text per shape of the line and is prepared once.
        // An amount is bound as the text sqlNumber writes, which the engine reads as it reads that literal.
        QStringList lines{"UPDATE " + sheetTableName(level) + " set KIN_01=:KIN_01"};
        Bindings values{{"KIN_01", sqlNumber(p1)}};
        auto setAmount = [&](const QString& column, double value) {
            lines << "," + column + "=:" + column;
            values.emplace_back(column, sqlNumber(value));
        };
        setAmount("KIN_02", p2);
        if (!(quantityEdited && dated)) setAmount("J_KAZU", j);
        setAmount("M_KAZU", m);
        if (keta >= 0) {
            setAmount("KIN_04", a4);
            setAmount("KIN_03", a3);
        }
        // Codes go into the statement and the record alike, so the closing post keeps what the statement
        // wrote.
        auto bindCode = [&](const QString& column, int value) {
            lines << "," + column + "=:" + column;
            values.emplace_back(column, int64_t(value));
        };
        auto setCode = [&](const char* column, int value) {
            bindCode(QString::fromLatin1(column), value);
            t.fieldByName(column).setInteger(value);
        };
        for (const char* c : {"S_CD", "KAMOKU"}) setCode(c, t.fieldByName(c).wholeNumber());
        if (level == kSummary) setCode("M_KUBUN", 0);
        if (level != kDetail) setCode("S_KUBUN", 0);
        for (const char* c : {"BL_KUBUN", "BM_KUBUN", "BS_KUBUN"}) setCode(c, t.fieldByName(c).wholeNumber());
        setCode("KU_S_KETA", keta);

        int large = (level == kSummary ? t : *dm.IBT_01).fieldByName("L_KUBUN").wholeNumber();
        if (large == 0) {
            large = nextLevelNumber(dm, kSummary);
            dm.IBQ_CHK->close();
            t.fieldByName("L_KUBUN").setInteger(large);
        }
        bindCode("L_KUBUN", large);

        textOrNull(lines, values, "B_CD", code);
        setTextField(t, "B_CD", code);
        textOrNull(lines, values, "TAN", unit);
        setTextField(t, "TAN", unit);

        const QString name1 = withoutBreaks(raw.name1);
        if (!name1.isEmpty()) {
            const QString kept = fitToWidth(name1, kNameWidth);
            textOrNull(lines, values, "NAME01", kept);
            setTextField(t, "NAME01", kept);
            if (!raw.name2.isEmpty()) {
                const QString name2 = fitToWidth(raw.name2, kNameWidth);
                textOrNull(lines, values, "NAME02", name2);
                setTextField(t, "NAME02", name2);
            } else {
                const QString rest = QString(name1).remove(kept, Qt::CaseInsensitive);
                if (!rest.isEmpty()) {
                    textOrNull(lines, values, "NAME02", rest);
                    setTextField(t, "NAME02", rest);
                }
            }
        } else {
            lines << (",NAME01=null");
            const QString name2 = fitToWidth(raw.name2, kNameWidth);
            textOrNull(lines, values, "NAME02", name2);
            if (!name2.isEmpty()) setTextField(t, "NAME02", name2);
        }
        if (note.isEmpty()) lines << (",NAME03=null");
        setTextField(t, "NAME03", note);
        if (supplier.isEmpty()) lines << (",S_NAME=null");
        setTextField(t, "S_NAME", supplier);
        lines << "where CNT=:CNT";
        values.emplace_back("CNT", int64_t(cnt));

        runSql(q, lines, values);
        commitOn(q);

        showLineTotals(dm, level);

        t.edit();
        t.post();
        if (inStep) t.keepRowsInStep();
        t.edit();
    } catch (...) {
        // The line stays as it was stored last; the caller reports the failure.
        gNoRecalc = 1;
        throw;
    }
    gNoRecalc = 1;
}

}  // namespace sheets
