// The register and the call-up on a shared database served on loopback while a second workstation works on
// the same estimate, and the register and the call-up when the server is lost under them.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "call_up_fixture.h"
#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/globals.h"
#include "schema/schema_setup.h"
#include "store/register_choice.h"
#include "store/store_globals.h"
#include "support/private_server.h"
#include "support/startup_databases.h"

namespace {

using namespace Qt::StringLiterals;

// The shared database as the setup command makes it without demo rows, made once per process.
QString sharedTemplate() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = QDir(dir.path()).filePath("TEMPLATE.FDB");
        schema::createSharedDatabase(p, testsupport::sqlFolder(), false);
        return p;
    }();
    return path;
}

class TwoWorkstations : public CallUpFixture {
  protected:
    void SetUp() override {
        CallUpFixture::SetUp();
        ASSERT_TRUE(dir_.isValid());
        Form_kakunin = harness().createForm<TForm_kakunin>(QStringLiteral("Form_kakunin"));
        gProgramKey = QStringLiteral("TAKUMO");
        gCurrentDir = QDir::currentPath();
        gPcName = QStringLiteral("WS1");
        runLocal({"ALTER TABLE DAT_MITUMORI_H ADD KU_ROCK SMALLINT", "delete from M_2W"});
        form().E_KOUJI_NAME->setText(u"倉庫新築工事"_s);
    }
    void TearDown() override {
        if (other_.connected()) other_.disconnect();
        CallUpFixture::TearDown();
    }

    // The editor's shared connection moved to a copy of the shared database served by the server; the
    // other workstation connects to the same copy when it first works.
    void serve(testsupport::PrivateServer& server) {
        const QString path = QDir(dir_.path()).filePath("SERVED.FDB");
        ASSERT_TRUE(QFile::copy(sharedTemplate(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        served_ = server.nameFor(path);
        params_ = server.params();
        form().IBTransaction1->setActive(false);
        form().IBDatabase1->disconnect();
        form().IBDatabase1->setDatabaseName(served_);
        form().IBDatabase1->setParams(params_);
        form().IBDatabase1->connect();
        form().IBTransaction1->setActive(true);
    }
    // The other workstation runs the statements and commits them together.
    void otherRuns(const QStringList& statements) {
        if (!other_.connected()) {
            other_.setDatabaseName(served_);
            other_.setParams(params_);
            other_.connect();
        }
        db::Transaction tx(&other_);
        tx.setParams({"concurrency", "nowait"});
        db::Query q(&other_, &tx);
        for (const QString& s : statements) {
            q.sql().setText(s);
            q.execSQL();
        }
        tx.commit();
    }
    QString otherReads(const QString& select) {
        db::Transaction tx(&other_);
        db::Query q(&other_, &tx);
        q.sql().setText(select);
        q.open();
        const QString v = q.eof() ? QString() : q.field(0).asString();
        q.close();
        tx.commit();
        return v;
    }
    // The message box with the text next; `meanwhile` runs while it is open, then it is answered.
    void whileAsked(const QString& text, int answer, std::function<void()> meanwhile) {
        harness().script().expectForm<TMASSAGE_FORM>(
            QStringLiteral("MASSAGE_FORM"), [text, answer, meanwhile](TMASSAGE_FORM& box) {
                EXPECT_TRUE(box.LABEL->caption().contains(text)) << box.LABEL->caption().toStdString();
                meanwhile();
                if (answer == 1)
                    box.BitBtn1->userClick();
                else
                    box.BitBtn2->userClick();
            });
    }
    void registerNew() {
        common::testing::expectMessage(harness().script(), u"本日日付をセットしますか？"_s, 2);
        common::testing::expectMessage(harness().script(), u"登録しました。"_s, 1);
        press(ui::Key::f(3));
        harness().script().verifyDone();
        ASSERT_EQ(gRegisterFailed, 0);
    }

    QTemporaryDir dir_;
    QString served_;
    QStringList params_;
    db::Database other_;
};

TEST_F(TwoWorkstations, AnOverwriteReadsTheStatusAgainOnceTheUserHasAgreed) {
    QString why;
    testsupport::PrivateServer* server = testsupport::PrivateServer::shared(&why);
    if (!server) GTEST_SKIP() << "no private Firebird server: " << why.toStdString();
    serve(*server);
    runLocal(
        {u"insert into M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_04) values (1,1,0,0,'基礎',1000)"_s});
    registerNew();
    const QString n = form().E_MITU_NO->text();
    form().ComboBox2->setItemIndex(0);
    common::testing::expectMessage(harness().script(), u"ロックを解除してよろしいですか？"_s, 1);
    form().ComboBox2CloseUp(nullptr);

    harness().script().expectForm<TForm_kakunin>("Form_kakunin",
                                                 [](TForm_kakunin& k) { k.SpeedButton1->userClick(); });
    // While the question is open the other workstation takes the order.
    whileAsked(u"上書きしてよろしいですか？"_s, 1,
               [&] { otherRuns({"update DAT_MITUMORI_H set MITU_KU=1 where M_NO=" + n}); });
    common::testing::expectMessage(harness().script(),
                                   u"この見積は、受注に設定されていますので上書きできません。"_s, 1);
    press(ui::Key::f(3));
    harness().script().verifyDone();
    EXPECT_EQ(gRegisterFailed, 1);
    EXPECT_EQ(otherReads("select MITU_KU from DAT_MITUMORI_H where E_DATE04 is null and M_NO=" + n), "1");
    EXPECT_EQ(otherReads("select count(*) from DAT_MITUMORI_M where M_NO=" + n), "1");
}

TEST_F(TwoWorkstations, ACallUpTakesTheVersionLiveWhenItIsTaken) {
    QString why;
    testsupport::PrivateServer* server = testsupport::PrivateServer::shared(&why);
    if (!server) GTEST_SKIP() << "no private Firebird server: " << why.toStdString();
    serve(*server);
    otherRuns(
        {u"insert into DAT_MITUMORI_H (M_NO,NAME02,KIN_01) values (7,'初版の工事',1000)"_s,
         u"insert into DAT_MITUMORI_M (M_NO,CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) values (7,1,1,0,0,'初版')"_s});
    harness().script().expectForm<TForm_MITU_IN>("Form_MITU_IN", [&](TForm_MITU_IN& list) {
        ASSERT_EQ(listed(), QStringList{"7"});
        // The list is on screen; the other workstation stores a newer version of the estimate.
        otherRuns(
            {"delete from DAT_MITUMORI_H where M_NO=7",
             u"insert into DAT_MITUMORI_H (M_NO,NAME02,KIN_01) values (7,'改訂版の工事',2000)"_s,
             "update DAT_MITUMORI_M set E_DATE04=CURRENT_DATE where M_NO=7",
             u"insert into DAT_MITUMORI_M (M_NO,CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) values (7,1,1,0,0,'改訂版')"_s,
             u"insert into DAT_MITUMORI_M (M_NO,CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) values (7,2,2,0,0,'追加')"_s});
        list.SpeedButton8->click();
    });
    press(ui::Key::f(2));
    harness().script().verifyDone();
    EXPECT_EQ(workLines("NAME01"), QStringList({u"改訂版"_s, u"追加"_s}));
    EXPECT_EQ(form().E_KOUJI_NAME->text(), u"改訂版の工事"_s);
    EXPECT_EQ(form().E_KIN_01->text(), "2,000");
}

TEST_F(TwoWorkstations, AServerLostBeforeTheStoreIsToldAsTheRegistersOwnFailure) {
    QString why;
    std::unique_ptr<testsupport::PrivateServer> server = testsupport::PrivateServer::startOwn(&why);
    if (!server) GTEST_SKIP() << "no private Firebird server: " << why.toStdString();
    serve(*server);
    runLocal(
        {u"insert into M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_04) values (1,1,0,0,'基礎',1000)"_s});
    // The working lines are read; while the date question is open the server goes.
    whileAsked(u"本日日付をセットしますか？"_s, 2, [&] { server->stop(); });
    common::testing::expectMessage(harness().script(),
                                   u"見積を登録できませんでした。登録済みの見積はそのままです。"_s, 1);
    press(ui::Key::f(3));
    harness().script().verifyDone();
    EXPECT_EQ(gRegisterFailed, 1);
    EXPECT_EQ(form().E_MITU_NO->text(), "");
    EXPECT_EQ(workLines("NAME01"), QStringList{u"基礎"_s});
}

// The server killed at a point of a take of 20,000 lines: while the lines are read, or once every line is
// in M_2W (the take's view then cannot end). TAKUMO_LOST_SERVER_RUNS repeats every point that many times.
TEST_F(TwoWorkstations, AServerKilledDuringATakeLeavesTheEstimateAsItWasAndTheNextTakeLoadsItWhole) {
    QString why;
    std::unique_ptr<testsupport::PrivateServer> server = testsupport::PrivateServer::startOwn(&why);
    if (!server) GTEST_SKIP() << "no private Firebird server: " << why.toStdString();
    serve(*server);
    constexpr int kLines = 20000;
    otherRuns(
        {u"insert into DAT_MITUMORI_H (M_NO,NAME02,KIN_01) values (7,'大規模改修工事',5000000)"_s,
         QStringLiteral("insert into DAT_MITUMORI_M (M_NO,CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) "
                        "select 7, n, n, 0, 0, 'L' || n from (select first %1 row_number() over () as n "
                        "from rdb$types a cross join rdb$types b)")
             .arg(kLines)});
    other_.disconnect();

    struct KillPoint {
        const char* name;
        bool everyLineRead;
        // Arms the kill on the list's queries; the counter tells how many lines had been read by then.
        std::function<void(TForm_MITU_IN&, std::function<void()>)> arm;
    };
    int read = 0;
    const KillPoint points[] = {
        {"while the lines are read", false,
         [&](TForm_MITU_IN& l, std::function<void()> kill) {
             l.IBQuery2->onCalcFields = [&read, kill](db::Dataset&) {
                 if (++read == kLines / 4) kill();
             };
         }},
        {"once every line is in M_2W", true,
         [&](TForm_MITU_IN& l, std::function<void()> kill) {
             l.IBQuery2->onCalcFields = [&read](db::Dataset&) { ++read; };
             l.IBQ_trd->afterClose = [kill](db::Dataset&) { kill(); };
         }},
    };
    const int runs =
        std::max(1, QProcessEnvironment::systemEnvironment().value("TAKUMO_LOST_SERVER_RUNS").toInt());
    for (int run = 1; run <= runs; ++run) {
        for (const KillPoint& point : points) {
            SCOPED_TRACE(
                QStringLiteral("%1, run %2").arg(QString::fromLatin1(point.name)).arg(run).toStdString());
            runLocal(
                {"delete from M_2W",
                 u"insert into M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_04) values (1,1,0,0,'基礎',1000)"_s});
            form().E_KOUJI_NAME->setText(u"倉庫新築工事"_s);
            form().saveCoverRow(false);
            const QStringList cover = coverState();
            read = 0;
            bool killed = false;

            common::testing::expectMessage(harness().script(), u"見積を登録しますか？"_s, 2);
            harness().script().expectForm<TForm_MITU_IN>("Form_MITU_IN", [&](TForm_MITU_IN& l) {
                ASSERT_EQ(listed(), QStringList{"7"});
                point.arm(l, [&] {
                    server->kill();
                    killed = true;
                });
                harness().script().expectForm<TMASSAGE_FORM>("MASSAGE_FORM", [](TMASSAGE_FORM& box) {
                    EXPECT_TRUE(box.LABEL->caption().contains(
                        u"見積を呼び出せませんでした。画面の見積はそのままです。"_s))
                        << box.LABEL->caption().toStdString();
                    EXPECT_TRUE(box.LABEL->caption().contains(u"接続"_s))
                        << box.LABEL->caption().toStdString();
                    box.BitBtn1->userClick();
                });
                l.SpeedButton8->click();
                ASSERT_TRUE(killed);
                // Really in the middle of the take.
                if (point.everyLineRead)
                    EXPECT_EQ(read, kLines);
                else
                    EXPECT_LT(read, kLines);
                EXPECT_EQ(coverState(), cover);
                EXPECT_EQ(workLines("NAME01"), QStringList{u"基礎"_s});
                EXPECT_EQ(localColumn("select NAME02 from M_1"), QStringList{u"倉庫新築工事"_s});
                EXPECT_TRUE(l.visible());
                EXPECT_EQ(listed(), QStringList{"7"});

                l.IBQuery2->onCalcFields = nullptr;
                l.IBQ_trd->afterClose = nullptr;
                QString restartWhy;
                ASSERT_TRUE(server->restart(&restartWhy)) << restartWhy.toStdString();
                l.SpeedButton8->click();
            });
            press(ui::Key::f(2));
            harness().script().verifyDone();
            EXPECT_EQ(localColumn("select count(*) from M_2W"), QStringList{QString::number(kLines)});
            EXPECT_EQ(localColumn("select count(distinct CNT) from M_2W where NAME01 = 'L' || CNT"),
                      QStringList{QString::number(kLines)});
            EXPECT_EQ(form().E_KOUJI_NAME->text(), u"大規模改修工事"_s);
            EXPECT_EQ(form().E_MITU_NO->text(), "7");
            EXPECT_EQ(localColumn("select NAME02 from M_1"), QStringList{u"大規模改修工事"_s});
        }
    }
    // The editor lets its connection go while this test's server still runs.
    form().IBDatabase1->disconnect();
}

}  // namespace
