#include "db/field.h"

#include <cmath>

#include "db/dataset.h"
#include "db/error.h"
#include "os/numbers.h"

namespace db {

namespace {

bool isNumeric(FieldType t) {
    return t == FieldType::Integer || t == FieldType::Float || t == FieldType::Currency;
}

int64_t roundHalfEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

}  // namespace

QString valueToString(const Value& v) {
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return QString::number(x);
            } else if constexpr (std::is_same_v<T, double>) {
                return text::floatToStr(x);
            } else if constexpr (std::is_same_v<T, QString>) {
                return x;
            } else {
                if (!x.isValid()) return {};
                QString s = x.shortText();
                int h = x.hour(), m = x.minute(), sec = x.second();
                if (h || m || sec)
                    s += QStringLiteral(" %1:%2:%3")
                             .arg(h)
                             .arg(m, 2, 10, QChar('0'))
                             .arg(sec, 2, 10, QChar('0'));
                return s;
            }
        },
        v);
}

void Param::setDate(const text::DateTime& v) {
    value_ = v.isValid() ? Value(text::DateTime(std::floor(v.value()))) : Value();
}

Field::Field(Dataset& ds, QString name, FieldType type, FieldKind kind, int size)
    : ds_(ds), name_(std::move(name)), type_(type), kind_(kind), size_(size) {}

Value Field::value() const {
    const auto* row = ds_.readRow();
    if (!row || index_ < 0 || index_ >= static_cast<int>(row->values.size())) return {};
    return row->values[index_];
}

bool Field::isNull() const { return isNullValue(value()); }

QString Field::asString() const { return valueToString(value()); }

int64_t Field::asInteger() const {
    Value v = value();
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return roundHalfEven(*d);
    if (auto* s = std::get_if<QString>(&v)) {
        auto r = text::toIntStrict(*s);
        if (!r) throw Error::unreadable(*s, ValueKind::WholeNumber, name_);
        return *r;
    }
    if (auto* dt = std::get_if<text::DateTime>(&v)) return static_cast<int64_t>(std::floor(dt->value()));
    return 0;
}

double Field::asFloat() const {
    Value v = value();
    if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* s = std::get_if<QString>(&v)) {
        auto r = text::strToFloat(*s);
        if (!r) throw Error::unreadable(*s, ValueKind::Number, name_);
        return *r;
    }
    if (auto* dt = std::get_if<text::DateTime>(&v)) return dt->value();
    return 0;
}

text::DateTime Field::asDateTime() const {
    Value v = value();
    if (auto* dt = std::get_if<text::DateTime>(&v)) return *dt;
    if (auto* i = std::get_if<int64_t>(&v)) return text::DateTime(static_cast<double>(*i));
    if (auto* d = std::get_if<double>(&v)) return text::DateTime(*d);
    if (auto* s = std::get_if<QString>(&v)) {
        text::DateTime r = text::DateTime::parse(*s);
        if (!r.isValid()) throw Error::unreadable(*s, ValueKind::Date, name_);
        return r;
    }
    return {};
}

int32_t Field::wholeNumber() const { return text::toIntDef(asString(), 0); }

QString Field::formatted(const QString& pattern) const {
    Value v = value();
    if (isNullValue(v)) return {};
    if (std::holds_alternative<text::DateTime>(v) || type_ == FieldType::DateTime)
        return text::formatDate(pattern, asDateTime());
    if (isNumeric(type_) || std::holds_alternative<int64_t>(v) || std::holds_alternative<double>(v))
        return text::formatFloat(pattern, asFloat());
    return asString();
}

QString Field::handlerText(bool display) const {
    QString t = asString();
    onGetText(const_cast<Field&>(*this), t, display);
    return t;
}

QString Field::displayText() const {
    if (onGetText) return handlerText(true);
    if (!displayFormat_.isEmpty()) return formatted(displayFormat_);
    return asString();
}

QString Field::editText() const {
    if (onGetText) return handlerText(false);
    if (isNumeric(type_)) {
        if (!editFormat_.isEmpty()) return formatted(editFormat_);
        if (!displayFormat_.isEmpty()) return formatted(displayFormat_);
    }
    return asString();
}

Value Field::convert(const Value& v) const {
    if (isNullValue(v)) return v;
    switch (type_) {
        case FieldType::Integer:
            if (auto* d = std::get_if<double>(&v)) return roundHalfEven(*d);
            if (auto* s = std::get_if<QString>(&v)) {
                if (s->trimmed().isEmpty()) return {};
                auto r = text::toIntStrict(*s);
                if (!r) throw Error::unreadable(*s, ValueKind::WholeNumber, name_);
                return static_cast<int64_t>(*r);
            }
            if (auto* dt = std::get_if<text::DateTime>(&v))
                return static_cast<int64_t>(std::floor(dt->value()));
            return v;
        case FieldType::Float:
        case FieldType::Currency:
            if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
            if (auto* s = std::get_if<QString>(&v)) {
                if (s->trimmed().isEmpty()) return {};
                auto r = text::strToFloat(*s);
                if (!r) throw Error::unreadable(*s, ValueKind::Number, name_);
                return *r;
            }
            if (auto* dt = std::get_if<text::DateTime>(&v)) return dt->value();
            return v;
        case FieldType::String:
            if (std::holds_alternative<QString>(v)) return v;
            return valueToString(v);
        case FieldType::DateTime:
            if (auto* i = std::get_if<int64_t>(&v)) return text::DateTime(static_cast<double>(*i));
            if (auto* d = std::get_if<double>(&v)) return text::DateTime(*d);
            if (auto* s = std::get_if<QString>(&v)) {
                if (s->trimmed().isEmpty()) return {};
                text::DateTime r = text::DateTime::parse(*s);
                if (!r.isValid()) throw Error::unreadable(*s, ValueKind::Date, name_);
                return r;
            }
            return v;
    }
    return v;
}

void Field::setValue(const Value& v) {
    const Value converted = convert(v);
    if (onValidate && !isCalculated()) onValidate(*this, converted);
    ds_.writeField(*this, converted);
}

void Field::setString(const QString& t) { setValue(t); }

void Field::setText(const QString& t) {
    if (t.isEmpty())
        clear();
    else
        setString(t);
}

}  // namespace db
