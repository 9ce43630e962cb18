// "ファイル取込" shown from F12 on a sheet page: the working copy, the catalogue, the fields with their
// preset codes and examples, the preview keys, and what a cancelled or failed start leaves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/testing/message_script.h"
#include "editor/globals.h"
#include "file_import_fixture.h"
#include "materials/material_globals.h"
#include "os/cp932.h"
#include "os/line_list.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace {

using namespace Qt::StringLiterals;

class FileImport : public FileImportFixture {
  protected:
    // The detail sheet of 外構工事 / 土工事 (掘削, 残土処分), the cursor on its first line.
    void openDetailSheet() {
        addEstimate();
        for (int i = 0; i < 3; ++i) press(ui::Key::f(6));
        ASSERT_EQ(form->PageControl1->activePage(), form->TabSheet4);
    }
    // F12 answered yes and the file picked (nothing: the file dialog cancelled).
    // With a drive, the import dialog is expected next and driven; without, anything that follows the file
    // dialog is expected by the test beforehand.
    void pressF12(const std::optional<QString>& path, const std::function<void(TBZAI_CMV&)>& drive = {},
                  const QString& afterFile = {}) {
        common::testing::expectMessage(harness().script(),
                                       u"ＣＳＶ形式で保存されたデータを読み込みますか？"_s, 1);
        if (path)
            harness().script().expectFileDialog(ui::FileDialogKind::Open, *path);
        else
            harness().script().expectFileDialogCancel(ui::FileDialogKind::Open);
        if (!afterFile.isEmpty()) common::testing::expectMessage(harness().script(), afterFile, 1);
        if (drive)
            harness().script().expectForm<TBZAI_CMV>(u"BZAI_CMV"_s, [drive](TBZAI_CMV& d) {
                drive(d);
                if (d.modalResult() == 0) d.close();
            });
        press(ui::Key::f(12));
    }
    static int catalogueRows(TBZAI_CMV& d) {
        d.IBQuery2->fetchTo(100);
        return d.IBQuery2->recordCount();
    }
    QStringList detailLines() {
        return localRows("select CNT, NAME01, M_KAZU, KIN_02, KIN_04 from M_2W3 order by CNT");
    }
};

TEST_F(FileImport, F12ShowsTheFileWithItsPresetCodesAndFirstRecordAndClosingInsertsNothing) {
    openDetailSheet();
    writeUserLines("x.CSV", {u"名称,数量,単価"_s, u"ボルト,10,120"_s, u"ナット,20,30"_s});
    QFile(u"部材CSV.OK"_s).open(QIODevice::WriteOnly);
    QFile(u"buzai_con.TXT"_s).open(QIODevice::WriteOnly);
    const QStringList before = detailLines();
    QStringList shown, catalogue;
    QString label;
    pressF12(userFile("x.CSV"), [&](TBZAI_CMV& d) {
        shown = mapping();
        label = d.Label1->caption();
        catalogue = localRows("select CD, NAME01, NAME02, NAME03, CD2 from CMV_02 order by CD");
        EXPECT_FALSE(QFile::exists(u"部材CSV.OK"_s));
        EXPECT_EQ(catalogueRows(d), 13);
    });

    EXPECT_EQ(shown, QStringList({u"1|名称|ボルト|名称|2|名称"_s, u"2|数量|10|見積数量|5|見積数量"_s,
                                  u"3|単価|120|単価|7|単価"_s}));
    EXPECT_EQ(label, u"レコード№=1/2"_s);
    ASSERT_EQ(catalogue.size(), 13);
    EXPECT_EQ(catalogue.front(), u"1|№|№|文字列半角10|"_s);
    EXPECT_EQ(catalogue.back(), u"13|部材CD|B_CD|文字列半角40|"_s);
    EXPECT_EQ(text::Cp932::encode(localRows("select NAME01 from CMV_02 where CD=1").value(0)),
              QByteArray::fromHex("8782"));
    EXPECT_FALSE(QFile::exists(u"buzai_con.TXT"_s));
    // The copy stays in the working folder, in CP932.
    EXPECT_EQ(text::LineList::fromFile("mitu_con.txt").lines().value(1), u"ボルト,10,120"_s);
    // Nothing imported: the sheet keeps its lines and the current line was recomputed.
    EXPECT_EQ(detailLines(), before);
    EXPECT_EQ(localRows("select count(*) as n from BUSAI_SEL"), QStringList({"0"}));
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet4);
}

TEST_F(FileImport, ClosingTheDialogRecomputesTheCurrentLine) {
    openDetailSheet();
    writeUserLines("x.CSV", {u"名称"_s, u"a"_s});
    // 掘削 given a new quantity that nothing has recomputed yet.
    gNoRecalc = 1;
    dm->IBT_03->first();
    dm->IBT_03->edit();
    dm->IBT_03->fieldByName("M_KAZU").setFloat(20);
    gNoRecalc = 0;
    pressF12(userFile("x.CSV"), [](TBZAI_CMV&) {});
    EXPECT_EQ(field(3, "NAME01"), u"掘削"_s);
    EXPECT_EQ(field(3, "KIN_04"), "30000");
}

TEST_F(FileImport, CancelOrNoLeavesTheSheetAsItWasWithoutTheDialog) {
    openDetailSheet();
    writeUserLines("x.CSV", {u"名称"_s, u"a"_s});
    const QStringList before = detailLines();
    pressF12(std::nullopt);
    EXPECT_EQ(detailLines(), before);
    EXPECT_EQ(gNoRecalc, 0);

    common::testing::expectMessage(harness().script(), u"読み込みますか"_s, 2);
    press(ui::Key::f(12));
    EXPECT_EQ(detailLines(), before);
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet4);
}

TEST_F(FileImport, AFileThatCannotBeReadIsReportedWithoutTheDialog) {
    openDetailSheet();
    ASSERT_TRUE(QDir(userFile("")).mkdir("folder.csv"));
    const QStringList before = detailLines();
    pressF12(userFile("folder.csv"), {},
             u"ファイル「%1」を読み込めませんでした。"_s.arg(userFile("folder.csv")));
    EXPECT_EQ(detailLines(), before);
    EXPECT_FALSE(QFile::exists("mitu_con.txt"));
}

TEST_F(FileImport, TheNameTestIgnoresCaseAndAUtf8FileWithAMarkReadsAsUtf8) {
    openDetailSheet();
    writeUserFile("list.Csv", "\xEF\xBB\xBF" + u"名称,単価\r\n座金,5\r\n"_s.toUtf8());
    QStringList shown;
    pressF12(userFile("list.Csv"), [&](TBZAI_CMV&) { shown = mapping(); });
    EXPECT_EQ(shown, QStringList({u"1|名称|座金|名称|2|名称"_s, u"2|単価|5|単価|7|単価"_s}));
}

struct PreviewStep {
    int key;  // 4 "←", 5 "→"
    const char16_t* label;
    QStringList examples;
};

TEST_F(FileImport, ThePreviewKeysStepThroughTheRecordsWithinTheFile) {
    writeWorkingCopy({u"名称,数量,単価"_s, u"a,1,10"_s, u"b,2"_s, u"c,3,30"_s});
    const PreviewStep steps[] = {
        {4, u"レコード№=1/3", {"a", "1", "10"}},  // "←" on record 1 changes nothing
        {5, u"レコード№=2/3", {"b", "2", "10"}},  // fewer fields: the rest keep what was shown
        {5, u"レコード№=3/3", {"c", "3", "30"}},
        {5, u"レコード№=3/3", {"c", "3", "30"}},  // past the last record: nothing changes
        {4, u"レコード№=3/3", {"c", "3", "30"}},  // back from the end: the last record again
        {4, u"レコード№=2/3", {"b", "2", "30"}},
    };
    const int expectedRecord[] = {1, 2, 3, 4, 3, 2};
    showDialog([&](TBZAI_CMV& d) {
        int i = 0;
        for (const PreviewStep& s : steps) {
            (s.key == 4 ? d.SpeedButton4 : d.SpeedButton5)->click();
            QStringList examples;
            for (const QString& row : mapping()) examples << row.section('|', 2, 2);
            EXPECT_EQ(examples, s.examples) << i;
            EXPECT_EQ(d.Label1->caption(), QString::fromUtf16(s.label)) << i;
            EXPECT_EQ(gImportRecord, expectedRecord[i]) << i;
            ++i;
        }
    });
}

TEST_F(FileImport, ACodeTypedIntoTheGridSurvivesAPreviewKey) {
    writeWorkingCopy({u"品名,数"_s, u"a,1"_s, u"b,2"_s});
    QStringList shown;
    showDialog([&](TBZAI_CMV& d) {
        harness().clickCell(*d.DBGrid2, 0, 3);
        harness().typeText("3");
        d.SpeedButton5->click();
        shown = mapping();
    });
    EXPECT_EQ(shown, QStringList({u"1|品名|b||3|摘要"_s, u"2|数|2|||"_s}));
}

TEST_F(FileImport, ExamplesAreShownAsWrittenAndLongTextsCutForDisplay) {
    writeWorkingCopy({QString(70, u'長') + u",名称"_s, u"x,O'Brien"_s});
    QStringList shown;
    showDialog([&](TBZAI_CMV&) { shown = mapping(); });
    EXPECT_EQ(shown,
              QStringList({u"1|"_s + QString(60, u'長') + u"|x|||"_s, u"2|名称|O'Brien|名称|2|名称"_s}));
}

TEST_F(FileImport, EmptyOrBlankTitleLinesGiveNoFieldsAndNoErrorBox) {
    for (const QStringList& lines : {QStringList{}, QStringList{"   ", "a,b"}}) {
        writeWorkingCopy(lines);
        QStringList shown;
        int catalogue = 0;
        showDialog([&](TBZAI_CMV& d) {
            shown = mapping();
            catalogue = catalogueRows(d);
            EXPECT_TRUE(d.DBGrid1->visible());
        });
        EXPECT_EQ(shown, QStringList()) << lines.join(u'/').toStdString();
        EXPECT_EQ(catalogue, 13);
    }
}

TEST_F(FileImport, EveryShowingRewritesTheCatalogueAndKeepsTheStoredMapping) {
    writeWorkingCopy({u"№,部材CD"_s});
    showDialog([](TBZAI_CMV&) {});
    runShared("insert into CMV_M (CD, CD2) values (1, 9)");
    {
        db::Query q(form->IBDatabase2, form->IBTransaction2);
        q.sql().setText("insert into CMV_02 (CD, NAME01) values (99, 'x')");
        q.execSQL();
        q.sql().setText("COMMIT");
        q.execSQL();
    }
    QStringList shown;
    showDialog([&](TBZAI_CMV&) { shown = mapping(); });
    EXPECT_EQ(localRows("select CD, CD2 from CMV_02 order by CD").size(), 13);
    EXPECT_EQ(localRows("select count(*) as n from CMV_02 where CD2 is not null"), QStringList({"0"}));
    EXPECT_EQ(sharedRows("select CD, CD2 from CMV_M"), QStringList({"1|9"}));
    // A field mapped to 1 shows "№" as its target.
    EXPECT_EQ(shown, QStringList({u"1|№||№|1|№"_s, u"2|部材CD||部材CD|13|部材CD"_s}));
}

TEST_F(FileImport, WithTheSharedDatabaseUnreachableTheDialogStillOpensAndTheMappingKeysSaySo) {
    writeWorkingCopy({u"名称,単価"_s, u"a,1"_s});
    // A database that is not there, and a "NET.TXT" whose first line is damaged.
    for (const QString& net : {u"..\\MISSING.FDB"_s, u"..\\TK\x01MO.FDB"_s}) {
        text::LineList{net}.save("NET.TXT");
        QStringList shown;
        int catalogue = 0;
        showDialog([&](TBZAI_CMV& d) {
            shown = mapping();
            catalogue = catalogueRows(d);
            harness().script().expectError(u"共有データベースに接続できない"_s);
            harness().click(*d.SpeedButton2);
            harness().script().expectError(u"共有データベースに接続できない"_s);
            harness().click(*d.SpeedButton3);
        });
        EXPECT_EQ(shown, QStringList({u"1|名称|a|名称|2|名称"_s, u"2|単価|1|単価|7|単価"_s}));
        EXPECT_EQ(catalogue, 13);
    }
}

}  // namespace
