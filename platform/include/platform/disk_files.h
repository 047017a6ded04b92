// Files on a removable disk that the operator names by its mount path. The
// disk's contents come from elsewhere, so nothing below the mount path is
// trusted: every folder level is opened without following a symbolic link
// and must be a real folder on the mount's own device, files are made under
// a fresh temporary name (never through a link or over a FIFO) and renamed
// into place, and only regular files are read, copied or deleted.
//
// Relative paths use "/" (or "\") between levels; empty pieces are skipped
// and "." or ".." pieces are refused.
//
// The operator takes the disk away as soon as a call has returned: a call
// returns success only once what it changed is on the disk (a file's bytes,
// then the folder that names it; a folder made, the one that holds it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Stores the names of an open folder of a disk (fsync); false when the disk
// reports a failure. Tests replace it to watch the syncs or make them fail.
using FolderSync = bool (*)(int folder);
FolderSync& DiskFolderSync();

// Stores a staged file's bytes (fsync) on the staging's own thread; false
// when the disk reports a failure. Tests replace it to hold a sync back.
using StagedSync = bool (*)(int file);
StagedSync& StagedFileSync();

// Makes sure that every level of relative below mount is a real folder on
// mount's device, making the missing ones. The mount path itself must be a
// real folder (not a symbolic link). False when a level is a link, a file,
// on another device, or cannot be made.
bool MakeDiskFolders(const std::string& mount, const std::string& relative);

// True when every level of relative below mount already is a real folder on
// mount's device.
bool IsDiskFolder(const std::string& mount, const std::string& relative);

// Writes size bytes as mount/relativeFile: its folders as MakeDiskFolders
// makes them, the bytes into a new temporary file (O_EXCL|O_NOFOLLOW) that is
// then renamed over the final name. A final name that is not a regular file
// (a folder, a FIFO, a device) is refused and left as it was; a symbolic link
// of that name is replaced, not followed. False on failure: nothing changed,
// except when only the folder's final sync failed (the file is then in
// place, but the disk could not confirm it).
bool WriteDiskFile(const std::string& mount, const std::string& relativeFile, const void* data, size_t size);

// A folder below a mount path, checked level by level as MakeDiskFolders
// checks it and held open, so that several files go into it without
// walking the levels again.
class DiskFolder {
 public:
  // mount/relative as MakeDiskFolders makes it (create) or as it already is;
  // ok() tells whether that succeeded.
  DiskFolder(const std::string& mount, const std::string& relative, bool create);
  ~DiskFolder();
  DiskFolder(DiskFolder&& o) noexcept;
  DiskFolder& operator=(DiskFolder&& o) noexcept;
  DiskFolder(const DiskFolder&) = delete;
  DiskFolder& operator=(const DiskFolder&) = delete;

  bool ok() const { return fd_ >= 0; }
  // Writes size bytes as the file name (one level) in this folder, as
  // WriteDiskFile writes, and false on failure as it is. sameBytes, when
  // not -1, is an open file that holds the same bytes from its start (data
  // mapped from it, say): they are then copied from it within the kernel,
  // which spares reading them through the memory.
  bool WriteFile(const std::string& name, const void* data, size_t size, int sameBytes = -1) const;

 private:
  int fd_ = -1;
};

// The bytes of a file made piece by piece: false ends the making.
using DiskWrite = std::function<bool(const void* data, size_t size)>;

// A file made on a disk in two steps, so that other work goes on while the
// disk takes it. Stage writes it under a fresh temporary name beside its
// final name, as WriteDiskFile does, from the bytes that produce hands to its
// write function piece by piece (so that a large file is never held whole),
// and starts its sync on a thread of its own. Commit waits for the sync and
// only then renames the file into place. A staged file that is never
// committed (a later step failed) is removed, and the disk keeps whatever
// had its name before.
class StagedDiskFile {
 public:
  StagedDiskFile();
  ~StagedDiskFile();
  StagedDiskFile(const StagedDiskFile&) = delete;
  StagedDiskFile& operator=(const StagedDiskFile&) = delete;

  // False (nothing left on the disk) when the folder, the temporary file or
  // a write fails, or produce returns false.
  bool Stage(const std::string& mount, const std::string& relativeFile,
             const std::function<bool(const DiskWrite& write)>& produce);
  // Waits at most timeoutMs for the staged file's sync to end; true once it
  // has (or when nothing is staged). A window thread keeps its events
  // between such waits.
  bool WaitForSync(int timeoutMs) const;
  // False (the temporary file removed, the final name untouched) when
  // nothing is staged, the sync, the close or the rename fails, or the final
  // name has meanwhile become something that is not replaced (a folder, a
  // FIFO); also false, with the file in place, when the folder's sync after
  // the rename fails.
  bool Commit();

 private:
  struct State;
  // Ends the staging: waits for the sync, then renames the file into place
  // when keep is set and the sync succeeded, or removes it.
  bool Finish(bool keep);
  void Discard();
  std::unique_ptr<State> state_;
};

// Writes the regular file source (a path of the computer's own, read as it
// is) as mount/relativeFile, as WriteDiskFile writes, without holding it
// whole.
bool CopyIntoDisk(const std::string& source, const std::string& mount, const std::string& relativeFile);

// Reads the regular file mount/relativeFile (no link followed anywhere);
// false when it is missing, not a regular file, or larger than maxBytes.
bool ReadDiskFile(const std::string& mount, const std::string& relativeFile, std::vector<uint8_t>& out,
                  size_t maxBytes = SIZE_MAX);

// The length of the regular file mount/relativeFile, -1 when there is none.
int64_t DiskFileSize(const std::string& mount, const std::string& relativeFile);

// Copies the regular file from onto to (both below mount) as WriteDiskFile
// writes, without holding it whole; false when from is no regular file, is
// larger than maxBytes, or to cannot be written.
bool CopyDiskFile(const std::string& mount, const std::string& from, const std::string& to, size_t maxBytes = SIZE_MAX);

// Deletes mount/relativeFile when it is a regular file. True when no regular
// file of that name is left (also when there was none); false for a name
// that is something else (a folder, a link, a FIFO), which stays, and when
// the folder's sync after the removal fails.
bool RemoveDiskFile(const std::string& mount, const std::string& relativeFile);

// The regular files below mount/relative (relative paths from mount, "/"
// between levels, sorted) whose names match; the search follows no
// symbolic link, stays on mount's device and goes at most maxDepth levels
// down. Empty when the folder is not a real folder.
std::vector<std::string> FindDiskFiles(const std::string& mount, const std::string& relative,
                                       const std::function<bool(const std::string& name)>& matches,
                                       int maxDepth = 16);

}  // namespace plat
