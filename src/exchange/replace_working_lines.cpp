// The rows of a file taken in replace the working lines of M_2W.
#include <array>
#include <stdexcept>

#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "exchange/working_lines.h"
#include "sheets/work_state.h"
#include "ui/error_text.h"

namespace exchange {

void replaceWorkingLines(db::Query& q, const RecordLines& records) {
    db::Transaction* tx = q.transaction();
    if (!tx) throw std::logic_error("replaceWorkingLines: the query has no transaction");
    db::AtomicScope scope(*tx);
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("delete from M_2W"));
    q.execSQL();
    sheets::noteNewEstimateCopy(q);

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
            const QString label = e.field().isEmpty() ? QString() : recordColumnLabel(e.field());
            const QString where =
                label.isEmpty()
                    ? QStringLiteral(u"%1行目を取り込めませんでした。").arg(row.fileLine)
                    : QStringLiteral(u"%1行目の「%2」を取り込めませんでした。").arg(row.fileLine).arg(label);
            throw ImportError(where + QStringLiteral("\r\n") +
                              ui::errorMessage(label.isEmpty() ? e : e.withFieldLabel(label)));
        }
    }
    q.sql().clear();
    scope.commit();
}

}  // namespace exchange
