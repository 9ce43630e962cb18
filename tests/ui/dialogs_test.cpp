#include "ui/dialogs.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "qt_print.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/modal_driver.h"
#include "ui/testing/harness.h"

namespace {

using ui::FileDialogKind;
using ui::testing::Harness;

TEST(FileDialogs, FiltersMatchBothLetterCases) {
    EXPECT_EQ(ui::qtNameFilters("CSV|*.CSV|Text|*.txt"),
              QStringList({"CSV (*.CSV) (*.CSV *.csv)", "Text (*.txt) (*.txt *.TXT)"}));
}

// What the dialog's list of file types shows for the program's filters: each text once, with its patterns
// once, the entry of the filter index chosen, matching its patterns in both letter cases.
TEST(FileDialogs, EachFilterShowsItsPatternOnce) {
    struct Case {
        QString filter;
        int index;
        QStringList shown;
        QString matched;  // the patterns of the entry chosen
    };
    const Case cases[] = {
        {"MIT File (*.CSV)|*.CSV", 1, {"MIT File (*.CSV)"}, "*.CSV *.csv"},
        {"CSV|*.CSV|TXT|*.TXT", 2, {"CSV (*.CSV)", "TXT (*.TXT)"}, "*.TXT *.txt"},
        {"MIT File  MIZ|*.MIZ|MIT|*.MIT", 1, {"MIT File MIZ (*.MIZ)", "MIT (*.MIT)"}, "*.MIZ *.miz"},
        {"zip|*.zip", 1, {"zip (*.zip)"}, "*.zip *.ZIP"},
        {"Text (*.txt;*.csv)|*.txt;*.csv", 1, {"Text (*.txt;*.csv)"}, "*.txt *.TXT *.csv *.CSV"},
        {"Data|*.dat;*.bak", 1, {"Data (*.dat;*.bak)"}, "*.dat *.DAT *.bak *.BAK"},
    };
    Harness h;
    for (const Case& c : cases) {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ui::setFileDialogFilters(dialog, c.filter, c.index);
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(types);
        QStringList shown;
        for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
        EXPECT_EQ(shown, c.shown) << c.filter.toStdString();
        EXPECT_EQ(types->currentIndex(), c.index - 1) << c.filter.toStdString();
        auto* files = dialog.findChild<QFileSystemModel*>();
        ASSERT_TRUE(files);
        EXPECT_EQ(files->nameFilters().join(u' '), c.matched) << c.filter.toStdString();
    }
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

// Qt's own dialogs read Japanese whatever the system's locale: every caption, label and button of the file
// dialogs and the standard buttons of a box.
TEST(QtsOwnTexts, FileDialogsAndBoxButtonsReadJapanese) {
    Harness h;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto japanese = [](const QString& t) {
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x3000; });
    };
    const auto request = [&](FileDialogKind kind) {
        ui::FileDialogRequest r;
        r.kind = kind;
        r.filter = "CSV|*.CSV";
        r.initialDir = folder.path();
        return r;
    };
    struct Case {
        const char* what;
        std::function<void(ui::QtModalDriver&)> show;
    };
    const Case cases[] = {
        {"open", [&](ui::QtModalDriver& qt) {
             qt.fileDialog(request(FileDialogKind::Open));
         }},
        {"save", [&](ui::QtModalDriver& qt) {
             qt.fileDialog(request(FileDialogKind::Save));
         }},
        {"box", [](ui::QtModalDriver& qt) {
             qt.systemBox({QStringLiteral(u"削除しますか"), QStringLiteral(u"確認"), ui::BoxButtons::YesNoCancel});
         }},
    };
    for (const Case& c : cases) {
        QStringList texts;
        QTimer::singleShot(0, [&texts] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d) return;
            if (!d->windowTitle().isEmpty()) texts << d->windowTitle();
            for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
                if (b->isVisible() && !b->text().isEmpty()) texts << b->text();
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l->isVisible() && !l->text().isEmpty() && !l->text().contains(u'/')) texts << l->text();
            d->close();
        });
        ui::QtModalDriver qt;
        c.show(qt);
        EXPECT_GE(texts.size(), 3) << c.what;
        for (const QString& t : texts) EXPECT_TRUE(japanese(t)) << c.what << ": " << t.toStdString();
    }
}

}  // namespace
