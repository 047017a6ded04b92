/*
 * Lists the screens whose built shape equals the wanted one and hands back the one picked. The
 * constructor fills the combo box and screens_ in step, so chosen can use the combo index directly
 * as an index into screens_. The pointers refer to the records in g_screenList itself, so that
 * list must not move or drop its elements while a pointer is in use.
 */
#include "send/led_select_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/lang.h"
#include "model/project.h"
#include "model/text_field.h"
#include "send/send_icons.h"
#include "send/send_page_base.h"
#include "widgets/make_control.h"

namespace orvane {

namespace {

// The bubble's body is the dialog's template size; its tail hangs below.
constexpr int kTailHeight = 25;
constexpr BubbleColors kPickerColors{0xFFFFFF, 0xD5A554};

QString Entry(const ScreenRecord& s) {
  return QStringLiteral("%1 (%2:%3,%4:%5,%6:%7)")
      .arg(TextOf(s.LedName), LangText(u"IDD_LEDSELECT_DIALOG", u"1001"), ColorTypeText(s.LedColor),
           LangText(u"IDD_LEDSELECT_DIALOG", u"1002"))
      .arg(s.LedWidth)
      .arg(LangText(u"IDD_LEDSELECT_DIALOG", u"1003"))
      .arg(s.LedHeight);
}

}  // namespace

QString ColorTypeText(int ledColor) {
  static const char16_t* keys[4] = {u"1017", u"1018", u"1019", u"1020"};
  return ledColor >= 0 && ledColor <= 3 ? LangText(u"IDD_BASICSET_DIALOG", keys[ledColor]) : QString();
}

BuiltShape BuiltShapeOf(const ScreenRecord& s) {
  // A 64 x 32 screen gives {1, 128, 64} on route 253; on another route with LedColor 2 it gives
  // {3, 64, 32}. BuildProgramData creates its set by the same rule, so the two must change
  // together.
  if (s.RouteValue == 253) return {1, s.LedWidth * 2, s.LedHeight * 2};
  return {s.LedColor + 1, s.LedWidth, s.LedHeight};
}

CLedSelectDialog::CLedSelectDialog(const BuiltShape& shape, QWidget* parent)
    : CBubbleDialog(parent, DialogX(219), DialogY(98) + kTailHeight, 200, 75, kPickerColors) {
  setObjectName(QStringLiteral("CLedSelectDialog"));
  MakeControl<QLabel>(this, 1512, DialogRect(16, 12, 178, 9))->setText(LangText(u"IDD_LEDSELECT_DIALOG", u"1000"));
  combo_ = MakeControl<QComboBox>(this, 1298, DialogRect(16, 25, 187, 14));
  combo_->setIconSize(QSize(32, 32));
  for (ScreenRecord& s : g_screenList()) {
    if (!(BuiltShapeOf(s) == shape)) continue;
    screens_.push_back(&s);
    combo_->addItem(SendIcon(412), Entry(s));
  }
  if (combo_->count() > 0) combo_->setCurrentIndex(0);
  QPushButton* ok = AddButton(1513, LangText(u"PUBLIC", u"1000"), DialogRect(100, 60, 50, 14));
  ok->setDefault(true);
  QPushButton* cancel = AddButton(1514, LangText(u"PUBLIC", u"1001"), DialogRect(154, 60, 50, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ScreenRecord* CLedSelectDialog::chosen() const {
  const int k = combo_->currentIndex();
  // An empty combo box has index -1, so OK with no entry gives null, just as Cancel does in
  // RunLedSelectDialog.
  return k >= 0 && k < static_cast<int>(screens_.size()) ? screens_[k] : nullptr;
}

ScreenRecord* RunLedSelectDialog(QWidget* parent, const BuiltShape& shape) {
  CLedSelectDialog dialog(shape, parent);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  return dialog.chosen();
}

}  // namespace orvane
