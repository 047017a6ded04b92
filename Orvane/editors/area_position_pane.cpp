/*
 * Keeps a working copy of the selected area's X, Y, width and height in values_ and carries each
 * edit through it into the record. LoadPane fills the copy; a typing or arrow handler then takes
 * the limits from Context, changes one value, corrects it and writes both edges of that axis back.
 * The fields may lag behind values_ while the operator types, until Show runs on a correction, on
 * loss of focus or from the timer. Size changes restart that timer, which also asks for a new
 * preview.
 */
#include "editors/area_position_pane.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <variant>

#include "Common/clock/clock_layout.h"
#include "Common/draw/glyph_engine.h"
#include "editors/content_pane.h"
#include "editors/pane_controls.h"
#include "model/text_field.h"
#include "settings/settings_controls.h"
#include "widgets/control_texts.h"
#include "widgets/skin_draw.h"

namespace orvane {

// Being static, the measure is shared by all panes of this class. It is called afresh at each size
// change, so a replacement works at once.
std::function<QSize(const DigitalClockRecord&)> CAreaSetDialog::clockMeasure = [](const DigitalClockRecord& c) {
  return ClockTextSize(c);
};

namespace {

// Both id lists follow the order of values_: X, Y, width, height. The handlers rely on it: an axis
// (0 or 1) is the index of its position, and 2 + axis that of its size.
constexpr int kEditIds[4] = {1140, 1081, 1141, 1083};
constexpr int kArrowIds[4] = {1085, 1086, 1087, 1088};

// Low and High return references, so that one handler can write either axis. High is the edge just
// past the area: left 8 and width 16 give right 24.
int32_t& Low(AreaRecord& a, int axis) { return axis == 0 ? a.AreaRect_Left : a.AreaRect_Top; }
int32_t& High(AreaRecord& a, int axis) { return axis == 0 ? a.AreaRect_Right : a.AreaRect_Bottom; }

// An internal-code area's position on a multiple of 8, cut down.
int CutToEight(int v) { return v - ((v % 8) + 8) % 8; }

// A label and its value stand kPairSpacing apart; a value and the next
// pair's label kPairGap.
constexpr int kPairSpacing = 2;
constexpr int kPairGap = 20;

}  // namespace

CAreaSetDialog::CAreaSetDialog(QWidget* parent, Project& project)
    : PropertyPane(parent, project, LangTextsOrder::AreaSetDialog, "CAreaSetDialog") {
  // Name, X and Y in the first row; width and height in the second. Each
  // label stands against its value, the next pair after a wider gap, in
  // either reading direction.
  static const int labelIds[5] = {1456, 0, 0, 1457, 1458};
  for (int i = 0; i < 5; ++i) {
    labels_[i] = new QLabel(this);
    if (labelIds[i]) labels_[i]->setObjectName(QStringLiteral("c%1").arg(labelIds[i]));
    // Qt::AlignRight is mirrored right to left.
    labels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labels_[i]->setFixedHeight(24);
  }
  labels_[1]->setText(QStringLiteral(u"X："));
  labels_[2]->setText(QStringLiteral(u"Y："));
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("c1139"));
  name_->setFixedSize(146, 24);
  name_->setMaxLength(63);
  labels_[0]->setBuddy(name_);
  connect(name_, &QLineEdit::textEdited, this, &CAreaSetDialog::OnName);
  static const int editWidths[4] = {60, 60, 56, 56};
  static const int editLabels[4] = {1, 2, 3, 4};
  QWidget* arrows[4];
  for (int i = 0; i < 4; ++i) {
    edits_[i] = MakeNumberEdit(this, kEditIds[i], 5);
    edits_[i]->setFixedSize(editWidths[i], 24);
    edits_[i]->installEventFilter(this);
    labels_[editLabels[i]]->setBuddy(edits_[i]);
    // The index splits into axis and meaning: 0 is X, 1 is Y, 2 the width (kX, size) and 3 the
    // height (kY, size).
    const Axis axis = i % 2 == 0 ? kX : kY;
    const bool position = i < 2;
    arrows[i] = UpDown(this, kArrowIds[i], QRect(0, 0, 16, 24),
                       [this, axis, position](int d) { position ? OnPositionArrow(axis, d) : OnSizeArrow(axis, d); });
    arrows[i]->setFixedSize(16, 24);
    // textEdited reports typing only, not setText, so Show and LoadPane can fill the fields
    // without running these handlers again.
    connect(edits_[i], &QLineEdit::textEdited, this,
            [this, axis, position] { position ? OnPositionTyped(axis) : OnSizeTyped(axis); });
  }
  // The rows stand below the painted title.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 34, 8, 4);
  column->setSpacing(8);
  auto row = [column](std::initializer_list<QWidget*> pair1, std::initializer_list<QWidget*> pair2,
                      std::initializer_list<QWidget*> pair3) {
    auto* line = new QHBoxLayout;
    line->setSpacing(kPairSpacing);
    bool first = true;
    for (auto pair : {pair1, pair2, pair3}) {
      if (pair.size() == 0) continue;
      // The layout already puts kPairSpacing between neighbours, so only the remaining 18 pixels
      // are added before the next pair.
      if (!first) line->addSpacing(kPairGap - kPairSpacing);
      first = false;
      for (QWidget* w : pair) line->addWidget(w);
    }
    line->addStretch(1);
    column->addLayout(line);
  };
  row({labels_[0], name_}, {labels_[1], edits_[0], arrows[0]}, {labels_[2], edits_[1], arrows[1]});
  row({labels_[3], edits_[2], arrows[2]}, {labels_[4], edits_[3], arrows[3]}, {});
  column->addStretch(1);
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &CAreaSetDialog::OnRefreshTimer);
  LoadLangTexts();
}

void CAreaSetDialog::LoadLangTexts() {
  SetDlgItemLangText(labels_[0], u"IDD_AREASET_DIALOG", u"1000");
  SetDlgItemLangText(labels_[3], u"IDD_AREASET_DIALOG", u"1001");
  SetDlgItemLangText(labels_[4], u"IDD_AREASET_DIALOG", u"1002");
  // The name and width labels share their width, so that the rows' first
  // values line up.
  const int lead = std::max(labels_[0]->sizeHint().width(), labels_[3]->sizeHint().width());
  labels_[0]->setMinimumWidth(lead);
  labels_[3]->setMinimumWidth(lead);
  title_ = LangText(u"IDD_AREASET_DIALOG", u"1003");
  // The title is painted in paintEvent and not held by a label, so a new language needs a repaint.
  update();
}

void CAreaSetDialog::LoadPane() {
  AreaRecord* a = selectedArea();
  if (!a) return;
  name_->setText(TextOf(a->AreaName));
  values_[0] = a->AreaRect_Left;
  values_[1] = a->AreaRect_Top;
  values_[2] = a->AreaRect_Right - a->AreaRect_Left;
  values_[3] = a->AreaRect_Bottom - a->AreaRect_Top;
  Show();
}

// Gives the selected area and its limits. On false the limits are unset and the area may be null,
// so callers leave at once. An area without a program counts as having a border of 0.
bool CAreaSetDialog::Context(AreaRecord*& area, Bounds& b) const {
  area = selectedArea();
  if (!area || !area->OwnerScreen) return false;
  b.border = area->OwnerProgram ? area->OwnerProgram->BorderWidth : 0;
  b.screenX = area->OwnerScreen->LedWidth;
  b.screenY = area->OwnerScreen->LedHeight;
  return true;
}

void CAreaSetDialog::Show() {
  for (int i = 0; i < 4; ++i) {
    const QString text = QString::number(values_[i]);
    // setText moves the cursor to the end and drops the selection, so a field that already shows
    // its value is left alone.
    if (edits_[i]->text() != text) edits_[i]->setText(text);
  }
}

void CAreaSetDialog::ShowSelected(QLineEdit* edit) {
  Show();
  // Selects the corrected number, up to five digits, so that the next digit typed replaces it.
  edit->setSelection(0, 5);
}

// The far edge is tested first. With screen 64, border 2 and size 20, position 50 would end at 70,
// past 62, and becomes 42. A size of 70 would give -8, so the area starts at the border, 2, and
// runs past the far edge.
bool CAreaSetDialog::KeepInside(int& at, int size, int border, int screen) {
  if (at + size > screen - border) {
    at = std::max(screen - border - size, border);
    return true;
  }
  if (at < border) {
    at = border;
    return true;
  }
  return false;
}

void CAreaSetDialog::OnName() {
  AreaRecord* a = selectedArea();
  if (!a) return;
  SetText(a->AreaName, name_->text().left(63));
  emit refreshNodeText();
}

// A position too small is corrected in the record but not in the field: with border 4, typing "12"
// first gives 1, stored as 4, and then 12. Rewriting the field after the first digit would spoil
// the second.
void CAreaSetDialog::OnPositionTyped(Axis axis) {
  AreaRecord* a = nullptr;
  Bounds b{};
  if (!Context(a, b)) return;
  MarkModified();
  // Only the edited field is read back: the other values may hold
  // corrections that are not shown yet, which their edits would undo.
  if (const auto n = ReadNumberEdit(edits_[axis], 0, 0xFFFF)) values_[axis] = *n;
  int& at = values_[axis];
  const int size = values_[2 + axis];
  const int screen = axis == kX ? b.screenX : b.screenY;
  // Tested apart from KeepInside, whose result is also true for a position raised to the near
  // border; only the push back from the far edge is shown at once.
  const bool pushedBack = at + size > screen - b.border;
  KeepInside(at, size, b.border, screen);
  if (pushedBack) ShowSelected(edits_[axis]);
  Low(*a, axis) = at;
  if (a->AreaType == AREA_TYPE_NEIMA && at % 8 != 0) {
    at = CutToEight(at);
    Low(*a, axis) = at;
  }
  // The far edge comes last, from the final near edge, so that the cut to a multiple of 8 moves
  // the area and leaves its size alone.
  High(*a, axis) = Low(*a, axis) + size;
}

void CAreaSetDialog::OnPositionArrow(Axis axis, int delta) {
  AreaRecord* a = nullptr;
  Bounds b{};
  if (!Context(a, b)) return;
  int& at = values_[axis];
  // From 13 an internal-code area goes up to 16 and down to 8; from 16 it goes down to 8, because
  // 15 is what gets cut.
  const bool neima = a->AreaType == AREA_TYPE_NEIMA;
  // An internal-code area steps from one multiple of 8 to the next.
  at = neima ? (delta > 0 ? CutToEight(at) + 8 : CutToEight(at - 1)) : at + delta;
  MarkModified();
  const int size = values_[2 + axis];
  const bool corrected = KeepInside(at, size, b.border, axis == kX ? b.screenX : b.screenY);
  // The push back can land between multiples: on a screen of 100 without border, size 32 is put at
  // 68 and cut to 64. Cutting down cannot cross the far edge again.
  if (neima) at = CutToEight(at);
  if (corrected)
    ShowSelected(edits_[axis]);
  else
    Show();
  Low(*a, axis) = at;
  High(*a, axis) = at + size;
}

// Moves the area before it shrinks it. With screen 64, border 2 and position 40, size 30 would end
// at 70, so the position becomes 32 and the size stays. Size 70 does not fit at all: the position
// becomes 2 and the size 60. The new position is stored here; storing the size is left to the
// caller.
void CAreaSetDialog::FitSize(Axis axis, AreaRecord& a, const Bounds& b, int& size) {
  const int screen = axis == kX ? b.screenX : b.screenY;
  if (Low(a, axis) + size <= screen - b.border) return;
  int at = screen - b.border - size;
  if (at < b.border) {
    at = b.border;
    size = screen - 2 * b.border;
  }
  if (at != values_[axis]) {
    values_[axis] = at;
    Low(a, axis) = at;
  }
}

bool CAreaSetDialog::ClockRule(Axis axis, AreaRecord& a, const Bounds& b) {
  const auto* clock = std::get_if<DigitalClockRecord>(&a.Payload);
  // The kind and the payload are both checked, since the measure needs a real clock record.
  if (a.AreaType != AREA_TYPE_DIGITAL_CLOCK || !clock) return false;
  const QSize need = clockMeasure(*clock);
  const int c = axis == kX ? need.width() : need.height();
  const int screen = axis == kX ? b.screenX : b.screenY;
  // The clock's texts win over the screen's bounds: a clock wider than the
  // room inside the border starts at the border and ends past it.
  if (!FitClockSpan(Low(a, axis), High(a, axis), c, screen, b.border)) return false;
  // FitClockSpan works on the record's edges, so the working copy is taken from them again;
  // otherwise the next edit would start from the old span.
  values_[axis] = Low(a, axis);
  values_[2 + axis] = High(a, axis) - Low(a, axis);
  return true;
}

void CAreaSetDialog::OnSizeTyped(Axis axis) {
  AreaRecord* a = nullptr;
  Bounds b{};
  if (!Context(a, b)) return;
  MarkModified();
  if (const auto n = ReadNumberEdit(edits_[2 + axis], 0, 0xFFFF)) values_[2 + axis] = *n;
  // The smallest size is one more than both borders together: border 2 gives 5.
  int size = std::max(values_[2 + axis], 2 * b.border + 1);
  FitSize(axis, *a, b, size);
  if (size != values_[2 + axis]) {
    values_[2 + axis] = size;
    Show();
  }
  // Both edges must be in the record before ClockRule, which measures the clock against them.
  High(*a, axis) = Low(*a, axis) + size;
  if (ClockRule(axis, *a, b)) emit previewRefresh();
  // Each keystroke starts the second anew, so the preview is redrawn once after a pause in typing.
  // The timer also shows a position that FitSize moved or a size that ClockRule raised.
  timer_->start(1000);
}

void CAreaSetDialog::OnSizeArrow(Axis axis, int delta) {
  AreaRecord* a = nullptr;
  Bounds b{};
  if (!Context(a, b)) return;
  int size = values_[2 + axis] + delta;
  MarkModified();
  bool corrected = false;
  if (size <= 2 * b.border) {
    size = 2 * b.border + 1;
    corrected = true;
  }
  // The arrows stop at the size a clock's texts need, as typing does.
  if (const auto* clock = std::get_if<DigitalClockRecord>(&a->Payload);
      clock && a->AreaType == AREA_TYPE_DIGITAL_CLOCK) {
    const QSize need = clockMeasure(*clock);
    // The clock's need is applied before FitSize, so that the larger size is the one held against
    // the far edge.
    size = std::max(size, axis == kX ? need.width() : need.height());
  }
  FitSize(axis, *a, b, size);
  values_[2 + axis] = size;
  if (corrected)
    ShowSelected(edits_[2 + axis]);
  else
    Show();
  High(*a, axis) = Low(*a, axis) + size;
  // Repeated steps keep pushing the refresh back, until two seconds pass without one.
  timer_->start(2000);
}

void CAreaSetDialog::OnRefreshTimer() {
  Show();
  timer_->stop();
  emit previewRefresh();
}

bool CAreaSetDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only the four number fields have this filter. Leaving one shows the values in force, so a
  // field left empty gets its last number back.
  if (event->type() == QEvent::FocusOut) Show();
  return PropertyPane::eventFilter(watched, event);
}

void CAreaSetDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSkinWindowPanel(title_, true, false, this, p);
}

}  // namespace orvane
