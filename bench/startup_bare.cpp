// The bare engine's start, the yardstick of the program's: a program on the client library alone (no Qt,
// nothing of the program) that attaches the two databases as the program does (SYSDBA, UTF8, the embedded
// engine), reads one row, prints "ready" and detaches. It holds the installed ICU and finds it as the program
// does (db/icu_lookup.h), so the engine's start costs both the same.
//   startup_bare <local database> <shared database>
#include <cstdio>
#include <cstring>
#include <string>
#include <unicode/uversion.h>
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

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    UVersionInfo icu;
    u_getVersion(icu);  // the ICU library loaded before the engine looks for it, as Qt has it in the program
    isc_db_handle local = 0, shared = 0;
    if (!attach(argv[1], &local) || !attach(argv[2], &shared)) return 1;
    ISC_STATUS_ARRAY st;
    isc_tr_handle tr = 0;
    static char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
    isc_start_transaction(st, &tr, 1, &local, static_cast<unsigned short>(sizeof tpb), tpb);
    if (failed(st, "start")) return 1;
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, &local, &stmt);
    if (failed(st, "allocate")) return 1;
    std::vector<char> da(XSQLDA_LENGTH(1));
    XSQLDA* out = reinterpret_cast<XSQLDA*>(da.data());
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    const char sql[] = "select first 1 NAME01 from M_2W";
    isc_dsql_prepare(st, &tr, &stmt, 0, sql, 3, out);
    if (failed(st, "prepare")) return 1;
    std::vector<char> buffer(size_t(out->sqlvar[0].sqllen) + 2);
    short null = 0;
    out->sqlvar[0].sqldata = buffer.data();
    out->sqlvar[0].sqlind = &null;
    out->sqlvar[0].sqltype = short(out->sqlvar[0].sqltype | 1);
    isc_dsql_execute(st, &tr, &stmt, 3, nullptr);
    if (failed(st, "execute")) return 1;
    isc_dsql_fetch(st, &stmt, 3, out);
    std::printf("ready\n");
    std::fflush(stdout);
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    isc_commit_transaction(st, &tr);
    isc_detach_database(st, &shared);
    isc_detach_database(st, &local);
    return 0;
}
