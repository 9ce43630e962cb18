// A commit that fails (a full disk, a file made read-only, a transaction the engine marked invalid) leaves a
// transaction that works on: its work is kept for the next commit, which stores it once the cause is gone.
#include <gtest/gtest.h>

#include <QDir>

#include <ibase.h>

#include "db/engine_calls.h"
#include "db/error.h"
#include "db/error_text.h"
#include "db/query.h"
#include "db/table.h"
#include "support/disk_faults.h"
#include "support/temp_database.h"

namespace {

using testsupport::DiskFault;
using testsupport::DiskFaultScope;

class FailedCommits : public ::testing::Test {
  protected:
    void SetUp() override {
        t.exec("CREATE TABLE A (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))");
        t.exec("CREATE TABLE BULK (S VARCHAR(1000))");
        t.exec("INSERT INTO A VALUES (1, 'one')");
        // Every commit writes its pages through, as the editor's working database does.
        t.db().changeForcedWrites(true);
        a.setTableName("A");
        a.open();
    }
    void run(const QString& sql) {
        q.close();
        q.sql().setText(sql);
        q.execSQL();
    }
    // What another connection finds committed.
    QStringList committed() {
        return testsupport::committedColumn(t.path(), "SELECT NAME FROM A ORDER BY ID");
    }
    // Rows enough that the file must grow to hold them: a full disk refuses their commit.
    void grow() {
        // Texts that do not compress: the engine packs runs of one character.
        QStringList random;
        for (int i = 0; i < 27; ++i) random << "UUID_TO_CHAR(GEN_UUID())";
        run("INSERT INTO BULK SELECT FIRST 300 " + random.join("||") +
            " FROM RDB$RELATIONS R1, RDB$RELATIONS R2");
    }
    // Adds a row through the table, as a grid posts a line.
    void post(int id, const QString& name) {
        a.append();
        a.fieldByName("ID").setInteger(id);
        a.fieldByName("NAME").setString(name);
        a.post();
    }

    testsupport::TempDatabase t{"concurrency, nowait"};
    db::Table a{&t.db(), &t.tx()};
    db::Query q{&t.db(), &t.tx()};
};

TEST_F(FailedCommits, AFullDiskRefusesTheWriteThatNeedsRoomAndTheWorkBeforeItWaitsForTheNextStore) {
    post(2, "two");
    run("UPDATE A SET NAME = 'ONE' WHERE ID = 1");
    {
        const DiskFaultScope full(t.folder(), DiskFault::Full);
        try {
            grow();
            FAIL() << "the file grew on a full disk";
        } catch (const db::Error& e) {
            const QString text = db::userMessage(e);
            EXPECT_TRUE(text.startsWith(QStringLiteral(u"フォルダー「%1」のディスクに空きがないため")
                                            .arg(QDir::toNativeSeparators(t.folder()))))
                << text.toStdString();
            EXPECT_TRUE(text.endsWith(QStringLiteral(u"画面の内容はそのまま残っています。")))
                << text.toStdString();
            EXPECT_TRUE(e.message().contains("No space left on device")) << e.message().toStdString();
        }
        // The statement was undone; the transaction works on with the work before it, and the table shows
        // what was posted.
        EXPECT_TRUE(t.tx().workUnstored());
        EXPECT_EQ(a.recordCount(), 2);
        EXPECT_EQ(t.scalar("SELECT NAME FROM A WHERE ID = 1"), "ONE");
        EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM BULK"), "0");

        // More work while the disk is full: its "COMMIT" waits, without a failure for each line.
        const uint64_t commits = db::engineCalls().commits;
        post(3, "three");
        run("COMMIT");
        EXPECT_EQ(db::engineCalls().commits, commits);
        EXPECT_EQ(committed(), (QStringList{"one"}));
    }
    // The next commit of a command that stores stores it all.
    t.tx().commitRetaining();
    EXPECT_FALSE(t.tx().workUnstored());
    EXPECT_EQ(committed(), (QStringList{"ONE", "two", "three"}));
}

TEST_F(FailedCommits, ATransactionTheEngineMarkedInvalidIsBegunAgainWithItsWork) {
    post(2, "two");
    testsupport::invalidateNextCommit();
    try {
        t.tx().commitAndContinue();
        FAIL() << "the invalid transaction committed";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.hasEngineCode(isc_trans_invalid));
        EXPECT_EQ(e.unstored(), db::Unstored::Kept);
    }
    EXPECT_EQ(a.recordCount(), 2);
    // Before, every later commit failed the same: the engine's transaction was never ended.
    post(3, "three");
    t.tx().commitAndContinue();
    EXPECT_EQ(committed(), (QStringList{"one", "two", "three"}));
}

TEST_F(FailedCommits, AFileMadeReadOnlyKeepsTheWorkUntilItIsWritableAgain) {
    post(2, "two");
    {
        const DiskFaultScope readOnly(t.path(), DiskFault::ReadOnly);
        try {
            t.tx().commitAndContinue();
            FAIL() << "the commit wrote a read-only file";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.unstored(), db::Unstored::Kept);
            const QString text = db::userMessage(e);
            EXPECT_TRUE(
                text.startsWith(QStringLiteral(u"データベース「%1」に書き込む権限がないため、書き込めません"
                                               u"でした。")
                                    .arg(t.path())))
                << text.toStdString();
        }
        // The engine's transaction goes on with the work: it reads it, and takes more, whose "COMMIT" waits.
        EXPECT_TRUE(t.tx().active());
        EXPECT_TRUE(t.tx().workUnstored());
        EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM A"), "2");
        post(3, "three");
        run("COMMIT");
        // Every commit of a command that stores fails the same while the file cannot be written.
        EXPECT_THROW(t.tx().commitRetaining(), db::Error);
    }
    EXPECT_EQ(committed(), (QStringList{"one"}));
    t.tx().commitAndContinue();
    EXPECT_FALSE(t.tx().workUnstored());
    EXPECT_EQ(committed(), (QStringList{"one", "two", "three"}));
}

// A start that must end takes back what it could not store: a rollback of a transaction whose failed commit
// left its work to run again at its next start drops that work too.
TEST_F(FailedCommits, ARollbackDropsTheWorkAFailedCommitLeftForTheNextStart) {
    post(2, "two");
    testsupport::invalidateNextCommit();
    EXPECT_THROW(t.tx().commit(), db::Error);
    EXPECT_FALSE(t.tx().active());
    t.tx().rollback();
    EXPECT_FALSE(t.tx().workUnstored());
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM A"), "1");
    t.tx().commit();
    EXPECT_EQ(committed(), (QStringList{"one"}));
}

TEST_F(FailedCommits, WorkTheDatabaseMovedPastIsTakenBackAndTheTransactionWorksOn) {
    run("UPDATE A SET NAME = 'mine' WHERE ID = 1");
    // A commit that ends the transaction keeps the work for its next start.
    testsupport::invalidateNextCommit();
    EXPECT_THROW(t.tx().commit(), db::Error);
    EXPECT_FALSE(t.tx().active());
    // Meanwhile another connection takes the row away: the update would touch no row.
    testsupport::withDatabase(t.path(), [](db::Query& other) {
        other.sql().setText("DELETE FROM A WHERE ID = 1");
        other.execSQL();
    });
    try {
        t.scalar("SELECT COUNT(*) FROM A");
        FAIL() << "the work was run again on another database";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.unstored(), db::Unstored::TakenBack);
        EXPECT_TRUE(
            db::userMessage(e).contains(QStringLiteral(u"最後に確定した後の変更は取り消されました。")))
            << db::userMessage(e).toStdString();
    }
    EXPECT_FALSE(t.tx().workUnstored());
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM A"), "0");
    run("INSERT INTO A VALUES (5, 'five')");
    run("COMMIT");
    EXPECT_EQ(committed(), (QStringList{"five"}));
}

}  // namespace
