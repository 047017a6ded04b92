// A private scratch folder for a benchmark: made by mkdtemp (mode 0700, a
// name nobody can take first), named as the runtime folder so that the
// library writes its program data inside it, and removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class BenchFolder {
 public:
  explicit BenchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    if (!path_.empty()) setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
  }
  ~BenchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
