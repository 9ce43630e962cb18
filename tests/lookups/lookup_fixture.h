#pragma once

#include <QString>
#include <QStringList>

#include "editor/shell_fixture.h"
#include "ui/key.h"

// The editor with both databases open and every lookup dialog created after it, as the program creates
// them; the lookups' globals start as in a new process. The editor stands at (100, 50), 1200 × 800.
class LookupFixture : public ShellFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    void press(int vk, ui::Shift shift = {}) { harness().pressKey(vk, shift); }
    void type(const QString& text) { harness().typeText(text); }
    QString focusedName();
    // Runs the statements on the shared database, commits, and renews the editor's view.
    void setShared(const QStringList& statements);
    QString sharedValue(const QString& select);
};
