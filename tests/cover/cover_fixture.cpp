#include "cover_fixture.h"

#include "cover/cover_globals.h"
#include "db/query.h"
#include "editor/globals.h"
#include "support/set_up_times.h"
#include "ui/screen.h"

void CoverFixture::SetUp() {
    ShellFixture::SetUp();
    openDatabases();
    gTaxRounding = -1;
    gNonTaxableSum = 0;
    gCurrentTaxRate = 10;
    gEnterMoves = 1;
    gArrowsMoveFocus = 1;
    gPcName.clear();
    form().show();
    form().focusYearField(false);
    testsupport::setUpDone("CoverFixture");
}

void CoverFixture::typeInto(ui::Edit& e, const QString& text) {
    harness().click(e);
    e.selectAll();
    harness().typeText(text);
}

QString CoverFixture::focusedName() {
    ui::Control* c = ui::Screen::instance().activeControl();
    return c ? c->name() : QString();
}

namespace {

QString firstValue(db::Query& q, const QString& select) {
    q.close();
    q.sql().setText(select);
    q.open();
    const QString value = q.isEmpty()           ? QStringLiteral("<no row>")
                          : q.field(0).isNull() ? QStringLiteral("<null>")
                                                : q.field(0).asString();
    q.close();
    return value;
}

}  // namespace

QString CoverFixture::localValue(const QString& select) { return firstValue(local(), select); }
QString CoverFixture::sharedValue(const QString& select) { return firstValue(shared(), select); }

QStringList CoverFixture::figures() {
    QStringList out;
    for (ui::Edit* e : {form().E_KIN_00, form().E_KAZEI_KIN, form().E_KIN_03, form().E_KIN_04, form().E_ARARI,
                        form().E_RIEKIRITU})
        out << e->text();
    return out;
}

void CoverFixture::addLine(int cnt, const QString& columns, const QString& values) {
    runLocal({QStringLiteral("INSERT INTO M_2W (CNT,%1) VALUES (%2,%3)").arg(columns).arg(cnt).arg(values)});
}
