#include "core/package.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zlib.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/fetch.h"
#include "core/update_files.h"
#include "core/zip_layout.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "core/app_paths.h"

namespace update {
namespace {

// Calls the pump whenever this much time has passed; each step of the work
// between two calls is far shorter, so events wait well under 50 ms.
constexpr qint64 kPumpEveryMs = 20;

class PumpClock {
 public:
  explicit PumpClock(const Pump& pump) : pump_(pump) { clock_.start(); }
  void Tick() {
    if (pump_ && clock_.elapsed() >= kPumpEveryMs) {
      pump_();
      clock_.restart();
    }
  }

 private:
  const Pump& pump_;
  QElapsedTimer clock_;
};

QByteArray LocalName(const QString& s) { return QFile::encodeName(s); }

using plat::Fd;

InstallResult Fail(InstallError error, const QString& detail) { return {error, detail}; }

// The entry name as text; empty when its bytes are not valid text.
QString EntryName(const char* bytes, size_t size, bool utf8) {
  const QByteArrayView raw(bytes, static_cast<qsizetype>(size));
  if (utf8) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = decode(raw);
    return decode.hasError() ? QString() : name;
  }
  return QString::fromStdU16String(plat::FromAnsi(std::string_view(bytes, size)));
}

// The parts of a name that may be written under a folder; false when the
// name may not. folder tells a name that ends with a separator.
bool SplitEntryName(const QString& name, QStringList* parts, bool* folder) {
  if (name.isEmpty() || name[0] == u'/' || name[0] == u'\\') return false;
  if (name.size() >= 2 && name[1] == u':' && name[0].isLetter()) return false;
  for (QChar c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::ReplacementCharacter) return false;
  *folder = name.endsWith(u'/') || name.endsWith(u'\\');
  parts->clear();
  for (const QString& part : name.split(QRegularExpression(QStringLiteral("[/\\\\]")))) {
    if (part == u"..") return false;
    if (part.isEmpty() || part == u".") continue;
    parts->push_back(part);
  }
  return *folder || !parts->isEmpty();
}

// Opens (creating when asked) each folder of parts under base, never
// through a link; -1 on failure.
int OpenFolders(int base, const QStringList& parts, bool create) {
  int fd = dup(base);
  for (const QString& part : parts) {
    if (fd < 0) return -1;
    const QByteArray name = LocalName(part);
    if (create && mkdirat(fd, name.constData(), 0755) != 0 && errno != EEXIST) {
      close(fd);
      return -1;
    }
    const int next = openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(fd);
    fd = next;
  }
  return fd;
}

// An entry's DOS date and time, taken as local time.
struct timespec EntryTime(uint16_t date, uint16_t time) {
  const QDateTime when(QDate((date >> 9) + 1980, (date >> 5) & 15, date & 31),
                       QTime(time >> 11, (time >> 5) & 63, (time & 31) * 2));
  struct timespec ts{};
  ts.tv_sec = when.isValid() ? static_cast<time_t>(when.toSecsSinceEpoch()) : 0;
  return ts;
}

// What an entry becomes in the staging folder.
struct PlannedEntry {
  const ZipEntryLayout* zip;
  QStringList parts;  // folders and the file's name
  bool folder;
  QString shown;  // the name in messages
  mode_t mode;    // of a file
};

// The checks of every entry before anything is written: names that stay in
// the folder, no links or encrypted entries, and no two entries that the
// extraction would write to the same place (the same file twice, or a file
// where another entry needs a folder).
InstallResult PlanEntries(const ZipLayout& layout, std::vector<PlannedEntry>* plan) {
  enum class Place { None, File, Folder, ImpliedFolder };
  QHash<QString, Place> places;
  plan->reserve(layout.entries.size());
  for (const ZipEntryLayout& zip : layout.entries) {
    if (zip.name.size() > static_cast<size_t>(kMaxEntryNameBytes))
      return Fail(InstallError::Entry,
                  QString::fromLatin1(zip.name.data(), kMaxEntryNameBytes) + QStringLiteral("..."));
    PlannedEntry entry{&zip, {}, false, {}, 0644};
    const QString name = EntryName(zip.name.data(), zip.name.size(), (zip.flags & 0x800) != 0);
    entry.shown = name.isEmpty() ? QStringLiteral("?") : name;
    if (!SplitEntryName(name, &entry.parts, &entry.folder)) return Fail(InstallError::Entry, entry.shown);
    if (zip.flags & 1) return Fail(InstallError::Entry, entry.shown);  // encrypted
    const bool unixHost = (zip.versionMadeBy >> 8) == 3;
    const mode_t unixMode = static_cast<mode_t>(zip.externalAttributes >> 16);
    if (unixHost && S_ISLNK(unixMode)) return Fail(InstallError::Entry, entry.shown);
    // Files keep the owner's and the readers' execute bits of a Unix entry;
    // nobody but the owner may write them.
    if (unixHost && unixMode) entry.mode = (unixMode & 0755) | 0600;

    // The folders on the way may not be files; the place itself may be taken
    // only by a folder that an earlier name implied.
    QString path;
    for (qsizetype i = 0; i + 1 < entry.parts.size(); ++i) {
      path += entry.parts[i];
      if (places.value(path) == Place::File) return Fail(InstallError::Archive, entry.shown);
      if (!places.contains(path)) places.insert(path, Place::ImpliedFolder);
      path += u'/';
    }
    if (!entry.parts.isEmpty()) path += entry.parts.last();
    const Place taken = places.value(path, Place::None);
    if (taken == Place::File || taken == Place::Folder || (taken == Place::ImpliedFolder && !entry.folder))
      return Fail(InstallError::Archive, entry.shown);
    places.insert(path, entry.folder ? Place::Folder : Place::File);
    plan->push_back(std::move(entry));
  }
  return {};
}

// Writes the entry's data, inflated when it is deflated, to fd: exactly its
// declared size, with the CRC it declares. buffer holds the inflated bytes
// on their way.
bool Unpack(const uchar* archive, const ZipEntryLayout& zip, int fd, std::vector<char>& buffer, PumpClock& clock) {
  const uchar* in = archive + zip.dataOffset;
  uLong crc = crc32(0, nullptr, 0);
  auto put = [&](const char* bytes, size_t n) {
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes), n);
    clock.Tick();
    return plat::WriteAll(fd, bytes, n);
  };
  if (zip.method == 0) {
    for (uint64_t at = 0; at < zip.uncompressedSize; at += buffer.size())
      if (!put(reinterpret_cast<const char*>(in) + at, std::min<uint64_t>(buffer.size(), zip.uncompressedSize - at)))
        return false;
    return crc == zip.crc;
  }
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  std::unique_ptr<z_stream, decltype(&inflateEnd)> end(&z, inflateEnd);
  uint64_t inLeft = zip.compressedSize, outLeft = zip.uncompressedSize;
  for (;;) {
    if (z.avail_in == 0 && inLeft) {
      z.next_in = const_cast<Bytef*>(in + (zip.compressedSize - inLeft));
      z.avail_in = static_cast<uInt>(std::min<uint64_t>(inLeft, 1u << 30));
      inLeft -= z.avail_in;
    }
    // One byte more than the entry may still give tells data beyond its size.
    z.next_out = reinterpret_cast<Bytef*>(buffer.data());
    z.avail_out = static_cast<uInt>(std::min<uint64_t>(buffer.size(), outLeft + 1));
    const int r = inflate(&z, Z_NO_FLUSH);
    const size_t made = static_cast<size_t>(reinterpret_cast<char*>(z.next_out) - buffer.data());
    if ((r != Z_OK && r != Z_STREAM_END) || made > outLeft) return false;
    if (made && !put(buffer.data(), made)) return false;
    outLeft -= made;
    if (r == Z_STREAM_END) return outLeft == 0 && crc == zip.crc;
    if (made == 0 && z.avail_in == 0 && inLeft == 0) return false;  // the data ends early
  }
}

// With check set nothing moves: it only finds what the move would fail on (a
// file where a folder goes, a folder or a link where a folder is entered).
bool MoveTree(int from, int to, const QString& prefix, bool check, InstallResult* result) {
  std::vector<std::string> names;
  {
    DIR* d = fdopendir(dup(from));
    if (!d) return false;
    rewinddir(d);  // the duplicate shares the offset of an earlier walk
    while (const dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.emplace_back(e->d_name);
    closedir(d);
  }
  for (const std::string& name : names) {
    const QString shown = prefix + QFile::decodeName(name.c_str());
    struct stat st, there;
    if (fstatat(from, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const bool exists = fstatat(to, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
    auto fail = [&] {
      *result = Fail(InstallError::Write, shown);
      return false;
    };
    if (S_ISDIR(st.st_mode)) {
      if (exists && !S_ISDIR(there.st_mode)) return fail();
      if (check && !exists) continue;  // all of it is new
      if (!exists && mkdirat(to, name.c_str(), 0755) != 0) return fail();
      Fd sub(openat(from, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      Fd target(openat(to, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!sub.ok() || !target.ok()) return fail();
      if (!MoveTree(sub.get(), target.get(), shown + u'/', check, result)) return false;
    } else if (S_ISREG(st.st_mode)) {
      if (exists && S_ISDIR(there.st_mode)) return fail();
      if (!check && renameat(from, name.c_str(), to, name.c_str()) != 0) return fail();
    }
  }
  return true;
}

}  // namespace

namespace {

// The digest of the bytes by md, fed a piece at a time with the pump between.
QByteArray Digest(const EVP_MD* md, const uchar* data, size_t size, const Pump& pump) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1) return {};
  PumpClock clock(pump);
  constexpr size_t kStep = 1 << 20;
  for (size_t at = 0; at < size; at += kStep) {
    if (EVP_DigestUpdate(ctx.get(), data + at, std::min(kStep, size - at)) != 1) return {};
    clock.Tick();
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return {};
  return QByteArray(reinterpret_cast<const char*>(digest), length).toHex();
}

// A version text that may stand in the signed message: not empty, one line
// without control characters.
bool IsPlainVersion(const QString& version) {
  if (version.isEmpty()) return false;
  for (QChar c : version)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

}  // namespace

QString Md5Text(const uchar* data, size_t size, const Pump& pump) {
  return QString::fromLatin1(Digest(EVP_md5(), data, size, pump).toUpper());
}

QByteArray Sha256Hex(const uchar* data, size_t size, const Pump& pump) {
  return Digest(EVP_sha256(), data, size, pump);
}

QByteArray SignedMessage(const QString& version, const QByteArray& sha256Hex) {
  return "orvane-update\nversion=" + version.toUtf8() + "\nsha256=" + sha256Hex + "\n";
}

bool PackageFile::Open(const QString& path) {
  Close();
  const int fd = open(LocalName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPackageBytes) {
    close(fd);
    return false;
  }
  size_t size = static_cast<size_t>(st.st_size);
  if (size) {
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
      close(fd);
      return false;
    }
    data_ = static_cast<const uchar*>(map);
  }
  fd_ = fd;
  size_ = size;
  return true;
}

void PackageFile::Close() {
  if (data_) munmap(const_cast<uchar*>(data_), size_);
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  data_ = nullptr;
  size_ = 0;
}

QString HashFile(const QString& path, const Pump& pump) {
  PackageFile file;
  if (!file.Open(path)) return {};
  return Md5Text(file.data(), file.size(), pump);
}

bool VerifySignature(const QByteArray& message, const QString& signatureBase64, const QByteArray& publicKeyPem) {
  const auto decoded =
      QByteArray::fromBase64Encoding(signatureBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.size() != 64) return false;
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())),
                                                BIO_free);
  if (!bio) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                           EVP_PKEY_free);
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
         EVP_DigestVerify(ctx.get(), reinterpret_cast<const uchar*>(decoded.decoded.constData()), 64,
                          reinterpret_cast<const uchar*>(message.constData()),
                          static_cast<size_t>(message.size())) == 1;
}

bool VerifyPackage(const PackageFile& package, const PackageClaim& claim, const QString& installedVersion,
                   const QByteArray& publicKeyPem, const Pump& pump) {
  if (!package.isOpen() || claim.md5.isEmpty() || !IsPlainVersion(claim.version)) return false;
  if (!installedVersion.isEmpty() && CompareVersions(claim.version, installedVersion) <= 0) return false;
  // The SHA-256 digest is worked out beside this thread while the MD5 digest
  // is worked out here, with the pump between its pieces.
  std::atomic<bool> done{false};
  QByteArray sha256;
  std::thread worker([&] {
    sha256 = Sha256Hex(package.data(), package.size());
    done = true;
  });
  const QString md5 = Md5Text(package.data(), package.size(), pump);
  PumpClock clock(pump);
  while (!done) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    clock.Tick();
  }
  worker.join();
  if (md5 != claim.md5 || sha256.isEmpty()) return false;
  return VerifySignature(SignedMessage(claim.version, sha256), claim.signature, publicKeyPem);
}

InstallResult ExtractPackage(const PackageFile& package, const QString& stagingDir, const Pump& pump) {
  if (!package.isOpen()) return Fail(InstallError::Archive, {});
  // Everything is checked before the first byte is written: the layout, the
  // names, and the room that the entries need.
  ZipLayout layout;
  if (!ReadZipLayout(package.data(), package.size(), &layout)) return Fail(InstallError::Archive, {});
  std::vector<PlannedEntry> plan;
  if (InstallResult r = PlanEntries(layout, &plan); !r.ok()) return r;
  if (layout.totalUncompressed > MaxExtractedBytes(package.size())) return Fail(InstallError::Archive, {});

  QDir(stagingDir).removeRecursively();
  if (!QDir().mkpath(stagingDir)) return Fail(InstallError::Write, stagingDir);
  Fd staging(open(LocalName(stagingDir).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!staging.ok()) return Fail(InstallError::Write, stagingDir);
  // Each file may take a block more than its bytes.
  const quint64 needed = layout.totalUncompressed + 4096 * quint64(plan.size());
  struct statvfs disk;
  if (fstatvfs(staging.get(), &disk) == 0 && quint64(disk.f_bavail) * disk.f_frsize < needed)
    return Fail(InstallError::Space, QStringLiteral("%1 MB").arg((needed + (1 << 20) - 1) >> 20));

  PumpClock clock(pump);
  std::vector<char> buffer(kUnpackBufferBytes);
  for (const PlannedEntry& entry : plan) {
    if (entry.folder) {
      Fd dir(OpenFolders(staging.get(), entry.parts, true));
      if (!dir.ok()) return Fail(InstallError::Write, entry.shown);
      continue;
    }
    QStringList folders = entry.parts;
    const QString leaf = folders.takeLast();
    Fd dir(OpenFolders(staging.get(), folders, true));
    if (!dir.ok()) return Fail(InstallError::Write, entry.shown);
    Fd out(openat(dir.get(), LocalName(leaf).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                  entry.mode));
    if (!out.ok() || fchmod(out.get(), entry.mode) != 0) return Fail(InstallError::Write, entry.shown);
    if (!Unpack(package.data(), *entry.zip, out.get(), buffer, clock)) return Fail(InstallError::Archive, entry.shown);
    const struct timespec t = EntryTime(entry.zip->dosDate, entry.zip->dosTime);
    const struct timespec times[2] = {t, t};
    futimens(out.get(), times);
  }
  return {};
}

InstallResult MoveIntoPlace(const QString& stagingDir, const QString& targetDir) {
  Fd from(open(LocalName(stagingDir).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  Fd to(open(LocalName(targetDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!from.ok()) return Fail(InstallError::Write, stagingDir);
  if (!to.ok()) return Fail(InstallError::Write, targetDir);
  InstallResult result;
  if (MoveTree(from.get(), to.get(), {}, true, &result)) MoveTree(from.get(), to.get(), {}, false, &result);
  return result;
}

InstallResult RunSetupScript(const QString& programFolder, const Pump& pump) {
  const QString script = QDir(programFolder).absoluteFilePath(QStringLiteral("setup.sh"));
  struct stat st;
  if (lstat(LocalName(script).constData(), &st) != 0) return {};
  InstallResult result;
  if (!S_ISREG(st.st_mode) || chmod(LocalName(script).constData(), 0700) != 0) {
    result = Fail(InstallError::Script, QStringLiteral("setup.sh"));
  } else {
    QProcess process;
    process.setProgram(script);
    process.setWorkingDirectory(programFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(10000)) {
      result = Fail(InstallError::Script, QStringLiteral("setup.sh"));
    } else {
      while (process.state() != QProcess::NotRunning) {
        process.waitForFinished(static_cast<int>(kPumpEveryMs));
        if (pump) pump();
      }
      if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        result = Fail(InstallError::Script, QString::number(process.exitCode()));
    }
  }
  QFile::remove(script);
  return result;
}

InstallResult InstallPackage(const PackageFile& package, const Pump& pump) {
  const QString home = orvane::GetAppFolder();
  QFile::remove(home + QStringLiteral("setup.sh"));
  QFile::remove(home + QStringLiteral("setup.bat"));
  const QString staging = AppPath(kStagingFolder);
  InstallResult result = ExtractPackage(package, staging, pump);
  if (result.ok()) result = MoveIntoPlace(staging, home);
  QDir(staging).removeRecursively();
  // A batch script cannot run here; it is not left behind either.
  QFile::remove(home + QStringLiteral("setup.bat"));
  if (result.ok())
    result = RunSetupScript(home, pump);
  else
    QFile::remove(home + QStringLiteral("setup.sh"));
  return result;
}

bool StartOrvane() {
  const QString home = orvane::GetAppFolder();
  return QProcess::startDetached(orvane::ProgramFilesFolder() + QStringLiteral("orvane"), {}, home);
}

}  // namespace update
