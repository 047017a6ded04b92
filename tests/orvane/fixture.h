// Shared helpers for Orvane's tests: a Qt application for the process, and a
// temporary program folder (ORVANE_HOME) per test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLocale>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/lang.h"

namespace orvane_test {

namespace fs = std::filesystem;

// The application object of the test process (offscreen), made once.
inline void EnsureApp() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char arg0[] = "orvane_tests";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);  // kept for the life of the process
}

// The language files of the source tree.
inline fs::path SourceLanguageFolder() { return fs::path(ORVANE_SOURCE_DIR) / "Orvane" / "res" / "language"; }

class OrvaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("orvane-test-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    Save("ORVANE_HOME", savedHome_, hadHome_);
    setenv("ORVANE_HOME", root_.c_str(), 1);
    orvane::g_langIndex = 0;
    orvane::g_langFile.clear();
  }
  void TearDown() override {
    Restore("ORVANE_HOME", savedHome_, hadHome_);
    QLocale::setDefault(QLocale::system());
    orvane::g_langIndex = 0;
    orvane::g_langFile.clear();
    fs::remove_all(root_);
  }

  // The program folder as GetAppFolder gives it.
  QString Home() const { return QString::fromStdString(root_.string()) + u'/'; }

  void CopyLanguageFiles() const {
    fs::create_directories(root_ / "language");
    fs::copy(SourceLanguageFolder(), root_ / "language",
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  }

  void WriteFile(const fs::path& relative, const std::string& bytes) const {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string ReadFile(const fs::path& relative) const {
    std::ifstream f(root_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  static void Save(const char* name, std::string& value, bool& had) {
    const char* v = std::getenv(name);
    had = v != nullptr;
    value = v ? v : "";
  }
  static void Restore(const char* name, const std::string& value, bool had) {
    if (had)
      setenv(name, value.c_str(), 1);
    else
      unsetenv(name);
  }

  fs::path root_;
  std::string savedHome_;
  bool hadHome_ = false;
};

inline QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

}  // namespace orvane_test
