#include "editing/sheet_export.h"

#include <QDir>
#include <QFile>

#include "common/globals.h"
#include "common/testing/message_script.h"
#include "db/table.h"
#include "editing_fixture.h"
#include "os/cp932.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace editingtest {
namespace {

using common::testing::expectMessage;
using ui::FileDialogKind;

const QString kQuestion = QStringLiteral(u"ファイル出力しますか？");

TEST(ExportName, TrailingBlanksGoAndSeparatorsAndControlCharactersAreReplaced) {
    using editing::proposedExportName;
    EXPECT_EQ(proposedExportName(1, QStringLiteral(u"A棟新築工事  "), "x", "y"),
              QStringLiteral(u"A棟新築工事 集計表"));
    EXPECT_EQ(proposedExportName(1, "", "x", "y"), QStringLiteral(u" 集計表"));
    EXPECT_EQ(proposedExportName(2, "c", QStringLiteral(u"外構工事　 "), "y"),
              QStringLiteral(u"内訳書 外構工事"));
    EXPECT_EQ(proposedExportName(3, "c", "A ", "B "), QStringLiteral(u"内訳書明細 A-B"));
    EXPECT_EQ(proposedExportName(3, "c", QStringLiteral("../up"), QStringLiteral("a\\b\tc\x7f")),
              QStringLiteral(u"内訳書明細 .._up-a_b_c_"));
}

TEST(ExportName, CommaForACsvExtensionInAnyCaseOnly) {
    EXPECT_TRUE(editing::commaSeparated("/x/a.csv"));
    EXPECT_TRUE(editing::commaSeparated("/x/a.Csv"));
    EXPECT_TRUE(editing::commaSeparated("a.CSV"));
    EXPECT_FALSE(editing::commaSeparated("/csv/a.txt"));
    EXPECT_FALSE(editing::commaSeparated("/x/csv"));
}

class SheetExport : public EditingFixture {
  protected:
    // F10 answered yes, the file chosen in the dialog.
    void exportTo(const QString& file) {
        expectMessage(harness().script(), kQuestion, 1);
        harness().script().expectFileDialog(FileDialogKind::Save, file);
        harness().pressKey(ui::Key::f(10));
    }
    QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Summary lines A (1,234.5 × 100) and B (a zero quantity), each with a breakdown line.
    void twoLines() {
        addSubtree(1, 1, "A", 1, 1, 100);
        addSubtree(2, 2, "B", 1, 1, 100);
        exec("UPDATE M_2W set M_KAZU=1234.5, KIN_04=123450 where L_KUBUN=1 and M_KUBUN=0");
        exec("UPDATE M_2W set M_KAZU=0, KIN_04=0, KIN_02=0 where L_KUBUN=2 and M_KUBUN=0");
        form->E_KOUJI_NAME->setText(QStringLiteral(u"A棟新築工事  "));
    }
};

TEST_F(SheetExport, TheSummaryGoesToACommaFileOfItsVisibleColumnsAndEditingGoesOn) {
    twoLines();
    showSheet(1);
    placeCursor(1, 2, "NAME01");
    expectMessage(harness().script(), kQuestion, 1);
    harness().script().expectFileDialogCancel(FileDialogKind::Save);
    harness().pressKey(ui::Key::f(10));
    EXPECT_EQ(form->SaveDialog1->fileName, QStringLiteral(u"A棟新築工事 集計表"));
    EXPECT_EQ(form->SaveDialog1->filter, "CSV|*.CSV|TXT|*.TXT");
    EXPECT_EQ(form->SaveDialog1->defaultExt, "csv");
    EXPECT_EQ(DM2->IBT_01->recNo(), 1);

    const QString file = QDir::current().absoluteFilePath("a.csv");
    exportTo(file);
    const QByteArray bytes = read(file);
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("228782222c")))
        << bytes.left(8).toHex(' ').toStdString();
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 4);  // title, two lines, the empty rest after the last line end
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    const QString a = text::Cp932::decode(lines[1]);
    const QString lineA = QString::fromLatin1(R"("1","A","","1,234.50",")");
    const QString lineB = QString::fromLatin1(R"("2","B","","",")");
    const QString between = QString::fromLatin1(R"(",")");
    EXPECT_TRUE(a.startsWith(lineA)) << a.toStdString();
    EXPECT_TRUE(text::Cp932::decode(lines[2]).startsWith(lineB));
    EXPECT_EQ(a.count(QLatin1Char('\t')), 0);
    EXPECT_EQ(a.count(between) + 1, grid(1).fieldCount());
    EXPECT_EQ(DM2->IBT_01->recNo(), 1);
    EXPECT_EQ(gExportHeader, 0);
    // The zeros of the sheet are stored as null.
    EXPECT_EQ(scalar("select count(*) from M_2W1 where M_KAZU is null and KIN_02 is null"), "1");

    // A line edited after the export is recomputed when it is left.
    EXPECT_EQ(gNoRecalc, 0);
    placeCursor(1, 1, "M_KAZU");
    harness().typeText("2");
    harness().pressKey(ui::Key::Down);
    EXPECT_EQ(scalar("select KIN_04 from M_2W1 where CNT=1"), "200");
}

TEST_F(SheetExport, TabsForAnyOtherExtensionAndCommasForCsvInAnyCase) {
    twoLines();
    showSheet(3);
    QDir().mkdir("csv");
    const QString txt = QDir::current().absoluteFilePath("csv/a.txt");
    exportTo(txt);
    EXPECT_EQ(form->SaveDialog1->fileName, txt);
    const QString first = text::Cp932::decode(read(txt).split('\n')[1]);
    EXPECT_TRUE(first.startsWith(QString::fromLatin1("\"1\"\t\"A-1-1\"\t"))) << first.toStdString();
    const QString upper = QDir::current().absoluteFilePath("b.Csv");
    exportTo(upper);
    const QString commaLine = QString::fromLatin1(R"("1","A-1-1",)");
    EXPECT_TRUE(text::Cp932::decode(read(upper).split('\n')[1]).startsWith(commaLine));
}

TEST_F(SheetExport, TheDetailSheetProposesTheNamesOfItsParents) {
    twoLines();
    showSheet(3);
    expectMessage(harness().script(), kQuestion, 1);
    harness().script().expectFileDialogCancel(FileDialogKind::Save);
    harness().pressKey(ui::Key::f(10));
    EXPECT_EQ(form->SaveDialog1->fileName, QStringLiteral(u"内訳書明細 A-A-1"));
}

TEST_F(SheetExport, AFileThatCannotBeWrittenIsReportedOnceAndNothingIsWritten) {
    twoLines();
    showSheet(2);
    const QString file = QDir::current().absoluteFilePath("missing/a.csv");
    expectMessage(harness().script(), kQuestion, 1);
    harness().script().expectFileDialog(FileDialogKind::Save, file);
    expectMessage(harness().script(), QStringLiteral(u"ファイルを書き込めませんでした。"), 1);
    harness().pressKey(ui::Key::f(10));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_EQ(DM2->IBT_02->recNo(), 1);
}

TEST_F(SheetExport, OnTheCoverNothingIsAskedOrWritten) {
    twoLines();
    showSheet(0);
    gExportHeader = 0;
    harness().pressKey(ui::Key::f(10));
    EXPECT_EQ(gExportHeader, 1);
    EXPECT_EQ(scalar("select count(*) from M_2W where M_KAZU is null"), "0");
}

}  // namespace
}  // namespace editingtest
