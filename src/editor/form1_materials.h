// Members of TForm1 for the material catalogue; included inside the class body by editor/form1.h.

// Shift+F1 "歩掛登録" on the breakdown and detail pages: the lines of the sheet shown become the block of
// their compound parent line (KAMOKU 777) in the labour-rate master.
void registerCompoundBlock();
