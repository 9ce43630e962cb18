#pragma once

#include <cmath>
#include <vector>

#include <QString>

#include "db/value.h"

namespace db {
class Query;
}
namespace ui {
class Edit;
}

namespace cover {

// One column of a cover record and its value; the edit it was read from, if any, names the value in an
// error message.
struct RecordValue {
    QString column;
    db::Value value;
    const ui::Edit* source = nullptr;
};

// A date without its time of day; null for an invalid date.
inline db::Value dayValue(const text::DateTime& d) {
    return d.isValid() ? db::Value(text::DateTime(std::floor(d.value()))) : db::Value();
}

// Runs "INSERT INTO <table>" naming exactly the given columns, each as a bound value; the columns left out
// are null. A failure that names one of the columns is raised again with the label of the edit it came from.
void insertRecord(db::Query& q, const QString& table, const std::vector<RecordValue>& values);
// Binds the values to the parameters of the columns' names and runs the query's statement, a refused value
// raised again with the label of its edit.
void execRecord(db::Query& q, const std::vector<RecordValue>& values);

}  // namespace cover
