// CColorPicker, the colour button: it shows its colour and, when pressed, opens
// a palette pop-up (a grid of 228 colours, or a row of the colours that the
// screen's colour type can show), with an eyedropper that picks any colour on
// the screen where the platform lets a program read the screen, and a button
// for the system colour dialog.
#pragma once

#include <QCursor>
#include <QFont>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "Common/draw/raster.h"

namespace orvane {

using common::ColorRef;

// The palette style of every colour button: any negative value lets each
// button use its own m_nStyle; otherwise 0 the grid, 1 red and black, 2 red,
// green, yellow and black, 3 eight colours. The main window sets 2 at start;
// the project tree sets it from the selected screen's colour type.
extern int g_paletteStyle;

// The colour of the screen pixel at a global position, or none where the
// platform does not let a program read the screen. The default reads the
// screen on X11 and gives none elsewhere (offscreen, Wayland).
using ScreenPixelReader = std::function<std::optional<QRgb>(const QPoint& global)>;
void SetScreenPixelReader(ScreenPixelReader reader);  // null restores the default
std::optional<QRgb> ReadScreenPixel(const QPoint& global);
bool EyedropperAvailable();

// The eyedropper cursor: 16 x 16, hot spot (0, 15).
QCursor EyedropperCursor();

// The pop-up's size for a style (with noBlack one cell narrower); empty for
// a style without a pop-up of its own.
QSize PaletteSize(int style, bool noBlack);
// The colour of a cell: style 0 by hot index (column + 19 x row), the row
// styles by index modulo their number of cells.
ColorRef PaletteCellColor(int style, int hotIndex);

class CColorPicker;

// The palette pop-up (window class "ColorPalette", title "Palatte"). Its
// handlers are public so that the colour button can hand it its opening
// press, as the window system would.
class ColorPalette : public QWidget {
  Q_OBJECT
 public:
  ColorPalette(CColorPicker* owner, int style);
  ~ColorPalette() override;

  int Style() const { return style_; }
  int HotIndex() const { return hot_; }
  QRgb CurrentColor() const { return current_; }
  bool Moved() const { return moved_; }

  void SetColor(QRgb colour);  // the current and the starting colour
  void Select(int hotIndex);
  // A press of the left button; opening: the press on the colour button
  // that opened the pop-up (its release without a move picks nothing).
  void PressAt(const QPoint& global, bool opening = false);
  void MoveTo(const QPoint& global);
  void ReleaseAt(const QPoint& global);
  // A screen point in the pop-up's client area (inside its border), and
  // that area: the palette's own coordinates.
  QPoint ClientPos(const QPoint& global) const;
  QRect ClientRect() const;
  // The more-colours button (id 100).
  QPushButton* MoreButton() const { return more_; }

 signals:
  // The colour that was picked (posted to the owner).
  void picked(QRgb colour);
  void moreColors();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  bool HasCells() const;
  QRect CellRect(int hotIndex) const;
  void RepaintCell(int hotIndex);
  void RepaintStrip();
  void Post(QRgb colour);
  void ShowEyedropper(bool on);

  QPointer<CColorPicker> owner_;
  int style_;
  QRgb current_ = 0, start_ = 0;
  int hot_ = -1;
  QPoint pressPoint_;
  bool openingPress_ = false;
  bool moved_ = false;
  bool posted_ = false;
  QFont stripFont_;
  QPushButton* more_ = nullptr;
};

class CColorPicker : public QPushButton {
  Q_OBJECT
 public:
  explicit CColorPicker(QWidget* parent = nullptr);
  ~CColorPicker() override;

  int m_bNoBlack = 0;           // leave the black cell out of the row palettes
  QWidget* m_hBuddy = nullptr;  // gets the colour as "#RRGGBB"
  ColorRef m_crColor;           // the current colour
  int m_nStyle = 0;             // the button's own palette style

  // Stores the colour; unless quiet, posts colorCommand(); gives the buddy
  // the colour's text; repaints.
  void SetColor(ColorRef colour, bool quiet);
  // "#" and the red, green and blue bytes, upper-case.
  QString FormatColorHex() const;

  // Opens the pop-up (if it is not open) below the button, kept on the
  // screen, and gives it the colour and the last hot cell; 1.
  int OpenPalette();
  ColorPalette* Palette() const { return palette_; }
  bool IsPaletteOpen() const { return open_; }
  int HotIndex() const { return hot_; }

  // The pop-up's answers: a picked colour closes it and takes the colour
  // (a colour equal to the current one only repaints); more colours closes
  // it and runs the system colour dialog.
  void OnLButtonUp(QRgb colour);
  void OnPaletteMore();
  void OnPaletteSelect(int hotIndex) { hot_ = hotIndex; }

 signals:
  // The button's command to its parent: the colour was set.
  void colorCommand();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void ClosePalette();

  QPointer<ColorPalette> palette_;
  bool open_ = false;
  int hot_ = -1;
};

}  // namespace orvane
