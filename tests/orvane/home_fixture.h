// OrvaneHomeTest: a temporary program folder (ORVANE_HOME) per test, with
// helpers to write and read files in it, and the language selection reset.
// No application object: tests of the core and the model that need Qt Gui
// make one with EnsureGuiApp.
#pragma once

#include <QLocale>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>

#include "core/lang.h"
#include "support/gui_app.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace orvane_test {

namespace fs = std::filesystem;

// The language files of the source tree.
inline fs::path SourceLanguageFolder() { return fs::path(ORVANE_SOURCE_DIR) / "Orvane" / "res" / "language"; }

class OrvaneHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace("orvane-test");
    root_ = folder_->path();
    home_.emplace("ORVANE_HOME", root_.string());
    orvane::g_langIndex = 0;
    orvane::g_langFile.clear();
  }
  void TearDown() override {
    home_.reset();
    QLocale::setDefault(QLocale::system());
    orvane::g_langIndex = 0;
    orvane::g_langFile.clear();
    folder_.reset();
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

  std::optional<test_support::TempFolder> folder_;
  std::optional<test_support::ScopedEnv> home_;
  fs::path root_;
};

// OrvaneHomeTest with the Qt Gui application (no widgets), for the
// widget-free pages' tests.
class OrvaneGuiTest : public OrvaneHomeTest {
 protected:
  void SetUp() override {
    test_support::EnsureGuiApp();
    OrvaneHomeTest::SetUp();
  }
};

inline QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

}  // namespace orvane_test
