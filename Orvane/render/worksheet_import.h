// Worksheet import: the first worksheet of an ".xls" (BIFF5/BIFF8) or
// ".xlsx" workbook read as texts, for the table editor. A pure reader: no
// formula is evaluated (a formula gives its cached value), no link followed,
// no macro run. The kind of a file is decided by its first bytes, not by its
// name.
//
// Values become texts the way the table shows them: integers "%ld", other
// numbers "%f" less trailing "0" and then ".", texts as they are; booleans,
// errors, dates and times, and empty cells become empty texts.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>


namespace orvane {

class TableModel;

enum class WorksheetError {
  None,
  CannotOpen,        // missing or unreadable
  UnknownFormat,     // neither a compound document nor a ZIP archive holding a workbook
  OldFormat,         // a workbook form before BIFF5
  Protected,         // an .xls protected by a password
  NoWorksheet,       // no workbook part, no sheet, or its part is missing
  PartTooLarge,      // an XML part over 256 MiB unpacked (kXlsWireMaxPartBytes)
  BadSharedString,   // a string index outside the shared strings
  BadCellReference,  // a cell reference that names no cell of a sheet
  Damaged,           // the reader could not make sense of the file
  TooLarge,          // the used range is larger than a table may be
  TooMuchText,       // the texts of the used range exceed what an import takes (kXlsWireMaxTextBytes)
  ReaderMissing,     // the reader helper is not next to the program
  ReaderStopped,     // the reader crashed, ran out of time or memory
  Cancelled,         // the operator stopped the reader
};

// The used range from the sheet's first row and column on.
struct Worksheet {
  int rows = 0, cols = 0;
  std::vector<QString> cells;  // row-major
  const QString& At(int r, int c) const { return cells[static_cast<size_t>(r) * cols + c]; }
};

struct WorksheetResult {
  WorksheetError error = WorksheetError::None;
  int64_t usedRows = 0, usedCols = 0;  // set with TooLarge and TooMuchText
};

// Workbooks are read by the helper orvane_xlsreader in a process of its own,
// so that a hostile workbook cannot harm the program (nor make it large or
// slow), started with an argument vector, within these limits.
struct XlsReaderLimits {
  QString helper;                        // empty: XlsReaderPath()
  int timeoutMs = 10000;                 // wall time, then the helper is killed
  int64_t memoryBytes = int64_t{1} << 30;  // its address space
  // Called on the calling thread at least every kPollMs while the helper
  // runs; false stops the helper (Cancelled).
  std::function<bool()> keepWaiting;
  static constexpr int kPollMs = 50;
};

// Reads the first worksheet of the file at path, by its first bytes:
// D0 CF 11 E0 A1 B1 1A E1 as ".xls", "PK\3\4" as ".xlsx", both in the
// reader helper. A text is cut to what a table cell holds (kMaxCellText).
// Blocks the calling thread while the helper runs.
WorksheetResult ReadWorksheet(const QString& path, Worksheet* out, const XlsReaderLimits& limits = {});
// orvane_xlsreader in the folder of the running executable (never looked up
// in PATH).
QString XlsReaderPath();
// The helper run on the file, whatever its first bytes.
WorksheetResult RunWorksheetReader(const QString& path, Worksheet* out, const XlsReaderLimits& limits = {});
// The helper's answer (render/xls_wire.h), parsed strictly: anything but a
// whole, well-formed answer is Damaged.
WorksheetResult ParseXlsReaderAnswer(QByteArrayView answer, Worksheet* out);

// "%f" of value without trailing "0" characters and then "." characters.
QString FormatWorksheetNumber(double value);

// A used range that no table may hold (see kMaxTableSide, kMaxTableCells).
bool WorksheetTooLarge(int64_t rows, int64_t cols);

// The grid gets the sheet: one fixed row and column, the header numbers, and
// every cell red on black, centred, with its text (at least 1 x 1).
void ImportWorksheetToGrid(TableModel& grid, const Worksheet& sheet);

}  // namespace orvane
