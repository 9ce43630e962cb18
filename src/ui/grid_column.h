#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include <QString>

#include "db/dataset.h"
#include "ui/color.h"
#include "ui/control.h"
#include "ui/font.h"

namespace db {
class Field;
}

namespace ui {

class DbGrid;

// One column of a data-bound grid, bound to a field by its exact name.
class GridColumn {
  public:
    explicit GridColumn(DbGrid* grid);

    const QString& fieldName() const { return fieldName_; }
    void setFieldName(const QString& n);
    // The bound field of the grid's dataset, or null.
    db::Field* field() const;
    int width() const { return width_; }
    void setWidth(int w);
    // 0 left, 1 right, 2 centre.
    int alignment() const { return alignment_; }
    void setAlignment(int a);
    const QString& titleCaption() const { return titleCaption_; }
    void setTitleCaption(const QString& c);
    int titleAlignment() const { return titleAlignment_; }
    void setTitleAlignment(int a);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool r) { readOnly_ = r; }
    // The column's colour; the grid's while it is not set.
    Color color() const;
    void setColor(Color c);
    const Font& font() const;
    void setFont(const Font& f);
    ImeMode imeMode() const { return imeMode_; }
    void setImeMode(ImeMode m) { imeMode_ = m; }
    int dropDownRows() const { return dropDownRows_; }
    void setDropDownRows(int n) { dropDownRows_ = n; }
    bool visible() const { return visible_; }
    void setVisible(bool v);
    // Position in the grid's columns.
    int index() const;

  private:
    DbGrid* grid_;
    QString fieldName_;
    int width_ = 64;
    int alignment_ = 0;
    QString titleCaption_;
    int titleAlignment_ = 0;
    bool readOnly_ = false;
    Color color_;
    bool colorSet_ = false;
    Font font_;
    bool fontSet_ = false;
    ImeMode imeMode_ = ImeMode::NoControl;
    int dropDownRows_ = 7;
    bool visible_ = true;
};

// The grid's columns. While none were added the grid shows one default column per field, in field order.
class GridColumns {
  public:
    explicit GridColumns(DbGrid* grid) : grid_(grid) {}
    int count() const { return int(columns_.size()); }
    GridColumn& operator[](int i) const { return *columns_.at(i); }
    GridColumn& at(int i) const { return *columns_.at(i); }
    GridColumn& add();
    void clear();
    // True while the columns follow the dataset's fields.
    bool defaultColumns() const { return !custom_; }

    // Layer internals.
    void rebuildDefaults();
    int indexOf(const GridColumn* c) const;

  private:
    DbGrid* grid_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    bool custom_ = false;
};

// The rows chosen in a multi-select grid, kept in the dataset's row order.
class BookmarkList {
  public:
    explicit BookmarkList(DbGrid* grid) : grid_(grid) {}
    int count() const { return int(marks_.size()); }
    // In row order: the last entry is the lowest row.
    db::Bookmark at(int i) const;
    void remove(int i);
    void clear();
    bool currentRowSelected() const;
    void setCurrentRowSelected(bool on);
    bool contains(db::Bookmark b) const;
    // Layer internals.
    void add(db::Bookmark b);
    void removeMark(db::Bookmark b);

  private:
    void sort() const;
    void changed();
    DbGrid* grid_;
    mutable std::vector<db::Bookmark> marks_;
    std::unordered_set<db::Bookmark> marked_;  // the same marks, for a quick look-up
    mutable bool sorted_ = true;
};

}  // namespace ui
