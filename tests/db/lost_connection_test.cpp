// A server lost under live objects: a cursor half read, an atomic write open, the transaction and the
// connection. Every clean-up is quiet, the failures are told where they can be, and the connection is made
// again once the server is back.
#include <gtest/gtest.h>
#include <memory>

#include <QTemporaryDir>

#include "db/database.h"
#include "db/error.h"
#include "db/error_text.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "support/private_server.h"

namespace {

constexpr int kRows = 5000;

void run(db::Query& q, const QString& sql) {
    q.close();
    q.sql().setText(sql);
    q.execSQL();
}

class LostServer : public ::testing::Test {
  protected:
    void SetUp() override {
        QString why;
        server = testsupport::PrivateServer::startOwn(&why);
        if (!server) GTEST_SKIP() << "no private Firebird server: " << why.toStdString();
        name = server->nameFor(dir.filePath("LOST.FDB"));
        db::Database d;
        d.setDatabaseName(name);
        d.setParams(server->params());
        d.createDatabase();
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        run(q, "CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, S CHAR(200))");
        tx.commit();
        // Rows wide enough that the client holds only some of them when the server goes.
        run(q,
            QStringLiteral("insert into R select n, 'row ' || n from (select first %1 row_number() over () "
                           "as n from rdb$types a cross join rdb$types b)")
                .arg(kRows));
        tx.commit();
        d.disconnect();
    }
    void connect(db::Database& d) {
        d.setDatabaseName(name);
        d.setParams(server->params());
        d.connect();
    }
    // The count a select of one count reads on the connection.
    static int rowsOf(db::Database& d, const QString& select) {
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        q.sql().setText(select);
        q.open();
        return q.field(0).asInteger();
    }
    void restart() {
        QString why;
        ASSERT_TRUE(server->restart(&why)) << why.toStdString();
    }

    std::unique_ptr<testsupport::PrivateServer> server;
    QTemporaryDir dir;
    QString name;
};

TEST_F(LostServer, CleanUpsThrowNothingAndTheLostUndoIsToldByTheNextUse) {
    db::Database d;
    connect(d);
    db::Transaction tx(&d);
    tx.setParams({"concurrency, nowait"});
    {
        db::Query rows(&d, &tx);
        rows.sql().setText("SELECT ID, S FROM R ORDER BY ID");
        rows.open();
        db::Table table(&d, &tx);
        table.setTableName("R");
        table.open();
        db::Query write(&d, &tx);
        db::AtomicScope outer(tx);
        run(write, "DELETE FROM R WHERE ID > 10");
        server->kill();

        try {
            rows.last();
            FAIL() << "every row was read from a killed server";
        } catch (const db::Error& e) {
            EXPECT_TRUE(db::isConnectionFailure(e)) << e.message().toStdString();
        }
        // The rows held stay; the result is not taken for read to its end, and is not read again.
        const int held = rows.recordCount();
        EXPECT_TRUE(rows.fetchFailed());
        EXPECT_FALSE(rows.fetchedAll());
        EXPECT_NO_THROW(rows.last());
        EXPECT_EQ(rows.recordCount(), held);
        EXPECT_FALSE(rows.fetchedAll());
        // A scope that cannot even begin reports at once, from its constructor.
        EXPECT_THROW(db::AtomicScope inner(tx), db::Error);
        // Leaving the block: the open scope cannot be undone, the cursors cannot be closed; none throws.
    }
    EXPECT_FALSE(tx.active());
    try {
        tx.setActive(true);
        FAIL() << "the lost undo was not told";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("could not be undone")) << e.message().toStdString();
    }
    // The detach reports the loss and leaves the connection closed, so it can be made again.
    try {
        d.disconnect();
    } catch (const db::Error& e) {
        EXPECT_TRUE(db::isConnectionFailure(e)) << e.message().toStdString();
    }
    EXPECT_FALSE(d.connected());

    restart();
    connect(d);
    EXPECT_EQ(rowsOf(d, "SELECT COUNT(*) FROM R"), kRows);
}

TEST_F(LostServer, AConnectionAndItsTransactionGoOutOfScopeQuietly) {
    {
        db::Database d;
        connect(d);
        db::Transaction tx(&d);
        db::Query rows(&d, &tx);
        rows.sql().setText("SELECT ID, S FROM R");
        rows.open();
        db::Query write(&d, &tx);
        run(write, "UPDATE R SET S = 'changed'");
        server->kill();
        // The transaction's rollback, the statements' release and the detach all meet a dead connection.
    }
    restart();
    db::Database d;
    connect(d);
    EXPECT_EQ(rowsOf(d, "SELECT COUNT(*) FROM R WHERE S = 'changed'"), 0);
}

}  // namespace
