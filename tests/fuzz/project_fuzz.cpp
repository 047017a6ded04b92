// Project files and one-screen documents from anywhere. Whatever loads must
// keep every file it writes inside "UserData", and must save to a file that
// loads back and saves to the same bytes again.
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "model/program_records.h"
#include "model/project.h"
#include "model/project_file.h"
#include "model/screen_document.h"
#include "model/screen_group.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;

const fs::path& Home() {
  static const fs::path home = [] {
    char tmpl[] = "/tmp/project-fuzz-XXXXXX";
    const fs::path p = mkdtemp(tmpl);
    setenv("ORVANE_HOME", p.c_str(), 1);
    std::atexit([] { fs::remove_all(Home()); });
    return p;
  }();
  return home;
}

QString Path(const char* name) { return QString::fromStdString((Home() / name).string()); }

std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Only "UserData" and the input files may be there.
void CheckFolder() {
  for (const auto& e : fs::directory_iterator(Home())) {
    const std::string name = e.path().filename().string();
    if (name != "UserData" && name != "in.kxprj" && name != "in.usb" && name != "a.kxprj" && name != "b.kxprj")
      __builtin_trap();
    if (name == "UserData" && !e.is_directory()) __builtin_trap();
  }
  if (fs::exists(Home() / "UserData"))
    for (const auto& e : fs::directory_iterator(Home() / "UserData"))
      if (!e.is_regular_file()) __builtin_trap();
}

void Clear(ProjectNodes& nodes) {
  DeleteProgramRecords(nodes);
  g_screenList().clear();
  g_screenGroups().clear();
}

// Loads the project saved as from and saves it as to.
void Resave(ProjectNodes& nodes, const char* from, const char* to) {
  Clear(nodes);
  if (LoadProject(Path(from), nodes) != 1) __builtin_trap();
  if (SaveProject(nodes, Path(to)) != 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Home();
  fs::remove_all(Home() / "UserData");
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::ofstream(Home() / "in.kxprj", std::ios::binary) << input;
  std::ofstream(Home() / "in.usb", std::ios::binary) << input;

  ProjectNodes nodes;
  if (LoadProject(Path("in.kxprj"), nodes) == 1) {
    CheckFolder();
    // The first save settles what the input left open (a payload without its
    // element has no GUID yet and gets one when loaded); from then on a load
    // and a save change nothing.
    if (SaveProject(nodes, Path("a.kxprj")) != 1) __builtin_trap();
    Resave(nodes, "a.kxprj", "b.kxprj");
    Resave(nodes, "b.kxprj", "a.kxprj");
    if (ReadAll(Home() / "a.kxprj") != ReadAll(Home() / "b.kxprj")) __builtin_trap();
  } else if (!g_screenList().empty() || !nodes.empty()) {
    __builtin_trap();  // a refused file changes nothing
  }
  Clear(nodes);

  ScreenPrograms document;
  if (ReadScreenDocument(document, Path("in.usb"))) {
    CheckFolder();
    if (WriteScreenDocument(document, Path("a.kxprj")) != 1) __builtin_trap();
  } else if (document.screen || !document.programs.empty()) {
    __builtin_trap();
  }
  // The import reads the same document from the bytes it read itself.
  ScreenPrograms fromBytes;
  const bool read = document.screen != nullptr;
  if (ReadScreenDocument(fromBytes, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))) !=
          read ||
      fromBytes.programs.size() != document.programs.size())
    __builtin_trap();
  DeleteRecords(fromBytes);
  DeleteRecords(document);
  fs::remove(Home() / "a.kxprj");
  fs::remove(Home() / "b.kxprj");
  return 0;
}
