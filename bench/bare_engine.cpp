// The yardstick for the db layer: the same statements run with nothing but the engine's C API.
#include "bare_engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include <QFile>
#include <QRegularExpression>

#include <ibase.h>

#include "estimate_generator.h"

namespace benchdata {

namespace {

void check(const ISC_STATUS* st, const char* what) {
    if (st[0] == 1 && st[1]) {
        char buf[512];
        const ISC_STATUS* p = st;
        std::string msg = what;
        while (fb_interpret(buf, sizeof buf, &p)) msg += std::string(": ") + buf;
        throw std::runtime_error(msg);
    }
}

isc_db_handle attach(const QString& databasePath) {
    ISC_STATUS_ARRAY st;
    isc_db_handle db = 0;
    std::string dpb{isc_dpb_version1};
    auto add = [&](char item, const std::string& v) {
        dpb += item;
        dpb += static_cast<char>(v.size());
        dpb += v;
    };
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_lc_ctype, "UTF8");
    add(isc_dpb_config, "Providers=Engine12");
    QByteArray path = QFile::encodeName(databasePath);
    isc_attach_database(st, static_cast<short>(path.size()), path.constData(), &db,
                        static_cast<short>(dpb.size()), dpb.data());
    check(st, "attach");
    return db;
}

// ":NAME" outside quotes becomes "?"; the names in order of appearance.
std::pair<QByteArray, QStringList> positional(const QString& sql) {
    static const QRegularExpression name(QStringLiteral("'[^']*'|:([A-Za-z_][A-Za-z0-9_$]*)"));
    QString out;
    QStringList names;
    qsizetype at = 0;
    for (auto it = name.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).isEmpty()) continue;
        out += sql.mid(at, m.capturedStart() - at) + "?";
        names << m.captured(1).toUpper();
        at = m.capturedEnd();
    }
    out += sql.mid(at);
    return {out.toUtf8(), names};
}

BareSession::Values byName(const QStringList& names, const BareSession::Params& params) {
    BareSession::Values values(static_cast<size_t>(names.size()));
    for (int i = 0; i < names.size(); ++i)
        for (const auto& [k, v] : params)
            if (k.compare(names[i], Qt::CaseInsensitive) == 0) values[static_cast<size_t>(i)] = v;
    return values;
}

// The input or output variables of a prepared statement, each with a buffer of its own.
struct Variables {
    std::vector<char> mem;
    std::vector<std::vector<char>> bufs;
    std::vector<short> inds;

    XSQLDA* da() { return reinterpret_cast<XSQLDA*>(mem.data()); }
    int count() { return da()->sqld; }
    XSQLDA* orNull() { return count() ? da() : nullptr; }

    void describe(isc_stmt_handle* stmt, bool input) {
        for (int n = 1;;) {
            mem.assign(XSQLDA_LENGTH(n), 0);
            da()->version = SQLDA_VERSION1;
            da()->sqln = static_cast<ISC_SHORT>(n);
            ISC_STATUS_ARRAY st;
            if (input)
                isc_dsql_describe_bind(st, stmt, 3, da());
            else
                isc_dsql_describe(st, stmt, 3, da());
            check(st, "describe");
            if (da()->sqld <= da()->sqln) break;
            n = da()->sqld;
        }
        const auto n = static_cast<size_t>(count());
        bufs.assign(n, {});
        inds.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            XSQLVAR& v = da()->sqlvar[i];
            bufs[i].resize(static_cast<size_t>(v.sqllen) + 2);
            v.sqldata = bufs[i].data();
            v.sqlind = &inds[i];
            if (!input) v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1);
        }
    }

    void bind(const BareSession::Values& values) {
        for (size_t i = 0; i < static_cast<size_t>(count()); ++i)
            bind(da()->sqlvar[i], bufs[i], inds[i], i < values.size() ? values[i] : db::Value{});
    }

    static void bind(XSQLVAR& v, std::vector<char>& buf, short& ind, const db::Value& value) {
        ind = 0;
        auto put = [&](const void* data, size_t size) {
            if (buf.size() < size) buf.resize(size);
            v.sqldata = buf.data();
            std::memcpy(buf.data(), data, size);
        };
        if (std::holds_alternative<std::monostate>(value)) {
            v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1);
            ind = -1;
        } else if (auto* x = std::get_if<int64_t>(&value)) {
            v.sqltype = SQL_INT64 | 1;
            v.sqlscale = 0;
            v.sqllen = 8;
            put(x, 8);
        } else if (auto* d = std::get_if<double>(&value)) {
            v.sqltype = SQL_DOUBLE | 1;
            v.sqlscale = 0;
            v.sqllen = 8;
            put(d, 8);
        } else if (auto* s = std::get_if<QString>(&value)) {
            const QByteArray b = s->toUtf8();
            v.sqltype = SQL_VARYING | 1;
            v.sqlsubtype = 4;  // UTF8
            // The engine is told of at least one byte and may read all it is told of.
            v.sqllen = static_cast<ISC_SHORT>(std::max<qsizetype>(b.size(), 1));
            const auto len = static_cast<short>(b.size());
            buf.assign(2 + static_cast<size_t>(v.sqllen), 0);
            v.sqldata = buf.data();
            std::memcpy(buf.data(), &len, 2);
            std::memcpy(buf.data() + 2, b.constData(), static_cast<size_t>(b.size()));
        } else if (auto* dt = std::get_if<text::DateTime>(&value)) {
            const ISC_DATE day =
                static_cast<ISC_DATE>(std::floor(dt->value())) + text::DateTime::kEngineDayOffset;
            v.sqltype = SQL_TYPE_DATE | 1;
            v.sqllen = sizeof day;
            put(&day, sizeof day);
        }
    }
};

// A row of fetched variables as values: integers, doubles, texts and dates (the rest stay null).
BareSession::Values valuesOf(XSQLDA* out) {
    BareSession::Values row(static_cast<size_t>(out->sqld));
    for (int i = 0; i < out->sqld; ++i) {
        const XSQLVAR& v = out->sqlvar[i];
        if ((v.sqltype & 1) && *v.sqlind < 0) continue;
        db::Value& value = row[static_cast<size_t>(i)];
        switch (v.sqltype & ~1) {
            case SQL_SHORT: value = int64_t(*reinterpret_cast<short*>(v.sqldata)); break;
            case SQL_LONG: value = int64_t(*reinterpret_cast<ISC_LONG*>(v.sqldata)); break;
            case SQL_INT64: value = int64_t(*reinterpret_cast<ISC_INT64*>(v.sqldata)); break;
            case SQL_DOUBLE: value = *reinterpret_cast<double*>(v.sqldata); break;
            case SQL_VARYING:
                value = QString::fromUtf8(v.sqldata + 2, *reinterpret_cast<short*>(v.sqldata));
                break;
            case SQL_TEXT: value = QString::fromUtf8(v.sqldata, v.sqllen); break;
            case SQL_TYPE_DATE:
                value = text::DateTime(
                    static_cast<double>(*reinterpret_cast<ISC_DATE*>(v.sqldata) - text::DateTime::kEngineDayOffset));
                break;
            default: break;
        }
    }
    return row;
}

}  // namespace

struct BareSession::Impl {
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;

    isc_stmt_handle prepare(const QByteArray& sql) {
        ISC_STATUS_ARRAY st;
        isc_stmt_handle stmt = 0;
        isc_dsql_allocate_statement(st, &db, &stmt);
        check(st, "allocate");
        isc_dsql_prepare(st, &tr, &stmt, static_cast<unsigned short>(sql.size()), sql.constData(), 3, nullptr);
        check(st, "prepare");
        return stmt;
    }

    static void drop(isc_stmt_handle& stmt) {
        ISC_STATUS_ARRAY st;
        isc_dsql_free_statement(st, &stmt, DSQL_drop);
        check(st, "free");
    }

    // The statement prepared once and executed `runs` times, with the values valuesOf(run) gives.
    template <class ValuesOf>
    void executeEach(const QByteArray& sql, size_t runs, ValuesOf valuesOf) {
        isc_stmt_handle stmt = prepare(sql);
        Variables in;
        in.describe(&stmt, true);
        ISC_STATUS_ARRAY st;
        for (size_t r = 0; r < runs; ++r) {
            in.bind(valuesOf(r));
            isc_dsql_execute(st, &tr, &stmt, 3, in.orNull());
            check(st, "execute");
        }
        drop(stmt);
    }

    // The select's rows fetched (at most maxRows when that is not negative), each handed to `row`.
    template <class Row>
    int cursor(const QByteArray& sql, const Values& values, int maxRows, Row row) {
        isc_stmt_handle stmt = prepare(sql);
        Variables in, out;
        in.describe(&stmt, true);
        in.bind(values);
        out.describe(&stmt, false);
        ISC_STATUS_ARRAY st;
        isc_dsql_execute(st, &tr, &stmt, 3, in.orNull());
        check(st, "execute");
        int rows = 0;
        ISC_STATUS fetched = 0;
        while ((maxRows < 0 || rows < maxRows) && (fetched = isc_dsql_fetch(st, &stmt, 3, out.da())) == 0) {
            row(out.da());
            ++rows;
        }
        if (fetched != 0 && fetched != 100) check(st, "fetch");
        drop(stmt);
        return rows;
    }
};

BareSession::BareSession(const QString& databasePath) : impl_(new Impl) { impl_->db = attach(databasePath); }

BareSession::~BareSession() {
    ISC_STATUS_ARRAY st;
    if (impl_->tr) isc_rollback_transaction(st, &impl_->tr);
    isc_detach_database(st, &impl_->db);
}

void BareSession::begin(Access access) {
    ISC_STATUS_ARRAY st;
    static const char write[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_nowait};
    static const char read[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                isc_tpb_nowait};
    const char* tpb = access == Access::Write ? write : read;
    const auto size = static_cast<unsigned short>(access == Access::Write ? sizeof write : sizeof read);
    isc_start_transaction(st, &impl_->tr, 1, &impl_->db, size, tpb);
    check(st, "start");
}

void BareSession::commit() {
    ISC_STATUS_ARRAY st;
    isc_commit_transaction(st, &impl_->tr);
    check(st, "commit");
}

void BareSession::rollback() {
    ISC_STATUS_ARRAY st;
    isc_rollback_transaction(st, &impl_->tr);
    check(st, "rollback");
}

void BareSession::execute(const QString& sql, const std::vector<Params>& runs) {
    const auto [text, names] = positional(sql);
    if (runs.empty())
        impl_->executeEach(text, 1, [](size_t) { return Values{}; });
    else
        impl_->executeEach(text, runs.size(), [&](size_t r) { return byName(names, runs[r]); });
}

void BareSession::executeRows(const QString& sql, const Rows& rows) {
    impl_->executeEach(sql.toUtf8(), rows.size(), [&](size_t r) -> const Values& { return rows[r]; });
}

void BareSession::insertRows(const QString& table, const Rows& rows) {
    if (rows.empty()) return;
    const QStringList marks(qsizetype(rows.front().size()), QStringLiteral("?"));
    executeRows("INSERT INTO " + table + " VALUES (" + marks.join(',') + ")", rows);
}

BareSession::Rows BareSession::select(const QString& sql, const Params& params, int maxRows) {
    const auto [text, names] = positional(sql);
    Rows rows;
    impl_->cursor(text, byName(names, params), maxRows, [&](XSQLDA* out) { rows.push_back(valuesOf(out)); });
    return rows;
}

int BareSession::fetch(const QString& sql, const Values& values, int maxRows) {
    return impl_->cursor(sql.toUtf8(), values, maxRows, [](XSQLDA*) {});
}

double BareSession::runMs(const QStringList& statements, bool commit) {
    return elapsedMs([&] {
        begin();
        ISC_STATUS_ARRAY st;
        for (const QString& s : statements) {
            const QByteArray sql = s.toUtf8();
            isc_dsql_execute_immediate(st, &impl_->db, &impl_->tr, static_cast<unsigned short>(sql.size()),
                                       sql.constData(), 3, nullptr);
            check(st, "execute");
        }
        if (commit)
            this->commit();
        else
            rollback();
    });
}

double BareSession::insertMs(const Rows& lines, const QString& table, const std::vector<int>& columns) {
    QStringList names, marks;
    const auto& all = m2wColumns();
    for (size_t i = 0; i < (columns.empty() ? all.size() : columns.size()); ++i) {
        names << all[columns.empty() ? i : static_cast<size_t>(columns[i])].name;
        marks << "?";
    }
    const QString sql = "INSERT INTO " + table + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")";
    // The values of the columns written, picked before the clock starts.
    Rows picked;
    if (!columns.empty())
        for (const Values& line : lines) {
            Values& row = picked.emplace_back();
            for (int c : columns) row.push_back(line[static_cast<size_t>(c)]);
        }
    return elapsedMs([&] {
        begin();
        executeRows(sql, columns.empty() ? lines : picked);
        commit();
    });
}

double BareSession::fetchMs(const QString& select, const Values& values, int maxRows, Access access) {
    return elapsedMs([&] {
        begin(access);
        fetch(select, values, maxRows);
        commit();
    });
}

double bareEngineInsertMs(const QString& databasePath, const BareSession::Rows& lines, const QString& table,
                          const std::vector<int>& columns) {
    return BareSession(databasePath).insertMs(lines, table, columns);
}

double bareEngineSelectMs(const QString& databasePath, const QString& select, int maxRows,
                          const QStringList& texts) {
    BareSession::Values values(texts.begin(), texts.end());
    return BareSession(databasePath).fetchMs(select, values, maxRows, BareSession::Access::Read);
}

double elapsedMs(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t h = values.size() / 2;
    return values.size() % 2 ? values[h] : (values[h - 1] + values[h]) / 2;
}

}  // namespace benchdata
