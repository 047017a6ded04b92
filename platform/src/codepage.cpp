/*
 * Converts text between UTF-16 and byte code pages through iconv, and between UTF-16 and UTF-8 by
 * hand. It also holds the process-wide names of the ANSI and OEM code pages, filled from the
 * environment on first use and guarded by one mutex. The converters do not touch those names;
 * callers pass a code page in. Bad input does not make a conversion fail: it is replaced by '?' in
 * code page output and by U+FFFD elsewhere.
 */
#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace plat {
namespace {

std::mutex g_cpMutex;
std::string g_ansi;
std::string g_oem;

// Call with g_cpMutex held. A non-empty g_ansi marks both names as set, so the environment is
// consulted once; an empty variable counts as missing.
void InitDefaults() {
  if (!g_ansi.empty()) return;
  const char* a = std::getenv("ORVANE_ANSI_CP");
  const char* o = std::getenv("ORVANE_OEM_CP");
  g_ansi = (a && *a) ? a : "CP936";
  g_oem = (o && *o) ? o : "CP936";
}

class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  // iconv_open reports failure as -1, not null, so a null test would miss it.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

}  // namespace

void SetCodePages(const char* ansi, const char* oem) {
  std::lock_guard lock(g_cpMutex);
  // Must run before the assignments: setting g_ansi alone first would make later calls take the
  // defaults as done and leave g_oem empty.
  InitDefaults();
  if (ansi && *ansi) g_ansi = ansi;
  if (oem && *oem) g_oem = oem;
}

std::string AnsiCodePage() {
  std::lock_guard lock(g_cpMutex);
  InitDefaults();
  // Returns a copy made under the lock, so a later SetCodePages cannot change it in the caller's
  // hands.
  return g_ansi;
}

std::string OemCodePage() {
  std::lock_guard lock(g_cpMutex);
  InitDefaults();
  return g_oem;
}

std::string FromUtf16(std::u16string_view text, const std::string& codePage) {
  std::string out;
  if (text.empty()) return out;
  Iconv cd(codePage, "UTF-16LE");
  if (!cd.ok()) {
    // Unknown code page: keep ASCII, mark the rest.
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
  }
  // Convert one UTF-16 unit (or surrogate pair) at a time only when the bulk
  // conversion stops, so that an unmappable character becomes '?'.
  std::vector<char> buf(text.size() * 4 + 16);
  // The units are handed over as they lie in memory, which matches "UTF-16LE" on a little-endian
  // machine.
  const char* in = reinterpret_cast<const char*>(text.data());
  size_t inLeft = text.size() * 2;
  while (inLeft > 0) {
    char* outPtr = buf.data();
    size_t outLeft = buf.size();
    // iconv moves in and inLeft past what it converted, so after a stop they point at the
    // character that caused it.
    size_t r = iconv(cd.get(), const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
    // Appended before the result is checked, because output made ahead of a stop is valid.
    out.append(buf.data(), static_cast<size_t>(outPtr - buf.data()));
    if (r != static_cast<size_t>(-1)) break;
    // The buffer was merely full; the next round starts it afresh and continues from the same
    // input.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: skip one character (two units for a valid surrogate pair).
    size_t skip = 2;
    // A pair needs four bytes. Skipping both halves of D83D DE00 gives one '?' rather than two.
    if (inLeft >= 4) {
      char16_t u0 = static_cast<char16_t>(static_cast<unsigned char>(in[0]) | (static_cast<unsigned char>(in[1]) << 8));
      char16_t u1 = static_cast<char16_t>(static_cast<unsigned char>(in[2]) | (static_cast<unsigned char>(in[3]) << 8));
      if (u0 >= 0xD800 && u0 < 0xDC00 && u1 >= 0xDC00 && u1 < 0xE000) skip = 4;
    }
    if (skip > inLeft) skip = inLeft;
    in += skip;
    inLeft -= skip;
    out.push_back('?');
    // Puts the converter back in its initial state before it resumes after the skipped input.
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

std::u16string ToUtf16(std::string_view bytes, const std::string& codePage) {
  std::u16string out;
  if (bytes.empty()) return out;
  Iconv cd("UTF-16LE", codePage);
  if (!cd.ok()) {
    for (unsigned char c : bytes) out.push_back(c < 0x80 ? c : 0xFFFD);
    return out;
  }
  std::vector<char> buf(bytes.size() * 4 + 16);
  const char* in = bytes.data();
  size_t inLeft = bytes.size();
  // Builds each unit from its low and high byte, so the result does not depend on the machine's
  // byte order or the buffer's alignment.
  auto flush = [&](const char* end) {
    for (const char* p = buf.data(); p + 1 < end; p += 2)
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8)));
  };
  while (inLeft > 0) {
    char* outPtr = buf.data();
    size_t outLeft = buf.size();
    size_t r = iconv(cd.get(), const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
    flush(outPtr);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // Only one byte is dropped, so a valid character right after a bad lead byte is still found. A
    // character cut off at the end of the input also comes here.
    ++in;
    --inLeft;
    out.push_back(0xFFFD);
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // Enough for the worst case: a single unit needs at most three bytes, and a pair needs four for
  // its two units.
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner has no valid UTF-8 form.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // For example, U+20AC becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// After a malformed sequence one U+FFFD is written and decoding resumes at the very next byte. E2
// 82 41 thus gives U+FFFD twice, then 'A'.
std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    uint32_t c = 0;
    int extra = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      // The bound is tested first, so a sequence cut off at the end is bad rather than read past
      // the view.
      if (i + k >= n || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        bad = true;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    // The smallest code point allowed for each count of extra bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (bad || c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    i += static_cast<size_t>(extra) + 1;
    if (c >= 0x10000) {
      // The reverse of the pairing above: 0x1F600 leaves 0xF600, whose upper bits 0x3D give D83D
      // and lower ten bits 0x200 give DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

// The limit is tested before the unit is read, so a full buffer without a terminator gives
// maxChars and is not overrun.
size_t Utf16Length(const char16_t* s, size_t maxChars) {
  if (!s) return 0;
  size_t n = 0;
  while (n < maxChars && s[n]) ++n;
  return n;
}

}  // namespace plat
