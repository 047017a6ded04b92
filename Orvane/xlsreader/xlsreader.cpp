// orvane_xlsreader <file>: reads the first worksheet of an ".xls" workbook
// with libfreexl and writes its cells to standard output (see
// render/xls_wire.h). The program runs it for every ".xls" it imports, with
// limits on time and memory, so that a workbook that upsets the library
// ends this process and not the program. Exit status 0 when an answer was
// written, 2 on bad arguments or a failed write.
#include <freexl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/bytes.h"
#include "render/xls_wire.h"

namespace {

using namespace orvane;

std::string g_out;

void Put8(uint8_t v) { g_out.push_back(static_cast<char>(v)); }
void Put32(uint32_t v) {
  uint8_t b[4];
  plat::PutLE32(b, v);
  g_out.append(reinterpret_cast<const char*>(b), sizeof b);
}
void Put64(uint64_t v) {
  uint8_t b[8];
  plat::PutLE64(b, v);
  g_out.append(reinterpret_cast<const char*>(b), sizeof b);
}

bool Flush() {
  size_t done = 0;
  while (done < g_out.size()) {
    const size_t n = std::fwrite(g_out.data() + done, 1, g_out.size() - done, stdout);
    if (n == 0) return false;
    done += n;
  }
  g_out.clear();
  return std::fflush(stdout) == 0;
}

void Status(XlsWireStatus s) {
  g_out.append(kXlsWireMagic, sizeof kXlsWireMagic);
  Put8(s);
}

int Answer(XlsWireStatus s) {
  g_out.clear();
  Status(s);
  return Flush() ? 0 : 2;
}

int Read(const char* path) {
  const void* handle = nullptr;
  const int opened = freexl_open(path, &handle);
  struct Closer {
    const void*& h;
    ~Closer() {
      if (h) freexl_close(h);
    }
  } closer{handle};
  if (opened != FREEXL_OK || !handle) return Answer(kXlsDamaged);
  unsigned int info = 0;
  if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    return Answer(kXlsProtected);
  if (freexl_get_info(handle, FREEXL_BIFF_VERSION, &info) != FREEXL_OK ||
      (info != FREEXL_BIFF_VER_5 && info != FREEXL_BIFF_VER_8))
    return Answer(kXlsOldFormat);
  if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
    return Answer(kXlsNoWorksheet);
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
      freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
    return Answer(kXlsDamaged);
  if (XlsWireTooLarge(rows, cols)) {
    Status(kXlsTooLarge);
    Put32(rows);
    Put32(cols);
    return Flush() ? 0 : 2;
  }
  Status(kXlsOk);
  Put32(rows);
  Put32(cols);
  for (unsigned int r = 0; r < rows; ++r)
    for (unsigned short c = 0; c < cols; ++c) {
      FreeXL_CellValue v;
      if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) return Answer(kXlsDamaged);
      switch (v.type) {
        case FREEXL_CELL_INT:
          Put8(kXlsInt);
          Put64(static_cast<uint64_t>(static_cast<int64_t>(v.value.int_value)));
          break;
        case FREEXL_CELL_DOUBLE: {
          uint64_t bits;
          std::memcpy(&bits, &v.value.double_value, sizeof bits);
          Put8(kXlsDouble);
          Put64(bits);
          break;
        }
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: {
          const size_t n = v.value.text_value ? std::strlen(v.value.text_value) : 0;
          Put8(kXlsText);
          Put32(static_cast<uint32_t>(n));
          g_out.append(v.value.text_value ? v.value.text_value : "", n);
          break;
        }
        default: Put8(kXlsEmpty); break;  // empty, dates and times
      }
    }
  return Flush() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: orvane_xlsreader <file.xls>\n", stderr);
    return 2;
  }
  return Read(argv[1]);
}
