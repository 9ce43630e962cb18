// Number texts: the strict and the forgiving reader, whole numbers and format patterns take any text, and
// every number the program writes reads back as the same number.
#include <cmath>
#include <cstring>

#include "common/number_text.h"
#include "fuzz_support.h"
#include "os/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString t = QString::fromUtf8(fuzzsupport::bytes(data, size));
    const std::optional<double> strict = text::strToFloat(t);
    if (strict) fuzzsupport::require(std::isfinite(*strict));
    const double loose = TextToNumber(t);
    fuzzsupport::require(std::isfinite(loose));
    (void)text::toIntStrict(t);

    // The first eight bytes as a double: written, read back by both readers, written again.
    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        const QString written = text::floatToStr(v);
        if (std::isfinite(v)) {
            const std::optional<double> back = text::strToFloat(written);
            fuzzsupport::require(back.has_value() && text::floatToStr(*back) == written);
            fuzzsupport::require(text::floatToStr(TextToNumber(written)) == written);
        }
        // The rest of the input as a pattern for that value.
        (void)text::formatFloat(QString::fromUtf8(fuzzsupport::bytes(data + 8, size - 8)), v);
        (void)RoundFraction(v, -1, 100);
    }
    return 0;
}
