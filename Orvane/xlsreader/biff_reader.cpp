// BIFF5 and BIFF8 as the import needs them, from the published layouts of
// the compound file and of the workbook stream. Every length is checked
// against what is there and every loop is bounded by the bytes it walks, so
// any input gives an answer.
#include "xlsreader/biff_reader.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "platform/bytes.h"
#include "render/number_format.h"
#include "render/xls_wire.h"
#include "xlsreader/answer.h"

namespace orvane {

namespace {

// ---------------------------------------------------------------- compound file

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr size_t kHeaderBytes = 512;
constexpr size_t kDirEntryBytes = 128;

enum class Stream { None, Workbook, Book, Encrypted };

class CompoundFile {
 public:
  explicit CompoundFile(std::string_view file) : file_(file) {}

  // The workbook stream: "Workbook" (BIFF8) before "Book" (BIFF5), names in
  // any case, among the root storage's streams. Encrypted when there is no
  // workbook but an encrypted package (a protected ".xlsx").
  XlsWireStatus FindWorkbook(std::string* stream, bool* book) {
    if (!ReadHeader() || !ReadFat()) return kXlsDamaged;
    std::string dir;
    if (!ReadChain(fat_, dirStart_, UINT64_MAX, sectorSize_, false, &dir)) return kXlsDamaged;
    const size_t count = dir.size() / kDirEntryBytes;
    if (count == 0 || Byte(dir, 66) != 5) return kXlsDamaged;  // the root storage
    size_t found[4] = {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
    std::vector<bool> seen(count);
    std::vector<uint32_t> stack{Le32(dir, 76)};
    while (!stack.empty()) {  // the root's children, each once
      const uint32_t id = stack.back();
      stack.pop_back();
      if (id >= count || seen[id]) continue;
      seen[id] = true;
      const size_t e = size_t{id} * kDirEntryBytes;
      stack.push_back(Le32(dir, e + 68));
      stack.push_back(Le32(dir, e + 72));
      const Stream kind = Byte(dir, e + 66) == 2 ? StreamKind(dir, e) : Stream::None;
      if (kind != Stream::None && found[static_cast<int>(kind)] == SIZE_MAX) found[static_cast<int>(kind)] = e;
    }
    for (const Stream kind : {Stream::Workbook, Stream::Book}) {
      const size_t e = found[static_cast<int>(kind)];
      if (e == SIZE_MAX) continue;
      uint64_t size = Le32(dir, e + 120);
      if (major_ >= 4) size |= uint64_t{Le32(dir, e + 124)} << 32;
      *book = kind == Stream::Book;
      return ReadStream(dir, Le32(dir, e + 116), size, stream) ? kXlsOk : kXlsDamaged;
    }
    return found[static_cast<int>(Stream::Encrypted)] != SIZE_MAX ? kXlsProtected : kXlsNotWorkbook;
  }

 private:
  static uint8_t Byte(const std::string& s, size_t at) { return static_cast<uint8_t>(s[at]); }
  static uint32_t Le32(std::string_view s, size_t at) {
    return plat::GetLE32(reinterpret_cast<const uint8_t*>(s.data() + at));
  }
  static uint16_t Le16(std::string_view s, size_t at) {
    return plat::GetLE16(reinterpret_cast<const uint8_t*>(s.data() + at));
  }

  static Stream StreamKind(const std::string& dir, size_t e) {
    const size_t bytes = Le16(dir, e + 64);
    if (bytes < 2 || bytes > 64 || bytes % 2) return Stream::None;
    std::string name;
    for (size_t i = 0; i + 2 < bytes; i += 2) {
      const uint16_t c = Le16(dir, e + i);
      if (c > 0x7F) return Stream::None;
      name.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    if (name == "workbook") return Stream::Workbook;
    if (name == "book") return Stream::Book;
    if (name == "encryptedpackage") return Stream::Encrypted;
    return Stream::None;
  }

  bool ReadHeader() {
    if (file_.size() < kHeaderBytes || Le16(file_, 28) != 0xFFFE) return false;
    major_ = Le16(file_, 26);
    const uint16_t shift = Le16(file_, 30), miniShift = Le16(file_, 32);
    if ((shift != 9 && shift != 12) || miniShift != 6) return false;
    sectorSize_ = size_t{1} << shift;
    miniSectorSize_ = size_t{1} << miniShift;
    sectors_ = file_.size() <= sectorSize_ ? 0 : (file_.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_;
    dirStart_ = Le32(file_, 48);
    miniCutoff_ = Le32(file_, 56);
    miniFatStart_ = Le32(file_, 60);
    return true;
  }

  // The sector allocation table from the header's list of its sectors and
  // the chain of further list sectors.
  bool ReadFat() {
    const uint32_t fatSectors = Le32(file_, 44);
    if (fatSectors > sectors_) return false;
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < 109 && ids.size() < fatSectors; ++i) {
      const uint32_t id = Le32(file_, 76 + 4 * i);
      if (id != kFreeSector) ids.push_back(id);
    }
    uint32_t next = Le32(file_, 68);
    for (size_t steps = 0; ids.size() < fatSectors && next < sectors_; ++steps) {
      if (steps > sectors_) return false;
      const std::string_view s = Sector(next);
      if (s.size() < sectorSize_) return false;
      for (size_t i = 0; i + 4 < sectorSize_ && ids.size() < fatSectors; i += 4) {
        const uint32_t id = Le32(s, i);
        if (id != kFreeSector) ids.push_back(id);
      }
      next = Le32(s, sectorSize_ - 4);
    }
    if (ids.size() < fatSectors) return false;
    fat_.reserve(ids.size() * (sectorSize_ / 4));
    for (const uint32_t id : ids) {
      const std::string_view s = Sector(id);
      if (s.size() < sectorSize_) return false;
      for (size_t i = 0; i < sectorSize_; i += 4) fat_.push_back(Le32(s, i));
    }
    return true;
  }

  // The bytes of sector id; shorter when the file ends inside it, empty when
  // it is past the end.
  std::string_view Sector(uint32_t id) const {
    if (id >= sectors_) return {};
    const size_t at = (size_t{id} + 1) * sectorSize_;
    return file_.substr(at, std::min(sectorSize_, file_.size() - at));
  }

  // Up to size bytes of the chain from start through table, sectors taken
  // from the mini stream or from the file. A chain shorter than size, a
  // loop, or a sector that is not there is damage; a last sector that the
  // file cuts short is read as far as it goes (zeros after).
  bool ReadChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t size, size_t unit, bool mini,
                 std::string* out) const {
    out->clear();
    if (size != UINT64_MAX && size > file_.size()) return false;
    // No chain is longer than the sectors there are.
    const size_t limit = mini ? ministream_.size() / unit : sectors_;
    uint32_t id = start;
    for (size_t steps = 0; out->size() < size && id != kEndOfChain; ++steps) {
      if (steps >= limit || id >= table.size()) return false;
      std::string_view bytes;
      if (mini) {
        if ((size_t{id} + 1) * unit > ministream_.size()) return false;
        bytes = std::string_view(ministream_).substr(size_t{id} * unit, unit);
      } else {
        bytes = Sector(id);
        if (bytes.empty()) return false;
      }
      const size_t take = static_cast<size_t>(std::min<uint64_t>(unit, size - out->size()));
      out->append(bytes.substr(0, take));
      if (bytes.size() < take) out->append(take - bytes.size(), '\0');
      id = table[id];
    }
    return size == UINT64_MAX || out->size() == size;
  }

  bool ReadStream(const std::string& dir, uint32_t start, uint64_t size, std::string* out) {
    if (size >= miniCutoff_) return ReadChain(fat_, start, size, sectorSize_, false, out);
    // Small streams live in the mini stream, kept in the root's chain.
    uint64_t rootSize = Le32(dir, 120);
    if (major_ >= 4) rootSize |= uint64_t{Le32(dir, 124)} << 32;
    std::string minifat;
    if (!ReadChain(fat_, Le32(dir, 116), rootSize, sectorSize_, false, &ministream_) ||
        !ReadChain(fat_, miniFatStart_, UINT64_MAX, sectorSize_, false, &minifat))
      return false;
    std::vector<uint32_t> table(minifat.size() / 4);
    for (size_t i = 0; i < table.size(); ++i) table[i] = Le32(minifat, 4 * i);
    return ReadChain(table, start, size, miniSectorSize_, true, out);
  }

  std::string_view file_;
  uint16_t major_ = 3;
  size_t sectorSize_ = 512, miniSectorSize_ = 64, sectors_ = 0;
  uint32_t dirStart_ = 0, miniCutoff_ = 4096, miniFatStart_ = kEndOfChain;
  std::vector<uint32_t> fat_;
  std::string ministream_;
};

// ---------------------------------------------------------------- texts

// The iconv name of a Windows code page; Windows Latin 1 for those it does
// not know and when the workbook names none.
const char* CodePageName(uint16_t page) {
  static const std::map<uint16_t, const char*> names = {
      {437, "CP437"},       {737, "CP737"},   {775, "CP775"},   {850, "CP850"},   {852, "CP852"},
      {855, "CP855"},       {857, "CP857"},   {860, "CP860"},   {861, "CP861"},   {862, "CP862"},
      {863, "CP863"},       {864, "CP864"},   {865, "CP865"},   {866, "CP866"},   {869, "CP869"},
      {874, "CP874"},       {932, "CP932"},   {936, "CP936"},   {949, "CP949"},   {950, "CP950"},
      {1250, "CP1250"},     {1251, "CP1251"}, {1253, "CP1253"}, {1254, "CP1254"}, {1255, "CP1255"},
      {1256, "CP1256"},     {1257, "CP1257"}, {1258, "CP1258"}, {1361, "JOHAB"},  {10000, "MACINTOSH"},
      {32768, "MACINTOSH"}, {65001, "UTF-8"}};
  const auto it = names.find(page);
  return it != names.end() ? it->second : "CP1252";
}

// Bytes of a BIFF5 text in the workbook's code page, as UTF-8. A byte that
// does not convert is U+FFFD.
class CodePage {
 public:
  ~CodePage() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  void Set(uint16_t page) {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    cd_ = iconv_open("UTF-8", CodePageName(page));
    if (cd_ == reinterpret_cast<iconv_t>(-1)) cd_ = iconv_open("UTF-8", "CP1252");
  }
  std::string ToUtf8(std::string_view bytes) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) Set(1252);
    std::string out;
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) ||
        cd_ == reinterpret_cast<iconv_t>(-1)) {
      out.assign(bytes);
      return out;
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string in(bytes);
    char* from = in.data();
    size_t fromLeft = in.size();
    char buffer[1024];
    while (fromLeft > 0) {
      char* to = buffer;
      size_t toLeft = sizeof buffer;
      const size_t done = iconv(cd_, &from, &fromLeft, &to, &toLeft);
      out.append(buffer, static_cast<size_t>(to - buffer));
      if (done == static_cast<size_t>(-1) && errno != E2BIG) {  // a byte that does not convert, or cut
        out.append("\xEF\xBF\xBD");
        ++from;
        --fromLeft;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

 private:
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

// ---------------------------------------------------------------- records

constexpr uint16_t kBof = 0x0809, kEof = 0x000A, kContinue = 0x003C, kFilePass = 0x002F, kCodePage = 0x0042,
                   kBoundSheet = 0x0085, kSst = 0x00FC, kFormat = 0x041E, kXf = 0x00E0, kNumber = 0x0203, kRk = 0x027E,
                   kMulRk = 0x00BD, kLabel = 0x0204, kLabelSst = 0x00FD, kRString = 0x00D6, kBoolErr = 0x0205,
                   kFormula = 0x0006, kString = 0x0207;

struct Record {
  uint16_t type = 0;
  std::string_view data;
};

class Records {
 public:
  Records(std::string_view stream, size_t at) : s_(stream), at_(at) {}
  // False at the end of the stream; damaged when a record runs past it.
  bool Next(Record* r) {
    if (at_ + 4 > s_.size()) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(s_.data() + at_);
    const size_t length = plat::GetLE16(p + 2);
    if (at_ + 4 + length > s_.size()) {
      damaged_ = true;
      return false;
    }
    r->type = plat::GetLE16(p);
    r->data = s_.substr(at_ + 4, length);
    at_ += 4 + length;
    return true;
  }
  bool NextIs(uint16_t type) const {
    return at_ + 4 <= s_.size() && plat::GetLE16(reinterpret_cast<const uint8_t*>(s_.data() + at_)) == type;
  }
  bool damaged() const { return damaged_; }

 private:
  std::string_view s_;
  size_t at_;
  bool damaged_ = false;
};

uint16_t U16(std::string_view d, size_t at) { return plat::GetLE16(reinterpret_cast<const uint8_t*>(d.data() + at)); }
uint32_t U32(std::string_view d, size_t at) { return plat::GetLE32(reinterpret_cast<const uint8_t*>(d.data() + at)); }
double F64(std::string_view d, size_t at) {
  const uint64_t bits = plat::GetLE64(reinterpret_cast<const uint8_t*>(d.data() + at));
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// A record and the CONTINUE records after it, read as one: numbers run on
// across the seams, and characters that do run on start their new record
// with a byte that says whether they are one or two bytes each.
class Continued {
 public:
  void Add(std::string_view part) { parts_.push_back(part); }
  bool damaged() const { return damaged_; }
  bool AtEnd() {
    Settle();
    return part_ >= parts_.size();
  }
  uint8_t Byte() {
    Settle();
    if (part_ >= parts_.size()) {
      damaged_ = true;
      return 0;
    }
    return static_cast<uint8_t>(parts_[part_][at_++]);
  }
  uint16_t U16() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  uint32_t U32() { return U16() | uint32_t{U16()} << 16; }
  void Skip(uint64_t n) {
    while (n > 0 && !damaged_) {
      Settle();
      if (part_ >= parts_.size()) {
        damaged_ = true;
        return;
      }
      const size_t take = static_cast<size_t>(std::min<uint64_t>(n, parts_[part_].size() - at_));
      at_ += take;
      n -= take;
    }
  }
  // count characters, one byte each (Latin 1) or two (UTF-16).
  std::string Chars(uint32_t count, bool twoBytes) {
    std::u16string units;
    while (count > 0 && !damaged_) {
      if (part_ < parts_.size() && at_ == parts_[part_].size()) {
        ++part_;
        at_ = 0;
        twoBytes = Byte() & 1;
        continue;
      }
      if (part_ >= parts_.size()) {
        damaged_ = true;
        break;
      }
      const std::string_view p = parts_[part_];
      const size_t width = twoBytes ? 2 : 1;
      const size_t take = std::min<size_t>(count, (p.size() - at_) / width);
      if (take == 0) {  // half a character before the seam
        damaged_ = true;
        break;
      }
      for (size_t i = 0; i < take; ++i, at_ += width)
        units.push_back(twoBytes ? static_cast<char16_t>(orvane::U16(p, at_)) : static_cast<uint8_t>(p[at_]));
      count -= static_cast<uint32_t>(take);
    }
    return Utf16ToUtf8(units);
  }

 private:
  // Past the end of the current record (and of empty ones) to the next byte.
  void Settle() {
    while (part_ < parts_.size() && at_ == parts_[part_].size()) {
      ++part_;
      at_ = 0;
    }
  }
  std::vector<std::string_view> parts_;
  size_t part_ = 0, at_ = 0;
  bool damaged_ = false;
};

// ---------------------------------------------------------------- workbook

using Cell = AnswerCell;

class Workbook {
 public:
  // A stream named "Book" is BIFF5 unless its first record says otherwise.
  Workbook(std::string_view stream, bool bookStream) : s_(stream), biff8_(!bookStream) {}

  std::string Answer() {
    const XlsWireStatus status = Read();
    if (status != kXlsOk) return StatusAnswer(status);
    return SheetAnswer(rows_, cols_, cells_);
  }

 private:
  XlsWireStatus Read() {
    Records records(s_, 0);
    Record r;
    if (!records.Next(&r)) return kXlsDamaged;
    if (r.type == 0x0009 || r.type == 0x0209 || r.type == 0x0409) return kXlsOldFormat;
    if (r.type != kBof || r.data.size() < 4 || U16(r.data, 2) != 0x0005) return kXlsDamaged;
    if (U16(r.data, 0) == 0x0600)
      biff8_ = true;
    else if (U16(r.data, 0) == 0x0500)
      biff8_ = false;
    if (const XlsWireStatus s = ReadGlobals(records); s != kXlsOk) return s;
    for (const uint32_t at : sheets_) {
      Records sheet(s_, at);
      if (sheet.Next(&r) && r.type == kBof && r.data.size() >= 4 && U16(r.data, 2) == 0x0010) {
        // The range is known, and checked, before any cell is kept.
        if (!ReadSheet(at, false)) return kXlsDamaged;
        if (XlsWireTooLarge(rows_, cols_)) return kXlsOk;
        return ReadSheet(at, true) ? kXlsOk : kXlsDamaged;
      }
    }
    return kXlsNoWorksheet;
  }

  XlsWireStatus ReadGlobals(Records& records) {
    Record r;
    std::map<uint16_t, bool> dateFormats;
    std::vector<uint16_t> xfFormats;
    while (records.Next(&r) && r.type != kEof) {
      switch (r.type) {
        case kFilePass: return kXlsProtected;
        case kCodePage:
          if (r.data.size() < 2) return kXlsDamaged;
          codePage_.Set(U16(r.data, 0));
          break;
        case kBoundSheet:
          if (r.data.size() < 6) return kXlsDamaged;
          if (static_cast<uint8_t>(r.data[5]) == 0) sheets_.push_back(U32(r.data, 0));
          break;
        case kFormat: {
          if (r.data.size() < 3) return kXlsDamaged;
          Continued text;
          text.Add(r.data.substr(2));
          bool ok = true;
          const std::string code = Text(text, biff8_ ? 2 : 1, &ok);
          if (!ok) return kXlsDamaged;
          dateFormats[U16(r.data, 0)] = IsDateFormatCodeUnits(code.data(), code.size());
          break;
        }
        case kXf:
          if (r.data.size() < 4) return kXlsDamaged;
          xfFormats.push_back(U16(r.data, 2));
          break;
        case kSst:
          if (!ReadSst(r, records)) return kXlsDamaged;
          break;
        default: break;
      }
    }
    if (records.damaged()) return kXlsDamaged;
    dateXfs_.reserve(xfFormats.size());
    for (const uint16_t f : xfFormats) {
      const auto it = dateFormats.find(f);
      dateXfs_.push_back(it != dateFormats.end() ? it->second : IsBuiltInDateFormat(f));
    }
    return kXlsOk;
  }

  // A text at the reader: its character count of countBytes bytes, then in
  // BIFF8 a flag byte and the characters, in BIFF5 the code page's bytes.
  std::string Text(Continued& in, int countBytes, bool* ok) {
    const uint32_t count = countBytes == 2 ? in.U16() : in.Byte();
    std::string text;
    if (biff8_) {
      const uint8_t flags = in.Byte();
      text = in.Chars(count, flags & 1);
    } else {
      std::string bytes;
      for (uint32_t i = 0; i < count && !in.damaged(); ++i) bytes.push_back(static_cast<char>(in.Byte()));
      text = codePage_.ToUtf8(bytes);
    }
    if (in.damaged()) *ok = false;
    return text;
  }

  bool ReadSst(const Record& sst, Records& records) {
    Continued in;
    in.Add(sst.data);
    Record r;
    while (records.NextIs(kContinue) && records.Next(&r)) in.Add(r.data);
    in.Skip(8);  // the counts, which some writers get wrong: the strings are what is there
    while (!in.AtEnd() && !in.damaged()) {
      const uint16_t count = in.U16();
      const uint8_t flags = in.Byte();
      const uint16_t runs = flags & 0x08 ? in.U16() : 0;
      const uint32_t phonetic = flags & 0x04 ? in.U32() : 0;
      sst_.push_back(in.Chars(count, flags & 1));
      in.Skip(uint64_t{runs} * 4);
      in.Skip(phonetic);
    }
    return !in.damaged();
  }

  // A number, empty when its cell shows a date or time.
  Cell Number(uint16_t xf, double value) const {
    Cell c;
    if ((xf < dateXfs_.size() && dateXfs_[xf]) || !std::isfinite(value)) return c;
    c.kind = kXlsDouble;
    c.number = value;
    return c;
  }

  Cell Rk(uint16_t xf, uint32_t rk) const {
    if (xf < dateXfs_.size() && dateXfs_[xf]) return {};
    double value;
    if (rk & 2) {
      const int32_t i = static_cast<int32_t>(rk) >> 2;
      if (!(rk & 1)) {
        Cell c;
        c.kind = kXlsInt;
        c.integer = i;
        return c;
      }
      value = i;
    } else {
      const uint64_t bits = uint64_t{rk & 0xFFFFFFFCu} << 32;
      std::memcpy(&value, &bits, sizeof value);
    }
    return Number(xf, rk & 1 ? value / 100 : value);
  }

  static Cell TextCell(std::string text) {
    Cell c;
    c.kind = kXlsText;
    c.text = std::move(text);
    return c;
  }

  // The sheet's records from its BOF to its EOF, charts and other parts
  // inside it skipped. The first pass finds the used range: every cell that
  // holds a value (formatted empty cells do not count); the second fills it.
  bool ReadSheet(uint32_t at, bool fill) {
    if (fill) cells_.assign(static_cast<size_t>(rows_) * cols_, Cell{});
    Records records(s_, at);
    Record r;
    int depth = 0;
    Cell* pendingString = nullptr;  // a formula whose text comes in the next STRING record
    auto place = [&](uint32_t row, uint32_t col, Cell value) -> Cell* {
      if (!fill) {
        rows_ = std::max<uint64_t>(rows_, uint64_t{row} + 1);
        cols_ = std::max<uint64_t>(cols_, uint64_t{col} + 1);
        return nullptr;
      }
      if (row >= rows_ || col >= cols_) return nullptr;
      Cell& c = cells_[static_cast<size_t>(row) * cols_ + col];
      c = std::move(value);
      return &c;
    };
    while (records.Next(&r)) {
      if (r.type == kBof) {
        ++depth;
        continue;
      }
      if (r.type == kEof && --depth == 0) break;
      if (depth != 1) continue;
      const std::string_view d = r.data;
      if (r.type == kString) {
        Continued in;
        in.Add(d);
        Record c;
        while (records.NextIs(kContinue) && records.Next(&c)) in.Add(c.data);
        bool ok = true;
        std::string text = Text(in, 2, &ok);
        if (!ok) return false;
        if (pendingString) pendingString->text = std::move(text);
        pendingString = nullptr;
        continue;
      }
      const bool cellRecord = r.type == kNumber || r.type == kRk || r.type == kMulRk || r.type == kLabel ||
                              r.type == kLabelSst || r.type == kRString || r.type == kBoolErr || r.type == kFormula;
      if (!cellRecord) continue;
      pendingString = nullptr;
      if (d.size() < 6) return false;
      const uint16_t row = U16(d, 0), col = U16(d, 2), xf = U16(d, 4);
      switch (r.type) {
        case kNumber:
          if (d.size() < 14) return false;
          place(row, col, fill ? Number(xf, F64(d, 6)) : Cell{});
          break;
        case kRk:
          if (d.size() < 10) return false;
          place(row, col, fill ? Rk(xf, U32(d, 6)) : Cell{});
          break;
        case kMulRk: {
          if (d.size() < 12 || (d.size() - 6) % 6 != 0) return false;
          const size_t n = (d.size() - 6) / 6;
          for (size_t i = 0; i < n; ++i)
            place(row, col + static_cast<uint32_t>(i), fill ? Rk(U16(d, 4 + 6 * i), U32(d, 6 + 6 * i)) : Cell{});
          break;
        }
        case kLabel:
        case kRString: {
          Continued in;
          in.Add(d.substr(6));
          bool ok = true;
          std::string text = Text(in, 2, &ok);
          if (!ok) return false;
          place(row, col, TextCell(std::move(text)));
          break;
        }
        case kLabelSst: {
          if (d.size() < 10) return false;
          const uint32_t index = U32(d, 6);
          if (index >= sst_.size()) return false;
          place(row, col, fill ? TextCell(sst_[index]) : Cell{});
          break;
        }
        case kBoolErr: place(row, col, Cell{}); break;  // booleans and errors show nothing
        case kFormula: {
          if (d.size() < 14) return false;
          if (static_cast<uint8_t>(d[12]) != 0xFF || static_cast<uint8_t>(d[13]) != 0xFF) {
            place(row, col, fill ? Number(xf, F64(d, 6)) : Cell{});
          } else if (d[6] == 0) {  // a text, in the STRING record that follows
            pendingString = place(row, col, TextCell({}));
          } else if (d[6] == 3) {  // the empty text
            place(row, col, TextCell({}));
          } else {  // a boolean or an error
            place(row, col, Cell{});
          }
          break;
        }
        default: break;
      }
    }
    return !records.damaged();
  }

  std::string_view s_;
  bool biff8_;
  CodePage codePage_;
  std::vector<uint32_t> sheets_;  // where the worksheets begin, in the workbook's order
  std::vector<bool> dateXfs_;
  std::vector<std::string> sst_;
  uint64_t rows_ = 0, cols_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace

std::string ReadXlsAnswer(std::string_view file) {
  std::string stream;
  bool book = false;
  const XlsWireStatus found = CompoundFile(file).FindWorkbook(&stream, &book);
  if (found != kXlsOk) return StatusAnswer(found);
  return Workbook(stream, book).Answer();
}

}  // namespace orvane
