// Arbitrary bytes as a settings file: reading never fails or overruns, and a
// value written into it always reads back, whatever else the file holds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ini.h"

namespace {

const std::string& FuzzPath() {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/ini_fuzz_" + std::to_string(getpid()) + ".ini";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FuzzPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  const std::u16string small = plat::ReadProfileString(path, u"CONFIG", u"Language", u"none", 4);
  if (small.size() > 3) std::abort();
  plat::ReadProfileString(path, u"IDD_ORVANE_DIALOG", u"1060", u"", 260);
  plat::ReadProfileInt(path, u"CONFIG", u"Skin", 7);

  if (plat::WriteProfileString(path, u"CONFIG", u"Skin", u"2")) {
    if (plat::ReadProfileInt(path, u"CONFIG", u"Skin", 7) != 2) std::abort();
    if (plat::ReadProfileString(path, u"config", u"SKIN", u"", 260) != u"2") std::abort();
  }
  std::remove(path.c_str());
  return 0;
}
