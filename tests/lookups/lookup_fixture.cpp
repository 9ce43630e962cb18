#include "lookup_fixture.h"

#include "lookups/account_unit_pickers.h"
#include "lookups/customer_search.h"
#include "lookups/lookup_globals.h"
#include "lookups/reference_list.h"
#include "lookups/staff_search.h"
#include "lookups/supplier_search.h"
#include "lookups/work_type_pickers.h"
#include "support/set_up_times.h"
#include "support/startup_databases.h"
#include "ui/screen.h"

void LookupFixture::SetUp() {
    ShellFixture::SetUp();
    openDatabases();
    form().setBounds(100, 50, 1200, 800);

    kamoku_sen = harness().createForm<Tkamoku_sen>(QStringLiteral("kamoku_sen"));
    Form_tani_sel = harness().createForm<TForm_tani_sel>(QStringLiteral("Form_tani_sel"));
    Form_kouzou_sel = harness().createForm<TForm_kouzou_sel>(QStringLiteral("Form_kouzou_sel"));
    KYAKU_SEL = harness().createForm<TKYAKU_SEL>(QStringLiteral("KYAKU_SEL"));
    Form_tantou_sel = harness().createForm<TForm_tantou_sel>(QStringLiteral("Form_tantou_sel"));
    trad_sen2 = harness().createForm<Ttrad_sen2>(QStringLiteral("trad_sen2"));
    Form_koumoku = harness().createForm<TForm_koumoku>(QStringLiteral("Form_koumoku"));
    Form_M_name = harness().createForm<TForm_M_name>(QStringLiteral("Form_M_name"));
    Form_kou = harness().createForm<TForm_kou>(QStringLiteral("Form_kou"));

    gListPickCode = 0;
    gListPickName.clear();
    gAccountCode = 0;
    gAccountName.clear();
    gUnitCode = 0;
    gUnitName.clear();
    testsupport::setUpDone("LookupFixture");
}

void LookupFixture::TearDown() { ShellFixture::TearDown(); }

QString LookupFixture::focusedName() {
    ui::Control* c = ui::Screen::instance().activeControl();
    return c ? c->name() : QString();
}

void LookupFixture::setShared(const QStringList& statements) {
    runShared(statements);
    form().IBTransaction1->setActive(false);
    form().IBTransaction1->setActive(true);
}

QString LookupFixture::sharedValue(const QString& select) {
    // A new snapshot, so what a dialog committed on its own transaction is seen.
    form().IBTransaction1->setActive(false);
    form().IBTransaction1->setActive(true);
    return testsupport::scalar(ShellFixture::shared(), select);
}
