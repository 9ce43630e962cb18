// Which engine a name reaches: the embedded engine for paths, a server for "host:path"; one process per
// embedded file; backup and restore through the services manager of this process.
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/services.h"
#include "db/transaction.h"
#include "os/path.h"
#include "support/private_server.h"
#include "support/temp_database.h"

namespace {

TEST(LocalNames, ResolveCaseInsensitivelyAgainstTheCurrentFolder) {
    QTemporaryDir area;
    QDir(area.path()).mkpath("exe");
    QDir(area.path()).mkpath("LOCAL");
    const QString saved = QDir::currentPath();
    QDir::setCurrent(area.filePath("exe"));
    db::Database d;
    d.setDatabaseName("..\\local\\TAKUMO_M.fdb");
    const QString resolved = d.attachName();
    QDir::setCurrent(saved);
    EXPECT_EQ(resolved, QDir(area.path()).absoluteFilePath("LOCAL/TAKUMO_M.fdb"));
}

TEST(Connect, AMissingFileIsReportedWithItsPathAndTheEngineMessage) {
    QTemporaryDir dir;
    db::Database d;
    d.setDatabaseName(dir.filePath("NONE.FDB"));
    d.setParams({"user_name=SYSDBA", "password=do-not-show"});
    try {
        d.connect();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_NE(e.engineCode(), 0);
        EXPECT_TRUE(e.message().contains(dir.filePath("NONE.FDB"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("do-not-show"));
    }
    EXPECT_FALSE(d.connected());
}

TEST(Connect, ConnectAndDisconnectAreIdempotentAndKeepBoundObjects) {
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY)");
    t.exec("INSERT INTO R VALUES (1)");
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("SELECT ID FROM R");
    q.open();
    t.db().connect();
    t.db().disconnect();
    EXPECT_FALSE(q.active());
    EXPECT_FALSE(t.tx().active());
    t.db().disconnect();
    t.db().connect();
    q.open();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1);
}

TEST(Create, RefusesAnExistingFile) {
    testsupport::TempDatabase t;
    db::Database again;
    again.setDatabaseName(t.path());
    EXPECT_THROW(again.createDatabase(), db::Error);
    EXPECT_FALSE(again.connected());
}

TEST(Create, ForcedWritesAreOffOnlyWhenAsked) {
    testsupport::TempDatabase local;  // made with forced writes off
    EXPECT_EQ(local.scalar("SELECT MON$FORCED_WRITES FROM MON$DATABASE"), "0");
    QTemporaryDir dir;
    db::Database shared;
    shared.setDatabaseName(dir.filePath("SHARED.FDB"));
    shared.createDatabase();
    db::Transaction tx(&shared);
    db::Query q(&shared, &tx);
    q.sql().setText("SELECT MON$FORCED_WRITES FROM MON$DATABASE");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

TEST(OneProcessPerFile, ASecondProcessCannotAttachAFileHeldHere) {
    testsupport::TempDatabase t;
    const QString command = QStringLiteral("'%1' '%2'").arg(ATTACH_PROBE, t.path());
    FILE* p = popen(command.toLocal8Bit().constData(), "r");
    ASSERT_NE(p, nullptr);
    char line[1024] = {};
    ASSERT_NE(fgets(line, sizeof line, p), nullptr);
    EXPECT_EQ(QString::fromLatin1(line).trimmed(), "335544344");
    // The other process is told the file is in use, by its name.
    ASSERT_NE(fgets(line, sizeof line, p), nullptr);
    pclose(p);
    EXPECT_TRUE(QString::fromUtf8(line).startsWith(
        QStringLiteral(u"データベース「%1」は別のプログラムが使っているため、開けません。").arg(t.path())))
        << line;

    t.db().disconnect();  // once detached here, another process may attach
    p = popen(command.toLocal8Bit().constData(), "r");
    ASSERT_NE(fgets(line, sizeof line, p), nullptr);
    pclose(p);
    EXPECT_EQ(QString::fromLatin1(line).trimmed(), "0");
}

TEST(Services, BackupOfAHeldFileRestoresToAnEqualDatabase) {
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(20))");
    t.exec({"INSERT INTO R VALUES (1, '株式会社 山田建設')", "INSERT INTO R VALUES (2, '№ ～')"});
    const QString fbk = t.folder() + "/TEST.FBK";
    db::Services::backup(t.db(), fbk);
    ASSERT_TRUE(QFile::exists(fbk));

    db::Database restored;
    restored.setDatabaseName(t.folder() + "/RESTORED.FDB");
    restored.setParams(testsupport::embeddedParams());
    db::Services::restore(fbk, restored, false);
    restored.connect();
    db::Transaction tx(&restored);
    db::Query q(&restored, &tx);
    q.sql().setText("SELECT LIST(S, '|') FROM (SELECT S FROM R ORDER BY ID)");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "株式会社 山田建設|№ ～");
    q.close();
    q.sql().setText("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "CP943C");
    q.close();
    restored.disconnect();

    try {
        db::Services::restore(fbk, restored, false);  // the file exists and replace is off
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    db::Services::restore(fbk, restored, true);
}

class LoopbackServer : public ::testing::Test {
  protected:
    void SetUp() override {
        QString why;
        server = testsupport::PrivateServer::shared(&why);
        if (!server) GTEST_SKIP() << "no private Firebird server: " << why.toStdString();
    }
    testsupport::PrivateServer* server = nullptr;
    QTemporaryDir dir;
};

TEST_F(LoopbackServer, ServerNameCreatesWritesAndReadsThroughTheServer) {
    const QString name = server->nameFor(dir.filePath("SHARED.FDB"));
    {
        db::Database d;
        d.setDatabaseName(name);
        d.setParams(server->params());
        EXPECT_EQ(d.attachName(), name);
        d.createDatabase();
        db::Transaction tx(&d);
        tx.setParams({"concurrency, nowait"});
        db::Query q(&d, &tx);
        q.sql().setText("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(20))");
        q.execSQL();
        q.sql().setText("INSERT INTO R VALUES (1, :s)");
        q.paramByName("s").setString("㈱ 山田");
        q.execSQL();
        tx.commit();
        d.disconnect();
    }
    db::Database d;
    d.setDatabaseName(name);
    d.setParams(server->params());
    d.connect();
    db::Transaction tx(&d);
    db::Query q(&d, &tx);
    q.sql().setText(
        "SELECT S, CURRENT_USER AS U, MON$REMOTE_PROTOCOL AS P FROM R, MON$ATTACHMENTS "
        "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    q.open();
    EXPECT_EQ(q.fieldByName("S").asString(), "㈱ 山田");
    EXPECT_EQ(q.fieldByName("U").asString(), "SYSDBA");
    EXPECT_EQ(q.fieldByName("P").asString().left(4), "TCPv");
}

TEST_F(LoopbackServer, WrongPasswordIsRefused) {
    const QString path = dir.filePath("SHARED.FDB");
    {
        db::Database d;
        d.setDatabaseName(server->nameFor(path));
        d.setParams(server->params());
        d.createDatabase();
    }
    db::Database d;
    d.setDatabaseName(server->nameFor(path));
    d.setParams({"user_name=SYSDBA", "password=wrong-secret"});
    try {
        d.connect();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.engineCode(), 335544472);  // login refused
        EXPECT_FALSE(e.message().contains("wrong-secret"));
    }
    EXPECT_FALSE(d.connected());
}

}  // namespace

namespace {

// A statement text or connection parameter longer than its length field is refused whole, never cut to fit.
TEST(LengthFields, LongerTextsAreRefusedNotCut) {
    testsupport::TempDatabase t;
    db::Query q(&t.db(), &t.tx());
    // Valid SQL of 70,000 bytes: a cut text would run a different statement or fail with a syntax error.
    q.sql().setText("SELECT 1 FROM RDB$DATABASE /*" + QString(70000, 'x') + "*/");
    try {
        q.open();
        FAIL() << "a statement longer than 65535 bytes ran";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith("Statement text too long (70031 bytes")) << e.message().toStdString();
    }

    db::Database other;
    other.setDatabaseName(t.path());
    other.setParams({"user_name=SYSDBA", "password=" + QString(300, 'p')});
    try {
        other.connect();
        FAIL() << "a password longer than 255 bytes was sent";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "Connection parameter too long (300 bytes; at most 255)");
        EXPECT_FALSE(e.message().contains("ppp"));
    }
    EXPECT_FALSE(other.connected());
}

}  // namespace
