// The helper's answer (render/xls_wire.h) as both of its readers write it:
// the cells of the used range row by row, each text cut to what a table
// cell holds, the whole within the answer's text budget.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/xls_wire.h"

namespace orvane {

struct AnswerCell {
  uint8_t kind = kXlsEmpty;
  double number = 0;
  int64_t integer = 0;
  std::string text;  // UTF-8
};

// An answer of a status alone.
std::string StatusAnswer(XlsWireStatus status);
// The answer for a used range of rows x cols, given row by row in cells:
// kXlsTooLarge beyond the bounds of a table, kXlsTooMuchText when the texts,
// once cut to kXlsWireMaxCellUnits, add up to more than kXlsWireMaxTextBytes.
std::string SheetAnswer(uint64_t rows, uint64_t cols, const std::vector<AnswerCell>& cells);
// kXlsTooLarge or kXlsTooMuchText with the used range.
std::string RangeAnswer(XlsWireStatus status, uint64_t rows, uint64_t cols);

// The longest start of a UTF-8 text that is at most units UTF-16 code units,
// never between the halves of a character.
std::string_view CutUtf8(std::string_view utf8, size_t units);
void PutUtf8(uint32_t c, std::string* out);
// UTF-16 code units as UTF-8; a half of a surrogate pair alone is U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

}  // namespace orvane
