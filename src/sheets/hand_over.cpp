#include "sheets/hand_over.h"

#include <QHash>

#include "app/schema.h"
#include "db/error.h"
#include "db/query.h"

namespace sheets {

namespace {

const QString kTable = QStringLiteral("BUSAI_SEL");

// Characters a VARCHAR column of BUSAI_SEL holds, by upper-case name; 0 for the other columns.
int widthOf(const QString& column) {
    static const QHash<QString, int> widths = [] {
        QHash<QString, int> w;
        for (const schema::Column& c : schema::handOverColumns()) {
            const QString type = c.type.toUpper();
            if (type.startsWith("VARCHAR(")) w.insert(c.name.toUpper(), type.mid(8).chopped(1).toInt());
        }
        return w;
    }();
    return widths.value(column.toUpper(), 0);
}

}  // namespace

void recreateHandOverTable(db::Query& q) {
    q.close();
    try {
        runSql(q, "DROP TABLE " + kTable);
        commitOn(q);
    } catch (const db::Error&) {
        // Not there yet, or in use: the rows it keeps are deleted before the next ones are written.
    }
    try {
        runSql(q, schema::createLines(kTable, schema::handOverColumns()));
        commitOn(q);
    } catch (const db::Error&) {
        // It still exists; the producer empties it.
    }
}

void emptyHandOverTable(db::Query& q) {
    runSql(q, "delete from " + kTable);
    commitOn(q);
}

void insertHandOverRow(db::Query& q, const Bindings& values) {
    QStringList names, marks;
    Bindings bound;
    bound.reserve(values.size());
    for (const auto& [name, value] : values) {
        names << name;
        marks << ":" + name;
        const int width = widthOf(name);
        const QString* text = std::get_if<QString>(&value);
        if (width > 0 && text && text->size() > width)
            bound.emplace_back(name, text->left(width));
        else
            bound.emplace_back(name, value);
    }
    runSql(q, {"INSERT INTO " + kTable, "(" + names.join(',') + ")", "values", "(" + marks.join(',') + ")"},
           bound);
}

}  // namespace sheets
