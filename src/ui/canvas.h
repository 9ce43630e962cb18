#pragma once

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
    QPainter* painter() const { return painter_; }

  private:
    QPainter* painter_;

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
