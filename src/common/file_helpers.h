#pragma once

#include <QString>

#include "os/line_list.h"

// File and folder helpers over the os layer; names are the program's own ("..\LOCAL\mitumori"), resolved
// case-insensitively against the current folder.

// The file's length in bytes; 0 when it is missing, empty or cannot be read.
int FileSizeOf(const QString& path);

// Creates the folder and its missing parents: 0 when it was created, 1 when not (it existed already, could
// not be created, or its nearest existing ancestor lies more than 11 levels up).
int ForceFolder(const QString& path);

// Makes the folder current: 0 on success, -1 on failure with the current folder unchanged. A trailing
// separator makes no difference; there are no drives to change.
int ChangeDriveAndFolder(const QString& path);

// The shared database named on line 1 of NET.TXT. Throws std::runtime_error with the message for the user
// when the file names none or the name holds a control character (a NUL from a damaged file would reach the
// path and the engine cut or mangled).
QString sharedDatabaseName(const text::LineList& net);

// The lines of a file the user chose to read in (a material list, a transfer file, a lines file), as
// text::LineList reads it. A file without a byte-order mark that holds no Shift-JIS text, or Shift-JIS text
// cut inside its last character (text::LineList::fault), throws std::runtime_error with the message for the
// user, which says what is wrong with the file and, for another encoding, how to save it so that it reads;
// nothing else is read from it.
text::LineList ReadUserTextFile(const QString& path);
