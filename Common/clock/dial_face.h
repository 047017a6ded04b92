// The face of a dial clock: its hour and minute marks on a circle or a
// square, and a fixed text in the upper half. The controller draws the hands
// and the lines below the centre over it.
#pragma once

#include <QImage>
#include <QString>

#include "Common/draw/glyph_engine.h"
#include "Common/draw/raster.h"

namespace common {

enum MarkShape { kMarkCircle = 0, kMarkSquare = 1, kMarkDiamond = 2 };

struct DialMark {
  ColorRef colour = 0;
  int shape = kMarkCircle;
  int size = 0;
};

struct DialFaceFormat {
  int type = 0;  // 0: marks on a circle, 1: on a square, else none
  DialMark hour, minute;
  QString text;
  GlyphFont font;
  ColorRef textColour = 0;
};

// How far the marks stay from the edge: half the larger mark and a pixel.
int DialMargin(const DialFaceFormat& f);

// The face drawn into a w x h picture (the working size), on black.
QImage DrawDialFace(const DialFaceFormat& f, const GlyphEngine& engine, int w, int h);

}  // namespace common
