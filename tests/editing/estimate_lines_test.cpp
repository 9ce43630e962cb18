#include "db/query.h"
#include "db/table.h"
#include "editing_fixture.h"
#include "editor/form1.h"
#include "exchange/estimate_line_picker.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "support/rows.h"
#include "ui/application.h"
#include "ui/key.h"
#include "ui/screen.h"

namespace editingtest {
namespace {

using namespace Qt::StringLiterals;

// Lines taken from stored estimates: the picker "見積部材選択" over a shared database of its own, and the
// command Shift+F6 that inserts what it hands over.
class EstimateLines : public EditingFixture {
  protected:
    void SetUp() override {
        withMaterialPicker = true;  // the shared database from the program's schema
        EditingFixture::SetUp();
        Form_mitu_sel = harness().createForm<TForm_mitu_sel>(QStringLiteral("Form_mitu_sel"));
        gEstRefSortDescending = 0;
        for (const char* t : {"DAT_MITUMORI_H", "DAT_MITUMORI_M", "MAS_SIIRE"})
            shared(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        insert("MAS_SIIRE", {{"T_CD", int64_t(3)}, {"T_NAME03", u"南塗装"_s}});
    }
    void TearDown() override {
        picker().IBTransaction1->setActive(false);
        EditingFixture::TearDown();
        Form_mitu_sel = nullptr;
    }
    TForm_mitu_sel& picker() { return *Form_mitu_sel; }

    void insert(const QString& table, const Line& values) {
        testsupport::insertRow(*form->IBDatabase1, *form->IBTransaction1, table, values);
    }
    void shared(const QString& statement) {
        db::Query q(form->IBDatabase1, form->IBTransaction1);
        q.sql().setText(statement);
        q.execSQL();
        q.sql().setText("COMMIT");
        q.execSQL();
    }
    void header(int no, const db::Value& construction, const QString& customer, const QString& sales,
                const QString& estimator, bool deleted = false) {
        Line h{{"M_NO", int64_t(no)}, {"NAME02", construction}, {"NAME01", customer},
               {"NAME07", sales},     {"NAME08", estimator},    {"KIN_04", no * 1000.0}};
        if (deleted) h.emplace_back("E_DATE04", u"2024-01-01"_s);
        insert("DAT_MITUMORI_H", h);
    }
    void storedLine(int no, int cnt, int l, int m, int s, const QString& name, int account, Line more = {}) {
        Line line{{"M_NO", int64_t(no)},  {"CNT", int64_t(cnt)}, {"L_KUBUN", int64_t(l)},
                  {"M_KUBUN", int64_t(m)}, {"S_KUBUN", int64_t(s)}, {"NAME01", name}};
        if (account) line.emplace_back("KAMOKU", int64_t(account));
        for (auto& v : more) line.push_back(v);
        insert("DAT_MITUMORI_M", line);
    }
    // Estimate 7: summary S1 (priced from its breakdown) and S2; breakdown B1..B4 under S1, B2 priced from
    // details D1, D2; a deleted older line that never shows.
    void storedEstimate() {
        header(7, u"倉庫新築"_s, u"K'S工務店"_s, u"田中"_s, u"高橋"_s);
        storedLine(7, 1, 1, 0, 0, "S1", 9999, {{"KIN_04", 5000.0}, {"KU_S_KETA", int64_t(2)}});
        storedLine(7, 2, 2, 0, 0, "S2", 777, {{"M_KAZU", 2.5}, {"KIN_02", 123.45}});
        storedLine(7, 1, 1, 1, 0, "B1", 0, {{"S_CD", int64_t(3)}, {"TAN", u"m2"_s}, {"BL_KUBUN", int64_t(2)}});
        storedLine(7, 2, 1, 2, 0, "B2", 9998);
        storedLine(7, 3, 1, 3, 0, "B3", 101, {{"NAME02", u"W900"_s}});
        storedLine(7, 4, 1, 4, 0, "B4", 0);
        storedLine(7, 1, 1, 2, 1, "D1", 0);
        storedLine(7, 2, 1, 2, 2, "D2", 0);
        storedLine(7, 5, 1, 5, 0, "OLD", 0, {{"E_DATE04", u"2024-01-01"_s}});
    }
    QStringList listed(db::Dataset& ds, const char* field) {
        QStringList out;
        if (!ds.active()) return out;
        for (ds.first(); !ds.eof(); ds.next()) out << ds.fieldByName(QString::fromLatin1(field)).asString();
        ds.first();
        return out;
    }
    std::vector<Row> handedOver() { return rows("select * from BUSAI_SEL order by CNT"); }
    // The picker shown on its own with `drive` run on it; its result.
    int showPicker(std::function<void(TForm_mitu_sel&)> drive) {
        harness().script().expectForm<TForm_mitu_sel>("Form_mitu_sel", drive);
        return picker().showModal();
    }
    // The summary line S1's breakdown tab, by a double-click on S1.
    void toBreakdown(TForm_mitu_sel& p) {
        harness().click(*p.BitBtn1);
        harness().doubleClickCell(*p.DBGrid2, 0, 0);
        ASSERT_EQ(p.PageControl1->activePage(), p.TabSheet3);
    }
    // Working estimate: summary A with breakdown lines, the breakdown sheet shown.
    void breakdownSheet() {
        addSubtree(1, 1, "A", 2, 0, 100);
        showSheet(1);
        showSheet(2);
    }
};

struct FilterRow {
    const char* name;
    const char16_t* lower;
    const char16_t* upper;
    const char16_t* construction;
    const char16_t* customer;
    const char16_t* staff;
    const char* numbers;
};
void PrintTo(const FilterRow& r, std::ostream* os) { *os << r.name; }

class EstimateLineFilters : public EstimateLines, public ::testing::WithParamInterface<FilterRow> {};

TEST_P(EstimateLineFilters, ListTheLiveNamedHeadersThatPassHighestFirst) {
    const FilterRow& r = GetParam();
    header(5, u"事務所改修"_s, u"山田建設"_s, u"佐藤"_s, u"鈴木"_s);
    header(7, u"倉庫新築"_s, u"K'S工務店"_s, u"田中"_s, u"高橋"_s);
    header(9, u"店舗内装"_s, u"山田建設"_s, u"高橋"_s, u"佐藤"_s);
    header(8, u"倉庫解体"_s, u"山田建設"_s, u"田中"_s, u"高橋"_s, true);  // deleted
    header(6, db::Value(), u"山田建設"_s, u"田中"_s, u"高橋"_s);              // no construction name
    picker().SaNumEdit1->setText(QString::fromUtf16(r.lower));
    picker().SaNumEdit2->setText(QString::fromUtf16(r.upper));
    picker().Edit50->setText(QString::fromUtf16(r.construction));
    picker().Edit51->setText(QString::fromUtf16(r.customer));
    picker().Edit52->setText(QString::fromUtf16(r.staff));
    showPicker([&](TForm_mitu_sel& p) {
        EXPECT_EQ(p.PageControl1->activePage(), p.TabSheet1);
        EXPECT_EQ(listed(*p.IBQ_itiran, "M_NO").join(','), QString::fromLatin1(r.numbers));
        harness().closeBox(p);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Filters, EstimateLineFilters,
    ::testing::Values(FilterRow{"none", u"", u"", u"", u"", u"", "9,7,5"},
                      FilterRow{"sales_or_estimate_staff", u"", u"", u"", u"", u"高橋", "9,7"},
                      FilterRow{"estimate_staff", u"", u"", u"", u"", u"鈴木", "5"},
                      FilterRow{"lower_bound", u"6", u"", u"", u"", u"", "9,7"},
                      FilterRow{"upper_bound", u"", u"6", u"", u"", u"", "5"},
                      FilterRow{"lower_above_upper", u"8", u"6", u"", u"", u"", ""},
                      FilterRow{"no_number_as_upper_counts_0", u"", u"9x", u"", u"", u"", ""},
                      FilterRow{"no_number_as_lower_counts_0", u"9x", u"", u"", u"", u"", "9,7,5"},
                      FilterRow{"quote_is_a_character", u"", u"", u"", u"K'S", u"", "7"},
                      FilterRow{"underscore_is_a_wildcard", u"", u"", u"倉_新", u"", u"", "7"},
                      FilterRow{"percent_is_a_wildcard", u"", u"", u"%改", u"山田", u"", "5"}));

TEST_F(EstimateLines, TheTitleClickFlipsTheOrderAndANewSearchReturnsToTheNumbers) {
    header(5, u"B工事"_s, u"X"_s, u""_s, u""_s);
    header(7, u"A工事"_s, u"Y"_s, u""_s, u""_s);
    header(9, u"C工事"_s, u"Z"_s, u""_s, u""_s);
    showPicker([&](TForm_mitu_sel& p) {
        harness().clickTitle(*p.DBGrid1, 2);  // 工事名称
        EXPECT_EQ(listed(*p.IBQ_itiran, "M_NO").join(','), "9,5,7");
        harness().clickTitle(*p.DBGrid1, 2);
        EXPECT_EQ(listed(*p.IBQ_itiran, "M_NO").join(','), "7,5,9");
        harness().click(*p.Button1);
        EXPECT_EQ(listed(*p.IBQ_itiran, "M_NO").join(','), "9,7,5");
        harness().closeBox(p);
    });
    EXPECT_EQ(gEstRefSortDescending, 0);
}

TEST_F(EstimateLines, ASearchTheDatabaseRefusesLeavesTheListClosedWithOneMessage) {
    header(7, u"倉庫新築"_s, u"K"_s, u""_s, u""_s);
    showPicker([&](TForm_mitu_sel& p) {
        // A character the database's character set does not hold.
        p.Edit50->setText(u"倉😀"_s);
        harness().script().expectError(u"見積の検索ができませんでした。"_s);
        harness().click(*p.Button1);
        EXPECT_FALSE(p.IBQ_itiran->active());
        p.Edit50->setText(QString());
        harness().closeBox(p);
    });
}

TEST_F(EstimateLines, TheLineTabsListTheLiveLinesOfTheEstimateAndParentAtTheCursor) {
    storedEstimate();
    showPicker([&](TForm_mitu_sel& p) {
        // OK on the list shows the summary and keeps the dialog open.
        harness().click(*p.BitBtn1);
        EXPECT_EQ(p.modalResult(), 0);
        EXPECT_EQ(p.PageControl1->activePage(), p.TabSheet2);
        EXPECT_EQ(listed(*p.IBQ_syuukei, "NAME01").join(','), "S1,S2");
        EXPECT_EQ(p.IBQ_syuukei->fieldByName("KIN_04").displayText(), "5,000");
        harness().doubleClickCell(*p.DBGrid2, 0, 0);  // S1, priced from its breakdown
        EXPECT_EQ(p.PageControl1->activePage(), p.TabSheet3);
        EXPECT_EQ(listed(*p.IBQ_utiwake, "NAME01").join(','), "B1,B2,B3,B4");
        EXPECT_EQ(p.IBQ_utiwake->fieldByName("S_NAME").asString(), u"南塗装"_s);
        p.IBQ_utiwake->setRecNo(2);
        harness().doubleClickCell(*p.DBGrid3, 1, 0);  // B2, priced from its details
        EXPECT_EQ(p.PageControl1->activePage(), p.TabSheet4);
        EXPECT_EQ(listed(*p.IBQ_meisai, "NAME01").join(','), "D1,D2");
        // One wheel notch moves the current row by one, over any of the lists.
        harness().wheel(*p.DBGrid4, -1);
        EXPECT_EQ(p.IBQ_meisai->recNo(), 2);
        harness().wheel(*p.DBGrid4, 1);
        EXPECT_EQ(p.IBQ_meisai->recNo(), 1);
        // Back on the list the line lists close.
        harness().click(*p.SBS_05);
        EXPECT_FALSE(p.IBQ_syuukei->active());
        // The detail tab straight from the list: no parent lines, an empty list.
        harness().click(*p.SBS_08);
        EXPECT_TRUE(p.IBQ_meisai->active());
        EXPECT_TRUE(p.IBQ_meisai->isEmpty());
        harness().closeBox(p);
    });
}

TEST_F(EstimateLines, EnterMovesThroughTheFiltersAndOnOneEstimateOpensItsSummaryToTake) {
    storedEstimate();
    header(3, u"別の工事"_s, u"K"_s, u"佐藤"_s, u"佐藤"_s);
    const int result = showPicker([&](TForm_mitu_sel& p) {
        p.Edit50->setFocus();
        harness().pressKey(ui::Key::Return);
        EXPECT_EQ(ui::Screen::instance().activeControl(), p.Edit51);
        harness().pressKey(ui::Key::Return);
        EXPECT_EQ(ui::Screen::instance().activeControl(), p.Edit52);
        p.Edit52->setText(u"高橋"_s);
        harness().pressKey(ui::Key::Return);
        EXPECT_EQ(p.PageControl1->activePage(), p.TabSheet2);
        EXPECT_EQ(ui::Screen::instance().activeControl(), p.DBGrid2);
        p.IBQ_syuukei->setRecNo(2);
        harness().pressKey(ui::Key::Return);  // takes S2
    });
    EXPECT_EQ(result, ui::ModalResult::Ok);
    ASSERT_EQ(handedOver().size(), 1u);
    EXPECT_EQ(handedOver()[0].at("NAME01"), "S2");
}

TEST_F(EstimateLines, TakingHandsTheLinesOverWithoutLevelsMarksOrPricedFromChildrenCodes) {
    storedEstimate();
    const int result = showPicker([&](TForm_mitu_sel& p) {
        harness().click(*p.BitBtn1);
        harness().click(*p.BitBtn3);  // ALL on the summary
    });
    EXPECT_EQ(result, ui::ModalResult::Ok);
    const std::vector<Row> r = handedOver();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].at("CNT"), "1");
    EXPECT_EQ(r[0].at("NAME01"), "S1");
    EXPECT_EQ(r[0].at("KAMOKU"), "");  // 9999
    EXPECT_EQ(r[0].at("KIN_04"), "5000");
    EXPECT_EQ(r[0].at("KU_S_KETA"), "");
    EXPECT_EQ(r[0].at("L_KUBUN"), "");
    EXPECT_EQ(r[0].at("BL_KUBUN"), "0");
    EXPECT_EQ(r[1].at("NAME01"), "S2");
    EXPECT_EQ(r[1].at("KAMOKU"), "777");
    EXPECT_EQ(r[1].at("KIN_02"), "123.45");
    EXPECT_EQ(r[1].at("M_KAZU"), "2.5");
    EXPECT_EQ(r[1].at("S_NAME"), "");

    // A double-click on an ordinary line takes that line alone and closes the dialog.
    EXPECT_EQ(showPicker([&](TForm_mitu_sel& p) {
                  EXPECT_TRUE(handedOver().empty());  // emptied at the showing
                  toBreakdown(p);
                  harness().doubleClickCell(*p.DBGrid3, 0, 0);
              }),
              ui::ModalResult::Ok);
    const std::vector<Row> b = handedOver();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].at("NAME01"), "B1");
    EXPECT_EQ(b[0].at("S_CD"), "3");
    EXPECT_EQ(b[0].at("S_NAME"), u"南塗装"_s);
    EXPECT_EQ(b[0].at("BL_KUBUN"), "2");
    EXPECT_EQ(b[0].at("TAN"), "m2");
}

TEST_F(EstimateLines, NothingIsTakenFromTheListOrAnEmptyListOrByCancel) {
    storedEstimate();
    header(3, u"空の見積"_s, u"K"_s, u""_s, u""_s);
    // ALL on the list closes with its own result.
    EXPECT_EQ(showPicker([&](TForm_mitu_sel& p) { harness().click(*p.BitBtn3); }), ui::ModalResult::All);
    EXPECT_TRUE(handedOver().empty());
    // OK on the summary of an estimate without lines: no blank line.
    EXPECT_EQ(showPicker([&](TForm_mitu_sel& p) {
                  p.IBQ_itiran->last();  // estimate 3
                  harness().click(*p.BitBtn1);
                  EXPECT_TRUE(p.IBQ_syuukei->isEmpty());
                  harness().click(*p.BitBtn1);
              }),
              ui::ModalResult::Cancel);
    EXPECT_TRUE(handedOver().empty());
    EXPECT_EQ(showPicker([&](TForm_mitu_sel& p) {
                  p.IBQ_itiran->last();
                  harness().click(*p.BitBtn1);
                  harness().click(*p.BitBtn3);
              }),
              ui::ModalResult::All);
    EXPECT_TRUE(handedOver().empty());
}

TEST_F(EstimateLines, ATakingThatFailsPartWayHandsNothingOverAndDoesNotReturnOk) {
    storedEstimate();
    exec("ALTER TABLE BUSAI_SEL ADD CONSTRAINT NOT_B3 CHECK (NAME01 IS NULL OR NAME01 <> 'B3')");
    const int result = showPicker([&](TForm_mitu_sel& p) {
        toBreakdown(p);
        harness().script().expectError(u"見積の行を取り込めませんでした。"_s);
        harness().click(*p.BitBtn3);
    });
    EXPECT_NE(result, ui::ModalResult::Ok);
    EXPECT_TRUE(handedOver().empty());
}

struct CommandRow {
    const char* name;
    bool atEnd;
    const char* names;
};
void PrintTo(const CommandRow& r, std::ostream* os) { *os << r.name; }

class EstimateLinesCommand : public EstimateLines, public ::testing::WithParamInterface<CommandRow> {};

TEST_P(EstimateLinesCommand, MarkedBreakdownLinesStandAtTheCursorInListOrderUnderTheSummaryLineShown) {
    const CommandRow& r = GetParam();
    storedEstimate();
    breakdownSheet();
    placeCursor(2, 2, "NAME01");
    if (r.atEnd) {
        gNoRecalc = 1;
        DM2->IBT_02->last();
        DM2->IBT_02->next();
        gNoRecalc = 0;
    }
    harness().script().expectForm<TForm_mitu_sel>("Form_mitu_sel", [&](TForm_mitu_sel& p) {
        toBreakdown(p);
        // Marked from the bottom up.
        harness().clickCell(*p.DBGrid3, 2, 0);
        harness().clickCell(*p.DBGrid3, 1, 0, ui::Shift::Ctrl);
        harness().clickCell(*p.DBGrid3, 0, 0, ui::Shift::Ctrl);
        harness().click(*p.BitBtn1);
    });
    pressShifted(6);
    EXPECT_EQ(sheetColumn(2, "NAME01").join(','), r.names);
    // The sheet's own lines keep their numbers, the new ones get numbers of their own above them.
    const QStringList names = sheetColumn(2, "NAME01"), numbers = sheetColumn(2, "M_KUBUN");
    int previous = 2;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i] == "A-1" || names[i] == "A-2") {
            EXPECT_EQ(numbers[i], names[i].right(1));
            continue;
        }
        EXPECT_GT(numbers[i].toInt(), previous) << qPrintable(names[i]);
        previous = numbers[i].toInt();
    }
    EXPECT_EQ(sheetColumn(2, "L_KUBUN").join(','), "1,1,1,1,1");
    // The stored 9998 line arrives as an ordinary line.
    EXPECT_EQ(scalar("select KAMOKU from M_2W2 where NAME01='B2'"), "0");
    EXPECT_EQ(gAppendAtEnd, r.atEnd ? 1 : 0);
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_TRUE(form->ToolBar3->visible());
}

INSTANTIATE_TEST_SUITE_P(Places, EstimateLinesCommand,
                         ::testing::Values(CommandRow{"in_front_of_the_current_line", false, "A-1,B1,B2,B3,A-2"},
                                           CommandRow{"after_the_last_line", true, "A-1,A-2,B1,B2,B3"}));

TEST_F(EstimateLines, ACancelLeavesTheSheetAndItsLines) {
    storedEstimate();
    breakdownSheet();
    placeCursor(2, 2, "NAME01");
    harness().script().expectForm<TForm_mitu_sel>("Form_mitu_sel", [&](TForm_mitu_sel& p) {
        toBreakdown(p);
        harness().click(*p.BitBtn2);
    });
    pressShifted(6);
    EXPECT_EQ(sheetColumn(2, "NAME01").join(','), "A-1,A-2");
    EXPECT_EQ(DM2->IBT_02->recNo(), 2);
    EXPECT_EQ(DM2->IBT_01->recNo(), 1);
    EXPECT_TRUE(handedOver().empty());
    EXPECT_EQ(gNoRecalc, 0);
}

TEST_F(EstimateLines, OnTheCoverOrInFaceToFaceModeNoPickerIsShown) {
    storedEstimate();
    exec("insert into M_2X (CNT,NAME01) values (1,'X')");
    pressShifted(6);  // the cover
    EXPECT_EQ(scalar("select count(*) from M_2X"), "1");
    breakdownSheet();
    form->SB09->setEnabled(false);
    pressShifted(6);
    EXPECT_EQ(scalar("select count(*) from M_2X"), "0");
    EXPECT_EQ(sheetColumn(2, "NAME01").join(','), "A-1,A-2");
}

}  // namespace
}  // namespace editingtest
