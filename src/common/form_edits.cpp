#include "common/form_edits.h"

int DiscardText(const QString&, int) { return 1; }
