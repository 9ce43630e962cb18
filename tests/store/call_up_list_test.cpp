// The call-up list: what its filters list, the title-click sort, the computed columns, and the take key's
// delete mode.
#include <functional>
#include <gtest/gtest.h>

#include "call_up_fixture.h"
#include "editor/globals.h"
#include "store/store_globals.h"
#include "support/startup_databases.h"

namespace {

class CallUpList : public CallUpFixture {
  protected:
    // Headers 1..6: MITU_KU 0, 1, null, -1, -2 and a deleted one; 1 and 2 have names, places and staff;
    // 1 lies in branch 2; dates in April 2025.
    void addSixHeaders() {
        addHeader(1, "MITU_KU,NAME01,NAME02,NAME03,NAME07,CD_SITEN,E_DATE03",
                  QString("0,'山田建設','山田邸新築工事','横浜市','佐藤',2,'2025-04-01'"));
        addHeader(2, "MITU_KU,NAME01,NAME02,NAME03,NAME08,E_DATE03",
                  QString("1,'O''Brien商会','倉庫改修100%','川崎市','鈴木','2025-04-15'"));
        addHeader(3, "E_DATE03", "'2025-04-30'");
        addHeader(4, "MITU_KU", "-1");
        addHeader(5, "MITU_KU", "-2");
        addHeader(6, "MITU_KU,E_DATE04", "0,'2025-01-01'");
    }
    QString column(const QString& field) {
        db::Query& q = *list().IBQuery1;
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(field).displayText();
        return out.join(u'|');
    }
};

TEST_F(CallUpList, StatusChoiceListsItsHeadersHighestNumberFirst) {
    addSixHeaders();
    showList();
    struct Row {
        const char16_t* choice;
        const char* numbers;
    };
    const Row rows[] = {{u"有効", "3,2,1"}, {u"営業中", "3,1"}, {u"受注", "2"},
                        {u"無効", "4"},     {u"請求書", "5"},   {u"すべて", "5,4,3,2,1"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.choice).toStdString());
        list().ComboBox1->setText(QString::fromUtf16(r.choice));
        list().SpeedButton1->click();
        EXPECT_EQ(listed().join(u','), QString::fromLatin1(r.numbers));
    }
    list().ComboBox1->setText(QString("有効"));
    list().SpeedButton1->click();
    EXPECT_EQ(column("区分名"), "|受注|営業中");
}

TEST_F(CallUpList, FiltersNarrowTheListWithBoundTextsAndTheProgramsOwnNumbers) {
    addSixHeaders();
    showList();
    struct Row {
        const char* what;
        std::function<void(TForm_MITU_IN&)> set;
        const char* numbers;
    };
    const Row rows[] = {
        {"construction name", [](TForm_MITU_IN& l) { l.E_KOUJI_NAME->setText(QString("新築")); }, "1"},
        {"a percent sign is part of the text",
         [](TForm_MITU_IN& l) { l.E_KOUJI_NAME->setText(QString("100%")); }, "2"},
        {"an apostrophe", [](TForm_MITU_IN& l) { l.E_TOKUISAKI->setText(QString("O'Brien")); }, "2"},
        {"sales staff", [](TForm_MITU_IN& l) { l.E_EIGYOU->setText(QString("佐藤")); }, "1"},
        {"estimator", [](TForm_MITU_IN& l) { l.E_SEKISAN->setText(QString("鈴木")); }, "2"},
        {"place", [](TForm_MITU_IN& l) { l.E_BASYO->setText(QString("川崎")); }, "2"},
        {"lowest number", [](TForm_MITU_IN& l) { l.MITU_NO1->setText("2"); }, "3,2"},
        {"highest number", [](TForm_MITU_IN& l) { l.MITU_NO2->setText("2"); }, "2,1"},
        {"12a reads as 0", [](TForm_MITU_IN& l) { l.MITU_NO1->setText("12a"); }, "3,2,1"},
        {"an injected condition reads as 0", [](TForm_MITU_IN& l) { l.MITU_NO2->setText("1 or 1=1"); }, ""},
        {"branch", [](TForm_MITU_IN& l) { l.E_KUBUN11->setText("2"); }, "1"},
        {"branch that is no number", [](TForm_MITU_IN& l) { l.E_KUBUN11->setText("x"); }, "3,2,1"},
        {"dates from",
         [](TForm_MITU_IN& l) { l.NEN01->setText("2025"), l.TUKI01->setText("4"), l.HI01->setText("15"); },
         "3,2"},
        {"dates to",
         [](TForm_MITU_IN& l) { l.NEN02->setText("2025"), l.TUKI02->setText("4"), l.HI02->setText("15"); },
         "2,1"},
        {"a bound without its month is left out",
         [](TForm_MITU_IN& l) { l.NEN02->setText("2025"), l.HI02->setText("15"); }, "3,2,1"},
        {"a bound that makes no date is left out",
         [](TForm_MITU_IN& l) { l.NEN02->setText("H"), l.TUKI02->setText("4"), l.HI02->setText("15"); },
         "3,2,1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        list().SpeedButton7->click();
        for (ui::Edit* e :
             {list().NEN01, list().TUKI01, list().HI01, list().NEN02, list().TUKI02, list().HI02})
            e->setText(QString());
        r.set(list());
        list().SpeedButton1->click();
        EXPECT_EQ(listed().join(u','), QString::fromLatin1(r.numbers));
    }
}

// 税込見積金額 shows every digit of a stored total of 16 digits (stored by an older program), not the 15 of
// the number's short form; where its cell is too narrow the grid marks it (tests/ui/grid_test.cpp).
TEST_F(CallUpList, TheTotalWithTaxShowsEveryDigit) {
    addHeader(1, "KIN_04", "1099999879000771");
    addHeader(2, "KIN_04", "999999999999999");
    showList();
    EXPECT_EQ(column("KIN_04"), "999,999,999,999,999|1,099,999,879,000,771");
}

TEST_F(CallUpList, ResetEmptiesTheTextFiltersAndKeepsTheDates) {
    addSixHeaders();
    list().NEN01->setText("2025");
    list().TUKI01->setText("4");
    list().HI01->setText("10");
    showList();
    list().E_KOUJI_NAME->setText("x");
    list().MITU_NO2->setText("1");
    list().E_KUBUN11->setText("2");
    list().E_KU_NAME11->setText(QString("埼玉支店"));
    list().ComboBox1->setText(QString("受注"));
    list().SpeedButton7->click();
    for (ui::Edit* e : {list().E_KOUJI_NAME, list().MITU_NO2, list().E_KUBUN11, list().E_KU_NAME11})
        EXPECT_EQ(e->text(), "") << e->name().toStdString();
    EXPECT_EQ(list().ComboBox1->text(), QString("有効"));
    EXPECT_EQ(list().NEN01->text() + "/" + list().TUKI01->text() + "/" + list().HI01->text(), "2025/4/10");
    EXPECT_EQ(listed().join(u','), "3,2");
    EXPECT_EQ(focusedName(), "E_KOUJI_NAME");
}

TEST_F(CallUpList, TriggersOfTheSearch) {
    addSixHeaders();
    showList();
    EXPECT_EQ(focusedName(), "E_KOUJI_NAME");
    // Leaving the construction name never searches; leaving a customer with text does, an empty one not.
    addHeader(7);
    typeInto(*list().E_KOUJI_NAME, "zzz");
    harness().click(*list().E_TOKUISAKI);
    EXPECT_EQ(listed().join(u','), "3,2,1");
    list().E_KOUJI_NAME->setText(QString());
    harness().click(*list().E_EIGYOU);
    EXPECT_EQ(listed().join(u','), "3,2,1");
    typeInto(*list().E_EIGYOU, QString("佐藤"));
    harness().click(*list().E_SEKISAN);
    EXPECT_EQ(listed().join(u','), "1");
    // Typing into the status box searches at every keystroke.
    list().E_EIGYOU->setText(QString());
    harness().click(*list().ComboBox1);
    harness().typeText("x");
    EXPECT_EQ(listed().join(u','), "7,5,4,3,2,1");
}

TEST_F(CallUpList, TitleClicksAlternateTheDirectionAcrossColumnsAndShowings) {
    addHeader(1, "NAME01,MITU_KU,E_DATE03", "'B',0,'2025-01-02'");
    addHeader(2, "NAME01,MITU_KU,E_DATE03", "'A',1,'2025-01-01'");
    addHeader(3, "NAME01,MITU_KU,E_DATE03", "'B',0,'2025-01-01'");
    showList();
    ui::DbGrid& grid = *list().DBGrid10;
    harness().clickTitle(grid, 2);  // 請負先名, descending first
    EXPECT_EQ(listed().join(u','), "1,3,2");
    EXPECT_EQ(focusedName(), "DBGrid10");
    harness().clickTitle(grid, 9);  // 区分: MITU_KU then E_DATE03, ascending
    EXPECT_EQ(listed().join(u','), "3,1,2");
    list().close();
    showList();
    EXPECT_EQ(listed().join(u','), "3,2,1");
    harness().clickTitle(grid, 9);  // descending again, both keys
    EXPECT_EQ(listed().join(u','), "2,1,3");
    EXPECT_EQ(gCallUpSortDesc, 1);
}

TEST_F(CallUpList, ComputedColumnsGiveNetProfitAndRate) {
    addHeader(1, "KIN_01,KIN_02,KIN_05,MITU_KU", "1000000,0,800000,1");
    addHeader(2, "KIN_01,KIN_02,KIN_05", "1000000,0,1200000");
    addHeader(3, "KIN_01,KIN_02,KIN_05,ZEI_RITU", "1000000,100000,450000,10");
    showList();
    EXPECT_EQ(column(QString("税抜金額")), "900,000|1,000,000|1,000,000");
    EXPECT_EQ(column(QString("粗利益")), "450,000|-200,000|200,000");
    EXPECT_EQ(column(QString("利益率")), "50.00%||20.00%");
    EXPECT_EQ(column(QString("区分名")), QString("||受注"));
    EXPECT_EQ(column("ZEI_RITU"), "10%||");
}

TEST_F(CallUpList, ShiftShowsTheDeleteModeUntilAKeyComesUp) {
    showList();
    ui::SpeedButton& take = *list().SpeedButton8;
    harness().keyDown(ui::Key::ShiftKey, ui::Shift::ShiftKey);
    EXPECT_EQ(take.caption(), QString("見積削除"));
    EXPECT_EQ(take.fontColor(), ui::colors::Red);
    harness().keyUp('A');
    EXPECT_EQ(take.caption(), QString(" 読　　込 &V"));
    EXPECT_EQ(take.fontColor(), ui::colors::Blue);
    gDeleteAllowed = 0;
    harness().keyDown(ui::Key::ShiftKey, ui::Shift::ShiftKey);
    EXPECT_EQ(take.caption(), QString(" 読　　込 &V"));
}

TEST_F(CallUpList, ShiftDoubleClickDeletesTheHeaderAfterYes) {
    addHeader(1);
    addHeader(2);
    addStoredLine(2, 1);
    showList();
    // No keeps the header and the mode.
    harness().script().expectSystemBox(QString("確認"), QString("見積をを削除しますか？"),
                                       ui::ModalResult::No);
    harness().keyDown(ui::Key::ShiftKey, ui::Shift::ShiftKey);
    harness().doubleClickCell(*list().DBGrid10, 0, 0);
    EXPECT_EQ(listed().join(u','), "2,1");
    EXPECT_EQ(list().SpeedButton8->caption(), QString("見積削除"));
    harness().script().expectSystemBox(QString("確認"), QString("見積をを削除しますか？"),
                                       ui::ModalResult::Yes);
    harness().doubleClickCell(*list().DBGrid10, 0, 0);
    EXPECT_EQ(listed().join(u','), "1");
    EXPECT_EQ(list().SpeedButton8->caption(), QString(" 読　　込 &V"));
    EXPECT_TRUE(list().visible());
    EXPECT_EQ(testsupport::scalar(shared(),
                              "select count(*) from DAT_MITUMORI_H where M_NO=2 and E_DATE04=CURRENT_DATE"),
              "1");
    EXPECT_EQ(
        testsupport::scalar(shared(), "select count(*) from DAT_MITUMORI_M where M_NO=2 and E_DATE04 is null"),
        "1");
}

TEST_F(CallUpList, OnAnEmptyListTheTakeKeyDoesNothing) {
    addHeader(9, "E_DATE04", "'2025-01-01'");
    runLocal({"insert into M_2W (CNT, NAME01) values (1, 'kept')"});
    form().E_KOUJI_NAME->setText(QString("元の工事"));
    showList();
    ASSERT_TRUE(listed().isEmpty());
    list().SpeedButton8->click();
    list().SpeedButton8->setCaption(TForm_MITU_IN::kDeleteCaption);
    list().SpeedButton8->click();
    EXPECT_EQ(form().E_KOUJI_NAME->text(), QString("元の工事"));
    EXPECT_EQ(workLines("NAME01").join(u','), "kept");
    EXPECT_TRUE(list().visible());
    EXPECT_EQ(testsupport::scalar(shared(), "select count(*) from DAT_MITUMORI_H where E_DATE04=CURRENT_DATE"),
              "0");
}

}  // namespace
