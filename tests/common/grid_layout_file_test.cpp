#include "common/grid_layout_file.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include "grid_fixture.h"
#include "os/cp932.h"

namespace {

const QString kDate =
    "E_DATE02                , 43,2,確認                                    ,2,1, 0x00F7F7F7,1,ＭＳ 明朝     "
    "  ,12, 7";

QString line(const QString& field, int width, const QString& title) {
    QString l = kDate;
    QByteArray b = text::Cp932::encode(l);
    b.replace(0, 24, text::Cp932::encode(text::Cp932::padRight(field, 24)));
    b.replace(25, 3, QByteArray::number(width).rightJustified(3, ' '));
    b.replace(31, 40, text::Cp932::encode(text::Cp932::padRight(title, 40)));
    return text::Cp932::decode(b);
}

class GridLayoutFileTest : public GridFixture, public ::testing::Test {
  protected:
    void SetUp() override {
        rows({"INSERT INTO SHEET VALUES (1, 'A', 1, NULL)"});
        column("NAME01", "名称");
        column("M_KAZU", "数量");
    }
    void file(const QString& name, const QStringList& lines) {
        write(name, text::Cp932::encode(lines.join("\r\n") + "\r\n"));
    }
    QStringList fields() const {
        QStringList f;
        for (int i = 0; i < grid->columns().count(); ++i) f << grid->columns()[i].fieldName();
        return f;
    }
};

TEST_F(GridLayoutFileTest, EveryLineBecomesAColumnInOrder) {
    QStringList lines;
    const QStringList names = {"CNT", "NAME01", "NAME02", "TAN", "M_KAZU", "KIN_02", "KIN_04", "E_DATE02"};
    for (const QString& n : names) lines << line(n, 40, n);
    file("DbgridA.frm", lines);
    GridLayoutFile("DBGRIDA.FRM", *grid);
    EXPECT_EQ(fields(), names);
    EXPECT_EQ(grid->dataSource(), &source);
}

TEST_F(GridLayoutFileTest, AppliesEveryFieldOfALine) {
    file("DBGRIDA.FRM", {kDate});
    GridLayoutFile("DBGRIDA.FRM", *grid);
    ASSERT_EQ(grid->columns().count(), 1);
    const ui::GridColumn& c = grid->columns()[0];
    EXPECT_EQ(c.fieldName(), "E_DATE02");
    EXPECT_EQ(c.width(), 43);
    EXPECT_EQ(c.alignment(), 2);
    EXPECT_EQ(c.titleCaption(), "確認");
    EXPECT_EQ(c.titleAlignment(), 2);
    EXPECT_TRUE(c.readOnly());
    EXPECT_EQ(c.color(), ui::colors::LightGrey);
    EXPECT_EQ(c.imeMode(), ui::ImeMode::Closed);
    EXPECT_EQ(c.font().family(), "ＭＳ 明朝");
    EXPECT_EQ(c.font().pointSize(), 12);
    EXPECT_EQ(c.dropDownRows(), 7);
}

TEST_F(GridLayoutFileTest, ABadLineKeepsWhatItReadAndTheNextLineReads) {
    QByteArray bad = text::Cp932::encode(line("NAME01", 200, "名称"));
    bad.replace(88, 1, "x");  // input mode
    QByteArray blankWidth = text::Cp932::encode(line("TAN", 40, "単位"));
    blankWidth.replace(25, 3, "   ");
    QByteArray systemColour = text::Cp932::encode(line("M_KAZU", 60, "数量"));
    systemColour.replace(76, 11, "-2147483643");
    write("DBGRIDB.FRM", bad + "\r\n" + blankWidth + "\r\n" + systemColour + "\r\n");
    GridLayoutFile("DBGRIDB.FRM", *grid);
    ASSERT_EQ(grid->columns().count(), 3);
    const ui::GridColumn &a = grid->columns()[0], &b = grid->columns()[1], &c = grid->columns()[2];
    EXPECT_EQ(a.width(), 200);
    EXPECT_EQ(a.color(), ui::colors::LightGrey);
    EXPECT_EQ(a.imeMode(), ui::ImeMode::NoControl);
    EXPECT_EQ(b.fieldName(), "TAN");
    EXPECT_EQ(b.titleCaption(), "TAN");  // a new column's title is its field name
    EXPECT_EQ(b.width(), 64);
    EXPECT_EQ(c.color(), ui::colors::Window);
    EXPECT_EQ(c.imeMode(), ui::ImeMode::Closed);
}

TEST_F(GridLayoutFileTest, AMissingFileChangesNothingAndAnEmptyFileLeavesNoColumnsOfItsOwn) {
    GridLayoutFile("DBGRIDC.FRM", *grid);
    EXPECT_EQ(fields(), QStringList({"NAME01", "M_KAZU"}));
    EXPECT_EQ(grid->dataSource(), &source);
    write("DBGRIDC.FRM", "");
    GridLayoutFile("DBGRIDC.FRM", *grid);
    EXPECT_TRUE(grid->columns().defaultColumns());  // no columns of its own: one per field
    EXPECT_EQ(grid->dataSource(), &source);
}

}  // namespace
