#include "app/entry.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QUuid>

#include "app/handoff.h"
#include "editor/editor_fixture.h"
#include "editor/settings.h"
#include "os/settings_file.h"
#include "os/single_instance.h"
#include "ui/application.h"
#include "ui/qt_print.h"

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

mode_t permissions(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

const QByteArray kNetTxt = QByteArray::fromHex("2E2E5C544B4D4F2E4644420D0A");
const QByteArray kTitleFile = "Takumo Light Vad2021\r\n";

class HandOffTest : public EditorFixture {
  protected:
    QString exe(const QString& name) const { return areaPath("exe/" + name); }
};

TEST_F(HandOffTest, FilesAreReplacedWholeWithTheirExactBytes) {
    writeFile(exe("NET.TXT"), "old line 1\r\nold line 2\r\n\r\nline 6\r\n");
    writeFile(exe("USER.inf"), "stale\r\n");
    ::chmod(QFile::encodeName(exe("USER.inf")).constData(), 0644);
    ProgramSettings s;
    s.databasePassword = "Secret9";
    s.handOffKeyWord = "KEYWORDS";

    writeHandOffFiles(s);

    EXPECT_EQ(readAll(exe("NET.TXT")), kNetTxt);
    EXPECT_EQ(readAll(exe("USER.inf")),
              "USER_ID ='KOVAN'\r\n3\r\n3\r\n3\r\n3\r\n3\r\nKEYWORDS\r\nSECRET9\r\n");
    EXPECT_EQ(permissions(exe("USER.inf")), 0600u);
    for (const char* name : {"vexo_title.inf", "zorv_title.inf", "gama_title.inf"})
        EXPECT_EQ(readAll(exe(name)), kTitleFile) << name;
}

TEST_F(HandOffTest, NewUserFileIsOwnerOnlyAndNetTxtNamesTheConfiguredServer) {
    ProgramSettings s;
    s.sharedDatabase = "dbhost/3051:/srv/estimates/TKMO.FDB";
    writeHandOffFiles(s);
    EXPECT_EQ(permissions(exe("USER.inf")), 0600u);
    EXPECT_EQ(readAll(exe("NET.TXT")), "dbhost/3051:/srv/estimates/TKMO.FDB\r\n");
    // No key word is built in: the line stays empty until the settings give one.
    EXPECT_EQ(readAll(exe("USER.inf")), "USER_ID ='KOVAN'\r\n3\r\n3\r\n3\r\n3\r\n3\r\n\r\nMASTERKEY\r\n");
}

// The box says what failed, then that the program ends, as every refused start does.
TEST_F(HandOffTest, AWorkFolderThatCannotBeWrittenIsReported) {
    ASSERT_TRUE(QDir(areaPath("exe")).mkdir("NET.TXT"));  // a name the program cannot replace
    harness().script().expectSystemBox(kApplicationTitle, QStringLiteral(u"に書き込めません。\nプログラムを終了します。"), 1);
    EXPECT_FALSE(leaveHandOffFiles(ProgramSettings{}));
    EXPECT_FALSE(QFile::exists(exe("USER.inf")));
}

// A value that Shift-JIS cannot hold in a setting the hand-off files carry: the box names the setting and the
// character (never one of the password) and the file, and says that the program ends; nothing is written.
struct UnwritableSetting {
    const char* name;
    std::function<void(ProgramSettings&)> set;
    const char16_t* message;
};
void PrintTo(const UnwritableSetting& u, std::ostream* os) { *os << u.name; }

class UnwritableSettings : public HandOffTest, public ::testing::WithParamInterface<UnwritableSetting> {};

TEST_P(UnwritableSettings, AreNamedWithTheCharacterAndNothingIsWritten) {
    writeFile(exe("NET.TXT"), "..\\OLD.FDB\r\n");
    ProgramSettings s;
    GetParam().set(s);
    harness().script().expectSystemBox(kApplicationTitle, QString::fromUtf16(GetParam().message), 1);
    EXPECT_FALSE(leaveHandOffFiles(s));
    harness().script().verifyDone();
    EXPECT_EQ(readAll(exe("NET.TXT")), "..\\OLD.FDB\r\n");
    EXPECT_FALSE(QFile::exists(exe("USER.inf")));
}

INSTANTIATE_TEST_SUITE_P(
    Values, UnwritableSettings,
    ::testing::Values(
        UnwritableSetting{
            "shared_path",
            [](ProgramSettings& s) { s.sharedDatabase = QStringLiteral(u"..\\Müller\\TKMO.FDB"); },
            u"設定ファイル settings.ini の [database] shared に、Shift-JIS で書けない文字「ü」"
            u"（U+00FC）があります。この値は関連プログラムが読む NET.TXT に Shift-JIS で書き込む"
            u"ため、Shift-JIS の文字だけで設定してください。\nプログラムを終了します。"},
        UnwritableSetting{
            "server_path_beyond_the_basic_plane",
            [](ProgramSettings& s) { s.sharedDatabase = QStringLiteral(u"dbhost:/srv/𠀋/TKMO.FDB"); },
            u"[database] shared に、Shift-JIS で書けない文字「𠀋」（U+2000B）があります。"},
        UnwritableSetting{"key_word",
                          [](ProgramSettings& s) { s.handOffKeyWord = QStringLiteral(u"ABCDEFGÉ"); },
                          u"[handoff] keyword に、Shift-JIS で書けない文字「É」（U+00C9）があります。この値は"
                          u"関連プログラムが読む USER.inf に"},
        UnwritableSetting{"password_without_its_character",
                          [](ProgramSettings& s) { s.databasePassword = QStringLiteral(u"pässwörd"); },
                          u"設定ファイル settings.ini の [database] password に、Shift-JIS で書けない文字が"
                          u"あります。この値は関連プログラムが読む USER.inf に"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandOffTest, AMissingSettingsFileIsNamedInTheMessage) {
    const os::SettingsFile missing(areaPath("exe/settings.ini"));
    harness().script().expectSystemBox(kApplicationTitle, areaPath("exe/settings.ini"), 1);
    reportSettingsProblem(missing);
}

struct SettingsRow {
    const char* name;
    QByteArray file;  // empty: no file
    ProgramSettings expected;
};
void PrintTo(const SettingsRow& r, std::ostream* os) { *os << r.name; }

class SettingsTest : public EditorFixture, public ::testing::WithParamInterface<SettingsRow> {};

TEST_P(SettingsTest, ReadsEachValueOrItsDefault) {
    const QString path = areaPath("exe/settings.ini");
    if (!GetParam().file.isEmpty()) writeFile(path, GetParam().file);
    const os::SettingsFile file(path);
    EXPECT_EQ(file.loaded(), !GetParam().file.isEmpty());
    const ProgramSettings s = readSettings(file);
    const ProgramSettings& e = GetParam().expected;
    EXPECT_EQ(s.databaseUser, e.databaseUser);
    EXPECT_EQ(s.databasePassword, e.databasePassword);
    EXPECT_EQ(s.handOffKeyWord, e.handOffKeyWord);
    EXPECT_EQ(s.sharedDatabase, e.sharedDatabase);
}

ProgramSettings configured() {
    ProgramSettings s;
    s.databaseUser = "estimator";
    s.databasePassword = "pw";
    s.handOffKeyWord = "ABCDEFGH";
    s.sharedDatabase = "server:/data/TKMO.FDB";
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsTest,
    ::testing::Values(SettingsRow{"missing_file", {}, ProgramSettings{}},
                      SettingsRow{"only_comments", "; nothing set\n[database]\n; password=x\n",
                                  ProgramSettings{}},
                      SettingsRow{"every_key",
                                  "[database]\nuser=estimator\npassword=pw\nshared=server:/data/TKMO.FDB\n"
                                  "[handoff]\nkeyword=ABCDEFGH\n",
                                  configured()},
                      SettingsRow{"names_without_letter_case",
                                  "[DATABASE]\nUser=estimator\nPASSWORD = pw\nShared=server:/data/TKMO.FDB\n"
                                  "[HandOff]\nKeyWord=ABCDEFGH\n",
                                  configured()}),
    [](const auto& info) { return std::string(info.param.name); });

using RunTest = EditorFixture;

TEST_F(RunTest, AnErrorWhileTheFormsAreCreatedIsShownOnceAndNothingIsShown) {
    ui::Form* main = nullptr;
    harness().script().expectError("broken form");
    const int rc = runProgram(harness().app(), [&](ui::Application& app) {
        main = app.createForm<ui::Form>("Form1");
        throw std::runtime_error("broken form");
    });
    EXPECT_EQ(rc, 0);
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->visible());
    EXPECT_EQ(harness().driver().errorsShown().size(), 1);
}

TEST_F(RunTest, AnErrorOfNoKnownKindIsShownWithAnEmptyMessage) {
    harness().script().expectError("");
    EXPECT_EQ(runProgram(harness().app(), [](ui::Application&) { throw 42; }), 0);
    EXPECT_EQ(harness().driver().errorsShown(), QStringList{QString()});
}

TEST_F(RunTest, ClosingTheMainFormEndsTheLoopWithZero) {
    bool shown = false;
    const int rc = runProgram(harness().app(), [&](ui::Application& app) {
        ui::Form* f = app.createForm<ui::Form>("Form1");
        f->onShow = [&, f](ui::Component*) {
            shown = true;
            f->close();
        };
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(harness().driver().errorsShown().isEmpty());
}

// The answer to a later start runs from the socket's signal: a handler of the main window that fails is
// shown, not thrown into Qt.
TEST_F(RunTest, AFailingHandlerOfTheMainWindowShownToALaterStartIsToldOnce) {
    ui::Form* main = harness().createForm<ui::Form>("Form1");
    main->show();
    main->onResize = [](ui::Component*) { throw std::runtime_error("resize failed"); };
    harness().script().expectError("resize failed");
    EXPECT_NO_THROW(showRunningInstance(harness().app()));
    EXPECT_EQ(harness().driver().errorsShown().size(), 1);
}

// A start of entry_helper in the work area's exe folder; the events of this process run meanwhile.
class SecondStartTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        key = "takumo-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        writeFile(areaPath("exe/settings.ini"), "[handoff]\nkeyword=ABCDEFGH\n");
    }
    int start(QByteArray* output) {
        QProcess p;
        p.setWorkingDirectory(areaPath("exe"));
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(ENTRY_HELPER, {key, areaPath("exe/settings.ini")});
        QDeadlineTimer deadline(20000);
        while (p.state() != QProcess::NotRunning && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the start did not end";
        }
        *output = p.readAll();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString key;
};

TEST_F(SecondStartTest, IsRefusedWithOneAfterRewritingNetTxtAndBringsTheFirstWindowUp) {
    ui::Form* main = harness().createForm<ui::Form>("Form1");
    main->show();
    main->setWindowState(ui::WindowState::Minimized);
    os::SingleInstance first(key);
    ASSERT_TRUE(first.isFirst());
    int requests = 0;
    first.onShow = [&] {
        ++requests;
        showRunningInstance(harness().app());
    };
    writeFile(areaPath("exe/NET.TXT"), "..\\OTHER.FDB\r\nsecond\r\nthird\r\n");

    QByteArray output;
    // A message box would keep the refused start from ending.
    EXPECT_EQ(start(&output), 1) << output.toStdString();
    EXPECT_EQ(readAll(areaPath("exe/NET.TXT")), kNetTxt);
    EXPECT_EQ(readAll(areaPath("exe/USER.inf")).split('\n').value(6), "ABCDEFGH\r");
    EXPECT_EQ(readAll(areaPath("exe/gama_title.inf")), kTitleFile);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(main->visible());
    EXPECT_EQ(main->windowState(), ui::WindowState::Normal);
}

TEST_F(SecondStartTest, WhileTheFirstIsClosingWaitsForItToEndAndRuns) {
    auto first = std::make_unique<os::SingleInstance>(key);
    ASSERT_TRUE(first->isFirst());
    first->stopAnswering();
    // The first ends while the second waits.
    QTimer::singleShot(500, [&first] { first.reset(); });
    QByteArray output;
    EXPECT_EQ(start(&output), 0) << output.toStdString();
    EXPECT_EQ(first, nullptr);
}

TEST_F(SecondStartTest, AFirstStartRunsUntilItsWindowClosesAndEndsWithZero) {
    QByteArray output;
    EXPECT_EQ(start(&output), 0) << output.toStdString();
    EXPECT_EQ(readAll(areaPath("exe/NET.TXT")), kNetTxt);
}

}  // namespace
