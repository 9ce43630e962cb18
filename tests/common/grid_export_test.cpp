#include "common/grid_export.h"

#include <gtest/gtest.h>
#include <stdexcept>

#include <QByteArray>

#include "common/globals.h"
#include "db/error.h"
#include "grid_fixture.h"
#include "os/cp932.h"

namespace {

class GridExportTest : public GridFixture, public ::testing::Test {
  protected:
    void SetUp() override {
        gExportHeader = 1;
        gExportComma = 1;
        gExportQuote = 1;
    }
    static QByteArray cp932(const QString& s) { return text::Cp932::encode(s); }
};

TEST_F(GridExportTest, TitlesThenQuotedRecordsWithCommas) {
    rows({"INSERT INTO SHEET VALUES (1, 'A', 1, NULL)"});
    column("NAME01", "名称");
    column("M_KAZU", "数量");
    ExportGridToText("MITU.CSV", *grid);
    EXPECT_EQ(read("MITU.CSV").toHex(' '),
              QByteArray("22 96 bc 8f cc 22 2c 22 90 94 97 ca 22 0d 0a 22 41 22 2c 22 31 2e 30 30 22 0d 0a"));
    EXPECT_EQ(gExportHeader, 0);
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.controlsDisabled(), 0);
}

TEST_F(GridExportTest, AnEmptyDatasetGivesAnEmptyFileAndKeepsTheTitleRequest) {
    rows({});
    column("NAME01", "名称");
    write("MITU.CSV", "old contents\r\n");
    ExportGridToText("MITU.CSV", *grid);
    EXPECT_EQ(read("MITU.CSV"), QByteArray());
    EXPECT_EQ(gExportHeader, 1);
}

TEST_F(GridExportTest, BareTabValuesInRecordOrderWithoutHiddenColumns) {
    rows({"INSERT INTO SHEET VALUES (2, 'B', 2.5, '備考')", "INSERT INTO SHEET VALUES (1, 'A', NULL, 'x')"});
    column("NAME01", "名称");
    column("CNT", "№").setVisible(false);
    column("M_KAZU", "数量");
    column("NAME03", "備考");
    gExportHeader = 0;
    gExportComma = 0;
    gExportQuote = 2;
    ExportGridToText("TENSOU.CSV", *grid);
    EXPECT_EQ(read("TENSOU.CSV"), cp932("A\t\tx\r\nB\t2.50\t備考\r\n"));
}

TEST_F(GridExportTest, InnerQuotesDoubledAndBareTabsKeepTheColumns) {
    rows({"INSERT INTO SHEET VALUES (1, '6\"管', 1, NULL)",
          "INSERT INTO SHEET VALUES (2, 'a' || ASCII_CHAR(9) || 'b', 1, NULL)"});
    column("NAME01", "名称");
    gExportHeader = 0;
    ExportGridToText("Q.CSV", *grid);
    EXPECT_EQ(read("Q.CSV"), cp932("\"6\"\"管\"\r\n\"a\tb\"\r\n"));
    gExportQuote = 2;
    gExportComma = 0;
    ExportGridToText("T.TXT", *grid);
    EXPECT_EQ(read("T.TXT"), cp932("6\"管\r\na b\r\n"));
}

TEST_F(GridExportTest, AFileThatCannotBeWrittenIsReportedBeforeTheDatasetMoves) {
    rows({"INSERT INTO SHEET VALUES (1, 'A', 1, NULL)", "INSERT INTO SHEET VALUES (2, 'B', 1, NULL)"});
    column("NAME01", "名称");
    table.next();
    EXPECT_THROW(ExportGridToText("MISSING\\MITU.CSV", *grid), std::runtime_error);
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_FALSE(table.eof());
    EXPECT_EQ(gExportHeader, 1);
}

class NextEditableColumnTest : public GridFixture, public ::testing::Test {
  protected:
    void SetUp() override {
        rows({"INSERT INTO SHEET VALUES (1, 'A', 1, NULL)"});
        column("NAME01", "名称");
        column("CNT", "№").setReadOnly(true);
        column("NAME03", "備考").setReadOnly(true);
        column("M_KAZU", "数量");
        column("CNT", "№").setReadOnly(true);
    }
};

TEST_F(NextEditableColumnTest, SkipsReadOnlyColumnsAndWrapsFromTheLast) {
    MoveToNextEditableColumn(*grid, 1);
    EXPECT_EQ(grid->selectedIndex(), 3);
    MoveToNextEditableColumn(*grid, 1);
    EXPECT_EQ(grid->selectedIndex(), 4);  // the last column is taken even when read-only
    MoveToNextEditableColumn(*grid, 1);
    EXPECT_EQ(grid->selectedIndex(), 0);
    MoveToNextEditableColumn(*grid, 0);
    EXPECT_EQ(grid->selectedIndex(), 1);
}

TEST_F(NextEditableColumnTest, PostsTheRecordAndStaysInEdit) {
    table.edit();
    table.fieldByName("NAME01").setString("B");
    MoveToNextEditableColumn(*grid, 1);
    EXPECT_EQ(t.scalar("SELECT NAME01 FROM SHEET"), "B");
    EXPECT_EQ(table.state(), db::DatasetState::Edit);
}

TEST_F(NextEditableColumnTest, AFailedPostIsReportedAndKeepsWhatWasTypedOnTheSameColumn) {
    table.edit();
    table.fieldByName("NAME01").setString("typed");
    table.fieldByName("CNT").setText("");  // the key may not be null
    EXPECT_THROW(MoveToNextEditableColumn(*grid, 1), db::Error);
    EXPECT_EQ(grid->selectedIndex(), 0);
    EXPECT_EQ(table.state(), db::DatasetState::Edit);
    EXPECT_EQ(table.fieldByName("NAME01").asString(), "typed");
    EXPECT_EQ(t.scalar("SELECT NAME01 FROM SHEET"), "A");
}

}  // namespace
