#!/usr/bin/python3
# Writes used_b3_d5.xls, the worksheet fixture of the table editor's import:
# a first sheet whose used range is B3:D5, with a number of each kind, a
# date, texts and a boolean. Needs python3-xlwt (Debian); run from this
# folder: /usr/bin/python3 make_xls_fixture.py
import datetime
import xlwt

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
