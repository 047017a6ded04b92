// The send page's controller commands (brightness, adjust time, soft power on
// and off, timed power): each becomes one all-settings record sent to the
// checked rows' controllers in a single call. The two dialogs they open are
// seams that tests answer.
#pragma once

#include <functional>

#include "tivrel.h"

class QWidget;

namespace orvane {

// The brightness dialog's outcome: set, cancel the timed brightness, or
// closed (CSetBrightnessSendDlg's result codes), and on set whether the
// manual level or the schedule applies.
struct BrightnessChoice {
  int result = 0;
  bool manual = false;
  int level = 0;
};

struct SendCommandHooks {
  // parent is the page's button of the command, which the dialog points at.
  // Runs the brightness dialog over the caller's schedule.
  std::function<BrightnessChoice(QWidget* parent, BrightnessSchedule& schedule)> brightness;
  // Runs the timed-power dialog over the caller's schedule: false for
  // Cancel; cancelTimed tells that the timed power is to end.
  std::function<bool(QWidget* parent, PowerSchedule& schedule, bool& cancelTimed)> timedPower;
};
SendCommandHooks& CommandSeams();
void ResetCommandSeams();

// The record of the command of button id (1006, 1007, 1261, 1009, 1010),
// every field outside its section 0; false when the operator closed the
// command's dialog and nothing is to be sent.
bool MakeCommandRecord(QWidget* parent, int id, AllSettingsRecord& record);

}  // namespace orvane
