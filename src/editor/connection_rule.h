#pragma once

#include <QString>
#include <QStringList>

// How every connection of the program finds its databases, relative to the working folder: the local
// working database "..\LOCAL\TAKUMO_M.fdb" (made empty through the API when missing) and the shared one named
// on line 1 of "NET.TXT", else "..\TAKUMO.FDB"; user and password from the settings.
namespace shell {

inline const QString kLocalDatabase = QStringLiteral("..\\LOCAL\\TAKUMO_M.fdb");

QStringList connectionParams();
void createMissingLocalDatabase();
QString sharedDatabaseByRule();

}  // namespace shell
