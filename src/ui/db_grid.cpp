// The data-bound grid: binding, columns, selection and drawing.
#include "ui/db_grid.h"

#include <algorithm>
#include <utility>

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

namespace {

// A number as a display format writes it: digits with signs, separators, a point or a percent sign, the
// kind of text a cell too narrow for it must not cut. A literal a format writes ("非課税", "自社") is none.
bool isFigure(const QString& text) {
    bool digit = false;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 0x80)
            digit = true;
        else if (!QStringLiteral("-+,.% ").contains(c) && c != u'E')
            return false;
    }
    return digit;
}

}  // namespace

DbGrid::DbGrid(Control* parent, const QString& name)
    : Control(parent, name, new GridView(this)), columns_(this), bookmarks_(this) {
    tabStop_ = true;
    editor_ = new GridEditor(this, view()->viewport());
    initColor(colors::Window, false);
    link_.onActiveChanged = [this](db::DataLink&) { linkChanged(true); };
    link_.onDataSetChanged = [this](db::DataLink&) { linkChanged(false); };
    link_.onRowPosted = [this](db::DataLink&) { rowPosted(); };
    link_.onScrolled = [this](db::DataLink&) { scrolled(); };
    link_.onRecordChanged = [this](db::DataLink&, db::Field* f) {
        db::Dataset* ds = dataset();
        if (ds && ds->active()) view()->refreshRow(ds->recNo() - 1);
        if (editorOpen_ && !editorModified_ && (!f || f == selectedField())) restoreEditor();
    };
    link_.onEditingChanged = [this](db::DataLink&) {
        db::Dataset* ds = dataset();
        if (ds && ds->active()) view()->refreshRow(ds->recNo() - 1);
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
    showRowsAfresh(activeChanged);
    // An editor left shown over rows read again (a line inserted, the sheet reopened) shows the field of the
    // row now current, unless the user has changed its text.
    if (editorOpen_ && !editorModified_ && linkActive()) restoreEditor();
}

void DbGrid::showRowsAfresh(bool activeChanged) {
    db::Dataset* ds = dataset();
    if (activeChanged && showExpectedInsert()) return;
    expectedInsert_.reset();
    // The rows changed notice that follows a reopen's, when nothing changed in between.
    if (std::exchange(insertShown_, false) && !activeChanged && linkActive() &&
        ds->recordCount() == shownRows_) {
        syncCurrent();
        return;
    }
    // An active change is a close or an open (both, when the controls were held over a reopen): the rows
    // marked before it are gone.
    if (activeChanged) bookmarks_.clear();
    columns_.rebuildDefaults();
    shownRows_ = linkActive() ? ds->recordCount() : 0;
    if (editorOpen_ && !linkActive()) closeEditor();
    columnsChanged();  // resets the model
    syncCurrent();
}

void DbGrid::rowPosted() {
    db::Dataset* ds = dataset();
    // Only the posted row changed: it alone is painted again. A grid whose columns follow the dataset's
    // fields, or whose rows are not those shown, shows them afresh.
    if (!linkActive() || columns_.defaultColumns() || ds->recordCount() != shownRows_ || columnsPending_) {
        linkChanged(false);
        return;
    }
    view()->refreshRow(ds->recNo() - 1);
    syncCurrent();
}

QStringList DbGrid::rowTexts(int row) const {
    QStringList texts;
    db::Dataset* ds = dataset();
    try {
        db::Dataset::ReadRow r(*ds, row + 1);
        for (int vc = 0; vc < viewColumnCount(); ++vc) {
            db::Field* f = columns_[visibleColumn(vc)].field();
            texts << (f ? f->displayText() : QString());
        }
    } catch (const std::exception&) {
        // A row that cannot be read compares unequal: it is painted again, and the paint shows it empty.
        texts.clear();
    }
    return texts;
}

void DbGrid::expectRowsInserted(int row, int count) {
    expectedInsert_.reset();
    insertShown_ = false;
    db::Dataset* ds = dataset();
    GridView* v = view();
    if (!linkActive() || count < 1 || row < 0 || row > shownRows_ || bookmarks_.count() > 0 ||
        columns_.defaultColumns() || columnsHeld_ > 0 || v->gridModel()->columnCount() != viewColumnCount())
        return;
    ExpectedInsert e;
    e.row = row;
    e.count = count;
    e.shownBefore = shownRows_;
    e.currentBefore = ds->recNo() - 1;
    e.firstInSight = std::max(0, v->rowAt(0));
    // New rows above those in sight move every row in sight.
    if (row < e.firstInSight) return;
    const int last = v->rowAt(v->viewport()->height() - 1);
    for (int r = std::max(e.firstInSight, row); r <= (last < 0 ? shownRows_ - 1 : last); ++r)
        e.texts.push_back(rowTexts(r));
    expectedInsert_ = std::move(e);
}

bool DbGrid::showExpectedInsert() {
    const std::optional<ExpectedInsert> e = std::exchange(expectedInsert_, std::nullopt);
    db::Dataset* ds = dataset();
    if (!e || !linkActive() || ds->recordCount() != e->shownBefore + e->count || bookmarks_.count() > 0 ||
        columnsHeld_ > 0 || view()->gridModel()->columnCount() != viewColumnCount())
        return false;
    GridView* v = view();
    const int offset = v->verticalScrollBar()->value();
    v->moveRowsDown(e->row, e->count, [&] { shownRows_ = ds->recordCount(); });
    insertShown_ = true;
    syncCurrent();
    if (v->verticalScrollBar()->value() != offset || v->rowAt(0) != e->firstInSight) {
        // The rows in sight are others: all of them are painted.
        v->viewport()->update();
        return true;
    }
    // The new rows, the rows the cursor left and took, and the cells of the moved rows whose text changed.
    const auto repaintRow = [&](int row) {
        if (row >= 0 && row < shownRows_) v->viewport()->update(v->rowRect(row));
    };
    for (int r = e->row; r <= e->row + e->count; ++r) repaintRow(r);
    repaintRow(e->currentBefore >= e->row ? e->currentBefore + e->count : e->currentBefore);
    repaintRow(ds->recNo() - 1);
    const int firstMoved = std::max(e->firstInSight, e->row);
    for (size_t i = 0; i < e->texts.size(); ++i) {
        const int row = firstMoved + int(i) + e->count;
        if (row >= shownRows_ || v->rowRect(row).top() >= v->viewport()->height()) break;
        const QStringList now = rowTexts(row);
        for (int vc = 0; vc < viewColumnCount(); ++vc)
            if (now.size() != e->texts[i].size() || now[vc] != e->texts[i][vc])
                v->viewport()->update(v->visualRect(v->model()->index(row, vc)));
    }
    if (editorOpen_) placeEditor();
    return true;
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
    const int before = currentShown_;
    syncCurrent();
    // The cursor moved: the rows it left and took are painted again (when the view scrolls, it moves what it
    // showed itself); with rows marked, every row.
    GridView* v = view();
    if (option(GridOption::MultiSelect) || before < 0 || before >= shownRows_) {
        v->viewport()->update();
    } else {
        v->viewport()->update(v->rowRect(before));
        if (currentShown_ >= 0) v->viewport()->update(v->rowRect(currentShown_));
    }
    v->verticalHeader()->viewport()->update();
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
    currentShown_ = i.row();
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
    const QString text = f->displayText();
    if (f->dataType() != db::FieldType::String && f->dataType() != db::FieldType::DateTime && isFigure(text))
        canvas.figureRect(rect, text, column.alignment());
    else
        canvas.textRect(rect, text, column.alignment());
}

}  // namespace ui
