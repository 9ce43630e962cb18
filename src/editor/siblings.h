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

// True for an "http://" or "https://" address with a host.
bool isWebAddress(const QString& address);
