// Taking a stored estimate: its header into the cover, its lines into M_2W, from the shared or the second
// estimate database, whole or as a template, and all or nothing.
#include <gtest/gtest.h>

#include "call_up_fixture.h"
#include "common/globals.h"
#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "editor/globals.h"
#include "editor/settings.h"
#include "os/line_list.h"
#include "store/store_globals.h"
#include "support/startup_databases.h"

namespace {

class CallUpLoad : public CallUpFixture {
  protected:
    // Shows the list, moves to the header of the number and takes it.
    void take(int number, bool asTemplate = false) {
        showList();
        db::Query& q = *list().IBQuery1;
        for (q.first(); !q.eof() && q.fieldByName("M_NO").wholeNumber() != number; q.next()) {
        }
        ASSERT_FALSE(q.eof()) << "no header " << number;
        (asTemplate ? list().SpeedButton12 : list().SpeedButton8)->click();
    }
};

TEST_F(CallUpLoad, TheHeaderFillsTheCoverAndTheListCloses) {
    runShared({"insert into LOOK_SITEN (CD, NAME) values (7, '札幌支店')"});
    addHeader(
        12,
        "CD_SITEN,JU_BAN,NAME01,NAME02,NAME03,NAME04,NAME05,NAME06,NAME07,NAME08,MEMO03,MEMO26,TANTOU_CD1,"
        "TANTOU_CD2,T_CD,KIN_01,KIN_02,KIN_03,KIN_04,KIN_05,E_DATE03",
        "7,'J-1','山田建設','山田邸新築工事','横浜市','30日','備考一','備考二','佐藤','鈴木','工期3月','"
        "条件26',3,4,"
        "55,1000000,50000,95000,1045000,700000,'2025-04-03'");
    addStoredLine(12, 1, "NAME01", "'基礎工事'");
    form().ComboBox3->setText("切り捨て");
    form().ComboBox1->setText("受注");
    take(12);

    struct Shown {
        ui::Edit* edit;
        const char* text;
    };
    TForm1& f = form();
    const Shown shown[] = {
        {f.E_KUBUN11, "7"},
        {f.E_KU_NAME11, "札幌支店"},
        {f.E_MITU_NO, "12"},
        {f.E_K_NO, "J-1"},
        {f.E_TOKUISAKI_NAME, "山田建設"},
        {f.E_KOUJI_NAME, "山田邸新築工事"},
        {f.E_KOUJI_BASYO, "横浜市"},
        {f.E_YUKOUKIGEN, "30日"},
        {f.E_BIKOU1, "備考一"},
        {f.E_BIKOU2, "備考二"},
        {f.E_EIGYOU, "佐藤"},
        {f.E_SEKISAN, "鈴木"},
        {f.E_BIKOU3, "工期3月"},
        {f.E_BIKOU26, "条件26"},
        {f.E_TANTOUCD_1, "3"},
        {f.E_TANTOUCD_2, "4"},
        {f.E_TC, "55"},
        {f.E_KIN_01, "1,000,000"},
        {f.E_KIN_02, "50,000"},
        {f.E_KIN_00, "950,000"},
        {f.E_KIN_05, "700,000"},
        {f.E_ARARI, "250,000"},
        {f.E_RIEKIRITU, "26.32"},
        {f.E_ZEI_RITU, "0.00"},
        {f.NEN01, "2025"},
        {f.TUKI01, "4"},
        {f.HI01, "3"},
    };
    for (const Shown& s : shown) EXPECT_EQ(s.edit->text(), QString(s.text)) << s.edit->name().toStdString();
    // Null codes read as their first entries.
    EXPECT_EQ(f.ComboBox3->text(), "四捨五入");
    EXPECT_EQ(f.ComboBox1->text(), "営業中");
    EXPECT_FALSE(list().visible());
    EXPECT_EQ(gCallUpClosed, 1);
    EXPECT_EQ(gEstimateSaved, 1);
    EXPECT_EQ(workLines("NAME01").join(u','), "基礎工事");
}

TEST_F(CallUpLoad, LinesArriveInStorageOrderNumberedAnewWithTheirSubtotalsAndSuppliers) {
    runShared(
        {"insert into MAS_SIIRE (T_CD, T_NAME03) values (41, '丸よし')",
         "insert into MAS_SIIRE (T_CD, T_NAME03) values (42, '東洋設備工業株式会社東日本営業本部第一課長補')",
         "insert into MAS_SIIRE (T_CD, T_NAME03, E_DATE04) values (43, '廃業', '2024-01-01')",
         "update LOOK_KIHON set NAME='新しい工務店' where CD=0"});
    addHeader(5);
    addStoredLine(5, 1, "NAME01,S_CD,KIN_02", "'一',41,100");
    addStoredLine(5, 1, "NAME01,S_CD", "'二',42");
    addStoredLine(5, 2, "NAME01,E_DATE04", "'消',CURRENT_DATE");
    addStoredLine(5, 2, "NAME01,NAME02,S_CD", "'三','***　小　　計　***',43");
    addStoredLine(5, 3, "NAME02,TAN", "'***　小　　計　***','式'");
    addStoredLine(6, 1, "NAME01", "'other estimate'");
    take(5);
    EXPECT_EQ(workLines("CNT").join(u','), "1,2,3,4");
    EXPECT_EQ(workLines("NAME01").join(u','), "一,二,----------------------------------------,<null>");
    EXPECT_EQ(workLines("KU_S_KETA").join(u','), "0,0,-999,0");
    EXPECT_EQ(workLines("NAME02")[2], "------------　小　　計　----------------");
    // The live supplier's short name, cut to the 20 of S_NAME; none for a deleted supplier.
    EXPECT_EQ(workLines("S_NAME").join(u','),
              "丸よし,東洋設備工業株式会社東日本営業本部第一課,<null>,<null>");
    // Whole-number columns never null, names, codes and prices null when empty; the number on every line.
    EXPECT_EQ(workLine(2, "BL_KUBUN,G_MODE,KAMOKU,KU_TAX,M_NO,KIN_02,B_CD,S_KETA,E_DATE04,PC_NAME"),
              "0/0/0/0/5/<null>/<null>/<null>/<null>/<null>");
    EXPECT_EQ(workLine(1, "KIN_02"), "100");
    EXPECT_EQ(gUserFirm, "新しい工務店");
}

TEST_F(CallUpLoad, WithoutLiveSharedLinesTheSecondDatabaseGivesThem) {
    addHeader(8, "NAME02", "'二つ目'");
    addStoredLine(8, 1, "NAME01,E_DATE04", "'deleted',CURRENT_DATE");
    makeSecondDatabase(
        {"insert into DAT_MITUMORI_M (M_NO,CNT,NAME01,L_KUBUN,B_CD,TAN,KIN_05,KEISAN_1,E_DATE01,S_CD) "
         "values (8,1,'from second',null,null,null,5,'1+1','2024-05-06',41)",
         "insert into DAT_MITUMORI_M (M_NO,CNT,NAME01,L_KUBUN) values (8,2,'second two',2)"});
    runShared({"insert into MAS_SIIRE (T_CD, T_NAME03) values (41, '丸よし')"});
    take(8);
    EXPECT_EQ(workLines("NAME01").join(u','), "from second,second two");
    // The second database's own kinds: no number, empty codes as texts, its first date, no supplier name.
    const QString columns = "M_NO,L_KUBUN,BL_KUBUN,B_CD,TAN,KIN_05,KEISAN_1,E_DATE01,S_NAME";
    EXPECT_EQ(workLine(1, columns), "<null>/<null>/0///<null>/<null>/2024/05/06/<null>");
    EXPECT_EQ(workLine(2, columns), "<null>/2/0///<null>/<null>/<null>/<null>");
    EXPECT_FALSE(list().visible());
}

TEST_F(CallUpLoad, TheSecondDatabaseIsLineSixOfNetTxtElseTheDefault) {
    addHeader(8);
    makeSecondDatabase({"insert into DAT_MITUMORI_M (M_NO,CNT,NAME01) values (8,1,'default')"});
    makeSecondDatabase({"insert into DAT_MITUMORI_M (M_NO,CNT,NAME01) values (8,1,'line six')"}, "OTHER.FDB");
    // One line, as the start-up writes it: the default.
    take(8);
    EXPECT_EQ(workLines("NAME01").join(u','), "default");
    text::LineList{"..\\TKMO.FDB", "", "", "", "", "..\\OTHER.FDB"}.save("NET.TXT");
    take(8);
    EXPECT_EQ(workLines("NAME01").join(u','), "line six");
}

TEST_F(CallUpLoad, ATemplateKeepsPricesAndNamesAndLosesQuantitiesAmountsAndDates) {
    addHeader(3);
    addStoredLine(3, 1, "NAME01,KAMOKU,M_KAZU,J_KAZU,KIN_01,KIN_02,KIN_03,KIN_04,E_DATE02,E_DATE03",
                  "'line',0,2,2,100,150,200,300,'2025-01-01','2025-01-02'");
    addStoredLine(3, 2, "NAME01,KAMOKU,M_KAZU,J_KAZU,KIN_01,KIN_02,KIN_03,KIN_04",
                  "'parent',9999,1,1,10,20,30,40");
    take(3, true);
    const QString columns = "NAME01,M_KAZU,J_KAZU,KIN_01,KIN_02,KIN_03,KIN_04,E_DATE02,E_DATE03";
    EXPECT_EQ(workLine(1, columns), "line/<null>/<null>/100/150/<null>/<null>/<null>/<null>");
    EXPECT_EQ(workLine(2, columns), "parent/1/1/<null>/<null>/<null>/<null>/<null>/<null>");
    EXPECT_EQ(gLoadAsTemplate, 1);
}

TEST_F(CallUpLoad, AFailureLeavesTheCoverAndTheLinesAsTheyWereWithOneMessage) {
    runLocal({"insert into M_2W (CNT, NAME01) values (1, 'old one')",
              "insert into M_2W (CNT, NAME01) values (2, 'old two')",
              "insert into M_2W1 (CNT, NAME01) values (1, 'old sheet')"});
    form().E_KOUJI_NAME->setText("元の工事");
    form().E_KIN_01->setText("500,000");
    form().E_KUBUN11->setText("1");
    addHeader(4, "NAME02,KIN_01,ZEI_RITU,CD_SITEN,KU_TAX_K", "'新しい工事',900000,8,2,1");
    for (int cnt = 1; cnt <= 4; ++cnt) addStoredLine(4, cnt, "NAME01", QString("'new %1'").arg(cnt));
    testsupport::run(local(),
                 {"CREATE EXCEPTION INJECTED 'injected failure'",
                  "CREATE TRIGGER M_2W_INJECTED FOR M_2W BEFORE INSERT AS BEGIN IF (NEW.CNT = 3) THEN "
                  "EXCEPTION INJECTED; END"});
    const QStringList before = coverState();
    gEstimateSaved = 0;
    const QString firm = gUserFirm;

    common::testing::expectMessage(harness().script(), "見積を呼び出せませんでした", 1);
    take(4);
    EXPECT_EQ(coverState(), before);
    EXPECT_EQ(workLines("NAME01").join(u','), "old one,old two");
    EXPECT_EQ(testsupport::scalar(local(), "select NAME01 from M_2W1"), "old sheet");
    EXPECT_TRUE(list().visible());
    EXPECT_FALSE(list().ProgressBar1->visible());
    EXPECT_EQ(gEstimateSaved, 0);
    EXPECT_EQ(gUserFirm, firm);
}

TEST_F(CallUpLoad, AnUnreadableSecondDatabaseReplacesNothing) {
    runLocal({"insert into M_2W (CNT, NAME01) values (1, 'old one')"});
    addHeader(8, "NAME02", "'二つ目'");
    // A file of that name that is no database.
    text::LineList{"not a database"}.save(areaPath("TAKUMO2.FDB"));
    gSettings.databasePassword = "secret-password";
    const QStringList before = coverState();
    harness().script().expectForm<TMASSAGE_FORM>("MASSAGE_FORM", [](TMASSAGE_FORM& box) {
        const QString text = box.LABEL->caption();
        EXPECT_TRUE(text.contains("見積を呼び出せませんでした")) << text.toStdString();
        EXPECT_TRUE(text.contains("TAKUMO2.FDB")) << text.toStdString();
        EXPECT_FALSE(text.contains("secret-password"));
        box.BitBtn1->userClick();
    });
    take(8);
    EXPECT_EQ(coverState(), before);
    EXPECT_EQ(workLines("NAME01").join(u','), "old one");
}

TEST_F(CallUpLoad, WithoutASecondDatabaseAHeaderWithoutLinesLoadsEmpty) {
    runLocal({"insert into M_2W (CNT, NAME01) values (1, 'old one')"});
    addHeader(8, "NAME02", "'行なし'");
    take(8);
    EXPECT_EQ(form().E_KOUJI_NAME->text(), "行なし");
    EXPECT_TRUE(workLines("NAME01").isEmpty());
    EXPECT_FALSE(list().visible());
}

}  // namespace
