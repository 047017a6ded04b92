// The resident memory of a process together with every process below it
// (its children, theirs, …), as /proc shows it: what a helper program and
// the engine processes it starts hold together.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace plat {

// In bytes; 0 for a process that is gone. Deeper than eight levels is not
// followed (a tree that deep is not one of ours).
inline int64_t ProcessTreeResident(long pid, int depth = 0) {
  if (pid <= 0 || depth > 8) return 0;
  int64_t total = 0;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream status(proc + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) {
      std::istringstream kb(line.substr(6));
      int64_t value = 0;
      if (kb >> value) total += value * 1024;
    }
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(proc + "/task", error)) {
    std::ifstream children(task.path() / "children");
    for (long child = 0; children >> child;) total += ProcessTreeResident(child, depth + 1);
  }
  return total;
}

}  // namespace plat
