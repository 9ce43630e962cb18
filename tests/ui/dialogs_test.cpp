#include "ui/dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>

#include "qt_print.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/testing/harness.h"

namespace {

using ui::FileDialogKind;
using ui::testing::Harness;

TEST(FileDialogs, FiltersMatchBothLetterCases) {
    EXPECT_EQ(ui::qtNameFilters("CSV|*.CSV|Text|*.txt"),
              QStringList({"CSV (*.CSV *.csv)", "Text (*.txt *.TXT)"}));
}

TEST(FileDialogs, TheChosenPathIsKeptAndACancelKeepsIt) {
    Harness h;
    auto* f = h.createForm<ui::Form>("F");
    auto* open = new ui::OpenDialog(f, "OpenDialog1");
    open->filter = "CSV|*.CSV";
    const QString here = QDir::currentPath();
    h.script()
        .expectFileDialog(FileDialogKind::Open, "/data/IN.CSV")
        .expectFileDialogCancel(FileDialogKind::Open);
    EXPECT_TRUE(open->execute());
    EXPECT_EQ(open->fileName, "/data/IN.CSV");
    EXPECT_FALSE(open->execute());
    EXPECT_EQ(open->fileName, "/data/IN.CSV");
    EXPECT_EQ(QDir::currentPath(), here);
}

TEST(FileDialogs, TheDefaultExtensionIsAddedToANameWithoutOne) {
    Harness h;
    auto* f = h.createForm<ui::Form>("F");
    auto* save = new ui::SaveDialog(f, "SaveDialog1");
    save->defaultExt = "csv";
    h.script()
        .expectFileDialog(FileDialogKind::Save, "/out/LIST")
        .expectFileDialog(FileDialogKind::Save, "/out/A.TXT");
    ASSERT_TRUE(save->execute());
    EXPECT_EQ(save->fileName, "/out/LIST.csv");
    ASSERT_TRUE(save->execute());
    EXPECT_EQ(save->fileName, "/out/A.TXT");
}

TEST(SystemBoxes, AnswerThroughTheDriverWithTheApplicationTitle) {
    Harness h;
    h.app().setTitle("Takumo Light Vad2021");
    h.script()
        .expectSystemBox("Takumo Light Vad2021", "saved", 1)
        .expectSystemBox(QStringLiteral(u"確認"), QStringLiteral(u"削除"), 7);
    ui::showMessage("saved");
    EXPECT_EQ(
        ui::systemMessageBox(QStringLiteral(u"削除しますか"), QStringLiteral(u"確認"), ui::BoxButtons::YesNo),
        7);
}

TEST(SystemBoxes, AnUnexpectedBoxFailsTheTestAndAnswersCancel) {
    Harness h;
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = ui::systemMessageBox("x", "y", ui::BoxButtons::OkCancel), "system box");
    EXPECT_EQ(answer, 2);
}

}  // namespace
