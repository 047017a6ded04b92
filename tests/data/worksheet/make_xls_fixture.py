#!/usr/bin/python3
# Writes used_b3_d5.xls, the worksheet fixture of the table editor's import:
# a first sheet whose used range is B3:D5, with a number of each kind, a
# date, texts and a boolean. Needs python3-xlwt (Debian); run from this
# folder: /usr/bin/python3 make_xls_fixture.py
#
# With ROWS COLS OUT it writes instead a sheet of ROWS x COLS cells, numbers
# in even columns and texts in odd ones, every other number a formula that
# doubles the number two columns to its left (the import benchmark's
# workbook; xlwt stores the empty text as the formulas' cached result).
import datetime
import sys
import xlwt

if len(sys.argv) == 4:
    rows, cols, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    book = xlwt.Workbook()
    sheet = book.add_sheet("Table")
    for r in range(rows):
        row = sheet.row(r)
        for c in range(cols):
            if c % 4 == 2:
                row.write(c, xlwt.Formula(xlwt.Utils.rowcol_to_cell(r, c - 2) + "*2"))
            else:
                row.write(c, r * cols + c + 0.5 if c % 2 == 0 else "r%dc%d" % (r, c))
    book.save(out)
    sys.exit(0)

book = xlwt.Workbook()
sheet = book.add_sheet("Table")
date = xlwt.easyxf(num_format_str="yyyy-mm-dd")
sheet.write(2, 1, 2.5)
sheet.write(2, 2, 7)
sheet.write(2, 3, 0)
sheet.write(3, 1, datetime.date(2024, 5, 17), date)
sheet.write(3, 2, "text")
sheet.write(3, 3, True)
sheet.write(4, 1, "last")
sheet.write(4, 3, -1.25)
book.add_sheet("Second").write(0, 0, "not read")
book.save("used_b3_d5.xls")
