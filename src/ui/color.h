#pragma once

#include <cstdint>

#include <QColor>

namespace ui {

// The original 32-bit colour value: 0x00BBGGRR for plain colours, 0x80000000|index or 0xFF000000|index for
// system colours. Values compare as written; rendering resolves system colours by a fixed table.
class Color {
  public:
    constexpr Color() = default;
    constexpr explicit Color(std::uint32_t value) : value_(value) {}
    static constexpr Color rgb(int r, int g, int b) {
        return Color(std::uint32_t(r & 0xFF) | (std::uint32_t(g & 0xFF) << 8) |
                     (std::uint32_t(b & 0xFF) << 16));
    }
    static Color fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

    constexpr std::uint32_t value() const { return value_; }
    constexpr bool isSystem() const { return (value_ & 0x80000000u) != 0; }
    QColor toQColor() const;
    constexpr bool operator==(const Color&) const = default;

    // System colours by their index.
    static constexpr Color system(int index) { return Color(0x80000000u | std::uint32_t(index)); }

  private:
    std::uint32_t value_ = 0;
};

namespace colors {
inline constexpr Color Black{0x000000};
inline constexpr Color Red{0x0000FF};
inline constexpr Color Blue{0xFF0000};
inline constexpr Color Fuchsia{0xFF00FF};
inline constexpr Color White{0xFFFFFF};
inline constexpr Color SkyBlue{0xF0CAA6};
inline constexpr Color LightGrey{0xF7F7F7};
inline constexpr Color FocusPink{0xE9D2FF};
inline constexpr Color Marker{0x2FFFFF};

inline constexpr Color Window = Color::system(5);
inline constexpr Color WindowText = Color::system(8);
inline constexpr Color Highlight = Color::system(13);
inline constexpr Color HighlightText = Color::system(14);
inline constexpr Color ButtonFace = Color::system(15);
inline constexpr Color ButtonText = Color::system(18);
inline constexpr Color ButtonHighlight = Color::system(20);
inline constexpr Color InfoText = Color::system(23);
inline constexpr Color InfoBackground = Color::system(24);
inline constexpr Color InactiveCaptionGradient = Color::system(28);
}  // namespace colors

}  // namespace ui
