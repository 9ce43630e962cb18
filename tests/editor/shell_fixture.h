#pragma once

#include <gtest/gtest.h>
#include <memory>

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "editor/form1.h"
#include "editor/settings.h"
#include "ui/testing/harness.h"

// A work area made by the setup command (exe/, LOCAL/, BACK_UP/, the shared TKMO.FDB with demo rows) whose
// exe folder is current, with the editor, the data module, the maintenance dialog and the message box as the
// program creates them. Every program-wide value the shell reads starts as in a new process.
class ShellFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The forms the fixture works with, made in SetUp: the editor, the data module, the maintenance dialog
    // and the message box, unless a fixture makes others.
    virtual void createForms(ui::testing::Harness& harness);

    // The local working database created with its tables and both databases connected, as the start-up's
    // earlier steps leave them; showing the editor then runs no start-up, the test runs the later steps.
    void openDatabases();
    // Shows the editor: the whole start-up runs.
    void start();

    TForm1& form() { return *form_; }
    ui::testing::Harness& harness() { return *harness_; }
    db::Query& local();
    db::Query& shared();
    // Runs each statement and "COMMIT".
    void runLocal(const QStringList& statements);
    void runShared(const QStringList& statements);
    QStringList localColumn(const QString& select);
    QStringList sharedColumn(const QString& select);
    QString areaPath(const QString& name) const { return QDir(area_).filePath(name); }
    QString exePath(const QString& name) const { return QDir(area_).filePath("exe/" + name); }

    // Copies the sibling stand-in into the program folder under the name; it records each run in
    // "<name>.ran" beside itself.
    void installSibling(const QString& fileName);
    // The runs recorded so far (one line each: "ran" and the arguments), after waiting up to two seconds
    // for at least `atLeast` of them.
    QStringList siblingRuns(const QString& fileName, int atLeast = 1);

  private:
    QTemporaryDir dir_;
    QString previous_;
    QString area_;
    ProgramSettings savedSettings_;
    std::unique_ptr<ui::testing::Harness> harness_;
    TForm1* form_ = nullptr;
};
