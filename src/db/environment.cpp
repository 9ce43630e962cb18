#include "db/environment.h"

#include "db/error.h"
#include "db/fb.h"

namespace db {

void Environment::ensure() {
    static const bool ready = [] {
        if (isc_get_client_major_version() < 3) throw Error("The Firebird client library is older than 3.0");
        return true;
    }();
    (void)ready;
}

int Environment::clientMajorVersion() { return isc_get_client_major_version(); }

}  // namespace db
