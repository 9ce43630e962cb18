// The harnesses run the file readers without the editor: with no editor form, a reader names a column by
// the title a sheet view gives it, as the program does before its editor is made.
#include "editor/form1.h"

TForm1* Form1 = nullptr;
