// COrvaneApp: Orvane's start and end. It keeps one instance per user (the
// lock "Orvane6"), listens as the class "Orvane6" for the updater's
// messages, registers the project-file type, makes the working folders,
// takes over a new updater that a finished update left beside the old one,
// starts the updater, runs the main window and, when that has closed,
// releases what it took.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/class_messages.h"
#include "platform/instance_lock.h"

class QSocketNotifier;

namespace orvane {

class COrvaneDlg;

// The notice of a second start and its caption.
inline constexpr char16_t kAlreadyRunningText[] = u"该程序已经运行了!";
inline constexpr char16_t kAlreadyRunningCaption[] = u"提示:";

// ---- The project-file association (XDG shared MIME info and a desktop entry
// under $XDG_DATA_HOME, else ~/.local/share).

inline constexpr char16_t kProjectMimeType[] = u"application/x-kxprj";
inline constexpr char16_t kProjectExtension[] = u".kxprj";
inline constexpr char16_t kProjectDescription[] = u"Orvane Project File";

// The MIME package that maps the extension to the type
// (".../mime/packages/application-x-kxprj.xml") and the desktop entry that
// opens the type (".../applications/orvane-kxprj.desktop").
QString MimePackagePath(const QString& mimeType);
QString DesktopEntryPath();

// The MIME package and desktop entry that an installation brings
// (<prefix>/share/mime/packages/orvane.xml, <prefix>/share/applications/
// orvane.desktop).
QString InstalledMimePackagePath();
QString InstalledDesktopEntryPath();

// 1 when our MIME package maps "*" + extension (in any letter case) to
// mimeType (in any letter case) and the desktop entry exists, the user's
// or, for an installed program, the installation's; else 0. The command of
// an existing entry is not compared.
int IsFileAssociated(const QString& mimeType, const QString& extension);

// Writes the MIME package and the desktop entry (each atomically; failures
// are ignored), then refreshes the user's MIME database by running
// "update-mime-database <data home>/mime" (an argument vector, no shell; a
// missing tool is ignored; at most 10 s).
void RegisterFileAssociation(const QString& exePath, const QString& iconPath, const QString& mimeType,
                             const QString& extension, const QString& description);

// The Exec value of a desktop entry that runs exePath with the opened file:
// the path quoted and escaped as the desktop entry rules ask, then " %f".
// Empty when the path holds a control character.
QString DesktopExecLine(const QString& exePath);

// ---- The updater's files beside Orvane's executable (ProgramFilesFolder).

QString UpdaterPath();             // + "update" ("orvane-update" in an installation's bin/)
QString UpdaterReplacementPath();  // + "update._exe"

// Renames "update._exe" over "update" (atomically) when it is a regular file
// of our own that neither group nor others may write; it is made executable
// for whoever may read it. False (nothing changed) otherwise.
bool PromoteUpdaterFile();

// Starts the updater with no arguments (an argument vector, no shell). False
// when it is missing or cannot be started.
bool StartUpdater();

// The project file that Orvane is started with: the first argument after the
// program's own name (the desktop entry passes the opened file as %f), as an
// absolute path; empty when there is none.
QString ProjectFileArgument(const QStringList& arguments);

// ---- The application object.

class COrvaneApp {
 public:
  // How long the start waits for running updaters to end before it replaces
  // their executable anyway (this platform lets a running program's file be
  // replaced).
  static constexpr int kUpdaterExitWaitMs = 5000;

  COrvaneApp();
  ~COrvaneApp();
  COrvaneApp(const COrvaneApp&) = delete;
  COrvaneApp& operator=(const COrvaneApp&) = delete;

  // The whole start, the main window and the end; the process's exit code.
  int InitInstance();

  // The main window while it exists.
  COrvaneDlg* mainWindow() const { return window_; }

  // What the start does can be watched and replaced (tests):
  // every step's name as it begins ("lock", "listen", "associate", "seed",
  // "folders", "promote", "start-updater", "main-window", "restore");
  std::function<void(const char* step)> traceStep;
  // the notice of a second start (by default the system's message box, with
  // no owner; ORVANE_NOTICE_TIMEOUT_MS closes it after that long, for
  // virtual displays that nobody watches);
  std::function<void(const QString& text, const QString& caption)> showNotice;
  // the modal run of the main window, after its start (by default: show it
  // and run the event loop until it has closed);
  std::function<void(COrvaneDlg& window)> runModal;
  // the immediate end the updater asks for (by default _exit);
  std::function<void(int code)> endProcess;
  // the main window just made, before its start (tests answer its questions);
  std::function<void(COrvaneDlg& window)> windowMade;
  bool showSplash = true;
  // The project file to open once the main window has started (File > Open's
  // checks and messages); empty: the saved project, as always.
  QString projectFile;

 private:
  void Trace(const char* step) const {
    if (traceStep) traceStep(step);
  }
  void Listen();
  void OnClassMessage(const plat::ClassMessage& m);
  void ReplaceUpdater();

  plat::InstanceLock lock_;
  plat::ClassListener listener_;
  std::unique_ptr<QSocketNotifier> notifier_;
  COrvaneDlg* window_ = nullptr;
};

}  // namespace orvane
