#include "common/amount_box.h"

#include "common/number_text.h"
#include "ui/edit.h"
#include "ui/measure.h"

namespace {

// A line edit's frame and text margins on both sides.
constexpr int kFrame = 8;

}  // namespace

int wholeAmountWidth(const ui::Font& font) {
    return ui::measure::width(QStringLiteral("-999,999,999,999,999"), font) + kFrame;
}

QString tooLargeAmountText() { return QStringLiteral(u"金額が大きすぎます"); }

void sayWhenAmountTooLarge(ui::Edit& box) {
    box.setShownInPlace([](const QString& text) {
        return withinLargestNumber(TextToNumber(text)) ? QString() : tooLargeAmountText();
    });
}
