/*
 * Writes a worksheet as one byte string: magic, status byte, then the range and the cells where
 * the status calls for them. SheetAnswer extends RangeAnswer, which extends StatusAnswer, so the
 * answers share the same start. The UTF-8 functions below convert text and cut it to length.
 */
#include "xlsreader/answer.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes.h"

namespace orvane {

namespace {

void Put32(std::string* out, uint64_t v) {
  uint8_t b[4];
  plat::PutLE32(b, static_cast<int64_t>(v));
  out->append(reinterpret_cast<const char*>(b), sizeof b);
}

void Put64(std::string* out, uint64_t v) {
  uint8_t b[8];
  plat::PutLE64(b, v);
  out->append(reinterpret_cast<const char*>(b), sizeof b);
}

}  // namespace

std::string StatusAnswer(XlsWireStatus status) {
  std::string out(kXlsWireMagic, sizeof kXlsWireMagic);
  out.push_back(static_cast<char>(status));
  return out;
}

std::string RangeAnswer(XlsWireStatus status, uint64_t rows, uint64_t cols) {
  std::string out = StatusAnswer(status);
  Put32(&out, rows);
  Put32(&out, cols);
  return out;
}

// Cells go out without their positions, so the caller must give exactly rows x cols of them, in
// row order. An empty cell is its kind byte alone.
std::string SheetAnswer(uint64_t rows, uint64_t cols, const std::vector<AnswerCell>& cells) {
  if (XlsWireTooLarge(static_cast<int64_t>(rows), static_cast<int64_t>(cols)))
    return RangeAnswer(kXlsTooLarge, rows, cols);
  std::string out = RangeAnswer(kXlsOk, rows, cols);
  uint64_t textBytes = 0;
  for (const AnswerCell& c : cells) {
    out.push_back(static_cast<char>(c.kind));
    if (c.kind == kXlsInt) {
      Put64(&out, static_cast<uint64_t>(c.integer));
    } else if (c.kind == kXlsDouble) {
      uint64_t bits;
      std::memcpy(&bits, &c.number, sizeof bits);
      Put64(&out, bits);
    } else if (c.kind == kXlsText) {
      const std::string_view text = CutUtf8(c.text, kXlsWireMaxCellUnits);
      textBytes += text.size();
      // Starts a fresh answer, which drops the cells written so far; the sum counts the texts
      // after cutting.
      if (textBytes > kXlsWireMaxTextBytes) return RangeAnswer(kXlsTooMuchText, rows, cols);
      Put32(&out, text.size());
      out += text;
    }
  }
  return out;
}

// The lead byte gives a character's length, and four-byte characters count as two units. With
// units 2, "a" followed by such a character gives only "a", since 1 + 2 exceeds 2. The result
// points into the caller's bytes.
std::string_view CutUtf8(std::string_view utf8, size_t units) {
  size_t at = 0, used = 0;
  while (at < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const size_t width = bytes == 4 ? 2 : 1;
    if (used + width > units) break;
    used += width;
    at += bytes;
  }
  // A last character that is cut short can carry at past the end, hence the minimum.
  return utf8.substr(0, std::min(at, utf8.size()));
}

// The lead byte takes the top bits and each further byte six more: U+20AC becomes E2 82 AC.
void PutUtf8(uint32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | c >> 6));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | c >> 12));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | c >> 18));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 + 0xF400 +
      // 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    PutUtf8(c, &out);
  }
  return out;
}

}  // namespace orvane
