/*
 * Walks program data by its nested sizes: a 30-byte header, programs of at least 25 bytes, and in
 * them area blocks of at least 14. A block's size is checked against what is left of its parent
 * before its contents are used, and each level must end exactly where its parent does. For areas
 * of type 1, PageBytes gives the distance between pages and DecodePage turns each page into one
 * colour per LED. When decoding fails, out keeps the programs completed before the bad one.
 */
#include "program_decoder.h"

#include <algorithm>

#include "platform/bytes.h"

namespace sim {
namespace {

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

int Picture::litCount() const {
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0; }));
}

size_t PageBytes(int left, int right, int height, int colorType) {
  const int width = right - left + 1;
  if (colorType >= 4) return size_t(width) * height * 3;
  // Rows start and end on byte borders of the screen, not of the area. Columns 10 to 20 touch
  // bytes 1 and 2: (20 + 1 + 7) / 8 - 10 / 8 = 3 - 1 = 2 bytes per row.
  const size_t rowBytes = size_t((right + 1 + 7) / 8 - left / 8);
  return rowBytes * height * colorType;
}

Picture DecodePage(const uint8_t* page, int left, int top, int right, int bottom, int colorType) {
  Picture pic;
  pic.width = right - left + 1;
  pic.height = bottom - top + 1;
  pic.pixels.assign(size_t(pic.width) * pic.height, 0);
  if (colorType >= 4) {
    // Higher types have no decoding here: the picture gets its proper size with every LED dark.
    if (colorType > 4) return pic;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        const uint8_t* p = page + (size_t(y) * pic.width + x) * 3;
        // The bytes 0x10, 0x20, 0x30 become 0x302010.
        pic.pixels[size_t(y) * pic.width + x] = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
      }
    return pic;
  }
  const size_t rowBytes = size_t((right + 1 + 7) / 8 - left / 8);
  const size_t planeBytes = rowBytes * pic.height;
  static const uint32_t kPlaneColour[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  // The first byte of a row may begin left of the area. With left = 10 the first LED is bit 2 of
  // byte 0, and x = 6 gives p = 8, which is bit 0 of byte 1; the lowest bit is the leftmost LED.
  const int bitOffset = left % 8;
  for (int plane = 0; plane < colorType && plane < 3; ++plane)
    for (int y = 0; y < pic.height; ++y) {
      const uint8_t* row = page + planeBytes * plane + rowBytes * y;
      for (int x = 0; x < pic.width; ++x) {
        const int p = bitOffset + x;
        // Planes add up: an LED whose bit is clear in both the red and the green plane becomes
        // 0xFFFF00.
        if ((row[p / 8] & (1 << (p % 8))) == 0) pic.pixels[size_t(y) * pic.width + x] |= kPlaneColour[plane];
      }
    }
  return pic;
}

bool DecodeProgramData(const uint8_t* d, size_t size, ProgramData& out, std::string* error, bool virtualPixel) {
  out = ProgramData{};
  if (size < 30) return Fail(error, "shorter than the 30-byte header");
  out.width = plat::GetLE16(d + 16);
  out.height = plat::GetLE16(d + 18);
  out.colorType = d[20];
  out.flavour = d[22];
  const int programCount = d[21];
  size_t off = 30;
  for (int pi = 0; pi < programCount; ++pi) {
    // off never passes size, so the unsigned subtraction cannot wrap.
    if (size - off < 25) return Fail(error, "program block past the end");
    Program prog;
    const uint8_t* b = d + off;
    prog.index = b[0];
    prog.size = plat::GetLE32(b + 1);
    const int areaCount = b[5];
    prog.playTime = plat::GetLE16(b + 6);
    prog.loopCount = b[8];
    prog.scheduleFlags = b[9];
    prog.weekdays = b[10];
    prog.start[0] = plat::GetLE16(b + 11);
    for (int i = 0; i < 5; ++i) prog.start[1 + i] = b[13 + i];
    prog.end[0] = plat::GetLE16(b + 18);
    for (int i = 0; i < 5; ++i) prog.end[1 + i] = b[20 + i];
    // The lower bound matters as much as the upper one: with less than 25, a would start behind
    // end and end - a would wrap to a huge value.
    if (prog.size < 25 || prog.size > size - off) return Fail(error, "program size out of bounds");
    const size_t end = off + prog.size;
    size_t a = off + 25;
    for (int ai = 0; ai < areaCount; ++ai) {
      if (end - a < 14) return Fail(error, "area block past the program's end");
      AreaBlock area;
      const uint8_t* ab = d + a;
      area.layer = ab[0];
      area.size = plat::GetLE32(ab + 1);
      area.type = ab[5];
      area.left = plat::GetLE16(ab + 6);
      area.top = plat::GetLE16(ab + 8);
      area.right = plat::GetLE16(ab + 10);
      area.bottom = plat::GetLE16(ab + 12);
      if (area.size < 14 || area.size > end - a) return Fail(error, "area size out of bounds");
      area.bytes.assign(ab, ab + area.size);
      if (area.type == 1) {
        if (area.size < 16) return Fail(error, "picture-and-text block shorter than its header");
        const int pageCount = plat::GetLE16(ab + 14);
        // Virtual-pixel pages are read as a single plane whatever the header's colour type, so
        // their lit dots come out as 0xFF0000.
        const int colorType = virtualPixel ? 1 : out.colorType;
        const size_t pageBytes = PageBytes(area.left, area.right, area.bottom - area.top + 1, colorType);
        // Two pages of 16 pixel bytes need a block of 16 + 2 * (8 + 16) = 64 bytes, no more and no
        // less.
        if (16 + size_t(pageCount) * (8 + pageBytes) != area.size)
          return Fail(error, "page count and block size disagree");
        const uint8_t* table = ab + 16;
        // The headers of all pages come first, then the pixel bytes of all pages in the same
        // order.
        const uint8_t* pixels = table + size_t(pageCount) * 8;
        for (int p = 0; p < pageCount; ++p) {
          Page page;
          const uint8_t* h = table + 8 * p;
          page.effect = h[0];
          page.speed = h[1];
          page.delay = plat::GetLE16(h + 2);
          page.height = plat::GetLE16(h + 4);
          page.width = plat::GetLE16(h + 6);
          const uint8_t* px = pixels + pageBytes * p;
          page.raw.assign(px, px + pageBytes);
          page.picture = DecodePage(px, area.left, area.top, area.right, area.bottom, colorType);
          area.pages.push_back(std::move(page));
        }
      }
      a += area.size;
      prog.areas.push_back(std::move(area));
    }
    // Only areaCount blocks are read, so a count that is too low shows up here as bytes left over.
    if (a != end) return Fail(error, "area blocks do not fill the program");
    off = end;
    out.programs.push_back(std::move(prog));
  }
  if (off != size) return Fail(error, "bytes after the last program");
  return true;
}

}  // namespace sim
