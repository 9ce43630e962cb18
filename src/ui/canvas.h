#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "ui/color.h"
#include "ui/font.h"

class QPainter;

namespace ui {

// What a cell-drawing handler paints with: it may change the brush and font colour before the default
// drawing, or draw itself.
class Canvas {
  public:
    Canvas(QPainter* painter, Color brush, Color fontColor, const Font& font)
        : painter_(painter), brush(brush), fontColor(fontColor), font(font) {}

    void fillRect(const QRect& r);
    // Text at a point, the top-left of the text.
    void textOut(int x, int y, const QString& text);
    // Text inside a rectangle with 0 left / 1 right / 2 centre alignment and a 2 px margin.
    void textRect(const QRect& r, const QString& text, int alignment);
    // A figure drawn as textRect draws it where it fits the rectangle less its margins; one wider shows a
    // row of "#" instead, never part of its digits.
    void figureRect(const QRect& r, const QString& text, int alignment);
    // Drawing with the painter itself: the canvas no longer knows what lies under its rectangle.
    QPainter* painter() const {
        under_ = QColor();
        return painter_;
    }
    // The pixels of r are already `colour` (a grid cell over the view's background): until something is drawn,
    // filling r with that colour changes nothing and is left out.
    void setUnder(const QRect& r, const QColor& colour) {
        underRect_ = r;
        under_ = colour;
    }

  private:
    QPainter* painter_;
    QRect underRect_;
    mutable QColor under_;  // invalid once anything is drawn

  public:
    Color brush;
    Color fontColor;
    Font font;
};

struct GridDrawState {
    bool selected = false;
    bool focused = false;
    bool fixed = false;
};

}  // namespace ui
