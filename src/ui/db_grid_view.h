#pragma once

// The Qt side of ui::DbGrid: the table view, its model over the dataset's cached rows, the cell painter
// and the in-place editor. Every user input is handed to the grid, which runs the layer's rules.

#include <functional>

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ui {

class DbGrid;

class GridModel : public QAbstractTableModel {
  public:
    explicit GridModel(DbGrid* grid) : grid_(grid) {}
    // The grid is built around the view: until then the model is empty.
    void setReady() { ready_ = true; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The columns shown are those of the last reset: while a grid's column changes wait for one, the view and
    // the model agree on the count.
    void reset();
    void rowsAdded(int first, int last, const std::function<void()>& apply) {
        beginInsertRows({}, first, last);
        apply();
        endInsertRows();
    }
    // The row's cells changed; false when the model has no such row.
    bool refreshRow(int row);

  private:
    DbGrid* grid_;
    bool ready_ = false;
    int columns_ = 0;
};

class GridDelegate : public QStyledItemDelegate {
  public:
    explicit GridDelegate(DbGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    DbGrid* grid_;
};

class GridEditor : public QLineEdit {
  public:
    GridEditor(DbGrid* grid, QWidget* parent);
    bool caretAtStart() const { return !hasSelectedText() && cursorPosition() == 0; }
    bool caretAtEnd() const { return !hasSelectedText() && cursorPosition() == text().size(); }

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    DbGrid* grid_;
};

class GridView : public QTableView {
  public:
    explicit GridView(DbGrid* grid);
    GridModel* gridModel() const { return model_; }
    // The model's new rows at `row` (insert makes them the grid's): what the viewport shows of the rows from
    // there on is moved down by their height, and the layout after the insert paints nothing more. The
    // caller repaints what differs.
    void moveRowsDown(int row, int count, const std::function<void()>& insert);
    // The row's cells and its indicator are painted again.
    void refreshRow(int row);
    // The row across the viewport, in its coordinates.
    QRect rowRect(int row) const {
        return {0, rowViewportPosition(row), viewport()->width(), rowHeight(row)};
    }

    // Lays the rows and columns out. The whole viewport is painted again only when the layout differs from
    // the last one (rows, sizes, offsets, the viewport's size): Qt's layout repaints it every time, and it
    // runs after every insert, every read of more rows and on the first look at a cell after them.
    void doItemsLayout() override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

  private:
    struct Layout {
        int rows = -1;
        int rowSize = 0;
        QList<int> columns;  // the widths
        int vertical = 0, horizontal = 0;
        QSize area;
        bool operator==(const Layout&) const = default;
    };
    Layout layout() const;

    DbGrid* grid_;
    GridModel* model_;
    Layout laidOut_;
    bool rowsMoved_ = false;  // the rows' move paints what the next layout changes
};

}  // namespace ui
