// The Qt GUI application that laying out and drawing text needs, made once
// for the whole test program (the suites run with QT_QPA_PLATFORM=offscreen).
#pragma once

#include <QGuiApplication>

namespace common_test {

inline void EnsureGuiApp() {
  if (QGuiApplication::instance()) return;
  static int argc = 1;
  static char name[] = "common_tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // kept for the whole test program
}

}  // namespace common_test
