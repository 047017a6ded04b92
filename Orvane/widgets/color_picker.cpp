/*
 * A button shows a colour and opens a pop-up in which the user picks another by pressing, dragging
 * and releasing. The pop-up tracks the pointer, keeps the colour under it in current_ and sends
 * one queued pick, which the button receives in OnLButtonUp. The button then closes the pop-up and
 * stores the colour through SetColor, which tells listeners. Colours are QRgb in the pop-up and
 * ColorRef, with red in the low byte, in the button, so they are converted where the two meet. The
 * hot cell passes back to the button and is marked again at the next opening.
 */
#include "widgets/color_picker.h"

#include <QApplication>
#include <QBitmap>
#include <QColorDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "core/lang.h"

namespace orvane {

// A value of 0 or more overrides the style of every button; -1 leaves each button its own.
int g_paletteStyle = -1;

namespace {

// COLORREF 0xE1B856: grid lines, the swatch frame and the button's notch.
const QColor kLineColor(0x56, 0xB8, 0xE1);
// COLORREF 0x8241E2: the dotted outline of a row palette's hot cell.
const QColor kHotRowColor(0xE2, 0x41, 0x82);

constexpr int kGridBottom = 120;
// The pop-up's one-pixel border: its client area starts at (1, 1).
constexpr int kBorder = 1;
const QColor kBorderColor(100, 100, 100);
constexpr int kMoreButtonId = 100;

// Entries past a row's count are zero fill and are not used. Black comes last, so a pop-up made
// one cell narrower hides just that one.
const ColorRef kRowColors[3][8] = {
    {0x0000FF, 0x000000},
    {0x0000FF, 0x00FF00, 0x00FFFF, 0x000000},
    {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xFFFFFF, 0x000000},
};
constexpr int kRowCount[3] = {2, 4, 8};

QRgb Rgb(ColorRef c) { return common::RgbFromColorRef(c); }

// Returns nothing when the pixel cannot be read: on platforms other than xcb, for a point on no
// screen, or after a failed grab.
std::optional<QRgb> DefaultPixelReader(const QPoint& global) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
  QScreen* screen = QGuiApplication::screenAt(global);
  if (!screen) return std::nullopt;
  // The grab takes positions relative to the screen, not to the whole desktop.
  const QPoint local = global - screen->geometry().topLeft();
  const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
  if (pixel.isNull()) return std::nullopt;
  return pixel.pixel(0, 0) | 0xFF000000u;
}

// An empty reader means that the default one is used.
ScreenPixelReader& Reader() {
  static ScreenPixelReader reader;
  return reader;
}

// The button's notch: a small downward triangle.
void DrawNotchTriangle(QPainter& p, int left, int top) {
  // Three lines, 5, 3 and 1 pixels wide, each moved in by one.
  for (int i = 0; i < 3; ++i) p.fillRect(QRect(left + i, top + i, 5 - 2 * i, 1), kLineColor);
}

}  // namespace

void SetScreenPixelReader(ScreenPixelReader reader) { Reader() = std::move(reader); }

std::optional<QRgb> ReadScreenPixel(const QPoint& global) {
  return Reader() ? Reader()(global) : DefaultPixelReader(global);
}

bool EyedropperAvailable() {
  // An installed reader counts as available even if it later returns no pixel for some point.
  return static_cast<bool>(Reader()) || QGuiApplication::platformName() == QLatin1String("xcb");
}

QCursor EyedropperCursor() {
  // The masks as the system's cursors take them: AND 1 and XOR 0 is
  // transparent, AND 0 gives black (XOR 0) or white (XOR 1), AND 1 and XOR 1
  // inverts the screen.
  static const uint16_t kAnd[16] = {0xFFF1, 0xFFE0, 0xFFC0, 0xFF00, 0xFF81, 0xFF03, 0xFE07, 0xFC17,
                                    0xF83F, 0xF07F, 0xE0FF, 0xC1FF, 0x83FF, 0x87FF, 0x0FFF, 0x3FFF};
  static const uint16_t kXor[16] = {0x0000, 0x000C, 0x0008, 0x0010, 0x0000, 0x0040, 0x00E0, 0x01C0,
                                    0x0380, 0x0700, 0x0E00, 0x1C00, 0x3800, 0x3000, 0x4000, 0x0000};
  QBitmap bitmap(16, 16), mask(16, 16);
  bitmap.fill(Qt::color0);
  mask.fill(Qt::color0);
  {
    QPainter pb(&bitmap), pm(&mask);
    pb.setPen(Qt::color1);
    pm.setPen(Qt::color1);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Bit 15 is the leftmost pixel of a row.
        const bool a = (kAnd[y] >> (15 - x)) & 1, o = (kXor[y] >> (15 - x)) & 1;
        // Qt codes the same four cases differently: bitmap 1 with mask 1 is black, 0 with 1 white,
        // 0 with 0 transparent, and 1 with 0 inverts. Setting the bitmap where the two bits agree
        // and the mask where AND is 0 gives the right pair for each case.
        if (a == o) pb.drawPoint(x, y);  // black, or the inverting pixels
        if (!a) pm.drawPoint(x, y);
      }
  }
  // The hot spot is the bottom left pixel, the one whose screen colour is read.
  return QCursor(bitmap, mask, 0, 15);
}

// Row palettes are 25 pixels per cell plus 1, and noBlack takes one cell off: style 2 is 101 or 76
// wide. An unknown style gives an empty size, which OpenPalette checks for.
QSize PaletteSize(int style, bool noBlack) {
  switch (style) {
    case 0:
      return {191, 150};
    case 1:
      return {noBlack ? 26 : 51, 26};
    case 2:
      return {noBlack ? 76 : 101, 26};
    case 3:
      return {noBlack ? 176 : 201, 26};
    default:
      return {};
  }
}

ColorRef PaletteCellColor(int style, int hotIndex) {
  if (hotIndex < 0) return 0;
  // The index wraps within the row, as in CellRect, so a hot cell remembered from a larger palette
  // still maps to a real cell.
  if (style >= 1 && style <= 3) return kRowColors[style - 1][hotIndex % kRowCount[style - 1]];
  // Grid cells are numbered along the rows, 19 to a row: index 21 is column 2, row 1.
  const int column = hotIndex % 19, row = hotIndex / 19;
  if (row > 11) return 0;
  if (column == 0) {
    static const int kGreys[12] = {255, 232, 209, 186, 163, 140, 117, 94, 71, 48, 23, 0};
    const ColorRef g = static_cast<ColorRef>(kGreys[row]);
    return g | (g << 8) | (g << 16);
  }
  // Columns 1 to 18 hold the 216 colours with channels in steps of 51, the first 108 in the upper
  // six rows. Column 2, row 0 gives k = 6, which is green 51; column 1, row 6 gives k = 108, which
  // is red 153. The last cell has k = 215, white.
  const int k = row < 6 ? (column - 1) * 6 + row : 108 + (column - 1) * 6 + (row - 6);
  const ColorRef blue = 51 * (k % 6), green = 51 * ((k / 6) % 6), red = 51 * (k / 36);
  return red | (green << 8) | (blue << 16);
}

// ---------------------------------------------------------------------------
// The pop-up.

ColorPalette::ColorPalette(CColorPicker* owner, int style)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner), style_(style) {
  setObjectName(QStringLiteral("ColorPalette"));
  setWindowTitle(QStringLiteral("Palatte"));
  // The button decides when the pop-up is deleted, so closing must not do it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setMouseTracking(true);
  // start_ is the colour to fall back on, current_ the one a pick would send. SetColor replaces
  // both before the pop-up is shown.
  current_ = start_ = QApplication::palette().color(QPalette::Button).rgb();
  stripFont_.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QApplication::font().family()});
  stripFont_.setPixelSize(12);
  stripFont_.setWeight(QFont::Normal);

  more_ = new QPushButton(this);
  more_->setObjectName(QStringLiteral("c%1").arg(kMoreButtonId));
  // Must match the square that paintEvent draws at (167, 126). The border is added because child
  // positions count from the window's corner. For styles 1 to 3 it lies below the 26-pixel window
  // and is not seen.
  more_->setGeometry(167 + kBorder, 126 + kBorder, 16, 16);
  more_->setFocusPolicy(Qt::NoFocus);
  more_->setFlat(true);
  more_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
  connect(more_, &QPushButton::clicked, this, [this] { emit moreColors(); });
  if (!EyedropperAvailable()) setToolTip(LangText(u"COLOR_PALETTE", u"1000"));
}

ColorPalette::~ColorPalette() {
  // Calls into the owner, so the pop-up has to be destroyed while the owner is still whole.
  if (owner_) owner_->OnPaletteSelect(hot_);
}

void ColorPalette::SetColor(QRgb colour) {
  current_ = start_ = colour | 0xFF000000u;
  RepaintStrip();
}

void ColorPalette::Select(int hotIndex) {
  // Only moves the mark; current_ keeps its colour.
  hot_ = hotIndex;
  update();
}

bool ColorPalette::HasCells() const { return style_ >= 0 && style_ <= 3; }

// In client coordinates, without the border; empty for no cell or for a style without cells.
QRect ColorPalette::CellRect(int hotIndex) const {
  if (hotIndex < 0 || !HasCells()) return {};
  if (style_ == 0) return {(hotIndex % 19) * 10, (hotIndex / 19) * 10, 10, 10};
  const int n = kRowCount[std::clamp(style_, 1, 3) - 1];
  return {(hotIndex % n) * 25, 0, 25, 25};
}

void ColorPalette::RepaintCell(int hotIndex) {
  // One extra pixel on each side covers the outline. repaint() acts at once, so the mark keeps up
  // with the pointer.
  if (hotIndex >= 0) repaint(CellRect(hotIndex).adjusted(-1, -1, 1, 1).translated(kBorder, kBorder));
}

void ColorPalette::RepaintStrip() {
  // Stops at 150 pixels, short of the more-colours button.
  if (style_ == 0) repaint(QRect(0, kGridBottom, 150, 25).translated(kBorder, kBorder));
}

QPoint ColorPalette::ClientPos(const QPoint& global) const { return mapFromGlobal(global) - QPoint(kBorder, kBorder); }

// Starts at (0, 0) to match ClientPos, and is smaller by the border on both sides.
QRect ColorPalette::ClientRect() const { return rect().adjusted(0, 0, -2 * kBorder, -2 * kBorder); }

void ColorPalette::ShowEyedropper(bool on) {
  setCursor(on && EyedropperAvailable() ? EyedropperCursor() : QCursor(Qt::ArrowCursor));
}

void ColorPalette::PressAt(const QPoint& global, bool opening) {
  moved_ = false;
  pressPoint_ = global;
  // Marks the press that opened the pop-up, because its release is judged differently in
  // ReleaseAt.
  openingPress_ = opening;
  RepaintStrip();
}

void ColorPalette::MoveTo(const QPoint& global) {
  // A move event without real movement must not count as a drag, or a plain click on the button
  // would pick at once.
  if (global == pressPoint_) return;
  moved_ = true;
  const QPoint local = ClientPos(global);
  const bool inside = ClientRect().contains(local);
  int hot = hot_;
  if (style_ == 0) {
    if (!inside) {
      const std::optional<QRgb> pixel = ReadScreenPixel(global);
      // Outside the grid the strip follows the screen pixel under the pointer, or shows the
      // starting colour when none can be read.
      current_ = pixel ? *pixel | 0xFF000000u : start_;
      RepaintStrip();
      ShowEyedropper(true);
      return;
    }
    if (local.y() < kGridBottom) {
      // Positions on a multiple of 10 belong to no cell. (25, 13) gives 2 + 19 x 1 = 21, while
      // (20, 13) gives -1.
      hot = local.x() % 10 == 0 || local.y() % 10 == 0 ? -1 : local.x() / 10 + 19 * (local.y() / 10);
    } else {
      // Over the strip the starting colour returns, so a release there leaves the button
      // unchanged.
      current_ = start_;
      hot = -1;
      RepaintStrip();
      ShowEyedropper(false);
    }
  } else {
    // Outside a row palette only the cursor changes; current_ and the hot cell stay, so a release
    // there picks the last cell visited.
    if (!inside) {
      ShowEyedropper(true);
      return;
    }
    hot = !HasCells() || local.x() % 25 == 0 || local.y() % 25 == 0 ? -1 : local.x() / 25;
    ShowEyedropper(false);
  }
  if (hot != hot_) {
    const int old = hot_;
    // Set before the old cell is repainted, otherwise its outline would be drawn again. With no
    // new cell, current_ is left alone here.
    hot_ = hot;
    RepaintCell(old);
    if (hot >= 0) {
      current_ = Rgb(PaletteCellColor(style_, hot));
      RepaintCell(hot);
      RepaintStrip();
    }
  }
}

void ColorPalette::ReleaseAt(const QPoint& global) {
  // Opening the pop-up with a click and no movement keeps it open. After that, a drag or a second
  // press and release in place picks.
  if (moved_ || (!openingPress_ && global == pressPoint_)) Post(current_);
}

void ColorPalette::Post(QRgb colour) {
  // One pick for the life of a pop-up: hiding it after a release posts again, and that second call
  // must do nothing.
  if (posted_) return;
  posted_ = true;
  // Queued because the receiver closes the pop-up, which is better done after the current event
  // handler has returned. If the pop-up is deleted first, Qt drops the call.
  QMetaObject::invokeMethod(
      this, [this, colour] { emit picked(colour); }, Qt::QueuedConnection);
}

void ColorPalette::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) PressAt(e->globalPosition().toPoint());
}

void ColorPalette::mouseMoveEvent(QMouseEvent* e) { MoveTo(e->globalPosition().toPoint()); }

void ColorPalette::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) ReleaseAt(e->globalPosition().toPoint());
}

void ColorPalette::hideEvent(QHideEvent* e) {
  // Losing the pop-up while the pointer was moving picks what it showed;
  // otherwise the button keeps its colour.
  Post(moved_ ? current_ : start_);
  QWidget::hideEvent(e);
}

void ColorPalette::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(kBorderColor, 0));
  p.setBrush(Qt::white);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  // From here on positions match ClientPos and CellRect, and the clip keeps cells off the border.
  p.translate(kBorder, kBorder);
  p.setClipRect(ClientRect());
  if (style_ == 0) {
    // Lines fall on the tenth pixel of each cell, leaving 9 x 9 pixels of colour.
    for (int x = 9; x <= 179; x += 10) p.fillRect(QRect(x, 0, 1, kGridBottom), kLineColor);
    for (int y = 9; y <= 119; y += 10) p.fillRect(QRect(0, y, 190, 1), kLineColor);
    for (int row = 0; row < 12; ++row)
      for (int column = 0; column < 19; ++column)
        p.fillRect(QRect(column * 10, row * 10, 9, 9), QColor(Rgb(PaletteCellColor(0, column + 19 * row))));
    if (hot_ >= 0) {
      const QRect cell = CellRect(hot_);
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    // The strip: the swatch, the colour's text and the more-colours button.
    p.setPen(QPen(kLineColor, 1));
    p.setBrush(QColor(current_));
    p.drawRect(QRect(5, 125, 35, 18).adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.setFont(stripFont_);
    const QFontMetrics fm(stripFont_);
    // drawText takes the baseline, so adding the ascent puts the top of the text at 127.
    p.drawText(80, 127 + fm.ascent(),
               QStringLiteral("#%1%2%3")
                   .arg(qRed(current_), 2, 16, QLatin1Char('0'))
                   .arg(qGreen(current_), 2, 16, QLatin1Char('0'))
                   .arg(qBlue(current_), 2, 16, QLatin1Char('0'))
                   .toUpper());
    // The real button is transparent, so its picture is painted here beneath it.
    const QRect more(167, 126, 16, 16);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(Qt::white);
    p.drawRect(more.adjusted(0, 0, -1, -1));
    const QColor squares[3] = {QColor(255, 0, 0), QColor(0, 200, 0), QColor(255, 220, 0)};
    for (int i = 0; i < 3; ++i) {
      p.setPen(QPen(QColor(90, 90, 90), 1));
      p.setBrush(squares[i]);
      p.drawRect(QRect(more.left() + 3 + 2 * i, more.top() + 3 + 2 * i, 6, 6));
    }
    return;
  }
  if (!HasCells()) return;  // a style without a palette of its own
  const int n = kRowCount[style_ - 1];
  // Black is drawn even when the window was made narrower; it then falls outside the clip.
  for (int i = 0; i < n; ++i) {
    p.fillRect(QRect(i * 25, 0, 24, 24), QColor(Rgb(kRowColors[style_ - 1][i])));
    p.fillRect(QRect(i * 25 + 24, 0, 1, 26), kLineColor);
  }
  if (hot_ >= 0) {
    p.setPen(QPen(kHotRowColor, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect((hot_ % n) * 25, 0, 23, 23));
  }
}

// ---------------------------------------------------------------------------
// The colour button.

CColorPicker::CColorPicker(QWidget* parent) : QPushButton(parent) {
  m_crColor = common::ColorRefFromRgb(palette().color(QPalette::Button).rgb());
  setFocusPolicy(Qt::StrongFocus);
}

CColorPicker::~CColorPicker() {
  // The pop-ups (also one that is closing) go while the button is whole:
  // they report their hot cell to it.
  for (ColorPalette* palette : findChildren<ColorPalette*>(Qt::FindDirectChildrenOnly)) delete palette;
}

// Red is the low byte, so it comes first: 0xE1B856 becomes "#56B8E1".
QString CColorPicker::FormatColorHex() const {
  return QStringLiteral("#%1%2%3")
      .arg(m_crColor & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((m_crColor >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((m_crColor >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}

void CColorPicker::SetColor(ColorRef colour, bool quiet) {
  // The top byte is dropped so that comparing with a picked colour works.
  m_crColor = colour & 0xFFFFFF;
  // Queued, so listeners run after the colour and the buddy's text are up to date. With quiet set,
  // only the signal is left out.
  if (!quiet)
    QMetaObject::invokeMethod(
        this, [this] { emit colorCommand(); }, Qt::QueuedConnection);
  if (m_hBuddy) m_hBuddy->setProperty("text", FormatColorHex());
  repaint();
}

int CColorPicker::OpenPalette() {
  const int style = g_paletteStyle >= 0 ? g_paletteStyle : m_nStyle;
  // While a pop-up is open it is used again, with its colour and hot cell set afresh.
  if (!open_) {
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    QRect placed = button;
    const QSize size = PaletteSize(style, m_bNoBlack != 0);
    if (!size.isEmpty()) {
      QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
      const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
      // The inner max keeps the clamp's limits in order when the pop-up is wider than the screen;
      // it then starts at the left edge.
      const int left = std::clamp(button.left(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
      // The pop-up overlaps the button's last line by one pixel. If it would pass the screen's
      // bottom it moves up by its own height: on a 1080-line screen, top 1023 with height 150
      // becomes 873.
      int top = button.top() + button.height() - 1;
      if (top + size.height() > area.bottom() + 1) top -= size.height();
      placed = QRect(QPoint(left, top), size);
    }
    delete palette_;
    palette_ = new ColorPalette(this, style);
    palette_->setGeometry(placed);
    connect(palette_, &ColorPalette::picked, this, &CColorPicker::OnLButtonUp);
    // Queued because the signal comes from a click inside the pop-up, and the slot closes it and
    // then waits in a modal dialog.
    connect(palette_, &ColorPalette::moreColors, this, &CColorPicker::OnPaletteMore, Qt::QueuedConnection);
  }
  palette_->SetColor(common::RgbFromColorRef(m_crColor));
  palette_->show();
  palette_->Select(hot_);
  open_ = true;
  return 1;
}

void CColorPicker::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QPushButton::mousePressEvent(e);
    return;
  }
  const QPoint global = e->globalPosition().toPoint();
  if (OpenPalette()) {
    // The press went to the button, so it is passed on once the pop-up is showing. The guarded
    // pointer covers a pop-up that has gone by then.
    QPointer<ColorPalette> palette = palette_;
    QMetaObject::invokeMethod(
        this,
        [palette, global] {
          if (palette) palette->PressAt(global, true);
        },
        Qt::QueuedConnection);
  }
  update();
}

// The base class never saw the left press, so its click handling is left out here as well.
void CColorPicker::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }

void CColorPicker::ClosePalette() {
  if (palette_) {
    // Read while the pop-up is still at hand, so the next one can mark the same cell. The
    // disconnect has to come before hide(), because hiding posts a pick.
    hot_ = palette_->HotIndex();
    disconnect(palette_, nullptr, this, nullptr);  // it has nothing more to say
    palette_->hide();
    // Deferred, since this can run inside a signal the pop-up itself is sending.
    palette_->deleteLater();
    palette_ = nullptr;
  }
  open_ = false;
}

void CColorPicker::OnLButtonUp(QRgb colour) {
  ClosePalette();
  const ColorRef picked = common::ColorRefFromRgb(colour);
  // Picking the same colour sends no colorCommand; the button is only redrawn in its closed look.
  if (picked == m_crColor)
    repaint();
  else
    SetColor(picked, false);
}

void CColorPicker::OnPaletteMore() {
  ClosePalette();
  // The chooser starts at black, not at the button's colour. Cancel returns an invalid colour and
  // changes nothing.
  const QColor chosen = QColorDialog::getColor(Qt::black, window());
  if (chosen.isValid()) SetColor(common::ColorRefFromRgb(chosen.rgb()), false);
}

void CColorPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor face = palette().color(QPalette::Button);
  const QColor shadow = palette().color(QPalette::Shadow);
  const int w = width(), h = height();
  p.fillRect(rect(), face);
  // The raised edge is left out while the pop-up is open, so the button looks pressed.
  if (!open_) {
    p.fillRect(QRect(0, 0, w - 1, 1), Qt::white);
    p.fillRect(QRect(0, 0, 1, h - 1), Qt::white);
    p.fillRect(QRect(0, h - 1, w, 1), shadow);
    p.fillRect(QRect(w - 1, 0, 1, h), shadow);
  }
  const QRect inner(3, 3, w - 6, h - 6);
  p.fillRect(inner, QColor(common::RgbFromColorRef(m_crColor)));
  // A sunken well: dark on the top and left, light on the bottom and right,
  // with a notch at the bottom right that holds a small arrow.
  const int left = 2, top = 2, right = w - 3, bottom = h - 3;
  p.fillRect(QRect(left, top, right - left, 1), shadow);
  p.fillRect(QRect(left, top, 1, bottom - top), shadow);
  // The bottom line stops 6 pixels short of the right edge, where the notch begins.
  p.fillRect(QRect(left, bottom, right - 6 - left, 1), Qt::white);
  p.fillRect(QRect(right - 6, bottom - 4, 1, 4), Qt::white);
  p.fillRect(QRect(right - 6, bottom - 4, 6, 1), Qt::white);
  p.fillRect(QRect(right, top, 1, bottom - 3 - top), Qt::white);
  // Clears the notch's corner of the swatch before the arrow is drawn into it.
  p.fillRect(QRect(right - 5, bottom - 3, 6, 4), face);
  DrawNotchTriangle(p, right - 5, bottom - 2);
}

}  // namespace orvane
