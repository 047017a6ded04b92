// OrvaneTest: OrvaneHomeTest with the Qt Widgets application of the test
// process (offscreen), for the tests of the widgets, the pages and the
// program.
#pragma once

#include <QApplication>

#include "home_fixture.h"

namespace orvane_test {

// The application object of the test process (offscreen), made once.
inline void EnsureApp() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char arg0[] = "orvane_tests";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);  // kept for the life of the process
}

class OrvaneTest : public OrvaneHomeTest {
 protected:
  void SetUp() override {
    EnsureApp();
    OrvaneHomeTest::SetUp();
  }
};

}  // namespace orvane_test
