// Line-list files (CP932, or UTF-8 and UTF-16 after a byte-order mark), as the program reads every text file
// it is given: any bytes load or raise, what is found wrong with the text agrees with its bytes, and lines
// that can be written back read back the same.
#include <stdexcept>

#include "fuzz_support.h"
#include "os/cp932.h"
#include "os/line_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzzsupport::bytes(data, size);
    text::LineList list;
    try {
        list.load(fuzzsupport::asFile("LINES.TXT", input));
    } catch (const std::runtime_error&) {
        return 0;
    }
    // A text found without fault decoded whole; one cut inside its last character decodes whole without its
    // last byte, and has no line end.
    using Fault = text::LineList::Fault;
    fuzzsupport::require(list.fault() != Fault::None || list.badBytes() == 0);
    if (list.fault() == Fault::CutInCharacter) {
        fuzzsupport::require(!list.lastLineEnded() && list.badBytes() == 1);
        text::LineList shorter;
        shorter.load(fuzzsupport::asFile("SHORTER.TXT", input.chopped(1)));
        fuzzsupport::require(shorter.badBytes() == 0);
    }
    int bad = 0;
    const QString decoded = text::Cp932::decode(input, &bad);
    fuzzsupport::require(bad >= 0 && bad <= input.size());
    fuzzsupport::require(text::Cp932::byteLength(decoded) >= 0);
    try {
        const QString again = fuzzsupport::folder().filePath("AGAIN.TXT");
        list.save(again);
        fuzzsupport::require(text::LineList::fromFile(again).lines() == list.lines());
    } catch (const std::runtime_error&) {
        // A character CP932 cannot hold (a byte that did not decode) is refused before anything is written.
    }
    return 0;
}
