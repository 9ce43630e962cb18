#pragma once

#include <QString>

// Answers a yes/no question with yes without showing it; callers treat non-zero as yes.
int DiscardText(const QString& question, int option);
