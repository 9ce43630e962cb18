#pragma once

#include <QString>
#include <QStringList>

#include "editor/shell_fixture.h"
#include "store/call_up_list.h"
#include "ui/key.h"

// The editor on its cover with both databases open, and the call-up list and the reference list created
// after it as the program creates them; the shared database holds no estimate. The list's and the
// register's globals start as in a new process, with the delete mode allowed as the start-up allows it.
class CallUpFixture : public ShellFixture {
  protected:
    void SetUp() override;

    TForm_MITU_IN& list() { return *Form_MITU_IN; }
    // A live header (number, then columns and values as SQL texts, the number's column first).
    void addHeader(int number, const QString& columns = {}, const QString& values = {});
    // A stored line of the number.
    void addStoredLine(int number, int cnt, const QString& columns = {}, const QString& values = {});
    // Shows the list without a modal loop: its show handler runs and it searches.
    void showList();
    // The numbers the list shows, in its order.
    QStringList listed();
    // One column of M_2W in CNT order, "<null>" for null.
    QStringList workLines(const QString& column);
    // The columns (a comma list) of the M_2W line of that CNT, joined by "/", "<null>" for null.
    QString workLine(int cnt, const QString& columns);
    // Every plain edit's text and the three boxes of the cover, to compare states.
    QStringList coverState();
    // A second estimate database beside the shared one (..\TAKUMO2.FDB) with a shared-shaped
    // DAT_MITUMORI_M, filled by the statements.
    void makeSecondDatabase(const QStringList& statements, const QString& fileName = "TAKUMO2.FDB");
    void typeInto(ui::Edit& e, const QString& text);
    void press(int vk, ui::Shift shift = {}) { harness().pressKey(vk, shift); }
    QString focusedName();
};
