/*
 * Wraps POSIX calls, Qt directory listings and the platform layer in free functions that take
 * QString paths. Folder checks follow links while FileExists looks at the link itself, and
 * CreateFolderPath uses SplitString to walk a path level by level. Both file writers end in the
 * same atomic write. PumpMessages runs one round over three separate message sources, and
 * PumpMessagesFor repeats that round against a steady clock.
 */
#include "core/gui_routines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/files.h"
#include "platform/guid.h"
#include "platform/msgqueue.h"
#include "platform/serial_ports.h"
#include "tivrel.h"

namespace orvane {
namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

bool IsFolder(const QString& path) {
  struct stat st;
  return !path.isEmpty() && stat(Native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const QString& path) {
  // EEXIST also comes back when a plain file has the name, so only a real folder counts as
  // success. This also accepts a folder that another process made after the caller's own check.
  return mkdir(Native(path).constData(), 0777) == 0 || (errno == EEXIST && IsFolder(path));
}

bool EndsWithNoCase(const QString& name, const QString& ext) {
  // The size test must come first, because right() needs a count no larger than the view.
  return name.size() >= ext.size() && QStringView(name).right(ext.size()).compare(ext, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool FileExists(const QString& path) {
  if (path.isEmpty()) return false;
  struct stat st;
  // lstat does not follow links, which is why a dangling link counts. A file whose real name
  // contains '*' or '?' is also found here, before the name is tried as a pattern.
  if (lstat(Native(path).constData(), &st) == 0) return true;
  const QFileInfo info(path);
  const QString pattern = info.fileName();
  if (!pattern.contains(u'*') && !pattern.contains(u'?')) return false;
  const QDir dir = info.dir();
  return !dir.entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

int CreateFolderPath(const QString& path) {
  if (IsFolder(path)) return 1;
  QString p = path;
  p.replace(u'\\', u'/');
  // Without this a trailing separator would add an empty last piece. A lone backslash becomes "/"
  // and then an empty text, so it yields no pieces and the result is 0.
  if (p.endsWith(u'/')) p.chop(1);
  QStringList pieces;
  SplitString(p, QStringLiteral("/"), pieces);
  if (pieces.isEmpty()) return 0;
  // An empty first piece is the root; any other first piece is a folder of
  // a relative path and is created like the others.
  QString current = pieces.first();
  if (!current.isEmpty() && !IsFolder(current) && !MakeFolder(current)) return 0;
  for (qsizetype i = 1; i < pieces.size(); ++i) {
    if (pieces[i].isEmpty()) continue;  // two separators in a row
    // For "/var/x" the pieces are "", "var" and "x", so current grows from "" to "/var" and then
    // "/var/x".
    current += u'/' + pieces[i];
    if (!IsFolder(current) && !MakeFolder(current)) return 0;
  }
  return 1;
}

void SplitString(const QString& text, const QString& separator, QStringList& list) {
  list.clear();
  if (separator.isEmpty()) {
    if (!text.isEmpty()) list.append(text);
    return;
  }
  qsizetype start = 0;
  bool found = false;
  for (qsizetype p; (p = text.indexOf(separator, start)) >= 0; start = p + separator.size()) {
    list.append(text.mid(start, p - start));
    found = true;
  }
  // The rest after the last separator is added even when empty: "a," gives "a" and "", and ","
  // gives two empty pieces.
  if (found)
    list.append(text.mid(start));
  else if (!text.isEmpty())
    list.append(text);
}

void ListFilesByExt(const QString& folder, QStringList& list, const QString& extension) {
  const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
  // The list is not cleared first. The extension should carry its dot: "a.ini" less ".ini" gives
  // "a", but less "ini" it gives "a.".
  for (const QString& name : names)
    if (EndsWithNoCase(name, extension)) list.append(name.left(name.size() - extension.size()));
}

void FindFilesByExtRecursive(const QString& folder, QStringList& list, const QString& extension) {
  const QString ext = extension.toLower();
  const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo& entry : entries) {
    if (entry.isDir()) {
      // isDir() is also true for a link to a folder. Skipping such links keeps a link that points
      // back up the tree from causing endless recursion.
      if (!entry.isSymLink()) FindFilesByExtRecursive(base + entry.fileName(), list, ext);
    } else if (EndsWithNoCase(entry.fileName(), ext)) {
      list.append(base + entry.fileName());
    }
  }
}

MediaKind GetMediaKind(const QString& name) {
  // Without a dot lastIndexOf gives -1, so mid(0) takes the whole name. Lower-casing here means
  // that the table's keys must be lower case.
  const QString ext = name.mid(name.lastIndexOf(u'.') + 1).toLower();
  static const struct {
    const char16_t* ext;
    MediaKind kind;
  } kTable[] = {
      {u"pak", MEDIA_FRAMES},   {u"avi", MEDIA_VIDEO},    {u"wmv", MEDIA_VIDEO},   {u"asf", MEDIA_VIDEO},
      {u"mpeg", MEDIA_VIDEO},   {u"mp4", MEDIA_VIDEO},    {u"3gp", MEDIA_VIDEO},   {u"rmvb", MEDIA_VIDEO},
      {u"rm", MEDIA_VIDEO},     {u"mov", MEDIA_VIDEO},    {u"mkv", MEDIA_VIDEO},   {u"flv", MEDIA_VIDEO},
      {u"mpg", MEDIA_VIDEO},    {u"vob", MEDIA_VIDEO},    {u"dat", MEDIA_VIDEO},   {u"mp3", MEDIA_VIDEO},
      {u"wma", MEDIA_VIDEO},    {u"swf", MEDIA_FLASH},    {u"gif", MEDIA_GIF},     {u"bmp", MEDIA_PICTURE},
      {u"jpg", MEDIA_PICTURE},  {u"jpeg", MEDIA_PICTURE}, {u"png", MEDIA_PICTURE}, {u"tif", MEDIA_PICTURE},
      {u"tiff", MEDIA_PICTURE}, {u"txt", MEDIA_TEXT},     {u"rtf", MEDIA_RTF},     {u"doc", MEDIA_DOC},
      {u"docx", MEDIA_DOC},
  };
  for (const auto& row : kTable)
    if (ext == QStringView(row.ext)) return row.kind;
  return MEDIA_UNKNOWN;
}

QString CreateGuidString() {
  plat::Guid g;
  if (plat::NewGuid(g)) return QString::fromStdString(plat::GuidToText(g));
  // Qt's generator is used when plat::NewGuid reports failure; its text is lower case until
  // toUpper.
  return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
  return plat::WriteFileAtomic(Native(path).toStdString(), bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool WriteRtfTemplate(const QString& path) {
  // sizeof counts the final zero byte, which a string length would miss. fromRawData does not
  // copy, which is fine for an array of static lifetime.
  return WriteWholeFile(path, QByteArray::fromRawData(RtfTemplate, sizeof RtfTemplate));
}

void PumpMessages() {
  plat::DispatchPendingMessages();  // Orvane's own notify targets
  Tivrel_DispatchMessages();        // the library's (posted by its workers)
  QCoreApplication* app = QCoreApplication::instance();
  // Qt events are handled only on the application's own thread; elsewhere, or before the
  // application object exists, a round covers just the first two sources. Handlers run inside this
  // call, so a caller's objects may have changed when it returns.
  if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PumpMessagesFor(unsigned ms) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto limit = std::chrono::milliseconds(ms);
  for (;;) {
    PumpMessages();
    if (Clock::now() - start > limit) return;
    // Waits at most a millisecond for the library's next message, so the
    // loop does not spin.
    Tivrel_PumpMessagesFor(1);
    if (Clock::now() - start > limit) return;
  }
}

void EndProcessAtOnce(int code) {
  // _exit does not flush stdio buffers, so pending output would be lost without this.
  std::fflush(nullptr);
  _exit(code);
}

void ListSerialPorts(QStringList& list) {
  list.clear();
  for (int n : plat::ListSerialPortNumbers()) list.append(QStringLiteral("COM%1").arg(n));
}

}  // namespace orvane
