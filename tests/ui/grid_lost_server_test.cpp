// A list shown over a query of a server that is lost: the rows the view asks for on its own, as it is
// scrolled or sized, cannot be read. The loss is told once, the rows read stay on screen, and the list reads
// on once its query is opened again.
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/prepared_databases.h"
#include "support/private_server.h"
#include "ui/db_grid.h"
#include "ui/form.h"
#include "ui/testing/harness.h"

namespace {

using namespace Qt::StringLiterals;

constexpr int kRows = 5000;

class ListForm : public ui::Form {
  public:
    ListForm() {
        setBounds(0, 0, 500, 400);
        Grid = new ui::DbGrid(this, "Grid");
        Grid->setBounds(10, 10, 460, 200);
    }
    ui::DbGrid* Grid;
};

// How the view comes to ask for more rows.
struct Ask {
    const char* name;
    std::function<void(ui::DbGrid&)> ask;
};

void PrintTo(const Ask& a, std::ostream* os) { *os << a.name; }

QAbstractItemView* viewOf(ui::DbGrid& g) { return static_cast<QAbstractItemView*>(g.widget()); }

const Ask kAsks[] = {
    // The bar at its end: the view's handler of the bar's move asks.
    {"scrolled to the bottom",
     [](ui::DbGrid& g) {
         QScrollBar* bar = viewOf(g)->verticalScrollBar();
         bar->setValue(bar->maximum());
     }},
    // A taller list shows its last row: the view asks from its timer after the new layout.
    {"made taller", [](ui::DbGrid& g) { g.setHeight(g.height() + 2 * g.defaultRowHeight()); }},
};

class GridOverLostServer : public ::testing::TestWithParam<Ask> {
  protected:
    void SetUp() override {
        QString why;
        server = testsupport::PrivateServer::startOwn(&why);
        if (!server) GTEST_SKIP() << "no private Firebird server: " << why.toStdString();
        const QString path = dir.filePath("LIST.FDB");
        testsupport::copyPrepared(testsupport::Prepared::Empty, path);
        db.setDatabaseName(server->nameFor(path));
        db.setParams(server->params());
        db.connect();
        {
            db::Query q(&db, &tx);
            q.sql().setText("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, S CHAR(200))");
            q.execSQL();
            tx.commit();
            // Rows wide enough that the client holds only some of them when the server goes.
            q.sql().setText(
                QStringLiteral("insert into R select n, 'row ' || n from (select first %1 "
                               "row_number() over () as n from rdb$types a cross join rdb$types b)")
                    .arg(kRows));
            q.execSQL();
            tx.commit();
        }
        list = std::make_unique<db::Query>(&db, &tx);
        list->sql().setText("SELECT ID, S FROM R ORDER BY ID");
        list->open();
        source = std::make_unique<db::DataSource>(list.get());
        form = h.createForm<ListForm>("List");
        for (const char* name : {"ID", "S"}) form->Grid->columns().add().setFieldName(name);
        form->Grid->setDataSource(source.get());
        form->show();
        settle();
    }
    // The view asks for the rows of its screen after its layout.
    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    ui::DbGrid& grid() { return *form->Grid; }
    int rowsShown() { return viewOf(grid())->model()->rowCount(); }
    QString shown(int row, int col) {
        QAbstractItemModel* m = viewOf(grid())->model();
        return m->data(m->index(row, col)).toString().trimmed();
    }

    std::unique_ptr<testsupport::PrivateServer> server;
    QTemporaryDir dir;
    db::Database db;
    db::Transaction tx{&db};
    std::unique_ptr<db::Query> list;
    std::unique_ptr<db::DataSource> source;
    ui::testing::Harness h;
    ListForm* form = nullptr;
};

TEST_P(GridOverLostServer, TheLossIsToldOnceTheRowsReadStayAndTheReopenedListReadsOn) {
    const Ask& way = GetParam();
    const int before = rowsShown();
    ASSERT_GT(before, 1);
    ASSERT_FALSE(list->fetchedAll());
    server->kill();

    // The client holds some rows still: the view reads those, then meets the loss.
    h.script().expectError(u"との接続が切れました"_s);
    for (int i = 0; i < 400 && h.driver().errorsShown().isEmpty(); ++i) {
        way.ask(grid());
        settle();
    }
    ASSERT_EQ(h.driver().errorsShown().size(), 1);
    EXPECT_FALSE(h.driver().errorBoxes().front().details.isEmpty());
    // The rows read before the failure are all shown; the list is not taken for read to its end.
    const int kept = rowsShown();
    EXPECT_GE(kept, before);
    EXPECT_EQ(kept, list->recordCount());
    EXPECT_TRUE(list->active());
    EXPECT_TRUE(list->fetchFailed());
    EXPECT_FALSE(list->fetchedAll());
    EXPECT_EQ(shown(0, 0), "1");
    EXPECT_EQ(shown(kept - 1, 1), QStringLiteral("row %1").arg(kept));

    // Every further way of asking leaves the list as it is, and tells nothing again.
    for (int i = 0; i < 5; ++i)
        for (const Ask& again : kAsks) {
            again.ask(grid());
            settle();
        }
    EXPECT_EQ(h.driver().errorsShown().size(), 1);
    EXPECT_EQ(rowsShown(), kept);

    // With the server back and the query opened again, the view reads past the rows it had.
    QString why;
    ASSERT_TRUE(server->restart(&why)) << why.toStdString();
    list->close();
    try {
        db.disconnect();
    } catch (const db::Error&) {
        // The detach reports the loss told above; the connection is closed either way.
    }
    db.connect();
    list->open();
    settle();
    for (int i = 0; i < 400 && rowsShown() <= kept; ++i) {
        way.ask(grid());
        settle();
    }
    EXPECT_GT(rowsShown(), kept);
    EXPECT_EQ(h.driver().errorsShown().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, GridOverLostServer, ::testing::ValuesIn(kAsks),
                         [](const ::testing::TestParamInfo<Ask>& i) {
                             QString n = QString::fromLatin1(i.param.name);
                             return n.replace(' ', '_').toStdString();
                         });

}  // namespace
