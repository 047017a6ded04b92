// Shared pieces of the background page and picker tests: a program folder
// that also holds the shipped background pictures.
#pragma once

#include "tree_support.h"

namespace orvane_test {

class BackgroundTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    for (const char* folder : {"gifback", "backpick"}) {
      const fs::path from = fs::path(ORVANE_SOURCE_DIR) / "Orvane" / "res" / "data" / folder;
      fs::create_directories(root_ / "data" / folder);
      fs::copy(from, root_ / "data" / folder, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }
  }
};

}  // namespace orvane_test
