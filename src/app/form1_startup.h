// Members of TForm1 for the start-up's database work; included inside the class body by app/form1.h.
