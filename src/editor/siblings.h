#pragma once

#include <QString>

#include "os/process.h"

// Sibling programs of the suite: each is started by the command the settings give for its file name, else as
// that file of the program folder by its absolute path; never through a shell or the search path.

// The file's absolute path in the program folder (the working folder).
QString siblingPath(const QString& file);
// True when the configured command's program, or else the file, exists.
bool siblingAvailable(const QString& file);
os::StartResult startSibling(const QString& file);
// The same start, into the handle the editor keeps of the program (the print program).
os::StartResult startSibling(const QString& file, os::ChildProcess& child);

// Where the program is looked for: the configured command's program, else the file in the program folder.
QString siblingLocation(const QString& file);
// The user's notice of a start that failed, naming the program as `what` calls it and where it was looked
// for; empty for a started program.
QString siblingStartFailure(const QString& what, const QString& file, os::StartResult result);

// True for an "http://" or "https://" address with a host.
bool isWebAddress(const QString& address);
