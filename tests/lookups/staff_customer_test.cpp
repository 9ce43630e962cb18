// The staff search and the customer search over fixture masters, shown as their callers show them.
#include <gtest/gtest.h>

#include "editor/globals.h"
#include "lookup_fixture.h"
#include "lookups/customer_search.h"
#include "lookups/lookup_globals.h"
#include "lookups/staff_search.h"

namespace {

class Staff : public LookupFixture {
  protected:
    void SetUp() override {
        LookupFixture::SetUp();
        // A sales member in service, one who left, an estimator, and one of no role.
        setShared({"delete from MAS_SYAIN",
                   QStringLiteral(u"insert into MAS_SYAIN (CD, CD_KEY, NAME, CD_SORT, KU_E, KU_S) values (5, 'ﾔﾏﾀﾞ', '山田', 2, 1, 0)"),
                   QStringLiteral(u"insert into MAS_SYAIN (CD, CD_KEY, NAME, CD_SORT, KU_E, KU_S, DATE_02) values (6, 'ﾔﾉ', '矢野', 1, 1, 0, '2020-01-01')"),
                   QStringLiteral(u"insert into MAS_SYAIN (CD, CD_KEY, NAME, CD_SORT, KU_E, KU_S) values (7, 'ﾔｷﾞ', '八木', 3, 0, 1)"),
                   QStringLiteral(u"insert into MAS_SYAIN (CD, CD_KEY, NAME, CD_SORT, KU_E, KU_S) values (12, 'ｽｽﾞｷ', '鈴木', 4, 0, 0)")});
        gStaffPopupTop = 50;
        gStaffPopupLeft = 50;
        gStaffSalesOnly = gStaffEstimatorsOnly = 0;
        gStaffCode.clear();
        gStaffName.clear();
    }
    QStringList listed() {
        QStringList names;
        db::Query& q = *Form_tantou_sel->IBQuery1;
        const int at = q.recNo();
        for (q.first(); !q.eof(); q.next()) names << q.fieldByName("NAME").asString();
        q.setRecNo(at);
        return names;
    }
};

TEST_F(Staff, SalesStaffInServiceAloneSizedToTheirRowsAndEnterPicks) {
    harness().script().expectForm("Form_tantou_sel", [&](ui::Form& f) {
        EXPECT_EQ(listed(), QStringList({QStringLiteral(u"山田")}));
        EXPECT_EQ(f.height(), 1 * 20 + 80);
        EXPECT_EQ(f.width(), 360);
        EXPECT_EQ(focusedName(), "E_KEY");
        Form_tantou_sel->DBGrid1->setFocus();
        press(ui::Key::Return);
    });
    EXPECT_EQ(lookups::askStaff(lookups::StaffRole::Sales, 317, 700), 1);
    EXPECT_EQ(gStaffCode, "5");
    EXPECT_EQ(gStaffName, QStringLiteral(u"山田"));
    EXPECT_EQ(gStaffSalesOnly, 0);  // cleared by the close
}

TEST_F(Staff, TypingAReadingKeyListsEveryRoleAndEnterSearchesTheCodeToo) {
    harness().script().expectForm("Form_tantou_sel", [&](ui::Form& f) {
        type(QStringLiteral(u"や"));
        EXPECT_EQ(listed(), QStringList({QStringLiteral(u"山田"), QStringLiteral(u"八木")}));
        EXPECT_EQ(f.height(), 2 * 25 + 75);
        press(ui::Key::Return);
        EXPECT_EQ(Form_tantou_sel->E_KEY->text(), QStringLiteral(u"ﾔ"));
        EXPECT_EQ(focusedName(), "DBGrid1");
        Form_tantou_sel->E_KEY->setText("12");
        Form_tantou_sel->E_KEY->setFocus();
        press(ui::Key::Return);
        EXPECT_EQ(listed(), QStringList({QStringLiteral(u"鈴木")}));
        // Emptied, the key brings the role's list back.
        Form_tantou_sel->E_KEY->setText(QString());
        EXPECT_EQ(listed(), QStringList({QStringLiteral(u"八木")}));
        press(ui::Key::Escape);
    });
    EXPECT_EQ(lookups::askStaff(lookups::StaffRole::Estimators, 317, 700), 2);
    EXPECT_EQ(gStaffCode, "");
}

// Down in the key goes to the list on its first row, each further Down moves one row and Enter takes the
// row the list shows as current: after the showing and after a typed key narrowed the list.
struct ArrowPick {
    const char* name;
    const char16_t* typed;
    const char16_t* picked;
};
void PrintTo(const ArrowPick& a, std::ostream* os) { *os << a.name; }

class StaffArrows : public Staff, public ::testing::WithParamInterface<ArrowPick> {};

TEST_P(StaffArrows, DownDownEnterTakesTheSecondRow) {
    const ArrowPick& a = GetParam();
    setShared({QStringLiteral(u"insert into MAS_SYAIN (CD, CD_KEY, NAME, CD_SORT, KU_E, KU_S) values (8, 'ﾔﾏｶﾜ', '山川', 5, 1, 0)")});
    harness().script().expectForm("Form_tantou_sel", [&](ui::Form&) {
        type(QString::fromUtf16(a.typed));
        ASSERT_EQ(focusedName(), "E_KEY");
        press(ui::Key::Down);
        EXPECT_EQ(focusedName(), "DBGrid1");
        EXPECT_EQ(Form_tantou_sel->IBQuery1->recNo(), 1);
        press(ui::Key::Down);
        EXPECT_EQ(Form_tantou_sel->IBQuery1->recNo(), 2);
        press(ui::Key::Return);
    });
    EXPECT_EQ(lookups::askStaff(lookups::StaffRole::Sales, 317, 700), 1);
    EXPECT_EQ(gStaffName, QString::fromUtf16(a.picked));
}

INSTANTIATE_TEST_SUITE_P(Keys, StaffArrows,
                         ::testing::Values(ArrowPick{"from_the_showing", u"", u"山川"},
                                           ArrowPick{"after_a_typed_key", u"や", u"八木"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Placement {
    const char* name;
    int top, left;
    int expectedTop, expectedLeft, remembered;
};
void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

class StaffPlacement : public Staff, public ::testing::WithParamInterface<Placement> {};

// The editor spans (100, 50) to (1300, 850).
TEST_P(StaffPlacement, KeepsToTheEditorAndTheDesktop) {
    const Placement& p = GetParam();
    ui::Screen::instance().setSize(1600, 1000);
    harness().script().expectForm("Form_tantou_sel", [&](ui::Form& f) {
        EXPECT_EQ(f.top(), p.expectedTop);
        EXPECT_EQ(f.left(), p.expectedLeft);
        press(ui::Key::Escape);
    });
    lookups::askStaff(lookups::StaffRole::Sales, p.top, p.left);
    EXPECT_EQ(gStaffPopupTop, p.remembered);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, StaffPlacement,
    ::testing::Values(Placement{"inside_used_as_it_comes", 317, 700, 317, 700, 50},
                      Placement{"above_the_editor_moved_down_to_its_top", 20, 700, 50, 700, 20},
                      Placement{"left_of_the_editor_moved_in", 317, 40, 317, 110, 50},
                      Placement{"beyond_the_editor_right_edge_meets_it", 317, 1200, 317, 1300 - 360, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Staff, ARoleWithoutMembersListsEveryoneInServiceAndNoStaffAtAllIsToldOnce) {
    setShared({"update MAS_SYAIN set KU_S = 0"});
    harness().script().expectForm("Form_tantou_sel", [&](ui::Form& f) {
        EXPECT_EQ(listed().size(), 3);
        EXPECT_EQ(f.height(), 200);
        press(ui::Key::Escape);
    });
    gStaffEstimatorsOnly = 1;  // a caller that shows the search without its own test
    Form_tantou_sel->showModal();

    setShared({"update MAS_SYAIN set DATE_02 = '2020-01-01'"});
    harness().script()
        .expectSystemBox("Takumo Light Vad2021", QStringLiteral(u"社員登録で担当者を登録してください。"), 1)
        .expectForm("Form_tantou_sel", [&](ui::Form& f) {
            EXPECT_EQ(listed(), QStringList());
            EXPECT_EQ(f.height(), 200);
            Form_tantou_sel->DBGrid1->setFocus();
            press(ui::Key::Return);
        });
    EXPECT_EQ(Form_tantou_sel->showModal(), 2);  // OK on no staff picks nothing
    EXPECT_EQ(gStaffCode, "");
}

TEST_F(Staff, ARoleFlagWithoutMembersIsClearedSoTheCustomerSearchListsEveryMember) {
    setShared({"update MAS_SYAIN set KU_S = 0"});
    EXPECT_EQ(lookups::askStaff(lookups::StaffRole::Estimators, 317, 700), 2);  // not shown
    EXPECT_EQ(gStaffEstimatorsOnly, 0);
    harness().script()
        .expectForm("KYAKU_SEL",
                    [&](ui::Form&) {
                        harness().doubleClick(*KYAKU_SEL->E_TAN_CD);
                        EXPECT_EQ(KYAKU_SEL->E_TAN_CD->text(), "12");
                        EXPECT_EQ(KYAKU_SEL->ComboBox1->text(), QStringLiteral(u"鈴木"));
                        press(ui::Key::Escape);
                    })
        .expectForm("Form_tantou_sel", [&](ui::Form&) {
            EXPECT_EQ(listed().size(), 3);
            Form_tantou_sel->IBQuery1->last();
            Form_tantou_sel->BitBtn2->click();
        });
    KYAKU_SEL->showModal();
}

// ---------------------------------------------------------------------------------------------------------

class Customers : public Staff {
  protected:
    void SetUp() override {
        Staff::SetUp();
        gCustomerPositiveOnly = 1;
        gCustomerSortField.clear();
        gCustomerSortDesc = 0;
        gCustomerCode.clear();
        gCustomerName01.clear();
        gCustomerName02.clear();
        setShared({"delete from MAS_TOKUI",
                   QStringLiteral(u"insert into MAS_TOKUI (T_CD, T_KEY, T_NAME01, T_NAME02, T_TEL, CD_TANTOU_1) values (1234, 'ｱｵｷ', '青木', '', '03-0000-0000', 5)"),
                   QStringLiteral(u"insert into MAS_TOKUI (T_CD, T_KEY, T_NAME01, T_NAME02, T_TEL, CD_TANTOU_1) values (2, 'ﾔﾏﾀﾞｹﾝｾﾂ', '株式会社 山田 建設', '本店', '045-111-1234', 7)"),
                   QStringLiteral(u"insert into MAS_TOKUI (T_CD, T_KEY, T_NAME01, T_NAME03, T_TEL) values (3, 'ﾔﾏｶﾜ', '山川有限会社', '山川', '048-222-3333')"),
                   QStringLiteral(u"insert into MAS_TOKUI (T_CD, T_KEY, T_NAME01, T_TEL) values (0, 'ﾔﾏ', '自社', '000')"),
                   QStringLiteral(u"insert into MAS_TOKUI (T_CD, T_KEY, T_NAME01, E_DATE04) values (4, 'ﾔﾏﾉ', '山野', '2020-01-01')")});
    }
    QStringList shown(const QString& field = QStringLiteral("T_CD")) {
        QStringList out;
        db::Query& q = *KYAKU_SEL->IBQuery1;
        if (!q.active()) return out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(field).displayText();
        q.first();
        return out;
    }
    int search(const QString& key, const std::function<void()>& drive) {
        harness().script().expectForm("KYAKU_SEL", [&](ui::Form&) {
            KYAKU_SEL->T_NAME->setText(key);
            KYAKU_SEL->Button1->click();
            drive();
        });
        return KYAKU_SEL->showModal();
    }
};

struct Key {
    const char* name;
    const char16_t* key;
    bool prefix;
    QStringList codes;
};
void PrintTo(const Key& k, std::ostream* os) { *os << k.name; }

class CustomerKeys : public Customers, public ::testing::WithParamInterface<Key> {};

TEST_P(CustomerKeys, FindPhoneTailsCodesReadingKeysAndNames) {
    const Key& k = GetParam();
    search(QString::fromUtf16(k.key), [&] {
        KYAKU_SEL->CheckBox2->setChecked(k.prefix);
        EXPECT_EQ(shown(), k.codes);
        press(ui::Key::Escape);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CustomerKeys,
    ::testing::Values(Key{"four_digits_phone_tail_or_code", u"1234", false, {"1234", "2"}},
                      Key{"other_digits_the_code_alone", u"2", false, {"2"}},
                      Key{"full_width_digits_are_text", u"１２３４", false, {}},
                      Key{"zero_is_text", u"0", false, {}},
                      Key{"hiragana_meets_the_half_width_key", u"やま", false, {"3", "2"}},
                      Key{"prefix_of_the_reading_key", u"ﾏﾀ", true, {}},
                      Key{"inside_the_reading_key", u"ﾏﾀ", false, {"2"}},
                      Key{"part_of_the_name", u"建設", false, {"2"}},
                      Key{"percent_is_a_wildcard_but_bound", u"ﾔ%ｾ", false, {"2"}},
                      Key{"a_quote_changes_no_statement", u"'", false, {}},
                      Key{"empty_lists_every_live_positive_code", u"", false, {"1234", "3", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Customers, TheShortNameAndOkGiveTheCodeAndBothNames) {
    EXPECT_EQ(search(QStringLiteral("1234"),
                     [&] {
                         EXPECT_EQ(shown(QStringLiteral(u"顧客名")),
                                   QStringList({QStringLiteral(u"青木"), QStringLiteral(u"㈱山田建設")}));
                         harness().click(*KYAKU_SEL->BitBtn2);
                     }),
              1);
    EXPECT_EQ(gCustomerCode, "1234");
    EXPECT_EQ(gCustomerName01, QStringLiteral(u"青木"));
    search(QStringLiteral("3"), [&] {
        EXPECT_EQ(shown(QStringLiteral(u"顧客名")), QStringList({QStringLiteral(u"山川")}));
        press(ui::Key::Escape);
    });
    EXPECT_EQ(lookups::customerShortName("", QStringLiteral(u"株式会社 山田 建設")), QStringLiteral(u"㈱山田建設"));
    EXPECT_EQ(lookups::customerShortName("", QStringLiteral(u"有限会社　山川")), QStringLiteral(u"㈲　山川"));
}

TEST_F(Customers, TitleClicksAlternateTheOrderWhateverTheColumn) {
    search(QString(), [&] {
        ui::DbGrid& g = *KYAKU_SEL->DBGrid1;
        harness().clickTitle(g, 0);
        EXPECT_EQ(shown(), QStringList({"2", "3", "1234"}));
        harness().clickTitle(g, 0);
        EXPECT_EQ(shown(), QStringList({"1234", "3", "2"}));
        harness().clickTitle(g, 4);  // the phone number, ascending again
        EXPECT_EQ(shown(), QStringList({"1234", "2", "3"}));
        EXPECT_EQ(gCustomerSortField, "T_TEL");
        // A search after an ascending click orders descending.
        KYAKU_SEL->Button1->click();
        EXPECT_EQ(shown(), QStringList({"3", "2", "1234"}));
        press(ui::Key::Escape);
    });
    EXPECT_EQ(gCustomerSortDesc, 0);
}

TEST_F(Customers, AStaffCodeNarrowsTheListToThatMembersCustomers) {
    search(QString(), [&] {
        KYAKU_SEL->E_TAN_CD->setText("5");
        EXPECT_EQ(KYAKU_SEL->ComboBox1->text(), QStringLiteral(u"山田"));
        EXPECT_EQ(shown(), QStringList({"1234"}));
        KYAKU_SEL->E_TAN_CD->setText(QString());
        EXPECT_EQ(KYAKU_SEL->ComboBox1->text(), "");
        EXPECT_EQ(shown().size(), 3);
        press(ui::Key::Escape);
    });
}

TEST_F(Customers, WithoutStaffInServiceTheStaffFieldSaysSoAndItsOkPicksNothing) {
    setShared({"update MAS_SYAIN set DATE_02 = '2020-01-01'"});
    harness()
        .script()
        .expectForm("KYAKU_SEL",
                    [&](ui::Form&) {
                        harness().doubleClick(*KYAKU_SEL->E_TAN_CD);
                        EXPECT_EQ(KYAKU_SEL->E_TAN_CD->text(), "");
                        press(ui::Key::Escape);
                    })
        .expectSystemBox("Takumo Light Vad2021", QStringLiteral(u"社員登録で担当者を登録してください。"), 1)
        .expectForm("Form_tantou_sel", [&](ui::Form& f) {
            EXPECT_EQ(f.height(), 200);
            Form_tantou_sel->DBGrid1->setFocus();
            press(ui::Key::Return);
            EXPECT_EQ(f.modalResult(), 2);
        });
    KYAKU_SEL->showModal();
}

TEST_F(Customers, OkOnNoCustomerOrOnCodeZeroEndsAsCancelled) {
    gCustomerPositiveOnly = 0;
    gCustomerCode = "before";
    EXPECT_EQ(search(QString(),
                     [&] {
                         ASSERT_EQ(shown(), QStringList({"1234", "", "3", "2"}));
                         KYAKU_SEL->DBGrid1->setFocus();
                         press(ui::Key::Down);  // the customer with code 0
                         harness().click(*KYAKU_SEL->BitBtn2);
                     }),
              2);
    EXPECT_EQ(search(QStringLiteral("nothing"), [&] { harness().click(*KYAKU_SEL->BitBtn2); }), 2);
    EXPECT_EQ(gCustomerCode, "before");
    // Enter in an empty key on a master without live rows closes as cancelled.
    setShared({"delete from MAS_TOKUI"});
    EXPECT_EQ(search(QString(), [&] { press(ui::Key::Return); }), 2);
}

TEST_F(Customers, AFailingSearchFallsBackToEveryLiveCustomer) {
    // A key the connection cannot transliterate makes the statement fail.
    search(QString::fromUtf8("\xF0\x9F\x98\x80"), [&] {
        EXPECT_EQ(shown().size(), 3);
        press(ui::Key::Escape);
    });
}

}  // namespace
