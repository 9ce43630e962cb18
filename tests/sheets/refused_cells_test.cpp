// Values a sheet cell cannot store, typed as a user types them: refused with the column's own sentence, what
// was typed kept in the cell, and the line still deletable. Then a walk over the refusals of typed values in
// the cells, the cover and the rate dialog, as the box shows them.
#include <functional>
#include <ostream>

#include <QRegularExpression>

#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "db/table.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "materials/material_register.h"
#include "rates/rate_dialog.h"
#include "schema/schema.h"
#include "sheet_editor.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "ui/db_grid.h"
#include "ui/key.h"

namespace {

using namespace Qt::StringLiterals;
using sheettest::Line;
using sheettest::Row;
using sheettest::SheetEditor;

const QString kDeleteQuestion = u"行を削除しますか？"_s;

// A text of n characters whose first part occurs nowhere else in it, so a name the row recalculation splits
// over 名称 and 摘要 is kept whole.
QString typed(int n, QChar body, QChar first, QChar last) {
    if (n < 2) return QString(n, body);
    return first + QString(n - 2, body) + last;
}

struct TextCell {
    int level;          // 1 summary, 2 breakdown, 3 detail
    const char* field;  // the column typed into
    const char16_t* title;  // as the grid's title shows it
    int width;  // the characters the sheet table's column holds
};
void PrintTo(const TextCell& c, std::ostream* os) { *os << "level " << c.level << " " << c.field; }

class RefusedCells : public SheetEditor {
  protected:
    // Lines "行1".."行n" on the sheet of the level, under one summary and one breakdown line; the editor shown
    // on that sheet with the cursor on its first line.
    void openSheetWithLines(int level, int n, const Line& more = {}) {
        if (level > 1) addLine("M_2W", sheettest::lineAt(1, 1, 0, 0, u"親"_s));
        if (level > 2) addLine("M_2W", sheettest::lineAt(2, 1, 1, 0, u"子"_s));
        for (int i = 1; i <= n; ++i) {
            const int l = level == 1 ? i : 1, m = level == 1 ? 0 : level == 2 ? i : 1, s = level == 3 ? i : 0;
            addLine("M_2W", sheettest::lineAt(10 + i, l, m, s, u"行%1"_s.arg(i), more));
        }
        for (int i = 0; i < level; ++i) press(ui::Key::f(6));
        ASSERT_EQ(dm->sheetTable(level)->recordCount(), n);
    }
    ui::DbGrid& gridOf(int level) { return *form->sheetGrid(level); }
    // The arrows to the column, the text as a user enters it (keys, or an input method's commit), then Tab.
    void typeInto(int level, const QString& field, const QString& text) {
        ui::DbGrid& g = gridOf(level);
        ASSERT_TRUE(g.focused());
        auto selected = [&] { return g.columns()[g.selectedIndex()].fieldName(); };
        for (int i = 0; i < 30 && selected() != field; ++i) press(ui::Key::Right);
        for (int i = 0; i < 30 && selected() != field; ++i) press(ui::Key::Left);
        ASSERT_EQ(selected(), field);
        if (text.front().unicode() > 126)
            harness().commitText(text);
        else
            harness().typeText(text);
        press(ui::Key::Tab);
    }
    void deleteLine() {
        common::testing::expectMessage(harness().script(), kDeleteQuestion, 1);
        harness().keyDown(ui::Key::ShiftKey);
        press(ui::Key::f(4), ui::Shift::ShiftKey);
        harness().keyUp(ui::Key::ShiftKey);
    }
    QString firstLineName(int level) {
        return scalar(u"select NAME01 from M_2W%1 order by CNT rows 1"_s.arg(level));
    }
};

class LongTexts : public RefusedCells, public ::testing::WithParamInterface<TextCell> {};

TEST_P(LongTexts, TheWholeWidthIsTakenOneMoreCharacterIsRefusedByNameAndTheLineStaysDeletable) {
    const TextCell& c = GetParam();
    const QString field = QString::fromLatin1(c.field);
    struct Kind {
        QChar body, first, last;
        int bytes;  // UTF-8 bytes of a character: past 4 × width bytes the engine alone would cut the text
    };
    const Kind kinds[] = {{u'a', u'b', u'c', 1}, {u'あ', u'い', u'う', 3}};
    std::vector<std::pair<Kind, int>> cases;
    for (const Kind& k : kinds) {
        cases.push_back({k, c.width});
        cases.push_back({k, c.width + 1});
        if (k.bytes > 1) cases.push_back({k, 4 * c.width / k.bytes + 1});
    }
    openSheetWithLines(c.level, int(cases.size()) + 1);
    db::Table& t = *dm->sheetTable(c.level);
    int line = 1;
    for (const auto& [k, n] : cases) {
        SCOPED_TRACE(QString(k.body).toStdString() + " x " + std::to_string(n));
        ASSERT_EQ(firstLineName(c.level), u"行%1"_s.arg(line));
        const QString text = typed(n, k.body, k.first, k.last);
        if (n > c.width)
            harness().script().expectError(
                u"「%1」の文字が長すぎて保存できません。%2文字まで入力できます。"_s.arg(QString::fromUtf16(c.title)).arg(c.width));
        typeInto(c.level, field, text);
        harness().script().verifyDone();
        if (n <= c.width) {
            // Stored, as the row recalculation fits it to its printed width; a name cut there goes on in 摘要.
            const Row stored = rows(u"select NAME01, NAME02, TAN, NAME03 from M_2W%1 order by CNT rows 1"_s.arg(c.level)).at(0);
            if (field == "NAME01")
                EXPECT_EQ(stored.at("NAME01") + stored.at("NAME02"), text);
            else
                EXPECT_TRUE(!stored.at(field).isEmpty() && text.startsWith(stored.at(field))) << stored.at(field).toStdString();
        } else {
            // What was typed stays in the cell to be corrected, and the line is not stored with it.
            EXPECT_EQ(t.fieldByName(field).asString(), text);
            EXPECT_EQ(gridOf(c.level).columns()[gridOf(c.level).selectedIndex()].fieldName(), field);
            EXPECT_NE(scalar(u"select %1 from M_2W%2 order by CNT rows 1"_s.arg(field).arg(c.level)), text);
        }
        deleteLine();
        ++line;
        EXPECT_EQ(t.recordCount(), int(cases.size()) + 2 - line);
        EXPECT_EQ(scalar(u"select count(*) from M_2W%1"_s.arg(c.level)), QString::number(int(cases.size()) + 2 - line));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, LongTexts,
    ::testing::Values(TextCell{1, "NAME01", u"名称", 80}, TextCell{1, "NAME02", u"摘要", 80},
                      TextCell{1, "TAN", u"単位", 12}, TextCell{1, "NAME03", u"備考", 80},
                      TextCell{2, "NAME01", u"名称", 80}, TextCell{2, "NAME02", u"摘要", 80},
                      TextCell{2, "TAN", u"単位", 12}, TextCell{2, "NAME03", u"備考", 80},
                      TextCell{3, "NAME01", u"名称", 80}, TextCell{3, "NAME02", u"摘要", 80},
                      TextCell{3, "TAN", u"単位", 12}, TextCell{3, "NAME03", u"備考", 80}),
    [](const auto& info) {
        return "level" + std::to_string(info.param.level) + "_" + std::string(info.param.field);
    });

// Letters typed into a number cell of any sheet, then Enter: refused with a sentence naming the column, the
// letters kept in the cell to be corrected; Escape puts the stored value back, and the line is as it was.
struct NumberCell {
    int level;
    const char* field;
    const char16_t* title;
};
void PrintTo(const NumberCell& c, std::ostream* os) { *os << "level " << c.level << " " << c.field; }

class LettersInNumbers : public RefusedCells, public ::testing::WithParamInterface<NumberCell> {};

TEST_P(LettersInNumbers, AreRefusedByNameKeptToBeCorrectedAndEscapePutsTheOldValueBack) {
    const NumberCell& c = GetParam();
    const QString field = QString::fromLatin1(c.field);
    openSheetWithLines(c.level, 1, {{field, 7.0}});
    db::Table& t = *dm->sheetTable(c.level);
    const QString stored = t.fieldByName(field).asString();
    ASSERT_EQ(stored, "7");
    ui::DbGrid& g = gridOf(c.level);
    for (const char* typedText : {"abc", "1x"}) {
        SCOPED_TRACE(typedText);
        auto selected = [&] { return g.columns()[g.selectedIndex()].fieldName(); };
        for (int i = 0; i < 30 && selected() != field; ++i) press(ui::Key::Right);
        ASSERT_EQ(selected(), field);
        harness().typeText(QString::fromLatin1(typedText));
        harness().script().expectError(
            u"「%1」に入力された文字は数値として読めません。数値を入力してください。"_s.arg(QString::fromUtf16(c.title)));
        press(ui::Key::Return);
        harness().script().verifyDone();
        EXPECT_EQ(g.editorText(), QString::fromLatin1(typedText));
        EXPECT_EQ(selected(), field);
        press(ui::Key::Escape);
        EXPECT_EQ(t.fieldByName(field).asString(), stored);
        EXPECT_NE(g.editorText(), QString::fromLatin1(typedText));
        EXPECT_EQ(scalar(u"select %1 from M_2W%2"_s.arg(field).arg(c.level)), stored);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, LettersInNumbers,
    ::testing::Values(NumberCell{1, "M_KAZU", u"数量"}, NumberCell{1, "KIN_02", u"単価"},
                      NumberCell{1, "J_KAZU", u"実行数量"}, NumberCell{1, "KIN_01", u"実行単価"},
                      NumberCell{2, "M_KAZU", u"数量"}, NumberCell{2, "KIN_02", u"単価"},
                      NumberCell{2, "J_KAZU", u"実行数量"}, NumberCell{2, "KIN_01", u"実行単価"},
                      NumberCell{3, "M_KAZU", u"数量"}, NumberCell{3, "KIN_02", u"単価"},
                      NumberCell{3, "J_KAZU", u"実行数量"}, NumberCell{3, "KIN_01", u"実行単価"}),
    [](const auto& info) {
        return "level" + std::to_string(info.param.level) + "_" + std::string(info.param.field);
    });

// Numbers past the largest the files carry (999,999,999,999,999), typed into a sheet as a user types them:
// a value whose own figure passes it, or that gives its line an amount past it, is refused naming the cell's
// title and the limit; what was typed stays in the cell, nothing past the limit reaches the sheet table or
// M_2Wn, Escape puts the line back as it was, and no box about saving follows.
struct PastTheLimit {
    const char* name;
    int level;
    std::vector<std::pair<const char*, const char*>> typed;  // the last one is refused
    const char16_t* sentence;
};
void PrintTo(const PastTheLimit& c, std::ostream* os) { *os << c.name; }

class NumbersPastTheLimit : public RefusedCells, public ::testing::WithParamInterface<PastTheLimit> {};

TEST_P(NumbersPastTheLimit, AreRefusedByTitleWithTheLimitAndReachNoTable) {
    const PastTheLimit& c = GetParam();
    openSheetWithLines(c.level, 2);
    db::Table& t = *dm->sheetTable(c.level);
    ui::DbGrid& g = gridOf(c.level);
    for (size_t i = 0; i + 1 < c.typed.size(); ++i)
        typeInto(c.level, QString::fromLatin1(c.typed[i].first), QString::fromLatin1(c.typed[i].second));
    harness().script().verifyDone();
    const auto& [field, text] = c.typed.back();
    // The row recalculation that follows the refusal stores the line as it was, an empty number as 0.
    auto value = [&] { return sheets::numberOf(t.fieldByName(QString::fromLatin1(field))); };
    auto unit = [&] { return t.fieldByName(u"TAN"_s).asString(); };
    const double before = value();
    const QString unitBefore = unit();
    harness().script().expectError(QString::fromUtf16(c.sentence));
    typeInto(c.level, QString::fromLatin1(field), QString::fromLatin1(text));
    harness().script().verifyDone();
    EXPECT_EQ(g.editorText(), QString::fromLatin1(text));
    EXPECT_EQ(g.columns()[g.selectedIndex()].fieldName(), QString::fromLatin1(field));
    EXPECT_EQ(value(), before);
    EXPECT_EQ(unit(), unitBefore);
    press(ui::Key::Escape);
    EXPECT_EQ(value(), before);
    EXPECT_EQ(unit(), unitBefore);
    // The next line, and the sheet written back by the page above: no box, nothing past the limit anywhere.
    press(ui::Key::Down);
    press(ui::Key::f(5));
    harness().script().verifyDone();
    const QString past =
        u"select count(*) from %1 where abs(coalesce(M_KAZU,0))>999999999999999 or "
        u"abs(coalesce(KIN_02,0))>999999999999999 or abs(coalesce(J_KAZU,0))>999999999999999 or "
        u"abs(coalesce(KIN_01,0))>999999999999999 or abs(coalesce(KIN_04,0))>999999999999999 or "
        u"abs(coalesce(KIN_03,0))>999999999999999"_s;
    for (const QString& table : {u"M_2W"_s, u"M_2W%1"_s.arg(c.level)})
        EXPECT_EQ(scalar(past.arg(table)), "0") << table.toStdString();
}

const char16_t* const kEstimatePast =
    u"「単価」に入力された値では「見積金額」が9,999,999,800,000,000になり、999,999,999,999,"
    u"999を超えるため入力"
    u"できません。数量か単価を小さくしてください。";
const char16_t* const kCostPastWhenWrittenBack =
    u"「実行単価」に入力された値では「実行金額」が999,999,999,999,999,000になり、999,999,999,999,999を超える"
    u"ため入力できません。確認・変更の日付がない行は、実行数量が数量と同じになります。数量か単価を小さくして"
    u"ください。";
const char16_t* const kFigurePast =
    u"「数量」に入力された値は大きすぎるため入力できません。数量・単価・金額は999,999,999,999,999までです。";

INSTANTIATE_TEST_SUITE_P(
    Sheets, NumbersPastTheLimit,
    ::testing::Values(
        PastTheLimit{"summary_quantity_times_price",
                     1,
                     {{"M_KAZU", "99999999"}, {"KIN_02", "99999999"}},
                     kEstimatePast},
        PastTheLimit{"breakdown_quantity_times_price",
                     2,
                     {{"M_KAZU", "99999999"}, {"KIN_02", "99999999"}},
                     kEstimatePast},
        PastTheLimit{"detail_quantity_times_price",
                     3,
                     {{"M_KAZU", "99999999"}, {"KIN_02", "99999999"}},
                     kEstimatePast},
        PastTheLimit{"summary_quantity_of_1e304", 1, {{"M_KAZU", "1e304"}}, kFigurePast},
        PastTheLimit{"breakdown_quantity_of_1e304", 2, {{"M_KAZU", "1e304"}}, kFigurePast},
        PastTheLimit{"detail_quantity_of_1e304", 3, {{"M_KAZU", "1e304"}}, kFigurePast},
        PastTheLimit{"detail_cost_quantity_times_cost_price",
                     3,
                     {{"KIN_01", "99999999"}, {"J_KAZU", "99999999"}},
                     u"「実行数量」に入力された値では「実行金額」が9,999,999,800,000,000になり"},
        // The cost quantity follows the estimate quantity on a line without dates.
        PastTheLimit{"breakdown_quantity_carried_to_the_cost",
                     2,
                     {{"KIN_01", "99999999"}, {"KIN_02", "1"}, {"M_KAZU", "99999999"}},
                     u"「数量」に入力された値では「実行金額」が9,999,999,800,000,000になり"},
        // The write-back stores the estimate quantity as cost quantity on a breakdown or detail line without
        // dates: a cost price within the limit by the cost quantity typed (1) passes it by 1,000.
        PastTheLimit{"breakdown_cost_price_by_the_quantity_written_back",
                     2,
                     {{"M_KAZU", "1000"}, {"J_KAZU", "1"}, {"KIN_01", "999999999999999"}},
                     kCostPastWhenWrittenBack},
        PastTheLimit{"detail_cost_price_by_the_quantity_written_back",
                     3,
                     {{"M_KAZU", "1000"}, {"J_KAZU", "1"}, {"KIN_01", "999999999999999"}},
                     kCostPastWhenWrittenBack},
        PastTheLimit{"detail_quantity_written_back_as_cost_quantity",
                     3,
                     {{"KIN_01", "999999999999999"}, {"J_KAZU", "1"}, {"M_KAZU", "1000"}},
                     u"「数量」に入力された値では「実行金額」が999,999,999,999,999,000になり"},
        // A percent unit divides the amount by 100; another unit puts it past the limit.
        PastTheLimit{"summary_percent_unit_replaced",
                     1,
                     {{"TAN", "%"}, {"M_KAZU", "99999999"}, {"KIN_02", "99999999"}, {"TAN", "m"}},
                     u"「単位」に入力された値では「見積金額」が9,999,999,800,000,000になり"}),
    [](const auto& info) { return std::string(info.param.name); });

// The largest amount is taken on every sheet: stored in the sheet table's table as typed.
class LargestAmount : public RefusedCells, public ::testing::WithParamInterface<int> {};

TEST_P(LargestAmount, IsTaken) {
    const int level = GetParam();
    openSheetWithLines(level, 1);
    typeInto(level, u"M_KAZU"_s, u"1"_s);
    typeInto(level, u"KIN_02"_s, u"999999999999999"_s);
    harness().script().verifyDone();
    EXPECT_EQ(scalar(u"select KIN_04 from M_2W%1"_s.arg(level)), "999999999999999");
}

INSTANTIATE_TEST_SUITE_P(Sheets, LargestAmount, ::testing::Values(1, 2, 3));

// The summary write-back keeps the cost quantity typed: the cost price by it is taken and stored as it is.
TEST_F(RefusedCells, TheSummarySheetKeepsTheCostQuantityTyped) {
    openSheetWithLines(1, 1);
    typeInto(1, u"M_KAZU"_s, u"1000"_s);
    typeInto(1, u"J_KAZU"_s, u"1"_s);
    typeInto(1, u"KIN_01"_s, u"999999999999999"_s);
    press(ui::Key::Down);
    clickTab(form->TabSheet1);
    harness().script().verifyDone();
    EXPECT_EQ(scalar(u"select J_KAZU from M_2W where NAME01='行1'"_s), "1");
    EXPECT_EQ(scalar(u"select KIN_03 from M_2W where NAME01='行1'"_s), "999999999999999");
}

// A breakdown or detail line without dates whose cost quantity differs from its estimate quantity (from a
// file, or its dates taken off since): the page change that would store the estimate quantity as its cost
// quantity, and so a cost amount past the limit, is refused naming the line, the page stays with its lines
// as they were, and nothing past the limit reaches M_2W.
class WrittenBackPastLimit : public RefusedCells, public ::testing::WithParamInterface<int> {};

TEST_P(WrittenBackPastLimit, IsRefusedNamingTheLineAndThePageStays) {
    const int level = GetParam();
    openSheetWithLines(level, 2,
                       {{u"M_KAZU"_s, 1000.0}, {u"J_KAZU"_s, 1.0}, {u"KIN_01"_s, 999999999999999.0},
                        {u"KIN_03"_s, 999999999999999.0}});
    ui::TabSheet* page = form->PageControl1->activePage();
    const QString sheet = level == 2 ? u"内訳書"_s : u"明細書"_s;
    harness().script().expectError(
        sheet + u"の「行1」の行は確認・変更の日付がないため、実行数量を数量と同じにして書き戻すと「実行金額」が"
                u"999,999,999,999,999,000になり、999,999,999,999,999を超えます。"_s +
        sheet + u"を書き戻せません。「数量」か「実行単価」を小さくしてください。"_s);
    press(ui::Key::f(5));
    harness().script().verifyDone();
    EXPECT_EQ(form->PageControl1->activePage(), page);
    EXPECT_EQ(dm->sheetTable(level)->recordCount(), 2);
    const QString kept = u"select count(*) from %1 where J_KAZU=1 and KIN_03=999999999999999"_s;
    EXPECT_EQ(scalar(kept.arg(u"M_2W%1"_s.arg(level))), "2");
    EXPECT_EQ(scalar(kept.arg(u"M_2W"_s)), "2");
    EXPECT_EQ(scalar(u"select count(*) from M_2W where abs(coalesce(KIN_03,0))>999999999999999"_s), "0");
}

INSTANTIATE_TEST_SUITE_P(Sheets, WrittenBackPastLimit, ::testing::Values(2, 3));

// Every refusal of a value the user types, as its box shows it: the first line is a Japanese sentence (never
// the engine's English reason), and the box names the field the value was typed into.
struct TypedRefusal {
    const char* name;
    const char16_t* field;  // the name the box gives the field
    std::function<void(class TypedRefusals&)> enter;  // the user's keys, up to the one that is refused
};
void PrintTo(const TypedRefusal& r, std::ostream* os) { *os << r.name; }

class TypedRefusals : public RefusedCells, public ::testing::WithParamInterface<TypedRefusal> {
  public:
    TForm1& cover() { return *form; }
    // A text typed into a cell of the sheet of the level, then Tab.
    void intoCell(int level, const QString& field, const QString& text) {
        openSheetWithLines(level, 1);
        typeInto(level, field, text);
    }
    // Letters typed into a number cell, then Enter.
    void lettersIntoNumberCell(int level, const QString& field) {
        openSheetWithLines(level, 1);
        ui::DbGrid& g = gridOf(level);
        for (int i = 0; i < 30 && g.columns()[g.selectedIndex()].fieldName() != field; ++i) press(ui::Key::Right);
        ASSERT_EQ(g.columns()[g.selectedIndex()].fieldName(), field);
        harness().typeText("abc");
        press(ui::Key::Return);
    }
    // A text typed into an edit of the cover after a click on it, then the key.
    void intoCover(ui::Edit& e, const QString& text, int key) {
        harness().click(e);
        ASSERT_TRUE(e.focused());
        harness().typeText(text);
        if (key) press(key);
    }
    // A too long text typed into an edit of the cover, then F12: the close saves the cover and asks whether
    // to close without saving (answered no).
    void tooLongIntoCoverThenClose(ui::Edit& e) {
        // The local tables the close writes: the hint switch and the cover.
        schema::createSettingsTable(*dm->IBQ_touroku2);
        schema::createHeaderTable(*dm->IBQ_touroku2, u"M_1"_s);
        schema::addHeaderMemos(*dm->IBQ_touroku2, u"M_1"_s, 1, 26);
        gStartupComplete = true;
        intoCover(e, QString(300, u'あ'), 0);
        expectBox([](TMASSAGE_FORM& box) { box.BitBtn2->userClick(); });
        press(ui::Key::f(12));
        gStartupComplete = false;
        EXPECT_TRUE(form->visible());
    }
    // Letters typed into the first rate of the rate dialog (Shift+F9 on the cover), then Enter.
    void lettersIntoARate() {
        harness().script().expectForm<TForm_kakeritu>(u"Form_kakeritu"_s, [this](TForm_kakeritu& d) {
            harness().click(*d.E_RITU_1);
            d.E_RITU_1->selectAll();
            expectErrorBox();
            harness().typeText("abc");
            press(ui::Key::Return);
            EXPECT_EQ(d.E_RITU_1->text(), "abc");
            d.E_RITU_1->setText("100");
            harness().click(*d.BitBtn1);
        });
        harness().keyDown(ui::Key::ShiftKey, ui::Shift::ShiftKey);
        press(ui::Key::f(9), ui::Shift::ShiftKey);
        harness().keyUp(ui::Key::ShiftKey, {});
    }

    // Letters into a number edit of the material register dialog, typed or (where typed letters are dropped)
    // pasted, then the key: the letters stay in the edit, which keeps the focus.
    void lettersIntoTheRegister(ui::Edit* TForm_bu_tou::* edit, bool pasted, int key) {
        auto* dialog = harness().createForm<TForm_bu_tou>(u"Form_bu_tou"_s);
        harness().script().expectForm<TForm_bu_tou>(u"Form_bu_tou"_s, [&](TForm_bu_tou& d) {
            ui::Edit& e = *(d.*edit);
            harness().click(e);
            ASSERT_TRUE(e.focused());
            e.selectAll();
            expectErrorBox();
            if (pasted)
                harness().paste(u"abc"_s);
            else
                harness().typeText(u"abc"_s);
            press(key);
            EXPECT_EQ(e.text(), "abc");
            EXPECT_TRUE(e.focused());
            e.setText(QString());
            harness().click(*d.BitBtn2);
        });
        dialog->showModal();
    }

    // The error display's next showing, its text kept.
    void expectErrorBox() {
        harness().script().expectError(QString());
        errorsBefore_ = int(harness().driver().errorsShown().size());
        expectingError_ = true;
    }
    // The message box's next showing, its text kept; answer closes it.
    void expectBox(std::function<void(TMASSAGE_FORM&)> answer) {
        harness().script().expectForm<TMASSAGE_FORM>(u"MASSAGE_FORM"_s, [this, answer](TMASSAGE_FORM& box) {
            shown_ = box.LABEL->caption();
            answer(box);
        });
    }
    QString shown() {
        const QStringList& errors = harness().driver().errorsShown();
        if (expectingError_ && errors.size() > errorsBefore_) return errors.at(errorsBefore_);
        return shown_;
    }
    // What the box reads, its details left behind their button.
    QString boxText() {
        const auto& boxes = harness().driver().errorBoxes();
        if (expectingError_ && int(boxes.size()) > errorsBefore_) return boxes.at(size_t(errorsBefore_)).text;
        return shown_;
    }

  private:
    QString shown_;
    bool expectingError_ = false;
    int errorsBefore_ = 0;
};

TEST_P(TypedRefusals, BeginInJapaneseAndNameTheField) {
    const TypedRefusal& r = GetParam();
    r.enter(*this);
    harness().script().verifyDone();
    const QString box = shown();
    const QStringList lines = box.split(QRegularExpression("\r?\n"));
    EXPECT_TRUE(common::testing::readsJapanese(lines.first())) << box.toStdString();
    EXPECT_TRUE(box.contains(u"「%1」"_s.arg(QString::fromUtf16(r.field)))) << box.toStdString();
}

TEST_P(TypedRefusals, ReadNoEnglishTheEnginesTextStaysInTheDetails) {
    GetParam().enter(*this);
    harness().script().verifyDone();
    const QString box = boxText();
    ASSERT_FALSE(box.isEmpty());
    // Every line, not only the first: the engine's or the conversion's text is in the details only.
    for (const QString& line : box.split(QRegularExpression("\r?\n")))
        EXPECT_TRUE(line.isEmpty() || common::testing::readsJapanese(line)) << box.toStdString();
    EXPECT_TRUE(shown().startsWith(box)) << shown().toStdString();
}

// The error display's refusals outside a dialog; the dialog and the close set up their boxes themselves.
TypedRefusal shownByTheErrorDisplay(const char* name, const char16_t* field,
                                    std::function<void(TypedRefusals&)> enter) {
    return {name, field, [enter](TypedRefusals& t) {
                t.expectErrorBox();
                enter(t);
            }};
}

INSTANTIATE_TEST_SUITE_P(
    Walk, TypedRefusals,
    ::testing::Values(
        shownByTheErrorDisplay("summary_name_too_long", u"名称",
                               [](TypedRefusals& t) { t.intoCell(1, "NAME01", QString(300, u'あ')); }),
        shownByTheErrorDisplay("breakdown_specification_too_long", u"摘要",
                               [](TypedRefusals& t) { t.intoCell(2, "NAME02", QString(81, u'a')); }),
        shownByTheErrorDisplay("detail_unit_too_long", u"単位",
                               [](TypedRefusals& t) { t.intoCell(3, "TAN", QString(13, u'ア')); }),
        shownByTheErrorDisplay("detail_remark_not_in_shift_jis", u"備考",
                               [](TypedRefusals& t) { t.intoCell(3, "NAME03", u"😀"_s); }),
        shownByTheErrorDisplay("detail_quantity_of_letters", u"数量",
                               [](TypedRefusals& t) { t.lettersIntoNumberCell(3, "M_KAZU"); }),
        shownByTheErrorDisplay("summary_price_of_letters", u"単価",
                               [](TypedRefusals& t) { t.lettersIntoNumberCell(1, "KIN_02"); }),
        shownByTheErrorDisplay("cover_discount_of_letters", u"値引金額",
                               [](TypedRefusals& t) { t.intoCover(*t.cover().E_KIN_02, "abc", ui::Key::Return); }),
        shownByTheErrorDisplay("cover_tax_rate_of_letters", u"消費税率",
                               [](TypedRefusals& t) { t.intoCover(*t.cover().E_ZEI_RITU, "abc", ui::Key::Return); }),
        shownByTheErrorDisplay("cover_place_not_in_shift_jis", u"工事場所",
                               [](TypedRefusals& t) { t.intoCover(*t.cover().E_KOUJI_BASYO, u"😀"_s, 0); }),
        TypedRefusal{"register_digits_of_letters", u"桁",
                     [](TypedRefusals& t) { t.lettersIntoTheRegister(&TForm_bu_tou::E_name14, false, ui::Key::Return); }},
        TypedRefusal{"register_cost_pasted_letters", u"原価",
                     [](TypedRefusals& t) { t.lettersIntoTheRegister(&TForm_bu_tou::E_name08, true, ui::Key::Tab); }},
        TypedRefusal{"register_price_pasted_letters", u"単価",
                     [](TypedRefusals& t) { t.lettersIntoTheRegister(&TForm_bu_tou::E_name07, true, ui::Key::Return); }},
        TypedRefusal{"register_list_price_pasted_letters", u"定価",
                     [](TypedRefusals& t) { t.lettersIntoTheRegister(&TForm_bu_tou::E_name09, true, ui::Key::Tab); }},
        TypedRefusal{"rate_dialog_rate_of_letters", u"見積→見積の掛け率",
                     [](TypedRefusals& t) { t.lettersIntoARate(); }},
        TypedRefusal{"cover_name_too_long_at_the_close", u"工事名称",
                     [](TypedRefusals& t) { t.tooLongIntoCoverThenClose(*t.cover().E_KOUJI_NAME); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Lines of an older database past the limit (a quantity of 1e304, amounts whose sum passes a double): a name
// typed on one is stored, and a box shown about it never says that something could not be saved.
TEST_F(RefusedCells, ABoxSaysALineCannotBeSavedOnlyWhenItWasNot) {
    // The sheet's totals pass a double: the take-in's, and the recalculation's after the name.
    const QString sum = u"数値が扱える範囲を超えているため計算できませんでした。"_s;
    harness().script().expectError(sum);
    openSheetWithLines(3, 3, {{u"M_KAZU"_s, 1e304}, {u"KIN_02"_s, 10000.0}, {u"KIN_04"_s, 1e308}});
    harness().script().expectError(sum);
    typeInto(3, u"NAME01"_s, u"abc"_s);
    press(ui::Key::Down);
    harness().script().verifyDone();
    EXPECT_EQ(scalar(u"select NAME01 from M_2W3 order by CNT rows 1"_s), "abc");
}

}  // namespace
