#include "lookup_fixture.h"

#include "app_test_support.h"
#include "lookups/lookup_globals.h"
#include "lookups/account_unit_pickers.h"
#include "lookups/reference_list.h"
#include "ui/screen.h"

void LookupFixture::SetUp() {
    ShellFixture::SetUp();
    openDatabases();
    form().setBounds(100, 50, 1200, 800);

    kamoku_sen = harness().createForm<Tkamoku_sen>(QStringLiteral("kamoku_sen"));
    Form_tani_sel = harness().createForm<TForm_tani_sel>(QStringLiteral("Form_tani_sel"));
    Form_kouzou_sel = harness().createForm<TForm_kouzou_sel>(QStringLiteral("Form_kouzou_sel"));

    gListPickCode = 0;
    gListPickName.clear();
    gAccountCode = 0;
    gAccountName.clear();
    gUnitCode = 0;
    gUnitName.clear();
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
    return apptest::scalar(ShellFixture::shared(), select);
}
