#include "ui/canvas.h"

#include <QPainter>

namespace ui {

void Canvas::fillRect(const QRect& r) {
    if (painter_) painter_->fillRect(r, brush.toQColor());
}

void Canvas::textOut(int x, int y, const QString& text) {
    if (!painter_) return;
    painter_->setFont(font.toQFont());
    painter_->setPen(fontColor.toQColor());
    painter_->drawText(QRect(x, y, 10000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void Canvas::textRect(const QRect& r, const QString& text, int alignment) {
    // An empty text draws nothing; most cells of a sheet are empty.
    if (!painter_ || text.isEmpty()) return;
    painter_->setFont(font.toQFont());
    painter_->setPen(fontColor.toQColor());
    const Qt::Alignment h = alignment == 1   ? Qt::AlignRight
                            : alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    painter_->save();
    painter_->setClipRect(r);
    painter_->drawText(r.adjusted(2, 0, -2, 0), h | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter_->restore();
}

}  // namespace ui
