// Notify targets for callers of the C interface, and the pump that keeps a
// Qt event loop alive while a library call waits on the thread that owns it.
#include <QCoreApplication>
#include <QThread>

#include "generator/qt_host.h"
#include "platform/msgqueue.h"
#include "tivrel.h"
#include "link/export_guard.h"

namespace {

// Only the host program's own application has events for a waiting thread.
// The library's own application runs them on its own thread; asking Qt for
// the current thread there would make Qt adopt the caller's thread for good.
void PumpQtEvents() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || tivrel::HasOwnGuiApplication()) return;
  if (QThread::currentThread() == app->thread()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Installed when the library is loaded.
struct PumpHookInstaller {
  PumpHookInstaller() { plat::SetPumpHook(&PumpQtEvents); }
} g_pumpHookInstaller;

}  // namespace

KX_API KX_NOTIFY Tivrel_RegisterNotifyTarget(KX_NotifyProc proc, void* context) {
  return tivrel::Guarded([&]() -> KX_NOTIFY {
    return plat::RegisterNotifyTarget(reinterpret_cast<plat::NotifyProc>(proc), context);
  });
}

KX_API int Tivrel_UnregisterNotifyTarget(KX_NOTIFY target) {
  return tivrel::Guarded([&]() -> int {
    if (!plat::IsNotifyTarget(target)) return KX_ERR_INVALID_HANDLE;
    plat::UnregisterNotifyTarget(target);
    return 0;
  });
}

KX_API int Tivrel_DispatchMessages(void) {
  return tivrel::Guarded([&]() -> int { return plat::DispatchPendingMessages(); });
}

KX_API int Tivrel_PumpMessagesFor(int ms) {
  return tivrel::Guarded([&]() -> int {
    plat::PumpMessagesFor(ms);
    return 0;
  });
}
