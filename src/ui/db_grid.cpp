// The data-bound grid: binding, columns, selection and drawing.
#include "ui/db_grid.h"

#include <algorithm>

#include <QDebug>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include "db/field.h"
#include "ui/db_grid_view.h"
#include "ui/form.h"
#include "ui/page_control.h"
#include "ui/trace.h"

namespace ui {

DbGrid::DbGrid(Control* parent, const QString& name)
    : Control(parent, name, new GridView(this)), columns_(this), bookmarks_(this) {
    tabStop_ = true;
    editor_ = new GridEditor(this, view()->viewport());
    initColor(colors::Window, false);
    link_.onActiveChanged = [this](db::DataLink&) { linkChanged(true); };
    link_.onDataSetChanged = [this](db::DataLink&) { linkChanged(false); };
    link_.onScrolled = [this](db::DataLink&) { scrolled(); };
    link_.onRecordChanged = [this](db::DataLink&, db::Field* f) {
        db::Dataset* ds = dataset();
        if (ds && ds->active()) view()->gridModel()->refreshRow(ds->recNo() - 1);
        if (editorOpen_ && !editorModified_ && (!f || f == selectedField())) restoreEditor();
    };
    link_.onEditingChanged = [this](db::DataLink&) {
        db::Dataset* ds = dataset();
        if (ds && ds->active()) view()->gridModel()->refreshRow(ds->recNo() - 1);
    };
    link_.onUpdateData = [this](db::DataLink&) { storeEditor(); };
    view()->gridModel()->setReady();
    setBounds(0, 0, 320, 120);
}

DbGrid::~DbGrid() {
    link_.onActiveChanged = nullptr;
    link_.setDataSource(nullptr);
}

GridView* DbGrid::view() const { return static_cast<GridView*>(widget_); }

void DbGrid::setDataSource(db::DataSource* s) {
    if (editorOpen_) closeEditor();
    link_.setDataSource(s);
}

void DbGrid::linkChanged(bool activeChanged) {
    db::Dataset* ds = dataset();
    // An active change is a close or an open (both, when the controls were held over a reopen): the rows
    // marked before it are gone.
    if (activeChanged) bookmarks_.clear();
    columns_.rebuildDefaults();
    shownRows_ = linkActive() ? ds->recordCount() : 0;
    if (editorOpen_ && !linkActive()) closeEditor();
    columnsChanged();  // resets the model
    syncCurrent();
}

void DbGrid::scrolled() {
    if (!linkActive()) return;
    showFetchedRows();
    if (editorOpen_) {
        if (option(GridOption::AlwaysShowEditor))
            restoreEditor();
        else
            closeEditor();
    }
    syncCurrent();
    view()->viewport()->update();
    view()->verticalHeader()->viewport()->update();
}

void DbGrid::showFetchedRows() {
    db::Dataset* ds = dataset();
    if (ds->recordCount() > shownRows_)
        view()->gridModel()->rowsAdded(shownRows_, ds->recordCount() - 1,
                                       [&] { shownRows_ = ds->recordCount(); });
}

bool DbGrid::canFetchMore() const {
    db::Dataset* ds = dataset();
    // After a failed read the view asks no more (it would at every layout and scroll): the failure has been
    // told once, and the rows read stay shown until the dataset is opened again.
    return linkActive() && !ds->fetchedAll() && !ds->fetchFailed();
}

void DbGrid::fetchMore() {
    db::Dataset* ds = dataset();
    if (!canFetchMore()) return;
    // One screen of rows at a time: a sparse filter then reads no further into its table than the grid
    // shows, and the view asks again while its last row is in sight.
    const int before = ds->recordCount();
    const int screen = view()->viewport()->height() / std::max(1, rowHeight_) + 1;
    try {
        ds->fetchTo(before + std::max(screen, 20));
    } catch (...) {
        showFetchedRows();  // the rows read before the failure
        throw;
    }
    showFetchedRows();
}

void DbGrid::syncCurrent() {
    db::Dataset* ds = dataset();
    const int vc = viewColumn(selected_);
    if (!linkActive() || ds->isEmpty() || vc < 0) return;
    const QModelIndex i = view()->model()->index(ds->recNo() - 1, vc);
    if (!i.isValid()) return;
    syncing_ = true;
    view()->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    view()->scrollTo(i);
    syncing_ = false;
    if (editorOpen_) placeEditor();
    // A grid wider or taller than the view of its page: the page follows the current cell, as the grid does.
    if (focused()) {
        const QWidget* viewport = view()->viewport();
        TabSheet::scrollToShow(this, view()->visualRect(i).translated(viewport->mapTo(view(), QPoint())));
    }
}

int DbGrid::viewColumnCount() const {
    int n = 0;
    for (int i = 0; i < columns_.count(); ++i)
        if (columns_[i].visible()) ++n;
    return n;
}

int DbGrid::visibleColumn(int viewCol) const {
    for (int i = 0, n = 0; i < columns_.count(); ++i) {
        if (!columns_[i].visible()) continue;
        if (n++ == viewCol) return i;
    }
    return -1;
}

int DbGrid::viewColumn(int colIndex) const {
    if (colIndex < 0 || colIndex >= columns_.count() || !columns_[colIndex].visible()) return -1;
    int n = 0;
    for (int i = 0; i < colIndex; ++i)
        if (columns_[i].visible()) ++n;
    return n;
}

QString DbGrid::titleOf(int viewCol) const {
    const int c = visibleColumn(viewCol);
    return c < 0 ? QString() : columns_[c].titleCaption();
}

int DbGrid::fieldCount() const {
    int n = 0;
    for (int i = 0; i < columns_.count(); ++i)
        if (columns_[i].visible() && columns_[i].field()) ++n;
    return n;
}

void DbGrid::columnsChanged() {
    GridView* v = view();
    if (!v) return;
    columnsPending_ = columnsHeld_ > 0;
    if (columnsPending_) return;
    v->gridModel()->reset();
    syncing_ = true;
    for (int vc = 0; vc < viewColumnCount(); ++vc) v->setColumnWidth(vc, columns_[visibleColumn(vc)].width());
    syncing_ = false;
    if (selected_ >= columns_.count()) selected_ = std::max(0, columns_.count() - 1);
    v->horizontalHeader()->setVisible(option(GridOption::Titles));
    v->verticalHeader()->setVisible(option(GridOption::Indicator));
    syncCurrent();
}

void DbGrid::userResizedColumn(int viewCol, int width) {
    if (syncing_) return;
    const int c = visibleColumn(viewCol);
    if (c < 0) return;
    if (!option(GridOption::ColumnResize)) {
        syncing_ = true;
        view()->setColumnWidth(viewCol, columns_[c].width());
        syncing_ = false;
        return;
    }
    GridColumn& col = columns_[c];
    syncing_ = true;
    col.setWidth(width);
    syncing_ = false;
}

void DbGrid::repaint() {
    view()->viewport()->repaint();
    view()->verticalHeader()->viewport()->update();
}

void DbGrid::setOption(GridOption o, bool on) {
    if (option(o) == on) return;
    options_ = on ? options_ | unsigned(o) : options_ & ~unsigned(o);
    if (o == GridOption::MultiSelect && !on) bookmarks_.clear();
    if (o == GridOption::AlwaysShowEditor && on && focused()) openEditor(nullptr, true);
    columnsChanged();
}

void DbGrid::setDefaultRowHeight(int h) {
    rowHeight_ = h;
    view()->verticalHeader()->setDefaultSectionSize(h);
}

db::Field* DbGrid::selectedField() const {
    return selected_ >= 0 && selected_ < columns_.count() ? columns_[selected_].field() : nullptr;
}

void DbGrid::setSelectedIndex(int i) { changeColumn(i); }

void DbGrid::changeColumn(int i) {
    if (i == selected_ || i < 0 || i >= columns_.count() || !columns_[i].visible()) return;
    storeEditor();
    raise(*this, "onColExit", onColExit, this);
    selected_ = i;
    if (editorOpen_) {
        closeEditor();
        if (option(GridOption::AlwaysShowEditor)) openEditor(nullptr, true);
    }
    syncCurrent();
    repaint();
    raise(*this, "onColEnter", onColEnter, this);
}

void DbGrid::applyPalette() {
    Control::applyPalette();
    if (view()) view()->viewport()->update();
}

void DbGrid::applyFont() {
    Control::applyFont();
    if (editor_) editor_->setFont(font().toQFont());
}

void DbGrid::paintCell(QPainter* p, const QRect& rect, int row, int viewCol, const QColor& under) {
    db::Dataset* ds = dataset();
    const int c = visibleColumn(viewCol);
    if (!ds || !linkActive() || c < 0 || row >= ds->recordCount()) return;
    GridColumn& col = columns_[c];
    const bool current = row == ds->recNo() - 1;
    const bool showSelection = focused() || option(GridOption::AlwaysShowSelection);
    // The fields read the row being drawn, for its mark and for the drawing alike.
    db::Dataset::ReadRow r(*ds, row + 1);
    const bool marked = option(GridOption::MultiSelect) && bookmarks_.contains(ds->bookmark());
    GridDrawState state;
    state.focused = current && c == selected_ && focused();
    state.selected =
        marked || (showSelection && current && (c == selected_ || option(GridOption::RowSelect)));
    Canvas canvas(p, state.selected ? colors::Highlight : col.color(),
                  state.selected ? colors::HighlightText : col.font().color(), col.font());
    if (under.isValid()) canvas.setUnder(rect, under);
    try {
        if (onDrawColumnCell) {
            DrawCellEvent handler = onDrawColumnCell;
            handler(this, canvas, rect, c, col, state);
        } else {
            defaultDrawColumnCell(canvas, rect, c, col, state);
        }
    } catch (const std::exception& e) {
        // Never a box during a paint: the cell gets the default drawing.
        qWarning().noquote() << path() << "drawing a cell failed:" << e.what();
        Canvas plain(p, col.color(), col.font().color(), col.font());
        defaultDrawColumnCell(plain, rect, c, col, state);
    }
}

void DbGrid::defaultDrawColumnCell(Canvas& canvas, const QRect& rect, int, GridColumn& column,
                                   GridDrawState) {
    canvas.fillRect(rect);
    db::Field* f = column.field();
    if (!f) return;
    canvas.textRect(rect, f->displayText(), column.alignment());
}

}  // namespace ui
