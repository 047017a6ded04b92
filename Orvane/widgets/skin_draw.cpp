/*
 * Paints title bands, caption bars and framed panels in colours looked up from the current skin's
 * tables. Every table lookup goes through SkinRow, which reads g_skinIndex afresh, so a changed
 * index shows at the next paint; nothing here asks for that repaint. Captions and panels share one
 * gradient routine and one text routine, and the background goes down before the text in each of
 * them.
 */
#include "widgets/skin_draw.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

namespace orvane {

int g_skinIndex = 0;

namespace {

constexpr int kTitleBandHeight = 34;
constexpr int kCaptionLines = 25;

// The cast drops the fraction, so 119.9 becomes 119; the clamp keeps the result in the range
// QColor accepts.
int Channel(float v) { return std::clamp(static_cast<int>(v), 0, 255); }

// The text with its top-left corner at (x, y) in the skin's text colour.
void DrawSkinText(QPainter& p, int x, int y, const QString& text, const QFont& font) {
  p.save();
  p.setFont(font);
  p.setPen(SkinColor(SkinPageColor(SKIN_TEXT)));
  const QFontMetrics fm(font);
  // drawText takes the baseline, so the ascent is added to turn the top edge y into it.
  p.drawText(x, y + fm.ascent(), text);
  p.restore();
}

// The caption's text inside r: centred, or 24 pixels from the left edge;
// vertically centred in the top 25 lines.
void DrawCaptionText(QPainter& p, const QRect& r, const QString& text, bool centred) {
  if (text.isEmpty()) return;
  const QFont font = SkinTextFont(false);
  const QFontMetrics fm(font);
  // A text wider than r gives a negative offset when centred and then sticks out on both sides.
  const int x = centred ? r.left() + (r.width() - fm.horizontalAdvance(text)) / 2 : r.left() + 24;
  DrawSkinText(p, x, r.top() + (kCaptionLines - fm.height()) / 2, text, font);
}

}  // namespace

QColor SkinColor(ColorRef c) { return QColor::fromRgb(common::RgbFromColorRef(c)); }

int SkinRow() { return g_skinIndex >= 0 && g_skinIndex <= 2 ? g_skinIndex : 0; }

ColorRef SkinPageColor(SkinPageColorIndex which) { return SkinPageColors[SkinRow()][which]; }

// An index outside the row is pulled to the nearest end: -1 reads colour 0 and 9 reads colour 3.
ColorRef SkinGradientColor(int which) { return SkinGradientColors[SkinRow()][std::clamp(which, 0, 3)]; }

void DrawGradientLines(QPainter& p, int left, int right, int top, int n, ColorRef a, ColorRef b) {
  if (n <= 0 || right <= left) return;
  const QColor ca = SkinColor(a), cb = SkinColor(b);
  float r = static_cast<float>(ca.red()), g = static_cast<float>(ca.green()), bl = static_cast<float>(ca.blue());
  // Dividing by n, not n - 1, means b itself is not reached: from 0 to 100 in 4 lines the channel
  // runs 0, 25, 50, 75.
  const float dr = static_cast<float>(cb.red() - ca.red()) / static_cast<float>(n);
  const float dg = static_cast<float>(cb.green() - ca.green()) / static_cast<float>(n);
  const float db = static_cast<float>(cb.blue() - ca.blue()) / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    p.fillRect(QRect(left, top + i, right - left, 1), QColor(Channel(r), Channel(g), Channel(bl)));
    r += dr;
    g += dg;
    bl += db;
  }
}

QFont SkinTextFont(bool titleBand) {
  QFont font = QApplication::font();
  // The application's own family stays second in the list as the fallback where the first face is
  // not installed.
  font.setFamilies({QStringLiteral("MS Shell Dlg"), font.family()});
  if (titleBand) font.setPixelSize(18);
  return font;
}

void DrawSkinTitleBar(const QString& text, const QWidget* window, const QPixmap* icon, QPainter& p) {
  const QRect r = window->rect();
  p.fillRect(QRect(r.left(), r.top(), r.width(), kTitleBandHeight), SkinColor(SkinPageColor(SKIN_TITLE_FILL)));
  const QFont font = SkinTextFont(true);
  const QFontMetrics fm(font);
  const int textWidth = fm.horizontalAdvance(text);
  int x = r.left() + (r.width() - textWidth) / 2;
  if (icon && !icon->isNull()) {
    // The 32 pixels reserved for the icon count as part of the centred block: in a 300-pixel
    // window with a 100-pixel text, the icon starts at 84 and the text at 116.
    x = r.left() + (r.width() - textWidth - 32) / 2;
    p.drawPixmap(x, 1, *icon);
    x += 32;
  }
  DrawSkinText(p, x, r.top() + (kTitleBandHeight - fm.height()) / 2, text, font);
}

void DrawSkinCaption(const QString& text, bool centred, const QWidget* window, QPainter& p) {
  const QRect r = window->rect();
  DrawGradientLines(p, r.left(), r.left() + r.width(), r.top(), kCaptionLines, SkinPageColor(SKIN_GRADIENT_START),
                    SkinPageColor(SKIN_GRADIENT_END));
  DrawCaptionText(p, r, text, centred);
}

void DrawSkinPanel(const QString& text, bool centred, bool fillBody, QPainter& p, const QRect& place) {
  // A page laid out right to left has its panels on the other side.
  QRect r = place;
  // Mirroring needs the width of the page, so it happens only when the painter draws straight on a
  // widget. On a right-to-left page 400 wide, a panel at 10 with width 100 moves to 290.
  if (auto* w = dynamic_cast<QWidget*>(p.device()); w && w->isRightToLeft())
    r.moveLeft(w->width() - place.left() - place.width());
  const int right = r.left() + r.width();
  const ColorRef start = SkinPageColor(SKIN_GRADIENT_START), end = SkinPageColor(SKIN_GRADIENT_END);
  DrawGradientLines(p, r.left(), right, r.top(), kCaptionLines, start, end);
  // 25 caption lines and the bottom outline row are taken off: a height of 100 leaves 74 body
  // lines, rows 25 to 98.
  const int bodyLines = r.height() - 26;
  if (fillBody && bodyLines > 0) DrawGradientLines(p, r.left(), right, r.top() + kCaptionLines, bodyLines, end, start);
  if (r.width() > 0 && r.height() > 0) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(SkinColor(SkinPageColor(SKIN_FRAME)), 0));
    p.setBrush(Qt::NoBrush);
    // An outline drawn by drawRect covers one pixel more than the given size each way, so the size
    // is reduced by one to stay inside r.
    p.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
    p.restore();
  }
  DrawCaptionText(p, r, text, centred);
}

void DrawSkinWindowPanel(const QString& text, bool centred, bool fillBody, const QWidget* window, QPainter& p) {
  DrawSkinPanel(text, centred, fillBody, p, window->rect());
}

}  // namespace orvane
