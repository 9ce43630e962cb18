// A cell's text is drawn as QPainter::drawText draws one line in the cell less 2 px at each side, clipped to
// the cell: the same pixels whatever was drawn before it in which font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include "ui/canvas.h"
#include "ui/font.h"
#include "ui/testing/harness.h"

namespace {

struct Cell {
    QString text;
    QRect rect;
    int alignment;
};

// Texts a sheet shows and those drawText treats apart: spaces at either end, tabs and line breaks, ampersands,
// texts wider or taller than their cell or just as tall, full-width, half-width katakana, and marks that reach
// above and below the line, stacked out of the cell.
QList<Cell> cells() {
    const QStringList texts = {
        QStringLiteral("1,250"),
        QStringLiteral("20.00%"),
        QStringLiteral(u"材料 2 ｶﾀｶﾅ 規格"),
        QStringLiteral(u"W300×H200"),
        QStringLiteral("m"),
        QStringLiteral("  lead and trail  "),
        QStringLiteral("a\tb\nc\rd"),
        QStringLiteral("R&D && co"),
        QStringLiteral(u"ｶﾞｷﾞ e\u0301 ー－―"),
        QStringLiteral(u"名称が長くてセルの幅に収まらない名称が長くてセルの幅に収まらない"),
        QStringLiteral(u"小計"),
        QStringLiteral(" "),
        QStringLiteral(u"\u00c5\u022c j\u0303 gy\u0332"),
        QStringLiteral(u"a\u0301\u0301\u0301\u0301\u0301\u0301 b\u0323\u0323\u0323\u0323\u0323\u0323"),
    };
    const QList<QRect> rects = {QRect(0, 0, 90, 18), QRect(0, 0, 40, 18), QRect(0, 0, 120, 9),
                                QRect(0, 0, 70, 31), QRect(0, 0, 3, 18),  QRect(0, 0, 60, 15),
                                QRect(0, 0, 60, 16), QRect(0, 0, 60, 17)};
    QList<Cell> all;
    for (const QString& t : texts)
        for (const QRect& r : rects)
            for (int alignment : {0, 1, 2}) all.push_back({t, r, alignment});
    return all;
}

QList<ui::Font> fonts() {
    ui::Font bold(QStringLiteral("Tahoma"), 12);
    bold.setBold(true);
    return {ui::Font(QStringLiteral("Tahoma"), 11), ui::Font(QStringLiteral(u"ＭＳ ゴシック"), 16), bold,
            ui::Font::points(QStringLiteral(u"ＭＳ Ｐゴシック"), 9)};
}

constexpr int kColumns = 12;

QRect placed(const Cell& c, int i) {
    return c.rect.translated(4 + (i % kColumns) * 130, 4 + (i / kColumns) * 36);
}

QImage blank() {
    QImage image(4 + kColumns * 130, 8 + (int(cells().size()) / kColumns + 1) * 36, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The cells of one font as drawText draws them.
QImage drawnByQt(const ui::Font& font) {
    QImage image = blank();
    QPainter p(&image);
    const QList<Cell> all = cells();
    for (int i = 0; i < all.size(); ++i) {
        const QRect r = placed(all[i], i);
        p.fillRect(r, ui::colors::SkyBlue.toQColor());
        p.setFont(font.toQFont());
        p.setPen(Qt::black);
        const Qt::Alignment h = all[i].alignment == 1   ? Qt::AlignRight
                                : all[i].alignment == 2 ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
        p.save();
        p.setClipRect(r);
        p.drawText(r.adjusted(2, 0, -2, 0), h | Qt::AlignVCenter | Qt::TextSingleLine, all[i].text);
        p.restore();
    }
    return image;
}

// The same cells through the canvas, each cell drawn `times` times over.
QImage drawnByCanvas(const ui::Font& font, int times) {
    QImage image = blank();
    QPainter p(&image);
    const QList<Cell> all = cells();
    for (int i = 0; i < all.size(); ++i) {
        ui::Canvas canvas(&p, ui::colors::SkyBlue, ui::colors::Black, font);
        const QRect r = placed(all[i], i);
        canvas.fillRect(r);
        for (int n = 0; n < times; ++n) canvas.textRect(r, all[i].text, all[i].alignment);
    }
    return image;
}

QStringList differing(const QImage& a, const QImage& b) {
    QStringList names;
    const QList<Cell> all = cells();
    for (int i = 0; i < all.size(); ++i) {
        const QRect r = placed(all[i], i);
        if (a.copy(r) != b.copy(r))
            names << QStringLiteral("\"%1\" %2x%3 alignment %4")
                         .arg(all[i].text)
                         .arg(r.width())
                         .arg(r.height())
                         .arg(all[i].alignment);
    }
    if (names.isEmpty() && a != b) names << QStringLiteral("outside the cells");
    return names;
}

// The application the fonts need.
class CanvasText : public ::testing::Test {
    ui::testing::Harness h;
};

TEST_F(CanvasText, DrawsEveryCellAsQtDrawsItsLineInEveryFont) {
    for (const ui::Font& font : fonts()) {
        SCOPED_TRACE(font.family().toStdString() + " " + std::to_string(font.pixelHeight()));
        const QImage expected = drawnByQt(font);
        // Twice: the first draw lays the texts out, the second draws them as laid out before.
        EXPECT_EQ(differing(drawnByCanvas(font, 1), expected), QStringList());
        EXPECT_EQ(differing(drawnByCanvas(font, 1), expected), QStringList());
    }
}

TEST_F(CanvasText, ATextDrawnInTurnsInTwoFontsKeepsEachFontsPixels) {
    const QList<ui::Font> all = fonts();
    const QImage small = drawnByQt(all[0]);
    const QImage large = drawnByQt(all[1]);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(differing(drawnByCanvas(all[1], 1), large), QStringList());
        EXPECT_EQ(differing(drawnByCanvas(all[0], 1), small), QStringList());
    }
}

}  // namespace
