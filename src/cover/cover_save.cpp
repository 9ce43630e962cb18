// The cover save: the one row of M_1 replaced by the cover on screen; the draft kept as fields are left.
#include <algorithm>
#include <optional>
#include <type_traits>
#include <variant>

#include "common/dates.h"
#include "common/number_text.h"
#include "cover/cover_amounts.h"
#include "cover/cover_globals.h"
#include "cover/cover_record.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "os/date_time.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "ui/edit.h"

namespace cover {

void insertRecord(db::Query& q, const QString& table, const std::vector<RecordValue>& values) {
    QStringList columns;
    for (const RecordValue& v : values) columns << v.column;
    q.close();
    q.sql().setText(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(u',') +
                    QStringLiteral(") values (:") + columns.join(QStringLiteral(",:")) + u')');
    execRecord(q, values);
}

void execRecord(db::Query& q, const std::vector<RecordValue>& values) {
    for (const RecordValue& v : values) q.paramByName(v.column).setValue(v.value);
    try {
        q.execSQL();
    } catch (const db::Error& e) {
        for (const RecordValue& v : values)
            if (v.source && v.column.compare(e.field(), Qt::CaseInsensitive) == 0)
                throw e.withFieldLabel(v.source->fieldLabel());
        throw;
    }
}

}  // namespace cover

std::vector<cover::RecordValue> TForm1::coverRecordValues(double rate) const {
    std::vector<cover::RecordValue> out;
    auto text = [&out](const QString& column, const ui::Edit* e) {
        out.push_back({column, e->text().isEmpty() ? db::Value{} : db::Value{e->text()}, e});
    };
    auto whole = [&out](const char* column, const ui::Edit* e) {
        out.push_back({QString::fromLatin1(column), int64_t(text::toIntDef(e->text(), 0)), e});
    };
    whole("M_NO", E_MITU_NO);
    const std::pair<const char*, ui::Edit*> names[] = {{"NAME01", E_TOKUISAKI_NAME}, {"NAME02", E_KOUJI_NAME},
                                                       {"NAME03", E_KOUJI_BASYO},    {"NAME04", E_YUKOUKIGEN},
                                                       {"NAME05", E_BIKOU1},         {"NAME06", E_BIKOU2},
                                                       {"NAME07", E_EIGYOU},         {"NAME08", E_SEKISAN}};
    for (const auto& [column, edit] : names) text(QString::fromLatin1(column), edit);
    ui::Edit* const memos[] = {E_BIKOU1,  E_BIKOU2,  E_BIKOU3,  E_BIKOU4,  E_BIKOU5,  E_BIKOU6,  E_BIKOU7,
                               E_BIKOU8,  E_BIKOU9,  E_BIKOU10, E_BIKOU11, E_BIKOU12, E_BIKOU13, E_BIKOU14,
                               E_BIKOU15, E_BIKOU16, E_BIKOU17, E_BIKOU18, E_BIKOU19, E_BIKOU20, E_BIKOU21,
                               E_BIKOU22, E_BIKOU23, E_BIKOU24, E_BIKOU25, E_BIKOU26};
    for (int i = 0; i < 26; ++i) text(QStringLiteral("MEMO%1").arg(i + 1, 2, 10, QLatin1Char('0')), memos[i]);
    whole("T_CD", E_TC);
    whole("TANTOU_CD1", E_TANTOUCD_1);
    whole("TANTOU_CD2", E_TANTOUCD_2);
    text(QStringLiteral("JU_BAN"), E_K_NO);
    const std::pair<const char*, ui::Edit*> amounts[] = {{"KIN_01", E_KIN_01},
                                                         {"KIN_02", E_KIN_02},
                                                         {"KIN_03", E_KIN_03},
                                                         {"KIN_04", E_KIN_04},
                                                         {"KIN_05", E_KIN_05}};
    for (const auto& [column, edit] : amounts)
        out.push_back({QString::fromLatin1(column), TextToNumber(edit->text()), edit});
    out.push_back({QStringLiteral("ZEI_RITU"), rate, E_ZEI_RITU});
    if (const std::optional<int> status = cover::statusOf(ComboBox1->text()))
        out.push_back({QStringLiteral("MITU_KU"), int64_t(*status)});
    return out;
}

db::Value TForm1::branchCode() const {
    if (E_KU_NAME11->text().isEmpty()) return {};
    return int64_t(text::toIntDef(E_KUBUN11->text(), 0));
}

void TForm1::SpeedButton2Click(ui::Component*) { saveCoverRow(true); }

namespace {

// The date the three edits show, read without filling or correcting them; nothing when they make no date.
std::optional<text::DateTime> shownDate(const ui::Edit& year, const ui::Edit& month, const ui::Edit& day) {
    bool okYear = false, okMonth = false, okDay = false;
    const int y = year.text().toInt(&okYear), m = month.text().toInt(&okMonth), d = day.text().toInt(&okDay);
    if (!okYear || !okMonth || !okDay) return std::nullopt;
    const text::DateTime date = text::DateTime::fromYmd(y, m, d);
    if (!date.isValid()) return std::nullopt;
    return date;
}

bool sameValues(const std::vector<db::Value>& a, const std::vector<db::Value>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const db::Value& x, const db::Value& y) {
        if (x.index() != y.index()) return false;
        return std::visit(
            [&y](const auto& vx) {
                using T = std::decay_t<decltype(vx)>;
                if constexpr (std::is_same_v<T, text::DateTime>)
                    return vx.value() == std::get<T>(y).value();
                else
                    return vx == std::get<T>(y);
            },
            x);
    });
}

}  // namespace

void TForm1::keepCoverDraft() {
    // From the end of a complete start-up (the run's state kept) to the close.
    if (!gStartupComplete || gFocusHold == 1 || !DM2 || !DM2->workStateKept || !IBDatabase2->connected())
        return;
    std::vector<cover::RecordValue> values = coverRecordValues(TextToNumber(E_ZEI_RITU->text()));
    if (!cover::statusOf(ComboBox1->text())) values.push_back({QStringLiteral("MITU_KU"), db::Value{}});
    values.push_back({QStringLiteral("KU_TAX_K"),
                      int64_t(cover::taxRoundingOf(ComboBox3->text()).value_or(gTaxRounding))});
    values.push_back({QStringLiteral("CD_SITEN"), branchCode(), E_KUBUN11});
    // Dates being typed stay as they are: the stored date changes once the three edits make one.
    if (const std::optional<text::DateTime> date = shownDate(*NEN01, *TUKI01, *HI01))
        values.push_back({QStringLiteral("E_DATE03"), cover::dayValue(*date)});
    std::vector<db::Value> kept;
    kept.reserve(values.size());
    for (const cover::RecordValue& v : values) kept.push_back(v.value);
    if (sameValues(kept, keptCoverDraft_)) return;

    db::Query q(IBDatabase2, IBTransaction2);
    QStringList assignments;
    for (const cover::RecordValue& v : values) assignments << v.column + QStringLiteral("=:") + v.column;
    q.sql().setText(QStringLiteral("UPDATE M_1 set ") + assignments.join(u','));
    db::AtomicScope scope(*IBTransaction2);
    cover::execRecord(q, values);
    if (q.rowsAffected() == 0) {
        const text::DateTime today = text::DateTime::today();
        values.push_back({QStringLiteral("E_DATE01"), today});
        values.push_back({QStringLiteral("E_DATE02"), today});
        values.push_back({QStringLiteral("PC_NAME"), gPcName});
        cover::insertRecord(q, QStringLiteral("M_1"), values);
    }
    q.sql().setText(QStringLiteral("COMMIT"));
    q.execSQL();
    scope.commit();
    keptCoverDraft_ = std::move(kept);
}

void TForm1::saveCoverRow(bool zeroRateWithTaxInPrices) {
    // What the edits show, read before the rounding box may zero the rate and the date edits are filled.
    const double rate = TextToNumber(E_ZEI_RITU->text());
    if (const std::optional<int> rounding = cover::taxRoundingOf(ComboBox3->text())) {
        if (*rounding == cover::kTaxInUnitPrices && zeroRateWithTaxInPrices)
            E_ZEI_RITU->setText(QStringLiteral("0"));
        gTaxRounding = *rounding;
    }
    const double coverDate = ReadDateFromEdits(*NEN01, *TUKI01, *HI01);
    std::vector<cover::RecordValue> values = coverRecordValues(rate);
    const text::DateTime today = text::DateTime::today();
    values.push_back({QStringLiteral("KU_TAX_K"), int64_t(gTaxRounding)});
    // Kept for the next start, which shows the branch again.
    values.push_back({QStringLiteral("CD_SITEN"), branchCode(), E_KUBUN11});
    values.push_back({QStringLiteral("E_DATE01"), today});
    values.push_back({QStringLiteral("E_DATE02"), today});
    values.push_back({QStringLiteral("E_DATE03"), cover::dayValue(text::DateTime(coverDate))});
    values.push_back({QStringLiteral("PC_NAME"), gPcName});

    keptCoverDraft_.clear();
    db::Query& q = *DM2->IBQ_touroku2;
    // The old row goes only together with the new one: a failed insert leaves the cover saved before.
    db::AtomicScope scope(*q.transaction());
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("Delete from M_1"));
    q.execSQL();
    cover::insertRecord(q, QStringLiteral("M_1"), values);
    q.sql().setText(QStringLiteral("COMMIT"));
    q.execSQL();
    scope.commit();
}
