#include "settings/schedule_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QTimeEdit>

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

QTime PickerTime(int hour, int minute) {
  const QTime t(hour, minute);
  return t.isValid() ? t : QTime(0, 0);
}

void PeriodRows::SetPeriodEnabled(int n, bool on) {
  start[n]->setEnabled(on);
  end[n]->setEnabled(on);
  if (level[n]) level[n]->setEnabled(on);
}

void PeriodRows::EnableByChecks() {
  for (int n = 0; n < 3; ++n) SetPeriodEnabled(n, check[n]->isChecked());
}

bool PeriodRows::InOrder() const {
  for (int n = 0; n < 3; ++n)
    if (check[n]->isChecked() && !(start[n]->time() < end[n]->time())) return false;
  return true;
}

void FillLevelList(QComboBox* list, int top) {
  const int keep = list->currentIndex();
  list->clear();
  list->addItem(QStringLiteral("0(%1)").arg(LangText(u"IDD_TIMEBRIGHTNESSSET_DIALOG", u"1009")));
  for (int i = 1; i < top; ++i) list->addItem(QString::number(i));
  list->addItem(QStringLiteral("%1(%2)").arg(top).arg(LangText(u"IDD_TIMEBRIGHTNESSSET_DIALOG", u"1008")));
  list->setCurrentIndex(std::min(keep, top));
}

void MakeBalloonWindow(QDialog* dialog) {
  dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  dialog->setAttribute(Qt::WA_TranslucentBackground);
}

void PaintBalloon(QPainter& p, const QRect& client, int pointerY) {
  const int w = client.width(), h = client.height();
  p.setRenderHint(QPainter::Antialiasing);
  auto shape = [&](int dx, int dy, int right, int bottom) {
    QPainterPath path;
    path.addRoundedRect(QRectF(dx, dy, right - dx, bottom - dy), 12.5, 12.5);
    QPainterPath pointer;
    pointer.moveTo(right - 1, pointerY - 12 + dy);
    pointer.lineTo(w - 1 + dx, pointerY + dy);
    pointer.lineTo(right - 1, pointerY + 13 + dy);
    pointer.closeSubpath();
    return path.united(pointer);
  };
  p.fillPath(shape(1, 1, w - 25, h), QColor(0x78, 0x78, 0x78));
  const QPainterPath balloon = shape(0, 0, w - 26, h - 1);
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
template void RowsToSchedule<PowerSchedule>(const PeriodRows&, PowerSchedule&);
template void RowsToSchedule<BrightnessSchedule>(const PeriodRows&, BrightnessSchedule&);

}  // namespace orvane
