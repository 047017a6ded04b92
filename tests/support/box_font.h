// BoxFont: a glyph engine of fixed metrics for exact layout checks. Every
// character is a box as high as the font's size (its height in pixels, 16
// when it has none) and as wide as its row of the width table says, in
// sixteenths of the size (half the size when no row names it); a blank
// draws nothing; a font's extra pixels follow every character. Drawing fills
// each other box (text), outlines it (stroke), or fills it in ink and
// outlines it in pen.
#pragma once

#include <QPainter>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "Common/draw/glyph_engine.h"

namespace test_support {

class BoxFont : public common::GlyphEngine {
 public:
  // Characters first to last (inclusive) are sixteenths / 16 of the size wide.
  struct Width {
    char16_t first, last;
    int sixteenths;
  };

  // Every character half the size wide; a blank blankWidth pixels when that
  // is not negative.
  explicit BoxFont(int blankWidth = -1, std::initializer_list<Width> widths = {})
      : blankWidth_(blankWidth), widths_(widths) {}

  // The widths of the clock and glyph-strip tests: CJK characters square,
  // "1", ":" and the blank a quarter of the size, "/" 5/16, "-" 6/16, "."
  // 3/16.
  static BoxFont Clock() {
    return BoxFont(-1, {{0x2E80, 0xFFFF, 16},
                        {u'1', u'1', 4},
                        {u':', u':', 4},
                        {u' ', u' ', 4},
                        {u'/', u'/', 5},
                        {u'-', u'-', 6},
                        {u'.', u'.', 3}});
  }

  static int Size(const common::GlyphFont& f) { return f.height == 0 ? 16 : std::abs(f.height); }
  int Advance(const common::GlyphFont& f, QChar c) const {
    if (c == u' ' && blankWidth_ >= 0) return blankWidth_;
    for (const Width& w : widths_)
      if (c.unicode() >= w.first && c.unicode() <= w.last) return Size(f) * w.sixteenths / 16;
    return Size(f) / 2;
  }

  QSize Measure(const common::GlyphFont& font, const QString& text) const override {
    int w = 0;
    for (QChar c : text) w += Advance(font, c) + font.extra;
    return QSize(w, Size(font));
  }

  void Draw(QPainter& p, const common::GlyphFont& font, int x, int y, const QString& text, common::GlyphStyle style,
            QRgb ink, QRgb pen) const override {
    const int size = Size(font);
    for (QChar c : text) {
      const int a = Advance(font, c);
      if (c != u' ' && a > 0) {
        const QRect cell(x, y, a, size);
        switch (style) {
          case common::GlyphStyle::kText: p.fillRect(cell, QColor::fromRgb(ink)); break;
          case common::GlyphStyle::kStroke: Outline(p, cell, ink); break;
          case common::GlyphStyle::kStrokeAndFill:
            p.fillRect(cell, QColor::fromRgb(ink));
            Outline(p, cell, pen);
            break;
        }
      }
      x += a + font.extra;
    }
  }

 private:
  static void Outline(QPainter& p, const QRect& cell, QRgb colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor::fromRgb(colour), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    p.restore();
  }
  int blankWidth_;
  std::vector<Width> widths_;
};

}  // namespace test_support
