#pragma once

#include <QString>

namespace ui {
class Form;
}

// Mode 1 writes the form's bounds ("X0=", "Y0=", "Height=", "Width=") and one "Name=value" line per check
// box, radio button, radio group and plain edit, in creation order, into the file in the folder
// gProgramFolder names (the current folder when it is empty or no folder). The current folder does not
// change. A file that cannot be written throws. Other modes do nothing.
void FormLayoutFile(const QString& fileName, ui::Form& form, int mode);
