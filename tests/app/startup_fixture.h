#pragma once

#include <gtest/gtest.h>
#include <memory>

#include <QDir>
#include <QTemporaryDir>

#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/settings.h"
#include "os/line_list.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "support/prepared_databases.h"
#include "support/set_up_times.h"
#include "support/startup_databases.h"
#include "ui/component.h"
#include "ui/testing/harness.h"

// A work area made by the setup command (exe/, LOCAL/, the shared TKMO.FDB with demo rows) whose exe folder
// is current, with NET.TXT naming the shared database as the entry writes it. Each start() builds the
// editor and the data module anew and shows the editor, which runs FormShow.
class StartupFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        area_ = dir_.filePath("area");
        testsupport::makeWorkArea(area_);
        ASSERT_TRUE(QDir::setCurrent(QDir(area_).filePath("exe")));
        setSharedName("..\\TKMO.FDB");
        saved_ = gSettings;
        testsupport::setUpDone("StartupFixture");
    }
    void TearDown() override {
        stop();
        gSettings = saved_;
        QDir::setCurrent(previous_);
    }

    void setSharedName(const QString& name) { text::LineList{name}.save("NET.TXT"); }
    QString areaPath(const QString& name) const { return QDir(area_).filePath(name); }

    // Builds and shows the editor; any message the start-up shows must be expected in script() first.
    TForm1& start() {
        stop();
        harness_ = std::make_unique<ui::testing::Harness>();
        harness_->app().setTitle(QStringLiteral("Takumo Light Vad2021"));
        form_ = harness_->createForm<TForm1>(QStringLiteral("Form1"));
        DM2 = harness_->createForm<TDM2>(QStringLiteral("DM2"));
        for (const QString& text : expectedErrors_) harness_->script().expectError(text);
        expectedErrors_.clear();
        // The program's values as a new process has them.
        gCurrentTaxRate = 10;
        gUserFirm.clear();
        gStartupComplete = false;
        prepare(*harness_);
        form_->show();
        return *form_;
    }
    // Disconnects and drops the editor of the last start.
    void stop() {
        if (form_) {
            form_->IBDatabase1->disconnect();
            form_->IBDatabase2->disconnect();
        }
        if (harness_) harness_->script().verifyDone();
        form_ = nullptr;
        harness_.reset();
    }
    // Runs before the editor is shown (extra forms).
    virtual void prepare(ui::testing::Harness&) {}
    // The next start must show an error containing the text.
    void expectErrorOnStart(const QString& text) { expectedErrors_ << text; }
    const QStringList& errorsShown() const { return harness_->driver().errorsShown(); }

    ui::testing::Harness& harness() { return *harness_; }
    TForm1& form() { return *form_; }
    db::Query& local() { return *form_->IBQuery2; }
    db::Query& shared() { return *DM2->IBQ_touroku; }

  private:
    QTemporaryDir dir_;
    QString previous_;
    QString area_;
    ProgramSettings saved_;
    std::unique_ptr<ui::testing::Harness> harness_;
    TForm1* form_ = nullptr;
    QStringList expectedErrors_;
};
