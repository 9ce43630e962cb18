#pragma once

#include <optional>

#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>

class QPainter;

namespace ui {

// A scroll bar that copies its last picture again while nothing it is drawn from has changed. The style fills
// the bar's groove and handle with gradients, which the raster engine hands to Qt's pool threads and waits for,
// and a page change repaints the same bars unchanged. The picture is the bar as it was painted onto the window,
// kept only when the style covers the whole bar (so it does not depend on what lies under it) and copied back
// only to the same place on the window, so the pixels are those painting would give. While the pointer is
// over the bar or presses it, the bar paints itself.
//
// A bar whose numbers changed (a line added changes the range) is painted over a kept picture of its groove,
// which the style draws from the bar's shape alone: the style then draws only the slider and the arrows. The
// first change of numbers at each shape and place on the window checks, before the bar paints itself, that
// the style's groove drawn alone there is the kept one to the pixel and that the slider and arrows over it
// give the bar's own pixels; where that does not hold, the bar paints itself.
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
    // Where the bar lies on the window's image: the painter's offset, and the image's memory, by which the
    // raster engine's blends may round differently.
    struct Place {
        QPoint at;
        const uchar* bits = nullptr;
        qsizetype bytesPerLine = 0;
        bool onStore = false;  // the window's own backing store, not an image the bar is rendered into
        bool operator==(const Place&) const = default;
    };
    struct Shown {
        QImage picture;  // the window's pixels under the bar
        Place place;
    };
    Look look() const;
    QStyleOptionSlider option() const;
    // Parts of the bar drawn over nothing, with the painter a widget's paint event starts with.
    QImage drawnAlone(QStyle::SubControls parts) const;
    bool coversWhole() const;
    // The groove alone; null when it leaves a pixel uncovered.
    QImage grooveOnly() const;
    // The kept groove, then the style's slider and arrows over it.
    void paintOverGroove(QPainter& p) const;
    // The bar painted over the kept groove, at, when the style's groove drawn alone there is the kept one to
    // the pixel. The window's pixels under the bar are left to be painted again.
    std::optional<Shown> overGroove(const Place& at);
    // Where the painter puts the bar on a window's image, when it only moves it there.
    std::optional<Place> place(const QPainter& p) const;
    std::optional<Shown> shown();
    void keep(const Look& look);

    bool pressed_ = false;
    Shape shape_;
    bool covers_ = false;  // whether the style covers every pixel of a bar of shape_
    Look keptLook_;
    Place keptAt_;
    QImage picture_;                   // null when none is kept
    QImage groove_;                    // the groove of a bar of shape_; null when none is kept
    std::optional<Place> checkedAt_;   // where painting over the groove was last tried
    std::optional<Place> composesAt_;  // where painting over groove_ was found to give the bar's own pixels
};

}  // namespace ui
