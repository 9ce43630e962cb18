#include "store/working_lines.h"

#include <climits>
#include <cmath>
#include <stdexcept>

#include "db/field.h"
#include "db/query.h"

namespace store {

int WorkingLines::column(const char* name) const {
    const QLatin1String wanted(name);
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(wanted, Qt::CaseInsensitive) == 0) return int(i);
    throw std::runtime_error(QStringLiteral("The working lines have no column %1").arg(wanted).toStdString());
}

WorkingLines readWorkingLines(db::Query& q) {
    q.close();
    q.sql().setText(QStringLiteral("select * from M_2W"));
    q.open();
    WorkingLines lines;
    const int n = q.fieldCount();
    for (int i = 0; i < n; ++i) lines.columns << q.field(i).fieldName();
    q.fetchTo(INT32_MAX);
    lines.rows.reserve(size_t(q.recordCount()));
    std::vector<const db::Field*> fields;
    for (int i = 0; i < n; ++i) fields.push_back(&q.field(i));
    for (int r = 1; r <= q.recordCount(); ++r) {
        const db::Dataset::ReadRow row(q, r);
        std::vector<db::Value>& values = lines.rows.emplace_back();
        values.reserve(size_t(n));
        for (const db::Field* f : fields) values.push_back(f->value());
    }
    q.close();
    return lines;
}

std::optional<double> numberOf(const db::Value& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return double(*i);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* t = std::get_if<text::DateTime>(&v)) return t->value();
    return std::nullopt;
}

std::optional<int64_t> wholeOf(const db::Value& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return int64_t(std::nearbyint(*d));
    if (const auto* t = std::get_if<text::DateTime>(&v)) return int64_t(std::floor(t->value()));
    return std::nullopt;
}

int compareValues(const db::Value& a, const db::Value& b) {
    if (db::isNullValue(a) || db::isNullValue(b)) return int(!db::isNullValue(a)) - int(!db::isNullValue(b));
    auto order = [](const auto& x, const auto& y) { return x < y ? -1 : y < x ? 1 : 0; };
    const auto* x = std::get_if<int64_t>(&a);
    const auto* y = std::get_if<int64_t>(&b);
    if (x && y) return order(*x, *y);
    if (std::holds_alternative<QString>(a) || std::holds_alternative<QString>(b))
        return order(db::valueToString(a), db::valueToString(b));
    return order(*numberOf(a), *numberOf(b));
}

}  // namespace store
