// A sheet worked on while its databases fail under it: the local database's disk full or its file made
// read-only at the store, the shared server gone while a line is typed. Each failure is told once, in
// words that name its cause; the sheet keeps its lines, and once the cause is gone the next F5 stores
// every line, also those typed meanwhile.
#include <memory>

#include <QDir>
#include <QFileInfo>

#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "sheet_editor.h"
#include "sheets/dm2.h"
#include "support/disk_faults.h"
#include "support/private_server.h"
#include "support/rows.h"
#include "ui/db_grid.h"
#include "ui/key.h"
#include "ui/page_control.h"

namespace {

using namespace Qt::StringLiterals;
using testsupport::DiskFault;
using testsupport::DiskFaultScope;

const int F5 = ui::Key::f(5);
const int F6 = ui::Key::f(6);
constexpr int kMoreLines = 1500;

class StoreFaults : public sheettest::SheetEditor {
  protected:
    // The detail sheet of 外構工事 / 土工事, with many lines more: its write-back needs new room in the file.
    void toALargeDetailSheet() {
        // Every commit writes its pages, as the program's working database does.
        form->IBDatabase2->changeForcedWrites(true);
        addEstimate();
        db::Query q(form->IBDatabase2, form->IBTransaction2);
        q.setParamCheck(false);
        q.sql().setText(
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < %1) DO BEGIN "
                "INSERT INTO M_2W "
                "(CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,NAME02,M_KAZU,J_KAZU,KIN_02,KIN_01,"
                "KIN_03,KIN_04) VALUES (:I,0,1,1,:I,'Line '||:I,UUID_TO_CHAR(GEN_UUID()),1,1,10,10,10,10); "
                "I = I + 1; END END")
                .arg(100 + kMoreLines));
        q.execSQL();
        run("COMMIT");
        for (int i = 0; i < 3; ++i) press(F6);
        ASSERT_EQ(form->PageControl1->activePage(), form->TabSheet4);
        ASSERT_TRUE(form->DBGrid3->focused());
    }

    // A line typed into a new line after the last, field by field with Enter, as a user types it.
    void typeLine(const QString& name, const QString& quantity, const QString& unit, const QString& price) {
        db::Table& t = *dm->IBT_03;
        ui::DbGrid& g = *form->DBGrid3;
        t.last();
        auto selected = [&] { return g.columns()[g.selectedIndex()].fieldName(); };
        for (int i = 0; i < 30 && selected() != "NAME01"; ++i)
            press(g.selectedIndex() > 1 ? ui::Key::Left : ui::Key::Right);
        press(ui::Key::Down);
        for (const QString& text : {name, QString(), quantity, unit, price}) {
            if (!text.isEmpty()) harness().typeText(text);
            press(ui::Key::Return);
        }
    }

    // The lines as another attachment reads them from M_2W: what is stored.
    QStringList stored(const QString& where) {
        const QStringList names =
            testsupport::committedColumn(form->IBDatabase2->databaseName(),
                                         "select NAME01||' '||coalesce(TAN,'-')||' '||cast(M_KAZU as "
                                         "integer)||' x '||cast(KIN_02 as integer) "
                                         "from M_2W where " +
                                             where + " order by S_KUBUN");
        return names;
    }

    QString localFile() const { return QFileInfo(form->IBDatabase2->databaseName()).absoluteFilePath(); }
    QString localFolder() const { return QFileInfo(localFile()).absolutePath(); }
    const ui::MessageParts& lastBox() { return harness().driver().errorBoxes().back(); }
    size_t boxes() { return harness().driver().errorBoxes().size(); }
};

struct FaultRow {
    const char* name;
    DiskFault fault;
    bool onTheFolder;  // the fault is of the disk the folder is on, not of the file
    // The commit fails, not a statement before it: the box says that the work waits for the next store.
    bool commitFails;
    // The first sentence, of the folder or the file.
    const char16_t* said;
};

void PrintTo(const FaultRow& r, std::ostream* os) { *os << r.name; }

class StoreFaultsAtF5 : public StoreFaults, public ::testing::WithParamInterface<FaultRow> {};

// F5 on a detail sheet meets the fault: one box that names the cause and says that nothing typed was taken
// back. The page stays; a line typed next is taken as any other; with the cause gone, F5 stores them all.
TEST_P(StoreFaultsAtF5, TheStoreIsToldOnceAndTheNextF5StoresEveryLine) {
    const FaultRow& row = GetParam();
    toALargeDetailSheet();
    typeLine("Nut", "2", "pc", "40");
    {
        const DiskFaultScope fault(row.onTheFolder ? localFolder() : localFile(), row.fault);
        harness().script().expectError(
            QString::fromUtf16(row.said).arg(row.onTheFolder ? localFolder() : localFile()));
        press(F5);
        harness().script().verifyDone();
        ASSERT_EQ(boxes(), 1u);
        EXPECT_TRUE(lastBox().text.startsWith(
            QString::fromUtf16(row.said).arg(row.onTheFolder ? localFolder() : localFile())))
            << lastBox().text.toStdString();
        if (row.commitFails) {
            EXPECT_TRUE(lastBox().text.contains(u"取り消されてはいません"_s)) << lastBox().text.toStdString();
        }
        EXPECT_FALSE(lastBox().details.isEmpty());
        EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet4);
        EXPECT_TRUE(form->DBGrid3->focused());

        // Typed while the cause lasts: no box for it.
        typeLine("Washer", "5", "pc", "8");
        EXPECT_EQ(boxes(), 1u);
        EXPECT_EQ(field(3, "NAME01"), "Washer");
    }
    EXPECT_EQ(stored("NAME01 in ('Nut','Washer')"), QStringList());

    press(F5);
    EXPECT_EQ(boxes(), 1u);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet3);
    EXPECT_EQ(stored("NAME01 in ('Nut','Washer')"), (QStringList{"Nut pc 2 x 40", "Washer pc 5 x 8"}));
    EXPECT_EQ(stored("L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0").size(), kMoreLines + 2 + 2);
    // The sheets go on as before: down to the details and up to the cover.
    press(F6);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet4);
    for (int i = 0; i < 3; ++i) press(F5);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet1);
    EXPECT_EQ(boxes(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreFaultsAtF5,
    ::testing::Values(
        FaultRow{"DiskFull", DiskFault::Full, true, false,
                 u"フォルダー「%1」のディスクに空きがないため、データベースに書き込めませんでした。"},
        FaultRow{"FileMadeReadOnly", DiskFault::ReadOnly, false, true,
                 u"データベース「%1」に書き込む権限がないため、書き込めませんでした。"}),
    [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

// The shared database on a server that stops while a detail line is typed: Enter stores the line in the local
// database all the same, field by field, and F5 writes it back; the lookups that needed the server tell
// their failure once at the most.
TEST_F(StoreFaults, ALineTypedWithTheServerGoneIsStoredWithAllItsFields) {
    QString why;
    std::unique_ptr<testsupport::PrivateServer> server = testsupport::PrivateServer::startOwn(&why);
    if (!server) GTEST_SKIP() << "no private Firebird server: " << why.toStdString();
    const QString shared = form->IBDatabase1->databaseName();
    form->IBDatabase1->disconnect();
    form->IBDatabase1->setDatabaseName(server->nameFor(form->IBDatabase1->attachName()));
    form->IBDatabase1->setParams(server->params());
    form->IBDatabase1->connect();
    addEstimate();
    for (int i = 0; i < 3; ++i) press(F6);
    ASSERT_EQ(form->PageControl1->activePage(), form->TabSheet4);

    server->kill();
    // The breakdown page that F5 shows renews the lookups' view of the shared database: its failure is the
    // one box.
    harness().script().expectError(u"サーバー「"_s);
    typeLine("Bolt", "3", "pc", "150");
    EXPECT_EQ(boxes(), 0u);
    EXPECT_EQ(field(3, "NAME01"), "Bolt");
    press(F5);
    harness().script().verifyDone();
    EXPECT_EQ(boxes(), 1u);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet3);
    EXPECT_EQ(stored("NAME01='Bolt'"), QStringList{"Bolt pc 3 x 150"});
    EXPECT_TRUE(lastBox().text.startsWith(u"サーバー「"_s)) << lastBox().text.toStdString();
    form->IBDatabase1->setDatabaseName(shared);
}

}  // namespace
