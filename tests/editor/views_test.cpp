#include "editor/views.h"

#include <functional>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "db/table.h"
#include "os/cp932.h"
#include "os/line_list.h"
#include "sheets/dm2.h"
#include "shell_fixture.h"
#include "support/demo_estimate.h"
#include "ui/key.h"
#include "ui/qt_print.h"

namespace {

using namespace Qt::StringLiterals;

QByteArray fileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray crlfBytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines) out += text::Cp932::encode(l) + "\r\n";
    return out;
}

struct LayoutRow {
    const char* name;
    QString file;
    QString caption;
    int lines;
    const char* lastField;
};
void PrintTo(const LayoutRow& r, std::ostream* os) { *os << r.name; }

class DefaultLayout : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(DefaultLayout, HasItsLinesEach112BytesWithTheWindowColourFirstLine) {
    const LayoutRow& r = GetParam();
    const QStringList lines = views::defaultGridLayoutLines(r.file, r.caption);
    ASSERT_EQ(lines.size(), r.lines);
    EXPECT_EQ(lines.first(),
              QStringLiteral(u"№                      , 23,1,№                                      ,2,1,"
                             u"-2147483643,1,ＭＳ 明朝       ,10, 7"));
    for (const QString& l : lines) {
        const QByteArray b = text::Cp932::encode(l);
        EXPECT_EQ(b.size(), 112) << l.toStdString();
        for (int comma : {24, 28, 30, 71, 73, 75, 87, 89, 106, 109})
            EXPECT_EQ(b[comma], ',') << l.toStdString();
    }
    EXPECT_TRUE(lines.last().startsWith(QString::fromUtf8(r.lastField)));
}

INSTANTIATE_TEST_SUITE_P(
    Views, DefaultLayout,
    ::testing::Values(LayoutRow{"EstimateWithTax", views::kEstimateLayout, "Takumo Light Vad2021", 11,
                                "KU_TAX"},
                      LayoutRow{"EstimateWithoutTax", views::kEstimateLayout, "Takumo Light", 10, "E_DATE03"},
                      LayoutRow{"CombinedWithTax", views::kCombinedLayout, "Takumo X9", 19, "KU_TAX"},
                      LayoutRow{"CombinedWithoutTax", views::kCombinedLayout, "Takumo", 18, "E_DATE03"},
                      LayoutRow{"ExecutionWithTax", views::kExecutionLayout, "Takumo 21", 13, "KU_TAX"},
                      LayoutRow{"ExecutionWithoutTax", views::kExecutionLayout, "Takumo X7", 12, "E_DATE03"},
                      LayoutRow{"NameInOtherCase", QStringLiteral("DbgridB.frm"), "X8", 19, "KU_TAX"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultLayoutLines, KeepTheirTitlesWidthsAndTheGreyWrittenInHexadecimal) {
    const QStringList a = views::defaultGridLayoutLines(views::kEstimateLayout, "20");
    // "見積金額" fills 8 of its 24 bytes.
    EXPECT_EQ(text::Cp932::encode(a[6]).left(25),
              QByteArray("\x8c\xa9\x90\xcf\x8b\xe0\x8a\x7a") + QByteArray(16, ' ') + ',');
    EXPECT_EQ(a[1],
              QStringLiteral(u"NAME01                  ,325,0,名   称                                 ,2,0,"
                             u"-2147483643,2,ＭＳ 明朝       ,12, 7"));
    EXPECT_EQ(a[8],
              QStringLiteral(u"E_DATE02                , 43,2,確認                                    ,2,1,"
                             u" 0x00F7F7F7,1,ＭＳ 明朝       ,12, 7"));
    const QStringList b = views::defaultGridLayoutLines(views::kCombinedLayout, "20");
    EXPECT_EQ(b[3].left(28), QStringLiteral("M_KAZU                  , 76"));
    EXPECT_EQ(b[6],
              QStringLiteral(u"見積金額                ,114,1,見積金額                                ,2,1,"
                             u" 0x00F7F7F7,1,ＭＳ 明朝       ,12, 7"));
    EXPECT_EQ(b[13],
              QStringLiteral(u"科目                    , 40,2,科目                                    ,2,0,"
                             u" 0x00F7F7F7,1,ＭＳ 明朝       ,12,20"));
    const QStringList c = views::defaultGridLayoutLines(views::kExecutionLayout, "20");
    EXPECT_EQ(c[5].left(28), QStringLiteral("KIN_01                  ,112"));
}

class DefaultLayoutFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override { QDir::setCurrent(previous_); }
    QTemporaryDir dir_;
    QString previous_;
};

TEST_F(DefaultLayoutFiles, ReplaceEditedFilesUnderOneSpelling) {
    QFile edited("dbgrida.frm");
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    edited.write("NAME01,edited by hand\r\n");
    edited.close();
    QFile twin("DbGridA.FRM");
    ASSERT_TRUE(twin.open(QIODevice::WriteOnly));
    twin.close();

    views::writeDefaultGridLayouts("Takumo Light Vad2021");

    EXPECT_EQ(QDir::current().entryList(QDir::Files),
              QStringList({"DBGRIDA.FRM", "DBGRIDB.FRM", "DBGRIDC.FRM"}));
    for (const QString& file : {views::kEstimateLayout, views::kCombinedLayout, views::kExecutionLayout})
        EXPECT_EQ(fileBytes(file), crlfBytes(views::defaultGridLayoutLines(file, "Takumo Light Vad2021")))
            << file.toStdString();
}

// The view key on the editor, with the default files written.
class ViewSwitch : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        start();
    }
    // F9 as the user presses it.
    void pressF9() { harness().pressKey(ui::Key::f(9)); }
    QString firstFields(const ui::DbGrid* g) const {
        QStringList f;
        for (int i = 0; i < g->columns().count(); ++i) f << g->columns()[i].fieldName();
        return f.join(u',');
    }
    // The cost figures the form has, by whether they show.
    QStringList costFigures(bool visible) {
        QStringList out;
        for (const QString& name : views::costFigureNames())
            if (auto* c = ui::componentAs<ui::Control>(form().findComponent(name));
                c && c->visible() == visible)
                out << name;
        return out;
    }
    QString fieldsOf(const QString& file) {
        QStringList f;
        for (const QString& l : views::defaultGridLayoutLines(file, form().caption()))
            f << l.left(l.indexOf(u' '));
        return f.join(u',');
    }
};

TEST_F(ViewSwitch, F9CyclesTheThreeViewsAndHidesTheCostFiguresOnlyInTheEstimateView) {
    // After the start-up: the estimate view, the key naming the execution view as the next, and the cover's
    // key row.
    ASSERT_EQ(form().SB09->caption(), views::kEstimateShown);
    ASSERT_EQ(firstFields(form().DBGrid1), fieldsOf(views::kEstimateLayout));
    ASSERT_EQ(costFigures(true), QStringList());
    ASSERT_EQ(costFigures(false), views::costFigureNames());  // every one of the 28 exists
    EXPECT_EQ(form().SB02->caption(), QStringLiteral(u"見積呼出"));
    EXPECT_EQ(form().SB08->caption(), QStringLiteral(u"過去単価"));
    EXPECT_EQ(form().SB11->caption(), QStringLiteral(u"印　刷"));
    struct Step {
        QString caption;
        QString file;
        bool costShown;
    };
    // The first press already shows something new.
    const Step steps[] = {{views::kExecutionShown, views::kExecutionLayout, true},
                          {views::kCombinedShown, views::kCombinedLayout, true},
                          {views::kEstimateShown, views::kEstimateLayout, false},
                          {views::kExecutionShown, views::kExecutionLayout, true}};
    for (const Step& s : steps) {
        pressF9();
        EXPECT_EQ(form().SB09->caption(), s.caption);
        for (const ui::DbGrid* g : {form().DBGrid1, form().DBGrid2, form().DBGrid3})
            EXPECT_EQ(firstFields(g), fieldsOf(s.file)) << s.file.toStdString();
        EXPECT_EQ(costFigures(!s.costShown), QStringList()) << s.caption.toStdString();
        EXPECT_EQ(firstFields(form().DBGrid2).contains(QStringLiteral(u"実行金額")), s.costShown);
        EXPECT_EQ(firstFields(form().DBGrid2).contains(QStringLiteral("KIN_01")), s.costShown);
        EXPECT_TRUE(form().E_KIN_MITU2->visible());
    }
    EXPECT_TRUE(form().E_KIN_05->visible());
    EXPECT_TRUE(form().E_KIN_JITU3->visible());

    // A later showing of the cover sets the key as the cover's keys have it: the next press shows the
    // estimate view.
    harness().clickTab(*form().TabSheet2);
    harness().clickTab(*form().TabSheet1);
    EXPECT_EQ(form().SB09->caption(), views::kCombinedShown);
    pressF9();
    EXPECT_EQ(form().SB09->caption(), views::kEstimateShown);
    EXPECT_FALSE(form().E_KIN_05->visible());
}

TEST_F(ViewSwitch, OnASheetEachF9AfterAReturnFromTheCoverShowsAnotherView) {
    struct Return {
        const char* what;
        std::function<void()> onCover;
    };
    const Return returns[] = {
        {"the start-up", [] {}},
        {"a page round trip by the tabs",
         [this] {
             harness().clickTab(*form().TabSheet3);
             harness().clickTab(*form().TabSheet1);
         }},
        {"F9 on the cover", [this] { pressF9(); }},
        {"F4 on the cover", [this] { harness().pressKey(ui::Key::f(4)); }},
    };
    for (const Return& r : returns) {
        SCOPED_TRACE(r.what);
        r.onCover();
        harness().script().verifyDone();
        harness().pressKey(ui::Key::f(6));
        ASSERT_EQ(form().PageControl1->activePage(), form().TabSheet2);
        QStringList shown{firstFields(form().DBGrid1)};
        for (int i = 0; i < 3; ++i) {
            pressF9();
            shown << firstFields(form().DBGrid1);
            EXPECT_NE(shown[i + 1], shown[i]) << "press " << i + 1;
        }
        EXPECT_EQ(QSet<QString>(shown.begin() + 1, shown.end()).size(), 3);
        harness().pressKey(ui::Key::f(5));
        ASSERT_EQ(form().PageControl1->activePage(), form().TabSheet1);
        // The cover's own key names the estimate view as the next.
        EXPECT_EQ(form().SB09->caption(), views::kCombinedShown);
    }
}

TEST_F(ViewSwitch, ADisabledKeyChangesNothingAndAnUnknownCaptionMovesToTheCombinedView) {
    const QString before = firstFields(form().DBGrid1);
    const QString caption = form().SB09->caption();
    form().SB09->setEnabled(false);
    form().SB09->click();
    EXPECT_EQ(form().SB09->caption(), caption);
    EXPECT_EQ(firstFields(form().DBGrid1), before);

    form().SB09->setEnabled(true);
    form().SB09->setCaption("?");
    form().SB09->click();
    EXPECT_EQ(form().SB09->caption(), views::kCombinedShown);
    EXPECT_EQ(firstFields(form().DBGrid3), fieldsOf(views::kCombinedLayout));
}

TEST_F(ViewSwitch, AFileEditedByHandShowsAtTheNextPress) {
    text::LineList lines(views::defaultGridLayoutLines(views::kExecutionLayout, form().caption()));
    lines.lines().removeLast();
    lines.save("dbgridc.frm");
    form().SB09->setCaption(views::kEstimateShown);
    pressF9();
    EXPECT_EQ(form().DBGrid2->columns().count(), lines.count());
}

// Text typed into a cell of a sheet and not yet stored (no Enter) when the view key or the face-to-face key
// loads the grids' columns anew: the text goes into its field first and reaches the estimate at the next
// write-back; a text the field refuses stops the key before any grid, caption or file changes, with the text
// in the cell to be corrected.
struct PendingRow {
    const char* name;
    int level;  // the sheet typed into
    bool faceToFace;  // Shift+F12, else F9
};
void PrintTo(const PendingRow& r, std::ostream* os) { *os << r.name; }

class PendingCellText : public ShellFixture, public ::testing::WithParamInterface<PendingRow> {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        start();
        addDemoEstimate(*DM2);
        // Down to the sheet through the first line of each level (外構工事, 土工事).
        for (int i = 0; i < GetParam().level; ++i) harness().pressKey(ui::Key::f(6));
        ASSERT_EQ(form().PageControl1->activePage(), form().PageControl1->page(GetParam().level));
        ASSERT_TRUE(grid().focused());
    }
    ui::DbGrid& grid() { return *form().sheetGrid(GetParam().level); }
    db::Table& table() { return *DM2->sheetTable(GetParam().level); }
    QString selectedField() { return grid().columns()[grid().selectedIndex()].fieldName(); }
    // Types into the field's cell of the sheet's first line, leaving the text in the cell's editor; the cell
    // then holds the text, or the line's name followed by it (the name cell opens with its text).
    void typeInto(const QString& field, const QString& text) {
        table().first();
        for (int i = 0; i < 30 && grid().selectedIndex() > 0; ++i) harness().pressKey(ui::Key::Left);
        for (int i = 0; i < 30 && selectedField() != field; ++i) harness().pressKey(ui::Key::Right);
        ASSERT_EQ(selectedField(), field);
        harness().typeText(text);
        ASSERT_TRUE(grid().editorText().endsWith(text)) << grid().editorText().toStdString();
    }
    void pressTheKey() {
        if (!GetParam().faceToFace) {
            harness().pressKey(ui::Key::f(9));
            return;
        }
        harness().keyDown(ui::Key::ShiftKey);
        harness().pressKey(ui::Key::f(12), ui::Shift::ShiftKey);
        harness().keyUp(ui::Key::ShiftKey);
    }
    QStringList gridFields() {
        QStringList out;
        for (const ui::DbGrid* g : {form().DBGrid1, form().DBGrid2, form().DBGrid3}) {
            QStringList f;
            for (int i = 0; i < g->columns().count(); ++i) f << g->columns()[i].fieldName();
            out << f.join(u',');
        }
        return out;
    }
    // The stored line of M_2W that the sheet's first line is: 外構工事, 土工事 or 掘削.
    QString storedLine(const QString& column) {
        static const char* const where[] = {"", "M_KUBUN=0", "M_KUBUN=1 and S_KUBUN=0", "M_KUBUN=1 and S_KUBUN=1"};
        return localColumn("select " + column + " from M_2W where L_KUBUN=1 and " + where[GetParam().level])
            .join(u'|');
    }
    // The sheet written back, as leaving it upwards does.
    void writeBack() {
        harness().pressKey(ui::Key::f(5));
        ASSERT_NE(form().PageControl1->activePage(), form().PageControl1->page(GetParam().level));
    }
    // What the key shows when it has done its work, from the estimate view of the start.
    void expectSwitched() {
        if (GetParam().faceToFace) {
            EXPECT_EQ(form().SB09->caption(), views::kEstimateShown);
            EXPECT_FALSE(form().SB09->enabled());
            EXPECT_TRUE(QFile::exists(u"対面モード.txt"_s));
        } else {
            EXPECT_EQ(form().SB09->caption(), views::kExecutionShown);
            for (const QString& fields : gridFields()) EXPECT_TRUE(fields.contains("KIN_01")) << fields.toStdString();
        }
    }
};

TEST_P(PendingCellText, IsStoredBeforeTheColumnsAreLoadedAndReachesTheEstimate) {
    ASSERT_EQ(form().SB09->caption(), views::kEstimateShown);
    typeInto("NAME01", "abc");
    const QString typed = grid().editorText();
    // The key stores the cell of the sheet showing only: no other grid has its editor open.
    for (int level = 1; level <= 3; ++level) {
        if (level == GetParam().level) continue;
        EXPECT_FALSE(form().sheetGrid(level)->editorMode()) << level;
    }
    pressTheKey();
    harness().script().verifyDone();
    expectSwitched();
    EXPECT_EQ(table().recNo(), 1);
    EXPECT_EQ(table().fieldByName("NAME01").asString(), typed);
    EXPECT_TRUE(grid().focused());
    writeBack();
    EXPECT_EQ(storedLine("NAME01"), typed);
}

TEST_P(PendingCellText, RefusedByItsFieldKeepsTheViewAndTheTextToBeCorrected) {
    const QStringList fields = gridFields();
    const QString quantity = storedLine("M_KAZU");
    typeInto("M_KAZU", "12x");
    const QString refusal = u"「数量」に入力された文字は数値として読めません。数値を入力してください。"_s;
    const size_t boxes = harness().driver().errorBoxes().size();
    harness().script().expectError(refusal);
    pressTheKey();
    harness().script().verifyDone();
    ASSERT_EQ(harness().driver().errorBoxes().size(), boxes + 1);
    EXPECT_EQ(harness().driver().errorBoxes().back().text, refusal);
    // The reader's own text behind the details.
    EXPECT_TRUE(harness().driver().errorBoxes().back().details.contains("'12x'"));

    EXPECT_EQ(form().SB09->caption(), views::kEstimateShown);
    EXPECT_TRUE(form().SB09->enabled());
    EXPECT_FALSE(QFile::exists(u"対面モード.txt"_s));
    EXPECT_EQ(gridFields(), fields);
    EXPECT_FALSE(form().E_KIN_05->visible());
    EXPECT_EQ(grid().editorText(), "12x");
    EXPECT_EQ(selectedField(), "M_KAZU");
    EXPECT_TRUE(grid().focused());
    EXPECT_EQ(storedLine("M_KAZU"), quantity);

    // Corrected in the cell, the key does its work.
    harness().pressKey(ui::Key::Escape);
    harness().typeText("7");
    pressTheKey();
    harness().script().verifyDone();
    expectSwitched();
    EXPECT_EQ(table().fieldByName("M_KAZU").asString(), "7");
    writeBack();
    EXPECT_EQ(storedLine("M_KAZU"), "7");
}

// Too long for its column, the text goes into the field like any other; the write-back refuses it and keeps
// the line as typed, on its page.
TEST_P(PendingCellText, TooLongForItsColumnIsKeptForTheWriteBackToRefuse) {
    const QString remark = storedLine("NAME03");
    typeInto("NAME03", QString(81, u'a'));
    const QString typed = grid().editorText();
    pressTheKey();
    harness().script().verifyDone();
    expectSwitched();
    EXPECT_EQ(table().fieldByName("NAME03").asString(), typed);

    harness().script().expectError(u"「備考」の文字が長すぎて保存できません。80文字まで入力できます。"_s);
    harness().pressKey(ui::Key::f(5));
    harness().script().verifyDone();
    EXPECT_EQ(form().PageControl1->activePage(), form().PageControl1->page(GetParam().level));
    EXPECT_EQ(table().fieldByName("NAME03").asString(), typed);
    EXPECT_EQ(storedLine("NAME03"), remark);
}

INSTANTIATE_TEST_SUITE_P(Sheets, PendingCellText,
                         ::testing::Values(PendingRow{"SummaryF9", 1, false}, PendingRow{"BreakdownF9", 2, false},
                                           PendingRow{"DetailF9", 3, false},
                                           PendingRow{"SummaryShiftF12", 1, true},
                                           PendingRow{"BreakdownShiftF12", 2, true},
                                           PendingRow{"DetailShiftF12", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
