// CLedSelectDialog: the source picker of the shared send. A white speech
// bubble near the main window's lower right corner; its list offers every screen whose program data is built in the
// shape of the checked screens, and OK takes the chosen one.
#pragma once

#include <vector>

#include "model/screen_record.h"
#include "widgets/bubble_dialog.h"

class QComboBox;

namespace orvane {

// The shape a screen's program data is built in: colour type and size
// (route 253 doubles the size in single colour). The shared send sends one
// program set, so all its screens need one shape.
struct BuiltShape {
  int colorType = 0;
  int width = 0;
  int height = 0;
  bool operator==(const BuiltShape&) const = default;
};
BuiltShape BuiltShapeOf(const ScreenRecord& screen);

// The text of a colour type (LedColor 0..3); empty outside.
QString ColorTypeText(int ledColor);

class CLedSelectDialog : public CBubbleDialog {
  Q_OBJECT
 public:
  CLedSelectDialog(const BuiltShape& shape, QWidget* parent = nullptr);
  // The chosen screen (entry 0 until another is chosen); null with no entry.
  ScreenRecord* chosen() const;
  QComboBox* combo() const { return combo_; }

 private:
  QComboBox* combo_;
  std::vector<ScreenRecord*> screens_;
};

// Runs the picker near the main window of parent; null for Cancel.
ScreenRecord* RunLedSelectDialog(QWidget* parent, const BuiltShape& shape);

}  // namespace orvane
