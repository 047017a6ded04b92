// Which spreadsheet number formats show dates or times, shared by the
// ".xlsx" reader and the ".xls" reader helper (which has no Qt).
#pragma once

#include <algorithm>
#include <cstddef>

namespace orvane {

// The built-in number formats that show dates or times.
inline bool IsBuiltInDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A format code with y, m, d, h or s outside quotes and brackets. Works on
// UTF-8 or UTF-16 code units: only ASCII characters are codes.
template <class Unit>
bool IsDateFormatCodeUnits(const Unit* code, size_t size) {
  bool quoted = false;
  int bracket = 0;
  for (size_t i = 0; i < size; ++i) {
    const auto c = code[i];
    if (c == '\\' || c == '_' || c == '*') {  // the next character is shown or spaced, not a code
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '[') {
      ++bracket;
    } else if (!quoted && c == ']') {
      bracket = std::max(0, bracket - 1);
    } else if (!quoted && bracket == 0) {
      const auto l = (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
      if (l == 'y' || l == 'm' || l == 'd' || l == 'h' || l == 's') return true;
    }
  }
  return false;
}

}  // namespace orvane
