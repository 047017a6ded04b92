// The .xlsx reader on arbitrary files: it reads or refuses, never beyond
// the bounds of a table.
#include <cstdlib>

#include "render/worksheet_import.h"
#include "worksheet_fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvane::Worksheet sheet;
  const auto result = orvane::ReadXlsxWorksheet(FuzzInputFile(data, size, ".xlsx"), &sheet);
  if (result.error == orvane::WorksheetError::None &&
      (orvane::WorksheetTooLarge(sheet.rows, sheet.cols) ||
       sheet.cells.size() != static_cast<size_t>(sheet.rows) * static_cast<size_t>(sheet.cols)))
    std::abort();
  return 0;
}
