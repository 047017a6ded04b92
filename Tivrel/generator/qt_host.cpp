#include "generator/qt_host.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "Common/draw/glyph_engine.h"

namespace tivrel {
namespace {

std::mutex g_mutex;
std::condition_variable g_running;
bool g_loopRunning = false;
std::thread g_qtThread;
QGuiApplication* g_ownApp = nullptr;
std::atomic<bool> g_hasOwnApp{false};

// At exit, our own application's loop ends and its thread is joined before
// Qt's globals go away under it.
void StopOwnApplication() {
  if (!g_qtThread.joinable()) return;
  QMetaObject::invokeMethod(g_ownApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
  g_qtThread.join();
}

}  // namespace

bool HasOwnGuiApplication() { return g_hasOwnApp.load(); }

bool EnsureGuiApplication() {
  std::unique_lock lock(g_mutex);
  static bool ready = false;
  if (ready) return true;
  if (QCoreApplication* app = QCoreApplication::instance()) {
    // The host program's own application: fine when it can draw.
    if (!qobject_cast<QGuiApplication*>(app)) return false;
  } else {
    // Our own application lives on its own thread, which runs its event loop
    // until the process ends. We return only once the loop runs, so that a
    // short-lived caller never exits while Qt is still starting up.
    g_qtThread = std::thread([] {
      static int argc = 3;
      static char arg0[] = "tivrel";
      static char arg1[] = "-platform";
      static char arg2[] = "offscreen";
      static char* argv[] = {arg0, arg1, arg2, nullptr};
      QGuiApplication app(argc, argv);
      g_ownApp = &app;
      QTimer::singleShot(0, &app, [] {
        std::lock_guard l(g_mutex);
        g_loopRunning = true;
        g_hasOwnApp = true;
        g_running.notify_all();
      });
      app.exec();
    });
    g_running.wait(lock, [] { return g_loopRunning; });
    std::atexit(StopOwnApplication);
  }
  // Font names of the controller software's home platform ("宋体", …) map to
  // fonts that exist here; done once, before any renderer resolves a font.
  common::InstallFontSubstitutions();
  ready = true;
  return true;
}

}  // namespace tivrel
