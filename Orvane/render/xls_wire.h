// What the worksheet reader helper (orvane_xlsreader, for ".xls" and
// ".xlsx") writes to its standard output, all numbers little-endian:
//
//   "OXR1"  u8 status
//   status kXlsOk:        u32 rows, u32 cols, then rows x cols cells, row by
//                         row, each a u8 kind and its value:
//                           kXlsEmpty   nothing
//                           kXlsInt     i64
//                           kXlsDouble  f64 (IEEE 754 bits)
//                           kXlsText    u32 byte count, UTF-8 bytes
//   status kXlsTooLarge,
//   kXlsTooMuchText:      u32 rows, u32 cols (the used range)
//   other statuses:       nothing
//
// and nothing after that. The program parses it strictly; anything else is a
// damaged answer. No Qt here: the helper is a plain program.
#pragma once

#include <cstdint>

namespace orvane {

inline constexpr char kXlsWireMagic[4] = {'O', 'X', 'R', '1'};

enum XlsWireStatus : uint8_t {
  kXlsOk = 0,
  kXlsDamaged = 1,
  kXlsProtected = 2,
  kXlsOldFormat = 3,
  kXlsNoWorksheet = 4,
  kXlsTooLarge = 5,
  kXlsNotWorkbook = 6,  // a compound file without a workbook stream, a ZIP archive without a workbook part
  kXlsTooMuchText = 7,  // the texts of the used range exceed kXlsWireMaxTextBytes
  kXlsPartTooLarge = 8,  // an ".xlsx" part unpacks to more than kXlsWireMaxPartBytes
  kXlsBadSharedString = 9,
  kXlsBadCellReference = 10,
};

enum XlsWireKind : uint8_t { kXlsEmpty = 0, kXlsInt = 1, kXlsDouble = 2, kXlsText = 3 };

// The largest table (the same bounds as kMaxTableSide and kMaxTableCells):
// the helper sends no cells of a larger used range.
inline constexpr int64_t kXlsWireMaxSide = 65535;
inline constexpr int64_t kXlsWireMaxCells = 999 * 999;

// A cell's text is cut to what a table cell holds (kMaxCellText UTF-16 code
// units), and the texts of one answer add up to at most this many bytes, so
// that the program's side stays small whatever the workbook holds.
inline constexpr int64_t kXlsWireMaxCellUnits = 511;
inline constexpr int64_t kXlsWireMaxTextBytes = int64_t{32} << 20;
// The most an ".xlsx" part may unpack to.
inline constexpr int64_t kXlsWireMaxPartBytes = int64_t{256} << 20;

inline bool XlsWireTooLarge(int64_t rows, int64_t cols) {
  return rows > kXlsWireMaxSide || cols > kXlsWireMaxSide || rows * cols > kXlsWireMaxCells;
}

}  // namespace orvane
