// The background pickers: three modal bubbles that the background page opens
// to choose ready-made backgrounds, and the catalogue they choose from.
//  - CFullColorBackSelectDialog: a check list of the animated background
//    catalogue (full: 179 numbers; short: 38, through ShortBackgroundTable)
//    with a live preview of the selected line.
//  - CSwfBackSelectDialog: 22 animated tiles (CGifDialog), the Flash
//    background set, each ticked by a click and given a colour.
//  - CSimpleBackDialog: one drawn background from an effect, a figure and a
//    colour.
// Each is a frameless window shaped as a speech bubble: it is painted on the
// colour key 0xFFFF00 and every pixel of the key is cut away. Pictures are
// the program's own files under "data/gifback" and "data/backpick" (made by
// the scripts beside them); a missing one leaves its place empty.
#pragma once

#include <QDialog>
#include <QImage>
#include <QMovie>
#include <QTimer>
#include <memory>
#include <vector>

#include "Common/draw/raster.h"
#include "widgets/bubble_dialog.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace orvane {

class CColorComboEx;
class CColorPicker;
class CSwf;

// The catalogue: numbers 0..48 are GIF backgrounds, 49..178 Flash packages.
inline constexpr int kFullCatalogueSize = 179;
inline constexpr int kShortCatalogueSize = 38;

// The name of a catalogue number, of the short catalogue when shortCatalogue
// is set; empty for a number outside the catalogue.
QString BackgroundCatalogueName(int number, bool shortCatalogue);
// The full-catalogue number of a line of the catalogue; -1 outside it.
int FullCatalogueNumber(int number, bool shortCatalogue);
// The GIF file of a full-catalogue number below 49 ("data/gifback/<n + 1>.gif",
// as the preview plays it); empty for any other number.
QString GifBackgroundPath(int number);
// The Flash package of a full-catalogue number from 49 on
// ("data/flashback2/<n - 48>.fbk"); empty for any other number.
QString FlashCataloguePath(int number);

// The page's and pickers' pictures by resource number ("data/backpick/<id>.<ext>").
QString BackPickFile(int id, const char* extension);
// A picture of it with its colour key cut away (transparent); null when the
// file is missing.
QImage BackPickPicture(int id, const char* extension, QRgb key);

class CFullColorBackSelectDialog : public CBubbleDialog {
  Q_OBJECT
 public:
  // ledColor: the colour type of the screen whose area the background is
  // for; the preview shows the Flash lines in its colours (3, full colour:
  // as the packages draw them).
  CFullColorBackSelectDialog(QWidget* parent, bool shortCatalogue, int ledColor = 3);
  ~CFullColorBackSelectDialog() override;

  bool IsShortCatalogue() const { return short_; }
  // After OK: the ticked numbers, ascending.
  const std::vector<int>& Result() const { return result_; }
  // The file whose picture the preview plays; empty when it plays nothing.
  QString PreviewFile() const { return previewFile_; }
  // Timer 1 (100 ms): the preview's next frame (a GIF's next frame, or what
  // a Flash package shows now).
  void OnTimer();
  QImage PreviewPicture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void ShowPreview(int line);
  void OnOK();

  bool short_;
  int ledColor_;
  QListWidget* list_;
  QTimer timer_;
  std::unique_ptr<QMovie> movie_;
  std::unique_ptr<CSwf> swf_;
  QString previewFile_;
  QImage picture_;  // 128 x 128
  std::vector<int> result_;
};

// One tile of the Flash background set.
class CGifDialog : public QWidget {
  Q_OBJECT
 public:
  CGifDialog(QWidget* parent, int gifResource);

  bool Ticked() const { return ticked_; }
  common::ColorRef Colour() const { return colour_; }
  bool Hovered() const { return hovered_; }
  CColorPicker* ColourButton() const { return colourButton_; }
  // Timer 1 (100 ms): the hover flag from the cursor, the next frame, a repaint.
  void OnTimer();
  int Frame() const { return movie_ ? movie_->currentFrameNumber() : -1; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  std::unique_ptr<QMovie> movie_;
  QImage overlay_;  // the tick, white cut away
  CColorPicker* colourButton_;
  QTimer timer_;
  bool ticked_ = false;
  bool hovered_ = false;
  common::ColorRef colour_ = 255;
};

class CSwfBackSelectDialog : public CBubbleDialog {
  Q_OBJECT
 public:
  static constexpr int kTileCount = 22;
  explicit CSwfBackSelectDialog(QWidget* parent);

  CGifDialog* Tile(int i) const { return tiles_[static_cast<size_t>(i)]; }
  // Whether tile i has a colour of its own to choose.
  static bool TileHasColour(int i);

 private:
  std::vector<CGifDialog*> tiles_;
};

class CSimpleBackDialog : public CBubbleDialog {
  Q_OBJECT
 public:
  CSimpleBackDialog(QWidget* parent, int colorType);

  // After OK: the chosen figure (0..6), effect (0..11) and colour line.
  int m_nPatternIndex = 0;
  int m_nEffectIndex = 0;
  int m_nColorIndex = 0;

 private:
  void OnOK();
  QComboBox* patterns_;
  QComboBox* effects_;
  CColorComboEx* colours_;
};

}  // namespace orvane
