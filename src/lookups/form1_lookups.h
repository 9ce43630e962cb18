// Members of TForm1 for the lookup dialogs; included inside the class body by app/form1.h.
