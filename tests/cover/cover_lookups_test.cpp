// The cover's lookups: customer, construction name, staff, stock phrases, calendar and branch, each opened
// by Enter in an empty field or a double-click, writing only on OK and moving on after Enter.
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

#include <QDate>

#include "cover/cover_lookups.h"
#include "cover_fixture.h"
#include "db/query.h"
#include "lookups/branch_register.h"
#include "lookups/lookup_globals.h"
#include "lookups/reference_list.h"
#include "lookups/staff_search.h"
#include "schema/schema.h"
#include "ui/date_picker.h"
#include "ui/edit.h"
#include "ui/qt_print.h"

namespace {

using ui::Key;
using Dialog = std::function<void(ui::Form&)>;

Dialog answer(int result, std::function<void()> before = nullptr) {
    return [result, before](ui::Form& f) {
        if (before) before();
        f.setModalResult(result);
    };
}

TEST(ConstructionName, ThePhraseAloneForACompanyElseTheCustomerAndSama) {
    const QString phrase = QStringLiteral(u"邸新築工事");
    const struct {
        QString customer, phrase;
        std::optional<QString> written;
    } cases[] = {
        {QStringLiteral(u"山田"), phrase, QStringLiteral(u"山田 様 邸新築工事")},
        {QStringLiteral(u"山田建設"), phrase, phrase},
        {QStringLiteral(u"㈱山田"), phrase, phrase},
        {QStringLiteral(u"山田株"), phrase, phrase},
        {QStringLiteral(u"(有)山田"), phrase, phrase},
        {QStringLiteral(u"（有）山田"), phrase, QStringLiteral(u"（有）山田 様 邸新築工事")},
        {QStringLiteral(u"山田組"), phrase, phrase},
        {QString(), phrase, QStringLiteral(u" 様 邸新築工事")},
        {QStringLiteral(u"山田"), QString(), QStringLiteral(u"山田 様 ")},
        {QStringLiteral(u"山田工務店"), QString(), QString()},
        {QString(), QString(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cover::constructionNameFor(c.customer, c.phrase), c.written) << c.customer.toStdString();
}

// Stand-ins of the lookup dialogs with the inputs the cover writes.
class PhraseList : public ui::Form {
  public:
    PhraseList() { Edit2 = new ui::Edit(this, QStringLiteral("Edit2")); }
    ui::Edit* Edit2;
};
class Calendar : public ui::Form {
  public:
    Calendar() { DateTimePicker1 = new ui::DatePicker(this, QStringLiteral("DateTimePicker1")); }
    ui::DatePicker* DateTimePicker1;
};

class CoverLookups : public CoverFixture {
  protected:
    void SetUp() override {
        CoverFixture::SetUp();
        Form_tantou_sel = harness().createForm<TForm_tantou_sel>(QStringLiteral("Form_tantou_sel"));
        harness().createForm<ui::Form>(QStringLiteral("KYAKU_SEL"));
        memo = harness().createForm<PhraseList>(QStringLiteral("Form_memo"));
        calendar = harness().createForm<Calendar>(QStringLiteral("Form_calen"));
        Form_kouzou_sel = harness().createForm<TForm_kouzou_sel>(QStringLiteral("Form_kouzou_sel"));
        gStaffSalesOnly = gStaffEstimatorsOnly = 0;
    }
    void TearDown() override {
        Form_kouzou_sel = nullptr;
        Form_tantou_sel = nullptr;
        CoverFixture::TearDown();
    }
    // The masters without the demo rows (a table the session has read cannot be dropped later).
    void emptyMasters() { runShared({"DELETE FROM MAS_TOKUI", "DELETE FROM MAS_SYAIN", "DELETE FROM LOOK_SITEN"}); }
    void enterIn(ui::Edit& e) {
        harness().click(e);
        press(Key::Return);
    }
    void expect(const char* dialog, Dialog d) { harness().script().expectForm(QString::fromLatin1(dialog), d); }

    PhraseList* memo = nullptr;
    Calendar* calendar = nullptr;
};

// --- Customer ---

TEST_F(CoverLookups, ACustomerPickWritesTheNameAndCodeAndEnterMovesOn) {
    emptyMasters();
    runShared({"INSERT INTO MAS_TOKUI (T_CD,T_NAME01,T_NAME02) VALUES (7,'山田工務店','本社')"});
    expect("KYAKU_SEL", [this](ui::Form& f) {
        EXPECT_EQ(f.left(), form().left() + 100);
        EXPECT_EQ(f.top(), form().top() + 100);
        gCustomerCode = "7";
        gCustomerName01 = QStringLiteral(u"山田工務店");
        gCustomerName02 = QStringLiteral(u"本社");
        f.setModalResult(ui::ModalResult::Ok);
    });
    enterIn(*form().E_TOKUISAKI_NAME);
    EXPECT_EQ(form().E_TOKUISAKI_NAME->text(), QStringLiteral(u"山田工務店 本社"));
    EXPECT_EQ(form().E_TC->text(), "7");
    EXPECT_EQ(focusedName(), "E_KOUJI_NAME");

    // A filled name: Enter opens nothing and moves on; a double-click replaces name and code.
    enterIn(*form().E_TOKUISAKI_NAME);
    EXPECT_EQ(focusedName(), "E_KOUJI_NAME");
    expect("KYAKU_SEL", answer(ui::ModalResult::Ok, [] {
               gCustomerCode = "8";
               gCustomerName01 = QStringLiteral(u"佐藤");
               gCustomerName02.clear();
           }));
    harness().doubleClick(*form().E_TOKUISAKI_NAME);
    EXPECT_EQ(form().E_TOKUISAKI_NAME->text(), QStringLiteral(u"佐藤"));
    EXPECT_EQ(form().E_TC->text(), "8");
    EXPECT_EQ(focusedName(), "E_TOKUISAKI_NAME");

    // Cancel writes nothing.
    expect("KYAKU_SEL", answer(ui::ModalResult::Cancel, [] { gCustomerName01 = "x"; }));
    harness().doubleClick(*form().E_TOKUISAKI_NAME);
    EXPECT_EQ(form().E_TOKUISAKI_NAME->text(), QStringLiteral(u"佐藤"));
    EXPECT_EQ(form().E_TC->text(), "8");
}

TEST_F(CoverLookups, AnEmptyMasterOpensNoDialogAndSaysNothing) {
    emptyMasters();
    runShared({"INSERT INTO MAS_TOKUI (T_CD,T_NAME01,E_DATE04) VALUES (7,'gone',DATE '2020-01-01')",
               "INSERT INTO MAS_SYAIN (CD,NAME,KU_E,KU_S,DATE_02) VALUES (1,'retired',1,1,DATE '2020-01-01')"});
    enterIn(*form().E_TOKUISAKI_NAME);
    EXPECT_EQ(focusedName(), "E_KOUJI_NAME");
    harness().doubleClick(*form().E_TOKUISAKI_NAME);
    harness().doubleClick(*form().E_EIGYOU);
    enterIn(*form().E_SEKISAN);
    EXPECT_EQ(focusedName(), "E_KUBUN11");
    EXPECT_EQ(gStaffSalesOnly + gStaffEstimatorsOnly, 0);
    EXPECT_TRUE(harness().driver().errorsShown().isEmpty());
}

TEST_F(CoverLookups, ADatabaseErrorInALookupIsShownOnceAndTheFieldKeepsItsText) {
    runShared({"DROP TABLE MAS_TOKUI"});
    form().E_TOKUISAKI_NAME->setText(QStringLiteral(u"山田"));
    harness().script().expectError("MAS_TOKUI");
    harness().doubleClick(*form().E_TOKUISAKI_NAME);
    EXPECT_EQ(harness().driver().errorsShown().size(), 1);
    EXPECT_EQ(form().E_TOKUISAKI_NAME->text(), QStringLiteral(u"山田"));
}

// --- Construction name ---

TEST_F(CoverLookups, AConstructionNamePhraseFollowsTheCustomer) {
    form().E_TOKUISAKI_NAME->setText(QStringLiteral(u"山田"));
    expect("Form_memo", [this](ui::Form& f) {
        EXPECT_EQ(memo->Edit2->text(), "101");
        EXPECT_EQ(f.left(), form().left() + form().E_TOKUISAKI_NAME->left() + 10);
        EXPECT_EQ(f.top(), form().top() + form().E_TOKUISAKI_NAME->top());
        gMemoText = QStringLiteral(u"邸新築工事");
        f.setModalResult(ui::ModalResult::Ok);
    });
    enterIn(*form().E_KOUJI_NAME);
    EXPECT_EQ(form().E_KOUJI_NAME->text(), QStringLiteral(u"山田 様 邸新築工事"));
    EXPECT_EQ(focusedName(), "E_KOUJI_BASYO");
    // A filled name: a double-click does nothing at all, Enter only moves on.
    harness().doubleClick(*form().E_KOUJI_NAME);
    enterIn(*form().E_KOUJI_NAME);
    EXPECT_EQ(focusedName(), "E_KOUJI_BASYO");
    EXPECT_EQ(form().E_KOUJI_NAME->text(), QStringLiteral(u"山田 様 邸新築工事"));
}

// --- Staff ---

TEST_F(CoverLookups, StaffPicksListOnlyInServiceStaffOfTheFieldsRole) {
    emptyMasters();
    runShared({"INSERT INTO MAS_SYAIN (CD,NAME,KU_E,KU_S,DATE_02) VALUES (1,'retired sales',1,0,DATE '2020-01-01')",
               "INSERT INTO MAS_SYAIN (CD,NAME,KU_E,KU_S) VALUES (2,'estimator',0,1)"});
    // No sales member in service: nothing opens, no flag stays set.
    harness().doubleClick(*form().E_EIGYOU);
    EXPECT_EQ(gStaffSalesOnly, 0);
    expect("Form_tantou_sel", [this](ui::Form& f) {
        EXPECT_EQ(gStaffEstimatorsOnly, 1);
        EXPECT_EQ(gStaffSalesOnly, 0);
        gStaffCode = "2";
        gStaffName = "estimator";
        f.setModalResult(ui::ModalResult::Ok);
    });
    enterIn(*form().E_SEKISAN);
    EXPECT_EQ(form().E_SEKISAN->text(), "estimator");
    EXPECT_EQ(form().E_TANTOUCD_2->text(), "2");
    EXPECT_EQ(focusedName(), "E_KUBUN11");

    // A filled staff field: Enter opens nothing and moves on.
    enterIn(*form().E_SEKISAN);
    EXPECT_EQ(focusedName(), "E_KUBUN11");
}

TEST_F(CoverLookups, EmptyingAStaffNameEmptiesItsCodeOvertypingKeepsIt) {
    for (auto [name, code] : {std::pair{form().E_EIGYOU, form().E_TANTOUCD_1},
                              std::pair{form().E_SEKISAN, form().E_TANTOUCD_2}}) {
        name->setText("a");
        code->setText("5");
        typeInto(*name, "b");
        EXPECT_EQ(code->text(), "5") << name->name().toStdString();
        name->setText(QString());
        EXPECT_EQ(code->text(), QString()) << name->name().toStdString();
    }
}

// --- Stock phrases ---

struct PhraseRow {
    const char* name;
    const char* line;
    const char* before;
    bool doubleClick;        // else Enter
    std::optional<int> answer;  // the dialog's answer; nothing: no dialog opens
    const char* listId;
    const char* after;
    const char* focused;
};
void PrintTo(const PhraseRow& r, std::ostream* os) { *os << r.name; }

class Phrases : public CoverLookups, public ::testing::WithParamInterface<PhraseRow> {};

TEST_P(Phrases, OpenTheLinesListAndMoveOnAsTheLineSays) {
    const PhraseRow& r = GetParam();
    auto* line = ui::componentAs<ui::Edit>(form().findComponent(QString::fromLatin1(r.line)));
    ASSERT_TRUE(line);
    line->setText(QString::fromUtf8(r.before));
    harness().click(*line);
    if (r.answer)
        expect("Form_memo", [&](ui::Form&) {
            EXPECT_EQ(memo->Edit2->text(), r.listId);
            gMemoText = QStringLiteral(u"新しい句");
            memo->setModalResult(*r.answer);
        });
    if (r.doubleClick)
        harness().doubleClick(*line);
    else
        press(Key::Return);
    EXPECT_EQ(line->text(), QString::fromUtf8(r.after));
    EXPECT_EQ(focusedName(), r.focused);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Phrases,
    ::testing::Values(
        PhraseRow{"EnterInAnEmptyLineCancelled", "E_BIKOU9", "", false, ui::ModalResult::Cancel, "206", "",
                  "E_BIKOU10"},
        PhraseRow{"EnterInAFilledLineOnlyMovesOn", "E_BIKOU22", "x", false, std::nullopt, "", "x", "E_BIKOU1"},
        PhraseRow{"EnterInTheLastLine", "E_BIKOU26", "x", false, std::nullopt, "", "x", "E_KIN_02"},
        PhraseRow{"DoubleClickReplacesAFilledOutlineLine", "E_BIKOU5", "old", true, ui::ModalResult::Ok, "205",
                  "新しい句", "E_BIKOU6"},
        PhraseRow{"DoubleClickOnAFilledPeriodDoesNothing", "E_BIKOU3", "old", true, std::nullopt, "", "old",
                  "E_BIKOU3"},
        PhraseRow{"DoubleClickOnARemarkKeepsTheFocus", "E_BIKOU2", "old", true, ui::ModalResult::Ok, "202",
                  "新しい句", "E_BIKOU2"},
        PhraseRow{"ValidityAndPeriodShareTheirList", "E_YUKOUKIGEN", "", false, ui::ModalResult::Ok, "203",
                  "新しい句", "E_EIGYOU"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoverLookups, PhraseListsStandAtTheirAnchors) {
    const auto at = [this](ui::Edit* anchor, int shift) {
        return std::pair{form().left() + anchor->left() + shift, form().top() + anchor->top()};
    };
    for (auto [line, where] : {std::pair{form().E_BIKOU20, at(form().E_BIKOU3, 0)},
                               std::pair{form().E_BIKOU3, at(form().E_BIKOU3, 0)},
                               std::pair{form().E_KOUJI_BASYO, at(form().E_KOUJI_BASYO, 10)}}) {
        expect("Form_memo", [where](ui::Form& f) {
            EXPECT_EQ(std::pair(f.left(), f.top()), where);
            f.setModalResult(ui::ModalResult::Cancel);
        });
        harness().doubleClick(*line);
    }
}

// --- Calendar ---

TEST_F(CoverLookups, TheCalendarOpensOnTheDateOrTodayAndOkWritesThePick) {
    form().NEN01->setText("2024");
    form().TUKI01->setText("3");
    form().HI01->setText(QString());
    expect("Form_calen", [this](ui::Form& f) {
        EXPECT_EQ(calendar->DateTimePicker1->date().toQDate(), QDate::currentDate());
        gCalendarYear = 2023;
        gCalendarMonth = 11;
        gCalendarDay = 5;
        f.setModalResult(ui::ModalResult::Ok);
    });
    harness().doubleClick(*form().HI01);
    EXPECT_EQ(QStringList({form().NEN01->text(), form().TUKI01->text(), form().HI01->text()}),
              QStringList({"2023", "11", "5"}));

    expect("Form_calen", [this](ui::Form& f) {
        EXPECT_EQ(calendar->DateTimePicker1->date().toQDate(), QDate(2023, 11, 5));
        gCalendarYear = 2000;
        f.setModalResult(ui::ModalResult::Cancel);
    });
    harness().doubleClick(*form().NEN01);
    EXPECT_EQ(form().NEN01->text(), "2023");
}

// --- Branch ---

TEST_F(CoverLookups, ABranchCodeIsCompletedOrTheListOffered) {
    emptyMasters();
    runShared({"INSERT INTO LOOK_SITEN (CD,NAME) VALUES (1,'本社')", "INSERT INTO LOOK_SITEN (CD,NAME) VALUES (3,'東支店')"});
    typeInto(*form().E_KUBUN11, "03");
    press(Key::Return);
    EXPECT_EQ(form().E_KUBUN11->text(), "3");
    EXPECT_EQ(form().E_KU_NAME11->text(), QStringLiteral(u"東支店"));
    EXPECT_EQ(focusedName(), "E_BIKOU3");

    for (const char* code : {"9", "99999"}) {
        expect("Form_kouzou_sel", [](ui::Form& f) {
            auto& list = static_cast<TForm_kouzou_sel&>(f);
            list.IBQuery1->last();
            EXPECT_EQ(list.IBQuery1->recordCount(), 2);
            EXPECT_EQ(f.width(), 300);
            f.setModalResult(ui::ModalResult::Cancel);
        });
        typeInto(*form().E_KUBUN11, code);
        press(Key::Return);
        EXPECT_EQ(form().E_KUBUN11->text(), code);
        EXPECT_EQ(form().E_KU_NAME11->text(), QStringLiteral(u"東支店"));
        EXPECT_EQ(focusedName(), "E_BIKOU3");
    }
    // Only one branch: a code that matches none takes it; an emptied code empties the name.
    runShared({"DELETE FROM LOOK_SITEN WHERE CD=3"});
    typeInto(*form().E_KUBUN11, "9");
    press(Key::Return);
    EXPECT_EQ(form().E_KUBUN11->text(), "1");
    EXPECT_EQ(form().E_KU_NAME11->text(), QStringLiteral(u"本社"));
    form().E_KUBUN11->setText(QString());
    EXPECT_EQ(form().E_KU_NAME11->text(), QString());
}

TEST_F(CoverLookups, NoBranchRegisteredEnterMovesOnAndADoubleClickDoesNothing) {
    emptyMasters();
    typeInto(*form().E_KUBUN11, "2");
    press(Key::Return);
    EXPECT_EQ(focusedName(), "E_BIKOU3");
    harness().doubleClick(*form().E_KUBUN11);
    EXPECT_EQ(form().E_KUBUN11->text(), "2");
}

TEST_F(CoverLookups, TheBranchCaptionCompletesTheTableAndOpensTheRegister) {
    harness().createForm<ui::Form>(QStringLiteral("Form_SITEN_TOUROKU"));
    ui::Label* caption = ui::componentAs<ui::Label>(form().findComponent("Label_KUBUN11"));
    ASSERT_TRUE(caption);
    const QStringList all = {"CD", "NAME", "DAIHYOU", "ZIP", "ADD1", "ADD2", "TEL", "FAX"};
    auto columns = [this] {
        QStringList names;
        for (const schema::CatalogColumn& c : schema::catalogColumns(shared(), "LOOK_SITEN")) names << c.name;
        return names;
    };
    for (const QStringList& before : {QStringList{"CD", "NAME", "DAIHYOU"}, QStringList{}}) {
        runShared({"DROP TABLE LOOK_SITEN"});
        if (!before.isEmpty())
            runShared({"CREATE TABLE LOOK_SITEN (CD SMALLINT, NAME VARCHAR(100), DAIHYOU VARCHAR(50))"});
        expect("Form_SITEN_TOUROKU", answer(ui::ModalResult::Cancel));
        harness().doubleClick(*caption);
        EXPECT_EQ(columns(), all);
        EXPECT_EQ(focusedName(), "E_KUBUN11");
    }
}

// The caption with the program's own register: the table as the caption leaves it is the one the register
// lists and writes, and the focus comes back to the branch code.
TEST_F(CoverLookups, TheBranchCaptionOpensTheProgramsRegister) {
    Form_SITEN_TOUROKU = harness().createForm<TForm_SITEN_TOUROKU>(QStringLiteral("Form_SITEN_TOUROKU"));
    ui::Label* caption = ui::componentAs<ui::Label>(form().findComponent("Label_KUBUN11"));
    ASSERT_TRUE(caption);
    runShared({"DELETE FROM LOOK_SITEN", "INSERT INTO LOOK_SITEN (CD,NAME) VALUES (1,'本社')"});
    expect("Form_SITEN_TOUROKU", [this](ui::Form& f) {
        TForm_SITEN_TOUROKU& r = *Form_SITEN_TOUROKU;
        EXPECT_EQ(r.DBGrid1->columns()[6].fieldName(), "TEL");
        EXPECT_EQ(r.IBQuery1->fieldByName("NAME").asString(), QStringLiteral(u"本社"));
        r.Edit1->setText("2");
        r.Edit2->setText(QStringLiteral(u"東支店"));
        r.E_TEL->setText("03-1234-5678");
        press(Key::f(3));
        r.IBQuery1->last();
        EXPECT_EQ(r.IBQuery1->recordCount(), 2);
        f.setModalResult(ui::ModalResult::Cancel);
    });
    harness().doubleClick(*caption);
    EXPECT_EQ(
        sharedColumn("select CD || ' ' || NAME || ' ' || coalesce(TEL, '-') from LOOK_SITEN order by CD"),
        QStringList({QStringLiteral(u"1 本社 -"), QStringLiteral(u"2 東支店 03-1234-5678")}));
    EXPECT_EQ(harness().driver().errorsShown(), QStringList());
    EXPECT_EQ(focusedName(), "E_KUBUN11");
    Form_SITEN_TOUROKU = nullptr;
}

}  // namespace
