#include "db/statement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>

#include "db/database.h"
#include "db/engine_calls.h"
#include "db/error_text.h"
#include "db/fb.h"
#include "db/transaction.h"
#include "os/cp932.h"

namespace db {

EngineCalls engineCalls() {
    const auto read = [](const std::atomic<int64_t>& c) { return c.load(std::memory_order_relaxed); };
    const detail::EngineCounters& c = detail::gEngineCalls;
    return {read(c.prepares), read(c.executes), read(c.fetches), read(c.commits)};
}

}  // namespace db

namespace db::detail {

EngineCounters gEngineCalls;

namespace {
std::atomic<uint64_t> gDataGeneration{0};

// Each place holds the process's count as it stood at the last change to its file, so no two places hold
// the same count but after a change without a connection (which marks them all). Place 0 is that of server
// connections, of a database not attached and of files beyond the places there are: what shares it only
// makes each other read again. A place freed by the last connection to its file is marked when another file
// takes it.
constexpr unsigned kFileSlots = 1024;
std::atomic<uint64_t> gFileGenerations[kFileSlots];

struct FileSlots {
    std::mutex lock;
    std::map<std::string, std::pair<unsigned, int>> byFile;  // the place and its connections
    std::vector<unsigned> freed;
    unsigned next = 1;
};

FileSlots& fileSlots() {
    static FileSlots slots;
    return slots;
}

// The file's identity, so that two names of one file (a link, another spelling) are one key.
std::string fileKey(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    struct stat st {};
    if (::stat(file.constData(), &st) == 0) return std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino);
    return file.toStdString();
}

void mark(unsigned slot) {
    gFileGenerations[slot].store(gDataGeneration.fetch_add(1, std::memory_order_relaxed) + 1,
                                 std::memory_order_relaxed);
}
}  // namespace

uint64_t dataGeneration() { return gDataGeneration.load(std::memory_order_relaxed); }

uint64_t dataGeneration(const Database& db) {
    // The place is part of the value: a connection moved to a file of another place never meets a value of
    // the old one.
    return gFileGenerations[db.fileSlot()].load(std::memory_order_relaxed) * kFileSlots + db.fileSlot();
}

void dataMayHaveChanged(const Database* db) {
    if (db) {
        mark(db->fileSlot());
        return;
    }
    for (unsigned slot = 0; slot < kFileSlots; ++slot) mark(slot);
}

unsigned takeFileSlot(const QString& attachName, bool remote) {
    if (remote) return 0;
    const std::string key = fileKey(attachName);
    FileSlots& slots = fileSlots();
    const std::lock_guard<std::mutex> hold(slots.lock);
    auto [at, added] = slots.byFile.try_emplace(key, 0, 0);
    ++at->second.second;
    if (!added) return at->second.first;
    unsigned slot = 0;
    if (!slots.freed.empty()) {
        slot = slots.freed.back();
        slots.freed.pop_back();
    } else if (slots.next < kFileSlots) {
        slot = slots.next++;
    }
    at->second.first = slot;
    mark(slot);
    return slot;
}

void releaseFileSlot(unsigned slot) {
    if (slot == 0) return;
    FileSlots& slots = fileSlots();
    const std::lock_guard<std::mutex> hold(slots.lock);
    for (auto at = slots.byFile.begin(); at != slots.byFile.end(); ++at) {
        if (at->second.first != slot) continue;
        if (--at->second.second == 0) {
            slots.freed.push_back(slot);
            slots.byFile.erase(at);
        }
        return;
    }
}

namespace {

// The tables' stamps come from one counter, so a table's generation is the later of its own stamp and the
// stamp of the last change to any table.
struct TableStamps {
    std::mutex mutex;
    uint64_t counter = 0;
    uint64_t anyTable = 0;
    QHash<QString, uint64_t> tables;
    QHash<unsigned int, QSet<QString>> written;  // by transaction handle, since its last end
};

TableStamps& tableStamps() {
    static TableStamps s;
    return s;
}

}  // namespace

uint64_t tableGeneration(const QString& relation) {
    TableStamps& s = tableStamps();
    const std::lock_guard<std::mutex> lock(s.mutex);
    return std::max(s.anyTable, s.tables.value(relation));
}

void tableWritten(unsigned int tr, const QString& relation) {
    TableStamps& s = tableStamps();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.tables.insert(relation, ++s.counter);
    s.written[tr].insert(relation);
}

void transactionWritesEnded(unsigned int tr, bool forget) {
    TableStamps& s = tableStamps();
    const std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.written.find(tr);
    if (it == s.written.end()) return;
    const uint64_t stamp = ++s.counter;
    for (const QString& relation : *it) s.tables.insert(relation, stamp);
    if (forget) s.written.erase(it);
}

void anyTableMayHaveChanged() {
    TableStamps& s = tableStamps();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.anyTable = ++s.counter;
}

void transactionEnds(const Database* db, unsigned int tr) {
    dataMayHaveChanged(db);
    transactionWritesEnded(tr);
}

QString writtenTable(const QString& text) {
    qsizetype at = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (at < n && text[at].isSpace()) ++at;
    };
    auto isWordChar = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
               c == u'$';
    };
    // The next unquoted word in upper case, or the next quoted name as it is (a quote doubled inside it);
    // empty when neither follows.
    auto name = [&](bool* quotedName = nullptr) -> QString {
        skipBlanks();
        if (quotedName) *quotedName = false;
        if (at < n && text[at] == u'"') {
            QString r;
            for (++at; at < n; ++at) {
                if (text[at] != u'"') {
                    r += text[at];
                } else if (at + 1 < n && text[at + 1] == u'"') {
                    r += u'"';
                    ++at;
                } else {
                    ++at;
                    if (quotedName) *quotedName = true;
                    return r;
                }
            }
            return {};
        }
        const qsizetype from = at;
        if (at >= n || !((text[at] >= u'A' && text[at] <= u'Z') || (text[at] >= u'a' && text[at] <= u'z')))
            return {};
        while (at < n && isWordChar(text[at])) ++at;
        return text.mid(from, at - from).toUpper();
    };
    const QString verb = name();
    if (verb == QLatin1String("INSERT") || verb == QLatin1String("DELETE")) {
        if (name() != QLatin1String(verb == QLatin1String("INSERT") ? "INTO" : "FROM")) return {};
    } else if (verb != QLatin1String("UPDATE")) {
        return {};
    }
    bool quotedName = false;
    const QString table = name(&quotedName);
    // "UPDATE OR INSERT" and names followed by anything but a separator are left unknown.
    if (table.isEmpty() || (!quotedName && table == QLatin1String("OR"))) return {};
    if (at < n && (isWordChar(text[at]) || text[at] == u'.' || text[at] == u'"')) return {};
    return table;
}

namespace {

constexpr int kBlobSegment = 32000;
constexpr qsizetype kMaxVarying = 32765;

struct Sqlda {
    std::vector<char> mem;
    XSQLDA* get() { return reinterpret_cast<XSQLDA*>(mem.data()); }
    void resize(int n) {
        mem.assign(XSQLDA_LENGTH(n < 1 ? 1 : n), 0);
        get()->version = SQLDA_VERSION1;
        get()->sqln = static_cast<ISC_SHORT>(n < 1 ? 1 : n);
    }
};

FieldType typeOf(const XSQLVAR& v) {
    switch (v.sqltype & ~1) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            return v.sqlscale < 0 ? FieldType::Float : FieldType::Integer;
        case SQL_BOOLEAN:
            return FieldType::Integer;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return FieldType::Float;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TIMESTAMP:
            return FieldType::DateTime;
        default:
            return FieldType::String;
    }
}

// A whole-number column; with a scale (NUMERIC, DECIMAL) it reads as a double.
template <class T>
BindValue exact(const char* data, int scale) {
    T x;
    std::memcpy(&x, data, sizeof x);
    if (scale < 0) return static_cast<double>(x) / std::pow(10.0, -scale);
    return static_cast<int64_t>(x);
}

text::DateTime fromEngine(ISC_DATE d, ISC_TIME t) {
    return text::DateTime(static_cast<double>(d - fb::kDayOffset) + static_cast<double>(t) / 864000000.0);
}

ISC_TIMESTAMP toEngine(const text::DateTime& dt) {
    double v = dt.value();
    double day = std::floor(v);
    auto time = static_cast<long long>(std::llround((v - day) * 864000000.0));
    if (time >= 864000000) {
        day += 1;
        time -= 864000000;
    }
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(day) + fb::kDayOffset;
    ts.timestamp_time = static_cast<ISC_TIME>(time);
    return ts;
}

// The characters a described text column holds (a UTF8 description counts four bytes a character); 0 for
// other types.
int textChars(const XSQLVAR& v) {
    const int type = v.sqltype & ~1;
    if (type != SQL_TEXT && type != SQL_VARYING) return 0;
    return (v.sqlsubtype & 0xff) == fb::kCharsetUtf8 ? v.sqllen / 4 : v.sqllen;
}

// The name inside a label the layer made ("Parameter 'X'", "Field 'X'").
QString nameIn(const QString& label) {
    const qsizetype open = label.indexOf(u'\'');
    const qsizetype close = label.lastIndexOf(u'\'');
    return open >= 0 && close > open ? label.mid(open + 1, close - open - 1) : label;
}

// Whether a number is beyond what the described exact-number column holds.
bool outOfRange(const XSQLVAR& v, double x) {
    double limit = 0;
    switch (v.sqltype & ~1) {
        case SQL_SHORT:
            limit = 32767;
            break;
        case SQL_LONG:
            limit = 2147483647.0;
            break;
        case SQL_INT64:
            limit = 9223372036854775807.0;
            break;
        default:
            return false;
    }
    return std::fabs(x) > limit / std::pow(10.0, -v.sqlscale);
}

// The value as the described parameter carries it to the engine. The engine takes no more bytes than the
// statement described (a text column: four a character on this connection) and cuts a longer value there,
// inside a character when the cut falls in one, which it then reports as a malformed string. A value past
// that length is handled here as the engine handles one within it: blanks past the characters the parameter
// holds are dropped, any other excess is refused as too long for the column. Octets count as characters.
QByteArray carried(QByteArray bytes, const QString* text, const XSQLVAR& described, const QString& label,
                   const QString& statement) {
    const int type = described.sqltype & ~1;
    const bool isText = type == SQL_TEXT || type == SQL_VARYING;
    const qsizetype limit = isText ? std::min<qsizetype>(described.sqllen, kMaxVarying) : kMaxVarying;
    if (bytes.size() <= limit) return bytes;
    const int chars = textChars(described);
    qsizetype count = text ? text->toUcs4().size() : bytes.size();
    if (text && chars > 0) {
        qsizetype kept = text->size();
        while (count > chars && kept > 0 && text->at(kept - 1) == u' ') --kept, --count;
        if (count <= chars) {
            QByteArray cut = QStringView(*text).left(kept).toUtf8();
            if (cut.size() <= limit) return cut;
        }
    }
    QStringList lines{QStringLiteral("Dynamic SQL Error"), QStringLiteral("SQL error code = -303"),
                      QStringLiteral("arithmetic exception, numeric overflow, or string truncation"),
                      QStringLiteral("string right truncation"),
                      chars > 0 ? QStringLiteral("expected length %1, actual %2").arg(chars).arg(count)
                                : QStringLiteral("expected length %1 bytes, actual %2").arg(limit).arg(bytes.size())};
    if (!label.isEmpty()) lines << label;
    throw Error(lines.join(u'\n'), -303, {isc_dsql_error, isc_sqlerr, isc_arith_except, isc_string_truncation, isc_trunc_limits},
                QStringLiteral("22001"), statement)
        .withField(nameIn(label), {}, chars);
}

}  // namespace

Value toValue(const BindValue& b) {
    return std::visit(
        [](const auto& x) -> Value {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromLatin1(x);
            else
                return x;
        },
        b);
}

BindValue toBind(const Value& v) {
    return std::visit([](const auto& x) -> BindValue { return x; }, v);
}

struct Statement::Impl {
    Sqlda out;
    Sqlda in;
    std::vector<std::vector<char>> outBuf;
    std::vector<short> outInd;
    std::vector<XSQLVAR> inDescribed;
    // The parameters' buffers and null flags, kept from one execute to the next.
    std::vector<std::vector<char>> inBuf;
    std::vector<short> inInd;
};

Statement::Statement(unsigned int* db, const Database* owner)
    : db_(db), owner_(owner), impl_(std::make_unique<Impl>()) {}

Statement::~Statement() { free(); }

void Statement::free() {
    if (handle_) {
        fb::Status st;
        isc_dsql_free_statement(&st, &handle_, DSQL_drop);
        handle_ = 0;
    }
    text_.clear();
    cursorOpen_ = singletonReady_ = false;
    columns_.clear();
    type_ = 0;
    written_.clear();
    affected_ = -1;
}

bool Statement::returnsRows() const {
    return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

bool Statement::isDdl() const {
    return type_ == isc_info_sql_stmt_ddl || type_ == isc_info_sql_stmt_set_generator;
}

bool Statement::isTransactionControl() const {
    return type_ == isc_info_sql_stmt_start_trans || type_ == isc_info_sql_stmt_commit ||
           type_ == isc_info_sql_stmt_rollback || type_ == isc_info_sql_stmt_savepoint;
}

int Statement::inputCount() const { return static_cast<int>(impl_->inDescribed.size()); }

bool Statement::prepare(unsigned int* tr, const QString& text) {
    if (handle_ && text == text_) return false;
    free();
    fb::Status st;
    isc_dsql_allocate_statement(&st, db_, &handle_);
    fb::checkOn(owner_, st, text);
    QByteArray sql = text.toUtf8();
    Sqlda& out = impl_->out;
    out.resize(1);
    const unsigned short length = fb::length16(sql, "Statement text", text);
    countCall(gEngineCalls.prepares);
    isc_dsql_prepare(&st, tr, &handle_, length, sql.constData(), fb::kDialect, out.get());
    if (st.failed()) {
        Error e = fb::errorOn(owner_, st, text);
        free();
        throw e;
    }
    if (out.get()->sqld > out.get()->sqln) {
        out.resize(out.get()->sqld);
        isc_dsql_describe(&st, &handle_, fb::kDialect, out.get());
        fb::checkOn(owner_, st, text);
    }

    static const char item[] = {isc_info_sql_stmt_type};
    char info[16] = {};
    isc_dsql_sql_info(&st, &handle_, sizeof item, item, sizeof info, info);
    fb::checkOn(owner_, st, text);
    if (info[0] == isc_info_sql_stmt_type) {
        short len = fb::readInt16(info + 1);
        type_ = static_cast<int>(isc_vax_integer(info + 3, len));
    }
    if (type_ == isc_info_sql_stmt_insert || type_ == isc_info_sql_stmt_update ||
        type_ == isc_info_sql_stmt_delete)
        written_ = writtenTable(text);

    Sqlda& in = impl_->in;
    in.resize(1);
    isc_dsql_describe_bind(&st, &handle_, fb::kDialect, in.get());
    fb::checkOn(owner_, st, text);
    if (in.get()->sqld > in.get()->sqln) {
        in.resize(in.get()->sqld);
        isc_dsql_describe_bind(&st, &handle_, fb::kDialect, in.get());
        fb::checkOn(owner_, st, text);
    }
    impl_->inDescribed.assign(in.get()->sqlvar, in.get()->sqlvar + in.get()->sqld);

    XSQLDA* o = out.get();
    impl_->outBuf.assign(o->sqld, {});
    impl_->outInd.assign(o->sqld, 0);
    columns_.clear();
    for (int i = 0; i < o->sqld; ++i) {
        XSQLVAR& v = o->sqlvar[i];
        Column c;
        c.name = QString::fromUtf8(v.aliasname, v.aliasname_length);
        c.field = QString::fromUtf8(v.sqlname, v.sqlname_length);
        c.relation = QString::fromUtf8(v.relname, v.relname_length);
        c.type = typeOf(v);
        c.size = textChars(v);
        columns_.push_back(c);
        impl_->outBuf[i].assign(static_cast<size_t>(v.sqllen) + 2, 0);
        v.sqldata = impl_->outBuf[i].data();
        v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1);
        v.sqlind = &impl_->outInd[i];
    }
    text_ = text;
    return true;
}

// Names the value an engine error is about: the text the character set cannot hold, the text longer than
// its column, the number beyond its column's range. The engine's own text says none of this.
Error Statement::withFailedValue(const Error& e, const std::vector<BindValue>& params,
                                 const std::vector<QString>& labels) const {
    const auto& described = impl_->inDescribed;
    const size_t n = std::min({params.size(), labels.size(), described.size()});
    for (size_t i = 0; i < n; ++i) {
        const XSQLVAR& v = described[i];
        if (const auto* s = std::get_if<QString>(&params[i])) {
            if (e.hasEngineCode(isc_transliteration_failed)) {
                const QString bad = text::Cp932::firstUnfit(*s);
                if (!bad.isEmpty()) return e.withLine(labels[i]).withField(nameIn(labels[i]), bad);
            }
            const int chars = textChars(v);
            if (e.hasEngineCode(isc_string_truncation) && chars > 0) {
                if (s->toUcs4().size() > chars)
                    return e.withLine(labels[i]).withField(nameIn(labels[i]), {}, chars);
            }
        } else if (e.hasEngineCode(isc_numeric_out_of_range)) {
            const auto* whole = std::get_if<int64_t>(&params[i]);
            const auto* real = std::get_if<double>(&params[i]);
            if ((whole && outOfRange(v, double(*whole))) || (real && outOfRange(v, *real)))
                return e.withLine(labels[i]).withField(nameIn(labels[i]));
        }
    }
    return e;
}

void Statement::execute(unsigned int* tr, const std::vector<BindValue>& params,
                        const std::vector<QString>& labels) {
    closeCursor();
    tr_ = tr;
    fb::Status st;
    const int n = inputCount();
    Sqlda& in = impl_->in;
    std::vector<std::vector<char>>& bufs = impl_->inBuf;
    std::vector<short>& inds = impl_->inInd;
    bufs.resize(static_cast<size_t>(n));
    inds.assign(static_cast<size_t>(n), 0);
    XSQLDA* inda = nullptr;
    if (n > 0) {
        inda = in.get();
        inda->sqld = static_cast<ISC_SHORT>(n);
        for (int i = 0; i < n; ++i) {
            XSQLVAR& v = inda->sqlvar[i];
            v = impl_->inDescribed[i];
            v.sqlind = &inds[i];
            std::vector<char>& b = bufs[i];
            const BindValue none;
            const BindValue& value = i < static_cast<int>(params.size()) ? params[i] : none;
            std::visit(
                [&](const auto& x) {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, std::monostate>) {
                        b.assign(static_cast<size_t>(v.sqllen) + 2, 0);
                        v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1);
                        inds[i] = -1;
                    } else if constexpr (std::is_same_v<T, int64_t>) {
                        b.resize(sizeof(ISC_INT64));
                        std::memcpy(b.data(), &x, sizeof x);
                        v.sqltype = SQL_INT64 | 1;
                        v.sqlscale = 0;
                        v.sqllen = sizeof(ISC_INT64);
                    } else if constexpr (std::is_same_v<T, double>) {
                        b.resize(sizeof(double));
                        std::memcpy(b.data(), &x, sizeof x);
                        v.sqltype = SQL_DOUBLE | 1;
                        v.sqlscale = 0;
                        v.sqllen = sizeof(double);
                    } else if constexpr (std::is_same_v<T, text::DateTime>) {
                        ISC_TIMESTAMP ts = toEngine(x);
                        b.resize(sizeof ts);
                        std::memcpy(b.data(), &ts, sizeof ts);
                        v.sqltype = SQL_TIMESTAMP | 1;
                        v.sqlscale = 0;
                        v.sqllen = sizeof ts;
                    } else {
                        QByteArray bytes;
                        short charset = fb::kCharsetUtf8;
                        if constexpr (std::is_same_v<T, QByteArray>) {
                            bytes = x;
                            charset = fb::kCharsetOctets;
                        } else {
                            bytes = x.toUtf8();
                        }
                        if ((v.sqltype & ~1) == SQL_BLOB) {
                            static const char bpb[] = {
                                isc_bpb_version1, isc_bpb_source_type, 1, 1, isc_bpb_source_interp, 1,
                                fb::kCharsetUtf8};
                            ISC_QUAD id{};
                            isc_blob_handle blob = 0;
                            isc_create_blob2(&st, db_, tr, &blob, &id, sizeof bpb, bpb);
                            fb::checkOn(owner_, st, text_);
                            for (qsizetype at = 0; at < bytes.size(); at += kBlobSegment) {
                                auto len = static_cast<unsigned short>(
                                    std::min<qsizetype>(kBlobSegment, bytes.size() - at));
                                isc_put_segment(&st, &blob, len, bytes.constData() + at);
                                if (st.failed()) {
                                    fb::Status ignored;
                                    isc_cancel_blob(&ignored, &blob);
                                    fb::checkOn(owner_, st, text_);
                                }
                            }
                            isc_close_blob(&st, &blob);
                            fb::checkOn(owner_, st, text_);
                            b.resize(sizeof id);
                            std::memcpy(b.data(), &id, sizeof id);
                            v.sqltype = SQL_BLOB | 1;
                        } else {
                            const QString* text = nullptr;
                            if constexpr (std::is_same_v<T, QString>) text = &x;
                            bytes = carried(std::move(bytes), text, v,
                                            i < static_cast<int>(labels.size()) ? labels[i] : QString(), text_);
                            // The engine is told of at least one byte (a zero length is refused), and
                            // may read all that it is told of.
                            const qsizetype declared = std::max<qsizetype>(bytes.size(), 1);
                            b.assign(static_cast<size_t>(declared) + 2, 0);
                            fb::writeInt16(b.data(), static_cast<short>(bytes.size()));
                            std::memcpy(b.data() + 2, bytes.constData(), bytes.size());
                            v.sqltype = SQL_VARYING | 1;
                            v.sqllen = static_cast<ISC_SHORT>(declared);
                            v.sqlsubtype = charset;
                            v.sqlscale = 0;
                        }
                    }
                },
                value);
            v.sqldata = b.data();
        }
    }

    XSQLDA* out = impl_->out.get();
    countCall(gEngineCalls.executes);
    if (type_ != isc_info_sql_stmt_select) dataMayHaveChanged(owner_);
    affected_ = -1;
    if (!returnsRows() && out->sqld > 0) {
        isc_dsql_execute2(&st, tr, &handle_, fb::kDialect, inda, out);
    } else {
        isc_dsql_execute(&st, tr, &handle_, fb::kDialect, inda);
    }
    if (type_ != isc_info_sql_stmt_select) {
        // A write of a known table that touched no row leaves its rows as they were.
        if (written_.isEmpty()) {
            anyTableMayHaveChanged();
        } else if (st.failed()) {
            tableWritten(*tr, written_);
        } else {
            try {
                if (rowsAffected() > 0) tableWritten(*tr, written_);
            } catch (...) {
                tableWritten(*tr, written_);
                throw;
            }
        }
    }
    if (st.failed()) {
        const Error e = withFailedValue(fb::errorOn(owner_, st, text_), params, labels);
        if (owner_ && isFailedWrite(e))
            for (Transaction* t : owner_->transactions())
                if (*t->nativeHandle() == *tr) t->writeFailed();
        throw e;
    }
    if (returnsRows()) {
        cursorOpen_ = true;
    } else if (out->sqld > 0) {
        // execute2 filled the output buffers: fetch() hands that row over once.
        singletonReady_ = true;
    }
}

bool Statement::fetch(std::vector<BindValue>& row) {
    XSQLDA* out = impl_->out.get();
    fb::Status st;
    if (singletonReady_) {
        singletonReady_ = false;
    } else {
        if (!cursorOpen_) return false;
        countCall(gEngineCalls.fetches);
        ISC_STATUS rc = isc_dsql_fetch(&st, &handle_, fb::kDialect, out);
        if (rc == 100) {
            closeCursor();
            return false;
        }
        if (st.failed()) {
            Error e = fb::errorOn(owner_, st, text_);
            closeCursor();
            throw e;
        }
    }
    row.assign(out->sqld, std::monostate{});
    for (int i = 0; i < out->sqld; ++i) {
        const XSQLVAR& v = out->sqlvar[i];
        if (*v.sqlind < 0) continue;
        const char* d = v.sqldata;
        switch (v.sqltype & ~1) {
            case SQL_SHORT:
                row[i] = exact<short>(d, v.sqlscale);
                break;
            case SQL_LONG:
                row[i] = exact<ISC_LONG>(d, v.sqlscale);
                break;
            case SQL_INT64:
                row[i] = exact<ISC_INT64>(d, v.sqlscale);
                break;
            case SQL_BOOLEAN:
                row[i] = static_cast<int64_t>(*reinterpret_cast<const unsigned char*>(d) ? 1 : 0);
                break;
            case SQL_FLOAT: {
                float x;
                std::memcpy(&x, d, sizeof x);
                row[i] = static_cast<double>(x);
                break;
            }
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                double x;
                std::memcpy(&x, d, sizeof x);
                row[i] = x;
                break;
            }
            case SQL_TYPE_DATE: {
                ISC_DATE x;
                std::memcpy(&x, d, sizeof x);
                row[i] = fromEngine(x, 0);
                break;
            }
            case SQL_TYPE_TIME: {
                ISC_TIME x;
                std::memcpy(&x, d, sizeof x);
                row[i] = fromEngine(fb::kDayOffset, x);
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP x;
                std::memcpy(&x, d, sizeof x);
                row[i] = fromEngine(x.timestamp_date, x.timestamp_time);
                break;
            }
            case SQL_TEXT: {
                if ((v.sqlsubtype & 0xff) == fb::kCharsetOctets) {
                    row[i] = QByteArray(d, v.sqllen);
                } else {
                    int len = v.sqllen;
                    while (len > 0 && d[len - 1] == ' ') --len;
                    row[i] = QString::fromUtf8(d, len);
                }
                break;
            }
            case SQL_VARYING: {
                short len = fb::readInt16(d);
                if ((v.sqlsubtype & 0xff) == fb::kCharsetOctets)
                    row[i] = QByteArray(d + 2, len);
                else
                    row[i] = QString::fromUtf8(d + 2, len);
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, d, sizeof id);
                isc_blob_handle blob = 0;
                isc_open_blob2(&st, db_, tr_, &blob, &id, 0, nullptr);
                fb::checkOn(owner_, st, text_);
                QByteArray bytes;
                char buf[kBlobSegment];
                for (;;) {
                    unsigned short got = 0;
                    ISC_STATUS rc = isc_get_segment(&st, &blob, &got, sizeof buf, buf);
                    if (rc != 0 && rc != isc_segment) break;
                    bytes.append(buf, got);
                }
                if (st.failed() && st.v[1] != isc_segstr_eof) {
                    Error e = fb::errorOn(owner_, st, text_);
                    fb::Status ignored;
                    isc_close_blob(&ignored, &blob);
                    throw e;
                }
                fb::Status ignored;
                isc_close_blob(&ignored, &blob);
                row[i] = QString::fromUtf8(bytes);
                break;
            }
            default:
                break;
        }
    }
    return true;
}

void Statement::closeCursor() {
    singletonReady_ = false;
    if (cursorOpen_ && handle_) {
        fb::Status st;
        isc_dsql_free_statement(&st, &handle_, DSQL_close);
    }
    cursorOpen_ = false;
}

int64_t Statement::rowsAffected() {
    if (!handle_) return 0;
    if (affected_ >= 0) return affected_;
    static const char item[] = {isc_info_sql_records};
    char info[64] = {};
    fb::Status st;
    isc_dsql_sql_info(&st, &handle_, sizeof item, item, sizeof info, info);
    fb::checkOn(owner_, st, text_);
    if (info[0] != isc_info_sql_records) return 0;
    int64_t count = 0;
    const char* p = info + 3;
    while (*p != isc_info_end) {
        char code = *p++;
        short len = fb::readInt16(p);
        p += 2;
        auto value = isc_vax_integer(p, len);
        p += len;
        if (code == isc_info_req_insert_count || code == isc_info_req_update_count ||
            code == isc_info_req_delete_count)
            count += value;
    }
    // Read once per run of a write; the counts of other statements may still grow while rows are fetched.
    if (!written_.isEmpty()) affected_ = count;
    return count;
}

}  // namespace db::detail
