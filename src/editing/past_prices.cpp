// F8 "過去単価" on the cover: the estimate prices of the working estimate's lines taken from the same lines
// of a stored estimate that the user picks in the estimate search.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "app/form1.h"
#include "common/message_form.h"
#include "db/query.h"
#include "exchange/estimate_search.h"
#include "rates/rate_dialog.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/dispatch.h"
#include "ui/error.h"
#include "ui/screen.h"

namespace {

// The largest price of the live stored lines with one name, specification and unit; an empty text in the
// stored lines matches only null in the working lines.
struct PriceGroup {
    QString name, spec, unit;
    double price = 0;
    // Which of the three texts are empty: the statement's form for the group.
    int pattern() const { return (name.isEmpty() ? 1 : 0) | (spec.isEmpty() ? 2 : 0) | (unit.isEmpty() ? 4 : 0); }
};

std::vector<PriceGroup> storedPriceGroups(db::Query& shared, int estimateNo) {
    shared.close();
    shared.sql().setText(QStringLiteral("select NAME01,NAME02,TAN,max(KIN_02) as KIN_02 from DAT_MITUMORI_M\n"
                                        "where M_NO=:M_NO\n"
                                        "and (KAMOKU<990 or KAMOKU is null)\n"
                                        "and E_DATE04 is null\n"
                                        "group by NAME01,NAME02,TAN"));
    shared.paramByName(QStringLiteral("M_NO")).setInteger(estimateNo);
    shared.open();
    std::vector<PriceGroup> groups;
    for (; !shared.eof(); shared.next())
        groups.push_back({shared.fieldByName("NAME01").asString(), shared.fieldByName("NAME02").asString(),
                          shared.fieldByName("TAN").asString(), sheets::numberOf(shared.fieldByName("KIN_02"))});
    shared.close();
    return groups;
}

// The price update of one form of group: each text compared by a bound value, or "is null" for an empty
// one; the line's estimate amount follows the new price by the amount rule of its level.
QStringList priceUpdate(int pattern) {
    const QString p = QStringLiteral("CAST(:PRICE AS DOUBLE PRECISION)");
    const QString amount = "(CASE WHEN M_KUBUN=0 AND S_KUBUN=0 THEN " +
                           sheets::lineAmountSql(sheets::kSummary, p, "M_KAZU", gCalcOptA) + " ELSE " +
                           sheets::lineAmountSql(sheets::kBreakdown, p, "M_KAZU", gCalcOptA) + " END)";
    const auto condition = [pattern](int bit, const char* column, const char* param) {
        return QString::fromLatin1(column) +
               ((pattern & bit) ? QStringLiteral(" is null") : QStringLiteral("=:") + QLatin1String(param));
    };
    return {"UPDATE M_2X set KIN_02=:PRICE,KIN_04=" + amount,
            "where " + condition(1, "NAME01", "NAME01") + " and " + condition(2, "NAME02", "NAME02") + " and " +
                condition(4, "TAN", "TAN") + " and (KAMOKU<990 or KAMOKU is null)"};
}

void bindTexts(db::Query& q, const PriceGroup& g) {
    const int pattern = g.pattern();
    if (!(pattern & 1)) q.paramByName(QStringLiteral("NAME01")).setString(g.name);
    if (!(pattern & 2)) q.paramByName(QStringLiteral("NAME02")).setString(g.spec);
    if (!(pattern & 4)) q.paramByName(QStringLiteral("TAN")).setString(g.unit);
}

// Hides the progress bar however the command ends.
struct ProgressShown {
    ui::ProgressBar& bar;
    explicit ProgressShown(ui::ProgressBar& b) : bar(b) { bar.setVisible(true); }
    ~ProgressShown() { bar.setVisible(false); }
};

}  // namespace

void TForm1::takePastPrices() {
    if (showMessageBox(1, QStringLiteral(u"過去の見積単価を取り込みますか？")) != 1) return;
    TForm_mitu_kensaku& search = *Form_mitu_kensaku;
    search.E_UKE_NAME->setText(E_TOKUISAKI_NAME->text());
    const int result = search.showModal();
    // The search kept its own focus handler installed.
    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    if (result != 1) return;

    ProgressShown progress(*ProgressBar1);
    try {
        // A fresh view of the shared database: the estimate may have been registered after this editor's
        // transaction began.
        sheets::restartSharedTransaction(*IBDatabase1, *IBTransaction1);
        std::vector<PriceGroup> groups = storedPriceGroups(*DM2->IBQ_touroku, gSearchedEstimateNo);
        ProgressBar1->setMin(0);
        ProgressBar1->setMax(std::max<int>(1, int(groups.size())));
        ProgressBar1->setPosition(0);
        // One statement text per form of group, so each is prepared once.
        std::stable_sort(groups.begin(), groups.end(),
                         [](const PriceGroup& a, const PriceGroup& b) { return a.pattern() < b.pattern(); });

        db::AtomicScope scope(*IBTransaction2);
        Form_kakeritu->Button2->click();
        db::Query& q = *DM2->IBQ_touroku2;
        int shownPattern = -1;
        int done = 0;
        for (const PriceGroup& g : groups) {
            if (g.price != 0) {
                if (g.pattern() != shownPattern) {
                    q.close();
                    q.sql().setText(priceUpdate(g.pattern()).join('\n'));
                    shownPattern = g.pattern();
                }
                q.paramByName(QStringLiteral("PRICE")).setFloat(g.price);
                bindTexts(q, g);
                q.execSQL();
            }
            ProgressBar1->setPosition(++done);
        }
        sheets::commitOn(q);
        sheets::runSql(q, QStringLiteral("delete from M_2W"));
        sheets::commitOn(q);
        sheets::runSql(q, QStringLiteral("Insert into M_2W select * from M_2X order by CNT,L_kubun,M_kubun"));
        sheets::commitOn(q);
        Form_kakeritu->Button1->click();
        scope.commit();
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(
            (QStringLiteral(u"過去単価を取り込めませんでした。見積の明細は元のままです。\n") + ui::errorMessage(e))
                .toStdString());
    }

    // The summary sheet taken in anew and written back on the way to the cover: the cover totals follow.
    PageControl1->setActivePage(TabSheet2);
    PageControl1->setActivePage(TabSheet1);
    focusYearField(false);
}
