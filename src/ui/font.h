#pragma once

#include <QFont>
#include <QString>

#include "ui/color.h"

namespace ui {

// A font as the program names it. The family is kept as written and substituted at render time.
class Font {
  public:
    Font() = default;
    Font(const QString& family, int pixelHeight) : family_(family), pixelHeight_(pixelHeight) {}
    static Font points(const QString& family, int pointSize);

    const QString& family() const { return family_; }
    void setFamily(const QString& f) { family_ = f; }
    // Pixel height of the characters; points convert at 96 dpi.
    int pixelHeight() const { return pixelHeight_; }
    void setPixelHeight(int px) { pixelHeight_ = px; }
    int pointSize() const { return (pixelHeight_ * 72 + 48) / 96; }
    void setPointSize(int pt) { pixelHeight_ = (pt * 96 + 36) / 72; }
    bool bold() const { return bold_; }
    void setBold(bool b) { bold_ = b; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    // "ＭＳ 明朝" and "ＭＳ ゴシック": measured by CP932 bytes.
    bool fixedPitch() const;
    static QString substitute(const QString& family);
    QFont toQFont() const;

    bool operator==(const Font&) const = default;

  private:
    QString family_ = QStringLiteral("Tahoma");
    int pixelHeight_ = 11;
    bool bold_ = false;
    Color color_ = Color::system(8);
};

}  // namespace ui
