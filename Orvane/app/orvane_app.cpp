#include "app/orvane_app.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/orvane_dlg.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/lang.h"
#include "core/settings_file.h"
#include "core/window_messages.h"
#include "model/project.h"
#include "render/ruffle_flash_host.h"

namespace orvane {
namespace {

bool SaveWhole(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  return WriteWholeFile(path, bytes);
}

// The type that the package file maps "*" + extension to; empty when none.
QString MappedType(const QString& packagePath, const QString& extension) {
  QFile file(packagePath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString pattern = u'*' + extension;
  QXmlStreamReader xml(&file);
  QString type;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"mime-type") type = xml.attributes().value(QStringLiteral("type")).toString();
    if (xml.name() == u"glob" && xml.attributes().value(QStringLiteral("pattern")).compare(pattern, Qt::CaseInsensitive) == 0)
      return type;
  }
  return {};
}

void DefaultNotice(const QString& text, const QString& caption) {
  std::fprintf(stderr, "Orvane: %s\n", text.toLocal8Bit().constData());
  QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok);
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue("ORVANE_NOTICE_TIMEOUT_MS", &ok);
  if (ok && ms >= 0) QTimer::singleShot(ms, &box, &QMessageBox::accept);
  box.exec();
}

}  // namespace

// ---- Association

QString MimePackagePath(const QString& mimeType) {
  return UserDataHome() + QStringLiteral("mime/packages/") + QString(mimeType).replace(u'/', u'-') +
         QStringLiteral(".xml");
}

QString DesktopEntryPath() { return UserDataHome() + QStringLiteral("applications/orvane-kxprj.desktop"); }

namespace {

bool AssociationIn(const QString& packagePath, const QString& desktopPath, const QString& mimeType,
                   const QString& extension) {
  const QString type = MappedType(packagePath, extension);
  return !type.isEmpty() && type.compare(mimeType, Qt::CaseInsensitive) == 0 && QFileInfo::exists(desktopPath);
}

}  // namespace

QString InstalledMimePackagePath() { return InstalledShareFolder() + QStringLiteral("mime/packages/orvane.xml"); }
QString InstalledDesktopEntryPath() { return InstalledShareFolder() + QStringLiteral("applications/orvane.desktop"); }

int IsFileAssociated(const QString& mimeType, const QString& extension) {
  if (AssociationIn(MimePackagePath(mimeType), DesktopEntryPath(), mimeType, extension)) return 1;
  // An installed program brings its own; the user's folder then stays as it is.
  return IsInstalledProgram() &&
                 AssociationIn(InstalledMimePackagePath(), InstalledDesktopEntryPath(), mimeType, extension)
             ? 1
             : 0;
}

QString DesktopExecLine(const QString& exePath) {
  QString quoted;
  for (QChar c : exePath) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return {};
    // Inside the quotes '"', '`', '$' and '\' take a backslash; a literal
    // '%' is doubled.
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    if (c == u'%') quoted += u'%';
    quoted += c;
  }
  // A string value of a desktop entry escapes every backslash once more.
  QString value = u'"' + quoted + u'"';
  return value.replace(u'\\', QStringLiteral("\\\\")) + QStringLiteral(" %f");
}

void RegisterFileAssociation(const QString& exePath, const QString& iconPath, const QString& mimeType,
                             const QString& extension, const QString& description) {
  QByteArray package;
  {
    QXmlStreamWriter xml(&package);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    xml.writeStartElement(QStringLiteral("mime-info"));
    xml.writeStartElement(QStringLiteral("mime-type"));
    xml.writeAttribute(QStringLiteral("type"), mimeType);
    xml.writeTextElement(QStringLiteral("comment"), description);
    xml.writeEmptyElement(QStringLiteral("glob"));
    xml.writeAttribute(QStringLiteral("pattern"), u'*' + extension);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
  }
  SaveWhole(MimePackagePath(mimeType), package);

  const QString exec = DesktopExecLine(exePath);
  if (!exec.isEmpty()) {
    auto line = [](QString value) { return value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', u' '); };
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Orvane\nComment=") +
                          line(description) + QStringLiteral("\nExec=") + exec + QStringLiteral("\nIcon=") +
                          line(iconPath) + QStringLiteral("\nMimeType=") + line(mimeType) +
                          QStringLiteral(";\nNoDisplay=true\nTerminal=false\n");
    SaveWhole(DesktopEntryPath(), entry.toUtf8());
  }

  QProcess refresh;
  refresh.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  refresh.setStandardOutputFile(QProcess::nullDevice());
  refresh.start(QStringLiteral("update-mime-database"), {UserDataHome() + QStringLiteral("mime")});
  if (refresh.waitForStarted(5000) && !refresh.waitForFinished(10000)) {
    refresh.kill();
    refresh.waitForFinished(1000);
  }
}

// ---- The updater's files

QString UpdaterPath() {
  // An installation's bin/ is shared with other software, so the updater is
  // installed there as "orvane-update" (its resources lie apart from the
  // executables); a build tree or a portable folder calls it "update".
  if (InstalledResourceFolder() != ExecutableFolder()) return ExecutableFolder() + QStringLiteral("orvane-update");
  return ProgramFilesFolder() + QStringLiteral("update");
}
QString UpdaterReplacementPath() { return ProgramFilesFolder() + QStringLiteral("update._exe"); }

bool PromoteUpdaterFile() {
  const QByteArray from = QFile::encodeName(UpdaterReplacementPath());
  const QByteArray to = QFile::encodeName(UpdaterPath());
  // Not a link, and never waiting on a pipe that carries the name.
  const int fd = open(from.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  if (ok) {
    // Executable for everyone who may read it.
    mode_t mode = st.st_mode & 0777;
    mode |= S_IXUSR | ((mode & (S_IRGRP | S_IROTH)) >> 2);
    ok = fchmod(fd, mode) == 0;
  }
  close(fd);
  return ok && rename(from.constData(), to.constData()) == 0;
}

bool StartUpdater() {
  const QFileInfo updater(UpdaterPath());
  if (!updater.isFile() || !updater.isExecutable()) return false;
  return QProcess::startDetached(updater.absoluteFilePath(), {});
}

QString ProjectFileArgument(const QStringList& arguments) {
  if (arguments.size() < 2 || arguments[1].isEmpty()) return {};
  return QFileInfo(arguments[1]).absoluteFilePath();
}

// ---- The application object

COrvaneApp::COrvaneApp() : showNotice(DefaultNotice), endProcess(EndProcessAtOnce) {
  runModal = [](COrvaneDlg& window) {
    window.show();
    QApplication::exec();
  };
}

COrvaneApp::~COrvaneApp() {
  notifier_.reset();
  listener_.Close();
}

void COrvaneApp::Listen() {
  if (!listener_.Listen(kOrvaneClass, {static_cast<uint32_t>(WM_ORVANE_END_NOW)})) return;
  notifier_ = std::make_unique<QSocketNotifier>(listener_.fd(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
    listener_.Receive([this](const plat::ClassMessage& m) { OnClassMessage(m); });
  });
}

void COrvaneApp::OnClassMessage(const plat::ClassMessage& m) {
  if (m.message != static_cast<uint32_t>(WM_ORVANE_END_NOW)) return;
  if (window_)
    window_->OnUpdateWake();  // saves, then ends
  else
    endProcess(0);  // nothing to save yet
}

void COrvaneApp::ReplaceUpdater() {
  // Running updaters are asked to end, for a bounded time.
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(kUpdaterExitWaitMs);
  while (plat::ClassExists(kUpdateClass) && Clock::now() < until) {
    plat::PostClassMessage(kUpdateClass, WM_UPDATE_EXIT, 0, 0);
    PumpMessagesFor(1);
  }
  PromoteUpdaterFile();
  PumpMessagesFor(30);
}

int COrvaneApp::InitInstance() {
  Trace("lock");
  if (lock_.Acquire(kOrvaneClass) == plat::InstanceLock::Result::Held) {
    // The notice speaks the operator's language; the built-in texts stand in
    // when the language file has none.
    SelectLanguage(ReadLanguageSetting());
    const QString text = LangText(u"IDD_ORVANE_DIALOG", u"1091");
    const QString caption = LangText(u"IDD_ORVANE_DIALOG", u"1092");
    showNotice(text.isEmpty() ? QString::fromUtf16(kAlreadyRunningText) : text,
               caption.isEmpty() ? QString::fromUtf16(kAlreadyRunningCaption) : caption);
    return 0;
  }
  // A lock that cannot be made at all (no private folder) does not stop the
  // program; it runs without the guard.

  Trace("listen");
  Listen();

  Trace("associate");
  if (!IsFileAssociated(QString::fromUtf16(kProjectMimeType), QString::fromUtf16(kProjectExtension)))
    RegisterFileAssociation(QCoreApplication::applicationFilePath(),
                            AppDirPath(AppDir::Data) + QStringLiteral("kxprj.ico"),
                            QString::fromUtf16(kProjectMimeType), QString::fromUtf16(kProjectExtension),
                            QString::fromUtf16(kProjectDescription));

  Trace("seed");
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  Trace("folders");
  FillProgramFolder();
  for (AppDir dir : {AppDir::Project, AppDir::UserData, AppDir::Temp}) {
    const QString path = AppDirPath(dir);
    if (!QFileInfo(path).isDir()) CreateFolderPath(path);
  }
  // The LED pixels' text is drawn without anti-aliasing wherever it is
  // drawn, so no system setting is switched here.

  if (QFileInfo::exists(UpdaterReplacementPath())) {
    Trace("promote");
    ReplaceUpdater();
  }

  Trace("flash");
  // Flash plays in the helper when it answers; no helper starts before
  // something asks for Flash.
  SetFlashHostFactory(RuffleFlashHostFactory());

  Trace("start-updater");
  StartUpdater();

  Trace("main-window");
  {
    // The open project lives as long as the main window; its pages read it.
    Project project;
    Project::SetCurrent(&project);
    COrvaneDlg window;
    window.endProcess = endProcess;
    window_ = &window;
    if (windowMade) windowMade(window);
    window.OnInitDialog(showSplash);
    if (!projectFile.isEmpty()) window.OpenProjectFile(projectFile);
    runModal(window);
    window_ = nullptr;
    Trace("restore");
    notifier_.reset();
    listener_.Close();
    lock_.Release();
  }  // the window (and its views of the project) goes before the project
  return 0;
}

}  // namespace orvane
