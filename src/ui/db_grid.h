#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "db/data_source.h"
#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/grid_column.h"

class QPainter;

namespace ui {

class GridView;
class GridEditor;

enum class GridOption : unsigned {
    Editing = 1,
    AlwaysShowEditor = 2,
    Tabs = 4,
    RowSelect = 8,
    AlwaysShowSelection = 16,
    MultiSelect = 32,
    Titles = 64,
    Indicator = 128,
    ColumnResize = 256,
};

using ColumnEvent = std::function<void(Component* sender, GridColumn& column)>;
using DrawCellEvent = std::function<void(Component* sender, Canvas& canvas, const QRect& rect, int dataCol,
                                         GridColumn& column, GridDrawState state)>;

// The data-bound grid: follows its dataset's cursor both ways, edits cells in place, and reports column
// changes as: pending editor text stored into the field (no post), onColExit, the change, onColEnter.
class DbGrid : public Control {
  public:
    DbGrid(Control* parent, const QString& name);
    ~DbGrid() override;
    QString className() const override { return QStringLiteral("ui::DbGrid"); }
    bool scrollsItself() const override { return true; }

    db::DataSource* dataSource() const { return link_.dataSource(); }
    // May be detached (null) and attached again around a column rebuild.
    void setDataSource(db::DataSource* s);
    db::Dataset* dataset() const { return link_.dataset(); }
    bool linkActive() const { return link_.active(); }

    GridColumns& columns() { return columns_; }
    const GridColumns& columns() const { return columns_; }
    // Visible columns bound to a field.
    int fieldCount() const;
    int selectedIndex() const { return selected_; }
    // Same index: nothing; out of range: ignored.
    void setSelectedIndex(int i);
    db::Field* selectedField() const;

    bool option(GridOption o) const { return (options_ & unsigned(o)) != 0; }
    void setOption(GridOption o, bool on);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool r) { readOnly_ = r; }
    int defaultRowHeight() const { return rowHeight_; }
    void setDefaultRowHeight(int h);

    bool editorMode() const { return editorOpen_; }
    void setEditorMode(bool on);
    QString editorText() const;
    // Stores the text typed into the open editor into the field, as a step to another column does (no post);
    // nothing when no typed text is pending. A text the field refuses throws and stays in the editor.
    void storeEditor();
    BookmarkList& selectedRows() { return bookmarks_; }
    // The dataset's next reopen brings `count` new rows at `row` (0-based) and, around them, the rows it
    // holds now in the same order. The grid then moves the rows below on the screen instead of painting every
    // row again: only the new rows, the old current row, and the cells whose text differs (a number that
    // follows the row's place) are painted. Any other reopen, or one that does not bring exactly that many
    // rows more, shows the rows afresh.
    void expectRowsInserted(int row, int count);

    // Fills with the canvas brush and draws the cell's display text.
    void defaultDrawColumnCell(Canvas& canvas, const QRect& rect, int dataCol, GridColumn& column,
                               GridDrawState state);

    ColumnEvent onCellClick;
    ColumnEvent onTitleClick;
    NotifyEvent onColEnter;
    NotifyEvent onColExit;
    DrawCellEvent onDrawColumnCell;

    bool takesFocusOnClick() const override { return true; }
    bool takesCharacters() const override { return true; }
    bool wantsKey(int vk) const override;
    QWidget* focusWidget() const override;
    void focusLeaving() override;
    bool wheelNotch(int distance) override;

    // Layer internals, used by the view, the editor and the columns.
    // Shows the columns as they are now (the view's model reset); while a ColumnsUpdate is held, once when
    // the last one ends.
    void columnsChanged();
    void repaint();
    bool processKey(int vk, Shift shift, const QString& text, bool fromEditor);
    void pressCell(int row, int viewCol, Shift shift);
    void releaseCell();
    void titleClicked(int viewCol);
    // `under` is the colour the cell's pixels already have, when the view knows it (invalid otherwise).
    void paintCell(QPainter* p, const QRect& rect, int row, int viewCol, const QColor& under = QColor());
    void editorEdited();
    // Input-method text arriving while the editor is closed opens it empty; returns the editor to pass the
    // text to, or null when the cell cannot be edited.
    QWidget* openEditorForInput();
    int visibleColumn(int viewCol) const;  // index into columns()
    int viewColumn(int colIndex) const;    // -1 when hidden
    int viewColumnCount() const;
    QString titleOf(int viewCol) const;
    int shownRows() const { return shownRows_; }
    void fetchMore();
    bool canFetchMore() const;
    void userResizedColumn(int viewCol, int width);

  protected:
    void applyPalette() override;
    void applyFont() override;

  private:
    GridView* view() const;
    void linkChanged(bool reset);
    void showRowsAfresh(bool reset);
    bool showExpectedInsert();
    void rowPosted();
    QStringList rowTexts(int row) const;
    void scrolled();
    // Tells the view of the rows the dataset read since it last did.
    void showFetchedRows();
    void syncCurrent();
    void changeColumn(int i);
    void moveRows(int delta, Shift shift);
    bool canEditColumn(int colIndex) const;
    bool unmodifiedAppend() const;
    void openEditor(const QString* typed, bool caretAtEnd);
    void closeEditor();
    void placeEditor();
    void restoreEditor();
    void nextColumn(bool forward, bool wrapRows);
    int firstVisible(bool fromStart) const;

    db::DataLink link_;
    GridColumns columns_;
    BookmarkList bookmarks_;
    int selected_ = 0;
    unsigned options_ = unsigned(GridOption::Editing) | unsigned(GridOption::Titles) |
                        unsigned(GridOption::Indicator) | unsigned(GridOption::ColumnResize);
    bool readOnly_ = false;
    int rowHeight_ = 18;
    int shownRows_ = 0;
    GridEditor* editor_;
    bool editorOpen_ = false;
    bool editorModified_ = false;
    QString editorShown_;  // the editor's text as last accepted
    bool pressedCell_ = false;
    int columnsHeld_ = 0;
    bool columnsPending_ = false;
    friend class ColumnsUpdate;
    db::Bookmark anchor_ = 0;
    bool syncing_ = false;
    int currentShown_ = -1;  // the row last made the view's current one
    // What the screen shows before an expected insert: the rows' texts from the first row in sight on.
    struct ExpectedInsert {
        int row = 0;
        int count = 0;
        int shownBefore = 0;
        int currentBefore = 0;
        int firstInSight = 0;
        std::vector<QStringList> texts;
    };
    std::optional<ExpectedInsert> expectedInsert_;
    bool insertShown_ = false;  // the reopen's rows are shown; its notice of changed rows brings nothing more
};

// Column changes made while it is held (columns added, titles, widths) are shown once, when the last update
// of the grid ends, instead of once each: every showing resets the grid's view.
class ColumnsUpdate {
  public:
    explicit ColumnsUpdate(DbGrid& grid) : grid_(grid) { ++grid_.columnsHeld_; }
    ~ColumnsUpdate() {
        if (--grid_.columnsHeld_ == 0 && grid_.columnsPending_) grid_.columnsChanged();
    }
    ColumnsUpdate(const ColumnsUpdate&) = delete;
    ColumnsUpdate& operator=(const ColumnsUpdate&) = delete;

  private:
    DbGrid& grid_;
};

}  // namespace ui
