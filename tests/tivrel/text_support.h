// Helpers of the text page tests: a plain text item, rendering it on a
// layout host with a chosen glyph engine, and the pages decoded as a
// controller shows them.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "generator/encode.h"
#include "generator/qt_host.h"
#include "generator/text_host.h"
#include "generator/text_pages.h"
#include "program_decoder.h"
#include "support/box_font.h"

namespace text_test {

using tivrel::ImageTextItem;
using tivrel::InclusiveRect;

// The library's own Qt application, with its event loop running: a test
// program that ends while that loop is still starting up crashes on exit.
inline bool EnsureQtRunning() {
  static std::atomic<bool> running{false};
  if (!tivrel::EnsureGuiApplication()) return false;
  if (running) return true;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { running = true; }, Qt::QueuedConnection);
  for (int i = 0; i < 10000 && !running; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return running;
}

// A text item in the box font (12 points: 16-pixel characters 8 wide), red.
inline ImageTextItem PlainItem(const std::u16string& text, int contentKind, int entryEffect = 1) {
  ImageTextItem item;
  item.contentKind = contentKind;
  item.isText = 1;
  item.text = text;
  item.fontFace = u"Box";
  item.fontSize = 12;
  item.fontColor = 0x0000FF;
  item.playParams = ItemPlayParams{entryEffect, 0, 3, 5};
  return item;
}

struct Rendered {
  int rc = 0;
  std::vector<sim::Page> pages;
};

// The item's pages as a controller decodes them.
inline std::vector<sim::Page> DecodeItem(const ImageTextItem& item, const InclusiveRect& rect, int colorType) {
  std::vector<sim::Page> pages;
  size_t plane = 0;
  const size_t body = tivrel::FrameDataSize(rect, colorType, 1, &plane) - 8;
  const size_t n = static_cast<size_t>(item.pageCount);
  EXPECT_EQ(item.pageData.size(), (body + 8) * n);
  if (item.pageData.size() != (body + 8) * n) return pages;
  for (size_t p = 0; p < n; ++p) {
    const uint8_t* h = item.pageData.data() + 8 * p;
    sim::Page page;
    page.effect = h[0];
    page.speed = h[1];
    page.delay = h[2] | (h[3] << 8);
    page.height = h[4] | (h[5] << 8);
    page.width = h[6] | (h[7] << 8);
    const uint8_t* px = item.pageData.data() + 8 * n + body * p;
    page.raw.assign(px, px + body);
    page.picture = sim::DecodePage(px, rect.left, rect.top, rect.right, rect.bottom, colorType);
    pages.push_back(std::move(page));
  }
  return pages;
}

// Renders item on a fresh host; fill, when given, replaces SetPlainText and
// fills the host's document itself.
inline Rendered Render(ImageTextItem& item, const InclusiveRect& rect, int colorType,
                       const common::GlyphEngine& engine,
                       const std::function<void(tivrel::TextLayoutHost&)>& fill = nullptr) {
  EnsureQtRunning();
  tivrel::TextLayoutHost host;
  host.Create(rect.width(), rect.height());
  Rendered r;
  if (fill) {
    fill(host);
    r.rc = tivrel::RenderLaidOutText(host, colorType, item, rect, engine);
  } else {
    r.rc = tivrel::RenderTextPages(host, colorType, item, rect, engine);
  }
  r.pages = DecodeItem(item, rect, colorType);
  return r;
}

inline bool RowLit(const sim::Picture& pic, int y) {
  for (int x = 0; x < pic.width; ++x)
    if (pic.lit(x, y)) return true;
  return false;
}
inline bool ColumnLit(const sim::Picture& pic, int x) {
  for (int y = 0; y < pic.height; ++y)
    if (pic.lit(x, y)) return true;
  return false;
}
// "#" for each row (or column) that holds a lit pixel, "." otherwise.
inline std::string RowProfile(const sim::Picture& pic) {
  std::string s;
  for (int y = 0; y < pic.height; ++y) s += RowLit(pic, y) ? '#' : '.';
  return s;
}
inline std::string ColumnProfile(const sim::Picture& pic) {
  std::string s;
  for (int x = 0; x < pic.width; ++x) s += ColumnLit(pic, x) ? '#' : '.';
  return s;
}
// n copies of c.
inline std::string Rep(int n, char c) { return std::string(static_cast<size_t>(n), c); }

}  // namespace text_test
