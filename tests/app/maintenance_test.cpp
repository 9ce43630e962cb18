#include "app/maintenance.h"

#include <functional>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/dates.h"
#include "common/message_details.h"
#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/globals.h"
#include "editor/shell_fixture.h"
#include "os/line_list.h"
#include "os/process.h"
#include "os/zip.h"
#include "support/temp_database.h"
#include "ui/qt_print.h"

namespace {

using common::testing::expectMessage;

struct NameRow {
    const char* name;
    int month, day;
    const char* proposed;
};
void PrintTo(const NameRow& r, std::ostream* os) { *os << r.name; }

class BackupName : public ::testing::TestWithParam<NameRow> {};

TEST_P(BackupName, IsMonthAndDayWithoutLeadingZeros) {
    EXPECT_EQ(maintenance::proposedBackupName(GetParam().month, GetParam().day), GetParam().proposed);
}

INSTANTIATE_TEST_SUITE_P(Dates, BackupName,
                         ::testing::Values(NameRow{"TwelfthNovember", 11, 12, "Z_BACK-11-12"},
                                           NameRow{"FirstJanuary", 1, 1, "Z_BACK-1-1"},
                                           NameRow{"FifthMarch", 3, 5, "Z_BACK-3-5"}),
                         [](const auto& info) { return std::string(info.param.name); });

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A value read through an attachment of its own, released at once.
QString scalarIn(const QString& database, const QString& select) {
    db::Database d;
    d.setDatabaseName(database);
    d.setParams(testsupport::embeddedParams());
    d.connect();
    QString value;
    {
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        q.sql().setText(select);
        q.open();
        value = q.field(0).asString();
        q.close();
        tx.setActive(false);
    }
    d.disconnect();
    return value;
}

void execIn(const QString& database, const QString& statement) {
    db::Database d;
    d.setDatabaseName(database);
    d.setParams(testsupport::embeddedParams());
    d.connect();
    {
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        q.sql().setText(statement);
        q.execSQL();
        tx.setActive(false);
    }
    d.disconnect();
}

// The maintenance dialog shown modally, with the shared database disconnected as the editor leaves it.
class Maintenance : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(work_.isValid());
        database = areaPath("TKMO.FDB");
    }
    // The next showing of the dialog: `drive` runs inside it and must close it. The entries of the modal
    // showings it opens follow in the script.
    void expectDialog(std::function<void(TForm_mente&)> drive) {
        harness().script().expectForm<TForm_mente>(QStringLiteral("Form_mente"), std::move(drive));
    }
    // A click on the button; the dialog closes itself or `stays` open and is closed.
    void expectClick(ui::BitButton* TForm_mente::*button, bool stays) {
        expectDialog([button, stays](TForm_mente& d) {
            (d.*button)->userClick();
            EXPECT_EQ(d.modalResult() == 0, stays);
            if (d.modalResult() == 0) d.BitBtn9->userClick();
        });
    }
    void show() { Form_mente->showModal(); }
    // A zip holding a gbak backup of the shared database as "backup.FBK".
    QString gbakZip() {
        const QString fbk = QDir(work_.path()).filePath("backup.FBK");
        const os::RunResult r =
            os::runAndWait("/usr/bin/gbak", {"-b", "-user", "SYSDBA", database, fbk}, 60000);
        EXPECT_TRUE(r.succeeded()) << r.output.toStdString();
        const QString zip = QDir(work_.path()).filePath("gbak.zip");
        os::Zip::create(zip, fbk);
        return zip;
    }
    void expectRestoreQuestions(const QString& zip) {
        harness().script().expectSystemBox(QString(), QStringLiteral(u"レストアの実行は"), 1);
        expectMessage(harness().script(), QStringLiteral(u"レストアを実行しますか？"), 1);
        harness().script().expectFileDialog(ui::FileDialogKind::Open, zip);
    }
    int taxRates() { return scalarIn(database, "select count(*) from LOOK_TAX_RATE").toInt(); }

    QTemporaryDir work_;
    QString database;
};

TEST_F(Maintenance, BackupWritesOneEntryHoldingTheDatabaseByteForByte) {
    const QString zip = QDir(work_.path()).filePath("Z_BACK-11-12.zip");
    expectClick(&TForm_mente::BitBtn1, false);
    harness().script().expectFileDialog(ui::FileDialogKind::Save, zip);
    expectMessage(harness().script(), QStringLiteral(u"バックアップしました。"), 1);
    show();

    ASSERT_EQ(os::Zip::entries(zip), QStringList{"TKMO.FDB"});
    const QString copy = os::Zip::extract(zip, "TKMO.FDB", work_.path());
    EXPECT_EQ(bytesOf(copy), bytesOf(database));
    EXPECT_FALSE(bytesOf(copy).isEmpty());
    EXPECT_EQ(Form_mente->SaveDialog1->fileName, zip);
}

TEST_F(Maintenance, CancelledBackupProposesTodaysNameAndWritesNothing) {
    expectClick(&TForm_mente::BitBtn1, true);
    harness().script().expectFileDialogCancel(ui::FileDialogKind::Save);
    show();
    EXPECT_EQ(Form_mente->SaveDialog1->fileName,
              maintenance::proposedBackupName(CurrentMonth(), CurrentDay()));
    EXPECT_EQ(Form_mente->BitBtn1->caption(), QStringLiteral(u"バックアップ"));
    EXPECT_EQ(QDir(work_.path()).entryList(QDir::Files), QStringList());
}

TEST_F(Maintenance, BackupIsRefusedWhileAnotherConnectionHoldsTheDatabase) {
    db::Database other;
    other.setDatabaseName(database);
    other.setParams(testsupport::embeddedParams());
    other.connect();
    const QString zip = QDir(work_.path()).filePath("held.zip");
    expectClick(&TForm_mente::BitBtn1, true);
    harness().script().expectFileDialog(ui::FileDialogKind::Save, zip);
    expectMessage(harness().script(), QStringLiteral(u"使用中"), 1);
    show();
    EXPECT_FALSE(QFile::exists(zip));
    EXPECT_EQ(Form_mente->BitBtn1->caption(), QStringLiteral(u"バックアップ"));
}

TEST_F(Maintenance, BackupOfAMissingDatabaseIsReportedNotAsDone) {
    text::LineList{"..\\NONE.FDB"}.save("NET.TXT");
    const QString zip = QDir(work_.path()).filePath("none.zip");
    expectClick(&TForm_mente::BitBtn1, true);
    harness().script().expectFileDialog(ui::FileDialogKind::Save, zip);
    expectMessage(harness().script(), QStringLiteral(u"バックアップできませんでした。"), 1);
    show();
    EXPECT_FALSE(QFile::exists(zip));
}

TEST_F(Maintenance, RestoreFromAGbakBackupBringsTheRowsBack) {
    const QString zip = gbakZip();
    const int rows = taxRates();
    ASSERT_GT(rows, 0);
    execIn(database, "delete from LOOK_TAX_RATE");
    ASSERT_EQ(taxRates(), 0);

    expectClick(&TForm_mente::BitBtn2, false);
    expectRestoreQuestions(zip);
    expectMessage(harness().script(), QStringLiteral(u"レストアしました。"), 1);
    show();

    EXPECT_EQ(taxRates(), rows);
    EXPECT_TRUE(QFile::exists(areaPath("BACK_UP/backup.FBK")));
    EXPECT_FALSE(QFile::exists(exePath("REST.BAT")));
    EXPECT_EQ(QDir(areaPath(".")).entryList({"*.restoring"}, QDir::Files), QStringList());
    EXPECT_EQ(Form_mente->BitBtn2->caption(), QStringLiteral(u"レストア"));
}

TEST_F(Maintenance, RestoreFromABackupZipPutsTheFileBack) {
    const QString zip = QDir(work_.path()).filePath("raw.zip");
    os::Zip::create(zip, database);
    const QByteArray before = bytesOf(database);
    execIn(database, "delete from LOOK_TAX_RATE");
    ASSERT_NE(bytesOf(database), before);

    expectClick(&TForm_mente::BitBtn2, false);
    expectRestoreQuestions(zip);
    expectMessage(harness().script(), QStringLiteral(u"レストアしました。"), 1);
    show();
    EXPECT_EQ(bytesOf(database), before);
}

TEST_F(Maintenance, FailedRestoresAreReportedAndKeepTheOldDatabase) {
    struct Case {
        const char* name;
        QString entryName;
        QByteArray content;
        QString reason;
    };
    const Case cases[] = {{"BrokenGbakFile", "backup.FBK", "not a backup", "gbak"},
                          {"NeitherEntry", "other.txt", "x", "backup.FBK"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString entry = QDir(work_.path()).filePath(c.entryName);
        QFile f(entry);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        const QString zip = QDir(work_.path()).filePath(QString::fromLatin1(c.name) + ".zip");
        os::Zip::create(zip, entry);
        const int before = taxRates();

        expectDialog([&](TForm_mente& d) {
            d.BitBtn2->userClick();
            // The reason in the box's text, or behind its 詳細 button when it is gbak's or the engine's own.
            const QString shown = MASSAGE_FORM->LABEL->caption() + u'\n' + messageBoxDetails();
            EXPECT_TRUE(shown.contains(c.reason)) << shown.toStdString();
            EXPECT_EQ(d.modalResult(), 0);
            d.BitBtn9->userClick();
        });
        expectRestoreQuestions(zip);
        expectMessage(harness().script(), QStringLiteral(u"レストアできませんでした。"), 1);
        show();
        EXPECT_EQ(taxRates(), before);
        EXPECT_EQ(QDir(areaPath(".")).entryList({"*.restoring"}, QDir::Files), QStringList());
    }
}

TEST_F(Maintenance, RestoreIsRefusedWhileAnotherConnectionHoldsTheDatabase) {
    const QString zip = gbakZip();
    db::Database other;
    other.setDatabaseName(database);
    other.setParams(testsupport::embeddedParams());
    other.connect();
    expectClick(&TForm_mente::BitBtn2, true);
    expectRestoreQuestions(zip);
    expectMessage(harness().script(), QStringLiteral(u"使用中"), 1);
    show();
    other.disconnect();
    EXPECT_GT(taxRates(), 0);
}

TEST_F(Maintenance, RestoreAnsweredNoChangesNothing) {
    QFile stale(areaPath("BACK.fbk"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    expectClick(&TForm_mente::BitBtn2, true);
    harness().script().expectSystemBox(QString(), QStringLiteral(u"レストアの実行は"), 1);
    expectMessage(harness().script(), QStringLiteral(u"レストアを実行しますか？"), 2);
    show();
    EXPECT_TRUE(QFile::exists(areaPath("BACK.fbk")));
}

TEST_F(Maintenance, UpdateStartsTheUpdaterAndLeavesTheDialogOpen) {
    installSibling("RQ_09_UPLD.exe");
    expectClick(&TForm_mente::BitBtn4, true);
    show();
    EXPECT_EQ(gUpdateLaunched, 1);
    EXPECT_EQ(siblingRuns("RQ_09_UPLD.exe"), QStringList{"ran"});
}

TEST_F(Maintenance, OptimisationReconnectsStartsItsProgramAndCloses) {
    openDatabases();
    installSibling("RQ_08_TIDY.exe");
    expectClick(&TForm_mente::BitBtn3, false);
    show();
    EXPECT_TRUE(form().IBDatabase1->connected());
    EXPECT_TRUE(form().IBTransaction1->active());
    EXPECT_EQ(siblingRuns("RQ_08_TIDY.exe"), QStringList{"ran"});
}

TEST_F(Maintenance, HoverFocusesAButtonAndColoursItsCaption) {
    expectDialog([](TForm_mente& d) {
        d.BitBtn2->onMouseMove(d.BitBtn2, {}, 1, 1);
        EXPECT_TRUE(d.BitBtn2->focused());
        EXPECT_EQ(d.BitBtn2->fontColor(), ui::colors::Red);
        d.BitBtn3->onMouseMove(d.BitBtn3, {}, 1, 1);
        EXPECT_EQ(d.BitBtn2->fontColor(), ui::colors::Blue);
        EXPECT_EQ(d.BitBtn3->fontColor(), ui::colors::Red);
        d.BitBtn9->userClick();
    });
    show();
    EXPECT_EQ(Form_mente->clientWidth(), 419);
    EXPECT_EQ(Form_mente->BitBtn4->top(), 96);
    EXPECT_EQ(Form_mente->BitBtn9->height(), 33);
}

}  // namespace
