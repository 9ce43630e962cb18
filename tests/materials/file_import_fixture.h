#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "materials/file_import.h"
#include "sheet_editor.h"

// The program's forms on a work area laid out as the import dialog finds it: the editor's local working
// database in "..\LOCAL\TAKUMO_M.fdb", the shared one named by "NET.TXT"; the working folder is gCurrentDir
// and the dialog's globals start as in a new process.
class FileImportFixture : public sheettest::SheetEditor {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The working copy "mitu_con.txt" in the working folder, CP932 with CR LF.
    void writeWorkingCopy(const QStringList& lines);
    // Shows the dialog modally and runs drive inside the showing; the drive leaves it open unless it closes
    // it, in which case the showing ends (a closing drive is expected to end with the dialog closed).
    void showDialog(const std::function<void(TBZAI_CMV&)>& drive);
    TBZAI_CMV& dialog() { return *BZAI_CMV; }

    // CMV_01 as "CD|NAME01|NAME02|NAME03|CD2|対応列名" lines, read through the dialog's grid table.
    QStringList mapping();
    // The rows of a select on the editor's local database, each row's columns joined by "|".
    QStringList localRows(const QString& select);
    QStringList sharedRows(const QString& select);
    void runShared(const QString& statement);
    // A path outside the working folder for files the user picks.
    QString userFile(const QString& name) const;
    void writeUserFile(const QString& name, const QByteArray& bytes);
    void writeUserLines(const QString& name, const QStringList& lines);

  private:
    QTemporaryDir userDir_;
};
