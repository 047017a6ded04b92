// The pieces that the brightness, timed-power and lock dialogs share: time
// pickers, three period rows (check, start, end, and for brightness a level
// list), the period check, the level lists, and the speech-balloon look of
// the send page's dialogs.
#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>

#include "tivrel.h"

class QCheckBox;
class QComboBox;
class QPainter;
class QTimeEdit;

namespace orvane {

// A time picker with spin buttons in the format "HH:mm".
QTimeEdit* MakeTimePicker(QWidget* parent, int id, const QRect& r);
// A valid time for an hour and a minute; 00:00 for values no picker shows.
QTime PickerTime(int hour, int minute);

// Three periods: check, start picker, end picker and (optionally) a level list.
struct PeriodRows {
  QCheckBox* check[3] = {};
  QTimeEdit* start[3] = {};
  QTimeEdit* end[3] = {};
  QComboBox* level[3] = {};

  // Enables each period's pickers and list by its check.
  void EnableByChecks();
  void SetPeriodEnabled(int n, bool on);
  // Every checked period starts strictly before it ends (time of day).
  bool InOrder() const;
};

// Fills a level list: "0(dark)", "1" .. top-1, "top(bright)"; index = level.
void FillLevelList(QComboBox* list, int top);

// The frameless window of a speech balloon whose pointer sits on the right
// or the bottom edge, its middle at pointerAt: the window (at its final
// size) is cut to the balloon and its shadow by a mask.
void MakeBalloonWindow(QDialog* dialog, int pointerAt, Qt::Edge edge = Qt::RightEdge);
// Moves a balloon with its pointer on the right edge so that the pointer's
// tip touches the middle of anchor's left edge, the balloon inside the
// anchor's window where it fits (pointerAt is where the pointer would
// rather sit), cuts it to that shape and returns the pointer's place.
int PointBalloonAt(QDialog* dialog, const QWidget* anchor, int pointerAt);
void PaintBalloon(QPainter& p, const QRect& client, int pointerAt, Qt::Edge edge = Qt::RightEdge);

// Runs a controller command between its status reports: `before`, then
// `fail` with the command's result or `ok`. Returns the result.
int ReportedCall(const std::function<void(int code, int lParam)>& status, int before, int ok, int fail,
                 const std::function<int()>& call);

// Shows the USB-disk notice after a success, as every settings command does
// for a screen reached by USB disk in the Chinese language.
void ShowUsbDiskNotice(int sendType);

}  // namespace orvane

namespace orvane {

// The three periods of a screen's timed power or brightness fields, by
// period: the record's fields and the library's schedules have the same
// meaning in different shapes.
template <class Info>
struct PeriodFields {
  static constexpr int32_t Info::*flag[3] = {&Info::TimeFlag1, &Info::TimeFlag2, &Info::TimeFlag3};
  static constexpr int32_t Info::*startHour[3] = {&Info::StartHour1, &Info::StartHour2, &Info::StartHour3};
  static constexpr int32_t Info::*startMinute[3] = {&Info::StartMinute1, &Info::StartMinute2, &Info::StartMinute3};
  static constexpr int32_t Info::*endHour[3] = {&Info::EndHour1, &Info::EndHour2, &Info::EndHour3};
  static constexpr int32_t Info::*endMinute[3] = {&Info::EndMinute1, &Info::EndMinute2, &Info::EndMinute3};
};

// Copies the record's periods into a schedule, field by field.
template <class Info, class Schedule>
void PeriodsToSchedule(const Info& info, Schedule& s) {
  using F = PeriodFields<Info>;
  for (int n = 0; n < 3; ++n) {
    s.enabled[n] = info.*F::flag[n];
    s.startHour[n] = info.*F::startHour[n];
    s.startMinute[n] = info.*F::startMinute[n];
    s.endHour[n] = info.*F::endHour[n];
    s.endMinute[n] = info.*F::endMinute[n];
  }
}

// The rows' checks and pickers into a schedule.
template <class Schedule>
void RowsToSchedule(const PeriodRows& rows, Schedule& s);

}  // namespace orvane
