#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include <QString>

#include "db/value.h"

namespace db {

class Dataset;

enum class FieldKind { Data, Calculated, Lookup };

// A column of a dataset, reading and writing the dataset's current row (the row being calculated or drawn
// while that happens). A closed dataset's declared fields read null.
class Field {
  public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const QString& fieldName() const { return name_; }
    FieldType dataType() const { return type_; }
    FieldKind kind() const { return kind_; }
    bool isCalculated() const { return kind_ != FieldKind::Data; }
    int size() const { return size_; }
    int index() const { return index_; }
    Dataset& dataset() const { return ds_; }

    Value value() const;
    bool isNull() const;
    // Unformatted: integers in decimal, floats by text::floatToStr, dates "yyyy/MM/dd[ H:mm:ss]", null "".
    QString asString() const;
    int64_t asInteger() const;  // floats rounded half to even; text strictly parsed (raises); null 0
    double asFloat() const;
    text::DateTime asDateTime() const;
    // The handlers' "whole number of the text, 0 if empty or invalid".
    int32_t wholeNumber() const;
    QString displayText() const;
    QString editText() const;

    void setValue(const Value& v);
    void setString(const QString& t);
    void setInteger(int64_t v) { setValue(v); }
    void setFloat(double v) { setValue(v); }
    void setDateTime(const text::DateTime& v) { setValue(v); }
    void clear() { setValue(std::monostate{}); }
    // Editor text: "" is null; numbers and dates parsed, raising on invalid text.
    void setText(const QString& t);

    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& f) { displayFormat_ = f; }
    const QString& editFormat() const { return editFormat_; }
    void setEditFormat(const QString& f) { editFormat_ = f; }

    // (sender, text, displayText): replaces the text shown for the field.
    std::function<void(Field&, QString&, bool)> onGetText;
    // (sender, value): runs before a value is written into a data field, with the value converted to the
    // field's type; a value it refuses (by throwing) is not written.
    std::function<void(const Field&, const Value&)> onValidate;

  private:
    friend class Dataset;
    friend class Table;
    friend class Query;
    Field(Dataset& ds, QString name, FieldType type, FieldKind kind, int size);
    Value convert(const Value& v) const;
    QString formatted(const QString& pattern) const;
    QString handlerText(bool display) const;

    Dataset& ds_;
    QString name_;
    FieldType type_;
    FieldKind kind_;
    int size_;
    int index_ = -1;
    bool declared_ = false;
    int column_ = -1;  // result column of a data field
    QString displayFormat_;
    QString editFormat_;
    // Lookup fields.
    QString keyField_;
    Dataset* lookupDataset_ = nullptr;
    QString lookupKeyField_;
    QString resultField_;
    std::map<QString, Value> lookupMap_;
    uint64_t lookupGeneration_ = 0;
};

// A named statement parameter; null until a value is bound.
class Param {
  public:
    explicit Param(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    const Value& value() const { return value_; }
    bool isNull() const { return isNullValue(value_); }
    void setString(const QString& v) { value_ = v; }
    void setInteger(int64_t v) { value_ = v; }
    void setFloat(double v) { value_ = v; }
    void setDate(const text::DateTime& v);
    void setDateTime(const text::DateTime& v) { value_ = v; }
    void setValue(const Value& v) { value_ = v; }
    void clear() { value_ = std::monostate{}; }

  private:
    QString name_;
    Value value_;
};

// Shared text rules of values, fields and parameters.
QString valueToString(const Value& v);

}  // namespace db
