// Members of TForm1 for the lookup dialogs; included inside the class body by editor/form1.h.
