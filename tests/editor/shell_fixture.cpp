#include "shell_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "app/maintenance.h"
#include "common/message_form.h"
#include "db/query.h"
#include "editor/globals.h"
#include "os/line_list.h"
#include "schema/schema.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "support/prepared_databases.h"
#include "support/set_up_times.h"
#include "support/startup_databases.h"

void ShellFixture::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    previous_ = QDir::currentPath();
    area_ = dir_.filePath("area");
    testsupport::makeWorkArea(area_);
    ASSERT_TRUE(QDir::setCurrent(QDir(area_).filePath("exe")));
    text::LineList{"..\\TKMO.FDB"}.save("NET.TXT");
    savedSettings_ = gSettings;
    gSettings = ProgramSettings();

    harness_ = std::make_unique<ui::testing::Harness>();
    harness_->app().setTitle(QStringLiteral("Takumo Light Vad2021"));
    createForms(*harness_);
    form_ = Form1;

    gLaunchTarget.clear();
    gCustomerPositiveOnly = 0;
    gEstimateSaved = 0;
    gCoverCalcHold = 0;
    gSessionHandedOver = 0;
    gUpdateLaunched = 0;
    gUserFirm.clear();
    gProgramKey.clear();
    gActiveSheet = 0;
    gNoRecalc = 0;
    gFocusHold = 0;
    gTakeInCount = 0;
    gContextLargeCode = 0;
    gContextMiddleCode = 0;
    gEmptyNameCell = 0;
    gLastFocused = nullptr;
    gStartupComplete = false;
    testsupport::setUpDone("ShellFixture");
}

void ShellFixture::createForms(ui::testing::Harness& harness) {
    harness.createForm<TForm1>(QStringLiteral("Form1"));
    DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
    Form_mente = harness.createForm<TForm_mente>(QStringLiteral("Form_mente"));
    MASSAGE_FORM = harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
}

void ShellFixture::TearDown() {
    if (harness_) harness_->script().verifyDone();
    if (form_) {
        form_->IBDatabase1->disconnect();
        form_->IBDatabase2->disconnect();
    }
    Form_mente = nullptr;
    MASSAGE_FORM = nullptr;
    harness_.reset();
    gSettings = savedSettings_;
    QDir::setCurrent(previous_);
}

void ShellFixture::openDatabases() {
    const QStringList params = {QStringLiteral("user_name=") + gSettings.databaseUser,
                                QStringLiteral("password=") + gSettings.databasePassword};
    // Both databases as the start-up's earlier steps leave them at a first start, made once per build: a new
    // local database with the tables the steps make, the shared one with the columns they add.
    QFile::remove(areaPath("TKMO.FDB"));
    testsupport::copyPrepared(testsupport::Prepared::StartedShared, areaPath("TKMO.FDB"));
    testsupport::copyPrepared(testsupport::Prepared::StartedLocal, areaPath("LOCAL/TAKUMO_M.fdb"));
    form_->IBDatabase2->setDatabaseName(QStringLiteral("..\\LOCAL\\TAKUMO_M.fdb"));
    form_->IBDatabase2->setParams(params);
    form_->IBDatabase2->connect();
    form_->IBTransaction2->setActive(true);
    form_->IBDatabase1->setDatabaseName(QStringLiteral("..\\TKMO.FDB"));
    form_->IBDatabase1->setParams(params);
    form_->IBDatabase1->connect();
    form_->IBTransaction1->setActive(true);
    // As after the earlier steps of a complete start-up; the test runs the later ones itself.
    gStartupComplete = true;
    form_->onShow = nullptr;
}

void ShellFixture::start() { form_->show(); }

db::Query& ShellFixture::local() { return *DM2->IBQ_touroku2_2; }
db::Query& ShellFixture::shared() { return *DM2->IBQuery1; }

void ShellFixture::runLocal(const QStringList& statements) { testsupport::run(local(), statements); }
void ShellFixture::runShared(const QStringList& statements) { testsupport::run(shared(), statements); }
QStringList ShellFixture::localColumn(const QString& select) { return testsupport::column(local(), select); }
QStringList ShellFixture::sharedColumn(const QString& select) { return testsupport::column(shared(), select); }

void ShellFixture::installSibling(const QString& fileName) {
    const QString target = exePath(fileName);
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(QStringLiteral(SIBLING_PROBE), target));
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QStringList ShellFixture::siblingRuns(const QString& fileName, int atLeast) {
    const QString record = exePath(fileName) + ".ran";
    QElapsedTimer clock;
    clock.start();
    if (atLeast == 0) QThread::msleep(300);
    for (;;) {
        QStringList lines;
        QFile f(record);
        if (f.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        if (lines.size() >= atLeast || clock.elapsed() > 2000) return lines;
        QThread::msleep(20);
    }
}
