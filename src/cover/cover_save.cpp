// The cover save: the one row of M_1 replaced by the cover on screen.
#include "app/form1.h"
#include "app/globals.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "cover/cover_amounts.h"
#include "cover/cover_globals.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "os/date_time.h"
#include "os/numbers.h"
#include "sheets/dm2.h"

namespace {

// The insert names every column of the cover record but CD_SITEN, which only the stored header carries.
QString insertStatement() {
    QStringList columns = {QStringLiteral("M_NO"), QStringLiteral("T_CD")};
    for (int i = 1; i <= 8; ++i) columns << QStringLiteral("NAME%1").arg(i, 2, 10, QLatin1Char('0'));
    columns << QStringLiteral("TANTOU_CD1");
    for (int i = 1; i <= 26; ++i) columns << QStringLiteral("MEMO%1").arg(i, 2, 10, QLatin1Char('0'));
    columns << QStringLiteral("TANTOU_CD2") << QStringLiteral("JU_BAN");
    for (int i = 1; i <= 6; ++i) columns << QStringLiteral("KIN_%1").arg(i, 2, 10, QLatin1Char('0'));
    columns << QStringLiteral("ZEI_RITU") << QStringLiteral("KU_TAX") << QStringLiteral("KU_TAX_K")
            << QStringLiteral("MITU_KU");
    for (int i = 1; i <= 4; ++i) columns << QStringLiteral("E_DATE%1").arg(i, 2, 10, QLatin1Char('0'));
    columns << QStringLiteral("PC_NAME");
    return QStringLiteral("INSERT INTO M_1 (") + columns.join(u',') + QStringLiteral(") values (:") +
           columns.join(QStringLiteral(",:")) + u')';
}

}  // namespace

void TForm1::SpeedButton2Click(ui::Component*) {
    // What the edits show, read before the rounding box may zero the rate and the date edits are filled.
    const double rate = TextToNumber(E_ZEI_RITU->text());
    const std::optional<int> status = cover::statusOf(ComboBox1->text());
    if (const std::optional<int> rounding = cover::taxRoundingOf(ComboBox3->text())) {
        if (*rounding == cover::kTaxInUnitPrices) E_ZEI_RITU->setText(QStringLiteral("0"));
        gTaxRounding = *rounding;
    }
    const double coverDate = ReadDateFromEdits(*NEN01, *TUKI01, *HI01);

    db::Query& q = *DM2->IBQ_touroku2;
    // The old row goes only together with the new one: a failed insert leaves the cover saved before.
    db::AtomicScope scope(*q.transaction());
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("Delete from M_1"));
    q.execSQL();
    q.sql().setText(QStringLiteral("COMMIT"));
    q.execSQL();

    q.close();
    q.sql().setText(insertStatement());
    // The edit each parameter comes from, for the name a failure gives its value.
    std::vector<std::pair<QString, const ui::Edit*>> sources;
    auto text = [&q, &sources](const char* column, const ui::Edit* e) {
        sources.emplace_back(QString::fromLatin1(column), e);
        if (!e->text().isEmpty()) q.paramByName(QString::fromLatin1(column)).setString(e->text());
    };
    auto whole = [&q, &sources](const char* column, const ui::Edit* e) {
        sources.emplace_back(QString::fromLatin1(column), e);
        q.paramByName(QString::fromLatin1(column)).setInteger(text::toIntDef(e->text(), 0));
    };
    auto amount = [&q](const char* column, double v) {
        q.paramByName(QString::fromLatin1(column)).setFloat(v);
    };

    whole("M_NO", E_MITU_NO);
    const std::pair<const char*, ui::Edit*> names[] = {{"NAME01", E_TOKUISAKI_NAME}, {"NAME02", E_KOUJI_NAME},
                                                       {"NAME03", E_KOUJI_BASYO},    {"NAME04", E_YUKOUKIGEN},
                                                       {"NAME05", E_BIKOU1},         {"NAME06", E_BIKOU2},
                                                       {"NAME07", E_EIGYOU},         {"NAME08", E_SEKISAN}};
    for (const auto& [column, edit] : names) text(column, edit);
    ui::Edit* const memos[] = {E_BIKOU1,  E_BIKOU2,  E_BIKOU3,  E_BIKOU4,  E_BIKOU5,  E_BIKOU6,  E_BIKOU7,
                               E_BIKOU8,  E_BIKOU9,  E_BIKOU10, E_BIKOU11, E_BIKOU12, E_BIKOU13, E_BIKOU14,
                               E_BIKOU15, E_BIKOU16, E_BIKOU17, E_BIKOU18, E_BIKOU19, E_BIKOU20, E_BIKOU21,
                               E_BIKOU22, E_BIKOU23, E_BIKOU24, E_BIKOU25, E_BIKOU26};
    for (int i = 0; i < 26; ++i)
        text(QStringLiteral("MEMO%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1().constData(), memos[i]);
    whole("T_CD", E_TC);
    whole("TANTOU_CD1", E_TANTOUCD_1);
    whole("TANTOU_CD2", E_TANTOUCD_2);
    text("JU_BAN", E_K_NO);
    const std::pair<const char*, ui::Edit*> amounts[] = {{"KIN_01", E_KIN_01},
                                                         {"KIN_02", E_KIN_02},
                                                         {"KIN_03", E_KIN_03},
                                                         {"KIN_04", E_KIN_04},
                                                         {"KIN_05", E_KIN_05}};
    for (const auto& [column, edit] : amounts) {
        sources.emplace_back(QString::fromLatin1(column), edit);
        amount(column, TextToNumber(edit->text()));
    }
    sources.emplace_back(QStringLiteral("ZEI_RITU"), E_ZEI_RITU);
    amount("ZEI_RITU", rate);
    if (status) q.paramByName(QStringLiteral("MITU_KU")).setInteger(*status);
    q.paramByName(QStringLiteral("KU_TAX_K")).setInteger(gTaxRounding);
    const text::DateTime today = text::DateTime::today();
    q.paramByName(QStringLiteral("E_DATE01")).setDate(today);
    q.paramByName(QStringLiteral("E_DATE02")).setDate(today);
    q.paramByName(QStringLiteral("E_DATE03")).setDate(text::DateTime(coverDate));
    q.paramByName(QStringLiteral("PC_NAME")).setString(gPcName);
    try {
        q.execSQL();
    } catch (const db::Error& e) {
        for (const auto& [column, edit] : sources)
            if (column.compare(e.field(), Qt::CaseInsensitive) == 0) throw e.withFieldLabel(edit->fieldLabel());
        throw;
    }
    q.sql().setText(QStringLiteral("COMMIT"));
    q.execSQL();
    scope.commit();
}
