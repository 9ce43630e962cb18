#pragma once

#include <QString>

#include "ui/testing/script.h"

namespace common::testing {

// Expects the next modal showing to be the message box with a text containing textContains, and answers it
// like a user: 1 clicks "ＯＫ" or "はい &Y", 2 clicks "いいえ &N" (or the close box of a notice).
void expectMessage(ui::testing::Script& script, const QString& textContains, int answer);

}  // namespace common::testing
