// The bare engine's start, the yardstick of the program's: a program on the client library alone (no Qt,
// nothing of the program) that attaches the two databases as the program does (SYSDBA, UTF8, the embedded
// engine), reads one row, prints "ready" and detaches. It holds the installed ICU and finds it as the program
// does (db/icu_lookup.h), so the engine's start costs both the same.
//   startup_bare <local database> <shared database>
#include <unicode/uversion.h>

#include "bare_start.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    UVersionInfo icu;
    u_getVersion(icu);  // the ICU library loaded before the engine looks for it, as Qt has it in the program
    BareStart start;
    if (!start.attachAndRead(argv[1], argv[2])) return 1;
    sayReady();
    return 0;
}
