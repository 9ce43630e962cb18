// Members of TForm1 for the material catalogue; included inside the class body by app/form1.h.
