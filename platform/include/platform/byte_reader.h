// ByteReader: reads a message of another program field by field, strictly:
// every read fails rather than go past the end, and nothing is read after
// a failed one. Little-endian numbers, as bytes.h writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/bytes.h"

namespace plat {

class ByteReader {
 public:
  ByteReader(const char* data, size_t size) : p_(data), left_(size) {}
  bool Take(void* to, size_t n) {
    if (n > left_) return false;
    if (n) std::memcpy(to, p_, n);
    p_ += n;
    left_ -= n;
    return true;
  }
  bool U8(uint8_t* v) { return Take(v, 1); }
  bool U32(uint32_t* v) {
    uint8_t b[4];
    if (!Take(b, 4)) return false;
    *v = GetLE32(b);
    return true;
  }
  bool U64(uint64_t* v) {
    uint8_t b[8];
    if (!Take(b, 8)) return false;
    *v = GetLE64(b);
    return true;
  }
  // The next n bytes in place (valid as long as the data), or null when
  // fewer are left.
  const char* Span(size_t n) {
    if (n > left_) return nullptr;
    const char* at = p_;
    p_ += n;
    left_ -= n;
    return at;
  }
  size_t left() const { return left_; }
  bool AtEnd() const { return left_ == 0; }

 private:
  const char* p_;
  size_t left_;
};

}  // namespace plat
