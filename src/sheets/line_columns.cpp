#include "sheets/line_columns.h"

#include "schema/schema.h"

namespace sheets {

const QStringList& lineColumnNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const schema::Column& c : schema::lineColumns(schema::LineTable::Sheet)) n << c.name;
        return n;
    }();
    return names;
}

QString lineSelectList(const std::map<QString, QString>& replaced) {
    QStringList items;
    for (const QString& c : lineColumnNames()) {
        auto it = replaced.find(c.toUpper());
        items << (it == replaced.end() ? c : it->second);
    }
    return items.join(',');
}

}  // namespace sheets
