#include "db/error.h"

#include <algorithm>

#include "db/fb.h"

namespace db {

Error::Error(const QString& message, long sqlCode, std::vector<long> engineCodes, QString sqlState,
             QString statement)
    : std::runtime_error(message.toStdString()),
      message_(message),
      sqlCode_(sqlCode),
      codes_(std::move(engineCodes)),
      sqlState_(std::move(sqlState)),
      statement_(std::move(statement)) {}

bool Error::hasEngineCode(long code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

Error Error::withLine(const QString& line) const {
    Error e(message_ + "\n" + line, sqlCode_, codes_, sqlState_, statement_);
    e.field_ = field_;
    e.fieldLabel_ = fieldLabel_;
    e.character_ = character_;
    e.maxLength_ = maxLength_;
    e.database_ = database_;
    e.expected_ = expected_;
    e.unstored_ = unstored_;
    e.fileOperation_ = fileOperation_;
    e.file_ = file_;
    e.osError_ = osError_;
    e.deferred_ = deferred_;
    return e;
}

Error Error::unreadable(const QString& text, ValueKind kind, const QString& field) {
    const char* what = kind == ValueKind::WholeNumber ? "integer value"
                       : kind == ValueKind::Date      ? "date"
                                                      : "floating point value";
    Error e(QStringLiteral("'%1' is not a valid %2").arg(text, QString::fromLatin1(what)), 0,
            {isc_convert_error});
    e.field_ = field;
    e.expected_ = kind;
    return e;
}

Error Error::withField(const QString& field, const QString& character, int maxLength) const {
    Error e = *this;
    e.field_ = field;
    e.character_ = character;
    e.maxLength_ = maxLength;
    return e;
}

Error Error::withFieldLabel(const QString& label) const {
    Error e = *this;
    e.fieldLabel_ = label;
    return e;
}

Error Error::withDatabase(const QString& name) const {
    Error e = *this;
    e.database_ = name;
    return e;
}

Error Error::withUnstored(Unstored u) const {
    Error e = *this;
    e.unstored_ = u;
    return e;
}

Error Error::withFile(const QString& operation, const QString& file, int osError) const {
    Error e = *this;
    e.fileOperation_ = operation;
    e.file_ = file;
    e.osError_ = osError;
    return e;
}

}  // namespace db
