// A fresh temporary folder per test, removed afterwards.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

#include "support/temp_folder.h"

namespace plat_test {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace("plat");
    root_ = folder_->path();
  }
  void TearDown() override { folder_.reset(); }

  std::optional<test_support::TempFolder> folder_;
  std::filesystem::path root_;
};

}  // namespace plat_test
