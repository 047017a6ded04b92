// Helpers of the frame-file tests: rich texts written as RTF in the box
// font (a character is a box as high as its pixel size, half as wide unless
// the engine's table says otherwise), and frame files read back pixel by
// pixel.
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "Common/framefile.h"
#include "home_fixture.h"
#include "render/text_frames.h"
#include "support/box_font.h"

namespace orvane_test {

// A line of text in one size and colour.
struct TextLine {
  QString text;
  int pixels = 16;  // character height
  uint32_t colour = 0x0000FF;
};

// Writes the lines as paragraphs of an RTF file; spacing is the line spacing
// in percent of single spacing (100: none).
inline void WriteRtf(const QString& path, const std::vector<TextLine>& lines, int spacing = 100) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  bool first = true;
  for (const TextLine& l : lines) {
    QTextCharFormat f;
    f.setFontFamilies(QStringList{QStringLiteral("Box")});
    f.setFontPointSize(l.pixels * 72.0 / 96.0);
    f.setForeground(QColor(l.colour & 0xFF, (l.colour >> 8) & 0xFF, (l.colour >> 16) & 0xFF));
    QTextBlockFormat b;
    if (spacing != 100) b.setLineHeight(spacing, QTextBlockFormat::ProportionalHeight);
    if (first) {
      cursor.setBlockFormat(b);
      cursor.setBlockCharFormat(f);
    } else {
      cursor.insertBlock(b, f);
    }
    first = false;
    cursor.insertText(l.text, f);
  }
  ASSERT_TRUE(orvane::SaveRichEditRtf(doc, path));
}

// Colours and plain pictures of the player tests.
inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kRed = 0xFFFF0000;
inline constexpr QRgb kGreen = 0xFF00FF00;
inline constexpr QRgb kBlue = 0xFF0000FF;
inline constexpr QRgb kGrey = 0xFF808080;
inline constexpr QRgb kWhite = 0xFFFFFFFF;

inline QImage Filled(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// A program folder with its "UserData" and "Temp" folders, and the Qt Gui
// application that text layout needs.
class RenderHomeTest : public OrvaneHomeTest {
 protected:
  void SetUp() override {
    OrvaneHomeTest::SetUp();
    test_support::EnsureGuiApp();
    QDir().mkpath(Home() + "UserData");
    QDir().mkpath(Home() + "Temp");
  }
};

// A frame file read whole.
class Frames {
 public:
  explicit Frames(const QString& path) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) bytes_ = f.readAll();
    if (bytes_.size() >= common::kFrameFileHeaderSize)
      header_ = common::GetFrameFileHeader(reinterpret_cast<const uint8_t*>(bytes_.constData()));
  }
  const common::FrameFileHeader& header() const { return header_; }
  qsizetype size() const { return bytes_.size(); }
  // Frames the file holds, counted or not.
  int stored() const {
    const int64_t frame = common::FrameBytes(header_.width, header_.height);
    return frame > 0 ? static_cast<int>((bytes_.size() - common::kFrameFileHeaderSize) / frame) : 0;
  }
  // Pixel (x, y), y from the top, of frame k as COLORREF 0x00BBGGRR.
  uint32_t at(int k, int x, int y) const {
    const int64_t offset = common::kFrameFileHeaderSize + k * common::FrameBytes(header_.width, header_.height) +
                           (header_.height - 1 - y) * common::FrameStride(header_.width) + 3 * x;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes_.constData() + offset);
    return static_cast<uint32_t>(p[2]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[0]) << 16);
  }
  // True when every pixel of the rectangle of frame k is colour.
  bool all(int k, int x0, int y0, int x1, int y1, uint32_t colour) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (at(k, x, y) != colour) return false;
    return true;
  }

 private:
  QByteArray bytes_;
  common::FrameFileHeader header_;
};

}  // namespace orvane_test
