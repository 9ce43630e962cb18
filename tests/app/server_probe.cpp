// A second workstation: attaches to the database named on the command line as the user given, with the
// password from TAKUMO_PROBE_PASSWORD, and prints the number of tax-rate rows it reads (or the engine's
// error code, exit 1).
#include <cstdio>
#include <cstdlib>

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const char* password = std::getenv("TAKUMO_PROBE_PASSWORD");
    db::Database d;
    d.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    d.setParams({QStringLiteral("user_name=") + QString::fromLocal8Bit(argv[2]),
                 QStringLiteral("password=") + QString::fromLocal8Bit(password ? password : "")});
    try {
        d.connect();
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        q.sql().setText("select count(*) from LOOK_TAX_RATE");
        q.open();
        std::printf("%lld\n", static_cast<long long>(q.field(0).asInteger()));
        q.close();
        tx.commit();
        d.disconnect();
        return 0;
    } catch (const db::Error& e) {
        std::printf("%ld\n", e.engineCode());
        return 1;
    }
}
