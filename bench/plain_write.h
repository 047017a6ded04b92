// What writing bytes durably costs without any of the program's work: open,
// one write, fsync, close; the atomic form writes under a temporary name
// and renames it into place, as every replacement of a file must. The
// benches set the program's writers against these in the same run.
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
