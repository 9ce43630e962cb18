#include "call_up_fixture.h"

#include "common/globals.h"
#include "cover/cover_globals.h"
#include "db/database.h"
#include "editor/globals.h"
#include "lookups/lookup_globals.h"
#include "lookups/reference_list.h"
#include "schema/schema.h"
#include "sheets/sheet_globals.h"
#include "store/store_globals.h"
#include "support/prepared_databases.h"
#include "support/set_up_times.h"
#include "support/startup_databases.h"
#include "support/temp_database.h"
#include "ui/screen.h"

void CallUpFixture::SetUp() {
    ShellFixture::SetUp();
    openDatabases();
    form().setBounds(0, 0, 1400, 900);
    Form_kouzou_sel = harness().createForm<TForm_kouzou_sel>(QStringLiteral("Form_kouzou_sel"));
    Form_MITU_IN = harness().createForm<TForm_MITU_IN>(QStringLiteral("Form_MITU_IN"));

    gRegisterChoice = 0;
    gRegisterFailed = 0;
    gLoadAsTemplate = 0;
    gCallUpSortDesc = 0;
    gCallUpClosed = 0;
    gCallUpLastFocused = nullptr;
    gEnterJump = 1;
    gDeleteAllowed = 1;
    gExportHeader = 1;
    gExportComma = 1;
    gExportQuote = 1;
    gProgramFolder.clear();
    gTaxRounding = -1;
    gNonTaxableSum = 0;
    gCurrentTaxRate = 10;
    gEnterMoves = 1;
    gArrowsMoveFocus = 1;
    gListPickCode = 0;
    gListPickName.clear();
    runShared({"delete from DAT_MITUMORI_H", "delete from DAT_MITUMORI_M"});
    form().show();
    form().focusYearField(false);
    testsupport::setUpDone("CallUpFixture");
}

void CallUpFixture::addHeader(int number, const QString& columns, const QString& values) {
    runShared({QStringLiteral("insert into DAT_MITUMORI_H (M_NO%1) values (%2%3)")
                   .arg(columns.isEmpty() ? QString() : "," + columns)
                   .arg(number)
                   .arg(values.isEmpty() ? QString() : "," + values)});
}

void CallUpFixture::addStoredLine(int number, int cnt, const QString& columns, const QString& values) {
    runShared({QStringLiteral("insert into DAT_MITUMORI_M (M_NO,CNT%1) values (%2,%3%4)")
                   .arg(columns.isEmpty() ? QString() : "," + columns)
                   .arg(number)
                   .arg(cnt)
                   .arg(values.isEmpty() ? QString() : "," + values)});
}

void CallUpFixture::showList() { list().show(); }

QStringList CallUpFixture::listed() {
    QStringList out;
    db::Query& q = *list().IBQuery1;
    if (!q.active()) return out;
    const int at = q.recNo();
    for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QStringLiteral("M_NO")).asString();
    q.setRecNo(at);
    return out;
}

QStringList CallUpFixture::workLines(const QString& column) {
    db::Query& q = local();
    q.close();
    q.sql().setText(QStringLiteral("select %1 from M_2W order by CNT").arg(column));
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << (q.field(0).isNull() ? QStringLiteral("<null>") : q.field(0).asString());
    q.close();
    return out;
}

QString CallUpFixture::workLine(int cnt, const QString& columns) {
    db::Query& q = local();
    q.close();
    q.sql().setText(QStringLiteral("select %1 from M_2W where CNT=%2").arg(columns).arg(cnt));
    q.open();
    QStringList out;
    if (q.isEmpty()) return QStringLiteral("<no line>");
    for (int i = 0; i < q.fieldCount(); ++i)
        if (!q.field(i).isCalculated())
            out << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
    q.close();
    return out.join(u'/');
}

QStringList CallUpFixture::coverState() {
    QStringList out;
    for (ui::Component* c : form().components())
        if (c->className() == QStringLiteral("TEdit"))
            out << c->name() + "=" + static_cast<ui::Edit*>(c)->text();
    for (ui::ComboBox* b : {form().ComboBox1, form().ComboBox2, form().ComboBox3})
        out << b->name() + "=" + b->text();
    return out;
}

void CallUpFixture::makeSecondDatabase(const QStringList& statements, const QString& fileName) {
    std::vector<schema::Column> columns;
    for (const schema::Column& c : schema::lineColumns(schema::LineTable::LocalLines))
        if (c.name != "S_KETA" && c.name != "S_NAME") columns.push_back(c);
    db::Database d;
    testsupport::openPrepared(d, areaPath(fileName));
    {
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        testsupport::run(q, {schema::createLines("DAT_MITUMORI_M", columns).join("\n")});
        if (!statements.isEmpty()) testsupport::run(q, statements);
        q.close();
        tx.commit();
    }
    d.disconnect();
}

void CallUpFixture::typeInto(ui::Edit& e, const QString& text) {
    harness().click(e);
    e.selectAll();
    harness().typeText(text);
}

QString CallUpFixture::focusedName() {
    ui::Control* c = ui::Screen::instance().activeControl();
    return c ? c->name() : QString();
}
