// A font with fixed metrics for exact layout checks: every character is a
// cell of size / 2 by size pixels (size = the character height, 16 for the
// default font); a blank measures blankWidth and draws nothing. Drawing
// fills each other cell (text), outlines it (stroke), or fills it in ink and
// outlines it in pen.
#pragma once

#include <QPainter>
#include <cstdlib>

#include "Common/draw/glyph_engine.h"

namespace test_support {

class BoxGlyphEngine : public common::GlyphEngine {
 public:
  explicit BoxGlyphEngine(int blankWidth = -1) : blankWidth_(blankWidth) {}

  static int Size(const common::GlyphFont& f) { return f.height == 0 ? 16 : std::abs(f.height); }
  int Advance(const common::GlyphFont& f, QChar c) const {
    if (c == u' ' && blankWidth_ >= 0) return blankWidth_;
    return Size(f) / 2;
  }

  QSize Measure(const common::GlyphFont& font, const QString& text) const override {
    int w = 0;
    for (QChar c : text) w += Advance(font, c);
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
      x += a;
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
};

}  // namespace test_support
