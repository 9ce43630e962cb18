// Transactions: "COMMIT" as text, active/inactive, read-committed pairs, atomic scopes, DDL apart.
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

#include <ibase.h>

#include "db/engine_calls.h"
#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "support/temp_database.h"

namespace {

// A second attachment to the same file, as another part of the program or another connection sees it.
struct Observer {
    db::Database db;
    db::Transaction tx{&db};
    explicit Observer(const QString& path) {
        db.setDatabaseName(path);
        db.setParams(testsupport::embeddedParams());
        db.connect();
        tx.setParams({"read_committed, rec_version, nowait"});
    }
    QString scalar(const QString& sql) {
        db::Query q(&db, &tx);
        q.sql().setText(sql);
        q.open();
        return q.field(0).asString();
    }
};

void run(db::Query& q, const QString& sql) {
    q.sql().setText(sql);
    q.execSQL();
}

class TransactionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.exec({"CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))",
                "CREATE TABLE B (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))"});
        t.exec({"INSERT INTO A VALUES (1, 'a1')", "INSERT INTO A VALUES (2, 'a2')",
                "INSERT INTO B VALUES (1, 'b1')", "INSERT INTO B VALUES (2, 'b2')",
                "INSERT INTO B VALUES (3, 'b3')"});
    }
    testsupport::TempDatabase t;
};

TEST_F(TransactionTest, CommitTextKeepsTablesOnTheTransactionOpenWithCursorAndEditState) {
    db::Table a(&t.db(), &t.tx()), b(&t.db(), &t.tx());
    a.setTableName("A");
    b.setTableName("B");
    a.open();
    b.open();
    b.setRecNo(2);
    a.edit();
    a.fieldByName("NAME").setString("edited");
    db::Query q(&t.db(), &t.tx());
    run(q, "INSERT INTO B VALUES (4, 'b4')");
    run(q, " commit;\n");

    EXPECT_TRUE(t.tx().active());
    EXPECT_TRUE(a.active());
    EXPECT_EQ(a.state(), db::DatasetState::Edit);
    EXPECT_EQ(a.fieldByName("NAME").asString(), "edited");
    EXPECT_EQ(b.recNo(), 2);
    EXPECT_EQ(b.recordCount(), 3);
    b.next();
    EXPECT_EQ(b.fieldByName("NAME").asString(), "b3");

    Observer other(t.path());
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM B"), "4");
    a.post();
    run(q, "COMMIT");
    EXPECT_EQ(other.scalar("SELECT NAME FROM A WHERE ID = 1"), "edited");
}

TEST_F(TransactionTest, InactiveClosesDatasetsAndCommitsAndActiveAgainSeesOthersWork) {
    db::Transaction snapshot(&t.db());
    snapshot.setParams({"concurrency", "nowait"});
    db::Table a(&t.db(), &snapshot);
    a.setTableName("A");
    a.open();
    db::Query q(&t.db(), &snapshot);
    run(q, "INSERT INTO A VALUES (3, 'mine')");

    Observer other(t.path());
    db::Query oq(&other.db, &other.tx);
    run(oq, "INSERT INTO B VALUES (9, 'theirs')");
    run(oq, "COMMIT");

    auto countB = [&] {
        db::Query c(&t.db(), &snapshot);
        c.sql().setText("SELECT COUNT(*) FROM B");
        c.open();
        return c.field(0).asInteger();
    };
    EXPECT_EQ(countB(), 3);  // the snapshot does not see it
    run(q, "COMMIT");
    EXPECT_EQ(countB(), 3);  // commit retaining keeps the snapshot
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM A"), "3");

    snapshot.setActive(false);
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(snapshot.active());
    snapshot.setActive(true);
    EXPECT_EQ(countB(), 4);
}

TEST_F(TransactionTest, LocalPairReadsEachOthersCommitsWithoutRestart) {
    db::Transaction second(&t.db());
    second.setParams({"read_committed, rec_version, nowait"});
    db::Query reader(&t.db(), &second);
    reader.sql().setText("SELECT COUNT(*) FROM A");
    reader.open();
    EXPECT_EQ(reader.field(0).asInteger(), 2);
    db::Query writer(&t.db(), &t.tx());
    run(writer, "INSERT INTO A VALUES (3, 'x')");
    run(writer, "COMMIT");
    reader.close();
    reader.open();
    EXPECT_EQ(reader.field(0).asInteger(), 3);
    EXPECT_TRUE(second.active());
}

TEST_F(TransactionTest, FailedAtomicScopeLeavesTheOldRows) {
    db::Query q(&t.db(), &t.tx());
    try {
        db::AtomicScope scope(t.tx());
        run(q, "DELETE FROM A");
        run(q, "INSERT INTO A VALUES (1, 'new')");
        run(q, "COMMIT");
        run(q, "INSERT INTO A VALUES (1, 'dup')");
        scope.commit();
        FAIL() << "duplicate key accepted";
    } catch (const db::Error& e) {
        EXPECT_NE(e.engineCode(), 0);
    }
    run(q, "COMMIT");
    Observer other(t.path());
    EXPECT_EQ(other.scalar("SELECT LIST(NAME, ',') FROM (SELECT NAME FROM A ORDER BY ID)"), "a1,a2");
}

TEST_F(TransactionTest, SuccessfulAtomicScopeDefersCommitTextsAndCommitsOnce) {
    db::Query q(&t.db(), &t.tx());
    Observer other(t.path());
    db::AtomicScope scope(t.tx());
    run(q, "DELETE FROM A");
    run(q, "COMMIT");
    run(q, "INSERT INTO A VALUES (5, 'five')");
    run(q, "COMMIT");
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM A"), "2");
    EXPECT_THROW(t.tx().setActive(false), db::Error);
    scope.commit();
    EXPECT_EQ(other.scalar("SELECT LIST(NAME) FROM A"), "five");
    EXPECT_TRUE(t.tx().active());
}

// The engine's oldest snapshot, as a second attachment reads it: while it stays put, no record version
// of later work can be collected.
long long oldestSnapshot(const QString& path) {
    Observer other(path);
    return other.scalar("SELECT MON$OLDEST_SNAPSHOT FROM MON$DATABASE").toLongLong();
}

TEST_F(TransactionTest, CommitAndContinueCommitsForRealAndKeepsEveryDatasetAsItWas) {
    db::Table a(&t.db(), &t.tx());
    a.setTableName("A");
    a.open();
    a.setRecNo(2);
    db::Query rows(&t.db(), &t.tx());
    rows.sql().setText("SELECT NAME FROM B ORDER BY ID");
    rows.open();  // one row fetched, the cursor still open
    db::Query q(&t.db(), &t.tx());
    run(q, "INSERT INTO B VALUES (4, 'b4')");
    run(q, "COMMIT");
    const long long stuck = oldestSnapshot(t.path());
    run(q, "UPDATE A SET NAME = 'again' WHERE ID = 1");
    run(q, "COMMIT");
    EXPECT_EQ(oldestSnapshot(t.path()), stuck) << "commit retaining keeps the transaction";

    a.edit();
    a.fieldByName("NAME").setString("edited");
    t.tx().commitAndContinue();

    EXPECT_GT(oldestSnapshot(t.path()), stuck);
    EXPECT_TRUE(t.tx().active());
    EXPECT_EQ(a.recNo(), 2);
    EXPECT_EQ(a.state(), db::DatasetState::Edit);
    a.post();  // on the new transaction, by the row's key
    EXPECT_EQ(rows.fieldByName("NAME").asString(), "b1");
    QStringList names;
    for (; !rows.eof(); rows.next()) names << rows.fieldByName("NAME").asString();
    EXPECT_EQ(names, (QStringList{"b1", "b2", "b3", "b4"}));
    run(q, "COMMIT");
    Observer other(t.path());
    EXPECT_EQ(other.scalar("SELECT LIST(NAME, ',') FROM (SELECT NAME FROM A ORDER BY ID)"), "again,edited");

    db::AtomicScope scope(t.tx());
    EXPECT_THROW(t.tx().commitAndContinue(), db::Error);
    scope.commit();
}

// Removes the scope's savepoint behind the layer's back, so rolling back to it fails in the engine.
void dropSavepoint(db::Database& d, db::Transaction& tx, const char* name) {
    ISC_STATUS_ARRAY st{};
    const std::string sql = std::string("RELEASE SAVEPOINT ") + name;
    isc_dsql_execute_immediate(st, d.nativeHandle(), tx.nativeHandle(), 0, sql.c_str(), 3, nullptr);
    ASSERT_FALSE(st[0] == 1 && st[1] != 0);
}

TEST_F(TransactionTest, AScopeThatCannotBeUndoneRollsTheWholeTransactionBackAndSaysSo) {
    db::Query q(&t.db(), &t.tx());
    Observer other(t.path());
    db::Table a(&t.db(), &t.tx());
    a.setTableName("A");
    a.open();
    run(q, "INSERT INTO A VALUES (3, 'kept')");
    run(q, "COMMIT");
    run(q, "INSERT INTO A VALUES (4, 'pending')");

    // Left by an exception: the failure under way goes to its catcher, the lost rollback to the next use.
    try {
        db::AtomicScope scope(t.tx());
        run(q, "DELETE FROM A");
        dropSavepoint(t.db(), t.tx(), "ATOMIC_SCOPE_1");
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "step failed");
    }
    EXPECT_FALSE(t.tx().active());
    EXPECT_FALSE(a.active());
    EXPECT_EQ(other.scalar("SELECT LIST(NAME, ',') FROM (SELECT NAME FROM A ORDER BY ID)"), "a1,a2,kept");
    try {
        run(q, "COMMIT");
        FAIL() << "the lost rollback was not reported";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("could not be undone")) << e.message().toStdString();
        EXPECT_NE(e.engineCode(), 0);
    }
    // Reported once; the half-done delete did not ride the commit.
    run(q, "COMMIT");
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM A"), "3");

    // Left without commit() and without an exception: the destructor throws nothing, the next use raises it.
    auto leaveWithoutCommit = [&] {
        db::AtomicScope scope(t.tx());
        run(q, "DELETE FROM A");
        dropSavepoint(t.db(), t.tx(), "ATOMIC_SCOPE_2");
    };
    EXPECT_NO_THROW(leaveWithoutCommit());
    EXPECT_FALSE(t.tx().active());
    EXPECT_THROW(run(q, "COMMIT"), db::Error);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM A"), "3");

    // A transaction ended inside the scope is never undone in a fresh one.
    auto endInside = [&] {
        db::AtomicScope scope(t.tx());
        run(q, "DELETE FROM A");
        ISC_STATUS_ARRAY st{};
        isc_rollback_transaction(st, t.tx().nativeHandle());
    };
    EXPECT_NO_THROW(endInside());
    EXPECT_THROW(run(q, "COMMIT"), db::Error);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM A"), "3");
}

TEST_F(TransactionTest, FailedDdlRaisesAtTheStatementAndLeavesTheTransactionUsable) {
    db::Table a(&t.db(), &t.tx());
    a.setTableName("A");
    a.open();
    db::Query q(&t.db(), &t.tx());
    run(q, "INSERT INTO A VALUES (3, 'pending')");
    try {
        run(q, "ALTER TABLE A ADD NAME VARCHAR(10)");
        FAIL() << "second column accepted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.sqlCode(), -607);
        EXPECT_EQ(e.statement(), "ALTER TABLE A ADD NAME VARCHAR(10)");
    }
    Observer other(t.path());
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM A"),
              "2");                             // the DDL's transaction committed nothing of ours
    run(q, "ALTER TABLE A ADD EXTRA INTEGER");  // an open table does not block it
    run(q, "INSERT INTO A (ID, NAME, EXTRA) VALUES (4, 'after', 7)");
    run(q, "COMMIT");
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM A"), "4");
    EXPECT_EQ(other.scalar("SELECT EXTRA FROM A WHERE ID = 4"), "7");
    EXPECT_TRUE(a.active());
}

TEST_F(TransactionTest, CachedStatementsOfClosedQueriesAndTablesDoNotBlockSchemaChanges) {
    db::Query cached(&t.db(), &t.tx());
    cached.sql().setText("SELECT ID FROM B");
    cached.open();
    db::Table b(&t.db(), &t.tx());
    b.setTableName("B");
    b.open();
    t.tx().commit();  // closes both; their statements stay prepared
    db::Query q(&t.db(), &t.tx());
    run(q, "DROP TABLE B");
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'B'"), "0");
    EXPECT_THROW(cached.open(), db::Error);
}

TEST_F(TransactionTest, FailedStatementLeavesTheTransactionActive) {
    db::Query q(&t.db(), &t.tx());
    run(q, "INSERT INTO A VALUES (3, 'kept')");
    EXPECT_THROW(run(q, "INSERT INTO A VALUES (1, 'dup')"), db::Error);
    EXPECT_TRUE(t.tx().active());
    run(q, "COMMIT");
    EXPECT_EQ(t.scalar("SELECT NAME FROM A WHERE ID = 3"), "kept");
}

TEST_F(TransactionTest, OtherTransactionControlTextsRaise) {
    db::Query q(&t.db(), &t.tx());
    run(q, "INSERT INTO A VALUES (3, 'x')");
    for (const char* text : {"ROLLBACK", "COMMIT WORK", "SET TRANSACTION"}) {
        EXPECT_THROW(run(q, text), db::Error) << text;
    }
    run(q, "COMMIT");
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM A"), "3");
}

TEST(TransactionParams, UnknownWordRaises) {
    testsupport::TempDatabase t("");
    db::Transaction tx(&t.db());
    tx.setParams({"concurrency, sometimes"});
    try {
        tx.setActive(true);
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "Unknown transaction parameter 'sometimes'");
    }
    EXPECT_FALSE(tx.active());
}

}  // namespace

namespace {

// A hold makes a command of several steps one commit: "COMMIT" texts and outermost scopes wait for its
// end, savepoints still undo a step, and what a hold left at an exception rides the next commit.
TEST_F(TransactionTest, ACommitHoldCommitsItsStepsOnceAtItsEnd) {
    db::Query q(&t.db(), &t.tx());
    Observer other(t.path());
    const int64_t before = db::engineCalls().commits;
    {
        db::CommitHold hold(&t.tx());
        run(q, "INSERT INTO A VALUES (3, 'step1')");
        run(q, "COMMIT");
        {
            db::CommitHold inner(&t.tx());
            db::AtomicScope scope(t.tx());
            run(q, "INSERT INTO A VALUES (4, 'step2')");
            scope.commit();
            inner.end();  // the outer hold lives on
        }
        try {
            db::AtomicScope failed(t.tx());
            run(q, "INSERT INTO A VALUES (5, 'undone')");
            throw std::runtime_error("step failed");
        } catch (const std::runtime_error&) {
            // the scope took its step back
        }
        EXPECT_EQ(db::engineCalls().commits, before);
        EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM A"), "2");
        hold.end();
    }
    EXPECT_EQ(db::engineCalls().commits, before + 1);
    EXPECT_EQ(other.scalar("SELECT LIST(NAME, ',') FROM (SELECT NAME FROM A ORDER BY ID)"),
              "a1,a2,step1,step2");

    auto leftByAnException = [&] {
        db::CommitHold hold(&t.tx());
        run(q, "INSERT INTO A VALUES (6, 'left')");
        run(q, "COMMIT");
        throw std::runtime_error("later step failed");
    };
    EXPECT_THROW(leftByAnException(), std::runtime_error);
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM A"), "4");
    run(q, "COMMIT");  // no hold any more: commits at once, with what waited
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM A"), "5");
}

}  // namespace
