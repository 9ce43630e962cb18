#pragma once

#include <QString>

#include "ui/buttons.h"
#include "ui/dialogs.h"
#include "ui/form.h"

// The maintenance dialog "メンテナンス": backup of the shared database into a zip, restore from a zip, the
// optimisation and update programs. The editor disconnects the shared database before showing it.
class TForm_mente : public ui::Form {
  public:
    TForm_mente();
    ~TForm_mente() override;

    ui::BitButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr,
                  *BitBtn9 = nullptr;
    ui::SaveDialog* SaveDialog1 = nullptr;
    ui::OpenDialog* OpenDialog1 = nullptr;

    void FormShow(ui::Component* sender);
    void BitBtn1Click(ui::Component* sender);
    void BitBtn2Click(ui::Component* sender);
    void BitBtn3Click(ui::Component* sender);
    void BitBtn4Click(ui::Component* sender);
    void BitBtn1MouseMove(ui::Component* sender);
    void BitBtn1Enter(ui::Component* sender);
    void BitBtn1Exit(ui::Component* sender);
};

inline TForm_mente* Form_mente = nullptr;

namespace maintenance {

// "Z_BACK-<month>-<day>", the numbers without leading zeros.
QString proposedBackupName(int month, int day);

// The shared database as the connection finds it: line 1 of "NET.TXT", else "..\TAKUMO.FDB".
QString sharedDatabaseName();

// The zip at `archive` with the shared database file as its one entry. Throws, naming the reason, when the
// name is a server's, the file is held by another connection, or it cannot be read or written.
void backupSharedDatabase(const QString& databaseName, const QString& archive);

// Puts the shared database back from the zip: its "backup.FBK" through gbak, else its raw database entry.
// The old file stays until the new one is complete. Throws, naming the reason, on any failure.
void restoreSharedDatabase(const QString& databaseName, const QString& archive);

}  // namespace maintenance
