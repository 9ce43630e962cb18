#pragma once

#include <QString>
#include <QStringList>

#include "editor/shell_fixture.h"
#include "ui/key.h"

// The editor on its cover with both databases open, focus_move installed as the start-up leaves it and the
// cover's values as in a new process; today's rate is 10.
class CoverFixture : public ShellFixture {
  protected:
    void SetUp() override;

    // A user's focus move into the edit (its text selected, as entering selects it), then typing.
    void typeInto(ui::Edit& e, const QString& text);
    void press(int vk) { harness().pressKey(vk); }
    QString focusedName();
    // The first column of a select's first row as text; "<null>" for null, "<no row>" without a row.
    QString localValue(const QString& select);
    QString sharedValue(const QString& select);
    // The cover's money block as it reads: E_KIN_00, E_KAZEI_KIN, E_KIN_03, E_KIN_04, E_ARARI, E_RIEKIRITU.
    QStringList figures();
    // A line of M_2W with an estimate amount; columns and values given as SQL texts.
    void addLine(int cnt, const QString& columns, const QString& values);
};
