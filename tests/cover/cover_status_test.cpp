// The status and lock boxes and the hint switch.
#include <gtest/gtest.h>

#include "common/testing/message_script.h"
#include "cover_fixture.h"
#include "ui/qt_print.h"

namespace {

const QString kUnlock = QStringLiteral(u"ロックを解除してよろしいですか？");

// Estimate 7 stored locked, in a live and a deleted version; the cover shows it locked.
class CoverLock : public CoverFixture {
  protected:
    void SetUp() override {
        CoverFixture::SetUp();
        runShared({"INSERT INTO DAT_MITUMORI_H (M_NO,KU_ROCK) VALUES (7,1)",
                   "INSERT INTO DAT_MITUMORI_H (M_NO,KU_ROCK,E_DATE04) VALUES (7,1,DATE '2024-01-01')",
                   "INSERT INTO DAT_MITUMORI_H (M_NO,KU_ROCK) VALUES (8,1)"});
        form().E_MITU_NO->setText("7");
        lock().setItemIndex(1);
        lock().setFontColor(ui::colors::Red);
    }
    ui::ComboBox& lock() { return *form().ComboBox2; }
    QStringList locks() {
        return sharedColumn("select coalesce(KU_ROCK,0) from DAT_MITUMORI_H order by M_NO,E_DATE04");
    }
};

TEST_F(CoverLock, UnlockingAfterYesClearsTheLockOfEveryHeaderOfTheNumber) {
    common::testing::expectMessage(harness().script(), kUnlock, 1);
    harness().pickItem(lock(), 0);
    EXPECT_EQ(lock().fontColor(), ui::colors::Blue);
    EXPECT_EQ(locks(), QStringList({"0", "0", "1"}));
}

TEST_F(CoverLock, AnsweringNoKeepsTheStoredLock) {
    common::testing::expectMessage(harness().script(), kUnlock, 2);
    harness().pickItem(lock(), 0);
    EXPECT_EQ(lock().text(), QStringLiteral(u"編集中"));
    EXPECT_EQ(lock().fontColor(), ui::colors::Blue);
    EXPECT_EQ(locks(), QStringList({"1", "1", "1"}));
}

TEST_F(CoverLock, PickingEditingAgainAsksAgainButClosingTheListUnpickedDoesNot) {
    lock().setItemIndex(0);
    harness().pickItem(lock(), -1);
    EXPECT_EQ(locks(), QStringList({"1", "1", "1"}));
    common::testing::expectMessage(harness().script(), kUnlock, 1);
    harness().pickItem(lock(), 0);
    EXPECT_EQ(locks(), QStringList({"0", "0", "1"}));
}

TEST_F(CoverLock, TypingIntoTheBoxAsksNothing) {
    harness().click(lock());
    harness().commitText(QStringLiteral(u"編集中"));
    EXPECT_EQ(locks(), QStringList({"1", "1", "1"}));
}

TEST_F(CoverLock, PickingTheLockStoresNothingAndTurnsRed) {
    lock().setItemIndex(0);
    lock().setFontColor(ui::colors::Blue);
    harness().pickItem(lock(), 1);
    EXPECT_EQ(lock().fontColor(), ui::colors::Red);
    EXPECT_EQ(locks(), QStringList({"1", "1", "1"}));
}

TEST_F(CoverLock, ACoverWithoutANumberAsksNothing) {
    form().E_MITU_NO->setText("");
    harness().pickItem(lock(), 0);
    EXPECT_EQ(lock().fontColor(), ui::colors::Blue);
    EXPECT_EQ(locks(), QStringList({"1", "1", "1"}));
}

TEST_F(CoverLock, AStatusChangeRenewsTheSharedConnection) {
    db::Query& q = shared();
    q.close();
    q.sql().setText("select * from DAT_MITUMORI_H");
    q.open();
    harness().pickItem(*form().ComboBox1, 1);
    EXPECT_EQ(form().ComboBox1->text(), QStringLiteral(u"受注"));
    EXPECT_FALSE(q.active());
    EXPECT_TRUE(form().IBDatabase1->connected());
    EXPECT_TRUE(form().IBTransaction1->active());
}

TEST_F(CoverLock, AStatusChangeWithTheSharedDatabaseUnreachableSaysNothing) {
    const QString shared = form().IBDatabase1->databaseName();
    form().IBDatabase1->disconnect();
    form().IBDatabase1->setDatabaseName("../missing/TKMO.FDB");
    harness().pickItem(*form().ComboBox1, 2);
    EXPECT_EQ(form().ComboBox1->text(), QStringLiteral(u"無効"));
    EXPECT_FALSE(form().IBDatabase1->connected());
    form().IBDatabase1->setDatabaseName(shared);
}

TEST_F(CoverFixture, TheHintSwitchTurnsTheCoverTooltipsOffAndOn) {
    harness().click(*form().CheckBox1);
    EXPECT_TRUE(form().CheckBox1->checked());
    EXPECT_FALSE(form().E_TOKUISAKI_NAME->showHint());
    EXPECT_EQ(form().E_BIKOU9->hint(), QString());
    EXPECT_TRUE(form().E_K_NO->showHint());
    harness().click(*form().CheckBox1);
    EXPECT_TRUE(form().E_TOKUISAKI_NAME->showHint());
    EXPECT_EQ(
        form().E_BIKOU9->hint(),
        QStringLiteral(
            u"その他見積条件を入力します。空白でEnter又はダブルクリックでメモ参照画面から選択できます。"));
    EXPECT_FALSE(form().E_BIKOU10->showHint());
}

}  // namespace
