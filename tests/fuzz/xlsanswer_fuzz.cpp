// The parser of the .xls reader helper's answer on arbitrary bytes: it
// takes a whole, well-formed answer or refuses, never beyond the bounds of
// a table.
#include <QByteArrayView>
#include <cstdlib>

#include "render/worksheet_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvane::Worksheet sheet;
  const auto result =
      orvane::ParseXlsReaderAnswer(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), &sheet);
  if (result.error == orvane::WorksheetError::None &&
      (orvane::WorksheetTooLarge(sheet.rows, sheet.cols) ||
       sheet.cells.size() != static_cast<size_t>(sheet.rows) * static_cast<size_t>(sheet.cols)))
    std::abort();
  return 0;
}
