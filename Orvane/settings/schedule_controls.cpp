/*
 * Builds the controls of three daily periods, reads them back into a schedule, and cuts, places
 * and paints the speech balloon. The PeriodRows pointers must be filled before its methods or
 * RowsToSchedule run. The window mask and the painting both come from BalloonPath, so they match
 * only when given the same size, pointer place and edge. PointBalloonAt may shift the pointer, so
 * PaintBalloon needs the place it returned.
 */
#include "settings/schedule_controls.h"

#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QTimeEdit>
#include <algorithm>

#include "core/lang.h"
#include "model/screen_record.h"
#include "settings/settings_hooks.h"
#include "widgets/skin_draw.h"
#include "widgets/style_message_box.h"

namespace orvane {

QTimeEdit* MakeTimePicker(QWidget* parent, int id, const QRect& r) {
  auto* t = new QTimeEdit(parent);
  t->setObjectName(QStringLiteral("c%1").arg(id));
  t->setGeometry(r);
  t->setDisplayFormat(QStringLiteral("HH:mm"));
  return t;
}

// QTime refuses an hour of 24, so a stored end of 24:00 shows as 00:00, and InOrder then fails for
// that row if it is checked.
QTime PickerTime(int hour, int minute) {
  const QTime t(hour, minute);
  return t.isValid() ? t : QTime(0, 0);
}

void PeriodRows::SetPeriodEnabled(int n, bool on) {
  start[n]->setEnabled(on);
  end[n]->setEnabled(on);
  // Only the level list may be null; the pickers are used without a test.
  if (level[n]) level[n]->setEnabled(on);
}

void PeriodRows::EnableByChecks() {
  for (int n = 0; n < 3; ++n) SetPeriodEnabled(n, check[n]->isChecked());
}

// Equal times fail, and so does a period over midnight such as 22:00 to 06:00. Rows are not
// compared with each other, so overlapping periods pass.
bool PeriodRows::InOrder() const {
  for (int n = 0; n < 3; ++n)
    if (check[n]->isChecked() && !(start[n]->time() < end[n]->time())) return false;
  return true;
}

void FillLevelList(QComboBox* list, int top) {
  // clear() drops the selection, so it is saved first. With 15 selected and a new top of 7, the
  // list ends on 7.
  const int keep = list->currentIndex();
  list->clear();
  list->addItem(QStringLiteral("0(%1)").arg(LangText(u"IDD_TIMEBRIGHTNESSSET_DIALOG", u"1009")));
  for (int i = 1; i < top; ++i) list->addItem(QString::number(i));
  list->addItem(QStringLiteral("%1(%2)").arg(top).arg(LangText(u"IDD_TIMEBRIGHTNESSSET_DIALOG", u"1008")));
  list->setCurrentIndex(std::min(keep, top));
}

namespace {

// The balloon's outline, moved by d pixels right and down (1 for its shadow):
// the body leaves 26 pixels on the pointer's side; the pointer is 25 pixels
// wide at its base, its tip on the window's edge.
QPainterPath BalloonPath(const QRect& client, int pointerAt, Qt::Edge edge, int d) {
  const bool right = edge == Qt::RightEdge;
  const int w = client.width(), h = client.height();
  const int bodyW = right ? w - 26 : w - 1, bodyH = right ? h - 1 : h - 26;
  QPainterPath path;
  path.addRoundedRect(QRectF(d, d, bodyW, bodyH), 12.5, 12.5);
  QPainterPath pointer;
  if (right) {
    // The base starts one pixel inside the body so that united() joins both into one outline.
    pointer.moveTo(d + bodyW - 1, pointerAt - 12 + d);
    pointer.lineTo(w - 1 + d, pointerAt + d);
    pointer.lineTo(d + bodyW - 1, pointerAt + 13 + d);
  } else {
    pointer.moveTo(pointerAt - 12 + d, d + bodyH - 1);
    pointer.lineTo(pointerAt + d, h - 1 + d);
    pointer.lineTo(pointerAt + 13 + d, d + bodyH - 1);
  }
  pointer.closeSubpath();
  return path.united(pointer);
}

}  // namespace

void MakeBalloonWindow(QDialog* dialog, int pointerAt, Qt::Edge edge) {
  dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // A window mask cuts the corners away on any X server; a translucent
  // window would need a compositing manager and shows black without one.
  QBitmap shape(dialog->size());
  shape.fill(Qt::color0);
  QPainter p(&shape);
  p.setPen(Qt::color1);
  p.setBrush(Qt::color1);
  p.drawPath(BalloonPath(dialog->rect(), pointerAt, edge, 0).united(BalloonPath(dialog->rect(), pointerAt, edge, 1)));
  p.end();
  dialog->setMask(shape);
}

int PointBalloonAt(QDialog* dialog, const QWidget* anchor, int pointerAt) {
  const QPoint tip = anchor->mapToGlobal(QPoint(0, anchor->height() / 2));
  const QRect room = anchor->window()->frameGeometry();
  const int h = dialog->height();
  // The balloon stays inside the anchor's window where it can; the pointer
  // moves along its edge to keep touching the anchor.
  const int top = std::clamp(tip.y() - pointerAt, room.top(), std::max(room.top(), room.bottom() - h));
  // Example: tip at y 500, pointer wanted at 100, height 200, window bottom 550. The top moves
  // from 400 up to 350 and the pointer down to 150. The limits keep it off the rounded corners and
  // need a dialog at least 66 pixels high.
  pointerAt = std::clamp(tip.y() - top, 26, h - 40);
  dialog->move(tip.x() - dialog->width() + 1, tip.y() - pointerAt);
  MakeBalloonWindow(dialog, pointerAt, Qt::RightEdge);
  return pointerAt;
}

void PaintBalloon(QPainter& p, const QRect& client, int pointerAt, Qt::Edge edge) {
  p.fillPath(BalloonPath(client, pointerAt, edge, 1), QColor(0x78, 0x78, 0x78));
  const QPainterPath balloon = BalloonPath(client, pointerAt, edge, 0);
  p.fillPath(balloon, SkinColor(SkinPageColor(SKIN_GRADIENT_START)));
  p.setPen(SkinColor(SkinPageColor(SKIN_FRAME)));
  p.drawPath(balloon);
}

int ReportedCall(const std::function<void(int, int)>& status, int before, int ok, int fail,
                 const std::function<int()>& call) {
  status(before, 0);
  const int rc = call();
  status(rc != 0 ? fail : ok, rc != 0 ? rc : 0);
  return rc;
}

void ShowUsbDiskNotice(int sendType) {
  if (g_langIndex == 1 && sendType == SEND_USB_DISK)
    SettingsSeams().messageBox(LangText(u"IDD_LOGOSET_DIALOG", u"1008"), MB_ICONINFORMATION);
}

}  // namespace orvane

namespace orvane {

// Times are copied for unchecked rows too, so only the enabled flag tells whether a period counts.
// Brightness levels are left to the caller.
template <class Schedule>
void RowsToSchedule(const PeriodRows& rows, Schedule& s) {
  for (int n = 0; n < 3; ++n) {
    s.enabled[n] = rows.check[n]->isChecked() ? 1 : 0;
    s.startHour[n] = rows.start[n]->time().hour();
    s.startMinute[n] = rows.start[n]->time().minute();
    s.endHour[n] = rows.end[n]->time().hour();
    s.endMinute[n] = rows.end[n]->time().minute();
  }
}
// The template's body is visible only in this source file, so each schedule type used elsewhere
// needs its own instantiation here.
template void RowsToSchedule<PowerSchedule>(const PeriodRows&, PowerSchedule&);
template void RowsToSchedule<BrightnessSchedule>(const PeriodRows&, BrightnessSchedule&);

}  // namespace orvane
