// F2 on the sheet pages: a stock phrase into an empty name or specification, work types into an empty name,
// else the line in edit mode with the lock state read again.
#include "cover/cover_lookups.h"
#include "db/table.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "lookups/lookup_globals.h"
#include "sheet_editor.h"
#include "sheets/dm2.h"
#include "ui/application.h"
#include "ui/grid_column.h"

namespace {

using namespace Qt::StringLiterals;
using sheettest::SheetEditor;

class SheetRowLookups : public SheetEditor {
  protected:
    void SetUp() override {
        SheetEditor::SetUp();
        addEstimate();
        clickTab(form->TabSheet2);
        gUserFirm.clear();
    }
    void TearDown() override {
        gUserFirm.clear();
        SheetEditor::TearDown();
    }
    // The cursor on the summary sheet's line and column of that field (an empty name: the last column).
    void standOn(int recNo, const QString& fieldName) {
        dm->IBT_01->setRecNo(recNo);
        ui::GridColumns& columns = form->DBGrid1->columns();
        for (int i = 0; i < columns.count(); ++i)
            if (columns[i].fieldName() == fieldName || (fieldName.isEmpty() && i == columns.count() - 1))
                form->DBGrid1->setSelectedIndex(i);
        if (!fieldName.isEmpty()) {
            ASSERT_EQ(DM2->screen().selectedField(1), fieldName);
        }
    }
    // The phrase list's own reading and write-back of the shared phrases are the dialog's; the pick comes
    // from the script.
    void answerPhrase(int result, const QString& phrase) {
        if (ui::Form* memo = ui::Application::instance()->find<ui::Form>("Form_memo", QString())) {
            memo->onShow = nullptr;
            memo->onClose = nullptr;
        }
        harness().script().expectForm("Form_memo", [=](ui::Form& f) {
            gMemoText = phrase;
            f.setModalResult(result);
        });
    }
};

TEST_F(SheetRowLookups, APhraseFillsAnEmptyNameOrSpecification) {
    form->SB02->setCaption(u"メモ参照"_s);
    for (const char* column : {"NAME01", "NAME02"}) {
        run(QStringLiteral("update M_2W1 set %1=null where L_KUBUN=2").arg(column));
        dm->IBT_01->close();
        dm->IBT_01->open();
        standOn(2, column);
        answerPhrase(ui::ModalResult::Ok, u"仮設工事"_s);
        form->SB02->click();
        EXPECT_EQ(field(1, column), u"仮設工事"_s) << column;
        EXPECT_EQ(dm->IBT_01->state(), db::DatasetState::Edit);
        dm->IBT_01->post();
    }
    EXPECT_EQ(scalar("select NAME02 from M_2W1 where L_KUBUN=2"), u"仮設工事"_s);
}

TEST_F(SheetRowLookups, AFilledNameASubtotalOrAnotherColumnOnlyEdits) {
    form->SB02->setCaption(u"メモ参照"_s);
    run("update M_2W1 set NAME01=null where L_KUBUN=3");  // the subtotal row
    dm->IBT_01->close();
    dm->IBT_01->open();
    const struct {
        int recNo;
        const char* field;
        int emptyNameCell;
    } cases[] = {{1, "NAME01", 1}, {3, "NAME01", 0}, {1, "", 0}};
    for (const auto& c : cases) {
        standOn(c.recNo, c.field);
        form->SB02->click();
        EXPECT_EQ(gEmptyNameCell, c.emptyNameCell) << c.recNo << c.field;
        EXPECT_EQ(dm->IBT_01->state(), db::DatasetState::Edit);
        dm->IBT_01->cancel();
    }
}

TEST_F(SheetRowLookups, AllWorkTypesFillTheLineAndNewLinesBelowInListOrder) {
    form->SB02->setCaption(u"工種参照"_s);
    run("update M_2W1 set NAME01=null where L_KUBUN=2");
    dm->IBT_01->close();
    dm->IBT_01->open();
    standOn(2, "NAME01");
    // The list's own reading of the work-type master is the dialog's; the picks come from the script.
    ui::Form* workTypes = ui::Application::instance()->find<ui::Form>("Form_kou", QString());
    ASSERT_TRUE(workTypes);
    workTypes->onShow = nullptr;
    harness().script().expectForm("Form_kou", [](ui::Form& f) {
        gWorkTypePicks = {{1203, u"仮設"_s}, {1405, u"基礎"_s}, {1501, u"躯体"_s}};
        f.setModalResult(ui::ModalResult::Ok);
    });
    form->SB02->click();
    if (dm->IBT_01->state() != db::DatasetState::Browse) dm->IBT_01->post();
    // The picks in list order below the line they started on, then a new empty line, then the old next line.
    EXPECT_EQ(rows("select NAME01,BL_KUBUN,BM_KUBUN,TAN from M_2W1 where CNT between 2 and 6 order by CNT"),
              (std::vector<sheettest::Row>{
                  {{"NAME01", u"仮設"_s}, {"BL_KUBUN", "3"}, {"BM_KUBUN", "0"}, {"TAN", u"式"_s}},
                  {{"NAME01", u"基礎"_s}, {"BL_KUBUN", "5"}, {"BM_KUBUN", "0"}, {"TAN", u"式"_s}},
                  {{"NAME01", u"躯体"_s}, {"BL_KUBUN", "1"}, {"BM_KUBUN", "0"}, {"TAN", u"式"_s}},
                  {{"NAME01", ""}, {"BL_KUBUN", ""}, {"BM_KUBUN", ""}, {"TAN", ""}},
                  {{"NAME01", u"----------------------------------------"_s}, {"BL_KUBUN", "0"}, {"BM_KUBUN", "0"}, {"TAN", ""}}}));
    EXPECT_EQ(dm->IBT_01->recNo(), 5);
}

TEST_F(SheetRowLookups, AllWorkTypesOnTheLastLineAppendThePicksAndAnOpenLine) {
    form->SB02->setCaption(u"工種参照"_s);
    const int last = dm->IBT_01->recordCount();
    run(QStringLiteral("update M_2W1 set NAME01=null where CNT=(select max(CNT) from M_2W1)"));
    dm->IBT_01->close();
    dm->IBT_01->open();
    standOn(last, "NAME01");
    ui::Form* workTypes = ui::Application::instance()->find<ui::Form>("Form_kou", QString());
    ASSERT_TRUE(workTypes);
    workTypes->onShow = nullptr;
    harness().script().expectForm("Form_kou", [](ui::Form& f) {
        gWorkTypePicks = {{1203, u"仮設"_s}, {1405, u"基礎"_s}};
        f.setModalResult(ui::ModalResult::Ok);
    });
    form->SB02->click();
    // The open line is stored at once; the cursor stands on it below the picks.
    EXPECT_EQ(dm->IBT_01->state(), db::DatasetState::Browse);
    EXPECT_EQ(dm->IBT_01->fieldByName("NAME01").asString(), QString());
    EXPECT_EQ(dm->IBT_01->recordCount(), last + 2);
    EXPECT_EQ(dm->IBT_01->recNo(), last + 2);
    dm->IBT_01->prior();
    EXPECT_EQ(dm->IBT_01->fieldByName("NAME01").asString(), u"基礎"_s);
    dm->IBT_01->prior();
    EXPECT_EQ(dm->IBT_01->fieldByName("NAME01").asString(), u"仮設"_s);
}

TEST_F(SheetRowLookups, CancelWritesNothing) {
    form->SB02->setCaption(u"メモ参照"_s);
    run("update M_2W1 set NAME01=null where L_KUBUN=2");
    dm->IBT_01->close();
    dm->IBT_01->open();
    standOn(2, "NAME01");
    answerPhrase(ui::ModalResult::Cancel, u"x"_s);
    form->SB02->click();
    EXPECT_EQ(field(1, "NAME01"), QString());
}

TEST(WorkTypeCode, TheMajorCodeIsTheRemainderOfAHundred) {
    for (auto [code, major] : {std::pair{1203, 3}, std::pair{100, 0}, std::pair{7, 7}})
        EXPECT_EQ(cover::workTypeMajorOf(code), major) << code;
}

}  // namespace
