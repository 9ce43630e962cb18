// The engine's synchronous page writes counted per database file, and logged with the engine calls around
// them when TAKUMO_PAGE_WRITE_LOG names a file. The executable's definitions of pwrite64 and of a few client
// calls come first in the lookup (the link exports them for the engine's libraries, loaded later); each
// forwards to the next definition.
#include "page_writes.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include <ibase.h>

#include "db/database.h"
#include "db/field.h"
#include "db/query.h"
#include "db/transaction.h"

namespace {

using FileKey = std::pair<dev_t, ino_t>;

struct State {
    std::mutex lock;
    std::map<FileKey, long long> writes;
    std::unordered_map<isc_stmt_handle, std::string> texts;
    FILE* log = nullptr;
};

State& state() {
    static State* s = [] {
        auto* made = new State;  // never destroyed: the engine writes until the process ends
        if (const char* name = std::getenv("TAKUMO_PAGE_WRITE_LOG"); name && *name) {
            made->log = std::fopen(name, "w");
            if (made->log) std::atexit([] { std::fflush(state().log); });
        }
        return made;
    }();
    return *s;
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

uint16_t u16(const unsigned char* p, size_t at) {
    uint16_t v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

// One line per page written: the file, the page's number and kind, and for the pages of a table (data,
// pointer, index root, index pages) the table's id (and the index's).
void logPage(State& s, int fd, const void* buffer, size_t length, off_t offset) {
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = 0;
    const char* base = std::strrchr(path, '/');
    const auto* p = static_cast<const unsigned char*>(buffer);
    const int type = length > 0 ? p[0] : -1;
    int relation = -1, index = -1, level = -1;
    if (length >= 34) {
        switch (type) {
            case 4: relation = u16(p, 26); break;  // pointer page
            case 5: relation = u16(p, 20); break;  // data page
            case 6: relation = u16(p, 16); break;  // index root page
            case 7:                                // index page
                relation = u16(p, 28);
                index = p[32];
                level = p[33];
                break;
            default: break;
        }
    }
    std::fprintf(s.log, "W %s %lld %d %d %d %d\n", base ? base + 1 : path,
                 static_cast<long long>(length ? offset / off_t(length) : 0), type, relation, index, level);
}

void logCall(const char* what, const char* text = nullptr, size_t length = 0) {
    State& s = state();
    if (!s.log) return;
    const std::lock_guard<std::mutex> hold(s.lock);
    std::string line = what;
    if (text) {
        std::string t(text, length ? length : std::strlen(text));
        for (char& c : t)
            if (c == '\n' || c == '\r') c = ' ';
        line += ' ' + t.substr(0, 160);
    }
    std::fprintf(s.log, "%s\n", line.c_str());
}

}  // namespace

extern "C" {

ssize_t pwrite64(int fd, const void* buffer, size_t length, off_t offset) {
    static const auto write = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    const ssize_t done = write(fd, buffer, length, offset);
    const int flags = ::fcntl(fd, F_GETFL);
    struct stat st {};
    if (flags >= 0 && (flags & (O_DSYNC | O_SYNC)) && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        State& s = state();
        const std::lock_guard<std::mutex> hold(s.lock);
        ++s.writes[{st.st_dev, st.st_ino}];
        if (s.log) logPage(s, fd, buffer, length, offset);
    }
    return done;
}

ISC_STATUS isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* handle, unsigned short length,
                            const ISC_SCHAR* text, unsigned short dialect, XSQLDA* out) {
    static const auto call = next<decltype(&isc_dsql_prepare)>("isc_dsql_prepare");
    const ISC_STATUS r = call(status, tr, handle, length, text, dialect, out);
    State& s = state();
    if (s.log && handle) {
        const std::lock_guard<std::mutex> hold(s.lock);
        s.texts[*handle] = std::string(text, length ? length : std::strlen(text));
    }
    return r;
}

}  // extern "C"

namespace {

// Inside a logged call: the client library's own calls of the others (execute to execute2) log nothing more.
thread_local int gInside = 0;

struct Inside {
    Inside() { ++gInside; }
    ~Inside() { --gInside; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;
};

void logExecute(const isc_stmt_handle* handle) {
    State& s = state();
    if (!s.log || !handle || gInside > 0) return;
    std::string text;
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        const auto it = s.texts.find(*handle);
        if (it != s.texts.end()) text = it->second;
    }
    logCall("X", text.c_str());
}

}  // namespace

extern "C" {

ISC_STATUS isc_dsql_execute(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* handle, unsigned short dialect,
                            const XSQLDA* in) {
    static const auto call = next<decltype(&isc_dsql_execute)>("isc_dsql_execute");
    logExecute(handle);
    const Inside inside;
    return call(status, tr, handle, dialect, in);
}

ISC_STATUS isc_dsql_execute2(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* handle,
                             unsigned short dialect, const XSQLDA* in, const XSQLDA* out) {
    static const auto call = next<decltype(&isc_dsql_execute2)>("isc_dsql_execute2");
    logExecute(handle);
    const Inside inside;
    return call(status, tr, handle, dialect, in, out);
}

ISC_STATUS isc_dsql_execute_immediate(ISC_STATUS* status, isc_db_handle* db, isc_tr_handle* tr,
                                      unsigned short length, const ISC_SCHAR* text, unsigned short dialect,
                                      const XSQLDA* in) {
    static const auto call = next<decltype(&isc_dsql_execute_immediate)>("isc_dsql_execute_immediate");
    if (gInside == 0) logCall("I", text, length);
    const Inside inside;
    return call(status, db, tr, length, text, dialect, in);
}

ISC_STATUS isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
    static const auto call = next<decltype(&isc_commit_transaction)>("isc_commit_transaction");
    const ISC_STATUS r = call(status, tr);
    logCall("C commit");
    return r;
}

ISC_STATUS isc_commit_retaining(ISC_STATUS* status, isc_tr_handle* tr) {
    static const auto call = next<decltype(&isc_commit_retaining)>("isc_commit_retaining");
    const ISC_STATUS r = call(status, tr);
    logCall("C commit retaining");
    return r;
}

ISC_STATUS isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
    static const auto call = next<decltype(&isc_rollback_transaction)>("isc_rollback_transaction");
    const ISC_STATUS r = call(status, tr);
    logCall("C rollback");
    return r;
}

}  // extern "C"

namespace benchdata {

long long syncPageWrites(const QString& databasePath) {
    struct stat st {};
    if (::stat(databasePath.toLocal8Bit().constData(), &st) != 0) return 0;
    State& s = state();
    const std::lock_guard<std::mutex> hold(s.lock);
    const auto it = s.writes.find({st.st_dev, st.st_ino});
    return it == s.writes.end() ? 0 : it->second;
}

void pageWriteNames(const QString& databasePath) {
    State& s = state();
    if (!s.log) return;
    const QString file = databasePath.mid(databasePath.lastIndexOf(u'/') + 1);
    db::Database d;
    d.setDatabaseName(databasePath);
    d.connect();
    {
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        QStringList lines;
        q.sql().setText(QStringLiteral("select rdb$relation_id as I, trim(rdb$relation_name) as N from rdb$relations"));
        for (q.open(); !q.eof(); q.next())
            lines << QStringLiteral("N %1 R %2 %3").arg(file, q.fieldByName("I").asString(), q.fieldByName("N").asString());
        q.close();
        q.sql().setText(QStringLiteral(
            "select r.rdb$relation_id as R, i.rdb$index_id - 1 as I, trim(i.rdb$index_name) as N from rdb$indices i "
            "join rdb$relations r on r.rdb$relation_name = i.rdb$relation_name"));
        for (q.open(); !q.eof(); q.next())
            lines << QStringLiteral("N %1 I %2 %3 %4")
                         .arg(file, q.fieldByName("R").asString(), q.fieldByName("I").asString(), q.fieldByName("N").asString());
        q.close();
        tx.commit();
        for (const QString& line : lines) logCall(line.toUtf8().constData());
    }
    d.disconnect();
}

void pageWriteMark(const QString& text) {
    logCall("M", text.toUtf8().constData());
    State& s = state();
    if (s.log) std::fflush(s.log);
}

}  // namespace benchdata
