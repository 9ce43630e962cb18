// F8 "過去単価" on the cover: the estimate prices of the working estimate's lines taken from the same lines
// of a stored estimate that the user picks in the estimate search.
#include "editing/past_prices.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "common/message_form.h"
#include "db/query.h"
#include "editor/form1.h"
#include "exchange/estimate_search.h"
#include "rates/rate_dialog.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "sheets/work_state.h"
#include "ui/dispatch.h"
#include "ui/error.h"
#include "ui/screen.h"

namespace editing {

namespace {

// A line matches a price when each of its three texts is not distinct from the price's (an empty stored
// text is kept as null, so it matches only a null text).
const QString kSameTexts = QStringLiteral(
    "p.NAME01 is not distinct from x.NAME01 and p.NAME02 is not distinct from x.NAME02 and "
    "p.TAN is not distinct from x.TAN");
const QString kPricedLine = QStringLiteral("(x.KAMOKU<990 or x.KAMOKU is null)");

}  // namespace

QString storedPriceSelect() {
    return QStringLiteral(
        "select NAME01,NAME02,TAN,max(KIN_02) as KIN_02 from DAT_MITUMORI_M\n"
        "where M_NO=:M_NO\n"
        "and (KAMOKU<990 or KAMOKU is null)\n"
        "and E_DATE04 is null\n"
        "group by NAME01,NAME02,TAN");
}

QStringList pastPriceTable() {
    return {
        QStringLiteral("CREATE TABLE KAKO_TANKA (NAME01 VARCHAR(80), NAME02 VARCHAR(80), TAN VARCHAR(12), "
                       "KIN_02 DOUBLE PRECISION)"),
        QStringLiteral("CREATE INDEX KAKO_TANKA_NAMES ON KAKO_TANKA (NAME01, NAME02, TAN)")};
}

QString pastPriceInsert() {
    return QStringLiteral(
        "insert into KAKO_TANKA (NAME01,NAME02,TAN,KIN_02) values (:NAME01,:NAME02,:TAN,:KIN_02)");
}

QStringList pastPriceUpdates() {
    const QString price = "(select first 1 p.KIN_02 from KAKO_TANKA p where " + kSameTexts + ")";
    const QString matched =
        "where " + kPricedLine + " and exists (select 1 from KAKO_TANKA p where " + kSameTexts + ")";
    const QString amount = "(CASE WHEN M_KUBUN=0 AND S_KUBUN=0 THEN " +
                           sheets::lineAmountSql(sheets::kSummary, "KIN_02", "M_KAZU", gCalcOptA) + " ELSE " +
                           sheets::lineAmountSql(sheets::kBreakdown, "KIN_02", "M_KAZU", gCalcOptA) + " END)";
    return {"UPDATE M_2X x set KIN_02=" + price + "\n" + matched,
            "UPDATE M_2X x set KIN_04=" + amount + "\n" + matched};
}

}  // namespace editing

namespace {

using Texts = std::tuple<QString, QString, QString>;

// The price of each text triple of the stored estimate, nothing for a price of 0. An empty text is kept as
// null; when a null and an empty text of one column both occur, the group read last gives the price.
std::map<Texts, double> storedPrices(db::Query& shared, int estimateNo, ui::ProgressBar& progress) {
    shared.close();
    shared.sql().setText(editing::storedPriceSelect());
    shared.paramByName(QStringLiteral("M_NO")).setInteger(estimateNo);
    shared.open();
    shared.last();
    progress.setMin(0);
    progress.setMax(std::max(1, shared.recordCount()));
    progress.setPosition(0);
    std::map<Texts, double> prices;
    int done = 0;
    for (shared.first(); !shared.eof(); shared.next()) {
        const double price = sheets::numberOf(shared.fieldByName("KIN_02"));
        if (price != 0)
            prices[{shared.fieldByName("NAME01").asString(), shared.fieldByName("NAME02").asString(),
                    shared.fieldByName("TAN").asString()}] = price;
        progress.setPosition(++done);
    }
    shared.close();
    return prices;
}

db::Value textOrNull(const QString& t) { return t.isEmpty() ? db::Value() : db::Value(t); }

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
        const std::map<Texts, double> prices =
            storedPrices(*DM2->IBQ_touroku, gSearchedEstimateNo, *ProgressBar1);

        db::Query& q = *DM2->IBQ_touroku2;
        if (!schema::tableExists(q, QStringLiteral("KAKO_TANKA")))
            for (const QString& statement : editing::pastPriceTable()) schema::execSchema(q, {statement});
        db::AtomicScope scope(*IBTransaction2);
        Form_kakeritu->Button2->click();
        sheets::runSql(q, QStringLiteral("delete from KAKO_TANKA"));
        q.sql().setText(editing::pastPriceInsert());
        for (const auto& [texts, price] : prices) {
            const auto& [name, spec, unit] = texts;
            q.paramByName(QStringLiteral("NAME01")).setValue(textOrNull(name));
            q.paramByName(QStringLiteral("NAME02")).setValue(textOrNull(spec));
            q.paramByName(QStringLiteral("TAN")).setValue(textOrNull(unit));
            q.paramByName(QStringLiteral("KIN_02")).setFloat(price);
            q.execSQL();
        }
        for (const QString& update : editing::pastPriceUpdates()) sheets::runSql(q, update);
        sheets::commitOn(q);
        sheets::runSql(q, QStringLiteral("delete from M_2W"));
        sheets::noteNewEstimateCopy(q);
        sheets::commitOn(q);
        sheets::runSql(q, QStringLiteral("Insert into M_2W select * from M_2X order by CNT,L_kubun,M_kubun"));
        sheets::commitOn(q);
        Form_kakeritu->Button1->click();
        scope.commit();
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(
            (QStringLiteral(u"過去単価を取り込めませんでした。見積の明細は元のままです。\n") +
             ui::errorMessage(e))
                .toStdString());
    }

    // The summary sheet taken in anew and written back on the way to the cover: the cover totals follow.
    PageControl1->setActivePage(TabSheet2);
    PageControl1->setActivePage(TabSheet1);
    focusYearField(false);
}
