// The branch register, the tax-rate table and the calendar, shown as the cover shows them.
#include <gtest/gtest.h>

#include <QCursor>

#include "lookup_fixture.h"
#include "lookups/branch_register.h"
#include "lookups/calendar.h"
#include "lookups/lookup_globals.h"
#include "lookups/tax_rates.h"
#include "ui/application.h"

namespace {

class Branches : public LookupFixture {
  protected:
    void SetUp() override {
        LookupFixture::SetUp();
        Form_SITEN_TOUROKU = harness().createForm<TForm_SITEN_TOUROKU>(QStringLiteral("Form_SITEN_TOUROKU"));
        setShared({"delete from LOOK_SITEN",
                   QStringLiteral(u"insert into LOOK_SITEN values (1, '本店', '代表 一郎', '100-0001', '東京都', '1-1', "
                                  u"'03-1111-1111', '03-1111-2222')"),
                   QStringLiteral(u"insert into LOOK_SITEN values (2, '横浜支店', '支店長', '220-0001', '横浜市', "
                                  u"'2-2', '045-111-1111', '045-111-2222')")});
    }
    QStringList rows() { return sharedColumn("select CD || ' ' || NAME from LOOK_SITEN order by CD"); }
    QStringList texts() {
        QStringList out;
        for (ui::Edit* e : {Form_SITEN_TOUROKU->Edit1, Form_SITEN_TOUROKU->Edit2, Form_SITEN_TOUROKU->Edit3,
                            Form_SITEN_TOUROKU->Edit4, Form_SITEN_TOUROKU->Edit5, Form_SITEN_TOUROKU->Edit6,
                            Form_SITEN_TOUROKU->E_TEL, Form_SITEN_TOUROKU->E_FAX})
            out << e->text();
        return out;
    }
    void show(const std::function<void()>& drive) {
        harness().script().expectForm("Form_SITEN_TOUROKU", [&](ui::Form& f) {
            drive();
            f.setModalResult(2);
        });
        Form_SITEN_TOUROKU->showModal();
    }
};

TEST_F(Branches, ADoubleClickLoadsTheRowAndEnterWalksTheEditsInTabOrder) {
    show([&] {
        EXPECT_EQ(focusedName(), "Edit1");
        Form_SITEN_TOUROKU->IBQuery1->setRecNo(2);
        harness().doubleClick(*Form_SITEN_TOUROKU->DBGrid1);
        EXPECT_EQ(texts(), QStringList({"2", QStringLiteral(u"横浜支店"), QStringLiteral(u"支店長"), "220-0001",
                                        QStringLiteral(u"横浜市"), "2-2", "045-111-1111", "045-111-2222"}));
        Form_SITEN_TOUROKU->Edit1->setFocus();
        QStringList walked;
        for (int i = 0; i < 8; ++i) {
            press(ui::Key::Return);
            walked << focusedName();
        }
        EXPECT_EQ(walked, QStringList({"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "E_TEL", "E_FAX", "Edit1"}));
        press(ui::Key::Up);
        EXPECT_EQ(focusedName(), "E_FAX");
        press(ui::Key::Down);
        EXPECT_EQ(focusedName(), "Edit1");
    });
}

TEST_F(Branches, RegisterReplacesTheCodesRowAndDeleteAsksFirst) {
    show([&] {
        Form_SITEN_TOUROKU->Edit1->setText("2");
        Form_SITEN_TOUROKU->Edit2->setText(QStringLiteral(u"川崎支店"));
        press(ui::Key::f(3));
        EXPECT_EQ(rows(), QStringList({QStringLiteral(u"1 本店"), QStringLiteral(u"2 川崎支店")}));
        EXPECT_EQ(sharedColumn("select coalesce(TEL, 'null') from LOOK_SITEN where CD = 2"), QStringList({""}));
        EXPECT_EQ(texts(), QStringList(8, QString()));
        // An empty name registers nothing.
        Form_SITEN_TOUROKU->Edit1->setText("3");
        press(ui::Key::f(3));
        EXPECT_EQ(rows().size(), 2);

        Form_SITEN_TOUROKU->Edit1->setText("1");
        harness().script().expectSystemBox(QStringLiteral(u"確認"), QStringLiteral(u"削除しますか？"), 7);
        press(ui::Key::f(4));
        EXPECT_EQ(rows().size(), 2);
        EXPECT_EQ(Form_SITEN_TOUROKU->Edit1->text(), "1");
        harness().script().expectSystemBox(QStringLiteral(u"確認"), QStringLiteral(u"削除しますか？"), 6);
        Form_SITEN_TOUROKU->DBGrid1->setFocus();  // F4 works from the grid too
        press(ui::Key::f(4));
        EXPECT_EQ(rows(), QStringList({QStringLiteral(u"2 川崎支店")}));
    });
}

TEST_F(Branches, ANameIsCutTo400PixelsWhenTheEditIsLeft) {
    show([&] {
        Form_SITEN_TOUROKU->Edit2->setFocus();
        Form_SITEN_TOUROKU->Edit2->setText(QString(30, QChar(0x3042)));  // 30 × "あ"
        press(ui::Key::Return);
        EXPECT_EQ(Form_SITEN_TOUROKU->Edit2->text(), QString(25, QChar(0x3042)));
    });
}

TEST_F(Branches, ARefusedRegisterKeepsTheOldRowAndWhatWasTyped) {
    show([&] {
        Form_SITEN_TOUROKU->Edit1->setText("2");
        Form_SITEN_TOUROKU->Edit2->setText(QStringLiteral(u"川崎支店"));
        Form_SITEN_TOUROKU->E_TEL->setText("044-1111-2222-3333");  // wider than its column
        harness().script().expectError("string right truncation");
        press(ui::Key::f(3));
        EXPECT_EQ(rows(), QStringList({QStringLiteral(u"1 本店"), QStringLiteral(u"2 横浜支店")}));
        EXPECT_EQ(Form_SITEN_TOUROKU->Edit2->text(), QStringLiteral(u"川崎支店"));
        EXPECT_TRUE(Form_SITEN_TOUROKU->IBQuery1->active());
    });
}

// ---------------------------------------------------------------------------------------------------------

class TaxRates : public LookupFixture {
  protected:
    void SetUp() override {
        LookupFixture::SetUp();
        FROM_TAX_RATE = harness().createForm<TFROM_TAX_RATE>(QStringLiteral("FROM_TAX_RATE"));
    }
    // In stored order; the rates as whole numbers.
    QStringList stored() {
        form().IBTransaction1->setActive(false);
        form().IBTransaction1->setActive(true);
        return sharedColumn("select coalesce(cast(E_DATE01 as varchar(12)), '-') || ' ' || cast(RATE as integer) "
                            "|| ' ' || coalesce(cast(E_DATE02 as varchar(12)), '-') from LOOK_TAX_RATE");
    }
    QStringList shown() {
        QStringList out;
        db::Table& t = *FROM_TAX_RATE->IBTable1;
        if (!t.active()) return out;
        for (t.first(); !t.eof(); t.next())
            out << t.fieldByName("E_DATE01").asDateTime().toQDate().toString("yyyy/MM/dd") + ' ' +
                       t.fieldByName("RATE").asString();
        out.sort();
        return out;
    }
    void append(int y, int m, int d, double rate) {
        db::Table& t = *FROM_TAX_RATE->IBTable1;
        t.append();
        t.fieldByName("E_DATE01").setDateTime(text::DateTime::fromYmd(y, m, d));
        t.fieldByName("RATE").setFloat(rate);
        t.post();
    }
    int show(const std::function<void()>& drive) {
        harness().script().expectForm("FROM_TAX_RATE", [&](ui::Form&) { drive(); });
        return FROM_TAX_RATE->showModal();
    }
};

TEST_F(TaxRates, AMissingTableIsMadeWithItsFirstRateAndRegisterWritesInDateOrder) {
    setShared({"DROP TABLE LOOK_TAX_RATE"});
    EXPECT_EQ(show([&] {
                  EXPECT_EQ(shown(), QStringList({"2014/04/01 8"}));
                  append(2019, 10, 1, 10);
                  append(1997, 4, 1, 5);
                  append(2019, 10, 1, 10);  // one row per start date
                  harness().click(*FROM_TAX_RATE->SpeedButton1);
              }),
              1);
    EXPECT_EQ(stored(), QStringList({"1997-04-01 5 -", "2014-04-01 8 -", "2019-10-01 10 -"}));
}

TEST_F(TaxRates, EditsClosedByTheCloseBoxLeaveTheTableAsItWas) {
    setShared({"delete from LOOK_TAX_RATE", "insert into LOOK_TAX_RATE values ('2019-10-01', '2020-01-01', 10)"});
    show([&] {
        append(2030, 1, 1, 12);
        harness().closeBox(*FROM_TAX_RATE);
    });
    EXPECT_EQ(stored(), QStringList({"2019-10-01 10 2020-01-01"}));
    show([&] {
        EXPECT_EQ(shown(), QStringList({"2019/10/01 10"}));
        harness().closeBox(*FROM_TAX_RATE);
    });
    EXPECT_EQ(stored(), QStringList({"2019-10-01 10 2020-01-01"}));
}

TEST_F(TaxRates, AFailedRewriteLeavesTheStoredRatesAndTheNextRegisterStartsFromTheGrid) {
    setShared({"delete from LOOK_TAX_RATE", "insert into LOOK_TAX_RATE (E_DATE01, RATE) values ('2019-10-01', 10)"});
    show([&] {
        append(2030, 1, 1, 12);
        // Another workstation holds the stored row: the rewrite cannot delete it.
        shared().sql().setText("update LOOK_TAX_RATE set RATE = 10");
        shared().execSQL();
        harness().script().expectError("");
        harness().click(*FROM_TAX_RATE->SpeedButton1);
        EXPECT_EQ(FROM_TAX_RATE->modalResult(), 0);
        shared().sql().setText("COMMIT");
        shared().execSQL();
        EXPECT_EQ(stored(), QStringList({"2019-10-01 10 -"}));
        // The grid holds the stored rows again, in a new transaction: the next register does not meet the
        // snapshot of the failed one.
        EXPECT_EQ(shown(), QStringList({"2019/10/01 10"}));
        append(2030, 1, 1, 12);
        harness().click(*FROM_TAX_RATE->SpeedButton1);
    });
    EXPECT_EQ(stored(), QStringList({"2019-10-01 10 -", "2030-01-01 12 -"}));
}

// ---------------------------------------------------------------------------------------------------------

class Calendar : public LookupFixture {
  protected:
    void SetUp() override {
        LookupFixture::SetUp();
        ui::Screen::instance().setSize(1600, 1000);
        Form_calen = harness().createForm<TForm_calen>(QStringLiteral("Form_calen"));
        gCalendarYear = gCalendarMonth = gCalendarDay = 0;
        Form_calen->DateTimePicker1->setDate(text::DateTime::fromYmd(2024, 2, 29));
    }
    int show(const std::function<void(ui::Form&)>& drive) {
        harness().script().expectForm("Form_calen", [&](ui::Form& f) { drive(f); });
        return Form_calen->showModal();
    }
};

TEST_F(Calendar, OpensOnTheStartDateWithItsCornerAtThePointerAndOkGivesTheDayPicked) {
    QCursor::setPos(900, 700);
    EXPECT_EQ(show([&](ui::Form& f) {
                  EXPECT_EQ(f.left() + f.width(), 900);
                  EXPECT_EQ(f.top() + f.height(), 700);
                  EXPECT_TRUE(f.topmost());
                  EXPECT_EQ(Form_calen->MonthCalendar1->date().value(), text::DateTime::fromYmd(2024, 2, 29).value());
                  Form_calen->MonthCalendar1->setDate(text::DateTime::fromYmd(2024, 3, 1));
                  harness().click(*Form_calen->BitBtn1);
              }),
              1);
    EXPECT_EQ(gCalendarYear, 2024);
    EXPECT_EQ(gCalendarMonth, 3);
    EXPECT_EQ(gCalendarDay, 1);
    EXPECT_EQ(Form_calen->DateTimePicker1->date().value(), text::DateTime::fromYmd(2024, 3, 1).value());
}

TEST_F(Calendar, EnterAtOnceIsOkOnTheStartDateAndEscapeChangesNothing) {
    QCursor::setPos(100, 100);  // nearer the corner than the dialog is large
    EXPECT_EQ(show([&](ui::Form& f) {
                  EXPECT_EQ(f.left(), 50);
                  EXPECT_EQ(f.top(), 50);
                  press(ui::Key::Return);
              }),
              1);
    EXPECT_EQ(gCalendarDay, 29);
    EXPECT_EQ(show([&](ui::Form&) {
                  Form_calen->MonthCalendar1->setDate(text::DateTime::fromYmd(2025, 1, 2));
                  press(ui::Key::Escape);
              }),
              2);
    EXPECT_EQ(gCalendarMonth, 2);
    EXPECT_EQ(gCalendarDay, 29);
    EXPECT_EQ(Form_calen->DateTimePicker1->date().value(), text::DateTime::fromYmd(2024, 2, 29).value());
}

TEST_F(Calendar, ItsCreationMakesEveryHintShowAtOnceFor20Seconds) {
    EXPECT_EQ(harness().app().hintPause(), 0);
    EXPECT_EQ(harness().app().hintHidePause(), 20000);
}

}  // namespace
