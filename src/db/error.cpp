#include "db/error.h"

#include <algorithm>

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
    return Error(message_ + "\n" + line, sqlCode_, codes_, sqlState_, statement_);
}

}  // namespace db
