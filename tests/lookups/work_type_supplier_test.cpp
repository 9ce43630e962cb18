// The work-type, major-item and middle-item pickers and the supplier search over fixture masters.
#include <gtest/gtest.h>

#include <QCursor>
#include <QFile>

#include "common/globals.h"
#include "editor/globals.h"
#include "lookup_fixture.h"
#include "lookups/lookup_globals.h"
#include "lookups/supplier_search.h"
#include "lookups/work_type_pickers.h"
#include "os/line_list.h"
#include "sheets/sheet_globals.h"

namespace {

class WorkTypes : public LookupFixture {
  protected:
    void SetUp() override {
        LookupFixture::SetUp();
        gWorkTypeCode = gWorkTypeLarge = gWorkTypeMiddle = 0;
        gWorkTypeName.clear();
        gWorkTypePicks.clear();
        gLargeCategoryCode.clear();
        gLargeCategoryName.clear();
        gMiddleCategoryCode.clear();
        gMiddleCategoryName.clear();
        gUserFirm.clear();
        setShared({"delete from MAS_KOUSYU_01", "delete from MAS_KOUSYU_02", "delete from MAS_KOUSYU",
                   "insert into MAS_KOUSYU_01 (BL_KUBUN, NAME01) values (1, 'L1')",
                   "insert into MAS_KOUSYU_01 (BL_KUBUN, NAME01) values (3, 'L3')",
                   "insert into MAS_KOUSYU_01 (BL_KUBUN, NAME01) values (5, 'L5')",
                   "insert into MAS_KOUSYU_02 (BL_KUBUN, BM_KUBUN, NAME01) values (3, 12, 'W312')",
                   "insert into MAS_KOUSYU_02 (BL_KUBUN, BM_KUBUN, NAME01) values (1, 5, 'W105')",
                   "insert into MAS_KOUSYU_02 (BL_KUBUN, BM_KUBUN, NAME01) values (3, 20, 'W320')",
                   "insert into MAS_KOUSYU (BL_KUBUN, BM_KUBUN, NAME01) values (4, 2, 'F402')"});
    }
    int current(ui::Form& f, const char* field) {
        return ui::componentAs<db::Query>(f.findComponent("IBQuery1"))->fieldByName(field).wholeNumber();
    }
    static int rows(db::Query& q) {
        const int at = q.recNo();
        int n = 0;
        for (q.first(); !q.eof(); q.next()) ++n;
        q.setRecNo(at);
        return n;
    }
    int show(ui::Form& f, const std::function<void()>& drive) {
        harness().script().expectForm(f.name(), [&](ui::Form&) { drive(); });
        return f.showModal();
    }
};

TEST_F(WorkTypes, APickGivesItsCodeAndTheNextShowingStartsThereOrOnTheNextHigher) {
    EXPECT_EQ(show(*Form_kou,
                   [&] {
                       EXPECT_EQ(current(*Form_kou, "CD"), 105);
                       press(ui::Key::Down);
                       press(ui::Key::Return);
                   }),
              1);
    EXPECT_EQ(gWorkTypeCode, 312);
    EXPECT_EQ(gWorkTypeLarge, 3);
    EXPECT_EQ(gWorkTypeMiddle, 12);
    EXPECT_EQ(gWorkTypeName, "W312");
    ASSERT_EQ(gWorkTypePicks.size(), 1u);
    EXPECT_EQ(gWorkTypePicks[0].code, 312);
    show(*Form_kou, [&] {
        EXPECT_EQ(current(*Form_kou, "CD"), 312);
        press(ui::Key::Escape);
    });
    setShared({"delete from MAS_KOUSYU_02 where BM_KUBUN = 12"});
    show(*Form_kou, [&] {
        EXPECT_EQ(current(*Form_kou, "CD"), 320);
        press(ui::Key::Escape);
    });
    EXPECT_EQ(gWorkTypeCode, 312);
}

TEST_F(WorkTypes, AllTakesEveryListedRowInListOrderAndTheLastRowsValues) {
    EXPECT_EQ(show(*Form_kou, [&] { harness().click(*Form_kou->BitBtn3); }), 1);
    ASSERT_EQ(gWorkTypePicks.size(), 3u);
    EXPECT_EQ(gWorkTypePicks[0].code, 105);
    EXPECT_EQ(gWorkTypePicks[1].code, 312);
    EXPECT_EQ(gWorkTypePicks[2].code, 320);
    EXPECT_EQ(gWorkTypePicks[2].name, "W320");
    EXPECT_EQ(gWorkTypeCode, 320);
}

TEST_F(WorkTypes, TheOneFirmWithItsOwnTableListsItsMajorCodeButPicksTheWholeCode) {
    gUserFirm = QStringLiteral(u"株式会社鳴海設備");
    EXPECT_TRUE(lookups::firmKeepsOwnWorkTypes());
    show(*Form_kou, [&] {
        EXPECT_EQ(current(*Form_kou, "CD"), 4);
        press(ui::Key::Return);
    });
    EXPECT_EQ(gWorkTypeCode, 402);
    EXPECT_EQ(gWorkTypeName, "F402");
}

TEST_F(WorkTypes, MajorAndMiddleItemsStartOnTheLastPickAndTheMiddleListFollowsTheMajorCode) {
    gLargeCategoryCode = "2";
    show(*Form_koumoku, [&] {
        EXPECT_EQ(current(*Form_koumoku, "BL_KUBUN"), 3);
        press(ui::Key::Return);
    });
    EXPECT_EQ(gLargeCategoryCode, "3");
    EXPECT_EQ(gLargeCategoryName, "L3");
    show(*Form_M_name, [&] {
        EXPECT_EQ(rows(*Form_M_name->IBQuery1), 2);
        press(ui::Key::Down);
        press(ui::Key::Return);
    });
    EXPECT_EQ(gMiddleCategoryCode, "20");
    EXPECT_EQ(gMiddleCategoryName, "W320");
    gLargeCategoryCode = "0";  // every major item
    show(*Form_M_name, [&] {
        EXPECT_EQ(rows(*Form_M_name->IBQuery1), 3);
        EXPECT_EQ(current(*Form_M_name, "BM_KUBUN"), 20);
        press(ui::Key::Return);
    });
    EXPECT_EQ(gLargeCategoryCode, "3");  // the picked row's major code
    EXPECT_EQ(show(*Form_koumoku, [&] { press(ui::Key::Escape); }), 2);
    EXPECT_EQ(gLargeCategoryName, "L3");
}

// ---------------------------------------------------------------------------------------------------------

class Suppliers : public WorkTypes {
  protected:
    void SetUp() override {
        WorkTypes::SetUp();
        gSupplierCode.clear();
        gSupplierShortName.clear();
        gSupplierRounding = 0;
        gSupplierSortDesc = 0;
        gProgramFolder.clear();
        setShared({"delete from MAS_SIIRE", "delete from DAT_JIKKOU",
                   QStringLiteral(u"insert into MAS_SIIRE (T_CD, T_KEY, T_NAME01, T_TEL, KU_KOUSYU, KU_G_KETA) values (1234, 'ｱｲ', '愛工業', '03-1111-0000', 312, 0)"),
                   QStringLiteral(u"insert into MAS_SIIRE (T_CD, T_KEY, T_NAME01, T_TEL, KU_KOUSYU, KU_G_KETA) values (12, 'ｴｰﾋﾞｰｼｰ', '株式会社　ＡＢＣ 建材', '03-9999-1234', null, 10)"),
                   QStringLiteral(u"insert into MAS_SIIRE (T_CD, T_KEY, T_NAME01, T_NAME03, T_TEL, KU_KOUSYU) values (7, 'ﾏﾙﾔﾏ', '丸山商店', '丸山', '048-222-3333', 1201)"),
                   QStringLiteral(u"insert into MAS_SIIRE (T_CD, T_KEY, T_NAME01, E_DATE04) values (8, 'ｹｽ', '消', '2020-01-01')"),
                   "insert into DAT_JIKKOU (M_NO, T_CD_2, KOUSYU) values (1, 1234, 1205)",
                   "insert into DAT_JIKKOU (M_NO, T_CD_2, KOUSYU) values (2, 1234, 1205)",
                   "insert into DAT_JIKKOU (M_NO, T_CD_2, KOUSYU) values (3, 12, 1203)"});
    }
    QStringList codes() {
        QStringList out;
        db::Query& q = *trad_sen2->IBQuery1;
        if (!q.active()) return out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName("T_CD").asString();
        q.first();
        return out;
    }
    int find(const QString& key, const QString& workType, const std::function<void()>& drive) {
        trad_sen2->Edit1->setText(key);
        trad_sen2->Edit3->setText(workType);
        return show(*trad_sen2, drive);
    }
};

struct Search {
    const char* name;
    const char16_t* key;
    const char* workType;
    bool prefix;
    QStringList codes;  // by reading key
};
void PrintTo(const Search& s, std::ostream* os) { *os << s.name; }

class SupplierSearches : public Suppliers, public ::testing::WithParamInterface<Search> {};

TEST_P(SupplierSearches, ListWhatTheKeyOrTheWorkTypeFinds) {
    const Search& s = GetParam();
    trad_sen2->CheckBox2->setChecked(s.prefix);
    find(QString::fromUtf16(s.key), s.workType, [&] {
        EXPECT_EQ(codes(), s.codes);
        press(ui::Key::Escape);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SupplierSearches,
    ::testing::Values(Search{"phone_tail_or_code", u"1234", "", false, {"1234", "12"}},
                      Search{"code_alone", u"12", "312", false, {"12"}},
                      Search{"phone_number_with_dashes", u"9999-1234", "", false, {"12"}},
                      Search{"short_dashed_key_is_text", u"1-2", "", false, {}},
                      Search{"zero_is_text", u"0", "", false, {}},
                      Search{"hiragana_meets_the_reading_key", u"まる", "", false, {"7"}},
                      Search{"part_of_the_name", u"工業", "", false, {"1234"}},
                      Search{"prefix_matches_the_reading_key_only", u"ｴｰ", "", true, {"12"}},
                      Search{"prefix_does_not_search_names", u"工業", "", true, {}},
                      Search{"full_width_digits_are_text", u"１２", "", false, {}},
                      Search{"a_percent_is_a_wildcard_but_bound", u"ｱ%", "", false, {"1234"}},
                      Search{"the_work_type", u"", "312", false, {"1234"}},
                      Search{"a_work_type_nobody_has_lists_all", u"", "999", false, {"1234", "12", "7"}},
                      Search{"nothing_lists_every_live_supplier", u"", "", false, {"1234", "12", "7"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Suppliers, OkStoresAMissingShortNameAndWorkTypeAndGivesTheRoundingUnit) {
    EXPECT_EQ(find(QString(), QStringLiteral("1203"),
                   [&] {
                       ASSERT_EQ(codes(), QStringList({"1234", "12", "7"}));  // nobody has 1203
                       trad_sen2->IBQuery1->next();
                       harness().click(*trad_sen2->BitBtn2);
                   }),
              1);
    EXPECT_EQ(gSupplierCode, "12");
    EXPECT_EQ(gSupplierShortName, QStringLiteral(u"㈱ABC建材"));
    EXPECT_EQ(gSupplierRounding, 10);
    EXPECT_EQ(sharedValue("select T_NAME03 || '|' || KU_KOUSYU from MAS_SIIRE where T_CD = 12"),
              QStringLiteral(u"㈱ABC建材|1203"));
    // A supplier with a short name and a work type keeps both.
    EXPECT_EQ(find(QStringLiteral("7"), QStringLiteral("1203"),
                   [&] {
                       press(ui::Key::Return);  // the search, then the list
                       press(ui::Key::Return);
                   }),
              1);
    EXPECT_EQ(gSupplierShortName, QStringLiteral(u"丸山"));
    EXPECT_EQ(sharedValue("select coalesce(T_NAME03, '') || '|' || KU_KOUSYU from MAS_SIIRE where T_CD = 7"),
              QStringLiteral(u"丸山|1201"));
    EXPECT_EQ(gSupplierRounding, 0);
}

TEST_F(Suppliers, CancelGivesZeroAndAnEmptyListPicksNothing) {
    find(QStringLiteral("12"), QString(), [&] {
        press(ui::Key::Return);
        press(ui::Key::Return);
    });
    ASSERT_EQ(gSupplierRounding, 10);
    EXPECT_EQ(find(QStringLiteral("1234"), QString(), [&] { press(ui::Key::Escape); }), 2);
    EXPECT_EQ(gSupplierCode, "0");
    EXPECT_EQ(gSupplierShortName, "");
    EXPECT_EQ(gSupplierRounding, 10);
    gSupplierCode = "12";
    EXPECT_EQ(find(QStringLiteral("nothing"), QString(),
                   [&] {
                       trad_sen2->DBGrid1->setFocus();
                       press(ui::Key::Return);
                   }),
              2);
    EXPECT_EQ(gSupplierCode, "12");
    EXPECT_EQ(gSupplierRounding, 10);
}

TEST_F(Suppliers, AShortNameTooLongForTheMasterIsShownAndTheDialogStillAnswers) {
    // A master whose short names are narrower than the name made.
    setShared({"ALTER TABLE MAS_SIIRE DROP T_NAME03", "ALTER TABLE MAS_SIIRE ADD T_NAME03 VARCHAR(3)"});
    trad_sen2->Edit1->setText("12");
    trad_sen2->Edit3->setText("1203");
    harness()
        .script()
        .expectForm("trad_sen2", [&](ui::Form&) { harness().click(*trad_sen2->BitBtn2); })
        .expectError("string right truncation");
    EXPECT_EQ(trad_sen2->showModal(), 1);
    EXPECT_EQ(gSupplierCode, "12");
    EXPECT_EQ(gSupplierShortName, QStringLiteral(u"㈱ABC建材"));
    EXPECT_EQ(gSupplierRounding, 10);
    // The work type after the failed name is still stored.
    EXPECT_EQ(sharedValue("select KU_KOUSYU from MAS_SIIRE where T_CD = 12"), "1203");
    EXPECT_EQ(sharedValue("select coalesce(T_NAME03, 'null') from MAS_SIIRE where T_CD = 12"), "null");
}

TEST_F(Suppliers, TitleClicksAlternateAndTheWorkTypeSortReadsTheBudgets) {
    find(QString(), QStringLiteral("1200"), [&] {
        ui::DbGrid& g = *trad_sen2->DBGrid1;
        harness().clickTitle(g, 0);  // 1234 by its budgets' 1205, 12 by its 1203, 7 by its own 1201 but no budget
        EXPECT_EQ(codes(), QStringList({"12", "1234"}));
        EXPECT_EQ(trad_sen2->IBQuery1->fieldByName("CNT").asString(), "1");
        harness().clickTitle(g, 0);
        EXPECT_EQ(codes(), QStringList({"1234", "12"}));
        trad_sen2->Edit3->setText("1205");
        harness().clickTitle(g, 5);
        EXPECT_EQ(codes(), QStringList({"1234"}));
        trad_sen2->Edit3->setText("999");  // no budget at all: every supplier
        harness().clickTitle(g, 0);
        EXPECT_EQ(codes(), QStringList({"1234", "12", "7"}));
        press(ui::Key::Escape);
    });
    EXPECT_EQ(gSupplierSortDesc, 0);
}

TEST_F(Suppliers, EveryCloseWritesTheLayoutFile) {
    trad_sen2->CheckBox2->setChecked(true);
    find(QStringLiteral(u"ｱｲ"), QStringLiteral("312"), [&] { press(ui::Key::Escape); });
    text::LineList file;
    file.load(exePath("TRAD_SEL.DAT"));
    EXPECT_EQ(file.lines(), QStringList({QStringLiteral("X0=%1").arg(trad_sen2->left()),
                                  QStringLiteral("Y0=%1").arg(trad_sen2->top()),
                                  QStringLiteral("Height=%1").arg(trad_sen2->height()),
                                  QStringLiteral("Width=%1").arg(trad_sen2->width()), "CheckBox1=1", "CheckBox2=1",
                                  "Edit3=312", QStringLiteral(u"Edit1=ｱｲ")}));
    QFile f(exePath("TRAD_SEL.DAT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("Edit1=\xB1\xB2\r\n"));  // CP932, CR LF
}

TEST_F(Suppliers, ADoubleClickOnTheWorkTypeOpensTheWorkTypePickerAtTheMouse) {
    QCursor::setPos(600, 500);
    harness()
        .script()
        .expectForm("trad_sen2",
                    [&](ui::Form&) {
                        harness().doubleClick(*trad_sen2->Edit3);
                        EXPECT_EQ(trad_sen2->Edit3->text(), "312");
                        EXPECT_EQ(codes(), QStringList({"1234"}));
                        press(ui::Key::Escape);
                    })
        .expectForm("Form_kou", [&](ui::Form& f) {
            EXPECT_EQ(f.left(), 600);
            EXPECT_EQ(f.top(), 460);
            EXPECT_EQ(focusedName(), "DBGrid1");
            Form_kou->IBQuery1->next();
            harness().click(*Form_kou->BitBtn2);
        });
    trad_sen2->showModal();
}

}  // namespace
