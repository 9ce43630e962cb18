#pragma once

#include <QString>

namespace testsupport {

// Ways a database file is found damaged, each made in place on a copy of a prepared database (a page is
// 8 KB; page 3 of a prepared database is a pointer page the engine reads at every attach).
enum class Damage {
    HeaderZeroed,         // the header page zeroed: "not a valid database"
    NewerVersion,         // the header names an on-disk version this engine does not read
    CutToHalf,            // the file truncated to half its size: a read finds fewer bytes than a page
    PageZeroed,           // page 3 zeroed: a page of the wrong type
    PageOverwritten,      // page 3 overwritten with other bytes: its flags read as an encrypted page
    PageBodyOverwritten,  // page 3 overwritten after its header: the engine's consistency check fails
    ShortText,            // the file replaced by a short text
    LongText,             // the file replaced by a text of several pages
    Emptied,              // the file emptied
};

// Damages the file at `path` (a database file, or any file for the damages that replace it). Throws when
// the file cannot be written.
void damageFile(const QString& path, Damage how);

}  // namespace testsupport
