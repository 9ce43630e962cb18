#pragma once

#include <QString>

namespace ui {
class Form;
}

// Empties every plain edit of the form whose name lacks "_SYS_", formats the kept ones by the parts of their
// names ("E_KAZU_", "E_KAZU1_".."E_KAZU3_"), and right-aligns "NEN" (at most 4 typed characters) and "_RITU"
// edits. Each change runs the edit's change handler; a failure ends the walk silently.
void PrepareFormEdits(ui::Form& form);

// Answers a yes/no question with yes without showing it; callers treat non-zero as yes.
int DiscardText(const QString& question, int option);
