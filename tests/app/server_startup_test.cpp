// The start-up against a shared database served by a Firebird server on loopback, as several workstations
// share it: NET.TXT names "localhost/<port>:<path>", and a second process attaches while the editor holds
// its connection.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "db/database.h"
#include "db/transaction.h"
#include "schema/schema.h"
#include "startup_fixture.h"
#include "support/private_server.h"

namespace {

QString readScript(const QString& name) {
    QFile f(testsupport::sqlFolder() + "/" + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ServerStartup : public StartupFixture {
  protected:
    void SetUp() override {
        QString why;
        server = testsupport::PrivateServer::shared(&why);
        if (!server) GTEST_SKIP() << "no private Firebird server: " << why.toStdString();
        StartupFixture::SetUp();
        // The shared database lies with the server; the area's embedded copy is not used.
        path = areaPath("SERVED.FDB");
        db::Database d;
        d.setDatabaseName(server->nameFor(path));
        d.setParams(server->params());
        d.createDatabase();
        {
            db::Transaction tx(&d);
            db::Query q(&d, &tx);
            schema::runScript(q, readScript("schema.sql"));
            schema::runScript(q,
                              "delete from LOOK_TAX_RATE; "
                              "insert into LOOK_TAX_RATE (E_DATE01, RATE) values (DATE '2014-04-01', 8)");
            q.close();
            tx.commit();
        }
        d.disconnect();
        setSharedName(server->nameFor(path));
        gSettings.databaseUser = "SYSDBA";
        gSettings.databasePassword = testsupport::PrivateServer::password();
    }

    // What a second workstation reads: the count of tax-rate rows, or the engine's error code.
    QString secondWorkstation(const QString& password) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAKUMO_PROBE_PASSWORD", password);
        p.setProcessEnvironment(env);
        p.start(SERVER_PROBE, {server->nameFor(path), "SYSDBA"});
        if (!p.waitForFinished(30000)) return "timeout";
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    testsupport::PrivateServer* server = nullptr;
    QString path;
};

TEST_F(ServerStartup, TheStartUpRunsAgainstTheServerAndASecondWorkstationAttachesBesideIt) {
    TForm1& f = start();
    ASSERT_TRUE(gStartupComplete);
    EXPECT_EQ(f.IBDatabase1->databaseName(), server->nameFor(path));
    EXPECT_TRUE(f.IBDatabase1->connected());
    EXPECT_EQ(f.E_ZEI_RITU->text(), "10");
    EXPECT_TRUE(schema::tableExists(shared(), "LOOK_KIHON"));

    EXPECT_EQ(secondWorkstation(testsupport::PrivateServer::password()), "2");
    EXPECT_NE(secondWorkstation("wrong"), "2");
    EXPECT_TRUE(f.IBDatabase1->connected());

    // A second start of the editor finds everything in place.
    start();
    EXPECT_TRUE(gStartupComplete);
    EXPECT_EQ(testsupport::scalar(shared(), "select count(*) from LOOK_TAX_RATE"), "2");
}

}  // namespace
