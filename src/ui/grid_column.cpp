#include "ui/grid_column.h"

#include <algorithm>

#include "db/field.h"
#include "ui/db_grid.h"

namespace ui {

GridColumn::GridColumn(DbGrid* grid) : grid_(grid) {}

void GridColumn::setFieldName(const QString& n) {
    fieldName_ = n;
    if (titleCaption_.isEmpty()) titleCaption_ = n;
    grid_->columnsChanged();
}

db::Field* GridColumn::field() const {
    db::Dataset* ds = grid_->dataset();
    if (!ds || fieldName_.isEmpty()) return nullptr;
    for (int i = 0; i < ds->fieldCount(); ++i)
        if (ds->field(i).fieldName() == fieldName_) return &ds->field(i);
    return nullptr;
}

void GridColumn::setWidth(int w) {
    width_ = w;
    grid_->columnsChanged();
}

void GridColumn::setAlignment(int a) {
    alignment_ = a;
    grid_->repaint();
}

void GridColumn::setTitleCaption(const QString& c) {
    titleCaption_ = c;
    grid_->columnsChanged();
}

void GridColumn::setTitleAlignment(int a) {
    titleAlignment_ = a;
    grid_->columnsChanged();
}

Color GridColumn::color() const { return colorSet_ ? color_ : grid_->color(); }

void GridColumn::setColor(Color c) {
    color_ = c;
    colorSet_ = true;
    grid_->repaint();
}

const Font& GridColumn::font() const { return fontSet_ ? font_ : grid_->font(); }

void GridColumn::setFont(const Font& f) {
    font_ = f;
    fontSet_ = true;
    grid_->repaint();
}

void GridColumn::setVisible(bool v) {
    visible_ = v;
    grid_->columnsChanged();
}

int GridColumn::index() const { return grid_->columns().indexOf(this); }

GridColumn& GridColumns::add() {
    if (!custom_) columns_.clear();
    custom_ = true;
    columns_.push_back(std::make_unique<GridColumn>(grid_));
    grid_->columnsChanged();
    return *columns_.back();
}

void GridColumns::clear() {
    columns_.clear();
    custom_ = false;
    rebuildDefaults();
}

void GridColumns::rebuildDefaults() {
    if (custom_) return;
    columns_.clear();
    if (db::Dataset* ds = grid_->dataset(); ds && grid_->linkActive()) {
        for (int i = 0; i < ds->fieldCount(); ++i) {
            auto c = std::make_unique<GridColumn>(grid_);
            c->setFieldName(ds->field(i).fieldName());
            columns_.push_back(std::move(c));
        }
    }
    grid_->columnsChanged();
}

int GridColumns::indexOf(const GridColumn* c) const {
    for (int i = 0; i < count(); ++i)
        if (columns_[i].get() == c) return i;
    return -1;
}

void BookmarkList::sort() const {
    db::Dataset* ds = grid_->dataset();
    if (!ds || sorted_) return;
    // Rows keep their order while the dataset is open, so only a mark added since unsorts the list.
    std::sort(marks_.begin(), marks_.end(),
              [ds](db::Bookmark a, db::Bookmark b) { return ds->compareBookmarks(a, b) < 0; });
    sorted_ = true;
}

void BookmarkList::changed() {
    // A dataset whose controls are off repaints its grids when they are switched on again.
    db::Dataset* ds = grid_->dataset();
    if (!ds || !ds->controlsDisabled()) grid_->repaint();
}

db::Bookmark BookmarkList::at(int i) const {
    sort();
    return marks_.at(i);
}

void BookmarkList::remove(int i) {
    sort();
    marked_.erase(marks_[i]);
    marks_.erase(marks_.begin() + i);
    changed();
}

void BookmarkList::clear() {
    if (marks_.empty()) return;
    marks_.clear();
    marked_.clear();
    sorted_ = true;
    changed();
}

bool BookmarkList::contains(db::Bookmark b) const {
    return marked_.count(b) > 0;
}

bool BookmarkList::currentRowSelected() const {
    db::Dataset* ds = grid_->dataset();
    return ds && ds->active() && !ds->isEmpty() && contains(ds->bookmark());
}

void BookmarkList::setCurrentRowSelected(bool on) {
    db::Dataset* ds = grid_->dataset();
    if (!ds || !ds->active() || ds->isEmpty()) return;
    if (on)
        add(ds->bookmark());
    else
        removeMark(ds->bookmark());
}

void BookmarkList::add(db::Bookmark b) {
    if (b == 0 || contains(b)) return;
    marks_.push_back(b);
    marked_.insert(b);
    sorted_ = false;
    changed();
}

void BookmarkList::removeMark(db::Bookmark b) {
    if (marked_.erase(b) == 0) return;
    std::erase(marks_, b);
    changed();
}

}  // namespace ui
