// CBubbleDialog: a small modal picker shaped as a speech bubble. It is
// frameless, painted on the colour key 0xFFFF00 and every pixel of the key
// is cut away; a grey shadow lies under the body, whose tail points to the
// lower right. It places itself near the lower right corner of its parent's
// top-level window when shown. The background pickers and the send page's
// source picker are bubbles.
#pragma once

#include <QDialog>
#include <QImage>

#include "Common/draw/raster.h"

class QPushButton;

namespace orvane {

// The colour key of the bubbles.
inline constexpr common::ColorRef kBubbleColorKey = 0xFFFF00;

// The body's fill and outline; a negative value takes the skin's colour
// (gradient end, frame).
struct BubbleColors {
  int fill = -1;
  int outline = -1;
};

class CBubbleDialog : public QDialog {
  Q_OBJECT
 public:
  // The bubble is width x height; when shown its right edge is rightGap and
  // its bottom edge bottomGap pixels inside the main window's.
  CBubbleDialog(QWidget* parent, int width, int height, int rightGap, int bottomGap = 135,
                BubbleColors colors = {});

  // The bubble on the colour key, w x h.
  static QImage DrawBubble(int width, int height, BubbleColors colors = {});
  // Where the bubble goes for a main window's frame rectangle.
  static QPoint BubblePlace(const QRect& mainWindow, const QSize& size, int rightGap, int bottomGap = 135);

 protected:
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  QPushButton* AddButton(int id, const QString& text, const QRect& r);

 private:
  QImage bubble_;
  int rightGap_;
  int bottomGap_;
};

}  // namespace orvane
