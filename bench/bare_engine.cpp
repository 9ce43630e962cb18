// The yardstick for the db layer: the same rows written with nothing but the engine's C API.
#include "bare_engine.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include <QFile>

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

double bareEngineInsertMs(const QString& databasePath, const std::vector<std::vector<db::Value>>& lines) {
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
    QByteArray sql = m2wInsertText().toUtf8();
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
            const db::Value& value = line[i];
            if (std::holds_alternative<std::monostate>(value)) {
                v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1);
                inds[i] = -1;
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
                ISC_DATE day =
                    static_cast<ISC_DATE>(std::floor(dt->value())) + text::DateTime::kEngineDayOffset;
                v.sqltype = SQL_TYPE_DATE | 1;
                v.sqllen = sizeof day;
                std::memcpy(v.sqldata, &day, sizeof day);
            }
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

}  // namespace benchdata
