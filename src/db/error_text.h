#pragma once

#include <QString>

#include "db/error.h"

namespace db {

// What the user has on screen when a failure is told. A running editor keeps it, and the sentences of
// failures that could make the user fear for it say so; a start-up that fails has shown nothing yet.
enum class Screen { Kept, Empty };

// The one mapping from engine failures to what a user reads: a Japanese sentence in the user's terms. The
// error display (ui::errorMessage) puts it first and the engine's text below it.
//
// `label` is the user's name of the value concerned (a grid's column title, a field's label); when it is
// empty the error's own fieldLabel(), then its field() name, is used.
QString userMessage(const Error& e, const QString& label = {}, Screen screen = Screen::Kept);

// A database or server that cannot be reached, or a connection lost on the way.
bool isConnectionFailure(const Error& e);
// A write of the engine on the database's file that failed (a full disk, a file made read-only): the file
// is open and reachable.
bool isFailedWrite(const Error& e);
// A file that opens but is no database this engine reads: damaged (cut short, a page overwritten), not a
// database at all (a text, an empty file), or of another on-disk version.
bool isDamagedFile(const Error& e);
// A row whose key is there already (for a schema statement: the catalogue holds what it would add).
bool isDuplicateKey(const Error& e);

// The sentence for a character the database cannot store; typing and pasting refuse such a character with
// the same sentence. An empty label leaves the field out.
QString unstorableCharacterMessage(const QString& character, const QString& label);

// The sentence for a text that does not read as the kind of value its field takes (letters in a quantity);
// a number edit refuses such a text with the same sentence. An empty label leaves the field out.
QString unreadableValueMessage(ValueKind kind, const QString& label);

}  // namespace db
