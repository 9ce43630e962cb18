// Attaches to the database named on the command line through the embedded engine and prints the engine's
// error code (0 when the attach worked), then the user's sentence of the failure: the second process of the
// one-process-per-file tests.
#include <cstdio>

#include "db/database.h"
#include "db/error.h"
#include "db/error_text.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    db::Database d;
    d.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    d.setParams({"user_name=SYSDBA"});
    try {
        d.connect();
        d.disconnect();
        std::printf("0\n");
    } catch (const db::Error& e) {
        std::printf("%ld\n%s\n", e.engineCode(), db::userMessage(e).toUtf8().constData());
    }
    return 0;
}
