// The surfaces that Orvane paints itself in the colours of the current skin:
// title bands, caption bars and framed panels of its pages, and the gradient
// rule they share. The skin as a whole (palette and style sheet of every
// window) is skin_library.h; the drawing inside buttons, icon lists and
// grids is skin_kits.h.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "Common/draw/raster.h"

class QPainter;
class QPixmap;
class QWidget;

namespace orvane {

using common::ColorRef;

// The current skin: 0 "default", 1 the default skin with another hue,
// 2 "black". Set by the main window from "setting.cfg".
extern int g_skinIndex;

enum SkinPageColorIndex { SKIN_GRADIENT_START = 0, SKIN_GRADIENT_END, SKIN_FRAME, SKIN_TITLE_FILL, SKIN_TEXT };

// Per skin: gradient start, gradient end, frame, title fill, text (a dark
// rose in the rose skin, whose titles would else stay blue).
inline constexpr ColorRef SkinPageColors[3][5] = {
    {0xF3C477, 0xFEFAF6, 0xD5A554, 0xF0BC66, 0x7B2D02},
    {0xB9ACFF, 0xF5F4FF, 0x482AFF, 0x6E57FE, 0x40027B},
    {0x303030, 0x151515, 0x484848, 0x151515, 0xC8C8C8},
};

// Per skin: c0..c3 of the button and list-item gradients.
inline constexpr ColorRef SkinGradientColors[3][4] = {
    {0xFFEDC0, 0xFED791, 0xF9C368, 0xF3C24B},
    {0xC9BBFF, 0xA091FF, 0x7662FF, 0x7C6BFF},
    {0xA6A6A6, 0x878787, 0x6C6C6C, 0x6A6A6A},
};

// The selection colour of list items and the dark edge of picture buttons,
// in every skin.
inline constexpr ColorRef WidgetAccentColor = 0xF3C477;
// Laid over selected grid cells at 100 of 255.
inline constexpr ColorRef GridHighlightColor = 0xFFAE00;

QColor SkinColor(ColorRef c);
// The row of the tables for g_skinIndex; a value outside 0..2 draws in the
// colours of skin 0.
int SkinRow();
ColorRef SkinPageColor(SkinPageColorIndex which);
ColorRef SkinGradientColor(int which);  // 0..3

// n one-pixel lines from colour a toward colour b, from y = top downward,
// each from x = left up to (not including) right. The channels of a are kept
// as floats and move by (b - a) / n after each line; each line takes them
// truncated, so the last line is a + (n - 1) steps.
void DrawGradientLines(QPainter& p, int left, int right, int top, int n, ColorRef a, ColorRef b);

// The font of the painted texts: the GUI font with the face "MS Shell Dlg"
// (its pixel height 18 for the title band).
QFont SkinTextFont(bool titleBand);

// A 34-pixel band at the top of the window's client area in the title fill,
// with the text centred; with an icon, the icon (in its own size) and the
// text are centred together, the text 32 pixels right of the icon.
void DrawSkinTitleBar(const QString& text, const QWidget* window, const QPixmap* icon, QPainter& p);

// A 25-line gradient bar from gradient start to gradient end at the top of
// the window's client area, with the text centred or at x = 24.
void DrawSkinCaption(const QString& text, bool centred, const QWidget* window, QPainter& p);

// A framed panel over r: the 25-line caption gradient, with fillBody the
// rest of r (less one line) as a gradient back from gradient end to
// gradient start, a one-pixel outline in the frame colour, and the text.
void DrawSkinPanel(const QString& text, bool centred, bool fillBody, QPainter& p, const QRect& r);

// DrawSkinPanel over the window's whole client area.
void DrawSkinWindowPanel(const QString& text, bool centred, bool fillBody, const QWidget* window, QPainter& p);

}  // namespace orvane
