// TempFolder: a fresh, empty folder for one test, removed with the object.
// Named "<prefix>-<pid>-<suite>-<test>" under the temporary folder, or, for
// places where a path must stay short (local socket addresses), made by
// mkdtemp as "/tmp/<prefix>-XXXXXX".
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace test_support {

class TempFolder {
 public:
  enum Kind { Named, Short };

  explicit TempFolder(const std::string& prefix, Kind kind = Named) {
    if (kind == Short) {
      std::string pattern = "/tmp/" + prefix + "-XXXXXX";
      if (mkdtemp(pattern.data())) path_ = pattern;
      EXPECT_FALSE(path_.empty()) << "no temporary folder";
      return;
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "-" + std::to_string(getpid());
    if (info) name += std::string("-") + info->test_suite_name() + "-" + info->name();
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
