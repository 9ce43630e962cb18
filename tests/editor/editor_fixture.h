#pragma once

#include <gtest/gtest.h>
#include <memory>

#include <QDir>
#include <QTemporaryDir>

#include "app/handoff.h"
#include "editor/form1.h"
#include "support/set_up_times.h"
#include "ui/testing/harness.h"

// The editor in a fresh work area whose "exe" folder is current; the previous folder comes back afterwards.
class EditorFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(area_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir(area_.path()).mkdir("exe"));
        ASSERT_TRUE(QDir::setCurrent(area_.filePath("exe")));
        harness_ = std::make_unique<ui::testing::Harness>();
        harness_->app().setTitle(kApplicationTitle);
        testsupport::setUpDone("EditorFixture");
    }
    void TearDown() override {
        harness_.reset();
        QDir::setCurrent(previous_);
    }

    // Creates the editor; shown, it has the focus on its first field. It is shown without its databases:
    // the start-up (FormShow) has tests of its own.
    TForm1& editor(bool show = true) {
        TForm1* f = harness_->createForm<TForm1>(QStringLiteral("Form1"));
        f->onShow = nullptr;
        if (show) f->show();
        return *f;
    }
    ui::testing::Harness& harness() { return *harness_; }
    QString areaPath(const QString& name) const { return area_.filePath(name); }

  private:
    QTemporaryDir area_;
    QString previous_;
    std::unique_ptr<ui::testing::Harness> harness_;
};
