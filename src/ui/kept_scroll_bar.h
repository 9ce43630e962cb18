#pragma once

#include <optional>

#include <QImage>
#include <QScrollBar>

class QPainter;

namespace ui {

// A scroll bar that copies its last picture again while nothing it is drawn from has changed. The style fills
// the bar's groove and handle with gradients, which the raster engine hands to Qt's pool threads and waits for,
// and a page change repaints the same bars unchanged. The picture is the bar as it was painted onto the window,
// kept only when the style covers the whole bar (so it does not depend on what lies under it) and copied back
// only to the same place on the window, so the pixels are those painting would give. While the pointer is
// over the bar or presses it, the bar paints itself.
class KeptScrollBar : public QScrollBar {
  public:
    KeptScrollBar(Qt::Orientation orientation, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    // What the style draws the bar from: its place and shape, and the slider's numbers.
    struct Shape {
        QSize size;
        qreal pixelRatio = 0;
        const QStyle* style = nullptr;
        int state = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qint64 palette = 0;
        QRgb areaBase = 0;  // the scroll area's base colour, which the style takes for the groove
        qreal fontDpi = 0;
        Qt::Orientation orientation = Qt::Vertical;
        bool upsideDown = false;
        bool operator==(const Shape&) const = default;
    };
    struct Look {
        Shape shape;
        int minimum = 0, maximum = 0, position = 0, value = 0, singleStep = 0, pageStep = 0;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    bool coversWhole() const;
    void keep(const Look& look);
    // Where the painter puts the bar's top left on its device, when it only moves it.
    static std::optional<QPoint> deviceOffset(const QPainter& p);

    bool pressed_ = false;
    Shape shape_;
    bool covers_ = false;  // whether the style covers every pixel of a bar of shape_
    Look keptLook_;
    QPoint keptAt_;
    QImage picture_;  // null when none is kept
};

}  // namespace ui
