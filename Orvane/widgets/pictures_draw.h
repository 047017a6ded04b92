// Drawing helpers shared by the shell's pictures (pictures.cpp and
// pictures_msgbox.cpp); not for other windows.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>

namespace orvane::pictures {

QColor Mix(const QColor& a, const QColor& b, qreal t);

// One LED: level 0 is an unlit LED, 1 a lit one with its glow.
void LedDot(QPainter& p, QPointF centre, qreal radius, const QColor& colour, qreal level);

// True when the 5 x 7 glyph of c has its dot at (column, row) lit; the
// glyphs are the letters of the program's name and "LED", the digits 0..9
// and the blank.
bool GlyphDot(QChar c, int column, int row);

// The text as a dot matrix, glyphs 5 dots wide with one dot between them:
// every position of the matrix is drawn (unlit ones at dimLevel), its
// top-left dot centred at origin.
void DotMatrixText(QPainter& p, const QString& text, QPointF origin, qreal pitch, qreal radius, const QColor& colour,
                   qreal dimLevel = 0.0);
int DotMatrixColumns(const QString& text);

// A font of the system's sans-serif family at a pixel size.
QFont PictureFont(int pixelSize, int weight = QFont::Normal);

// A soft shadow under a rounded rectangle, made of stacked translucent
// outlines (the picture must have an alpha channel or a light background).
void SoftShadow(QPainter& p, const QRectF& r, qreal radius, int spread, int alphaPerLayer);

// A small deterministic random generator, so that every run draws the same.
class Lcg {
 public:
  explicit Lcg(unsigned seed) : state_(seed) {}
  unsigned Next() {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 16) & 0x7FFF;
  }
  qreal Unit() { return Next() / 32767.0; }

 private:
  unsigned state_;
};

// The message-box pictures (pictures_msgbox.cpp): the whole background of a
// look with its overlay lit or not, 500 x 260 or, for a box grown for its
// text, the size given.
QImage MsgBoxLook(int look, bool lit, QSize size = QSize(500, 260));

}  // namespace orvane::pictures
