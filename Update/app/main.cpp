// Update: the tray updater. One instance per user ("Orvane6 Update"); it
// listens as that class for Orvane's wake (check now) and exit messages.
#include <QApplication>
#include <QSocketNotifier>

#include "app/update_window.h"
#include "core/package.h"
#include "core/update_files.h"
#include "core/update_machine.h"
#include "platform/class_messages.h"
#include "platform/instance_lock.h"
#include "release_key.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/window_messages.h"

// Connects a window, an update machine and a message listener, then runs the Qt event loop. The
// machine reaches Orvane and the process exit only through the functions assigned here, so they
// are set before it starts. Messages from other processes wake the loop through the listener's
// descriptor and end up as calls on the machine.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Hiding the window does not end the updater.
  QApplication::setQuitOnLastWindowClosed(false);

  plat::InstanceLock lock;
  // Only Held ends this start, with exit code 0 and before any window exists; any other result
  // carries on. The lock is a local of main, so it lives as long as the event loop.
  if (lock.Acquire(orvane::kUpdateClass) == plat::InstanceLock::Result::Held) return 0;

  update::SelectLanguage();
  update::CUpdateDlg window;
  update::UpdateMachine machine(window, QByteArray(update::kReleasePublicKey));
  window.SetMachine(&machine);
  window.SetTrayIcon(update::MakeSystemTrayIcon(&window, [&machine] { machine.OnShowWindow(); }));
  machine.orvaneRuns = [] { return plat::ClassExists(orvane::kOrvaneClass); };
  machine.askOrvaneToEnd = [] { plat::PostClassMessage(orvane::kOrvaneClass, orvane::WM_ORVANE_END_NOW); };
  machine.startOrvane = [] { return update::StartOrvane(); };
  machine.exitProcess = [](int code) { orvane::EndProcessAtOnce(code); };
  machine.packageManaged = orvane::IsInstalledProgram();

  plat::ClassListener listener;
  // Declared after the listener so that it is destroyed first, while the descriptor it watches
  // still belongs to a live listener.
  std::unique_ptr<QSocketNotifier> notifier;
  // When listening fails, the updater still runs, but without wake and exit messages.
  if (listener.Listen(orvane::kUpdateClass, {static_cast<uint32_t>(orvane::WM_UPDATE_CHECK_NOW),
                                             static_cast<uint32_t>(orvane::WM_UPDATE_EXIT)})) {
    notifier = std::make_unique<QSocketNotifier>(listener.fd(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &machine, [&] {
      listener.Receive([&](const plat::ClassMessage& m) {
        if (m.message == static_cast<uint32_t>(orvane::WM_UPDATE_CHECK_NOW))
          machine.OnWake();
        else if (m.message == static_cast<uint32_t>(orvane::WM_UPDATE_EXIT))
          machine.OnExit();
      });
    });
  }
  window.Refresh();
  machine.Start();
  return QApplication::exec();
}
