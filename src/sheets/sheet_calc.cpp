#include "sheets/sheet_calc.h"

#include "common/number_text.h"
#include "db/dataset.h"
#include "os/numbers.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "ui/error_text.h"

namespace sheets {

QString accountLabel(int level, int kamoku, bool empty) {
    if (empty || kamoku <= 0) return {};
    if (kamoku >= 998) {
        if (level == kSummary) return QStringLiteral("集計");
        if (level == kBreakdown) return QStringLiteral("内訳");
        return QStringLiteral("");
    }
    if (kamoku == 777 && level != kDetail) return QStringLiteral("複合");
    return QString::number(kamoku);
}

void calcSheetRow(db::Dataset& ds, int level, int shownSheet, SheetScreen& screen) {
    ds.fieldByName(QStringLiteral("№")).setInteger(ds.recNo());
    if (level == kSummary && shownSheet != kSummary && gForceSheetCalc != 1) return;
    try {
        db::Field& estimate = ds.fieldByName(QStringLiteral("見積金額"));
        db::Field& cost = ds.fieldByName(QStringLiteral("実行金額"));
        const int keta = ds.fieldByName("KU_S_KETA").wholeNumber();
        if (keta < 0) {
            double e = numberOf(ds.fieldByName("KIN_04"));
            double c = numberOf(ds.fieldByName("KIN_03"));
            if (level == kSummary) {
                e = RoundFraction(e, -1, -1);
                c = RoundFraction(c, -1, -1);
            }
            estimate.setFloat(e);
            cost.setFloat(c);
        } else {
            const QString unit = ds.fieldByName("TAN").asString();
            const int kamoku = ds.fieldByName("KAMOKU").wholeNumber();
            estimate.setFloat(estimateAmount(level, numberOf(ds.fieldByName("KIN_02")),
                                             numberOf(ds.fieldByName("M_KAZU")), unit, keta, kamoku));
            cost.setFloat(costAmount(level, numberOf(ds.fieldByName("KIN_01")),
                                     numberOf(ds.fieldByName("J_KAZU")), unit, keta, kamoku));
        }
        // The profit figures read the amounts back from their texts, as the grid shows them.
        const double e = TextToNumber(estimate.asString());
        const double c = TextToNumber(cost.asString());
        ds.fieldByName(QStringLiteral("粗利益")).setFloat(e - c);
        const int wholeE = text::toIntDef(estimate.asString(), 0);
        const int wholeC = text::toIntDef(cost.asString(), 0);
        if (wholeE > 0 && wholeC > 0) {
            const double rate = (e - c) / e * 100;
            ds.fieldByName(QStringLiteral("利益率")).setFloat(TextToNumber(text::floatToStr(rate)));
        }
        const db::Field& kamoku = ds.fieldByName("KAMOKU");
        const QString label = accountLabel(level, kamoku.wholeNumber(), kamoku.isNull());
        if (!label.isNull()) ds.fieldByName(QStringLiteral("科目")).setString(label);
    } catch (const std::exception& e) {
        // A row that cannot be calculated keeps what it got so far: the computed fields store nothing. The
        // fetch or paint that met it goes on, and the failure is shown once it is done.
        screen.reportFailureLater(ui::errorMessage(e));
    }
}

}  // namespace sheets
