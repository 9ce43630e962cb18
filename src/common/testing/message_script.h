#pragma once

#include <QString>

#include "ui/testing/script.h"

namespace common::testing {

// Expects the next modal showing to be the message box with a text containing textContains, and answers it
// like a user: 1 clicks "ＯＫ" or "はい &Y", 2 clicks "いいえ &N" (or the close box of a notice).
void expectMessage(ui::testing::Script& script, const QString& textContains, int answer);

// A line of a box as a Japanese user reads it: it holds Japanese and does not begin with a Latin letter
// (an engine's or a library's English reason).
bool readsJapanese(const QString& line);

}  // namespace common::testing
