// orvane_xlsreader <file>: reads the first worksheet of an ".xls"
// (xlsreader/biff_reader.h) or ".xlsx" (xlsreader/xlsx_reader.h) workbook,
// told apart by its first bytes, and writes its cells to standard output
// (see render/xls_wire.h). The program runs it for every workbook it
// imports, with limits on time and memory, so that a hostile workbook can
// at worst end this process and never the program. Exit status 0 when an
// answer was written, 2 on bad arguments, a file that cannot be read or a
// failed write.
#include <cstdio>
#include <string>

#include "xlsreader/answer.h"
#include "xlsreader/biff_reader.h"
#include "xlsreader/xlsx_reader.h"

namespace {

bool ReadFile(const char* path, std::string* bytes) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  char buffer[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool WriteAll(const std::string& answer) {
  size_t done = 0;
  while (done < answer.size()) {
    const size_t n = std::fwrite(answer.data() + done, 1, answer.size() - done, stdout);
    if (n == 0) return false;
    done += n;
  }
  return std::fflush(stdout) == 0;
}

std::string Answer(const std::string& bytes) {
  if (bytes.starts_with(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) return orvane::ReadXlsAnswer(bytes);
  if (bytes.starts_with(std::string_view("PK\x03\x04", 4))) return orvane::ReadXlsxAnswer(bytes);
  return orvane::StatusAnswer(orvane::kXlsNotWorkbook);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: orvane_xlsreader <workbook>\n", stderr);
    return 2;
  }
  std::string bytes;
  if (!ReadFile(argv[1], &bytes)) return 2;
  return WriteAll(Answer(bytes)) ? 0 : 2;
}
