#include "bare_start.h"

#include <cstdio>
#include <string>
#include <vector>

#include <ibase.h>

namespace {

bool failed(const ISC_STATUS* st, const char* what) {
    if (st[0] == 1 && st[1]) {
        std::fprintf(stderr, "%s failed\n", what);
        isc_print_status(st);
        return true;
    }
    return false;
}

bool attach(const char* path, isc_db_handle* db) {
    std::string dpb(1, char(isc_dpb_version1));
    auto add = [&dpb](char item, const std::string& v) {
        dpb += item;
        dpb += char(v.size());
        dpb += v;
    };
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_lc_ctype, "UTF8");
    add(isc_dpb_config, "Providers=Engine12");
    ISC_STATUS_ARRAY st;
    isc_attach_database(st, 0, path, db, short(dpb.size()), dpb.data());
    return !failed(st, "attach");
}

}  // namespace

bool BareStart::attachAndRead(const char* localPath, const char* sharedPath) {
    if (!attach(localPath, &local_) || !attach(sharedPath, &shared_)) return false;
    ISC_STATUS_ARRAY st;
    static char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
    isc_start_transaction(st, &transaction_, 1, &local_, static_cast<unsigned short>(sizeof tpb), tpb);
    if (failed(st, "start")) return false;
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, &local_, &stmt);
    if (failed(st, "allocate")) return false;
    std::vector<char> da(XSQLDA_LENGTH(1));
    XSQLDA* out = reinterpret_cast<XSQLDA*>(da.data());
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    const char sql[] = "select first 1 NAME01 from M_2W";
    isc_dsql_prepare(st, &transaction_, &stmt, 0, sql, 3, out);
    if (failed(st, "prepare")) return false;
    std::vector<char> buffer(size_t(out->sqlvar[0].sqllen) + 2);
    short null = 0;
    out->sqlvar[0].sqldata = buffer.data();
    out->sqlvar[0].sqlind = &null;
    out->sqlvar[0].sqltype = short(out->sqlvar[0].sqltype | 1);
    isc_dsql_execute(st, &transaction_, &stmt, 3, nullptr);
    if (failed(st, "execute")) return false;
    isc_dsql_fetch(st, &stmt, 3, out);
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    return true;
}

BareStart::~BareStart() {
    ISC_STATUS_ARRAY st;
    if (transaction_) isc_commit_transaction(st, &transaction_);
    if (shared_) isc_detach_database(st, &shared_);
    if (local_) isc_detach_database(st, &local_);
}

void sayReady() {
    std::printf("ready\n");
    std::fflush(stdout);
}
