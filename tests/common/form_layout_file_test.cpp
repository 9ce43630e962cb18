#include "common/form_layout_file.h"

#include <gtest/gtest.h>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "common/globals.h"
#include "main_form_harness.h"
#include "os/cp932.h"
#include "ui/check_box.h"
#include "ui/db_edit.h"
#include "ui/edit.h"
#include "ui/memo.h"

namespace {

// A picker form in a work area whose "exe" folder is current; gProgramFolder is empty unless a test sets it.
class FormLayoutFileTest : public MainFormHarness, public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(area_.isValid());
        previous_ = QDir::currentPath();
        QDir(area_.path()).mkpath("exe");
        QDir(area_.path()).mkpath("prog");
        ASSERT_TRUE(QDir::setCurrent(area_.filePath("exe")));
        gProgramFolder.clear();
        form_ = h.createForm<ui::Form>("TRAD_SEL");
        form_->setBounds(120, 80, 640, 480);
    }
    void TearDown() override {
        gProgramFolder.clear();
        QDir::setCurrent(previous_);
    }
    QByteArray read(const QString& relative) const {
        QFile f(area_.filePath(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    }
    static QByteArray lines(const QStringList& l) { return text::Cp932::encode(l.join("\r\n") + "\r\n"); }

    QTemporaryDir area_;
    QString previous_;
    ui::Form* form_ = nullptr;
};

TEST_F(FormLayoutFileTest, WritesBoundsThenTheKindsInCreationOrder) {
    (new ui::CheckBox(form_, "CheckBox1"))->setChecked(true);
    new ui::CheckBox(form_, "CheckBox2");
    new ui::Edit(form_, "Edit3");
    (new ui::Edit(form_, "Edit1"))->setText("東京");
    FormLayoutFile("TRAD_SEL.DAT", *form_, 1);
    EXPECT_EQ(read("exe/TRAD_SEL.DAT"), lines({"X0=120", "Y0=80", "Height=480", "Width=640", "CheckBox1=1",
                                               "CheckBox2=0", "Edit3=", "Edit1=東京"}));
}

TEST_F(FormLayoutFileTest, OtherKindsWriteNothingAndValuesStandAsTheyAre) {
    form_->setLeft(-8);
    auto* group = new ui::RadioGroup(form_, "RadioGroup1");
    group->setItems({"a", "b"});
    new ui::Memo(form_, "Memo1");
    (new ui::NumberEdit(form_, "NumberEdit1"))->setText("5");
    new ui::DbEdit(form_, "DBEdit1");
    (new ui::RadioButton(form_, "RadioButton1"))->setChecked(true);
    (new ui::Edit(form_, "Edit1"))->setText("a=b");
    FormLayoutFile("TRAD_SEL.DAT", *form_, 1);
    EXPECT_EQ(read("exe/TRAD_SEL.DAT"), lines({"X0=-8", "Y0=80", "Height=480", "Width=640", "RadioGroup1=-1",
                                               "RadioButton1=1", "Edit1=a=b"}));
}

TEST_F(FormLayoutFileTest, ASecondCallReplacesTheFile) {
    auto* edit = new ui::Edit(form_, "Edit1");
    edit->setText("first");
    FormLayoutFile("TRAD_SEL.DAT", *form_, 1);
    edit->setText("second");
    FormLayoutFile("TRAD_SEL.DAT", *form_, 1);
    EXPECT_EQ(read("exe/TRAD_SEL.DAT"),
              lines({"X0=120", "Y0=80", "Height=480", "Width=640", "Edit1=second"}));
}

TEST_F(FormLayoutFileTest, GoesIntoTheProgramFolderWithoutChangingTheCurrentOne) {
    const QString exe = QDir::currentPath();
    gProgramFolder = area_.filePath("prog");
    FormLayoutFile("TRAD_SEL.DAT", *form_, 1);
    EXPECT_EQ(read("prog/TRAD_SEL.DAT"), lines({"X0=120", "Y0=80", "Height=480", "Width=640"}));
    EXPECT_FALSE(QFile::exists(area_.filePath("exe/TRAD_SEL.DAT")));
    EXPECT_EQ(QDir::currentPath(), exe);
    gProgramFolder = area_.filePath("missing");
    FormLayoutFile("TRAD_SEL.DAT", *form_, 1);
    EXPECT_TRUE(QFile::exists(area_.filePath("exe/TRAD_SEL.DAT")));
}

TEST_F(FormLayoutFileTest, AFileThatCannotBeWrittenReachesTheCaller) {
    QDir(area_.path()).mkpath("exe/TRAD_SEL.DAT");  // a folder where the file should go
    EXPECT_THROW(FormLayoutFile("TRAD_SEL.DAT", *form_, 1), std::exception);
}

}  // namespace
