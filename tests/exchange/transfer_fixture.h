#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "cover_fixture.h"
#include "ui/qt_print.h"

// The editor on its cover (both databases open) with the working folder as gCurrentDir, the export settings
// as at start, and a folder outside the work area for the files a user picks.
class TransferFixture : public CoverFixture {
  protected:
    void SetUp() override;

    // A path in the user's folder.
    QString userPath(const QString& name) const;
    // "→　見積転送" into the path, answered as a user; "→　見積取込" from it. The notice is expected to
    // contain the text given.
    void writeTransfer(const QString& path, const QString& notice = QStringLiteral(u"転送が終了しました。"));
    void readTransfer(const QString& path, const QString& notice = QStringLiteral(u"取込が終了しました。"));

    // Every row of M_2W ordered by CNT, as "column=value" texts of its non-null columns joined by " ".
    QStringList workingLines();
    // A line of M_2W from "COLUMN=value" pairs as SQL literals.
    void addWorkingLine(const QStringList& assignments);

    static QByteArray bytesOf(const QString& path);
    static void writeBytes(const QString& path, const QByteArray& bytes);
    // Lines in CP932 with CR LF.
    static void writeLines(const QString& path, const QStringList& lines);

  private:
    QTemporaryDir userDir_;
};
