// The worksheet readers take a path: each input is written to one private
// file first.
#pragma once

#include <unistd.h>

#include <QString>
#include <cstdio>
#include <string>

inline QString FuzzInputFile(const uint8_t* data, size_t size, const char* suffix) {
  static const std::string path = "/tmp/worksheet-fuzz-" + std::to_string(getpid()) + suffix;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return QString::fromStdString(path);
}
