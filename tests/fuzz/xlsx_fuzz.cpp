// The ".xlsx" reader (archive, relationships and the parts streamed through
// the XML parser) on arbitrary bytes: it always answers, and its answer is
// one the program takes: a well-formed sheet within the bounds of a table,
// or a refusal.
#include <QByteArrayView>
#include <cstdlib>
#include <string_view>

#include "render/worksheet_import.h"
#include "render/xls_wire.h"
#include "xlsreader/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string answer = orvane::ReadXlsxAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
  if (answer.size() < 5) std::abort();
  orvane::Worksheet sheet;
  const auto result =
      orvane::ParseXlsReaderAnswer(QByteArrayView(answer.data(), static_cast<qsizetype>(answer.size())), &sheet);
  // Only an answer that says so is a damaged workbook.
  if ((result.error == orvane::WorksheetError::Damaged) != (answer[4] == orvane::kXlsDamaged)) std::abort();
  if (result.error == orvane::WorksheetError::None &&
      (orvane::WorksheetTooLarge(sheet.rows, sheet.cols) ||
       sheet.cells.size() != static_cast<size_t>(sheet.rows) * static_cast<size_t>(sheet.cols)))
    std::abort();
  for (const QString& text : sheet.cells)
    if (text.size() > orvane::kXlsWireMaxCellUnits) std::abort();
  return 0;
}
