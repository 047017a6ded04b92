// What writing bytes durably costs without any of the program's work: open,
// one write, fsync, close; the atomic form writes under a temporary name
// and renames it into place, as every replacement of a file must, and the
// stored form syncs the folder after the rename as well. The benches set the
// program's writers against these in the same run.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

inline bool PlainWrite(const std::filesystem::path& path, const std::vector<char>& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

inline bool AtomicPlainWrite(const std::filesystem::path& path, const std::vector<char>& bytes) {
  const std::filesystem::path temp = path.string() + ".tmp";
  return PlainWrite(temp, bytes) && rename(temp.c_str(), path.c_str()) == 0;
}

// The atomic write whose new name is stored too (the folder synced after the
// rename), as a write onto a disk that is taken away at once must be.
inline bool StoredAtomicPlainWrite(const std::filesystem::path& path, const std::vector<char>& bytes) {
  if (!AtomicPlainWrite(path, bytes)) return false;
  const int folder = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool ok = fsync(folder) == 0;
  return close(folder) == 0 && ok;
}
