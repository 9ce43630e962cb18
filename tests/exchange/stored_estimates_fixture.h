#pragma once

#include <map>
#include <vector>

#include <QString>
#include <QStringList>

#include "editor/shell_fixture.h"
#include "ui/key.h"
#include "ui/qt_print.h"

// The editor on its cover with both databases open (the shared one from the setup command), the estimate
// search and the rate-change dialog created after it as the program creates them, focus_move installed as
// the start-up leaves it; the search's and the rate change's globals as in a new process.
class StoredEstimatesFixture : public ShellFixture {
  protected:
    using Row = std::map<QString, QString>;  // column -> text, "" for null

    void SetUp() override;
    void TearDown() override;

    // A live stored header: number, customer, construction, status (null when below -2), staff names.
    void addHeader(int no, const QString& customer, const QString& construction = {}, int status = 0,
                   const QString& sales = {}, const QString& estimator = {});
    // Stored lines, columns and values as SQL texts ("NAME01,TAN,KIN_02", "'ボルト','本',100").
    void addStoredLine(int no, const QString& columns, const QString& values);
    // A working line of M_2W, columns and values as SQL texts.
    void addWorkingLine(const QString& columns, const QString& values);
    std::vector<Row> localRows(const QString& select);
    QString focusedName();
    void press(int vk, ui::Shift shift = {}) { harness().pressKey(vk, shift); }
};
