/*
 * Opens, maps, reads and replaces files through POSIX calls, and finds a folder that only the
 * current user can enter. New content is written to a temporary file beside its final path, and a
 * rename then puts it in place, so another process opening that path gets the old file or the new
 * one. MappedFile fills the temporary file through a shared mapping, NewFile through positioned
 * writes, and WriteFileAtomic in one call. Both classes delete their temporary file when they are
 * closed or discarded before a successful Commit.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

void Fd::reset() {
  if (fd_ >= 0) close(fd_);
  // Marks the descriptor as gone, so a second reset cannot close a number the system has since
  // given to another file.
  fd_ = -1;
}
namespace {

// Makes sure path is our own private folder: creates it 0700 when missing,
// refuses a link, a non-folder, or a folder of another user; tightens the mode
// of our own folder when it is open to others.
bool EnsurePrivateFolder(const std::string& path) {
  // EEXIST is no failure here: the checks below decide whether what already exists can be used.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  // lstat looks at a link itself, so a link planted under this name fails the folder test instead
  // of leading elsewhere.
  if (lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  // 077 covers the rights of group and others: a mode of 0750 leaves 050 and is tightened to 0700.
  if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

std::string WithSlash(std::string p) {
  if (!p.empty() && p.back() != '/') p.push_back('/');
  return p;
}

}  // namespace

std::string PrivateDataFolder() { return PrivateFolder("tivrel"); }

// Tries up to three places in order and returns the first that passes EnsurePrivateFolder, with a
// slash at its end, or an empty string when none does. Variables that are unset or not absolute
// are passed over. The shared places carry the user's number to keep users apart: with
// TMPDIR=/var/tmp, name "x" and user 1000, the candidate is /var/tmp/x-1000.
std::string PrivateFolder(const std::string& name) {
  const std::string uid = std::to_string(geteuid());
  std::string candidates[3];
  int n = 0;
  if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x == '/') candidates[n++] = WithSlash(x) + name;
  if (const char* t = std::getenv("TMPDIR"); t && *t == '/') candidates[n++] = WithSlash(t) + name + "-" + uid;
  candidates[n++] = "/tmp/" + name + "-" + uid;
  for (int i = 0; i < n; ++i)
    if (EnsurePrivateFolder(candidates[i])) return candidates[i] + "/";
  return {};
}

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& o) noexcept { *this = std::move(o); }

MappedFile& MappedFile::operator=(MappedFile&& o) noexcept {
  if (this != &o) {
    Close();
    data_ = o.data_;
    size_ = o.size_;
    writable_ = o.writable_;
    path_ = std::move(o.path_);
    device_ = o.device_;
    inode_ = o.inode_;
    tempPath_ = std::move(o.tempPath_);
    finalPath_ = std::move(o.finalPath_);
    // The source must forget the mapping and the temporary name, or its destructor would unmap
    // memory and delete a file that now belong to this object. A moved-from string need not be
    // empty, hence the explicit clear.
    o.data_ = nullptr;
    o.size_ = 0;
    o.tempPath_.clear();
  }
  return *this;
}

// Maps the whole of a regular file. An empty file is refused, as mmap cannot map zero bytes. The
// mapping outlives the descriptor, which is closed at once; device and inode are kept so that
// OpenMappedFile can recognise the file later.
bool MappedFile::OpenReadOnly(const std::string& path) {
  Close();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    int e = errno;
    close(fd);
    errno = e ? e : EINVAL;
    return false;
  }
  void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
  int e = errno;
  close(fd);
  if (p == MAP_FAILED) {
    errno = e;
    return false;
  }
  data_ = static_cast<uint8_t*>(p);
  size_ = static_cast<size_t>(st.st_size);
  writable_ = false;
  path_ = path;
  device_ = st.st_dev;
  inode_ = st.st_ino;
  return true;
}

// Opens the mapped file again by its path and returns a descriptor that the caller must close.
// Gives -1 with EINVAL when nothing is mapped or the mapping is writable, and with ESTALE when the
// path no longer leads to the mapped file, for instance after a rename replaced it.
int MappedFile::OpenMappedFile() const {
  if (!data_ || writable_) {
    errno = EINVAL;
    return -1;
  }
  // While the mapping holds the file, its inode number cannot go to another
  // file: the same device and inode mean the same bytes.
  const int fd = open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_dev) == device_ &&
      uint64_t(st.st_ino) == inode_)
    return fd;
  if (fd >= 0) close(fd);
  errno = ESTALE;
  return -1;
}

bool MappedFile::CreateForWrite(const std::string& finalPath, size_t size) {
  Close();
  if (size == 0) {
    errno = EINVAL;
    return false;
  }
  // The temporary file lies in the folder of the final path because rename cannot cross file
  // systems.
  std::string tmpl = finalPath + ".XXXXXX";
  int fd = mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // The file needs its full length before it is mapped: touching a mapped page beyond the end of a
  // file raises SIGBUS.
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    int e = errno;
    close(fd);
    unlink(tmpl.c_str());
    errno = e;
    return false;
  }
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  int e = errno;
  close(fd);
  if (p == MAP_FAILED) {
    unlink(tmpl.c_str());
    errno = e;
    return false;
  }
  data_ = static_cast<uint8_t*>(p);
  size_ = size;
  writable_ = true;
  tempPath_ = tmpl;
  finalPath_ = finalPath;
  return true;
}

// Puts the written file in place; the mapping stays open. A failed rename keeps tempPath_, so
// Close still deletes the file. With no temporary file pending, the result only tells whether
// something is mapped.
bool MappedFile::Commit() {
  if (tempPath_.empty()) return isOpen();
  if (rename(tempPath_.c_str(), finalPath_.c_str()) != 0) return false;
  tempPath_.clear();
  return true;
}

void MappedFile::Close() {
  if (data_) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
  writable_ = false;
  path_.clear();
  // A name still held here means that Commit has not succeeded.
  if (!tempPath_.empty()) {
    unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

NewFile::~NewFile() { Discard(); }

bool NewFile::Create(const std::string& finalPath) {
  Discard();
  std::string tmpl = finalPath + ".XXXXXX";
  const int fd = mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return false;
  fd_ = fd;
  tempPath_ = std::move(tmpl);
  finalPath_ = finalPath;
  return true;
}

// Repeats pwrite until all is written, as one call may take only part: if 60 of 100 bytes go out,
// the next call writes 40 at offset + 60. A failure may leave the first part written.
bool NewFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = pwrite(fd_, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Demands all size bytes: reaching the end of the file early fails with EIO, and data may then be
// partly filled.
bool NewFile::ReadAt(uint64_t offset, void* data, size_t size) const {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  auto* p = static_cast<uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = pread(fd_, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool NewFile::Commit() {
  if (fd_ < 0) return false;
  // The result of close counts, since some file systems report a failed write only there. From
  // here on WriteAt and ReadAt fail with EBADF.
  const int rc = close(fd_);
  fd_ = -1;
  if (rc != 0 || rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
    Discard();
    return false;
  }
  tempPath_.clear();
  return true;
}

void NewFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) {
    // Keeps the errno of a failed Commit from being overwritten by unlink.
    const int e = errno;
    unlink(tempPath_.c_str());
    errno = e;
    tempPath_.clear();
  }
}

namespace {

FileStamp StampOfStat(const struct stat& st) {
  FileStamp s;
  s.device = static_cast<uint64_t>(st.st_dev);
  s.inode = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<int64_t>(st.st_size);
  s.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.changedNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return s;
}

}  // namespace

bool StampOf(const std::string& path, FileStamp& stamp) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  stamp = StampOfStat(st);
  return true;
}

// Reads as many bytes as the file had when fstat looked; bytes appended later are left out. On
// failure out is empty.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, FileStamp* stamp) {
  out.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return false;
  }
  // Taken from the open descriptor, so the stamp belongs to the file being read even if the path
  // is replaced meanwhile. It is also set when the file proves too large.
  if (stamp) *stamp = StampOfStat(st);
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    close(fd);
    errno = EFBIG;
    return false;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    ssize_t r = read(fd, out.data() + got, out.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  close(fd);
  if (got != out.size()) {  // a read that failed partway is a failure, not a short file
    out.clear();
    errno = EIO;
    return false;
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t w = write(fd, p, size);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    p += w;
    size -= static_cast<size_t>(w);
  }
  return true;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  std::string tmpl = path + ".XXXXXX";
  int fd = mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // Keep the mode of the file being replaced; a new file gets the usual 0644
  // rather than the private 0600 of a temporary file.
  struct stat old;
  fchmod(fd, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  bool ok = WriteAll(fd, data, size);
  // Synced before the rename, so that the final name does not come to stand for data not yet
  // stored.
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmpl.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    int e = errno;
    unlink(tmpl.c_str());
    errno = e;
  }
  return ok;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file that is already missing counts as removed.
bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

}  // namespace plat
