// The simple material registration: what a showing shows of the line handed in, the refusals, the update or
// insert of the material, its number, and the labour-rate lines that follow it in the housing mode.
#include <gtest/gtest.h>

#include <functional>

#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "lookups/lookup_globals.h"
#include "material_fixture.h"
#include "materials/material_globals.h"
#include "materials/material_register.h"

namespace {

using namespace Qt::StringLiterals;

class Register : public MaterialFixture {
  protected:
    void SetUp() override {
        MaterialFixture::SetUp();
        Form_bu_tou = harness().createForm<TForm_bu_tou>(u"Form_bu_tou"_s);
        gMaterialEnterJump = 0;
        gSiageSyncOn = 0;
        setShared({"set generator BUZAI_ID to 0", "delete from LOOK_KIHON where CD=10001", "delete from MAS_SIAGE02",
                   u"insert into LOOK_KAMOKU (CD, NAME) values (101, '材料費')"_s});
    }
    void TearDown() override {
        Form_bu_tou = nullptr;
        MaterialFixture::TearDown();
    }
    TForm_bu_tou& dialog() { return *Form_bu_tou; }

    // The edits the F8 opener fills, from a detail line under the work type (1, 1).
    struct Line {
        QString large = "1", middle = "1", account = "101", name{}, spec{}, unit = "m", price{}, cost{}, remarks{},
                code{}, number{}, supplier{};
    };
    void handIn(const Line& l) {
        TForm_bu_tou& d = dialog();
        d.clearEdits();
        const std::pair<ui::Edit*, QString> fill[] = {
            {d.E_name12, l.large},  {d.E_name13, l.middle},   {d.E_name06, l.account}, {d.E_name03, l.name},
            {d.E_name04, l.spec},   {d.E_name05, l.unit},     {d.E_name07, l.price},   {d.E_name08, l.cost},
            {d.E_name10, l.remarks}, {d.E_name15, l.code},    {d.E_BUZAI_NO, l.number}, {d.E_GYOUSYA_CD, l.supplier}};
        for (const auto& [edit, value] : fill) edit->setText(value);
    }
    // Shows the dialog with the line, runs drive inside the showing and returns the result.
    int show(const Line& l, const std::function<void(TForm_bu_tou&)>& drive) {
        handIn(l);
        harness().script().expectForm("Form_bu_tou", [&](ui::Form&) { drive(dialog()); });
        return dialog().showModal();
    }
    // Presses "登録(&w)" and expects the notice of success.
    void registerIt(TForm_bu_tou& d) {
        common::testing::expectMessage(harness().script(), u"登録しました。"_s, 1);
        harness().click(*d.Button1);
    }
    // A column of the shared database as committed now, by every transaction.
    QStringList committed(const QString& select) {
        sharedValue("select 1 from rdb$database");
        return sharedColumn(select);
    }
    QStringList materials(const QString& columns) {
        return committed("select " + columns + " from MAS_BUZAI order by BS_KUBUN");
    }
    QString generator() { return sharedValue("select gen_id(BUZAI_ID, 0) from rdb$database"); }
};

TEST_F(Register, AShowingNamesTheCodesShowsWholeYenAndFocusesTheRegisterButton) {
    // An earlier showing left 桁 and 定価 typed.
    show({.name = u"鋼管"_s, .price = "500"}, [&](TForm_bu_tou& d) {
        d.E_name14->setText("2");
        d.E_name09->setText("900");
        harness().click(*d.BitBtn2);
    });
    show({.name = u"鋼管"_s, .price = "1234.56", .cost = ""}, [&](TForm_bu_tou& d) {
        EXPECT_EQ(d.E_name01->text(), u"仮設"_s);
        EXPECT_EQ(d.E_name02->text(), u"足場"_s);
        EXPECT_EQ(d.E_name11->text(), u"材料費"_s);
        EXPECT_EQ(d.E_name07->text(), "1,234");
        EXPECT_EQ(d.E_name08->text(), "");
        EXPECT_EQ(d.E_name14->text(), "");
        EXPECT_EQ(d.E_name09->text(), "");
        EXPECT_EQ(focusedName(), "Button1");
        EXPECT_EQ(gMaterialEnterJump, 1);
        // While edited the price shows its digits alone, decimals cut.
        d.E_name07->setFocus();
        EXPECT_EQ(d.E_name07->text(), "1234");
        harness().click(*d.BitBtn2);
    });
}

TEST_F(Register, CodesWithoutAMasterRowShowNoNames) {
    struct Case {
        QString large, middle, account;
        QString largeName, middleName, accountName;
    };
    for (const Case& c : {Case{"0", "1", "0", "", "", ""}, Case{"9", "1", "", "", "", ""},
                          Case{"1", "0", "7", u"仮設"_s, "", ""}, Case{"2", "1", "101", u"設備"_s, u"給排水"_s, u"材料費"_s}}) {
        show({.large = c.large, .middle = c.middle, .account = c.account, .name = "x"}, [&](TForm_bu_tou& d) {
            EXPECT_EQ(d.E_name01->text(), c.largeName) << c.large.toStdString();
            EXPECT_EQ(d.E_name02->text(), c.middleName) << c.middle.toStdString();
            EXPECT_EQ(d.E_name11->text(), c.accountName) << c.account.toStdString();
            harness().click(*d.BitBtn2);
        });
    }
}

TEST_F(Register, RefusalsStoreNothingAndKeepTheDialogOpen) {
    struct Case {
        Line line;
        QString notice;
        QString focus;  // "" when the focus stays on the register button
    };
    const Case cases[] = {
        {{.large = "0", .name = "x"}, u"大項目を入力して下さい。"_s, "E_name12"},
        {{.middle = "", .name = "x"}, u"中項目を入力して下さい。"_s, "E_name13"},
        {{.name = "", .spec = ""}, u"名称を入力して下さい。"_s, "Button1"},
        {{.large = "9", .name = "x"}, u"登録先の大区分・中区分を決めてから登録ボタンを押して下さい。"_s, "Button1"},
        {{.middle = "7", .name = "x"}, u"登録先の大区分・中区分を決めてから登録ボタンを押して下さい。"_s, "Button1"},
    };
    const QStringList before = materials("BS_KUBUN");
    for (const Case& c : cases) {
        show(c.line, [&](TForm_bu_tou& d) {
            common::testing::expectMessage(harness().script(), c.notice, 1);
            harness().click(*d.Button1);
            EXPECT_TRUE(d.visible());
            EXPECT_EQ(focusedName(), c.focus) << c.notice.toStdString();
            harness().click(*d.BitBtn2);
        });
    }
    EXPECT_EQ(materials("BS_KUBUN"), before);
    EXPECT_EQ(generator(), "0");
}

TEST_F(Register, ANumberWantedGivesItPlusAThousandAndTheNextNewMaterialFollowsIt) {
    show({.name = u"鋼管"_s, .price = "500", .number = "5"}, [&](TForm_bu_tou& d) { registerIt(d); });
    EXPECT_FALSE(dialog().visible());
    show({.name = u"鋼管"_s, .spec = "φ60", .price = "700"}, [&](TForm_bu_tou& d) { registerIt(d); });
    EXPECT_EQ(committed(u"select BS_KUBUN || ' ' || NAME01 || ' ' || coalesce(NAME02, '-') || ' ' || cast(KIN_02 as integer) "
                           "from MAS_BUZAI where BS_KUBUN > 1000 order by BS_KUBUN"_s),
              QStringList({u"1005 鋼管 - 500"_s, u"1006 鋼管 φ60 700"_s}));
    EXPECT_EQ(generator(), "1006");

    // A number below the generator's takes its place and leaves the generator where it was.
    show({.name = u"継手"_s, .number = "3"}, [&](TForm_bu_tou& d) { registerIt(d); });
    EXPECT_EQ(sharedValue(u"select BS_KUBUN from MAS_BUZAI where NAME01='継手'"_s), "1003");
    EXPECT_EQ(generator(), "1006");
}

TEST_F(Register, ANumberTakenOrBeyondTheRangeIsRefused) {
    setShared({u"insert into MAS_BUZAI (BS_KUBUN, NAME01, E_DATE04) values (1005, '旧部材', '2020-01-01')"_s});
    for (const auto& [number, notice] : {std::pair{QString("5"), u"部材番号 1005 は既に使われている"_s},
                                         std::pair{QString("2147483000"), u"番号が大きすぎる"_s}}) {
        show({.name = u"新部材"_s, .number = number}, [&](TForm_bu_tou& d) {
            common::testing::expectMessage(harness().script(), notice, 1);
            harness().click(*d.Button1);
            EXPECT_EQ(focusedName(), "E_BUZAI_NO");
            EXPECT_EQ(d.E_BUZAI_NO->text(), number);
            harness().click(*d.BitBtn2);
        });
    }
    EXPECT_EQ(sharedValue(u"select count(*) from MAS_BUZAI where NAME01='新部材'"_s), "0");
    EXPECT_EQ(generator(), "0");
}

TEST_F(Register, AKnownKeyUpdatesEveryMaterialWithItDeletedOnesTooAndKeepsEmptyPrices) {
    setShared({"update MAS_BUZAI set TANI='m', KIN_06=1500, B_CD='OLD', KU_KAMOKU=5 where BS_KUBUN in (1, 2)",
               u"update MAS_BUZAI set NAME01='鋼管', NAME02=null, E_DATE04='2020-01-01' where BS_KUBUN = 2"_s,
               u"update MAS_BUZAI set NAME01='鋼管', NAME02=null where BS_KUBUN = 1"_s,
               u"update MAS_BUZAI set NAME01='鋼管', NAME02='' where BS_KUBUN = 3"_s});
    show({.large = "2", .name = u"鋼管"_s, .price = "800", .cost = "", .number = "5", .supplier = "12"},
         [&](TForm_bu_tou& d) {
             d.E_name14->setText("3");
             registerIt(d);
         });
    EXPECT_EQ(committed(u"select BS_KUBUN || ' ' || BL_KUBUN || ' ' || cast(KIN_02 as integer) || ' ' || "
                           "cast(KIN_01 as integer) || ' ' || cast(KIN_06 as integer) || ' ' || KETA || ' ' || "
                           "KU_KAMOKU || ' ' || B_CD || ' ' || S_CD || ' ' || coalesce(E_DATE04, 'live') "
                           "from MAS_BUZAI where NAME01='鋼管' and NAME02 is null order by BS_KUBUN"_s),
              QStringList({"1 2 800 450 1500 3 101 OLD 12 live", "2 2 800 300 1500 3 101 OLD 12 2020-01-01"}));
    // The empty specification is null in the key: the material whose NAME02 is '' is another one.
    EXPECT_EQ(sharedValue("select KIN_02 from MAS_BUZAI where BS_KUBUN = 3"), "1200");
    EXPECT_EQ(generator(), "0");
}

TEST_F(Register, TextsAreCutToTheFirstLineOfTheirRulersOnInsert) {
    const QString name = QString(45, QChar(u'鋼'));
    show({.name = name, .unit = u"平方メートル"_s, .remarks = u"備考の文字がとても長い場合は切られる"_s,
          .code = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", .number = "1"},
         [&](TForm_bu_tou& d) { registerIt(d); });
    // 332 px less the memo's border and margins hold 20 full-width characters, 65 px three, 172 px ten (twenty half-width).
    EXPECT_EQ(committed("select NAME01 || '|' || TANI || '|' || NAME03 || '|' || B_CD from MAS_BUZAI "
                           "where BS_KUBUN = 1001"),
              QStringList({QString(20, QChar(u'鋼')) + u"|平方メ|備考の文字がとても長|ABCDEFGHIJKLMNOPQRST"_s}));
}

TEST_F(Register, TheHousingModeCarriesTheNewPricesIntoEveryMatchingLabourRateLine) {
    setShared({u"insert into LOOK_KIHON (CD, NAME) values (10001, 'JUTAKU')"_s,
               u"insert into MAS_SIAGE02 (CNT, BUI, BANGOU, NAME_01, NAME_02, TAN, KIN_01, KIN_02, KETA) "
               "values (1, 12, 3, '鋼管', null, 'm', 1, 2, 9)"_s,
               u"insert into MAS_SIAGE02 (CNT, BUI, BANGOU, NAME_01, NAME_02, TAN, KIN_01, KIN_02, KETA) "
               "values (4, 40, 1, '鋼管', null, 'm', 1, 2, 9)"_s,
               u"insert into MAS_SIAGE02 (CNT, BUI, BANGOU, NAME_01, NAME_02, TAN, KIN_01, KIN_02, KETA) "
               "values (2, 12, 3, '鋼管', 'φ60', 'm', 1, 2, 9)"_s,
               u"insert into MAS_SIAGE02 (CNT, BUI, BANGOU, NAME_01, NAME_02, TAN, KIN_01, KIN_02, KETA) "
               "values (3, 12, 3, '鋼管', null, '本', 1, 2, 9)"_s});
    show({.name = u"鋼管"_s, .price = "1200", .cost = "800", .number = "7", .supplier = "12"},
         [&](TForm_bu_tou& d) { registerIt(d); });
    EXPECT_EQ(gSiageSyncOn, 1);
    EXPECT_EQ(committed("select CNT || ' ' || coalesce(BS_KUBUN, '-') || ' ' || coalesce(BL_KUBUN, '-') || ' ' || "
                           "cast(KIN_01 as integer) || ' ' || cast(KIN_02 as integer) || ' ' || KETA || ' ' || coalesce(T_CD_2, '-') "
                           "from MAS_SIAGE02 order by CNT"),
              QStringList({"1 1007 1 800 1200 9 12", "2 - - 1 2 9 -", "3 - - 1 2 9 -", "4 1007 1 800 1200 9 12"}));

    // Once seen, the mode holds for the process even when the setting is gone.
    setShared({"delete from LOOK_KIHON where CD=10001"});
    show({.name = u"鋼管"_s, .price = "1300"}, [&](TForm_bu_tou& d) { registerIt(d); });
    EXPECT_EQ(sharedValue("select KIN_02 from MAS_SIAGE02 where CNT = 4"), "1300");
}

TEST_F(Register, WithoutTheHousingModeNoLabourRateLineIsTouched) {
    setShared({u"insert into LOOK_KIHON (CD, NAME) values (10001, 'JUTAKU ')"_s,
               u"insert into MAS_SIAGE02 (CNT, NAME_01, TAN, KIN_02) values (1, '鋼管', 'm', 2)"_s});
    show({.name = u"鋼管"_s, .price = "1200", .number = "7"}, [&](TForm_bu_tou& d) { registerIt(d); });
    EXPECT_EQ(gSiageSyncOn, 0);
    EXPECT_EQ(sharedValue("select KIN_02 from MAS_SIAGE02"), "2");
}

TEST_F(Register, AValueTheMasterRefusesIsShownKeptOnScreenAndMovesNoGenerator) {
    setShared({u"update MAS_BUZAI set NAME02=null where BS_KUBUN = 2"_s});
    struct Case {
        Line line;
        std::function<void(TForm_bu_tou&)> spoil;
        QString error;
    };
    const Case cases[] = {
        // 桁 that is no whole number, on a new material
        {{.name = u"新部材"_s}, [](TForm_bu_tou& d) { d.E_name14->setText("2.5"); }, u"「桁」には整数を入力して下さい。"_s},
        // letters in 桁 or a price, pasted or set while the focus stays elsewhere: no 0 in their place
        {{.name = u"単管"_s}, [](TForm_bu_tou& d) { d.E_name14->setText("abc"); }, u"「桁」に入力された文字は数値として読めません。"_s},
        {{.name = u"単管"_s}, [](TForm_bu_tou& d) { d.E_name07->setText("1x"); }, u"「単価」に入力された文字は数値として読めません。"_s},
        {{.name = u"新部材"_s}, [](TForm_bu_tou& d) { d.E_name09->setText("abc"); }, u"「定価」に入力された文字は数値として読めません。"_s},
        // a material code longer than its column, stored whole on an update
        {{.name = u"単管"_s}, [](TForm_bu_tou& d) { d.E_name15->setText(QString(30, 'X')); }, u"「部材CD」の文字が長すぎて"_s},
        // a large code beyond its column, on a new material drawing its number from the generator
        {{.name = u"新部材"_s},
         [](TForm_bu_tou& d) { d.E_name12->setText("40000"); },
         u"「大項目名」の数値が扱える範囲を超えている"_s},
    };
    const QString columns = "BS_KUBUN || ' ' || coalesce(B_CD, '-') || ' ' || coalesce(KETA, '-') || ' ' || "
                            "coalesce(KIN_02, '-') || ' ' || coalesce(KIN_06, '-')";
    const QStringList before = materials(columns);
    for (const Case& c : cases) {
        show(c.line, [&](TForm_bu_tou& d) {
            c.spoil(d);
            harness().script().expectError(c.error);
            harness().click(*d.Button1);
            EXPECT_TRUE(d.visible());
            EXPECT_EQ(d.E_name03->text(), c.line.name);
            harness().click(*d.BitBtn2);
        });
    }
    EXPECT_EQ(materials(columns), before);
    EXPECT_EQ(generator(), "0");
}

TEST_F(Register, WithoutANumberTheGeneratorNumbersTheNewMaterial) {
    setShared({"set generator BUZAI_ID to 40"});
    show({.name = u"新部材"_s, .spec = "A", .price = "10"}, [&](TForm_bu_tou& d) { registerIt(d); });
    show({.name = u"新部材"_s, .spec = "B", .price = "20"}, [&](TForm_bu_tou& d) { registerIt(d); });
    EXPECT_EQ(committed(u"select BS_KUBUN || ' ' || NAME02 from MAS_BUZAI where NAME01='新部材' order by 1"_s),
              QStringList({"41 A", "42 B"}));
    EXPECT_EQ(sharedValue("select count(*) from MAS_BUZAI where BS_KUBUN < 0"), "0");
}

}  // namespace

namespace {

using namespace Qt::StringLiterals;

class RegisterKeys : public Register {};

TEST_F(RegisterKeys, UpAndDownWalkTheFieldsRoundAndEnterStopsInTheCodeFields) {
    show({.name = "x", .supplier = "12"}, [&](TForm_bu_tou& d) {
        d.E_name03->setFocus();
        press(ui::Key::Up);
        EXPECT_EQ(focusedName(), "E_GYOUSYA_CD");
        EXPECT_EQ(gMaterialEnterJump, 0);
        press(ui::Key::Return);  // a code is there: nothing
        EXPECT_EQ(focusedName(), "E_GYOUSYA_CD");
        press(ui::Key::Down);
        EXPECT_EQ(focusedName(), "E_name03");
        press(ui::Key::Return);
        EXPECT_EQ(focusedName(), "E_name04");
        harness().click(*d.BitBtn2);
    });
}

TEST_F(RegisterKeys, TheAccountCodeTakesTheLastPickOrThePickerAndMovesOnToThePrice) {
    show({.account = "", .name = "x"}, [&](TForm_bu_tou& d) {
        // Enter in an empty code before any pick: code 0, the picker opens; Cancel leaves it so.
        d.E_name06->setFocus();
        harness().script().expectForm("kamoku_sen", [&](ui::Form& f) { f.close(); });
        press(ui::Key::Return);
        EXPECT_EQ(d.E_name06->text(), "0");
        EXPECT_EQ(d.E_name11->text(), "");
        EXPECT_EQ(focusedName(), "E_name07");
        // Enter in a filled code reads its name again, no picker.
        d.E_name06->setText("101");
        d.E_name11->setText(u"古い名"_s);
        d.E_name06->setFocus();
        press(ui::Key::Return);
        EXPECT_EQ(d.E_name11->text(), u"材料費"_s);
        // Delete empties the code and opens the picker; Cancel keeps the old name.
        d.E_name06->setFocus();
        harness().script().expectForm("kamoku_sen", [&](ui::Form& f) { f.close(); });
        press(ui::Key::Delete);
        EXPECT_EQ(d.E_name06->text(), "");
        EXPECT_EQ(d.E_name11->text(), u"材料費"_s);
        EXPECT_EQ(focusedName(), "E_name07");
        // Cancel in the large-item picker empties the large item and leaves the middle one.
        harness().script().expectForm("Form_koumoku", [&](ui::Form& f) { f.close(); });
        harness().doubleClick(*d.E_name01);
        EXPECT_EQ(d.E_name12->text(), "");
        EXPECT_EQ(d.E_name01->text(), "");
        EXPECT_EQ(d.E_name13->text(), "1");
        harness().click(*d.BitBtn2);
    });
}

}  // namespace
