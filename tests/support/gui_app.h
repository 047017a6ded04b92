// EnsureGuiApp: the Qt Gui application that laying out and drawing text
// needs, made once for the whole test program (the suites run with
// QT_QPA_PLATFORM=offscreen). Programs that test widgets make a QApplication
// instead, before any of this runs.
#pragma once

#include <QGuiApplication>

namespace test_support {

inline void EnsureGuiApp() {
  if (QGuiApplication::instance()) return;
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // kept for the whole test program
}

}  // namespace test_support
