#include "platform/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#include "platform/files.h"

namespace plat {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The levels of a relative path; false for a "." or ".." level.
bool SplitLevels(const std::string& relative, std::vector<std::string>& levels) {
  std::string piece;
  auto flush = [&] {
    if (piece == "." || piece == "..") return false;
    if (!piece.empty()) levels.push_back(piece);
    piece.clear();
    return true;
  };
  for (char c : relative) {
    if (c == '/' || c == '\\') {
      if (!flush()) return false;
    } else {
      piece += c;
    }
  }
  return flush();
}

std::string TrimmedMount(const std::string& mount) {
  std::string m = mount;
  while (m.size() > 1 && (m.back() == '/' || m.back() == '\\')) m.pop_back();
  return m;
}

// The mount path opened as a real folder, with its device.
Fd OpenMount(const std::string& mount, dev_t* device) {
  if (mount.empty()) {
    errno = ENOENT;
    return Fd();
  }
  Fd fd(open(TrimmedMount(mount).c_str(), kFolderFlags));
  struct stat st;
  if (!fd.ok() || fstat(fd.get(), &st) != 0) return Fd();
  *device = st.st_dev;
  return fd;
}

bool SyncFolderNow(int folder) {
  // A file system that cannot sync a folder has nothing more to store.
  return fsync(folder) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// Stores a change of the names in folder. A disk is taken away as soon as
// the program says it is done: a file put in place, removed or a folder made
// must be on it by then, not only in the computer's cache.
bool SyncFolder(int folder) { return DiskFolderSync()(folder); }

// Opens one level below parent: a real folder on device, made when missing
// and create is set.
Fd OpenLevel(int parent, const std::string& name, dev_t device, bool create) {
  Fd fd(openat(parent, name.c_str(), kFolderFlags));
  if (!fd.ok() && errno == ENOENT && create) {
    if (mkdirat(parent, name.c_str(), 0755) != 0) {
      if (errno != EEXIST) return Fd();
    } else if (!SyncFolder(parent)) {
      return Fd();
    }
    fd = Fd(openat(parent, name.c_str(), kFolderFlags));
  }
  if (!fd.ok()) {
    // A symbolic link refused by O_NOFOLLOW shows as ELOOP or ENOTDIR.
    return Fd();
  }
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return Fd();
  if (!S_ISDIR(st.st_mode) || st.st_dev != device) {
    errno = EXDEV;
    return Fd();
  }
  return fd;
}

Fd OpenFolderChain(const std::string& mount, const std::vector<std::string>& levels, bool create,
                   dev_t* device = nullptr) {
  dev_t dev = 0;
  Fd fd = OpenMount(mount, &dev);
  for (size_t i = 0; fd.ok() && i < levels.size(); ++i) fd = OpenLevel(fd.get(), levels[i], dev, create);
  if (device) *device = dev;
  return fd;
}

// The folder of a relative file path opened as OpenFolderChain does, and the
// file's own name.
Fd OpenFileFolder(const std::string& mount, const std::string& relativeFile, bool create, std::string* name) {
  std::vector<std::string> levels;
  if (!SplitLevels(relativeFile, levels) || levels.empty()) {
    errno = EINVAL;
    return Fd();
  }
  *name = levels.back();
  levels.pop_back();
  return OpenFolderChain(mount, levels, create);
}

std::string TemporaryName(const std::string& name) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(random() & 0xFFFFFF) + ".tmp";
}

// Whether name in folder may be replaced: missing, a regular file or a
// link (which is replaced, not followed).
bool Replaceable(int folder, const std::string& name) {
  struct stat old;
  if (fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(old.st_mode) || S_ISLNK(old.st_mode))
    return true;
  errno = EEXIST;
  return false;
}

// A fresh temporary file beside name in folder, its name in temp.
Fd CreateTemporary(int folder, const std::string& name, std::string* temp) {
  if (!Replaceable(folder, name)) return Fd();
  for (int attempt = 0; attempt < 16; ++attempt) {
    *temp = TemporaryName(name);
    Fd fd(openat(folder, temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.ok() || errno != EEXIST) return fd;
  }
  return Fd();
}

// Closes the temporary file and, when it was filled and synced (ok), puts it
// in place of name and stores the folder; removes it when anything before
// the rename failed.
bool FinishTemporary(int folder, const std::string& temp, const std::string& name, int fd, bool ok) {
  // A failed close can be the first news of a full disk.
  const int closed = close(fd);
  ok = ok && closed == 0 && renameat(folder, temp.c_str(), folder, name.c_str()) == 0;
  if (!ok) {
    const int e = errno;
    unlinkat(folder, temp.c_str(), 0);
    errno = e;
    return false;
  }
  return SyncFolder(folder);
}

// Makes name in folder from what fill writes into a fresh temporary file.
bool WriteInFolder(int folder, const std::string& name, const std::function<bool(int fd)>& fill) {
  std::string temp;
  Fd fd = CreateTemporary(folder, name, &temp);
  if (!fd.ok()) return false;
  const bool ok = fill(fd.get()) && fsync(fd.get()) == 0;
  return FinishTemporary(folder, temp, name, fd.release(), ok);
}

enum class KernelCopy { Done, Unsupported, Failed };

// Copies up to size bytes of from, starting at *offset, into to within the
// kernel, so that they never pass through this process's memory; *offset
// advances by what was copied, and the copy ends early at from's end.
// Unsupported when these files cannot be copied this way; the caller goes on
// another way from *offset.
KernelCopy CopyInKernel(int from, off_t* offset, int to, uint64_t size) {
  uint64_t done = 0;
  while (done < size) {
    const ssize_t r = sendfile(to, from, offset, size_t(std::min<uint64_t>(size - done, 1u << 30)));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return errno == EINVAL || errno == ENOSYS ? KernelCopy::Unsupported : KernelCopy::Failed;
    if (r == 0) break;
    done += uint64_t(r);
  }
  return KernelCopy::Done;
}

// Makes name in folder from size bytes; sameBytes, when not -1, is a file
// that holds them from its start, copied within the kernel where it can be.
bool WriteBytesInFolder(int folder, const std::string& name, const void* data, size_t size, int sameBytes = -1) {
  return WriteInFolder(folder, name, [&](int fd) {
    off_t offset = 0;
    if (sameBytes >= 0) {
      switch (CopyInKernel(sameBytes, &offset, fd, size)) {
        case KernelCopy::Failed: return false;
        case KernelCopy::Unsupported: break;
        case KernelCopy::Done:
          if (uint64_t(offset) == size) return true;
          errno = EIO;  // the file has lost bytes that the memory still shows
          return false;
      }
    }
    return WriteAll(fd, static_cast<const uint8_t*>(data) + offset, size - size_t(offset));
  });
}

// Copies the whole of from into to.
bool CopyAll(int from, int to) {
  off_t offset = 0;
  switch (CopyInKernel(from, &offset, to, UINT64_MAX)) {
    case KernelCopy::Done: return true;
    case KernelCopy::Failed: return false;
    case KernelCopy::Unsupported: break;
  }
  uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t r = pread(from, buffer, sizeof buffer, offset);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) return true;
    if (!WriteAll(to, buffer, static_cast<size_t>(r))) return false;
    offset += r;
  }
}

bool ReadInFolder(int folder, const std::string& name, std::vector<uint8_t>& out, size_t maxBytes) {
  // O_NONBLOCK: a FIFO of that name must not hold the caller up.
  Fd fd(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!fd.ok() || fstat(fd.get(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
    errno = S_ISREG(st.st_mode) ? EFBIG : EINVAL;
    return false;
  }
  out.assign(static_cast<size_t>(st.st_size), 0);
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t r = read(fd.get(), out.data() + done, out.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;  // shortened meanwhile
    done += static_cast<size_t>(r);
  }
  out.resize(done);
  return true;
}

void FindBelow(int folder, const std::string& prefix, dev_t device, int depthLeft,
               const std::function<bool(const std::string&)>& matches, std::vector<std::string>& found) {
  const int own = dup(folder);
  if (own < 0) return;
  DIR* dir = fdopendir(own);
  if (!dir) {
    close(own);
    return;
  }
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode)) {
      if (matches(name)) found.push_back(prefix + name);
    } else if (S_ISDIR(st.st_mode) && st.st_dev == device && depthLeft > 0) {
      Fd sub = OpenLevel(folder, name, device, false);
      if (sub.ok()) FindBelow(sub.get(), prefix + name + "/", device, depthLeft - 1, matches, found);
    }
  }
  closedir(dir);
}

}  // namespace

FolderSync& DiskFolderSync() {
  static FolderSync sync = &SyncFolderNow;
  return sync;
}

StagedSync& StagedFileSync() {
  static StagedSync sync = [](int file) { return fsync(file) == 0; };
  return sync;
}

DiskFolder::DiskFolder(const std::string& mount, const std::string& relative, bool create) {
  std::vector<std::string> levels;
  if (SplitLevels(relative, levels)) fd_ = OpenFolderChain(mount, levels, create).release();
}

DiskFolder::~DiskFolder() {
  if (fd_ >= 0) close(fd_);
}

DiskFolder::DiskFolder(DiskFolder&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }

DiskFolder& DiskFolder::operator=(DiskFolder&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) close(fd_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

bool DiskFolder::WriteFile(const std::string& name, const void* data, size_t size, int sameBytes) const {
  std::vector<std::string> levels;
  if (!ok() || !SplitLevels(name, levels) || levels.size() != 1) {
    errno = EINVAL;
    return false;
  }
  return WriteBytesInFolder(fd_, levels.front(), data, size, sameBytes);
}

bool MakeDiskFolders(const std::string& mount, const std::string& relative) {
  std::vector<std::string> levels;
  return SplitLevels(relative, levels) && OpenFolderChain(mount, levels, true).ok();
}

bool IsDiskFolder(const std::string& mount, const std::string& relative) {
  std::vector<std::string> levels;
  return SplitLevels(relative, levels) && OpenFolderChain(mount, levels, false).ok();
}

bool WriteDiskFile(const std::string& mount, const std::string& relativeFile, const void* data, size_t size) {
  std::string name;
  Fd folder = OpenFileFolder(mount, relativeFile, true, &name);
  return folder.ok() && WriteBytesInFolder(folder.get(), name, data, size);
}

struct StagedDiskFile::State {
  Fd folder, file;
  std::string temp, name;
  std::thread sync;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;    // under mutex
  bool synced = false;  // set with done

  void Sync() {
    const bool ok = StagedFileSync()(file.get());
    {
      std::lock_guard lock(mutex);
      synced = ok;
      done = true;
    }
    ended.notify_all();
  }
};

StagedDiskFile::StagedDiskFile() = default;

StagedDiskFile::~StagedDiskFile() { Discard(); }

bool StagedDiskFile::Stage(const std::string& mount, const std::string& relativeFile,
                           const std::function<bool(const DiskWrite& write)>& produce) {
  Discard();
  auto s = std::make_unique<State>();
  s->folder = OpenFileFolder(mount, relativeFile, true, &s->name);
  if (!s->folder.ok()) return false;
  s->file = CreateTemporary(s->folder.get(), s->name, &s->temp);
  if (!s->file.ok()) return false;
  const int fd = s->file.get();
  const DiskWrite write = [fd](const void* data, size_t size) {
    return WriteAll(fd, static_cast<const uint8_t*>(data), size);
  };
  const auto drop = [&] { FinishTemporary(s->folder.get(), s->temp, s->name, s->file.release(), false); };
  bool produced = false;
  try {
    produced = produce(write);
  } catch (...) {
    drop();  // nothing of it stays on the disk
    throw;
  }
  if (!produced) {
    drop();
    return false;
  }
  try {
    s->sync = std::thread([st = s.get()] { st->Sync(); });
  } catch (const std::system_error&) {
    s->Sync();  // no thread to be had: the sync runs here
  }
  state_ = std::move(s);
  return true;
}

bool StagedDiskFile::WaitForSync(int timeoutMs) const {
  if (!state_) return true;
  std::unique_lock lock(state_->mutex);
  return state_->ended.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)), [&] { return state_->done; });
}

bool StagedDiskFile::Commit() {
  if (!state_) {
    errno = EINVAL;
    return false;
  }
  return Finish(true);
}

void StagedDiskFile::Discard() {
  if (state_) Finish(false);
}

bool StagedDiskFile::Finish(bool keep) {
  const std::unique_ptr<State> s = std::move(state_);
  if (s->sync.joinable()) s->sync.join();
  keep = keep && s->synced && Replaceable(s->folder.get(), s->name);
  return FinishTemporary(s->folder.get(), s->temp, s->name, s->file.release(), keep);
}

bool CopyIntoDisk(const std::string& source, const std::string& mount, const std::string& relativeFile) {
  Fd from(open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!from.ok() || fstat(from.get(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return false;
  }
  std::string name;
  Fd folder = OpenFileFolder(mount, relativeFile, true, &name);
  return folder.ok() && WriteInFolder(folder.get(), name, [&](int fd) { return CopyAll(from.get(), fd); });
}

bool ReadDiskFile(const std::string& mount, const std::string& relativeFile, std::vector<uint8_t>& out,
                  size_t maxBytes) {
  std::string name;
  Fd folder = OpenFileFolder(mount, relativeFile, false, &name);
  return folder.ok() && ReadInFolder(folder.get(), name, out, maxBytes);
}

int64_t DiskFileSize(const std::string& mount, const std::string& relativeFile) {
  std::string name;
  Fd folder = OpenFileFolder(mount, relativeFile, false, &name);
  struct stat st;
  if (!folder.ok() || fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    return -1;
  return static_cast<int64_t>(st.st_size);
}

bool CopyDiskFile(const std::string& mount, const std::string& from, const std::string& to, size_t maxBytes) {
  std::string fromName, toName;
  Fd fromFolder = OpenFileFolder(mount, from, false, &fromName);
  if (!fromFolder.ok()) return false;
  // O_NONBLOCK: a FIFO of that name must not hold the caller up.
  Fd source(openat(fromFolder.get(), fromName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!source.ok() || fstat(source.get(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
    errno = S_ISREG(st.st_mode) ? EFBIG : EINVAL;
    return false;
  }
  Fd toFolder = OpenFileFolder(mount, to, true, &toName);
  return toFolder.ok() && WriteInFolder(toFolder.get(), toName, [&](int fd) { return CopyAll(source.get(), fd); });
}

bool RemoveDiskFile(const std::string& mount, const std::string& relativeFile) {
  std::string name;
  Fd folder = OpenFileFolder(mount, relativeFile, false, &name);
  if (!folder.ok()) return errno == ENOENT;
  struct stat st;
  if (fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) return false;
  if (unlinkat(folder.get(), name.c_str(), 0) != 0) return errno == ENOENT;
  return SyncFolder(folder.get());
}

std::vector<std::string> FindDiskFiles(const std::string& mount, const std::string& relative,
                                       const std::function<bool(const std::string& name)>& matches, int maxDepth) {
  std::vector<std::string> levels, found;
  if (!SplitLevels(relative, levels)) return found;
  dev_t device = 0;
  Fd folder = OpenFolderChain(mount, levels, false, &device);
  if (!folder.ok()) return found;
  std::string prefix;
  for (const std::string& level : levels) prefix += level + "/";
  FindBelow(folder.get(), prefix, device, maxDepth, matches, found);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace plat
