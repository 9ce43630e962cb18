// The stock phrases over a shared list and the local copy, shown as the cover and the sheets show them.
#include <gtest/gtest.h>

#include "common/message_form.h"
#include "lookup_fixture.h"
#include "lookups/lookup_globals.h"
#include "lookups/stock_phrases.h"

namespace {

class Phrases : public LookupFixture {
  protected:
    void SetUp() override {
        LookupFixture::SetUp();
        Form_memo = harness().createForm<TForm_memo>(QStringLiteral("Form_memo"));
        gMemoText.clear();
        setShared({"delete from LOOK_MEMO", "insert into LOOK_MEMO (CD, NAME, CNT) values (205, 'A', 0)",
                   "insert into LOOK_MEMO (CD, NAME, CNT) values (205, 'B', 1)",
                   "insert into LOOK_MEMO (CD, NAME, CNT) values (205, 'C', 3)",
                   "insert into LOOK_MEMO (CD, NAME, CNT) values (206, 'other list', 0)"});
    }
    // The grid's rows as "number phrase" ("4 " for a blank row).
    QStringList shown() {
        QStringList out;
        db::Table& t = *Form_memo->IBTable1;
        const int at = t.recNo();
        for (t.first(); !t.eof(); t.next())
            out << t.fieldByName("CNT").asString() + ' ' + t.fieldByName("NAME").asString();
        t.setRecNo(at);
        return out;
    }
    QStringList stored(int list) {
        return sharedColumn(QStringLiteral("select NAME from LOOK_MEMO where CD = %1 order by CNT").arg(list));
    }
    int show(const QString& list, const std::function<void()>& drive) {
        Form_memo->Edit2->setText(list);
        harness().script().expectForm("Form_memo", [&](ui::Form&) { drive(); });
        return Form_memo->showModal();
    }
    void setPhrase(int row, const QString& text) {
        db::Table& t = *Form_memo->IBTable1;
        t.setRecNo(row);
        t.edit();
        t.fieldByName("NAME").setString(text);
    }
    void setNumber(int row, int number) {
        db::Table& t = *Form_memo->IBTable1;
        t.setRecNo(row);
        t.edit();
        t.fieldByName("CNT").setInteger(number);
        t.post();
    }
    static QStringList blanks(int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i) out << QString::number(i) + ' ';
        return out;
    }
};

TEST_F(Phrases, APhraseTypedIntoABlankRowIsStoredByCancelAndListedNextTime) {
    EXPECT_EQ(show("205",
                   [&] {
                       EXPECT_EQ(shown(), QStringList({"1 A", "2 B", "3 C"}) + blanks(4, 13));
                       EXPECT_EQ(focusedName(), "DBGrid1");
                       EXPECT_EQ(Form_memo->DBGrid1->selectedIndex(), 1);
                       setPhrase(4, "D");
                       harness().click(*Form_memo->BitBtn1);
                   }),
              2);
    EXPECT_EQ(stored(205), QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(stored(206), QStringList({"other list"}));
    show("205", [&] {
        EXPECT_EQ(shown(), QStringList({"1 A", "2 B", "3 C", "4 D"}) + blanks(5, 14));
        press(ui::Key::Escape);
    });
    // The numbers stored are the positions among the rows read, gaps where empty ones were left out.
    EXPECT_EQ(sharedColumn("select CNT from LOOK_MEMO where CD = 205 order by CNT"),
              QStringList({"0", "1", "2", "3"}));
}

TEST_F(Phrases, RenumberingReordersAndAClearedPhraseIsGone) {
    show("205", [&] {
        setNumber(1, 3);
        setNumber(3, 1);
        setPhrase(2, QString());
        press(ui::Key::Escape);
    });
    EXPECT_EQ(stored(205), QStringList({"C", "A"}));
    show("205", [&] {
        EXPECT_EQ(shown(), QStringList({"1 C", "2 A"}) + blanks(3, 12));
        press(ui::Key::Escape);
    });
}

TEST_F(Phrases, OkGivesTheCurrentPhraseAndEnterWhileTypingStoresAndPicksIt) {
    EXPECT_EQ(show("205",
                   [&] {
                       Form_memo->IBTable1->setRecNo(2);
                       press(ui::Key::Return);
                   }),
              1);
    EXPECT_EQ(gMemoText, "B");
    EXPECT_EQ(show("205",
                   [&] {
                       Form_memo->IBTable1->setRecNo(5);
                       Form_memo->DBGrid1->setSelectedIndex(1);
                       type("E");
                       press(ui::Key::Return);
                   }),
              1);
    EXPECT_EQ(gMemoText, "E");
    EXPECT_EQ(stored(205), QStringList({"A", "B", "C", "E"}));
    // OK on a blank row gives an empty phrase.
    EXPECT_EQ(show("205",
                   [&] {
                       Form_memo->IBTable1->last();
                       harness().click(*Form_memo->BitBtn2);
                   }),
              1);
    EXPECT_EQ(gMemoText, "");
}

TEST_F(Phrases, ShiftShowsTheDeleteWhichRemovesEveryOccurrenceAfterYes) {
    setShared({"insert into LOOK_MEMO (CD, NAME, CNT) values (205, 'B', 5)"});
    show("205", [&] {
        EXPECT_TRUE(Form_memo->BitBtn1->visible());
        press(ui::Key::ShiftKey);
        EXPECT_FALSE(Form_memo->BitBtn1->visible());
        EXPECT_TRUE(Form_memo->SpeedButton1->visible());
        Form_memo->IBTable1->setRecNo(2);
        harness().script().expectForm("MASSAGE_FORM", [](ui::Form& f) { f.setModalResult(2); });
        harness().click(*Form_memo->SpeedButton1);
        EXPECT_EQ(stored(205), QStringList({"A", "B", "C", "B"}));  // "no" keeps it
        EXPECT_TRUE(Form_memo->BitBtn1->visible());
        press(ui::Key::ShiftKey);
        Form_memo->IBTable1->setRecNo(2);
        harness().script().expectForm("MASSAGE_FORM", [](ui::Form& f) {
            EXPECT_TRUE(MASSAGE_FORM->LABEL->caption().contains(QStringLiteral(u"摘要マスターを削除しますか？")));
            f.setModalResult(1);
        });
        harness().click(*Form_memo->SpeedButton1);
        EXPECT_EQ(stored(205), QStringList({"A", "C"}));
        EXPECT_EQ(shown(), QStringList({"1 A", "2 C"}) + blanks(3, 12));
        press(ui::Key::Escape);
    });
    EXPECT_EQ(stored(205), QStringList({"A", "C"}));
}

TEST_F(Phrases, AFailedWriteBackIsShownOnceAndLeavesTheSharedListAsItWas) {
    // A shared column narrower than the phrase typed: its insert is refused.
    setShared({"DROP TABLE LOOK_MEMO"});
    setShared({"CREATE TABLE LOOK_MEMO (CD SMALLINT NOT NULL, NAME VARCHAR(12), CNT SMALLINT, T_CD_1 INTEGER, "
               "T_CD_2 INTEGER, KEY1 VARCHAR(40))"});
    setShared({"insert into LOOK_MEMO (CD, NAME, CNT) values (205, 'A', 0)",
               "insert into LOOK_MEMO (CD, NAME, CNT) values (205, 'B', 1)",
               "insert into LOOK_MEMO (CD, NAME, CNT) values (205, 'C', 2)"});
    harness()
        .script()
        .expectForm("Form_memo",
                    [&](ui::Form&) {
                        setPhrase(1, "A changed");
                        setPhrase(4, "far too long for the list");
                        press(ui::Key::Escape);
                    })
        .expectError("string right truncation");
    Form_memo->Edit2->setText("205");
    Form_memo->showModal();
    EXPECT_EQ(stored(205), QStringList({"A", "B", "C"}));
    EXPECT_FALSE(form().IBTransaction1->inAtomicScope());
}

TEST_F(Phrases, AListIdThatIsNoNumberReadsAsListZero) {
    setShared({"insert into LOOK_MEMO (CD, NAME, CNT) values (0, 'zero', 0)"});
    show("abc", [&] {
        EXPECT_EQ(shown(), QStringList({"1 zero"}) + blanks(2, 11));
        press(ui::Key::Escape);
    });
    EXPECT_EQ(stored(0), QStringList({"zero"}));
}

}  // namespace
