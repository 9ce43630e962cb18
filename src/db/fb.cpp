#include "db/fb.h"

#include <cstring>
#include <vector>

#include <QStringList>

#include "db/database.h"
#include "db/error_text.h"

namespace db::fb {

Error errorFrom(const Status& st, const QString& statement) {
    QStringList lines;
    char buf[1024];
    const ISC_STATUS* p = st.v;
    while (fb_interpret(buf, sizeof buf, &p)) lines << QString::fromUtf8(buf);

    std::vector<long> codes;
    // The texts that follow each code, and the system's error number of a failed call on a file.
    QStringList ioTexts, privTexts;
    QStringList* texts = nullptr;
    int osError = 0;
    for (const ISC_STATUS* q = st.v; *q != isc_arg_end;) {
        switch (*q) {
            case isc_arg_gds:
                codes.push_back(static_cast<long>(q[1]));
                texts = q[1] == isc_io_error && ioTexts.isEmpty()    ? &ioTexts
                        : q[1] == isc_no_priv && privTexts.isEmpty() ? &privTexts
                                                                     : nullptr;
                q += 2;
                break;
            case isc_arg_string:
                if (texts) *texts << QString::fromUtf8(reinterpret_cast<const char*>(q[1]));
                q += 2;
                break;
            case isc_arg_unix:
                if (!osError) osError = static_cast<int>(q[1]);
                q += 2;
                break;
            case isc_arg_cstring:
                q += 3;
                break;
            default:
                q += 2;
                break;
        }
    }
    char state[6] = {};
    fb_sqlstate(state, st.v);
    Error e(lines.join("\n"), isc_sqlcode(st.v), std::move(codes), QString::fromLatin1(state, 5), statement);
    // "I/O error during "write" operation for file "x"", "no permission for read-write access to database x".
    if (ioTexts.size() >= 2) return e.withFile(ioTexts[0], ioTexts[1], osError);
    if (privTexts.size() >= 3 && privTexts[1] == QLatin1String("database"))
        return e.withFile(privTexts[0], privTexts[2], osError);
    return e;
}

void check(const Status& st, const QString& statement) {
    if (st.failed()) throw errorFrom(st, statement);
}

Error errorOn(const Database* database, const Status& st, const QString& statement) {
    Error e = errorFrom(st, statement);
    if (database && (isConnectionFailure(e) || isDamagedFile(e))) return e.withDatabase(database->attachName());
    return e;
}

void checkOn(const Database* database, const Status& st, const QString& statement) {
    if (st.failed()) throw errorOn(database, st, statement);
}

unsigned short length16(const QByteArray& text, const char* what, const QString& statement) {
    if (text.size() > 0xFFFF)
        throw Error(QStringLiteral("%1 too long (%2 bytes; at most 65535)").arg(QLatin1String(what)).arg(text.size()),
                    0, {}, {}, statement);
    return static_cast<unsigned short>(text.size());
}

void ParamBlock::addString(char item, const QByteArray& value) {
    if (value.size() > 0xFF)
        throw Error(QStringLiteral("Connection parameter too long (%1 bytes; at most 255)").arg(value.size()));
    bytes_.push_back(item);
    bytes_.push_back(static_cast<char>(value.size()));
    bytes_.append(value.constData(), value.size());
}

void ParamBlock::addString2(char item, const QByteArray& value) {
    const unsigned short size = length16(value, "Service parameter");
    bytes_.push_back(item);
    char len[2];
    writeInt16(len, static_cast<short>(size));
    bytes_.append(len, 2);
    bytes_.append(value.constData(), value.size());
}

void ParamBlock::addInt(char item, int value) {
    bytes_.push_back(item);
    bytes_.push_back(4);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void ParamBlock::addInt4(char item, int value) {
    bytes_.push_back(item);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

ShortTransaction::ShortTransaction(isc_db_handle* db) {
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    Status st;
    isc_start_transaction(&st, &tr_, 1, db, static_cast<unsigned short>(sizeof tpb), tpb);
    check(st);
}

ShortTransaction::~ShortTransaction() {
    if (tr_) {
        Status st;
        isc_rollback_transaction(&st, &tr_);
    }
}

void ShortTransaction::commit() {
    Status st;
    isc_commit_transaction(&st, &tr_);
    check(st);
    tr_ = 0;
}

void writeInt16(char* p, short v) {
    p[0] = static_cast<char>(v & 0xff);
    p[1] = static_cast<char>((v >> 8) & 0xff);
}

short readInt16(const char* p) { return static_cast<short>(isc_vax_integer(p, 2)); }

}  // namespace db::fb
