#include "lookup_fixture.h"

#include "app_test_support.h"
#include "lookups/lookup_globals.h"
#include "lookups/reference_list.h"
#include "ui/screen.h"

void LookupFixture::SetUp() {
    ShellFixture::SetUp();
    openDatabases();
    form().setBounds(100, 50, 1200, 800);

    Form_kouzou_sel = harness().createForm<TForm_kouzou_sel>(QStringLiteral("Form_kouzou_sel"));

    gListPickCode = 0;
    gListPickName.clear();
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
