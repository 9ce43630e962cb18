#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <ibase.h>

#include "db/error.h"
#include "qt_print.h"
#include "ui/buttons.h"
#include "ui/check_box.h"
#include "ui/db_edit.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/error.h"
#include "ui/error_text.h"
#include "ui/form.h"
#include "ui/message_text.h"
#include "ui/status_bar.h"
#include "ui/testing/harness.h"
#include "ui/trace.h"

namespace {

using ui::testing::Harness;

class Main : public ui::Form {
  public:
    Main() {
        Go = new ui::Button(this, "Go");
        E = new ui::Edit(this, "E");
        E->setTop(30);
        Bar = new ui::StatusBar(this, "Bar");
        Bar->setAutoHint(true);
    }
    ui::Button* Go;
    ui::Edit* E;
    ui::StatusBar* Bar;
};

class Data : public ui::DataModule {
  public:
    Data() { Count = hold<int>("Count", 7); }
    int* Count;
};

TEST(Dispatcher, AHandlerErrorIsShownOnceAndTheProgramGoesOn) {
    Harness h;
    auto* f = h.createForm<Main>("Main");
    f->show();
    int runs = 0;
    f->Go->onClick = [&runs](ui::Component*) {
        if (++runs == 1) throw std::runtime_error("disk full");
    };
    h.script().expectError("disk full");
    h.click(*f->Go);
    h.click(*f->Go);
    EXPECT_EQ(runs, 2);
    // A reason without Japanese goes behind the box's generic sentence.
    EXPECT_EQ(h.driver().errorsShown(),
              QStringList({QStringLiteral(u"処理を続けられませんでした。\n\ndisk full")}));
}

TEST(Dispatcher, AnAbortIsSilentAndADatabaseErrorShowsTheEnginesText) {
    Harness h;
    auto* f = h.createForm<Main>("Main");
    f->show();
    f->Go->onClick = [](ui::Component*) { throw ui::Abort(); };
    h.click(*f->Go);
    f->Go->onClick = [](ui::Component*) {
        throw db::Error("violation of PRIMARY or UNIQUE KEY constraint", -803, {335544665});
    };
    h.script().expectError("violation of PRIMARY or UNIQUE KEY constraint");
    h.click(*f->Go);
    ASSERT_EQ(h.driver().errorsShown().size(), 1);
    // The user's sentence first, the engine's text below it.
    EXPECT_EQ(h.driver().errorsShown()[0],
              QStringLiteral(u"同じ番号のデータが既にあるため、保存できませんでした。画面の内容はそのまま残っています。"
                             u"\n\nviolation of PRIMARY or UNIQUE KEY constraint"));
}

TEST(Dispatcher, ADatabaseErrorAboutAFieldNamesTheColumnTitleOfTheGridShowingIt) {
    Harness h;
    auto* f = h.createForm<Main>("Main");
    auto* grid = new ui::DbGrid(f, "Grid");
    grid->setTop(60);
    ui::GridColumn& column = grid->columns().add();
    column.setFieldName("NAME03");
    // Spaced out as the layout files write titles; the message names it without the blanks.
    column.setTitleCaption(QStringLiteral(u"備　 考"));
    f->show();
    const QString engine = "arithmetic exception, numeric overflow, or string truncation\n"
                           "Cannot transliterate character between character sets\nField 'NAME03'";
    f->Go->onClick = [&engine](ui::Component*) {
        throw db::Error(engine, -303, {335544321, 335544565}).withField("name03", QStringLiteral(u"😀"));
    };
    h.script().expectError(QStringLiteral(u"「😀」はデータベースに保存できない文字です。「備考」から取り除くか"));
    h.click(*f->Go);
    ASSERT_EQ(h.driver().errorsShown().size(), 1);
    EXPECT_TRUE(h.driver().errorsShown()[0].endsWith("\n\n" + engine));

    // A label the caller gave stands over the grid's title.
    f->Go->onClick = [&engine](ui::Component*) {
        throw db::Error(engine, -303, {335544321, 335544565})
            .withField("NAME03", QStringLiteral(u"😀"))
            .withFieldLabel(QStringLiteral(u"工事場所"));
    };
    h.script().expectError(QStringLiteral(u"「工事場所」から"));
    h.click(*f->Go);
    h.script().verifyDone();
}

// What the box reads has no engine's or library's English; that text is behind its details button.
struct Refusal {
    const char* name;
    std::function<void()> fail;
    QString engine;  // the text the details hold
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

const QString kTruncation =
    "arithmetic exception, numeric overflow, or string truncation\nstring right truncation";
const QString kUnstorable = "Cannot transliterate character between character sets";
const QString kLost =
    "Unable to complete network request to host \"server\".\nError reading data from the connection.";

class BoxTexts : public ::testing::TestWithParam<Refusal> {};

TEST_P(BoxTexts, ReadJapaneseOnlyAndKeepTheEnginesTextInTheDetails) {
    const Refusal& r = GetParam();
    Harness h;
    auto* f = h.createForm<Main>("Main");
    f->show();
    f->Go->onClick = [&r](ui::Component*) { r.fail(); };
    h.script().expectError(QString());
    h.click(*f->Go);
    ASSERT_EQ(h.driver().errorBoxes().size(), 1u);
    const ui::MessageParts& box = h.driver().errorBoxes()[0];
    for (const QString& line : r.engine.split(u'\n'))
        EXPECT_FALSE(box.text.contains(line)) << box.text.toStdString();
    for (const QString& line : box.text.split(u'\n'))
        EXPECT_TRUE(line.isEmpty() ||
                    line.contains(QRegularExpression(QStringLiteral(u"[\u3040-\u30ff\u4e00-\u9fff]"))))
            << line.toStdString();
    EXPECT_TRUE(box.details.contains(r.engine)) << box.details.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BoxTexts,
    ::testing::Values(
        Refusal{"text_too_long",
                [] {
                    throw db::Error(kTruncation, -303, {isc_arith_except, isc_string_truncation})
                        .withField("NAME01", {}, 40);
                },
                kTruncation},
        Refusal{"untransliterable_character",
                [] {
                    throw db::Error(kUnstorable, -303, {isc_arith_except, isc_transliteration_failed})
                        .withField("NAME03", QStringLiteral(u"😀"));
                },
                kUnstorable},
        Refusal{"letters_for_a_number",
                [] { throw db::Error::unreadable("abc", db::ValueKind::Number, "M_KAZU"); },
                "'abc' is not a valid"},
        Refusal{"lost_server",
                [] {
                    throw db::Error(kLost, -902, {isc_network_error, isc_lost_db_connection})
                        .withDatabase("server:/data/T.FDB");
                },
                "Error reading data from the connection."},
        Refusal{"unknown_engine_error",
                [] { throw db::Error("internal Firebird consistency check", -902, {335544333}); },
                "internal Firebird consistency check"},
        // A message of the program's own with the engine's reason joined below it, as the commands throw it.
        Refusal{"program_message_with_a_reason",
                [] {
                    const db::Error e(kTruncation, -303, {isc_arith_except, isc_string_truncation});
                    throw std::runtime_error(
                        (QStringLiteral(u"見積金額を集計できませんでした。\n") + ui::errorMessage(e))
                            .toStdString());
                },
                kTruncation},
        Refusal{"library_reason_in_english", [] { throw std::runtime_error("gbak did not finish in time"); },
                "gbak did not finish in time"}),
    [](const auto& info) { return std::string(info.param.name); });

// Details joined from messages that carry details of their own (a notice's reason and the lines a file could
// not take) stay details, all of them: none ends the outer details early and lands among the text.
TEST(BoxTexts, DetailsOfMessagesWithDetailsStayBehindTheDetailsButton) {
    const QString reason =
        ui::withDetails(QString(), QStringLiteral("Cannot write \"K.CSV\": No space left on device"));
    const QString inner =
        ui::withDetails(QStringLiteral(u"書き戻せませんでした。"), QStringLiteral("engine text"));
    const ui::MessageParts parts = ui::splitDetails(
        ui::withDetails(QStringLiteral(u"詳細に表示します。"),
                        inner + QStringLiteral("\n\n") + reason + QStringLiteral("\n\n\"Bolt\",\"pc\"")));
    EXPECT_EQ(parts.text, QStringLiteral(u"詳細に表示します。"));
    for (const char* part :
         {"書き戻せませんでした。", "engine text", "No space left on device", "\"Bolt\",\"pc\""})
        EXPECT_TRUE(parts.details.contains(QString::fromUtf8(part))) << parts.details.toStdString();
}

TEST(BoxOfQt, ShowsTheTextWithoutDetailsBehindADetailsButtonAndKeepsItsFirstSentenceOnOneLine) {
    Harness h;
    const db::Error e(kTruncation, -303, {isc_arith_except, isc_string_truncation});
    const QString first =
        QStringLiteral(u"「名称」に入力された文字が長すぎます。40文字以内で入力してください。");
    const QString message =
        first + QStringLiteral(u"\n") +
        ui::errorMessage(e.withField("NAME01", {}, 40).withFieldLabel(QStringLiteral(u"名称")));
    const std::unique_ptr<QMessageBox> box = ui::messageBox(QMessageBox::Critical, "T", message, nullptr);
    box->setStandardButtons(QMessageBox::Ok);
    box->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->text().contains("truncation")) << box->text().toStdString();
    EXPECT_EQ(box->detailedText(), kTruncation);
    QStringList buttons;
    for (QAbstractButton* b : box->findChildren<QPushButton*>()) buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral(u"詳細"))) << buttons.join(" / ").toStdString();
    // The label is as wide as the first sentence: it reads on one line.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(label);
    EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(first));
    EXPECT_LE(box->width(), 1000);
}

// A line longer than the box allows itself wraps inside it: the box stays within the screen.
TEST(BoxOfQt, WrapsALineLongerThanTheScreenAllows) {
    Harness h;
    const QString line = QString(300, u'見');
    const std::unique_ptr<QMessageBox> box = ui::messageBox(QMessageBox::Critical, "T", line, nullptr);
    box->setStandardButtons(QMessageBox::Ok);
    box->show();
    QCoreApplication::processEvents();
    EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width());
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LE(label->geometry().right(), box->width());
    EXPECT_EQ(label->text(), line);
}

TEST(Dispatcher, AUserClickOnADisabledKeyDoesNothingButAClickByCodeRuns) {
    Harness h;
    auto* f = h.createForm<Main>("Main");
    auto* key = new ui::SpeedButton(f, "Key");
    key->setTop(90);
    int runs = 0;
    key->onClick = [&runs](ui::Component*) { ++runs; };
    f->show();
    key->setEnabled(false);
    h.click(*key);
    EXPECT_EQ(runs, 0);
    key->click();
    EXPECT_EQ(runs, 1);
}

TEST(Dispatcher, EventsRaisedByProgramCodeAreNotWrapped) {
    Harness h;
    auto* f = h.createForm<Main>("Main");
    f->E->onChange = [](ui::Component*) { throw std::runtime_error("bad text"); };
    EXPECT_THROW(f->E->setText("x"), std::runtime_error);
    EXPECT_TRUE(h.driver().errorsShown().isEmpty());
}

TEST(Registry, FormsInCreationOrderTheFirstIsMainAndComponentsAreFoundByOwner) {
    Harness h;
    QStringList created;
    auto* main = h.createForm<Main>("Form1");
    auto* data = h.createForm<Data>("DM2");
    auto* dialog = h.createForm<ui::Form>("MASSAGE_FORM");
    EXPECT_EQ(h.app().mainForm(), main);
    EXPECT_EQ(ui::Screen::instance().forms(), std::vector<ui::Form*>({main, dialog}));
    EXPECT_EQ(h.app().find<ui::Edit>("Form1", "E"), main->E);
    EXPECT_EQ(*h.app().find<int>("DM2", "Count"), 7);
    EXPECT_EQ(h.app().find<int>("DM2", "Other"), nullptr);
    EXPECT_EQ(data->creationIndex(), 1);
    EXPECT_EQ(main->E->creationIndex(), 1);
}

TEST(Registry, OnlyTheFiveTestedClassesCarryTheOriginalNames) {
    Harness h;
    auto* f = h.createForm<Main>("F");
    EXPECT_EQ(f->E->className(), "TEdit");
    EXPECT_EQ((new ui::DbEdit(f, "D"))->className(), "TDBEdit");
    EXPECT_EQ((new ui::CheckBox(f, "C"))->className(), "TCheckBox");
    EXPECT_EQ((new ui::RadioButton(f, "R"))->className(), "TRadioButton");
    EXPECT_EQ((new ui::RadioGroup(f, "G"))->className(), "TRadioGroup");
    EXPECT_EQ(f->Go->className(), "ui::Button");
}

TEST(MessageLoop, RunShowsTheMainFormInsideTheLoopAndEndsWhenItCloses) {
    Harness h;
    auto* f = h.createForm<Main>("Main");
    bool shown = false;
    f->onShow = [&](ui::Component*) {
        shown = true;
        f->close();
    };
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    EXPECT_EQ(h.app().run(), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(h.app().terminated());
    EXPECT_TRUE(guard.isActive());
}

TEST(Geometry, TheClientAreaLiesInsideFixedMarginsUntilTheWindowSystemReportsOthers) {
    Harness h;
    auto* f = h.createForm<ui::Form>("F");
    f->setClientWidth(280);
    f->setClientHeight(105);
    EXPECT_EQ(f->width(), 296);
    EXPECT_EQ(f->height(), 144);
    f->show();
    EXPECT_EQ(f->width(), 296);
    EXPECT_EQ(f->widget()->width(), 280);
}

TEST(Geometry, CentringOnTheMainFormUsesTheSizeSetInTheShowHandler) {
    Harness h;
    auto* main = h.createForm<ui::Form>("Main");
    auto* box = h.createForm<ui::Form>("Box");
    main->setBounds(100, 100, 800, 600);
    main->show();
    box->setPosition(ui::Position::MainFormCenter);
    box->onShow = [box](ui::Component*) { box->setWidth(348); };
    box->show();
    EXPECT_EQ(box->left(), 100 + (800 - 348) / 2);
    EXPECT_EQ(box->top(), 100 + (600 - box->height()) / 2);
}

TEST(Geometry, MaximisingResizesSynchronouslyAndKeepsTheNormalGeometry) {
    Harness h;
    auto* f = h.createForm<ui::Form>("F");
    QList<int> heights;
    f->onResize = [&](ui::Component*) { heights << f->height(); };
    f->setBounds(10, 20, 1920, 930);
    f->setWindowState(ui::WindowState::Maximized);
    EXPECT_EQ(f->width(), 1920);
    f->setWindowState(ui::WindowState::Normal);
    EXPECT_EQ(heights, QList<int>({930, 1040, 930}));
    EXPECT_EQ(f->left(), 10);
    EXPECT_EQ(f->height(), 930);
}

TEST(Hints, TheStatusBarShowsTheLongHintAndTheTooltipTheShortOne) {
    Harness h;
    auto* f = h.createForm<Main>("Main");
    f->show();
    f->E->setHint(QStringLiteral(u"見積番号|見積番号を入れてください"));
    EXPECT_EQ(f->E->shortHint(), QStringLiteral(u"見積番号"));
    EXPECT_FALSE(f->E->showHint());  // the form's switch is off by default
    f->setShowHint(true);
    EXPECT_TRUE(f->E->showHint());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(f->E->widget(), &enter);
    EXPECT_EQ(f->Bar->simpleText(), QStringLiteral(u"見積番号を入れてください"));
    h.app().setHintPause(0);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
}

TEST(MessageHook, TheLastInstallerKeepsItAndNotchesAreSummedTo120) {
    Harness h;
    auto* f = h.createForm<Main>("Main");
    f->show();
    QStringList seen;
    h.app().setMessageHook([&seen](const ui::WheelMessage&, bool&) { seen << "first"; });
    h.app().setMessageHook([&seen](const ui::WheelMessage& m, bool& handled) {
        seen << QString::number(m.distance) + " " + m.target->name();
        handled = true;
    });
    for (int i = 0; i < 3; ++i) {
        QWheelEvent e(QPointF(5, 5), f->E->widget()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -40),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f->E->widget(), &e);
    }
    h.wheel(*f->E, 1);
    EXPECT_EQ(seen, QStringList({"-120 E", "120 E"}));
}

}  // namespace
