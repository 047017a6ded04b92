// The ".xls" reader of the helper orvane_xlsreader: the first worksheet of a
// BIFF5 or BIFF8 workbook inside an OLE2 compound file, with the cached
// results of formulas, turned into the helper's answer (render/xls_wire.h).
// No Qt, no library beyond the C++ one and iconv: it runs in a process of
// its own, and fuzzed on its own.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The whole answer for the bytes of a file, whatever they are.
std::string ReadXlsAnswer(std::string_view file);

}  // namespace orvane
