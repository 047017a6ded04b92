// A fresh, short private runtime folder per test (XDG_RUNTIME_DIR), so that
// locks and class sockets never meet a running program's; the path stays
// well inside a local socket address.
#pragma once

#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace plat_test {

class RuntimeDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace("orvrt", test_support::TempFolder::Short);
    ASSERT_FALSE(folder_->path().empty());
    dir_ = folder_->path().string();
    env_.emplace("XDG_RUNTIME_DIR", dir_);
  }
  void TearDown() override {
    env_.reset();
    folder_.reset();
  }

  std::string dir_;
  std::optional<test_support::TempFolder> folder_;
  std::optional<test_support::ScopedEnv> env_;
};

}  // namespace plat_test
