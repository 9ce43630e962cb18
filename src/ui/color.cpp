#include "ui/color.h"

namespace ui {
namespace {

struct SystemColor {
    int index;
    QRgb rgb;
};

// Fixed, independent of the desktop theme.
constexpr SystemColor kSystemColors[] = {
    {5, 0xFFFFFF},  {8, 0x000000},  {13, 0x0078D7}, {14, 0xFFFFFF}, {15, 0xF0F0F0},
    {18, 0x000000}, {20, 0xFFFFFF}, {23, 0x000000}, {24, 0xFFFFE1}, {28, 0xD7E4F2},
};

}  // namespace

QColor Color::toQColor() const {
    if (isSystem()) {
        const int index = int(value_ & 0xFFFFFF);
        for (const SystemColor& s : kSystemColors)
            if (s.index == index) return QColor::fromRgb(s.rgb);
        return QColor(Qt::black);
    }
    return QColor(int(value_ & 0xFF), int((value_ >> 8) & 0xFF), int((value_ >> 16) & 0xFF));
}

}  // namespace ui
