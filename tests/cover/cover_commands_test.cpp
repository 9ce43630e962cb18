// The cover's commands: the register key's entry and the overwrite-or-new choice, F2's call-up, the number
// fields and the new estimate.
#include <functional>
#include <gtest/gtest.h>

#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "cover_fixture.h"
#include "editor/globals.h"
#include "lookups/reference_list.h"
#include "os/date_time.h"
#include "store/call_up_list.h"
#include "store/register_choice.h"
#include "store/store_globals.h"
#include "support/startup_databases.h"
#include "ui/qt_print.h"

namespace {

const QString kRegisterFirst = QStringLiteral(u"見積を登録しますか？");
const QString kNoName = QStringLiteral(u"工事名称を入力してください。");
const QString kNotStored = QStringLiteral(u"見積は登録されていません");

// The cover with the call-up list, the overwrite-or-new question and the reference list created after the
// editor, and no stored estimate.
class CoverCommands : public CoverFixture {
  protected:
    void SetUp() override {
        CoverFixture::SetUp();
        Form_kouzou_sel = harness().createForm<TForm_kouzou_sel>(QStringLiteral("Form_kouzou_sel"));
        Form_MITU_IN = harness().createForm<TForm_MITU_IN>(QStringLiteral("Form_MITU_IN"));
        Form_kakunin = harness().createForm<TForm_kakunin>(QStringLiteral("Form_kakunin"));
        gRegisterChoice = 0;
        gRegisterFailed = 0;
        gLoadAsTemplate = 0;
        gCallUpSortDesc = 0;
        gCallUpClosed = 0;
        gDeleteAllowed = 1;
        gProgramKey = QStringLiteral("TAKUMO");
        gCurrentDir = QDir::currentPath();
        runShared({"delete from DAT_MITUMORI_H", "delete from DAT_MITUMORI_M"});
        // The lock column of the local copy, as the start-up adds it.
        runLocal({"ALTER TABLE DAT_MITUMORI_H ADD KU_ROCK SMALLINT"});
    }
    void addHeader(int number, const QString& columns = {}, const QString& values = {}) {
        runShared({QStringLiteral("insert into DAT_MITUMORI_H (M_NO%1) values (%2%3)")
                       .arg(columns.isEmpty() ? QString() : "," + columns)
                       .arg(number)
                       .arg(values.isEmpty() ? QString() : "," + values)});
    }
    void addWorkingLine() { addLine(1, "NAME01", "'working line'"); }
    QString lines() { return localValue("select count(*) from M_2W"); }
    // The stored construction name of M_1, "<no row>" without a row.
    QString savedName() { return localValue("select coalesce(NAME02, '<empty>') from M_1"); }
    // The list closed by its close box.
    void expectListClosedByItsBox() {
        harness().script().expectForm("Form_MITU_IN", [&](ui::Form& f) { harness().closeBox(f); });
    }
    QStringList coverTexts() {
        QStringList out;
        for (ui::Component* c : form().components())
            if (c->className() == QStringLiteral("TEdit")) out << static_cast<ui::Edit*>(c)->text();
        return out;
    }
};

TEST_F(CoverCommands, TheRegisterKeyRunsOnTheCoverOnlyAndTheMenuItemsActAsTheKeys) {
    // On a sheet page nothing happens at all.
    form().PageControl1->setActivePage(form().TabSheet2);
    gRegisterChoice = 5;
    gRegisterFailed = 7;
    harness().pressKey(ui::Key::f(3));
    form().N2->click();
    EXPECT_EQ(gRegisterChoice, 5);
    EXPECT_EQ(gRegisterFailed, 7);
    form().PageControl1->setActivePage(form().TabSheet1);
    // On the cover "見積登録" is F3: without a construction name the register's notice.
    common::testing::expectMessage(harness().script(), kNoName, 1);
    form().N2->click();
    EXPECT_EQ(gRegisterChoice, 0);
    EXPECT_EQ(gRegisterFailed, 1);
    EXPECT_EQ(focusedName(), "E_KOUJI_NAME");
    // "見積呼出" is F2.
    expectListClosedByItsBox();
    form().N1->click();
    EXPECT_EQ(gCallUpClosed, 1);
}

TEST_F(CoverCommands, TheOverwriteOrNewQuestionAndTheChecksOfAnOverwrite) {
    struct Row {
        const char* what;
        const char* stored;  // KU_ROCK, MITU_KU of the stored header
        std::function<void(TForm_kakunin&)> answer;
        int choice;
        const char* number;  // E_MITU_NO afterwards
        std::function<void(ui::testing::Script&)> then;
        int failed;  // gRegisterFailed afterwards
        int lock;    // ComboBox2's item afterwards
    };
    auto message = [](const char16_t* text, int answer) {
        return [text, answer](ui::testing::Script& s) {
            common::testing::expectMessage(s, QString::fromUtf16(text), answer);
        };
    };
    auto messages = [](std::vector<std::pair<const char16_t*, int>> texts) {
        return [texts](ui::testing::Script& s) {
            for (const auto& [text, answer] : texts)
                common::testing::expectMessage(s, QString::fromUtf16(text), answer);
        };
    };
    auto closeBox = [this](TForm_kakunin& k) { harness().closeBox(k); };
    auto overwrite = [](TForm_kakunin& k) { k.SpeedButton1->userClick(); };
    auto anew = [](TForm_kakunin& k) {
        k.SpeedButton2->userClick();
        EXPECT_EQ(Form1->E_MITU_NO->text(), "");
    };
    const Row rows[] = {
        {"close box", "0,0", closeBox, -1, "12", [](ui::testing::Script&) {}, 1, 0},
        // The first number the generator gives.
        {"new", "1,1", anew, 2, "1", messages({{u"本日日付をセットしますか？", 2}, {u"登録しました。", 1}}), 0, 1},
        {"overwrite a locked one", "1,0", overwrite, -1, "12", message(u"ロックを解除して下さい!", 1), 1, 1},
        {"overwrite answered no", "0,0", overwrite, 1, "12", message(u"上書きしてよろしいですか？", 2), 1, 0},
        {"overwrite an ordered one", "0,1", overwrite, 1, "12",
         messages({{u"上書きしてよろしいですか？", 1}, {u"受注に設定されていますので", 1}}), 1, 0},
        {"overwrite an invoice", "0,-2", overwrite, 1, "12",
         messages({{u"上書きしてよろしいですか？", 1}, {u"請求書に設定されていますので", 1}}), 1, 0},
        {"overwrite allowed", "0,0", overwrite, 1, "12",
         messages({{u"上書きしてよろしいですか？", 1}, {u"登録しました。", 1}}), 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        runShared({"delete from DAT_MITUMORI_H"});
        addHeader(12, "KU_ROCK,MITU_KU", r.stored);
        form().E_MITU_NO->setText("12");
        form().E_KOUJI_NAME->setText(QStringLiteral(u"倉庫改修"));
        form().ComboBox2->setItemIndex(0);
        harness().script().expectForm<TForm_kakunin>("Form_kakunin", [&](TForm_kakunin& k) {
            EXPECT_EQ(gRegisterChoice, -1);
            r.answer(k);
        });
        r.then(harness().script());
        form().SB03->click();
        EXPECT_EQ(gRegisterChoice, r.choice);
        EXPECT_EQ(gRegisterFailed, r.failed);
        EXPECT_EQ(form().E_MITU_NO->text(), QString(r.number));
        EXPECT_EQ(form().ComboBox2->itemIndex(), r.lock);
        harness().script().verifyDone();
    }
}

TEST_F(CoverCommands, AnUnreachableSharedDatabaseRegistersNothingAndSaysSo) {
    form().E_KOUJI_NAME->setText(QStringLiteral(u"倉庫改修"));
    form().IBDatabase1->disconnect();
    form().IBDatabase1->setDatabaseName(areaPath("MISSING.FDB"));
    harness().script().expectForm<TMASSAGE_FORM>("MASSAGE_FORM", [](TMASSAGE_FORM& box) {
        const QString text = box.LABEL->caption();
        EXPECT_TRUE(
            text.contains(QStringLiteral(u"共有データベースに接続できないため、見積は登録されていません。")))
            << text.toStdString();
        EXPECT_TRUE(text.contains("MISSING.FDB")) << text.toStdString();
        box.BitBtn1->userClick();
    });
    harness().pressKey(ui::Key::f(3));
    EXPECT_EQ(gRegisterFailed, 1);
}

TEST_F(CoverCommands, CallUpWithoutLinesOpensTheListAndThenSavesTheCoverAndShowsItsLock) {
    addHeader(21, "KU_ROCK", "1");
    form().E_MITU_NO->setText("21");
    form().E_KOUJI_NAME->setText(QStringLiteral(u"手書きの工事"));
    expectListClosedByItsBox();
    harness().pressKey(ui::Key::f(2));
    EXPECT_EQ(savedName(), QStringLiteral(u"手書きの工事"));
    EXPECT_EQ(form().ComboBox2->text(), QStringLiteral(u"ロック"));
    EXPECT_EQ(focusedName(), "NEN01");
    // A deleted header no longer locks the number.
    runShared({"update DAT_MITUMORI_H set E_DATE04=CURRENT_DATE"});
    expectListClosedByItsBox();
    harness().pressKey(ui::Key::f(2));
    EXPECT_EQ(form().ComboBox2->text(), QStringLiteral(u"編集中"));
}

TEST_F(CoverCommands, AfterACallUpEachF9OnASheetShowsAnotherView) {
    // Back on the cover once, its key reads the cover's own "→見積".
    harness().pressKey(ui::Key::f(6));
    harness().pressKey(ui::Key::f(5));
    ASSERT_EQ(form().SB09->caption(), QStringLiteral(u"→見積"));
    expectListClosedByItsBox();
    harness().pressKey(ui::Key::f(2));
    harness().pressKey(ui::Key::f(6));
    ASSERT_EQ(form().PageControl1->activePage(), form().TabSheet2);
    QStringList captions{form().SB09->caption()};
    for (int i = 0; i < 3; ++i) {
        harness().pressKey(ui::Key::f(9));
        captions << form().SB09->caption();
    }
    // The estimate view showing, each press moves on: execution, combined, estimate.
    EXPECT_EQ(captions, QStringList({QStringLiteral(u"→実行"), QStringLiteral(u"→見実"),
                                     QStringLiteral(u"→見積"), QStringLiteral(u"→実行")}));
}

TEST_F(CoverCommands, CallUpWithLinesOffersToRegisterFirst) {
    addWorkingLine();
    runLocal({"delete from M_1", "insert into M_1 (M_NO, NAME02) values (3, 'saved before')"});
    // Yes on a cover without a construction name: the register's notice, no list, M_1 as it was.
    common::testing::expectMessage(harness().script(), kRegisterFirst, 1);
    common::testing::expectMessage(harness().script(), kNoName, 1);
    harness().pressKey(ui::Key::f(2));
    EXPECT_EQ(savedName(), "saved before");
    EXPECT_EQ(lines(), "1");
    // No opens the list.
    common::testing::expectMessage(harness().script(), kRegisterFirst, 2);
    expectListClosedByItsBox();
    harness().pressKey(ui::Key::f(2));
    EXPECT_EQ(savedName(), "<empty>");
}

TEST_F(CoverCommands, ATemplateLoadLeavesACleanCoverDatedTodayWithTodaysRate) {
    addHeader(30, "NAME01,NAME02,JU_BAN,T_CD,KIN_01,KIN_02,ZEI_RITU,MITU_KU,KU_TAX_K,E_DATE03,CD_SITEN",
              "'客','雛形工事','J9',5,100000,1000,8,1,2,'2020-01-02',1");
    addLine(1, "NAME01", "'old'");
    runShared(
        {"insert into DAT_MITUMORI_M (M_NO,CNT,NAME01,KIN_01,M_KAZU) values (30,1,'template line',500,3)"});
    common::testing::expectMessage(harness().script(), kRegisterFirst, 2);
    harness().script().expectForm<TForm_MITU_IN>("Form_MITU_IN",
                                                 [](TForm_MITU_IN& l) { l.SpeedButton12->click(); });
    harness().pressKey(ui::Key::f(2));
    int y = 0, m = 0, d = 0;
    text::DateTime::today().ymd(y, m, d);
    EXPECT_EQ(form().NEN01->text() + "/" + form().TUKI01->text() + "/" + form().HI01->text(),
              QStringLiteral("%1/%2/%3").arg(y).arg(m).arg(d));
    EXPECT_EQ(form().E_ZEI_RITU->text(), "10");
    EXPECT_EQ(form().ComboBox1->text(), QStringLiteral(u"営業中"));
    EXPECT_EQ(form().ComboBox3->text(), QStringLiteral(u"切り捨て"));
    for (ui::Edit* e :
         {form().E_MITU_NO, form().E_K_NO, form().E_TOKUISAKI_NAME, form().E_KOUJI_NAME, form().E_TC,
          form().E_KUBUN11, form().E_KU_NAME11, form().E_KIN_01, form().E_KIN_02, form().E_KIN_04})
        EXPECT_EQ(e->text(), "") << e->name().toStdString();
    EXPECT_EQ(localValue("select NAME01 from M_2W"), "template line");
    EXPECT_EQ(localValue("select KIN_01 from M_2W"), "500");
    EXPECT_EQ(localValue("select M_KAZU from M_2W"), "<null>");
    EXPECT_EQ(localValue("select M_NO || '/' || coalesce(NAME02, 'null') || '/' || KU_TAX_K from M_1"),
              "0/null/-1");
}

TEST_F(CoverCommands, LeavingTheNumberOnAnEmptyCoverTakesThatEstimate) {
    addHeader(41, "NAME02,NAME01", "'呼出された工事','得意先'");
    runShared({"insert into DAT_MITUMORI_M (M_NO,CNT,NAME01) values (41,1,'stored line')"});
    struct Row {
        const char* what;
        const char* number;
        const char* name;  // the construction name on the cover before
        const char* after;
    };
    const Row rows[] = {
        {"a text that is no number", "12a", "", ""},
        {"an injected condition", "1 or 1=1", "", ""},
        {"a number no header has", "42", "", ""},
        {"a cover with a construction name", "41", "手書き", "手書き"},
        {"a stored number", "41", "", "呼出された工事"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        form().E_KOUJI_NAME->setText(QString(r.name));
        form().E_MITU_NO->setText(QString(r.number));
        harness().click(*form().E_MITU_NO);
        harness().click(*form().E_KOUJI_BASYO);
        EXPECT_EQ(form().E_KOUJI_NAME->text(), QString(r.after));
    }
    EXPECT_EQ(form().E_TOKUISAKI_NAME->text(), QStringLiteral(u"得意先"));
    EXPECT_EQ(localValue("select NAME01 from M_2W"), "stored line");
}

TEST_F(CoverCommands, LeavingTheNumberWithLinesOnScreenAsksFirst) {
    addHeader(41, "NAME02", "'呼出された工事'");
    addWorkingLine();
    // Yes: the register refuses a cover without a construction name, and nothing is replaced.
    common::testing::expectMessage(harness().script(), kRegisterFirst, 1);
    common::testing::expectMessage(harness().script(), kNoName, 1);
    form().E_MITU_NO->setText("41");
    harness().click(*form().E_MITU_NO);
    harness().click(*form().E_KOUJI_BASYO);
    EXPECT_EQ(form().E_KOUJI_NAME->text(), "");
    EXPECT_EQ(localValue("select NAME01 from M_2W"), "working line");
    // No: the stored estimate replaces the lines.
    common::testing::expectMessage(harness().script(), kRegisterFirst, 2);
    harness().click(*form().E_MITU_NO);
    harness().click(*form().E_KOUJI_BASYO);
    EXPECT_EQ(form().E_KOUJI_NAME->text(), QStringLiteral(u"呼出された工事"));
    EXPECT_EQ(lines(), "0");
}

TEST_F(CoverCommands, TheJobNumberOfTheQznEditionFillsTheNumberAndTheNamesAndTakesTheEstimate) {
    runShared(
        {"insert into DAT_KOUJI (K_NO,K_NAME1,T_NAME01,T_CD_1) values ('1234','受注工事','受注先',77)",
         "insert into DAT_KOUJI (K_NO,K_NAME1,T_NAME01,T_CD_1) values ('O''1','引用符の工事','引用符',78)"});
    addHeader(1234, "NAME02,NAME01", "'登録された工事','登録された得意先'");
    gProgramKey = QStringLiteral("TAKUMOQZN");
    QStringList shown;
    form().E_MITU_NO->onChange = [&](ui::Component*) { shown << form().E_MITU_NO->text(); };
    typeInto(*form().E_K_NO, "1234");
    EXPECT_EQ(shown.join(u','), "1,12,123,1234");
    // Leaving it fills the names from the job, then the stored estimate's header replaces them.
    QStringList names;
    form().E_KOUJI_NAME->onChange = [&](ui::Component*) { names << form().E_KOUJI_NAME->text(); };
    harness().click(*form().E_KOUJI_BASYO);
    EXPECT_EQ(names.join(u','), QStringLiteral(u"受注工事,登録された工事"));
    EXPECT_EQ(form().E_TOKUISAKI_NAME->text(), QStringLiteral(u"登録された得意先"));
    // A job number with an apostrophe is looked up like any other; it loads no estimate.
    form().E_KOUJI_NAME->setText(QString());
    typeInto(*form().E_K_NO, "O'1");
    harness().click(*form().E_KOUJI_BASYO);
    EXPECT_EQ(form().E_KOUJI_NAME->text(), QStringLiteral(u"引用符の工事"));
    EXPECT_EQ(form().E_TC->text(), "78");
    // Outside the edition the job number is just a field, at most 20 characters long.
    gProgramKey = QStringLiteral("TAKUMO");
    form().E_KOUJI_NAME->setText(QString());
    form().E_MITU_NO->setText(QString());
    typeInto(*form().E_K_NO, "1234567890123456789012345");
    EXPECT_EQ(form().E_K_NO->text(), "12345678901234567890");
    EXPECT_EQ(form().E_MITU_NO->text(), "");
    // Pasted or committed by an input method over the whole number, the first 20 characters are taken.
    typeInto(*form().E_K_NO, "");
    harness().commitText(QStringLiteral(u"ＡＢ-1234567890123456789012"));
    EXPECT_EQ(form().E_K_NO->text(), QStringLiteral(u"ＡＢ-12345678901234567"));
    form().E_K_NO->selectAll();
    harness().paste("9876543210987654321098");
    EXPECT_EQ(form().E_K_NO->text(), "98765432109876543210");
}

TEST_F(CoverCommands, ANewEstimateWithoutLinesIsTodaysEmptyCover) {
    form().E_KOUJI_NAME->setText(QStringLiteral(u"前の工事"));
    form().E_KIN_01->setText("120,000");
    form().E_ZEI_RITU->setText("8.00");
    form().ComboBox1->setText(QStringLiteral(u"受注"));
    form().New1->click();
    int y = 0, m = 0, d = 0;
    text::DateTime::today().ymd(y, m, d);
    EXPECT_EQ(form().NEN01->text() + "/" + form().TUKI01->text() + "/" + form().HI01->text(),
              QStringLiteral("%1/%2/%3").arg(y).arg(m).arg(d));
    EXPECT_EQ(form().E_ZEI_RITU->text(), "10");
    EXPECT_EQ(form().ComboBox1->text(), QStringLiteral(u"営業中"));
    EXPECT_EQ(form().ComboBox3->text(), QStringLiteral(u"切り捨て"));
    for (ui::Edit* e : {form().E_KOUJI_NAME, form().E_KIN_01, form().E_KIN_04, form().E_MITU_NO})
        EXPECT_EQ(e->text(), "") << e->name().toStdString();
    EXPECT_EQ(focusedName(), "NEN01");
    EXPECT_EQ(gLastFocused, form().NEN01);
}

TEST_F(CoverCommands, ANewEstimateWithLinesKeepsThemUnlessTheUserLetsThemGo) {
    struct Row {
        const char* what;
        const char* name;    // the construction name on the cover
        const char* number;  // the estimate number on the cover
        bool byF4;
        std::function<void(ui::testing::Script&)> answers;
        const char* linesAfter;
    };
    auto noName = [](ui::testing::Script& s) {
        common::testing::expectMessage(s, kRegisterFirst, 1);
        common::testing::expectMessage(s, kNoName, 1);
    };
    const Row rows[] = {
        {"yes on a cover without a construction name", "", "", false, noName, "1"},
        {"yes, then the close box of the overwrite-or-new question", "工事", "8", false,
         [this](ui::testing::Script& s) {
             common::testing::expectMessage(s, kRegisterFirst, 1);
             s.expectForm("Form_kakunin", [this](ui::Form& f) { harness().closeBox(f); });
         },
         "1"},
        {"F4, yes on a cover without a construction name", "", "", true, noName, "1"},
        {"no", "", "", false,
         [](ui::testing::Script& s) { common::testing::expectMessage(s, kRegisterFirst, 2); }, "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        runLocal({"delete from M_2W"});
        addWorkingLine();
        form().E_KOUJI_NAME->setText(QString(r.name));
        form().E_MITU_NO->setText(QString(r.number));
        form().E_KIN_02->setText("5,000");
        form().NEN01->setFocus();
        r.answers(harness().script());
        const QStringList before = coverTexts();
        if (r.byF4)
            harness().pressKey(ui::Key::f(4));
        else
            form().New1->click();
        EXPECT_EQ(lines(), QString(r.linesAfter));
        if (QString(r.linesAfter) == "1")
            EXPECT_EQ(coverTexts(), before);
        else
            EXPECT_EQ(form().E_KIN_02->text(), "");
        harness().script().verifyDone();
    }
}

}  // namespace
