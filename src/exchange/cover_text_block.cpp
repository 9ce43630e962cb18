#include "exchange/cover_text_block.h"

#include <stdexcept>
#include <variant>
#include <vector>

#include "editor/form1.h"

namespace exchange {

namespace {

// A control of the block: an edit or box by its text, the view key by its caption.
using Slot = std::variant<ui::Edit*, ui::ComboBox*, ui::SpeedButton*>;

std::vector<Slot> slots(const TForm1& f, bool longForm) {
    std::vector<Slot> s{f.E_MITU_NO,        f.E_K_NO,     f.NEN01,        f.TUKI01,        f.HI01,
                        f.E_TOKUISAKI_NAME, f.E_TC,       f.E_KOUJI_NAME, f.E_KOUJI_BASYO, f.E_YUKOUKIGEN,
                        f.E_BIKOU1,         f.E_BIKOU2,   f.E_EIGYOU,     f.E_TANTOUCD_1,  f.E_SEKISAN,
                        f.E_TANTOUCD_2,     f.E_KIN_00,   f.E_KIN_01,     f.E_KIN_02,      f.E_KIN_03,
                        f.E_KIN_04,         f.E_ZEI_RITU, f.E_KIN_05,     f.E_ARARI,       f.E_RIEKIRITU,
                        f.ComboBox1,        f.ComboBox3,  f.SB09};
    if (longForm)
        s.insert(s.end(), {f.E_BIKOU3,  f.E_BIKOU4,  f.E_BIKOU5,  f.E_BIKOU6,  f.E_BIKOU7,  f.E_BIKOU8,
                           f.E_BIKOU9,  f.E_BIKOU10, f.E_BIKOU11, f.E_BIKOU12, f.E_BIKOU13, f.E_BIKOU14,
                           f.E_BIKOU15, f.E_BIKOU16, f.E_BIKOU17, f.E_BIKOU18, f.E_BIKOU19, f.E_BIKOU20,
                           f.E_BIKOU21, f.E_BIKOU22, f.E_BIKOU23, f.E_BIKOU24, f.E_BIKOU25, f.E_BIKOU26});
    return s;
}

QString textOf(const Slot& slot) {
    if (auto* e = std::get_if<ui::Edit*>(&slot)) return (*e)->text();
    if (auto* c = std::get_if<ui::ComboBox*>(&slot)) return (*c)->text();
    return std::get<ui::SpeedButton*>(slot)->caption();
}

void setTextOf(const Slot& slot, const QString& text) {
    if (auto* e = std::get_if<ui::Edit*>(&slot))
        (*e)->setText(text);
    else if (auto* c = std::get_if<ui::ComboBox*>(&slot))
        (*c)->setText(text);
    else
        std::get<ui::SpeedButton*>(slot)->setCaption(text);
}

// One text, one line: a line break would shift every later line of the file.
QString oneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace

bool isLongFormPath(const QString& path) { return path.contains(QStringLiteral(".MIZ"), Qt::CaseSensitive); }

QStringList CoverTextBlock(const TForm1& form, bool longForm) {
    QStringList lines;
    for (const Slot& slot : slots(form, longForm)) lines << oneLine(textOf(slot));
    return lines;
}

void setCoverFromTextBlock(TForm1& form, const QStringList& lines) {
    if (lines.size() != kCoverLinesShort && lines.size() != kCoverLinesLong)
        throw std::logic_error("a cover block has 28 or 52 lines");
    const std::vector<Slot> s = slots(form, lines.size() == kCoverLinesLong);
    for (size_t i = 0; i < s.size(); ++i) setTextOf(s[i], lines[static_cast<qsizetype>(i)]);
}

}  // namespace exchange
