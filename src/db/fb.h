#pragma once

// Thin helpers over the Firebird C API. Private to src/db: no other folder includes ibase.h.

#include <string>
#include <type_traits>

#include <QByteArray>
#include <QString>

#include <ibase.h>

#include "db/error.h"

namespace db {
class Database;
}

namespace db::fb {

static_assert(std::is_same_v<FB_API_HANDLE, unsigned int>, "handles are kept as unsigned int");

constexpr unsigned short kDialect = 3;
constexpr short kCharsetOctets = 1;
constexpr short kCharsetUtf8 = 4;
// The day number of 1899-12-30, the program's day zero, in the engine's count.
constexpr int kDayOffset = 15018;

struct Status {
    ISC_STATUS_ARRAY v{};
    ISC_STATUS* operator&() { return v; }
    bool failed() const { return v[0] == 1 && v[1] != 0; }
};

// Throws Error built from the status vector when it holds an error.
void check(const Status& st, const QString& statement = {});
Error errorFrom(const Status& st, const QString& statement = {});
// The same for a call on an open attachment: a lost connection names the database (attachName) it was
// to. `database` may be null.
Error errorOn(const Database* database, const Status& st, const QString& statement = {});
void checkOn(const Database* database, const Status& st, const QString& statement = {});

// The length of a text for a 16-bit length field (a statement text, a database name); a longer text is
// refused, never cut. `what` names the text in the error.
unsigned short length16(const QByteArray& text, const char* what, const QString& statement = {});

// Database, services and transaction parameter blocks. A value longer than its length field is refused.
class ParamBlock {
  public:
    explicit ParamBlock(char version) { bytes_.push_back(version); }
    ParamBlock() = default;
    void addByte(char item) { bytes_.push_back(item); }
    void addString(char item, const QByteArray& value);   // one length byte
    void addString2(char item, const QByteArray& value);  // two length bytes (services actions)
    void addInt(char item, int value);                    // length byte 4, then the value
    void addInt4(char item, int value);                   // no length byte (services actions)
    const char* data() const { return bytes_.data(); }
    short size() const { return static_cast<short>(bytes_.size()); }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// RAII owner of a transaction handle used for short internal work (DDL apart).
class ShortTransaction {
  public:
    explicit ShortTransaction(isc_db_handle* db);
    ~ShortTransaction();
    isc_tr_handle* handle() { return &tr_; }
    void commit();

  private:
    isc_tr_handle tr_ = 0;
};

void writeInt16(char* p, short v);
short readInt16(const char* p);

}  // namespace db::fb
