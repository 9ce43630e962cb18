#pragma once

#include <map>
#include <memory>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "estimate_generator.h"
#include "os/line_list.h"
#include "schema/schema_setup.h"

namespace benchdata {

// A work area made as the setup command makes it, whose M_2W holds an estimate of `lines` lines and whose
// NET.TXT names the shared database beside it; the exe folder is current.
struct WorkArea {
    QTemporaryDir dir;
    QString local, shared;
    explicit WorkArea(int lines) {
        local = makeWorkArea(dir.path(), lines);
        schema::setupWorkArea(dir.path(), QStringLiteral(TAKUMO_SQL_FOLDER));
        shared = QDir(dir.path()).filePath("TKMO.FDB");
        enter();
        text::LineList{QStringLiteral("..\\TKMO.FDB")}.save(QStringLiteral("NET.TXT"));
    }
    void enter() const { QDir::setCurrent(QDir(dir.path()).filePath("exe")); }
};

// Deletes every row of the table in the database file, through the db layer (not timed).
inline void emptyTable(const QString& databasePath, const QString& table) {
    db::Database d;
    d.setDatabaseName(databasePath);
    d.connect();
    {
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        q.sql().setText("delete from " + table);
        q.execSQL();
        tx.commit();
    }
    d.disconnect();
}

// The fixture of that size, made on first use; making one of another size ends the one before, so one
// embedded database is open at a time. clear() ends the last while the engine is still up.
template <class Fixture>
class OneAtATime {
  public:
    Fixture& get(int size) {
        std::unique_ptr<Fixture>& f = fixtures_[size];
        if (!f) {
            fixtures_.clear();
            return *(fixtures_[size] = std::make_unique<Fixture>(size));
        }
        return *f;
    }
    void clear() { fixtures_.clear(); }

  private:
    std::map<int, std::unique_ptr<Fixture>> fixtures_;
};

}  // namespace benchdata
