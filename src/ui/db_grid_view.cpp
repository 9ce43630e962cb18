#include "ui/db_grid_view.h"

#include <QHash>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "db/dataset.h"
#include "db/field.h"
#include "ui/db_grid.h"
#include "ui/dispatch.h"
#include "ui/event_router.h"
#include "ui/kept_scroll_bar.h"
#include "ui/key.h"

namespace ui {

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !ready_ ? 0 : grid_->shownRows();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !ready_ ? 0 : columns_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || !ready_) return {};
    db::Dataset* ds = grid_->dataset();
    const int col = grid_->visibleColumn(index.column());
    if (!ds || col < 0 || index.row() >= ds->recordCount()) return {};
    db::Field* f = grid_->columns().at(col).field();
    if (!f) return {};
    try {
        db::Dataset::ReadRow row(*ds, index.row() + 1);
        return f->displayText();
    } catch (const std::exception&) {
        return {};  // display only: the cell is drawn empty, the row stays as it is
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || !ready_) return {};
    if (o == Qt::Horizontal) return grid_->titleOf(section);
    db::Dataset* ds = grid_->dataset();
    if (!ds || !ds->active() || section != ds->recNo() - 1) return QString();
    return ds->state() == db::DatasetState::Insert ? QStringLiteral("*") : QStringLiteral("▶");
}

void GridModel::reset() {
    beginResetModel();
    columns_ = grid_->viewColumnCount();
    endResetModel();
}

bool GridModel::canFetchMore(const QModelIndex& parent) const {
    return ready_ && !parent.isValid() && grid_->canFetchMore();
}

void GridModel::fetchMore(const QModelIndex& parent) {
    // The view asks from its own handlers (a scroll to the bottom, the layout after a resize): a failed read
    // is told here, not thrown into them.
    DbGrid* g = grid_;
    if (!parent.isValid()) dispatch([g] { g->fetchMore(); });
}

bool GridModel::refreshRow(int row) {
    if (row < 0 || row >= rowCount() || columnCount() == 0) return false;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The view has filled the cell with its background and drawn nothing over it, unless the cell is shown
    // selected, under the pointer or in an alternate row (the style's row panel): a cell filled with the
    // background's colour again needs no fill.
    QColor under;
    const QWidget* viewport = static_cast<const QAbstractScrollArea*>(grid_->widget())->viewport();
    if (viewport->autoFillBackground() &&
        !(option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) &&
        !(option.features & QStyleOptionViewItem::Alternate)) {
        const QBrush& b = viewport->palette().brush(viewport->backgroundRole());
        if (b.style() == Qt::SolidPattern && b.color().alpha() == 255) under = b.color();
    }
    grid_->paintCell(p, option.rect, index.row(), index.column(), under);
}

GridEditor::GridEditor(DbGrid* grid, QWidget* parent) : QLineEdit(parent), grid_(grid) {
    setFrame(false);
    setFocusPolicy(Qt::NoFocus);
    hide();
    QObject::connect(this, &QLineEdit::textEdited, this, [this] {
        DbGrid* g = grid_;
        dispatch([g] { g->editorEdited(); });
    });
}

void GridEditor::keyPressEvent(QKeyEvent* e) {
    const int vk = Key::fromQt(*e);
    const Shift shift = Key::shiftOf(*e);
    // Caret moves stay in the editor until the caret stands at the text's edge.
    bool editorKey = false;
    switch (vk) {
        case Key::Left:
            editorKey = !caretAtStart();
            break;
        case Key::Right:
            editorKey = !caretAtEnd();
            break;
        case Key::Home:
        case Key::End:
        case Key::Back:
        case Key::Delete:
            editorKey = true;
            break;
        default:
            break;
    }
    if (!editorKey) {
        bool handled = false;
        DbGrid* g = grid_;
        const QString text = e->text();
        // A key whose command failed is spent: the error display has shown why, and neither the editor nor
        // the grid acts on it again.
        if (!dispatch([&] { handled = g->processKey(vk, shift, text, true); }) || handled) return;
    }
    QLineEdit::keyPressEvent(e);
}

namespace {

// The indicator column's header. Its width is fixed, so its size hint needs no measure of the sections'
// texts: the view asks for it at every layout, and the plain header measures up to 200 sections for it each
// time a row's indicator changes.
class IndicatorHeader : public QHeaderView {
  public:
    explicit IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    QSize sizeHint() const override { return {maximumWidth(), defaultSectionSize()}; }
};

// The titles' header. Its size hint measures every title in the header's font, and the view asks for it at
// the layout after every model reset (each open and close of the grid's dataset): the measure is kept and
// made again only when the titles, the font, the style or the hidden sections change.
class TitleHeader : public QHeaderView {
  public:
    explicit TitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    QSize sizeHint() const override {
        // A header that is not on the screen (its form or page hidden) is measured once it is shown: the
        // view lays itself out again then. Until then it keeps the last measure.
        if (!isVisible()) {
            unmeasured_ = true;
            return measured_.isValid() ? measured_ : QSize(length(), minimumHeight());
        }
        unmeasured_ = false;
        QStringList key{font().key(), QString::number(quintptr(style()))};
        if (QAbstractItemModel* m = model())
            for (int i = 0; i < count(); ++i)
                key << (isSectionHidden(i) ? QStringLiteral("-") : QStringLiteral("+")) +
                           m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (key != measuredFor_ || !measured_.isValid()) {
            measured_ = QHeaderView::sizeHint();
            measuredFor_ = key;
        }
        return measured_;
    }

  protected:
    // A section's measure depends only on its title, the font, the style and the sort indicator (the model
    // gives no font, icon or size of its own): each is measured once and handed out again, to every grid's
    // header, so the size hint's measures after a model reset are look-ups.
    QSize sectionSizeFromContents(int logicalIndex) const override {
        QAbstractItemModel* m = model();
        if (!m) return QHeaderView::sectionSizeFromContents(logicalIndex);
        const QString key = font().key() + QChar(u'\x1f') + QString::number(quintptr(style())) +
                            (isSortIndicatorShown() ? u'+' : u'-') +
                            m->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
        static QHash<QString, QSize> measures;
        auto it = measures.constFind(key);
        if (it == measures.constEnd())
            it = measures.insert(key, QHeaderView::sectionSizeFromContents(logicalIndex));
        return *it;
    }

    // The view usually asks again while it is shown; when it has not, it is told to.
    void showEvent(QShowEvent* e) override {
        QHeaderView::showEvent(e);
        if (unmeasured_) Q_EMIT geometriesChanged();
    }

  private:
    mutable QStringList measuredFor_;
    mutable QSize measured_;
    mutable bool unmeasured_ = false;
};

}  // namespace

GridView::GridView(DbGrid* grid) : grid_(grid), model_(new GridModel(grid)) {
    setHorizontalHeader(new TitleHeader(this));
    setVerticalHeader(new IndicatorHeader(this));
    // Bars that keep their picture; the view's handlers of their actions and moves (the fetch of more rows at
    // the bottom among them) are not carried over to a bar set in place of its own.
    setVerticalScrollBar(new KeptScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new KeptScrollBar(Qt::Horizontal, this));
    QObject::connect(verticalScrollBar(), SIGNAL(actionTriggered(int)), this,
                     SLOT(verticalScrollbarAction(int)), Qt::UniqueConnection);
    QObject::connect(horizontalScrollBar(), SIGNAL(actionTriggered(int)), this,
                     SLOT(horizontalScrollbarAction(int)), Qt::UniqueConnection);
    QObject::connect(verticalScrollBar(), SIGNAL(valueChanged(int)), this,
                     SLOT(verticalScrollbarValueChanged(int)), Qt::UniqueConnection);
    QObject::connect(horizontalScrollBar(), SIGNAL(valueChanged(int)), this,
                     SLOT(horizontalScrollbarValueChanged(int)), Qt::UniqueConnection);
    model_->setParent(this);
    setModel(model_);
    setItemDelegate(new GridDelegate(grid, this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Columns keep their widths however narrow (Qt's minimum follows the font: 52 px at 16 px), and a title
    // wider than its column is clipped, as drawn, rather than cut to an ellipsis.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setTextElideMode(Qt::ElideNone);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setDefaultSectionSize(18);
    QObject::connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        DbGrid* g = grid_;
        dispatch([g, section] { g->titleClicked(section); });
    });
    QObject::connect(horizontalHeader(), &QHeaderView::sectionResized, this,
                     [this](int section, int, int size) { grid_->userResizedColumn(section, size); });
}

void GridView::moveRowsDown(int row, int count, const std::function<void()>& insert) {
    QWidget* area = viewport();
    const int rows = model_->rowCount();
    const int top = row < rows ? rowViewportPosition(row)
                    : rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1)
                               : 0;
    model_->rowsAdded(row, row + count - 1, insert);
    // The layout the insert asks for is done now, and paints nothing itself.
    rowsMoved_ = true;
    executeDelayedItemsLayout();
    rowsMoved_ = false;
    int height = 0;
    for (int r = row; r < row + count; ++r) height += rowHeight(r);
    if (top >= 0 && top < area->height())
        area->scroll(0, height, QRect(0, top, area->width(), area->height() - top));
    verticalHeader()->viewport()->update();
}

void GridView::refreshRow(int row) {
    if (!model_->refreshRow(row)) return;
    // The row's indicator is painted again by hand: a header data notice would have every view of the model,
    // the titles' header among them, lay itself out and repaint all of itself.
    QHeaderView* h = verticalHeader();
    h->viewport()->update(0, h->sectionViewportPosition(row), h->viewport()->width(), h->sectionSize(row));
}

GridView::Layout GridView::layout() const {
    Layout l;
    l.rows = model_->rowCount();
    l.rowSize = verticalHeader()->defaultSectionSize();
    for (int c = 0; c < horizontalHeader()->count(); ++c)
        l.columns << (horizontalHeader()->isSectionHidden(c) ? -1 : horizontalHeader()->sectionSize(c));
    l.vertical = verticalHeader()->offset();
    l.horizontal = horizontalHeader()->offset();
    l.area = viewport()->size();
    return l;
}

void GridView::doItemsLayout() {
    QWidget* area = viewport();
    // Updates held by a container are its to give back (it repaints everything then).
    const bool held = !area->updatesEnabled();
    // Not updatesEnabled's own switch: turned on again it would repaint the whole viewport.
    if (!held) area->setAttribute(Qt::WA_UpdatesDisabled, true);
    const Layout before = layout();
    QTableView::doItemsLayout();
    if (!held) area->setAttribute(Qt::WA_UpdatesDisabled, false);
    const Layout now = layout();
    // The offsets as the layout found them: a scroll since the last layout has moved the rows itself.
    laidOut_.vertical = before.vertical;
    laidOut_.horizontal = before.horizontal;
    if (!held && !rowsMoved_ && !(now == laidOut_)) area->update();
    laidOut_ = now;
}

void GridView::keyPressEvent(QKeyEvent* e) {
    bool handled = false;
    DbGrid* g = grid_;
    const int vk = Key::fromQt(*e);
    const Shift shift = Key::shiftOf(*e);
    const QString text = e->text();
    if (!dispatch([&] { handled = g->processKey(vk, shift, text, false); })) return;
    if (!handled) e->ignore();
}

void GridView::inputMethodEvent(QInputMethodEvent* e) {
    // Composing in a cell whose editor is closed starts the editor, as typing a character does.
    QWidget* editor = nullptr;
    DbGrid* g = grid_;
    dispatch([&] { editor = g->openEditorForInput(); });
    if (!editor) {
        QTableView::inputMethodEvent(e);
        return;
    }
    EventRouter::sendUnrouted(editor, e);
}

void GridView::mousePressEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    if (!i.isValid() || e->button() != Qt::LeftButton) return;
    DbGrid* g = grid_;
    const Shift shift = Key::shiftOf(QKeyEvent(QEvent::KeyPress, 0, e->modifiers()));
    dispatch([g, i, shift] { g->pressCell(i.row(), i.column(), shift); });
}

void GridView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    DbGrid* g = grid_;
    dispatch([g] { g->releaseCell(); });
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
    // The press before it made the cell current; the router runs onDblClick.
    e->accept();
}

void GridView::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

void GridView::wheelEvent(QWheelEvent* e) { e->accept(); }

}  // namespace ui
