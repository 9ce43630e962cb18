#include "ui/canvas.h"

#include <algorithm>
#include <list>
#include <memory>
#include <unordered_map>

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace ui {
namespace {

// A grid draws the same few texts (units, rates, amounts, names) in every paint, and QPainter::drawText with a
// rectangle lays its text out at each call. The layouts are kept for the painter's font and drawn the way
// drawText draws one line: the line's width and height place it in the rectangle, and the rectangle clips it
// only when the text overflows it. A text drawText would treat otherwise (more than one line, a text or painter
// right to left, decorations drawn after the line, length variants) goes to drawText itself.
class CellTextLayouts {
  public:
    // The text in the cell less 2 px at each side, clipped to the cell.
    void draw(QPainter& p, const QRect& cell, Qt::Alignment flags, const QString& text) {
        const QRectF r = cell.adjusted(2, 0, -2, 0);
        const Laid* laid = laidFor(p, text);
        if (!laid) {
            p.save();
            p.setClipRect(cell);
            p.drawText(r, flags | Qt::TextSingleLine, text);
            p.restore();
            return;
        }
        const qreal yoff = flags & Qt::AlignBottom    ? r.height() - laid->height
                           : flags & Qt::AlignVCenter ? (r.height() - laid->height) / 2
                                                      : 0;
        const qreal boundsX = flags & Qt::AlignRight     ? r.width() - laid->width
                              : flags & Qt::AlignHCenter ? (r.width() - laid->width) / 2
                                                         : 0;
        const qreal lineX = flags & Qt::AlignRight     ? r.width() - laid->advance
                            : flags & Qt::AlignHCenter ? (r.width() - laid->advance) / 2
                                                       : 0;
        const QPointF at(r.x() + lineX, r.y() + yoff);
        // The cell's clip only where the glyphs reach out of it, the text's own where its line overflows.
        const bool cellClip = !QRectF(cell).contains(laid->ink.translated(at));
        const bool textClip = !r.contains(QRectF(r.x() + boundsX, r.y() + yoff, laid->width, laid->height));
        if (cellClip || textClip) p.save();
        if (cellClip) p.setClipRect(cell);
        if (textClip) p.setClipRect(r, Qt::IntersectClip);
        laid->layout->lineAt(0).draw(&p, at);
        if (cellClip || textClip) p.restore();
    }

    // Whether the text fits the cell less 2 px at each side, where draw puts it: drawn whole, not clipped.
    bool fits(QPainter& p, const QRect& cell, const QString& text) {
        const qreal room = cell.width() - 4;
        if (const Laid* laid = laidFor(p, text)) return laid->width <= room;
        return QFontMetricsF(p.font(), p.device()).horizontalAdvance(text) <= room;
    }

  private:
    struct Laid {
        std::unique_ptr<QTextLayout> layout;
        qreal width = 0;
        qreal height = 0;
        qreal advance = 0;
        QRectF ink;  // where the glyphs draw, from the line's top left, with a margin for their edges
    };

    // The texts of one font as one painter draws them.
    struct FontLayouts {
        QFont font;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int dpiX = 0;
        int dpiY = 0;
        std::unordered_map<QString, Laid> laid;
    };
    // More than the texts the sheet pages show at a time (a layout takes one or two kB), in the few fonts
    // their columns take; past this many a font's layouts are made again from the start.
    static constexpr size_t kKept = 1000;
    static constexpr size_t kFonts = 3;

    FontLayouts& layoutsOf(const QFont& font, Qt::LayoutDirection direction, int dpiX, int dpiY) {
        // The fonts used last come first.
        for (auto f = fonts_.begin(); f != fonts_.end(); ++f) {
            if (f->font == font && f->direction == direction && f->dpiX == dpiX && f->dpiY == dpiY) {
                fonts_.splice(fonts_.begin(), fonts_, f);
                return fonts_.front();
            }
        }
        if (fonts_.size() == kFonts) fonts_.pop_back();
        FontLayouts& f = fonts_.emplace_front();
        f.font = font;
        f.direction = direction;
        f.dpiX = dpiX;
        f.dpiY = dpiY;
        return f;
    }

    // The text's kept layout in the painter's font; null for a text drawText draws itself.
    const Laid* laidFor(QPainter& p, const QString& text) {
        const QFont& font = p.font();
        const Qt::LayoutDirection direction = p.layoutDirection();
        if (direction == Qt::RightToLeft || font.underline() || font.overline() || font.strikeOut()) return nullptr;
        return layoutOf(p, font, direction, text);
    }

    const Laid* layoutOf(QPainter& p, const QFont& font, Qt::LayoutDirection direction, const QString& text) {
        const QPaintDevice* device = p.device();
        auto& laidOut = layoutsOf(font, direction, device ? device->logicalDpiX() : 0,
                                  device ? device->logicalDpiY() : 0)
                            .laid;
        if (auto it = laidOut.find(text); it != laidOut.end()) return it->second.layout ? &it->second : nullptr;
        if (laidOut.size() >= kKept) laidOut.clear();
        Laid& laid = laidOut[text];
        if (text.contains(QChar(0x9c)) || (direction == Qt::LayoutDirectionAuto && text.isRightToLeft()))
            return nullptr;  // kept empty: drawText draws it
        // As drawText on one line: breaks and tabs are spaces, the line as wide as it gets.
        QString shown = text;
        for (QChar& c : shown)
            if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
        auto layout = std::make_unique<QTextLayout>(shown, font);
        layout->setCacheEnabled(true);
        QTextOption option;
        option.setTextDirection(direction);
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid()) line.setLineWidth(0x01000000);
        const bool oneLine = line.isValid() && !layout->createLine().isValid();
        layout->endLayout();
        if (!oneLine) return nullptr;
        line = layout->lineAt(0);
        laid.width = line.naturalTextWidth();
        laid.height = line.ascent() + line.descent();
        laid.advance = line.horizontalAdvance();
        for (const QGlyphRun& run : layout->glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                laid.ink |= font.boundingRect(glyphs[i]).translated(positions[i]);
        }
        laid.ink.adjust(-2, -2, 2, 2);
        laid.layout = std::move(layout);
        return &laid;
    }

    std::list<FontLayouts> fonts_;
};

CellTextLayouts& cellTextLayouts() {
    static CellTextLayouts layouts;
    return layouts;
}

}  // namespace

void Canvas::fillRect(const QRect& r) {
    if (!painter_) return;
    const QColor colour = brush.toQColor();
    const bool same = under_.isValid() && r == underRect_ && colour == under_;
    under_ = QColor();
    if (!same) painter_->fillRect(r, colour);
}

void Canvas::textOut(int x, int y, const QString& text) {
    if (!painter_) return;
    under_ = QColor();
    painter_->setFont(font.toQFont());
    painter_->setPen(fontColor.toQColor());
    painter_->drawText(QRect(x, y, 10000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void Canvas::textRect(const QRect& r, const QString& text, int alignment) {
    // An empty text draws nothing; most cells of a sheet are empty.
    if (!painter_ || text.isEmpty()) return;
    under_ = QColor();
    painter_->setFont(font.toQFont());
    painter_->setPen(fontColor.toQColor());
    const Qt::Alignment h = alignment == 1   ? Qt::AlignRight
                            : alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    cellTextLayouts().draw(*painter_, r, h | Qt::AlignVCenter, text);
}

void Canvas::figureRect(const QRect& r, const QString& text, int alignment) {
    if (!painter_ || text.isEmpty()) return;
    painter_->setFont(font.toQFont());
    if (cellTextLayouts().fits(*painter_, r, text)) {
        textRect(r, text, alignment);
        return;
    }
    // As a spreadsheet marks a number wider than its cell: as many "#" as the cell holds, at least one.
    const qreal mark =
        QFontMetricsF(painter_->font(), painter_->device()).horizontalAdvance(QLatin1Char('#'));
    int n = mark > 0 ? int((r.width() - 4) / mark) : 1;
    while (n > 1 && !cellTextLayouts().fits(*painter_, r, QString(n, QLatin1Char('#')))) --n;
    textRect(r, QString(std::max(n, 1), QLatin1Char('#')), alignment);
}

}  // namespace ui
