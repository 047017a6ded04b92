#include "platform/ini.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "platform/codepage.h"
#include "platform/files.h"

namespace plat {
namespace {

// Settings and language files are small; anything larger is not one of ours.
constexpr size_t kMaxIniBytes = 16u << 20;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x1A; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// The file as lines of UTF-16 text.
struct IniText {
  std::vector<std::u16string> lines;
  bool crlf = false;     // line ends to write
  bool utf8Bom = false;  // keep a UTF-8 byte-order mark that was there
};

void SplitLines(std::u16string_view text, IniText& out) {
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find(u'\n', start);
    size_t end = nl == std::u16string_view::npos ? text.size() : nl;
    std::u16string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') {
      line.remove_suffix(1);
      out.crlf = true;
    }
    out.lines.emplace_back(line);
    if (nl == std::u16string_view::npos) break;
    start = nl + 1;
  }
}

std::u16string DecodeUtf16(const std::vector<uint8_t>& b, bool bigEndian) {
  std::u16string s;
  s.reserve(b.size() / 2);
  for (size_t i = 2; i + 1 < b.size(); i += 2)
    s.push_back(bigEndian ? char16_t((b[i] << 8) | b[i + 1]) : char16_t(b[i] | (b[i + 1] << 8)));
  return s;
}

IniText Decode(const std::vector<uint8_t>& b) {
  IniText t;
  if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
    SplitLines(DecodeUtf16(b, false), t);
    return t;
  }
  if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
    SplitLines(DecodeUtf16(b, true), t);
    return t;
  }
  std::string_view bytes(reinterpret_cast<const char*>(b.data()), b.size());
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    t.utf8Bom = true;
    SplitLines(Utf8ToUtf16(bytes.substr(3)), t);
    return t;
  }
  // No mark: line by line, UTF-8 where it is valid, else the ANSI code page.
  size_t start = 0;
  while (start < bytes.size()) {
    size_t nl = bytes.find('\n', start);
    size_t end = nl == std::string_view::npos ? bytes.size() : nl;
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      t.crlf = true;
    }
    t.lines.push_back(IsValidUtf8(line) ? Utf8ToUtf16(line) : FromAnsi(line));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return t;
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::u16string_view name;   // section or key name, trimmed
  std::u16string_view value;  // key lines: the value, trimmed
};

ParsedLine Parse(std::u16string_view line) {
  ParsedLine p;
  std::u16string_view t = Trim(line);
  if (t.empty() || t.front() == u';') return p;
  if (t.front() == u'[') {
    t.remove_prefix(1);
    size_t close = t.rfind(u']');
    if (close != std::u16string_view::npos) t = t.substr(0, close);
    p.kind = LineKind::Section;
    p.name = Trim(t);
    return p;
  }
  p.kind = LineKind::Key;
  size_t eq = t.find(u'=');
  if (eq == std::u16string_view::npos) {
    p.name = t;
  } else {
    p.name = Trim(t.substr(0, eq));
    p.value = Trim(t.substr(eq + 1));
  }
  return p;
}

// Where a key lives: the index of its section's header (or npos) and of its
// line (or npos).
struct Location {
  size_t section = std::u16string::npos;
  size_t key = std::u16string::npos;
  size_t sectionEnd = 0;  // one past the section's last line
};

Location Find(const IniText& t, std::u16string_view section, std::u16string_view key) {
  Location loc;
  for (size_t i = 0; i < t.lines.size(); ++i) {
    ParsedLine p = Parse(t.lines[i]);
    if (loc.section == std::u16string::npos) {
      if (p.kind == LineKind::Section && SameName(p.name, section)) loc.section = i;
      continue;
    }
    if (p.kind == LineKind::Section) {
      loc.sectionEnd = i;
      return loc;
    }
    if (p.kind == LineKind::Key && loc.key == std::u16string::npos && SameName(p.name, key)) loc.key = i;
  }
  loc.sectionEnd = t.lines.size();
  return loc;
}

enum class Load { Ok, Missing, Unreadable };

// The folded name, for the index of a parsed file.
std::u16string Folded(std::u16string_view s) {
  std::u16string f(s);
  for (char16_t& c : f) c = FoldAscii(c);
  return f;
}

// A parsed file kept between lookups: the settings and language files are
// read once per change instead of once per text. Every lookup still looks at
// the file's stamp (one stat), so a change by another process is seen. A
// stamp alone cannot tell two writes within the file system's clock tick
// apart, so a file modified shortly before it was read is compared byte for
// byte on each lookup until it is old enough ("racy" entries, as version
// control tools call them); that costs a read, but not the decoding.
struct CachedFile {
  FileStamp stamp;
  int64_t readAtNs = 0;
  std::vector<uint8_t> bytes;
  IniText text;
  // (folded section, folded key) -> line of the key that counts: the first
  // key of the name in the first section of the name.
  std::map<std::pair<std::u16string, std::u16string>, size_t> keys;
};

// Longer than any file system's clock tick (FAT keeps two seconds).
constexpr int64_t kRacyNs = 2'000'000'000;
constexpr size_t kMaxCachedFiles = 16;

int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void IndexKeys(CachedFile& f) {
  f.keys.clear();
  std::set<std::u16string> seenSections;
  bool counting = false;
  std::u16string section;
  for (size_t i = 0; i < f.text.lines.size(); ++i) {
    ParsedLine p = Parse(f.text.lines[i]);
    if (p.kind == LineKind::Section) {
      section = Folded(p.name);
      counting = seenSections.insert(section).second;
    } else if (p.kind == LineKind::Key && counting) {
      f.keys.emplace(std::make_pair(section, Folded(p.name)), i);  // the first of a name stays
    }
  }
}

std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, std::shared_ptr<CachedFile>>& Cache() {
  static std::map<std::string, std::shared_ptr<CachedFile>> cache;
  return cache;
}

void Remember(const std::string& path, std::shared_ptr<CachedFile> f) {
  auto& cache = Cache();
  if (cache.size() >= kMaxCachedFiles && !cache.count(path)) cache.clear();
  cache[path] = std::move(f);
}

// The file as it is now, from the cache when unchanged. Call with the cache's
// mutex held.
Load LoadFile(const std::string& path, std::shared_ptr<CachedFile>& out) {
  auto& cache = Cache();
  auto it = cache.find(path);
  FileStamp now;
  if (!StampOf(path, now)) {
    const bool missing = errno == ENOENT;
    if (it != cache.end()) cache.erase(it);
    return missing ? Load::Missing : Load::Unreadable;
  }
  if (it != cache.end() && it->second->stamp == now && now.modifiedNs + kRacyNs < it->second->readAtNs) {
    out = it->second;
    return Load::Ok;
  }
  const int64_t readAt = NowNs();
  std::vector<uint8_t> bytes;
  FileStamp stamp;
  if (!ReadWholeFile(path, bytes, kMaxIniBytes, &stamp)) {
    if (it != cache.end()) cache.erase(it);
    struct stat st;
    return (stat(path.c_str(), &st) != 0 && errno == ENOENT) ? Load::Missing : Load::Unreadable;
  }
  if (it != cache.end() && it->second->bytes == bytes) {
    // Unchanged (a racy entry, or a stamp changed by a touch): keep the parse.
    it->second->stamp = stamp;
    it->second->readAtNs = readAt;
    out = it->second;
    return Load::Ok;
  }
  auto f = std::make_shared<CachedFile>();
  f->stamp = stamp;
  f->readAtNs = readAt;
  f->text = Decode(bytes);
  f->bytes = std::move(bytes);
  IndexKeys(*f);
  Remember(path, f);
  out = std::move(f);
  return Load::Ok;
}

std::optional<std::u16string> LookUp(const std::string& path, std::u16string_view section, std::u16string_view key) {
  section = Trim(section);
  key = Trim(key);
  if (key.empty()) return std::nullopt;
  std::lock_guard lock(CacheMutex());
  std::shared_ptr<CachedFile> f;
  if (LoadFile(path, f) != Load::Ok) return std::nullopt;
  auto it = f->keys.find({Folded(section), Folded(key)});
  if (it == f->keys.end()) return std::nullopt;
  return std::u16string(Parse(f->text.lines[it->second]).value);
}

bool HasLineBreakOrNul(std::u16string_view s) {
  return s.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos;
}

std::u16string Cut(std::u16string s, size_t bufferChars) {
  const size_t limit = bufferChars == 0 ? 0 : bufferChars - 1;
  if (s.size() > limit) {
    s.resize(limit);
    if (!s.empty() && s.back() >= 0xD800 && s.back() <= 0xDBFF) s.pop_back();
  }
  return s;
}

}  // namespace

std::u16string ReadProfileString(const std::string& path, std::u16string_view section, std::u16string_view key,
                                 std::u16string_view defaultValue, size_t bufferChars) {
  std::optional<std::u16string> v = LookUp(path, section, key);
  if (!v) {
    while (!defaultValue.empty() && defaultValue.back() == u' ') defaultValue.remove_suffix(1);
    return Cut(std::u16string(defaultValue), bufferChars);
  }
  std::u16string& s = *v;
  if (s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front())
    s = s.substr(1, s.size() - 2);
  return Cut(std::move(s), bufferChars);
}

int ReadProfileInt(const std::string& path, std::u16string_view section, std::u16string_view key, int defaultValue) {
  std::optional<std::u16string> v = LookUp(path, section, key);
  if (!v || v->empty()) return defaultValue;
  std::u16string_view s = *v;
  bool negative = false;
  if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) {
    negative = s.front() == u'-';
    s.remove_prefix(1);
  }
  unsigned base = 10;
  if (s.size() >= 2 && s[0] == u'0') {
    switch (s[1]) {
      case u'x':
      case u'X':
        base = 16;
        break;
      case u'o':
      case u'O':
        base = 8;
        break;
      case u'b':
      case u'B':
        base = 2;
        break;
      default:
        break;
    }
    if (base != 10) s.remove_prefix(2);
  }
  uint32_t value = 0;
  for (char16_t c : s) {
    unsigned d;
    if (c >= u'0' && c <= u'9')
      d = unsigned(c - u'0');
    else if (c >= u'a' && c <= u'f')
      d = unsigned(c - u'a' + 10);
    else if (c >= u'A' && c <= u'F')
      d = unsigned(c - u'A' + 10);
    else
      break;
    if (d >= base) break;
    value = value * base + d;  // wraps in 32 bits, as the system's lookup does
  }
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

bool WriteProfileString(const std::string& path, std::u16string_view section, std::u16string_view key,
                        std::u16string_view value) {
  section = Trim(section);
  key = Trim(key);
  if (key.empty() || HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value) ||
      key.find(u'=') != std::u16string_view::npos || section.find(u']') != std::u16string_view::npos ||
      key.front() == u'[' || key.front() == u';' || (!section.empty() && section.front() == u';'))
    return false;

  std::lock_guard lock(CacheMutex());
  std::shared_ptr<CachedFile> cached;
  Load state = LoadFile(path, cached);
  if (state == Load::Unreadable) return false;
  IniText t;
  if (state == Load::Ok) t = cached->text;

  std::u16string keyLine;
  Location loc = Find(t, section, key);
  if (loc.key != std::u16string::npos) {
    // Keep the key as the file spells it; only the value changes.
    keyLine = std::u16string(Parse(t.lines[loc.key]).name) + u"=" + std::u16string(value);
    t.lines[loc.key] = keyLine;
  } else {
    keyLine = std::u16string(key) + u"=" + std::u16string(value);
    if (loc.section != std::u16string::npos) {
      size_t at = loc.sectionEnd;
      while (at > loc.section + 1 && Trim(t.lines[at - 1]).empty()) --at;
      t.lines.insert(t.lines.begin() + static_cast<std::ptrdiff_t>(at), keyLine);
    } else {
      while (!t.lines.empty() && Trim(t.lines.back()).empty()) t.lines.pop_back();
      if (!t.lines.empty()) t.lines.emplace_back();
      t.lines.push_back(u"[" + std::u16string(section) + u"]");
      t.lines.push_back(keyLine);
    }
  }

  // A text that itself begins with U+FEFF keeps it behind a mark of its own;
  // written bare, it would read back as the mark, and the first line would
  // change its meaning.
  const bool startsWithMark = !t.lines.empty() && !t.lines.front().empty() && t.lines.front().front() == u'\uFEFF';
  std::string out;
  if (t.utf8Bom || startsWithMark) out = "\xEF\xBB\xBF";
  const char* eol = t.crlf ? "\r\n" : "\n";
  for (const std::u16string& line : t.lines) {
    out += Utf16ToUtf8(line);
    out += eol;
  }
  const int64_t writtenAt = NowNs();
  if (!WriteFileAtomic(path, out.data(), out.size())) {
    Cache().erase(path);
    return false;
  }
  // The next lookup takes what was written without reading it back.
  auto f = std::make_shared<CachedFile>();
  if (!StampOf(path, f->stamp)) {
    Cache().erase(path);
    return true;
  }
  f->readAtNs = writtenAt;
  f->bytes.assign(out.begin(), out.end());
  f->text = Decode(f->bytes);  // exactly what a read of the file gives
  IndexKeys(*f);
  Remember(path, std::move(f));
  return true;
}

}  // namespace plat
