// The table-file reader on arbitrary bytes: it refuses or decodes, and what
// it decodes keeps the file's rules (blocks inside the table).
#include <cstdint>
#include <cstdlib>

#include "render/table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvane::TableFile t;
  if (orvane::DecodeTableFile(data, size, &t) != orvane::TableFileStatus::Ok) return 0;
  for (int r = 0; r < t.rows; ++r)
    for (int c = 0; c < t.cols; ++c) {
      const auto& cell = t.At(r, c);
      if (cell.mergeDown < 0 || cell.mergeRight < 0 || r + cell.mergeDown >= t.rows || c + cell.mergeRight >= t.cols ||
          cell.text.size() > orvane::kMaxCellText)
        std::abort();
    }
  orvane::EncodeTableFile(t);
  return 0;
}
