#include <ostream>
#include <string>

#include "db/table.h"
#include "editor/form1.h"
#include "sheet_editor.h"
#include "sheet_fixture.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/subtotal_rows.h"
#include "sheets/write_back.h"
#include "ui/db_grid.h"
#include "ui/error.h"
#include "ui/key.h"

namespace {

using sheettest::Line;
using sheettest::Row;
using sheettest::SheetFixture;

Line detail(int cnt, double price, double qty, const QString& unit = "m") {
    return {{"CNT", int64_t(cnt)},
            {"L_KUBUN", int64_t(1)},
            {"M_KUBUN", int64_t(1)},
            {"S_KUBUN", int64_t(cnt)},
            {"NAME01", QString("line %1").arg(cnt)},
            {"KIN_02", price},
            {"M_KAZU", qty},
            {"KIN_01", price / 2},
            {"J_KAZU", qty},
            {"TAN", unit}};
}

Line subtotalLine(int cnt, double group) { return sheettest::subtotalAt(cnt, 1, 1, cnt, group); }

// A detail sheet under summary line 1, breakdown line 1, shown on its page.
class SubtotalSheet : public SheetFixture {
  protected:
    void SetUp() override {
        addLine("M_2W", {{"CNT", int64_t(1)},
                         {"L_KUBUN", int64_t(1)},
                         {"M_KUBUN", int64_t(0)},
                         {"S_KUBUN", int64_t(0)},
                         {"NAME01", QString("summary")}});
        addLine("M_2W", {{"CNT", int64_t(2)},
                         {"L_KUBUN", int64_t(1)},
                         {"M_KUBUN", int64_t(1)},
                         {"S_KUBUN", int64_t(0)},
                         {"NAME01", QString("breakdown")}});
        for (int page : {1, 2, 3}) showPage(page);
    }

    // Shown amounts of the rows of a group that are not subtotal rows, from the sheet's computed fields.
    std::pair<double, double> shownSums(int group) {
        db::Table& t = *dm.IBT_03;
        double e = 0, c = 0;
        sheettest::eachRow(t, [&](db::Dataset& r) {
            if (r.fieldByName("KU_S_KETA").wholeNumber() < 0 ||
                r.fieldByName("G_MODE").wholeNumber() != group)
                return;
            e += r.fieldByName("見積金額").asFloat();
            c += r.fieldByName("実行金額").asFloat();
        });
        return {e, c};
    }

    QStringList column(const QString& c) {
        QStringList out;
        for (const Row& r : rows("select " + c + " from M_2W3 order by CNT")) out << r.begin()->second;
        return out;
    }

    void reopen() {
        dm.IBT_03->close();
        dm.IBT_03->open();
    }
};

TEST_F(SubtotalSheet, WriteBackNumbersTenLinesIntoGroupsFourEightAndZero) {
    const double prices[] = {1500.7, 1000, 100, 0, 250, 333, 120, 0, 80, 90};
    const double qtys[] = {2.345, 5, 2.3, 0, 4, 1.5, 2.5, 0, 1, 3};
    for (int i = 1; i <= 10; ++i) {
        if (i == 4 || i == 8)
            addLine("M_2W3", subtotalLine(i, i));
        else
            addLine("M_2W3", detail(i, prices[i - 1], qtys[i - 1], i == 2 ? "%" : "m"));
    }
    reopen();
    sheets::writeBackDetail(dm);
    EXPECT_EQ(column("G_MODE"), QStringList({"4", "4", "4", "4", "8", "8", "8", "8", "0", "0"}));
    reopen();
    const auto [e4, c4] = shownSums(4);
    const auto [e8, c8] = shownSums(8);
    EXPECT_EQ(e4, 3510 + 50 + 230);  // 1500 × 2.34, 1000 × 5 %, 100 × 2.3
    EXPECT_EQ(scalar("select KIN_04 from M_2W3 where CNT=4").toDouble(), e4);
    EXPECT_EQ(scalar("select KIN_03 from M_2W3 where CNT=4").toDouble(), c4);
    EXPECT_EQ(scalar("select KIN_04 from M_2W3 where CNT=8").toDouble(), e8);
    EXPECT_EQ(scalar("select KIN_03 from M_2W3 where CNT=8").toDouble(), c8);
    EXPECT_EQ(scalar("select KIN_04 from M_2W where S_KUBUN=4 and KU_S_KETA=-999").toDouble(), e4);
    EXPECT_EQ(scalar("select KIN_04 from M_2W where S_KUBUN=8 and KU_S_KETA=-999").toDouble(), e8);
}

TEST_F(SubtotalSheet, KeyClosesGroupsAboveTheCursorAndAtTheEnd) {
    for (int i = 1; i <= 10; ++i) addLine("M_2W3", detail(i, 100 * i, i == 3 ? 2.3 : 1, i == 2 ? "%" : "m"));
    reopen();
    gNoRecalc = 1;  // the cursor passes unchanged lines
    dm.IBT_03->setRecNo(5);
    sheets::subtotalRow(dm);
    EXPECT_EQ(dm.IBT_03->fieldByName("KU_S_KETA").asString(), "-999");
    gNoRecalc = 1;
    dm.IBT_03->setRecNo(10);  // line 9
    sheets::subtotalRow(dm);
    gNoRecalc = 1;
    dm.IBT_03->last();
    dm.IBT_03->next();  // past the end
    sheets::subtotalRow(dm);

    EXPECT_EQ(column("NAME01").size(), 13);
    EXPECT_EQ(column("G_MODE"),
              QStringList({"1", "1", "1", "1", "1", "2", "2", "2", "2", "2", "3", "3", "3"}));
    EXPECT_EQ(column("KU_S_KETA").mid(0, 5), QStringList({"", "", "", "", "-999"}));
    reopen();
    for (int g : {1, 2, 3}) {
        const auto [e, c] = shownSums(g);
        EXPECT_EQ(
            scalar(QString("select KIN_04 from M_2W3 where KU_S_KETA=-999 and G_MODE=%1").arg(g)).toDouble(),
            e)
            << "group " << g;
        EXPECT_EQ(
            scalar(QString("select KIN_03 from M_2W3 where KU_S_KETA=-999 and G_MODE=%1").arg(g)).toDouble(),
            c);
    }
    EXPECT_EQ(shownSums(1).first, 100 + 2 + 690 + 400);  // 200 × 1 %, 300 × 2.3
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_EQ(gActiveSheet, 3);
}

TEST_F(SubtotalSheet, KeyOnASubtotalRowMakesItAnew) {
    for (int i = 1; i <= 6; ++i) addLine("M_2W3", detail(i, 100, 1));
    reopen();
    dm.IBT_03->setRecNo(4);
    sheets::subtotalRow(dm);  // closes lines 1-3 as group 1
    exec("UPDATE M_2W3 set KIN_02=1000 where CNT=1");
    reopen();
    dm.IBT_03->setRecNo(4);
    sheets::subtotalRow(dm);
    EXPECT_EQ(column("G_MODE"), QStringList({"2", "2", "2", "2", "", "", ""}));  // a new number, fresh sums
    EXPECT_EQ(scalar("select KIN_04 from M_2W3 where KU_S_KETA=-999"), "1200");
}

TEST_F(SubtotalSheet, FailedRebuildKeepsTheSheet) {
    for (int i = 1; i <= 4; ++i) addLine("M_2W3", detail(i, 100, 1));
    reopen();
    exec("CREATE EXCEPTION E_INJECTED 'injected failure'");
    exec(
        "CREATE TRIGGER M_2W3_INJECTED FOR M_2W3 BEFORE INSERT AS BEGIN IF (NEW.KU_S_KETA = -999) THEN "
        "EXCEPTION E_INJECTED; END");
    dm.IBT_03->setRecNo(3);
    EXPECT_THROW(sheets::subtotalRow(dm), ui::Abort);
    EXPECT_EQ(column("NAME01"), QStringList({"line 1", "line 2", "line 3", "line 4"}));
    EXPECT_EQ(screen.failures.size(), 1);
    EXPECT_TRUE(dm.IBT_03->active());
    EXPECT_EQ(dm.IBT_03->recordCount(), 4);
}

TEST_F(SubtotalSheet, OnTheCoverOnlyTheScratchTableIsEmptied) {
    addLine("M_2X", {{"CNT", int64_t(1)}});
    screen.sheet = 0;
    sheets::subtotalRow(dm);
    EXPECT_EQ(scalar("select count(*) from M_2X"), "0");
    EXPECT_EQ(gNoRecalc, 0);
}

// The subtotal key pressed while a remark is being typed into the second line of a sheet, its cell's editor
// open: the line is stored with it first, and the subtotal row goes in above it. A remark too long for its
// column stops the command with the sentence, the line kept in edit as typed and the sheet as it was.
class SubtotalWhileTyping : public sheettest::SheetEditor, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        SheetEditor::SetUp();
        addEstimate();
        for (int i = 0; i < GetParam(); ++i) press(ui::Key::f(6));
    }
    QStringList sheetLines() {
        QStringList out;
        for (const Row& r : rows(QStringLiteral("select coalesce(NAME01, '') || '/' || coalesce(NAME03, '') as L "
                                                "from M_2W%1 order by CNT")
                                     .arg(GetParam())))
            out << r.at("L");
        return out;
    }
    void typeIntoTheSecondLine(const QString& remark) {
        ui::DbGrid& g = *form->sheetGrid(GetParam());
        dm->sheetTable(GetParam())->first();
        press(ui::Key::Down);
        ASSERT_EQ(dm->sheetTable(GetParam())->recNo(), 2);
        for (int i = 0; i < 30 && g.columns()[g.selectedIndex()].fieldName() != "NAME03"; ++i) press(ui::Key::Right);
        ASSERT_EQ(g.columns()[g.selectedIndex()].fieldName(), "NAME03");
        harness().typeText(remark);
    }
    void subtotalKey() {
        harness().keyDown(ui::Key::ShiftKey, ui::Shift::ShiftKey);
        press(ui::Key::f(7), ui::Shift::ShiftKey);
        harness().keyUp(ui::Key::ShiftKey, {});
    }
};

TEST_P(SubtotalWhileTyping, StoresTheLineFirstOrKeepsWhatItRefuses) {
    const QStringList before = sheetLines();
    const QString second = before.at(1).section('/', 0, 0);
    db::Table& t = *dm->sheetTable(GetParam());

    const QString tooLong(81, u'a');
    typeIntoTheSecondLine(tooLong);
    harness().script().expectError(
        QStringLiteral(u"「備考」の文字が長すぎて保存できません。80文字まで入力できます。"));
    subtotalKey();
    harness().script().verifyDone();
    EXPECT_EQ(sheetLines(), before);
    EXPECT_EQ(t.state(), db::DatasetState::Edit);
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_EQ(t.fieldByName("NAME03").asString(), tooLong);
    EXPECT_TRUE(form->sheetGrid(GetParam())->focused());
    EXPECT_EQ(gNoRecalc, 0);

    // Corrected in the cell, the line is stored and the subtotal row goes in above it.
    press(ui::Key::Escape);
    harness().typeText("abc");
    subtotalKey();
    const QStringList after = sheetLines();
    const qsizetype at = after.indexOf(second + "/abc");
    ASSERT_GT(at, 0) << after.join('|').toStdString();
    EXPECT_TRUE(after.at(at - 1).startsWith("----")) << after.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Levels, SubtotalWhileTyping, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 1 ? "summary" : info.param == 2 ? "breakdown" : "detail");
                         });

}  // namespace
