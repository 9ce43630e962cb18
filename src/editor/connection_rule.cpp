#include "editor/connection_rule.h"

#include "common/file_helpers.h"
#include "db/database.h"
#include "editor/settings.h"
#include "os/files.h"
#include "os/line_list.h"
#include "schema/schema.h"

namespace shell {

QStringList connectionParams() {
    return {QStringLiteral("user_name=") + gSettings.databaseUser,
            QStringLiteral("password=") + gSettings.databasePassword, QStringLiteral("lc_ctype=CP943C")};
}

void createMissingLocalDatabase() {
    if (os::fileExists(kLocalDatabase)) return;
    db::Database made;
    made.setDatabaseName(kLocalDatabase);
    made.setParams(connectionParams());
    made.setCreatedPageSize(schema::kWorkingPageSize);
    made.createDatabase();
    made.disconnect();
}

QString sharedDatabaseByRule() {
    if (!os::fileExists(QStringLiteral("NET.TXT"))) return QStringLiteral("..\\TAKUMO.FDB");
    return sharedDatabaseName(text::LineList::fromFile(QStringLiteral("NET.TXT")));
}

}  // namespace shell
