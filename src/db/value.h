#pragma once

#include <cstdint>
#include <variant>

#include <QString>

#include "os/date_time.h"

namespace db {

// A field or parameter value in its own type; monostate is null.
using Value = std::variant<std::monostate, int64_t, double, QString, text::DateTime>;

enum class FieldType { Integer, Float, Currency, String, DateTime };

inline bool isNullValue(const Value& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace db
