// The yardstick for the db layer: the same rows written with nothing but the engine's C API.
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


// The value into the variable, whose data and indicator point to buffers of 600 bytes and a short.
void bindValue(XSQLVAR& v, const db::Value& value) {
    *v.sqlind = 0;
    if (std::holds_alternative<std::monostate>(value)) {
        v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1);
        *v.sqlind = -1;
    } else if (auto* x = std::get_if<int64_t>(&value)) {
        v.sqltype = SQL_INT64 | 1;
        v.sqlscale = 0;
        v.sqllen = 8;
        std::memcpy(v.sqldata, x, 8);
    } else if (auto* d = std::get_if<double>(&value)) {
        v.sqltype = SQL_DOUBLE | 1;
        v.sqlscale = 0;
        v.sqllen = 8;
        std::memcpy(v.sqldata, d, 8);
    } else if (auto* s = std::get_if<QString>(&value)) {
        QByteArray b = s->toUtf8();
        v.sqltype = SQL_VARYING | 1;
        v.sqlsubtype = 4;  // UTF8
        v.sqllen = static_cast<ISC_SHORT>(std::max<qsizetype>(b.size(), 1));
        auto len = static_cast<short>(b.size());
        std::memcpy(v.sqldata, &len, 2);
        std::memcpy(v.sqldata + 2, b.constData(), b.size());
    } else if (auto* dt = std::get_if<text::DateTime>(&value)) {
        ISC_DATE day = static_cast<ISC_DATE>(std::floor(dt->value())) + text::DateTime::kEngineDayOffset;
        v.sqltype = SQL_TYPE_DATE | 1;
        v.sqllen = sizeof day;
        std::memcpy(v.sqldata, &day, sizeof day);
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

isc_tr_handle start(isc_db_handle* db) {
    ISC_STATUS_ARRAY st;
    isc_tr_handle tr = 0;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    isc_start_transaction(st, &tr, 1, db, static_cast<unsigned short>(sizeof tpb), tpb);
    check(st, "start");
    return tr;
}

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

double bareEngineFirstRowsMs(const QString& databasePath, const QString& select, const QStringList& texts,
                             int rows) {
    ISC_STATUS_ARRAY st;
    isc_db_handle db = attach(databasePath);
    const auto start = std::chrono::steady_clock::now();
    isc_tr_handle tr = 0;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    isc_start_transaction(st, &tr, 1, &db, static_cast<unsigned short>(sizeof tpb), tpb);
    check(st, "start");
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, &db, &stmt);
    check(st, "allocate");
    const QByteArray sql = select.toUtf8();
    isc_dsql_prepare(st, &tr, &stmt, static_cast<unsigned short>(sql.size()), sql.constData(), 3, nullptr);
    check(st, "prepare");

    const int n = static_cast<int>(texts.size());
    std::vector<char> inMem(XSQLDA_LENGTH(std::max(n, 1)));
    auto* in = reinterpret_cast<XSQLDA*>(inMem.data());
    in->version = SQLDA_VERSION1;
    in->sqln = static_cast<ISC_SHORT>(std::max(n, 1));
    in->sqld = static_cast<ISC_SHORT>(n);
    std::vector<QByteArray> values;
    std::vector<std::vector<char>> inBufs;
    std::vector<short> inInds(n, 0);
    for (int i = 0; i < n; ++i) {
        values.push_back(texts[i].toUtf8());
        const QByteArray& b = values.back();
        inBufs.emplace_back(b.size() + 2);
        const auto len = static_cast<short>(b.size());
        std::memcpy(inBufs.back().data(), &len, 2);
        std::memcpy(inBufs.back().data() + 2, b.constData(), b.size());
        XSQLVAR& v = in->sqlvar[i];
        v.sqltype = SQL_VARYING | 1;
        v.sqlsubtype = 4;  // UTF8
        v.sqlscale = 0;
        v.sqllen = static_cast<ISC_SHORT>(std::max<qsizetype>(b.size(), 1));
        v.sqldata = inBufs.back().data();
        v.sqlind = &inInds[i];
    }

    std::vector<char> outMem(XSQLDA_LENGTH(1));
    auto* out = reinterpret_cast<XSQLDA*>(outMem.data());
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    isc_dsql_describe(st, &stmt, 3, out);
    check(st, "describe");
    const int columns = out->sqld;
    outMem.assign(XSQLDA_LENGTH(columns), 0);
    out = reinterpret_cast<XSQLDA*>(outMem.data());
    out->version = SQLDA_VERSION1;
    out->sqln = static_cast<ISC_SHORT>(columns);
    isc_dsql_describe(st, &stmt, 3, out);
    check(st, "describe");
    std::vector<std::vector<char>> outBufs(columns);
    std::vector<short> outInds(columns);
    for (int i = 0; i < columns; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        outBufs[i].resize(v.sqllen + 2);
        v.sqldata = outBufs[i].data();
        v.sqlind = &outInds[i];
    }
    isc_dsql_execute(st, &tr, &stmt, 3, n ? in : nullptr);
    check(st, "execute");
    for (int r = 0; r < rows; ++r) {
        const ISC_STATUS fetched = isc_dsql_fetch(st, &stmt, 3, out);
        if (fetched == 100) break;
        check(st, "fetch");
    }
    const auto end = std::chrono::steady_clock::now();
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    isc_commit_transaction(st, &tr);
    isc_detach_database(st, &db);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double bareEngineInsertMs(const QString& databasePath, const std::vector<std::vector<db::Value>>& lines,
                          const QString& table) {
    ISC_STATUS_ARRAY st;
    isc_db_handle db = attach(databasePath);

    const auto start = std::chrono::steady_clock::now();
    isc_tr_handle tr = 0;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    isc_start_transaction(st, &tr, 1, &db, static_cast<unsigned short>(sizeof tpb), tpb);
    check(st, "start");
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, &db, &stmt);
    check(st, "allocate");
    QByteArray sql =
        QString(m2wInsertText()).replace(QStringLiteral("INTO M_2W "), "INTO " + table + " ").toUtf8();
    isc_dsql_prepare(st, &tr, &stmt, static_cast<unsigned short>(sql.size()), sql.constData(), 3, nullptr);
    check(st, "prepare");
    const int n = static_cast<int>(m2wColumns().size());
    std::vector<char> mem(XSQLDA_LENGTH(n));
    auto* in = reinterpret_cast<XSQLDA*>(mem.data());
    in->version = SQLDA_VERSION1;
    in->sqln = static_cast<ISC_SHORT>(n);
    isc_dsql_describe_bind(st, &stmt, 3, in);
    check(st, "describe");
    std::vector<std::vector<char>> bufs(n, std::vector<char>(600));
    std::vector<short> inds(n);
    for (const auto& line : lines) {
        for (int i = 0; i < n; ++i) {
            XSQLVAR& v = in->sqlvar[i];
            v.sqldata = bufs[i].data();
            v.sqlind = &inds[i];
            inds[i] = 0;
            bindValue(v, line[i]);
        }
        isc_dsql_execute(st, &tr, &stmt, 3, in);
        check(st, "execute");
    }
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    isc_commit_transaction(st, &tr);
    check(st, "commit");
    const auto end = std::chrono::steady_clock::now();
    isc_detach_database(st, &db);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

namespace {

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

// Input variables with their own buffers.
struct Inputs {
    std::vector<char> mem;
    std::vector<std::vector<char>> bufs;
    std::vector<short> inds;
    XSQLDA* da() { return reinterpret_cast<XSQLDA*>(mem.data()); }
    void describe(isc_stmt_handle* stmt, int n) {
        mem.assign(XSQLDA_LENGTH(std::max(n, 1)), 0);
        da()->version = SQLDA_VERSION1;
        da()->sqln = static_cast<ISC_SHORT>(std::max(n, 1));
        ISC_STATUS_ARRAY st;
        isc_dsql_describe_bind(st, stmt, 3, da());
        check(st, "describe bind");
        bufs.assign(size_t(n), std::vector<char>(4096));
        inds.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            da()->sqlvar[i].sqldata = bufs[size_t(i)].data();
            da()->sqlvar[i].sqlind = &inds[size_t(i)];
        }
    }
    void bind(const QStringList& names, const BareSession::Params& params) {
        for (int i = 0; i < names.size(); ++i) {
            db::Value value;
            for (const auto& [k, v] : params)
                if (k.compare(names[i], Qt::CaseInsensitive) == 0) value = v;
            bindValue(da()->sqlvar[i], value);
        }
    }
};

}  // namespace

struct BareSession::Impl {
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;

    isc_stmt_handle prepare(const QByteArray& sql, XSQLDA* out) {
        ISC_STATUS_ARRAY st;
        isc_stmt_handle stmt = 0;
        isc_dsql_allocate_statement(st, &db, &stmt);
        check(st, "allocate");
        isc_dsql_prepare(st, &tr, &stmt, static_cast<unsigned short>(sql.size()), sql.constData(), 3, out);
        check(st, "prepare");
        return stmt;
    }
};

BareSession::BareSession(const QString& databasePath) : impl_(new Impl) { impl_->db = attach(databasePath); }

BareSession::~BareSession() {
    ISC_STATUS_ARRAY st;
    if (impl_->tr) isc_rollback_transaction(st, &impl_->tr);
    isc_detach_database(st, &impl_->db);
    delete impl_;
}

void BareSession::begin() {
    ISC_STATUS_ARRAY st;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    isc_start_transaction(st, &impl_->tr, 1, &impl_->db, static_cast<unsigned short>(sizeof tpb), tpb);
    check(st, "start");
}

void BareSession::commit() {
    ISC_STATUS_ARRAY st;
    isc_commit_transaction(st, &impl_->tr);
    check(st, "commit");
}

void BareSession::execute(const QString& sql, const std::vector<Params>& runs) {
    const auto [text, names] = positional(sql);
    isc_stmt_handle stmt = impl_->prepare(text, nullptr);
    Inputs in;
    in.describe(&stmt, int(names.size()));
    ISC_STATUS_ARRAY st;
    const std::vector<Params> once{Params{}};
    for (const Params& p : runs.empty() ? once : runs) {
        in.bind(names, p);
        isc_dsql_execute(st, &impl_->tr, &stmt, 3, names.isEmpty() ? nullptr : in.da());
        check(st, "execute");
    }
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
}

BareSession::Rows BareSession::select(const QString& sql, const Params& params, int maxRows) {
    const auto [text, names] = positional(sql);
    std::vector<char> outMem(XSQLDA_LENGTH(64));
    auto* out = reinterpret_cast<XSQLDA*>(outMem.data());
    out->version = SQLDA_VERSION1;
    out->sqln = 64;
    isc_stmt_handle stmt = impl_->prepare(text, out);
    Inputs in;
    in.describe(&stmt, int(names.size()));
    in.bind(names, params);
    const int n = out->sqld;
    std::vector<std::vector<char>> bufs(static_cast<size_t>(n));
    std::vector<short> inds(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        bufs[size_t(i)].resize(size_t(v.sqllen) + 2);
        v.sqldata = bufs[size_t(i)].data();
        v.sqlind = &inds[size_t(i)];
    }
    ISC_STATUS_ARRAY st;
    isc_dsql_execute(st, &impl_->tr, &stmt, 3, names.isEmpty() ? nullptr : in.da());
    check(st, "execute");
    Rows rows;
    ISC_STATUS fetched = 0;
    while ((maxRows < 0 || int(rows.size()) < maxRows) && (fetched = isc_dsql_fetch(st, &stmt, 3, out)) == 0) {
        std::vector<db::Value> row(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const XSQLVAR& v = out->sqlvar[i];
            if ((v.sqltype & 1) && *v.sqlind < 0) continue;
            switch (v.sqltype & ~1) {
                case SQL_SHORT: row[size_t(i)] = int64_t(*reinterpret_cast<short*>(v.sqldata)); break;
                case SQL_LONG: row[size_t(i)] = int64_t(*reinterpret_cast<ISC_LONG*>(v.sqldata)); break;
                case SQL_INT64: row[size_t(i)] = int64_t(*reinterpret_cast<ISC_INT64*>(v.sqldata)); break;
                case SQL_DOUBLE: row[size_t(i)] = *reinterpret_cast<double*>(v.sqldata); break;
                case SQL_VARYING:
                    row[size_t(i)] = QString::fromUtf8(v.sqldata + 2, *reinterpret_cast<short*>(v.sqldata));
                    break;
                case SQL_TEXT: row[size_t(i)] = QString::fromUtf8(v.sqldata, v.sqllen); break;
                default: break;  // dates and the rest are fetched and not kept
            }
        }
        rows.push_back(std::move(row));
    }
    if (fetched != 0 && fetched != 100) check(st, "fetch");
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    return rows;
}

double bareEngineSelectMs(const QString& databasePath, const QString& select, int maxRows) {
    ISC_STATUS_ARRAY st;
    isc_db_handle db = attach(databasePath);
    const auto start = std::chrono::steady_clock::now();
    isc_tr_handle tr = 0;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
    isc_start_transaction(st, &tr, 1, &db, static_cast<unsigned short>(sizeof tpb), tpb);
    check(st, "start");
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, &db, &stmt);
    check(st, "allocate");
    std::vector<char> mem(XSQLDA_LENGTH(1));
    auto* out = reinterpret_cast<XSQLDA*>(mem.data());
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    const QByteArray sql = select.toUtf8();
    isc_dsql_prepare(st, &tr, &stmt, static_cast<unsigned short>(sql.size()), sql.constData(), 3, out);
    check(st, "prepare");
    const int n = out->sqld;
    std::vector<char> full(XSQLDA_LENGTH(n));
    out = reinterpret_cast<XSQLDA*>(full.data());
    out->version = SQLDA_VERSION1;
    out->sqln = static_cast<ISC_SHORT>(n);
    isc_dsql_describe(st, &stmt, 3, out);
    check(st, "describe");
    std::vector<std::vector<char>> bufs(n);
    std::vector<short> inds(n);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        bufs[i].resize(static_cast<size_t>(v.sqllen) + 2);
        v.sqldata = bufs[i].data();
        v.sqlind = &inds[i];
    }
    isc_dsql_execute(st, &tr, &stmt, 3, nullptr);
    check(st, "execute");
    for (int rows = 0; maxRows < 0 || rows < maxRows; ++rows) {
        const ISC_STATUS r = isc_dsql_fetch(st, &stmt, 3, out);
        if (r == 100) break;
        check(st, "fetch");
    }
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    isc_commit_transaction(st, &tr);
    check(st, "commit");
    const auto end = std::chrono::steady_clock::now();
    isc_detach_database(st, &db);
    return std::chrono::duration<double, std::milli>(end - start).count();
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

struct BareEngine::Handle {
    isc_db_handle db = 0;
};

BareEngine::BareEngine(const QString& databasePath) : db_(new Handle{attach(databasePath)}) {}

BareEngine::~BareEngine() {
    ISC_STATUS_ARRAY st;
    isc_detach_database(st, &db_->db);
}

double BareEngine::runMs(const QStringList& statements, bool commit) {
    ISC_STATUS_ARRAY st;
    isc_db_handle& db = db_->db;
    const auto t = std::chrono::steady_clock::now();
    isc_tr_handle tr = start(&db);
    for (const QString& s : statements) {
        const QByteArray sql = s.toUtf8();
        isc_dsql_execute_immediate(st, &db, &tr, static_cast<unsigned short>(sql.size()), sql.constData(), 3,
                                   nullptr);
        check(st, "execute");
    }
    if (commit)
        isc_commit_transaction(st, &tr);
    else
        isc_rollback_transaction(st, &tr);
    check(st, "end");
    return since(t);
}

double BareEngine::fetchMs(const QString& select) {
    ISC_STATUS_ARRAY st;
    isc_db_handle& db = db_->db;
    const auto t = std::chrono::steady_clock::now();
    isc_tr_handle tr = start(&db);
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, &db, &stmt);
    check(st, "allocate");
    const QByteArray sql = select.toUtf8();
    std::vector<char> mem(XSQLDA_LENGTH(1));
    auto* out = reinterpret_cast<XSQLDA*>(mem.data());
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    isc_dsql_prepare(st, &tr, &stmt, static_cast<unsigned short>(sql.size()), sql.constData(), 3, out);
    check(st, "prepare");
    const int n = out->sqld;
    mem.assign(XSQLDA_LENGTH(n), 0);
    out = reinterpret_cast<XSQLDA*>(mem.data());
    out->version = SQLDA_VERSION1;
    out->sqln = static_cast<ISC_SHORT>(n);
    isc_dsql_describe(st, &stmt, 3, out);
    check(st, "describe");
    std::vector<std::vector<char>> bufs(n);
    std::vector<short> inds(n);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        bufs[i].resize(v.sqllen + 2);
        v.sqldata = bufs[i].data();
        v.sqlind = &inds[i];
    }
    isc_dsql_execute(st, &tr, &stmt, 3, nullptr);
    check(st, "execute");
    while (isc_dsql_fetch(st, &stmt, 3, out) == 0) {
    }
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    isc_commit_transaction(st, &tr);
    check(st, "commit");
    return since(t);
}

}  // namespace benchdata
