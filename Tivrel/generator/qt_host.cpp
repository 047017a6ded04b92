#include "generator/qt_host.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tivrel {

bool EnsureGuiApplication() {
  static std::mutex m;
  static bool ready = false;
  std::unique_lock lock(m);
  if (ready) return true;
  if (QCoreApplication* app = QCoreApplication::instance()) {
    // The host program's own application: fine when it can draw.
    ready = qobject_cast<QGuiApplication*>(app) != nullptr;
    return ready;
  }
  // Our own application lives on its own thread, which runs its event loop
  // for as long as the process does.
  static std::condition_variable cv;
  static bool started = false;
  std::thread([] {
    static int argc = 3;
    static char arg0[] = "tivrel";
    static char arg1[] = "-platform";
    static char arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    auto* app = new QGuiApplication(argc, argv);  // kept for the life of the process
    {
      std::lock_guard l(m);
      started = true;
    }
    cv.notify_all();
    app->exec();
  }).detach();
  cv.wait(lock, [] { return started; });
  ready = QCoreApplication::instance() != nullptr;
  return ready;
}

}  // namespace tivrel
