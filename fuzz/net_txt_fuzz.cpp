// NET.TXT, whose first line names the shared database: any file gives a name or a clear refusal, and a
// name given holds no control character and resolves as a path or goes to a server unchanged.
#include <stdexcept>

#include "common/file_helpers.h"
#include "fuzz_support.h"
#include "os/line_list.h"
#include "os/path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    text::LineList net;
    try {
        net.load(fuzzsupport::asFile("NET.TXT", fuzzsupport::bytes(data, size)));
    } catch (const std::runtime_error&) {
        return 0;
    }
    QString name;
    try {
        name = sharedDatabaseName(net);
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (QChar c : name) fuzzsupport::require(c.unicode() >= 0x20);
    if (!os::Path::isServerName(name)) (void)os::Path::resolve(name);
    return 0;
}
