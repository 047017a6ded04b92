#include "core/package.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
#include "platform/codepage.h"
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

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

InstallResult Fail(InstallError error, const QString& detail) { return {error, detail}; }

// ---- The archive read from the mapped package.

struct MemStream {
  const uchar* data;
  ZPOS64_T size;
  ZPOS64_T pos;
};

voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  const auto* package = static_cast<const PackageFile*>(opaque);
  return new MemStream{package->data(), package->size(), 0};
}
uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemStream*>(stream);
  const ZPOS64_T n = std::min<ZPOS64_T>(size, s->size - s->pos);
  if (n) std::memcpy(buf, s->data + s->pos, n);
  s->pos += n;
  return static_cast<uLong>(n);
}
uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<MemStream*>(stream)->pos; }
long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemStream*>(stream);
  ZPOS64_T base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR)
    base = s->pos;
  else if (origin == ZLIB_FILEFUNC_SEEK_END)
    base = s->size;
  if (offset > s->size - base) return -1;
  s->pos = base + offset;
  return 0;
}
int ZCALLBACK MemClose(voidpf, voidpf stream) {
  delete static_cast<MemStream*>(stream);
  return 0;
}
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

// minizip refuses an archive that holds nothing but its end record: no
// entries, an empty central folder and the record's own comment.
bool IsEmptyArchive(const PackageFile& package) {
  const uchar* d = package.data();
  const size_t n = package.size();
  if (n < 22 || std::memcmp(d, "PK\x05\x06", 4) != 0) return false;
  for (int i = 4; i < 20; ++i)
    if (d[i]) return false;
  return size_t(d[20] | d[21] << 8) == n - 22;
}

struct ZipCloser {
  void operator()(void* zf) const { unzClose(zf); }
};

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

bool WriteAll(int fd, const char* data, size_t size) {
  while (size) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

struct timespec EntryTime(const tm_unz& t) {
  const QDateTime when(QDate(static_cast<int>(t.tm_year), static_cast<int>(t.tm_mon) + 1, static_cast<int>(t.tm_mday)),
                       QTime(static_cast<int>(t.tm_hour), static_cast<int>(t.tm_min), static_cast<int>(t.tm_sec)));
  struct timespec ts{};
  ts.tv_sec = when.isValid() ? static_cast<time_t>(when.toSecsSinceEpoch()) : 0;
  return ts;
}

InstallResult ExtractEntry(unzFile zf, int staging, quint64* total, PumpClock& clock) {
  unz_file_info64 info;
  char nameBytes[kMaxEntryNameBytes + 1];
  if (unzGetCurrentFileInfo64(zf, &info, nameBytes, sizeof nameBytes, nullptr, 0, nullptr, 0) != UNZ_OK)
    return Fail(InstallError::Archive, {});
  if (info.size_filename > static_cast<uLong>(kMaxEntryNameBytes))
    return Fail(InstallError::Entry, QString::fromLatin1(nameBytes, kMaxEntryNameBytes) + QStringLiteral("..."));
  const QString name = EntryName(nameBytes, info.size_filename, (info.flag & 0x800) != 0);
  const QString shown = name.isEmpty() ? QStringLiteral("?") : name;
  QStringList parts;
  bool folder = false;
  if (!SplitEntryName(name, &parts, &folder)) return Fail(InstallError::Entry, shown);
  if (info.flag & 1) return Fail(InstallError::Entry, shown);  // encrypted
  const bool unixHost = (info.version >> 8) == 3;
  const mode_t unixMode = static_cast<mode_t>(info.external_fa >> 16);
  if (unixHost && S_ISLNK(unixMode)) return Fail(InstallError::Entry, shown);
  *total += info.uncompressed_size;
  if (*total > kMaxExtractedBytes) return Fail(InstallError::Entry, shown);

  if (folder) {
    Fd dir(OpenFolders(staging, parts, true));
    return dir.ok() ? InstallResult{} : Fail(InstallError::Write, shown);
  }
  const QString leaf = parts.takeLast();
  Fd dir(OpenFolders(staging, parts, true));
  if (!dir.ok()) return Fail(InstallError::Write, shown);
  // Files keep the owner's and the readers' execute bits of a Unix entry;
  // nobody but the owner may write them.
  const mode_t mode = unixHost && unixMode ? ((unixMode & 0755) | 0600) : 0644;
  Fd out(openat(dir.get(), LocalName(leaf).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!out.ok() || fchmod(out.get(), mode) != 0) return Fail(InstallError::Write, shown);
  if (unzOpenCurrentFile(zf) != UNZ_OK) return Fail(InstallError::Archive, shown);
  std::vector<char> buffer(64 * 1024);
  quint64 written = 0;
  bool ok = true;
  for (;;) {
    const int n = unzReadCurrentFile(zf, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n == 0) break;
    if (n < 0 || (written += static_cast<quint64>(n)) > info.uncompressed_size ||
        !WriteAll(out.get(), buffer.data(), static_cast<size_t>(n))) {
      ok = false;
      break;
    }
    clock.Tick();
  }
  // Closing checks the CRC once the whole declared size has been read.
  const int closed = unzCloseCurrentFile(zf);
  if (!ok || written != info.uncompressed_size || closed != UNZ_OK) return Fail(InstallError::Archive, shown);
  const struct timespec t = EntryTime(info.tmu_date);
  const struct timespec times[2] = {t, t};
  futimens(out.get(), times);
  return {};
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

QString Md5Text(const uchar* data, size_t size, const Pump& pump) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return {};
  PumpClock clock(pump);
  constexpr size_t kStep = 1 << 20;
  for (size_t at = 0; at < size; at += kStep) {
    EVP_DigestUpdate(ctx.get(), data + at, std::min(kStep, size - at));
    clock.Tick();
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return {};
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex().toUpper());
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

bool VerifySignature(const uchar* data, size_t size, const QString& signatureBase64, const QByteArray& publicKeyPem,
                     const Pump& pump) {
  const auto decoded =
      QByteArray::fromBase64Encoding(signatureBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.size() != 64) return false;
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())),
                                                BIO_free);
  if (!bio) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                           EVP_PKEY_free);
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) return false;

  static const uchar kNothing = 0;
  std::atomic<bool> done{false};
  bool valid = false;
  // Ed25519 reads the whole message in one call; it runs beside this thread
  // so that the window keeps answering.
  std::thread worker([&] {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    valid = ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
            EVP_DigestVerify(ctx.get(), reinterpret_cast<const uchar*>(decoded.decoded.constData()), 64,
                             size ? data : &kNothing, size) == 1;
    done = true;
  });
  PumpClock clock(pump);
  while (!done) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    clock.Tick();
  }
  worker.join();
  return valid;
}

bool VerifyPackage(const PackageFile& package, const QString& expectedMd5, const QString& signatureBase64,
                   const QByteArray& publicKeyPem, const Pump& pump) {
  if (!package.isOpen() || expectedMd5.isEmpty()) return false;
  if (Md5Text(package.data(), package.size(), pump) != expectedMd5) return false;
  return VerifySignature(package.data(), package.size(), signatureBase64, publicKeyPem, pump);
}

InstallResult ExtractPackage(const PackageFile& package, const QString& stagingDir, const Pump& pump) {
  QDir(stagingDir).removeRecursively();
  if (!QDir().mkpath(stagingDir)) return Fail(InstallError::Write, stagingDir);
  Fd staging(open(LocalName(stagingDir).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!staging.ok()) return Fail(InstallError::Write, stagingDir);

  zlib_filefunc64_def io{MemOpen, MemRead, MemWrite, MemTell, MemSeek, MemClose, MemError,
                         const_cast<PackageFile*>(&package)};
  if (!package.isOpen()) return Fail(InstallError::Archive, {});
  std::unique_ptr<void, ZipCloser> zf(unzOpen2_64("package", &io));
  if (!zf) return IsEmptyArchive(package) ? InstallResult{} : Fail(InstallError::Archive, {});
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zf.get(), &global) != UNZ_OK) return Fail(InstallError::Archive, {});
  if (global.number_entry == 0) return {};
  if (unzGoToFirstFile(zf.get()) != UNZ_OK) return Fail(InstallError::Archive, {});
  PumpClock clock(pump);
  quint64 total = 0;
  for (;;) {
    InstallResult r = ExtractEntry(zf.get(), staging.get(), &total, clock);
    if (!r.ok()) return r;
    const int next = unzGoToNextFile(zf.get());
    if (next == UNZ_END_OF_LIST_OF_FILE) return {};
    if (next != UNZ_OK) return Fail(InstallError::Archive, {});
  }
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
