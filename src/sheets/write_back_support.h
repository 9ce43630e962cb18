#pragma once

#include <exception>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/value.h"

namespace db {
class Field;
class Table;
}  // namespace db

class TDM2;

// Pieces the three write-backs share.
namespace sheets {

// A line worth copying: a name, a remark or a unit, or a quantity or unit price other than 0.
bool lineHasContent(const db::Table& t);
// The quantity a written-back line stores: cut to its unit, null when it is 0 at four decimals.
db::Value storedQuantity(double q, int qtyUnit);
// A unit price or amount that is stored only when it is not 0.
db::Value nonZero(double v);
// The field's value, null for an empty text.
db::Value valueOrNull(const db::Field& f);
// A text field's value, null when empty.
db::Value textOrNull(const db::Field& f);

// The values a breakdown or detail sheet line is stored with in M_2W: its codes as whole numbers, texts null
// when empty, quantities and unit prices cut to their units, the cost quantity following the estimate
// quantity unless the line carries a check or change date, and amounts computed from the quantities stored
// (a subtotal row keeps its own, cut to whole yen). Place, level numbers and work-type codes are the
// caller's.
std::vector<std::pair<QString, db::Value>> storedLineValues(const db::Table& t, int level);

// "UPDATE <table> set a=x,b=y where a is distinct from x or b is distinct from y": every line of the table
// ends up holding the values, and only the lines that do not hold them yet are written.
class Stamp {
  public:
    explicit Stamp(const QString& table) : table_(table) {}
    // value is statement text: a number or an expression of the line's columns.
    void set(const QString& column, const QString& value);
    QStringList sql() const;

  private:
    QString table_;
    QStringList sets_, differs_;
};

// After a failed write-back: the grid shown, the sheet tables out of edit and reopened at recNo, controls
// enabled, gNoRecalc 0; then the failure reported once and ui::Abort thrown.
[[noreturn]] void failWriteBack(TDM2& dm, int level, int recNo, const std::exception_ptr& failure);

}  // namespace sheets
