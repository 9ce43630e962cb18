#include "exchange/working_lines.h"


#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "os/numbers.h"

namespace exchange {

const std::array<QString, kRecordColumns>& recordColumns() {
    static const std::array<QString, kRecordColumns> columns{
        "CNT",      "M_NO",   "L_KUBUN",  "M_KUBUN",  "S_KUBUN",  "BL_KUBUN",  "BM_KUBUN",
        "BS_KUBUN", "NAME01", "NAME02",   "NAME03",   "B_CD",     "TAN",       "J_KAZU",
        "M_KAZU",   "KIN_01", "KIN_02",   "KIN_03",   "KIN_04",   "KIN_05",    "KIN_06",
        "G_MODE",   "KAMOKU", "S_CD",     "KEISAN_1", "KEISAN_2", "KU_S_KETA", "KU_TAX",
        "KU_TAX_K", "S_NAME", "E_DATE01", "E_DATE02", "E_DATE03", "S_KETA"};
    return columns;
}

int recordColumn(const char* name) {
    const auto& columns = recordColumns();
    for (int i = 0; i < kRecordColumns; ++i)
        if (columns[i] == QLatin1String(name)) return i;
    throw std::logic_error(std::string("no record column ") + name);
}

namespace {

void throwFewFields(int fileLine, int minFields, qsizetype fields) {
    throw ImportError(QStringLiteral(u"%1行目の項目が足りません（%2個必要なところ%3個です）。")
                          .arg(fileLine)
                          .arg(minFields)
                          .arg(fields));
}

}  // namespace

QStringList splitRecord(const QString& line, int fileLine, int minFields) {
    QStringList fields = line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
    if (fields.size() < minFields) throwFewFields(fileLine, minFields, fields.size());
    return fields;
}

void checkFieldCount(const QString& line, int fileLine, int minFields) {
    const qsizetype fields = line.count(QLatin1Char('\t')) + 1;
    if (fields < minFields) throwFewFields(fileLine, minFields, fields);
}

int wholeNumberOf(const QString& field) {
    qsizetype i = !field.isEmpty() && (field[0] == u'+' || field[0] == u'-') ? 1 : 0;
    if (i == field.size()) return 0;
    for (; i < field.size(); ++i)
        if (field[i] < u'0' || field[i] > u'9') return 0;
    return text::toIntDef(field, 0);
}

void replaceWorkingLines(db::Query& q, const RecordLines& records) {
    db::Transaction* tx = q.transaction();
    if (!tx) throw std::logic_error("replaceWorkingLines: the query has no transaction");
    db::AtomicScope scope(*tx);
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("delete from M_2W"));
    q.execSQL();

    QStringList names, placeholders;
    for (const QString& c : recordColumns()) {
        names << c;
        placeholders << QLatin1Char(':') + c;
    }
    q.sql().clear();
    q.sql().add(QStringLiteral("insert into M_2W"));
    q.sql().add(QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')'));
    q.sql().add(QStringLiteral("values"));
    q.sql().add(QLatin1Char('(') + placeholders.join(QLatin1Char(',')) + QLatin1Char(')'));
    std::array<db::Param*, kRecordColumns> params{};
    for (int i = 0; i < kRecordColumns; ++i) params[i] = &q.paramByName(recordColumns()[i]);
    for (int r = 0; r < records.size(); ++r) {
        const LineRow row = records.row(r);
        for (int i = 0; i < kRecordColumns; ++i) params[i]->setValue(row.values[i]);
        try {
            q.execSQL();
        } catch (const db::Error& e) {
            // The scope takes the deletion and the rows before this one back as it unwinds.
            throw ImportError(
                QStringLiteral(u"%1行目を取り込めませんでした。\r\n%2").arg(row.fileLine).arg(e.message()));
        }
    }
    q.sql().clear();
    scope.commit();
}

}  // namespace exchange
