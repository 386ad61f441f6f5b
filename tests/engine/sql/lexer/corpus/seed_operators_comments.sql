a<>b||c-1 /* block
 comment */ x--line
y <= 12.5E+3 >= ?