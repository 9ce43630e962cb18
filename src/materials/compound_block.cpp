// Shift+F1 "歩掛登録" on the breakdown and detail sheets: the lines shown under a compound parent line replace
// the block of that line (BUI = its BM_KUBUN, BANGOU = its BS_KUBUN) in the labour-rate master, with the
// block's header totals, as one write.
#include <cmath>

#include "common/message_form.h"
#include "common/number_text.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"

namespace {

constexpr int kCompoundItem = 777;

double numberText(const db::Dataset& line, const char* field) {
    return TextToNumber(line.fieldByName(QString::fromLatin1(field)).asString());
}

db::Value stored(const db::Dataset& line, const char* field) {
    return line.fieldByName(QString::fromLatin1(field)).value();
}

}  // namespace

void TForm1::registerCompoundBlock() {
    if (SBS_01->caption() != QStringLiteral(u"歩掛登録")) return;
    db::Table* parent = nullptr;
    db::Table* children = nullptr;
    if (PageControl1->activePage() == TabSheet3) {
        parent = DM2->IBT_01;
        children = DM2->IBT_02;
    } else if (PageControl1->activePage() == TabSheet4) {
        parent = DM2->IBT_02;
        children = DM2->IBT_03;
    }
    if (!parent || !parent->active() || parent->isEmpty()) return;
    const int bui = parent->fieldByName(QStringLiteral("BM_KUBUN")).wholeNumber();
    const int bangou = parent->fieldByName(QStringLiteral("BS_KUBUN")).wholeNumber();
    if (parent->fieldByName(QStringLiteral("KAMOKU")).wholeNumber() != kCompoundItem || bui <= 0 || bangou <= 0)
        return;
    if (showMessageBox(1, parent->fieldByName(QStringLiteral("NAME01")).asString() +
                              QStringLiteral(u"\n\r \n\r指定区分の歩掛マスターを登録しますか？")) != 1)
        return;

    db::Query& q = *DM2->IBQ_touroku;
    db::Query& sums = *DM2->IBQ_FB;
    sheets::restartSharedTransaction(*IBDatabase1, *IBTransaction1);
    const QString block = QStringLiteral("where BUI=") + QString::number(bui) + QStringLiteral(" and BANGOU=") +
                          QString::number(bangou);
    int headers = 0;
    {
        // The old lines, the new ones and the totals go together: a failure leaves the block as it was.
        db::AtomicScope scope(*q.transaction());
        sheets::runSql(q, {QStringLiteral("delete from MAS_siage02"), block});
        int position = 1;
        if (children && children->active()) {
            for (children->first(); !children->eof(); children->next()) {
                const db::Dataset& line = *children;
                if (line.fieldByName(QStringLiteral("NAME01")).asString().isEmpty() &&
                    line.fieldByName(QStringLiteral("NAME02")).asString().isEmpty())
                    continue;
                const double quantity = numberText(line, "M_KAZU");
                sheets::runSql(q,
                               {QStringLiteral("Insert into MAS_siage02"), QStringLiteral("(CNT,"),
                                QStringLiteral("BUI,BANGOU,KAMOKU,"),
                                QStringLiteral("NAME_01,NAME_02,KIN_01,KIN_02,KIN_03,KIN_04,TAN_SUU,TAN)"),
                                QStringLiteral("values (:CNT,:BUI,:BANGOU,:KAMOKU,:NAME_01,:NAME_02,:KIN_01,:KIN_02,"
                                               ":KIN_03,:KIN_04,:TAN_SUU,:TAN)")},
                               {{QStringLiteral("CNT"), int64_t(position)},
                                {QStringLiteral("BUI"), stored(*parent, "BM_KUBUN")},
                                {QStringLiteral("BANGOU"), stored(*parent, "BS_KUBUN")},
                                {QStringLiteral("KAMOKU"), stored(line, "KAMOKU")},
                                {QStringLiteral("NAME_01"), stored(line, "NAME01")},
                                {QStringLiteral("NAME_02"), stored(line, "NAME02")},
                                {QStringLiteral("KIN_01"), stored(line, "KIN_01")},
                                {QStringLiteral("KIN_02"), stored(line, "KIN_02")},
                                {QStringLiteral("KIN_03"), RoundFraction(quantity * numberText(line, "KIN_01"), -1, -1)},
                                {QStringLiteral("KIN_04"), RoundFraction(quantity * numberText(line, "KIN_02"), -1, -1)},
                                {QStringLiteral("TAN_SUU"), RoundFraction(quantity, 2, -10000)},
                                {QStringLiteral("TAN"), stored(line, "TAN")}});
                ++position;
            }
        }
        sums.close();
        sums.sql().setText(QStringLiteral("Select BUI,BANGOU,sum(KIN_04) as KIN_04,sum(KIN_03) as KIN_03 from MAS_siage02 ") +
                           block + QStringLiteral(" group by BUI,BANGOU"));
        sums.open();
        // Whole yen; 64 bits, so a total beyond the 32-bit range is stored as it is.
        const auto total = [&sums](const char* field) {
            return int64_t(std::trunc(TextToNumber(sums.fieldByName(QString::fromLatin1(field)).asString())));
        };
        const int64_t cost = total("KIN_03");
        const int64_t price = total("KIN_04");
        sums.close();
        sheets::runSql(q, {QStringLiteral("UPDATE MAS_siage01"),
                           QStringLiteral("set KIN_01=") + sheets::sqlInt(cost) + QStringLiteral(",KIN_02=") +
                               sheets::sqlInt(price),
                           block});
        headers = q.rowsAffected();
        scope.commit();
    }
    q.close();
    if (headers == 0) {
        showMessageBox(0, QStringLiteral(u"歩掛マスターに区分 %1-%2 の見出しがないため、合計は登録されていません。\r\n"
                                         u"明細行は登録されています。")
                              .arg(bui)
                              .arg(bangou));
        return;
    }
    showMessageBox(0, QStringLiteral(u"登録しました。"));
}
