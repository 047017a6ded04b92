#include "platform/ini.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <optional>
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

Load LoadFile(const std::string& path, IniText& out) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, kMaxIniBytes)) {
    struct stat st;
    return (stat(path.c_str(), &st) != 0 && errno == ENOENT) ? Load::Missing : Load::Unreadable;
  }
  out = Decode(bytes);
  return Load::Ok;
}

std::optional<std::u16string> LookUp(const std::string& path, std::u16string_view section, std::u16string_view key) {
  section = Trim(section);
  key = Trim(key);
  IniText t;
  if (key.empty() || LoadFile(path, t) != Load::Ok) return std::nullopt;
  Location loc = Find(t, section, key);
  if (loc.key == std::u16string::npos) return std::nullopt;
  return std::u16string(Parse(t.lines[loc.key]).value);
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

  IniText t;
  Load state = LoadFile(path, t);
  if (state == Load::Unreadable) return false;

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
  return WriteFileAtomic(path, out.data(), out.size());
}

}  // namespace plat
