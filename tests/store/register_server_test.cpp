// Two workstations of one computer name registering new estimates at the same moment on a shared database
// served on loopback: two editor processes (this test program started twice, each running the workstation
// case below), released together.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include "common/testing/message_script.h"
#include "cover_fixture.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/globals.h"
#include "schema/schema.h"
#include "store/register_choice.h"
#include "store/store_globals.h"
#include "support/private_server.h"
#include "support/startup_databases.h"

namespace {

const char* const kServerVar = "TAKUMO_REGISTER_SERVER";

bool waitForFile(const QString& path, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path)) {
        if (clock.elapsed() > ms) return false;
        QThread::msleep(20);
    }
    return true;
}

// One workstation: the editor on its own work area, its shared connection moved to the served database,
// registering a new estimate of lines named by its tag once the go file appears.
class Workstation : public CoverFixture {};

TEST_F(Workstation, DISABLED_RegistersWhenReleased) {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString tag = env.value("TAKUMO_REGISTER_TAG");
    const int count = env.value("TAKUMO_REGISTER_LINES").toInt();
    Form_kakunin = harness().createForm<TForm_kakunin>(QStringLiteral("Form_kakunin"));
    gProgramKey = QStringLiteral("TAKUMO");
    gCurrentDir = QDir::currentPath();
    gPcName = QStringLiteral("SAMEPC");
    runLocal({"ALTER TABLE DAT_MITUMORI_H ADD KU_ROCK SMALLINT", "delete from M_2W"});
    form().IBTransaction1->setActive(false);
    form().IBDatabase1->disconnect();
    form().IBDatabase1->setDatabaseName(env.value(kServerVar));
    form().IBDatabase1->setParams(env.value("TAKUMO_REGISTER_PARAMS").split('\n'));
    form().IBDatabase1->connect();
    for (int k = 1; k <= count; ++k)
        addLine(k, "L_KUBUN,M_KUBUN,S_KUBUN,NAME01", QStringLiteral("%1,0,0,'%2'").arg(k).arg(tag));
    form().E_KOUJI_NAME->setText(tag);

    QFile ready(env.value("TAKUMO_REGISTER_READY"));
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    ASSERT_TRUE(waitForFile(env.value("TAKUMO_REGISTER_GO"), 60000));
    common::testing::expectMessage(harness().script(), QStringLiteral(u"本日日付をセットしますか？"), 2);
    common::testing::expectMessage(harness().script(), QStringLiteral(u"登録しました。"), 1);
    harness().pressKey(ui::Key::f(3));
    harness().script().verifyDone();
    EXPECT_EQ(gRegisterFailed, 0);
}

QString readScript(const QString& name) {
    QFile f(testsupport::sqlFolder() + "/" + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(RegisterOnAServer, TwoWorkstationsOfOneNameGetTwoNumbersEachHoldingOnlyItsOwnLines) {
    QString why;
    testsupport::PrivateServer* server = testsupport::PrivateServer::shared(&why);
    if (!server) GTEST_SKIP() << "no private Firebird server: " << why.toStdString();
    QTemporaryDir dir;
    const QString name = server->nameFor(QDir(dir.path()).filePath("SERVED.FDB"));
    db::Database d;
    d.setDatabaseName(name);
    d.setParams(server->params());
    d.createDatabase();
    {
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        schema::runScript(q, readScript("schema.sql"));
        q.close();
        tx.commit();
    }

    const QString go = QDir(dir.path()).filePath("go");
    struct Station {
        QString tag;
        int lines;
        QString ready;
        std::unique_ptr<QProcess> process;
    };
    Station stations[] = {{"A", 300, {}, nullptr}, {"B", 400, {}, nullptr}};
    for (Station& s : stations) {
        s.ready = QDir(dir.path()).filePath("ready" + s.tag);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kServerVar, name);
        env.insert("TAKUMO_REGISTER_PARAMS", server->params().join('\n'));
        env.insert("TAKUMO_REGISTER_TAG", s.tag);
        env.insert("TAKUMO_REGISTER_LINES", QString::number(s.lines));
        env.insert("TAKUMO_REGISTER_READY", s.ready);
        env.insert("TAKUMO_REGISTER_GO", go);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        s.process = std::make_unique<QProcess>();
        s.process->setProcessEnvironment(env);
        s.process->setProcessChannelMode(QProcess::MergedChannels);
        s.process->start(QFile::symLinkTarget("/proc/self/exe"),
                         {"--gtest_filter=Workstation.DISABLED_RegistersWhenReleased",
                          "--gtest_also_run_disabled_tests"});
    }
    for (Station& s : stations) ASSERT_TRUE(waitForFile(s.ready, 120000)) << s.tag.toStdString();
    QFile release(go);
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.close();
    for (Station& s : stations) {
        ASSERT_TRUE(s.process->waitForFinished(120000)) << s.tag.toStdString();
        EXPECT_EQ(s.process->exitCode(), 0) << s.process->readAll().toStdString();
    }

    db::Transaction tx(&d);
    db::Query q(&d, &tx);
    q.sql().setText("select h.M_NO, h.NAME02, count(m.CNT), min(m.NAME01), max(m.NAME01) from DAT_MITUMORI_H h "
                    "join DAT_MITUMORI_M m on m.M_NO=h.M_NO and m.E_DATE04 is null "
                    "where h.E_DATE04 is null group by h.M_NO, h.NAME02 order by h.NAME02");
    q.open();
    QStringList seen;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (int i = 1; i < 5; ++i) row << q.field(i).asString();
        seen << row.join('/');
    }
    EXPECT_EQ(seen, QStringList({"A/300/A/A", "B/400/B/B"}));
    q.close();
    q.sql().setText("select count(distinct M_NO) from DAT_MITUMORI_H");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);
    q.close();
    tx.commit();
    d.disconnect();
}

}  // namespace
