// Files: the private per-user folder for program data, memory-mapped files
// written atomically, and small whole-file helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The private per-user folder that holds program-data files, with a trailing
// '/': $XDG_RUNTIME_DIR/tivrel, else $TMPDIR/tivrel-<uid>, else
// /tmp/tivrel-<uid>. Created with mode 0700 when missing. A folder that is a
// symbolic link, belongs to someone else or is open to others is not used
// (the next candidate is tried). Empty when none can be had.
std::string PrivateDataFolder();

// The same rules for another program's private folder, with a trailing '/':
// $XDG_RUNTIME_DIR/<name>, else $TMPDIR/<name>-<uid>, else /tmp/<name>-<uid>.
std::string PrivateFolder(const std::string& name);

// An open file descriptor that closes itself. Move-only.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = o.fd_;
      o.fd_ = -1;
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  void reset();
  int get() const { return fd_; }
  // Hands the descriptor over to the caller, who closes it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// A file mapped into memory. Move-only; unmaps on destruction.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& o) noexcept;
  MappedFile& operator=(MappedFile&& o) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps an existing regular file read-only. False (errno set) when it cannot
  // be opened or mapped, or is empty.
  bool OpenReadOnly(const std::string& path);

  // Creates a new file of exactly size bytes next to finalPath under a
  // temporary name and maps it read-write. Commit() renames it into place;
  // destroying the object without Commit() removes it, so a half-written file
  // never takes the final name.
  bool CreateForWrite(const std::string& finalPath, size_t size);
  bool Commit();

  void Close();

  // The mapped file opened again for reading (a descriptor the caller
  // closes), for copying its bytes within the kernel rather than through the
  // mapping; -1 when the mapping is not read-only or its path no longer names
  // the file that is mapped (replaced or removed since).
  int OpenMappedFile() const;

  bool isOpen() const { return data_ != nullptr; }
  bool writable() const { return writable_; }
  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool writable_ = false;
  std::string path_;       // a read-only mapping's file, with its identity
  uint64_t device_ = 0, inode_ = 0;
  std::string tempPath_;   // set while an uncommitted write file exists
  std::string finalPath_;
};

// A new file written piece by piece, at any offset, under a temporary name
// next to its final path. Commit() renames it into place; destroying the
// object without Commit() removes it, so a half-written file never takes the
// final name. Unlike a mapping, a full disk is a failed write, not a signal.
class NewFile {
 public:
  NewFile() = default;
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // False (errno set) when the temporary file cannot be created.
  bool Create(const std::string& finalPath);
  // Writes size bytes at offset; false (errno set) unless all are written.
  bool WriteAt(uint64_t offset, const void* data, size_t size);
  // Reads size bytes at offset; false (errno set) unless all are read.
  bool ReadAt(uint64_t offset, void* data, size_t size) const;
  // Closes the file and renames it into place.
  bool Commit();
  // Closes and removes the file.
  void Discard();

  bool isOpen() const { return fd_ >= 0; }

 private:

  int fd_ = -1;
  std::string tempPath_;
  std::string finalPath_;
};

// What identifies one state of a file without reading it: a rewrite in place
// changes the times or the size, a replacement also the file number.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;  // since the epoch
  int64_t changedNs = 0;   // status change, since the epoch
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path; false (errno set) when it cannot be had.
bool StampOf(const std::string& path, FileStamp& stamp);

// The whole file; stamp, when given, receives the stamp of the file that was
// read (taken from the open file, so it matches the bytes).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX,
                   FileStamp* stamp = nullptr);
// Writes all size bytes to fd, again after an interrupted or partial write;
// false (errno set) when a write fails or writes nothing.
bool WriteAll(int fd, const void* data, size_t size);
// Writes to a temporary file in the same folder and renames it into place.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);
bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);

}  // namespace plat
