#include "core/app_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/files.h"
#include "platform/guid.h"

namespace orvane {
namespace {

constexpr AppDir kResourceDirs[] = {AppDir::Language, AppDir::Routes, AppDir::Fonts, AppDir::Data};

QString WithSlash(QString path) {
  if (!path.endsWith(u'/')) path += u'/';
  return path;
}

QString DataHomeFolder() { return UserDataHome() + QStringLiteral("Orvane/"); }

// <prefix>/share/orvane beside <prefix>/bin; empty when there is none.
QString SharedResourceFolder() {
  const QString shared = InstalledShareFolder() + QStringLiteral("orvane");
  return QFileInfo(shared + u'/' + AppDirName(AppDir::Language)).isDir() ? WithSlash(shared) : QString();
}

QString ResolveAppFolder(const QString& home) {
  if (!home.isEmpty()) {
    const QString folder = WithSlash(QDir(home).absolutePath());
    QDir().mkpath(folder);
    return folder;
  }
  if (!IsInstalledProgram()) return ExecutableFolder();
  const QString folder = DataHomeFolder();
  QDir().mkpath(folder);
  CopyInstalledResources(InstalledResourceFolder(), folder);
  return folder;
}

}  // namespace

QString ExecutableFolder() {
  const QFileInfo exe(QStringLiteral("/proc/self/exe"));
  return WithSlash(QFileInfo(exe.canonicalFilePath()).absolutePath());
}

QString InstalledShareFolder() { return WithSlash(QDir::cleanPath(ExecutableFolder() + QStringLiteral("../share"))); }

QString InstalledResourceFolder() {
  const QString shared = SharedResourceFolder();
  return shared.isEmpty() ? ExecutableFolder() : shared;
}

bool IsInstalledProgram() {
  // Root may write /usr/bin, yet a packaged program must not fill it with
  // projects: the layout decides first, writability only for other folders.
  static const bool installed = !SharedResourceFolder().isEmpty() ||
                                access(QFile::encodeName(ExecutableFolder()).constData(), W_OK) != 0;
  return installed;
}

QString ProgramFilesFolder() { return IsInstalledProgram() ? ExecutableFolder() : GetAppFolder(); }

QString AppDirName(AppDir dir) {
  switch (dir) {
    case AppDir::Project:
      return QStringLiteral("project");
    case AppDir::UserData:
      return QStringLiteral("UserData");
    case AppDir::Temp:
      return QStringLiteral("Temp");
    case AppDir::Routes:
      return QStringLiteral("routes");
    case AppDir::Fonts:
      return QStringLiteral("Fonts");
    case AppDir::Language:
      return QStringLiteral("language");
    case AppDir::Data:
      return QStringLiteral("data");
  }
  return {};
}

QString UserDataHome() {
  const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  if (xdg.startsWith(u'/')) return WithSlash(xdg);
  return WithSlash(QDir::homePath()) + QStringLiteral(".local/share/");
}

QString GetAppFolder() {
  // The user-interface thread's cache; ORVANE_HOME is compared so that a
  // test can move the program folder.
  static QString cachedHome;
  static QString cachedFolder;
  const QString home = qEnvironmentVariable("ORVANE_HOME");
  if (cachedFolder.isEmpty() || home != cachedHome) {
    cachedFolder = ResolveAppFolder(home);
    cachedHome = home;
  }
  return cachedFolder;
}

void FillProgramFolder() {
  const QString folder = GetAppFolder();
  const QString installed = InstalledResourceFolder();
  if (QFileInfo(folder).canonicalFilePath() == QFileInfo(installed).canonicalFilePath()) return;
  CopyInstalledResources(installed, folder);
}

namespace {

// Copies the bytes and permission bits of from into a new file at to, which
// takes from's modification time, so that a later installation is
// recognised as newer and a local edit as newer still. The disk is asked to
// start storing it at once; the caller syncs. False (and nothing left at to)
// when any step fails.
bool CopyKeepingTime(const QString& from, const QString& to) {
  const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (in < 0) return false;
  struct stat st {};
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  const QByteArray target = QFile::encodeName(to);
  // A part left by an earlier start goes first: the copy is a new file, never
  // written through whatever stands under that name.
  ::unlink(target.constData());
  const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, st.st_mode & 0777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  bool inKernel = true;  // copy_file_range, until the file system refuses it
  for (off_t left = st.st_size; ok && left > 0;) {
    ssize_t n = -1;
    if (inKernel) {
      n = copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        inKernel = false;
        continue;
      }
    } else {
      char buffer[65536];
      n = ::read(in, buffer, sizeof buffer);
      if (n > 0 && !plat::WriteAll(out, buffer, static_cast<size_t>(n))) {
        ok = false;
        break;
      }
    }
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;  // 0: the file shrank under us
    if (ok) left -= n;
  }
  const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
  ok = ok && fchmod(out, st.st_mode & 0777) == 0 && futimens(out, times) == 0;
  if (ok) sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
  ok = ::close(out) == 0 && ok;
  ::close(in);
  if (!ok) ::unlink(target.constData());
  return ok;
}

// Stores everything written to the file system that holds folder: one wait
// for hundreds of small files instead of one each.
bool SyncFileSystem(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = syncfs(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

void CopyInstalledResources(const QString& installedFolder, const QString& programFolder) {
  const QDir from(installedFolder);
  if (QDir::cleanPath(from.absolutePath()) == QDir::cleanPath(QDir(programFolder).absolutePath())) return;
  // Every copy is made beside its file first and takes the file's name only
  // once stored, so that a start cut short leaves each file whole or old.
  // The copies are all written before they are synced: the disk stores them
  // together instead of one by one.
  QStringList copied;
  for (AppDir dir : kResourceDirs) {
    const QString source = from.filePath(AppDirName(dir));
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QFileInfo file(it.next());
      if (file.isSymLink()) continue;  // only what the installation itself holds
      const QString target =
          WithSlash(programFolder) + AppDirName(dir) + u'/' + QDir(source).relativeFilePath(file.absoluteFilePath());
      const QFileInfo existing(target);
      if (existing.exists() && existing.lastModified() >= file.lastModified()) continue;  // as new, or edited
      QDir().mkpath(existing.absolutePath());
      if (CopyKeepingTime(file.absoluteFilePath(), target + QStringLiteral(".part"))) copied.push_back(target);
    }
  }
  if (copied.isEmpty()) return;
  const bool stored = SyncFileSystem(programFolder);
  for (const QString& target : copied) {
    const QString part = target + QStringLiteral(".part");
    // rename replaces an older copy in one step.
    if (!stored || ::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0)
      QFile::remove(part);
  }
}

bool IsPlainFileName(QStringView name) {
  if (name.isEmpty() || name == u"." || name == u"..") return false;
  for (QChar c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'/' || c == u'\\') return false;
  return name.toUtf8().size() <= 255;
}

QString AppDirPath(AppDir dir) { return GetAppFolder() + AppDirName(dir) + u'/'; }

QString AppFilePath(AppDir dir, std::initializer_list<QStringView> names) {
  if (names.size() == 0) return {};
  QString path = AppDirPath(dir);
  bool first = true;
  for (QStringView name : names) {
    if (!IsPlainFileName(name)) return {};
    if (!first) path += u'/';
    path += name;
    first = false;
  }
  return path;
}

QString GuidFilePath(AppDir dir, QStringView guidText, QStringView extension) {
  if (!plat::IsCanonicalGuidText(std::u16string_view(reinterpret_cast<const char16_t*>(guidText.utf16()),
                                                     static_cast<size_t>(guidText.size()))))
    return {};
  const QString name = guidText.toString() + extension.toString();
  return AppFilePath(dir, {name});
}

QString AppRelativePath(QStringView relative) {
  const QStringList parts = relative.toString().replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
  if (parts.isEmpty()) return {};
  QString path = GetAppFolder();
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (!IsPlainFileName(parts[i])) return {};
    if (i) path += u'/';
    path += parts[i];
  }
  return path;
}

}  // namespace orvane
