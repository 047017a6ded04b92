// The package is walked with minizip over the file's bytes in memory; each
// part is pushed through expat as it inflates, so that memory grows with
// what the table keeps and never with the XML. Part names are only looked up
// among the archive's entries; they never become paths.
#include "xlsreader/xlsx_reader.h"

#include <expat.h>
#include <locale.h>
#include <unzip.h>
#include <wctype.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "render/number_format.h"
#include "render/xls_wire.h"
#include "xlsreader/answer.h"

namespace orvane {

namespace {

constexpr int kMaxRows = 1048576, kMaxCols = 16384;
// No part of a workbook nests deeper than a handful of elements; a deeper
// part is not one, and ends before the parser's own stack grows with it.
constexpr int kMaxDepth = 256;
// A text element keeps at most this many bytes of what it holds: enough for
// kXlsWireMaxCellUnits code units however they are written (an _xHHHH_
// escape, the longest, takes 7 bytes for one).
constexpr size_t kMaxRawText = 8 * (kXlsWireMaxCellUnits + 1);
constexpr size_t kChunkBytes = 1 << 16;

// ---------------------------------------------------------------- texts

std::string_view Trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// UTF-8 as UTF-16 code units; a sequence cut short or out of place is
// U+FFFD.
void AppendUtf16(std::string_view utf8, std::u16string* out) {
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    bool ok = n != 0 && i + n <= utf8.size();
    for (size_t k = 1; ok && k < n; ++k) {
      const auto f = static_cast<unsigned char>(utf8[i + k]);
      ok = (f & 0xC0) == 0x80;
      c = c << 6 | (f & 0x3F);
    }
    if (!ok) {
      out->push_back(u'\xFFFD');
      ++i;
      continue;
    }
    i += n;
    if (c >= 0x10000) {
      out->push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(c));
    }
  }
}

// Characters the format writes as _xHHHH_ (a control character, or "_x005F_"
// for an underscore that would otherwise start one) become themselves.
void AppendDecoded(std::string_view utf8, std::u16string* out) {
  std::u16string in;
  AppendUtf16(utf8, &in);
  const auto hex = [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
  };
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == u'_' && i + 6 < in.size() && in[i + 1] == u'x' && in[i + 6] == u'_' &&
        std::all_of(in.begin() + i + 2, in.begin() + i + 6, hex)) {
      char16_t unit = 0;
      for (size_t k = i + 2; k < i + 6; ++k)
        unit = static_cast<char16_t>(unit << 4 | (in[k] <= u'9' ? in[k] - u'0' : (in[k] | 0x20) - u'a' + 10));
      out->push_back(unit);
      i += 6;
      continue;
    }
    out->push_back(in[i]);
  }
}

// The text of a shared or inline string: its text elements' contents, each
// decoded, joined, no longer than a cell keeps.
class StringText {
 public:
  void AddElement(std::string_view raw) {
    if (units_.size() <= static_cast<size_t>(kXlsWireMaxCellUnits)) AppendDecoded(raw, &units_);
  }
  std::string Take() {
    std::string utf8(CutUtf8(Utf16ToUtf8(units_), kXlsWireMaxCellUnits));
    units_.clear();
    return utf8;
  }

 private:
  std::u16string units_;
};

// A text element's bytes, up to kMaxRawText.
void KeepRaw(std::string* raw, std::string_view more) {
  if (raw->size() < kMaxRawText) raw->append(more.substr(0, kMaxRawText - raw->size()));
}

// A whole decimal number of the form the format writes (spaces around it,
// a sign); false for anything else.
bool ParseInteger(std::string_view s, int64_t* value) {
  s = Trimmed(s);
  if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool ParseNumber(std::string_view s, double* value) {
  s = Trimmed(s);
  if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// An attribute's leading whole number as an XML reader's "as integer" gives
// it: fallback when the attribute is missing, 0 when it holds no number.
int64_t AttributeNumber(const char* value, int64_t fallback) {
  if (!value) return fallback;
  std::string_view s = value;
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    n = std::min<int64_t>(n * 10 + (c - '0'), int64_t{1} << 40);
  }
  return negative ? -n : n;
}

// ---------------------------------------------------------------- parts and names

// The archive's entries by part name: compared without regard to case and
// with either slash, as the package format says.
std::string PartKey(std::string_view name) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  std::u16string units;
  AppendUtf16(name, &units);
  for (char16_t& u : units) {
    if (u == u'\\') u = u'/';
    else if (u >= u'A' && u <= u'Z') u = static_cast<char16_t>(u | 0x20);
    else if (u >= 0x80 && (u < 0xD800 || u > 0xDFFF) && utf8) u = static_cast<char16_t>(towlower_l(u, utf8));
  }
  std::string key = Utf16ToUtf8(units);
  const size_t start = key.find_first_not_of('/');
  return start == std::string::npos ? std::string() : key.substr(start);
}

std::string PercentDecoded(std::string_view s) {
  const auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(s[i + 1]) << 4 | hex(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// A relationship's target as a part name: from the package's root when it
// starts with a slash, else from the folder of the part whose relationships
// name it; percent escapes decoded, "." and ".." folded, either slash.
std::string ResolvePart(const std::string& source, std::string_view target) {
  std::string t = PercentDecoded(target);
  std::replace(t.begin(), t.end(), '\\', '/');
  const std::string full = t.starts_with('/') ? t : source.substr(0, source.rfind('/') + 1) + t;
  std::vector<std::string_view> parts;
  std::string_view rest = full;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string joined;
  for (const std::string_view part : parts) {
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined;
}

// Where the relationships of a part are: "dir/_rels/name.rels".
std::string RelsPartOf(const std::string& part) {
  const size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return folder + "_rels/" + name + ".rels";
}

// Names without their namespace prefix, so that "x:row" is "row".
std::string_view Local(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

const char* Attribute(const char** attributes, const char* name) {
  for (const char** a = attributes; *a; a += 2)
    if (std::strcmp(a[0], name) == 0) return a[1];
  return nullptr;
}

// ---------------------------------------------------------------- streaming parts

// What a part's reader is told, element by element. depth counts from 1 for
// the root element; a text belongs to the element at its depth.
class PartHandler {
 public:
  virtual ~PartHandler() = default;
  virtual void Start(int depth, std::string_view name, const char** attributes) = 0;
  virtual void End(int depth, std::string_view name) = 0;
  virtual void Text(int depth, std::string_view text) = 0;
  // Set by a handler to end the part early with that answer.
  XlsWireStatus stop = kXlsOk;
};

struct MemoryFile {
  std::string_view bytes;
  uint64_t at = 0;
};

voidpf MemoryOpen(voidpf opaque, const void*, int mode) {
  if (mode & ZLIB_FILEFUNC_MODE_WRITE) return nullptr;
  static_cast<MemoryFile*>(opaque)->at = 0;
  return opaque;
}
uLong MemoryRead(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* f = static_cast<MemoryFile*>(stream);
  const uint64_t n = std::min<uint64_t>(size, f->bytes.size() - f->at);
  std::memcpy(buffer, f->bytes.data() + f->at, n);
  f->at += n;
  return static_cast<uLong>(n);
}
uLong MemoryWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T MemoryTell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->at; }
long MemorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* f = static_cast<MemoryFile*>(stream);
  const uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? f->at : f->bytes.size();
  if (base > f->bytes.size() || offset > f->bytes.size() - base) return -1;
  f->at = base + offset;
  return 0;
}
int MemoryClose(voidpf, voidpf) { return 0; }
int MemoryError(voidpf, voidpf) { return 0; }

enum class PartResult { Read, Missing, Failed };

class Archive {
 public:
  explicit Archive(std::string_view bytes) : file_{bytes, 0} {
    zlib_filefunc64_def io{MemoryOpen, MemoryRead, MemoryWrite, MemoryTell, MemorySeek, MemoryClose, MemoryError,
                           &file_};
    zip_ = unzOpen2_64("", &io);
    if (!zip_) return;
    // Every entry once; two entries with one part name make the package
    // ambiguous, so it is damaged.
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip_, &global) != UNZ_OK) {
      broken_ = true;
      return;
    }
    std::vector<char> name(1 << 16);
    int at = unzGoToFirstFile(zip_);
    for (uint64_t i = 0; at == UNZ_OK && i < global.number_entry; ++i, at = unzGoToNextFile(zip_)) {
      unz_file_info64 info{};
      unz64_file_pos pos{};
      if (unzGetCurrentFileInfo64(zip_, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK ||
          unzGetFilePos64(zip_, &pos) != UNZ_OK) {
        broken_ = true;
        return;
      }
      const size_t length = std::min<size_t>(info.size_filename, name.size() - 1);
      if (!entries_.emplace(PartKey(std::string_view(name.data(), length)), pos).second) duplicate_ = true;
    }
    if (at != UNZ_OK && at != UNZ_END_OF_LIST_OF_FILE) broken_ = true;
  }
  ~Archive() {
    if (zip_) unzClose(zip_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  bool ok() const { return zip_ != nullptr && !broken_; }
  bool duplicate() const { return duplicate_; }
  bool Has(const std::string& part) const { return entries_.count(PartKey(part)) != 0; }

  // Streams the part through handler. Failed sets failure: kXlsPartTooLarge
  // when it unpacks to more than the limit (whatever its header says),
  // kXlsDamaged when it cannot be read, is not XML or has a document type
  // (whose entities no part needs), or the handler's own stop.
  PartResult Parse(const std::string& part, PartHandler& handler, XlsWireStatus* failure) {
    const auto entry = entries_.find(PartKey(part));
    if (entry == entries_.end()) return PartResult::Missing;
    unz64_file_pos pos = entry->second;
    unz_file_info64 info{};
    if (unzGoToFilePos64(zip_, &pos) != UNZ_OK ||
        unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return Fail(kXlsDamaged, failure);
    if (info.uncompressed_size > static_cast<uint64_t>(kXlsWireMaxPartBytes)) return Fail(kXlsPartTooLarge, failure);
    if (unzOpenCurrentFile(zip_) != UNZ_OK) return Fail(kXlsDamaged, failure);
    Stream stream(handler);
    std::vector<char> buffer(kChunkBytes);
    int64_t total = 0;
    XlsWireStatus status = kXlsOk;
    for (;;) {
      const int n = unzReadCurrentFile(zip_, buffer.data(), static_cast<unsigned>(buffer.size()));
      if (n < 0) {
        status = kXlsDamaged;
        break;
      }
      total += n;
      if (total > kXlsWireMaxPartBytes) {
        status = kXlsPartTooLarge;
        break;
      }
      if (XML_Parse(stream.parser, buffer.data(), n, n == 0) != XML_STATUS_OK) {
        status = handler.stop != kXlsOk ? handler.stop : kXlsDamaged;
        break;
      }
      if (n == 0) break;
    }
    // The entry's CRC is checked when it was read to its end.
    const int closed = unzCloseCurrentFile(zip_);
    if (status == kXlsOk && closed != UNZ_OK) status = kXlsDamaged;
    if (status != kXlsOk) return Fail(status, failure);
    return PartResult::Read;
  }

 private:
  static PartResult Fail(XlsWireStatus status, XlsWireStatus* failure) {
    *failure = status;
    return PartResult::Failed;
  }

  // An expat parser that tells handler, with its depth.
  struct Stream {
    explicit Stream(PartHandler& h) : handler(h), parser(XML_ParserCreate(nullptr)) {
      XML_SetUserData(parser, this);
      XML_SetElementHandler(parser, &Stream::OnStart, &Stream::OnEnd);
      XML_SetCharacterDataHandler(parser, &Stream::OnText);
      XML_SetStartDoctypeDeclHandler(parser, &Stream::OnDoctype);
    }
    ~Stream() { XML_ParserFree(parser); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    void Stop(XlsWireStatus why) {
      if (handler.stop == kXlsOk) handler.stop = why;
      XML_StopParser(parser, XML_FALSE);
    }
    static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
      auto* s = static_cast<Stream*>(self);
      if (++s->depth > kMaxDepth) return s->Stop(kXlsDamaged);
      s->handler.Start(s->depth, Local(name), attributes);
      if (s->handler.stop != kXlsOk) s->Stop(s->handler.stop);
    }
    static void OnEnd(void* self, const XML_Char* name) {
      auto* s = static_cast<Stream*>(self);
      s->handler.End(s->depth--, Local(name));
      if (s->handler.stop != kXlsOk) s->Stop(s->handler.stop);
    }
    static void OnText(void* self, const XML_Char* text, int length) {
      auto* s = static_cast<Stream*>(self);
      s->handler.Text(s->depth, std::string_view(text, static_cast<size_t>(length)));
    }
    static void OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
      static_cast<Stream*>(self)->Stop(kXlsDamaged);
    }

    PartHandler& handler;
    XML_Parser parser;
    int depth = 0;
  };

  MemoryFile file_;
  unzFile zip_ = nullptr;
  std::map<std::string, unz64_file_pos> entries_;
  bool broken_ = false, duplicate_ = false;
};

// ---------------------------------------------------------------- the parts' readers

struct Relationship {
  std::string id, type, part;  // type: the last segment of its URI
};

// The relationships of a part (source) of the types the import follows.
class RelsHandler : public PartHandler {
 public:
  explicit RelsHandler(std::string source) : source_(std::move(source)) {}
  const Relationship* OfType(std::string_view type) const {
    for (const Relationship& r : rels_)
      if (r.type == type) return &r;
    return nullptr;
  }
  const Relationship* WithId(const std::string& id) const {
    const auto at = byId_.find(id);
    return at == byId_.end() ? nullptr : &rels_[at->second];
  }
  void Start(int depth, std::string_view name, const char** attributes) override {
    if (depth == 1) inside_ = name == "Relationships";
    if (depth != 2 || !inside_ || name != "Relationship") return;
    const char* mode = Attribute(attributes, "TargetMode");
    if (mode && std::strcmp(mode, "External") == 0) return;
    const char* id = Attribute(attributes, "Id");
    const char* type = Attribute(attributes, "Type");
    const char* target = Attribute(attributes, "Target");
    std::string_view t = type ? type : "";
    if (const size_t slash = t.rfind('/'); slash != std::string_view::npos) t.remove_prefix(slash + 1);
    if (t != "officeDocument" && t != "worksheet" && t != "sharedStrings" && t != "styles") return;
    rels_.push_back({id ? id : "", std::string(t), ResolvePart(source_, target ? target : "")});
    byId_.emplace(rels_.back().id, rels_.size() - 1);
  }
  void End(int, std::string_view) override {}
  void Text(int, std::string_view) override {}

 private:
  std::string source_;
  std::vector<Relationship> rels_;
  std::unordered_map<std::string, size_t> byId_;  // the first of each id
  bool inside_ = false;
};

// The workbook's first sheet that is a worksheet (charts and dialogs are
// not), in the order of its list of sheets.
class WorkbookHandler : public PartHandler {
 public:
  explicit WorkbookHandler(const RelsHandler& rels) : rels_(rels) {}
  bool isWorkbook = false;
  const Relationship* sheet = nullptr;

  void Start(int depth, std::string_view name, const char** attributes) override {
    if (depth == 1) isWorkbook = name == "workbook";
    if (!isWorkbook) return;
    if (depth == 2) {
      inSheets_ = name == "sheets" && !sawSheets_;
      sawSheets_ = sawSheets_ || inSheets_;
    }
    if (depth != 3 || !inSheets_ || name != "sheet" || sheet) return;
    const char* id = nullptr;
    for (const char** a = attributes; *a; a += 2) {
      const std::string_view n = a[0];
      if (n == "id" || (n.size() > 3 && n.ends_with(":id"))) id = a[1];
    }
    if (!id || !*id) return;
    const Relationship* r = rels_.WithId(std::string(id));
    if (r && r->type == "worksheet") sheet = r;
  }
  void End(int depth, std::string_view) override {
    if (depth == 2) inSheets_ = false;
  }
  void Text(int, std::string_view) override {}

 private:
  const RelsHandler& rels_;
  bool inSheets_ = false, sawSheets_ = false;
};

// Which cell formats show dates or times.
class StylesHandler : public PartHandler {
 public:
  bool IsDate(uint64_t style) const {
    if (style >= xfFormats_.size()) return false;
    const auto c = custom_.find(xfFormats_[style]);
    return c != custom_.end() ? c->second : IsBuiltInDateFormat(static_cast<int>(xfFormats_[style]));
  }
  void Start(int depth, std::string_view name, const char** attributes) override {
    if (depth == 1) inside_ = name == "styleSheet";
    if (!inside_) return;
    if (depth == 2) {
      list_ = List::None;
      if (name == "numFmts" && !sawFormats_) {
        list_ = List::Formats;
        sawFormats_ = true;
      } else if (name == "cellXfs" && !sawXfs_) {
        list_ = List::Xfs;
        sawXfs_ = true;
      }
    } else if (depth == 3 && list_ == List::Formats && name == "numFmt") {
      const char* code = Attribute(attributes, "formatCode");
      const std::string_view c = code ? code : "";
      custom_[static_cast<int32_t>(AttributeNumber(Attribute(attributes, "numFmtId"), -1))] =
          IsDateFormatCodeUnits(c.data(), c.size());
    } else if (depth == 3 && list_ == List::Xfs && name == "xf") {
      xfFormats_.push_back(static_cast<int32_t>(AttributeNumber(Attribute(attributes, "numFmtId"), 0)));
    }
  }
  void End(int depth, std::string_view) override {
    if (depth == 2) list_ = List::None;
  }
  void Text(int, std::string_view) override {}

 private:
  enum class List { None, Formats, Xfs };
  List list_ = List::None;
  bool inside_ = false, sawFormats_ = false, sawXfs_ = false;
  std::map<int32_t, bool> custom_;
  std::vector<int32_t> xfFormats_;
};

// A cell that holds something, as the sheet gives it.
struct SheetValue {
  uint32_t row, col;  // from 1
  uint8_t kind;       // kXlsDouble, kXlsText (offset, length in the texts) or kShared (index)
  double number;
  uint64_t index;
  uint32_t length;
};
constexpr uint8_t kShared = 0xFF;

// The cells of the sheet, kept as they come; the used range grows with
// every cell that holds something, and ends the part at once when it is
// larger than a table may be.
class SheetHandler : public PartHandler {
 public:
  explicit SheetHandler(const StylesHandler& styles) : styles_(styles) {}
  int64_t rows = 0, cols = 0;
  std::vector<SheetValue> values;
  std::string texts;  // the inline and formula texts, one after another

  void Start(int depth, std::string_view name, const char** attributes) override {
    if (depth == 1) inside_ = name == "worksheet";
    if (!inside_) return;
    if (depth == 2) {
      inData_ = name == "sheetData" && !sawData_;
      sawData_ = sawData_ || inData_;
      return;
    }
    if (!inData_) return;
    if (depth == 3) {
      inRow_ = name == "row";
      if (!inRow_) return;
      const char* r = Attribute(attributes, "r");
      rowNumber_ = r ? AttributeNumber(r, 0) : rowNumber_ + 1;
      if (rowNumber_ < 1 || rowNumber_ > kMaxRows) stop = kXlsBadCellReference;
      col_ = 0;
    } else if (depth == 4 && inRow_) {
      inCell_ = name == "c";
      if (!inCell_) return;
      row_ = static_cast<int>(rowNumber_);
      if (const char* ref = Attribute(attributes, "r")) {
        if (!ParseCellReference(ref, &row_, &col_)) stop = kXlsBadCellReference;
      } else if (++col_ > kMaxCols) {
        stop = kXlsBadCellReference;
      }
      const char* type = Attribute(attributes, "t");
      type_ = type ? type : "";
      style_ = static_cast<uint64_t>(std::max<int64_t>(0, AttributeNumber(Attribute(attributes, "s"), 0)));
      holds_ = sawV_ = false;
      v_.clear();
    } else if (depth == 5 && inCell_) {
      if (name == "v" || name == "is" || name == "f") holds_ = true;
      inV_ = name == "v" && !sawV_;
      sawV_ = sawV_ || inV_;
      inIs_ = name == "is";
    } else if (inIs_) {
      inline_.Start(depth - 5, name);
    }
  }

  void End(int depth, std::string_view) override {
    if (depth == 5) {
      inV_ = false;
      inIs_ = false;
    } else if (depth > 5 && inIs_) {
      inline_.End(depth - 5);
    } else if (depth == 4 && inCell_) {
      inCell_ = false;
      EndCell();
    } else if (depth == 3) {
      inRow_ = false;
    } else if (depth == 2) {
      inData_ = false;
    }
  }

  void Text(int depth, std::string_view text) override {
    if (inV_ && depth == 5) KeepRaw(&v_, text);
    else if (inIs_ && depth > 5) inline_.Text(depth - 5, text);
  }

  // The text of a string's elements (<si> of the shared strings, <is> of a
  // cell) from the depth of its children: a <t>, or the first <t> of each
  // run <r>; phonetic runs are left out.
  class Runs {
   public:
    void Start(int depth, std::string_view name) {
      if (depth == 1) {
        inT_ = name == "t";
        inRun_ = name == "r";
        runT_ = false;
        raw_.clear();
      } else if (depth == 2 && inRun_ && name == "t" && !runT_) {
        inT_ = runT_ = true;
        raw_.clear();
      }
    }
    void End(int depth) {
      if (inT_ && (depth == 1 || (depth == 2 && inRun_))) {
        text_.AddElement(raw_);
        inT_ = false;
      }
      if (depth == 1) inRun_ = false;
    }
    void Text(int depth, std::string_view text) {
      if (inT_ && (depth == 1 || (depth == 2 && inRun_))) KeepRaw(&raw_, text);
    }
    std::string Take() { return text_.Take(); }

   private:
    bool inT_ = false, inRun_ = false, runT_ = false;
    std::string raw_;
    StringText text_;
  };

 private:
  void EndCell() {
    std::string inlineText = inline_.Take();
    // The used range is that of the cells that hold something: a formatted
    // empty cell far away does not widen it.
    if (!holds_ || stop != kXlsOk) return;
    rows = std::max<int64_t>(rows, row_);
    cols = std::max<int64_t>(cols, col_);
    if (XlsWireTooLarge(rows, cols)) {
      stop = kXlsTooLarge;
      return;
    }
    SheetValue value{static_cast<uint32_t>(row_), static_cast<uint32_t>(col_), kXlsText, 0, 0, 0};
    if (type_ == "s") {
      int64_t index = 0;
      if (!ParseInteger(v_, &index) || index < 0) {
        stop = kXlsBadSharedString;
        return;
      }
      value.kind = kShared;
      value.index = static_cast<uint64_t>(index);
    } else if (type_ == "inlineStr" || type_ == "str") {
      if (type_ == "str") {
        StringText decoded;
        decoded.AddElement(v_);
        inlineText = decoded.Take();
      }
      if (inlineText.empty()) return;
      value.index = texts.size();
      value.length = static_cast<uint32_t>(inlineText.size());
      texts += inlineText;
      if (static_cast<int64_t>(texts.size()) > kXlsWireMaxTextBytes) {
        stop = kXlsTooMuchText;
        return;
      }
    } else if (type_.empty() || type_ == "n") {
      if (styles_.IsDate(style_) || !ParseNumber(v_, &value.number)) return;
      value.kind = kXlsDouble;
    } else {
      return;  // booleans, errors and dates stay empty
    }
    values.push_back(value);
    // A cell named again replaces what it held: beyond twice the cells a
    // table may have, only the last of each is kept.
    if (values.size() >= 2 * static_cast<size_t>(kXlsWireMaxCells)) KeepLastOfEach(values);
  }

 public:
  static void KeepLastOfEach(std::vector<SheetValue>& values) {
    std::stable_sort(values.begin(), values.end(), [](const SheetValue& a, const SheetValue& b) {
      return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    size_t kept = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      if (i + 1 < values.size() && values[i + 1].row == values[i].row && values[i + 1].col == values[i].col) continue;
      values[kept++] = values[i];
    }
    values.resize(kept);
  }

 private:
  const StylesHandler& styles_;
  bool inside_ = false, inData_ = false, sawData_ = false, inRow_ = false, inCell_ = false;
  bool inV_ = false, sawV_ = false, inIs_ = false, holds_ = false;
  int64_t rowNumber_ = 0;
  int row_ = 0, col_ = 0;
  std::string type_, v_;
  uint64_t style_ = 0;
  Runs inline_;
};

// The shared strings: every one counted, the texts of those that the
// sheet's cells name kept.
class SharedStringsHandler : public PartHandler {
 public:
  // needed: sorted, without repeats.
  explicit SharedStringsHandler(const std::vector<uint64_t>& needed) : texts(needed.size()), needed_(needed) {}
  uint64_t count = 0;
  std::vector<std::string> texts;  // of needed, in its order

  void Start(int depth, std::string_view name, const char**) override {
    if (depth == 1) inside_ = name == "sst";
    if (!inside_) return;
    if (depth == 2) {
      inString_ = name == "si";
      keep_ = inString_ && next_ < needed_.size() && needed_[next_] == count;
    } else if (keep_) {
      runs_.Start(depth - 2, name);
    }
  }
  void End(int depth, std::string_view) override {
    if (depth > 2 && keep_) {
      runs_.End(depth - 2);
    } else if (depth == 2 && inString_) {
      if (keep_) {
        texts[next_] = runs_.Take();
        keptBytes_ += texts[next_++].size();
        // Each of them shows in a cell at least once.
        if (keptBytes_ > kXlsWireMaxTextBytes) stop = kXlsTooMuchText;
      }
      inString_ = keep_ = false;
      ++count;
    }
  }
  void Text(int depth, std::string_view text) override {
    if (keep_ && depth > 2) runs_.Text(depth - 2, text);
  }

 private:
  const std::vector<uint64_t>& needed_;
  size_t next_ = 0;
  int64_t keptBytes_ = 0;
  bool inside_ = false, inString_ = false, keep_ = false;
  SheetHandler::Runs runs_;
};

// ---------------------------------------------------------------- the workbook

class XlsxReader {
 public:
  explicit XlsxReader(std::string_view file) : zip_(file) {}

  std::string Answer() {
    if (!zip_.ok() || zip_.duplicate()) return StatusAnswer(kXlsDamaged);
    XlsWireStatus failure = kXlsOk;
    // The package's relationships name its main part; a package without
    // them is read at the usual place.
    std::string book = "xl/workbook.xml";
    RelsHandler root("");
    if (zip_.Parse("_rels/.rels", root, &failure) == PartResult::Failed) return StatusAnswer(failure);
    if (const Relationship* main = root.OfType("officeDocument")) book = main->part;
    if (!zip_.Has(book)) return StatusAnswer(kXlsNotWorkbook);

    RelsHandler rels(book);
    const PartResult relsRead = zip_.Parse(RelsPartOf(book), rels, &failure);
    if (relsRead == PartResult::Failed) return StatusAnswer(failure);
    WorkbookHandler workbook(rels);
    if (zip_.Parse(book, workbook, &failure) == PartResult::Failed) return StatusAnswer(failure);
    if (!workbook.isWorkbook) return StatusAnswer(kXlsNotWorkbook);
    if (relsRead == PartResult::Missing || !workbook.sheet) return StatusAnswer(kXlsNoWorksheet);

    // Optional parts: missing is fine, damaged is not.
    StylesHandler styles;
    if (const Relationship* r = rels.OfType("styles"); r && zip_.Parse(r->part, styles, &failure) == PartResult::Failed)
      return StatusAnswer(failure);
    SheetHandler sheet(styles);
    switch (zip_.Parse(workbook.sheet->part, sheet, &failure)) {
      case PartResult::Missing: return StatusAnswer(kXlsNoWorksheet);
      case PartResult::Failed:
        return failure == kXlsTooLarge || failure == kXlsTooMuchText
                   ? RangeAnswer(failure, static_cast<uint64_t>(sheet.rows), static_cast<uint64_t>(sheet.cols))
                   : StatusAnswer(failure);
      case PartResult::Read: break;
    }
    SheetHandler::KeepLastOfEach(sheet.values);

    std::vector<uint64_t> needed;
    for (const SheetValue& v : sheet.values)
      if (v.kind == kShared) needed.push_back(v.index);
    std::sort(needed.begin(), needed.end());
    needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
    const auto tooMuchText = [&] {
      return RangeAnswer(kXlsTooMuchText, static_cast<uint64_t>(sheet.rows), static_cast<uint64_t>(sheet.cols));
    };
    SharedStringsHandler strings(needed);
    if (const Relationship* r = rels.OfType("sharedStrings");
        r && zip_.Parse(r->part, strings, &failure) == PartResult::Failed)
      return failure == kXlsTooMuchText ? tooMuchText() : StatusAnswer(failure);
    if (!needed.empty() && needed.back() >= strings.count) return StatusAnswer(kXlsBadSharedString);

    // A shared string that many cells name is counted for each of them.
    std::vector<AnswerCell> cells(static_cast<size_t>(sheet.rows * sheet.cols));
    int64_t textBytes = 0;
    for (const SheetValue& v : sheet.values) {
      AnswerCell& cell = cells[static_cast<size_t>(v.row - 1) * static_cast<size_t>(sheet.cols) + (v.col - 1)];
      if (v.kind == kXlsDouble) {
        cell.kind = kXlsDouble;
        cell.number = v.number;
        continue;
      }
      cell.text = v.kind == kShared
                      ? strings.texts[std::lower_bound(needed.begin(), needed.end(), v.index) - needed.begin()]
                      : sheet.texts.substr(v.index, v.length);
      cell.kind = cell.text.empty() ? kXlsEmpty : kXlsText;
      textBytes += static_cast<int64_t>(cell.text.size());
      if (textBytes > kXlsWireMaxTextBytes) return tooMuchText();
    }
    return SheetAnswer(static_cast<uint64_t>(sheet.rows), static_cast<uint64_t>(sheet.cols), cells);
  }

 private:
  Archive zip_;
};

}  // namespace

bool ParseCellReference(std::string_view ref, int* row, int* col) {
  size_t i = 0;
  int64_t c = 0, r = 0;
  for (; i < ref.size() && i < 3; ++i) {
    const char l = ref[i];
    if (l >= 'A' && l <= 'Z')
      c = c * 26 + (l - 'A' + 1);
    else if (l >= 'a' && l <= 'z')
      c = c * 26 + (l - 'a' + 1);
    else
      break;
  }
  if (i == 0) return false;
  const size_t letters = i;
  while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && i - letters < 8) r = r * 10 + (ref[i++] - '0');
  if (i == letters || i != ref.size() || ref[letters] == '0') return false;
  if (c > kMaxCols || r < 1 || r > kMaxRows) return false;
  *row = static_cast<int>(r);
  *col = static_cast<int>(c);
  return true;
}

std::string ReadXlsxAnswer(std::string_view file) { return XlsxReader(file).Answer(); }

}  // namespace orvane
