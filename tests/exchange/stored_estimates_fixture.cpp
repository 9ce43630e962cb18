#include "stored_estimates_fixture.h"

#include "db/query.h"
#include "editor/globals.h"
#include "exchange/estimate_search.h"
#include "rates/rate_dialog.h"
#include "sheets/dm2.h"
#include "support/set_up_times.h"
#include "ui/screen.h"

void StoredEstimatesFixture::SetUp() {
    ShellFixture::SetUp();
    openDatabases();
    Form_mitu_kensaku = harness().createForm<TForm_mitu_kensaku>(QStringLiteral("Form_mitu_kensaku"));
    Form_kakeritu = harness().createForm<TForm_kakeritu>(QStringLiteral("Form_kakeritu"));
    gSearchedEstimateNo = 0;
    gSearchSortDescending = 0;
    gSearchEnterJump = 1;
    gSearchLastFocused = nullptr;
    gCurrentTaxRate = 10;
    runShared({"delete from DAT_MITUMORI_H", "delete from DAT_MITUMORI_M"});
    form().show();
    form().focusYearField(false);
    testsupport::setUpDone("StoredEstimatesFixture");
}

void StoredEstimatesFixture::TearDown() {
    ShellFixture::TearDown();
    Form_mitu_kensaku = nullptr;
    Form_kakeritu = nullptr;
}

void StoredEstimatesFixture::addHeader(int no, const QString& customer, const QString& construction, int status,
                                       const QString& sales, const QString& estimator) {
    db::Query& q = shared();
    q.close();
    q.sql().setText(
        "insert into DAT_MITUMORI_H (M_NO,NAME01,NAME02,NAME07,NAME08,MITU_KU,KIN_04,E_DATE03) "
        "values (:NO,:N1,:N2,:N7,:N8,:KU,:KIN,'2024-05-01')");
    q.paramByName("NO").setInteger(no);
    q.paramByName("N1").setString(customer);
    if (!construction.isEmpty()) q.paramByName("N2").setString(construction);
    if (!sales.isEmpty()) q.paramByName("N7").setString(sales);
    if (!estimator.isEmpty()) q.paramByName("N8").setString(estimator);
    if (status >= -2) q.paramByName("KU").setInteger(status);
    q.paramByName("KIN").setFloat(no * 1000.0);
    q.execSQL();
    runShared({"COMMIT"});
}

void StoredEstimatesFixture::addStoredLine(int no, const QString& columns, const QString& values) {
    runShared({QStringLiteral("insert into DAT_MITUMORI_M (M_NO,%1) values (%2,%3)").arg(columns).arg(no).arg(values)});
}

void StoredEstimatesFixture::addWorkingLine(const QString& columns, const QString& values) {
    runLocal({QStringLiteral("insert into M_2W (%1) values (%2)").arg(columns, values)});
}

std::vector<StoredEstimatesFixture::Row> StoredEstimatesFixture::localRows(const QString& select) {
    db::Query& q = local();
    q.close();
    q.sql().setText(select);
    q.open();
    std::vector<Row> rows;
    for (; !q.eof(); q.next()) {
        Row r;
        for (int i = 0; i < q.fieldCount(); ++i) r[q.field(i).fieldName()] = q.field(i).asString();
        rows.push_back(r);
    }
    q.close();
    return rows;
}

QString StoredEstimatesFixture::focusedName() {
    ui::Control* c = ui::Screen::instance().activeControl();
    return c ? c->name() : QString();
}
