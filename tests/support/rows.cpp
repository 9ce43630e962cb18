#include "support/rows.h"

#include <QStringList>

#include "db/query.h"

namespace testsupport {

void insertRow(db::Database& d, db::Transaction& tx, const QString& table, const Line& values) {
    QStringList names, marks;
    for (const auto& [name, value] : values) {
        names << name;
        marks << ":" + name;
    }
    db::Query q(&d, &tx);
    q.sql().setText("INSERT INTO " + table + " (" + names.join(',') + ") VALUES (" + marks.join(',') + ")");
    for (const auto& [name, value] : values) q.paramByName(name).setValue(value);
    q.execSQL();
    q.sql().setText("COMMIT");
    q.execSQL();
}

std::vector<Row> readRows(db::Database& d, db::Transaction& tx, const QString& select) {
    db::Query q(&d, &tx);
    q.sql().setText(select);
    q.open();
    std::vector<Row> out;
    for (; !q.eof(); q.next()) {
        Row r;
        for (int i = 0; i < q.fieldCount(); ++i) r[q.field(i).fieldName()] = q.field(i).asString();
        out.push_back(r);
    }
    return out;
}

}  // namespace testsupport
