// Reads a controller's program data back into programs, areas and pictures,
// the way a controller would, so that tests can compare what a screen would
// show with what was meant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// A decoded page: 0x00RRGGBB per LED, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool lit(int x, int y) const { return at(x, y) != 0; }
  int litCount() const;
};

struct Page {
  int effect = 0;
  int speed = 0;
  int delay = 0;
  int height = 0;  // as the page header says
  int width = 0;
  Picture picture;
  std::vector<uint8_t> raw;  // the page's pixel bytes
};

struct AreaBlock {
  int layer = 0;
  uint32_t size = 0;
  int type = 0;  // block type: 1 picture-and-text, 5 digital clock, …
  int left = 0, top = 0, right = 0, bottom = 0;
  std::vector<uint8_t> bytes;  // the whole block, prefix included
  std::vector<Page> pages;     // picture-and-text blocks only
};

struct Program {
  int index = 0;
  uint32_t size = 0;
  int playTime = 0;
  int loopCount = 0;
  int scheduleFlags = 0;
  int weekdays = 0;
  int start[6] = {};  // year, month, day, hour, minute, second
  int end[6] = {};
  std::vector<AreaBlock> areas;
};

struct ProgramData {
  int width = 0;
  int height = 0;
  int colorType = 0;
  int flavour = 0;
  std::vector<Program> programs;
};

// Decodes the whole image. virtualPixel: the picture-and-text pages hold one
// plane of 2 x 2 blocks (the header says colour type 1). False with a reason
// when the sizes do not add up.
bool DecodeProgramData(const uint8_t* data, size_t size, ProgramData& out, std::string* error = nullptr,
                       bool virtualPixel = false);

// One page of pixel data of an area (inclusive rectangle) in a colour type:
// planes red, green, blue for types 1-3 (lit = 0 bit), raw blue-green-red
// rows for type 4.
Picture DecodePage(const uint8_t* page, int left, int top, int right, int bottom, int colorType);

// Size of one page's pixel data, as the generator lays it out.
size_t PageBytes(int left, int right, int height, int colorType);

}  // namespace sim
