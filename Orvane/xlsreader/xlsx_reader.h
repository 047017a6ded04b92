// The ".xlsx" reader of the helper orvane_xlsreader: the first worksheet of
// an Office Open XML workbook (a ZIP archive), found through the package's
// relationships, turned into the helper's answer (render/xls_wire.h). The
// parts are read as they unpack, by a pull of the inflating entry through a
// streaming XML parser, and only what the table keeps is kept: the cells of
// the sheet, then those shared strings that its cells name. No Qt.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The whole answer for the bytes of a file, whatever they are.
std::string ReadXlsxAnswer(std::string_view file);

// "B3" (or "b3") -> row 3, column 2 (from 1); false for anything that names
// no cell of a sheet of 1048576 rows and 16384 columns.
bool ParseCellReference(std::string_view ref, int* row, int* col);

}  // namespace orvane
