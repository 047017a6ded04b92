// CAreaSetDialog: the area position pane of the editor page, above the
// selected area's content pane. It edits the area's name and rectangle and
// keeps the rectangle inside the screen and the program's border while the
// operator types or steps the numbers: an internal-code area stays on
// multiples of 8, a digital clock at least as large as its texts.
#pragma once

#include <QSize>
#include <functional>

#include "editors/property_pane.h"
#include "render/layout_editing.h"

class QLabel;
class QLineEdit;
class QTimer;

namespace orvane {

class CAreaSetDialog : public PropertyPane {
  Q_OBJECT
 public:
  CAreaSetDialog(QWidget* parent, Project& project);

  void LoadLangTexts() override;
  void LoadPane() override;

  // The clock measure in use (ClockTextSize with the Qt glyph engine; a
  // test puts its own).
  static std::function<QSize(const DigitalClockRecord&)> clockMeasure;
  // The one-shot refresh timer: each width or height change restarts it.
  QTimer* refreshTimer() const { return timer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent*) override;

 private:
  enum Axis { kX, kY };
  struct Bounds {
    int border, screenX, screenY;
  };
  bool Context(AreaRecord*& area, Bounds& b) const;
  void ReadBack();
  void Show();
  void ShowSelected(QLineEdit* edit);
  // A corrected position: inside the border, pushed back from the far edge.
  // True when it was pushed back.
  static bool KeepInside(int& at, int size, int border, int screen);
  void OnName();
  void OnPositionTyped(Axis axis);
  void OnPositionArrow(Axis axis, int delta);
  void OnSizeTyped(Axis axis);
  void OnSizeArrow(Axis axis, int delta);
  // Step 3 of a size change: the size against the far edge.
  void FitSize(Axis axis, AreaRecord& a, const Bounds& b, int& size);
  // The clock rule after a typed size: a clock narrower or lower than its
  // texts grows; true when it did.
  bool ClockRule(Axis axis, AreaRecord& a, const Bounds& b);
  void OnRefreshTimer();

  QLabel* labels_[5];
  QLineEdit* name_;
  QLineEdit* edits_[4];  // X 1140, Y 1081, width 1141, height 1083
  QTimer* timer_;
  QString title_;
  int values_[4] = {};  // X, Y, width, height
};

}  // namespace orvane
