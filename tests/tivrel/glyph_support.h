// Helpers of the glyph strip and clock tests: the box font of fixed
// metrics, areas rendered with it, and the layout records of a block read
// back.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <cstdlib>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common/draw/glyph_engine.h"
#include "generator/clock_areas.h"
#include "generator/qt_host.h"
#include "support/box_font.h"

namespace glyph_test {

// The library's own application object, with its event loop running: a
// test that ends before the loop has started would end the process while the
// loop's thread is still starting it.
inline void ReadyGui() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!tivrel::EnsureGuiApplication()) return;
    auto running = std::make_shared<std::promise<void>>();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [running] { running->set_value(); }, Qt::QueuedConnection);
    running->get_future().wait_for(std::chrono::seconds(10));
  });
}

// Every glyph is a filled box of the clock tests' widths (BoxFont::Clock).
inline const test_support::BoxFont& Box() {
  static const test_support::BoxFont font = test_support::BoxFont::Clock();
  return font;
}

// Copies a UTF-16 text into a fixed field of a record.
template <size_t N>
void SetField(kxchar (&field)[N], const std::u16string& text) {
  std::fill(field, field + N, kxchar{0});
  std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

using Renderer = int (*)(tivrel::AreaEntry&, const tivrel::GenContext&, std::vector<uint8_t>&,
                         const common::GlyphEngine&);

// Renders one area of the given record over rect (x, y, width, height) with
// the box font.
template <typename Params>
std::vector<uint8_t> RenderBox(Renderer render, const Params& params, int x, int y, int width, int height,
                               int colorType = 1, bool virtualPixel = false, int* rc = nullptr) {
  ReadyGui();
  tivrel::AreaEntry area;
  area.rect = tivrel::InclusiveRect{x, y, x + width - 1, y + height - 1};
  area.params = params;
  const tivrel::GenContext ctx{256, 256, virtualPixel ? 1 : colorType, virtualPixel};
  std::vector<uint8_t> block;
  const int result = render(area, ctx, block, Box());
  if (rc)
    *rc = result;
  else
    EXPECT_EQ(result, 0);
  return block;
}

struct Descriptor {
  int x, y, kind, offset, width, height;
  uint8_t colour[3];
};

inline int U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

inline std::vector<Descriptor> Descriptors(const std::vector<uint8_t>& b, size_t at, size_t n) {
  std::vector<Descriptor> out;
  for (size_t i = 0; i < n && at + 14 <= b.size(); ++i, at += 14)
    out.push_back(Descriptor{U16(b, at), U16(b, at + 2), b[at + 4], U16(b, at + 5), U16(b, at + 7),
                             U16(b, at + 9), {b[at + 11], b[at + 12], b[at + 13]}});
  return out;
}

// A descriptor as the tests write it out: x, y, kind, offset, width, height,
// then the three colour bytes.
inline std::vector<uint8_t> DescriptorBytes(int x, int y, int kind, int offset, int width, int height, uint8_t c0,
                                            uint8_t c1 = 0, uint8_t c2 = 0) {
  return {uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8), uint8_t(kind), uint8_t(offset),
          uint8_t(offset >> 8), uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), c0, c1,
          c2};
}

// Cells of one byte per row, each row the same byte: rows x cells bytes.
inline std::vector<uint8_t> UniformCells(int rows, std::initializer_list<uint8_t> cellBytes) {
  std::vector<uint8_t> out;
  for (uint8_t v : cellBytes) out.insert(out.end(), static_cast<size_t>(rows), v);
  return out;
}

// Rows of several bytes each, all rows alike.
inline std::vector<uint8_t> RepeatedRow(int rows, std::initializer_list<uint8_t> row) {
  std::vector<uint8_t> out;
  for (int i = 0; i < rows; ++i) out.insert(out.end(), row);
  return out;
}

inline void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// The digit strip of "0123456789: " in the 16-pixel box font, 8-pixel cells:
// "1" against the right edge, the colon centred, the blank empty.
inline std::vector<uint8_t> BoxDigitStrip16() {
  return UniformCells(16, {0x00, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC3, 0xFF});
}

}  // namespace glyph_test
