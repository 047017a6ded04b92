/*
 * Turns the send page's command buttons into library calls for the checked rows' controllers. A
 * button handler goes through RunCommand, where MakeCommandRecord fills one record, running a
 * dialog if the command needs one, and RunOnRows then makes the call. A firmware update takes the
 * same last step with a file path in place of the record. RunOnRows owns the busy state: busy_ and
 * jobRows_ must be set before the call, because OnSendMessage drops results for rows outside
 * jobRows_.
 */
#include "send/send_commands.h"

#include "send/kx_calls.h"
#include "send/send_dialog.h"
#include "send/update_cpu_dialog.h"
#include "settings/brightness_dialogs.h"
#include "settings/power_dialogs.h"

namespace orvane {

namespace {

SendCommandHooks DialogHooks() {
  SendCommandHooks h;
  h.brightness = [](QWidget* parent, BrightnessSchedule& schedule) {
    CSetBrightnessSendDlg dialog(&schedule, parent);
    dialog.exec();
    return BrightnessChoice{dialog.resultCode(), dialog.radio() == 1, dialog.level()};
  };
  h.timedPower = [](QWidget* parent, PowerSchedule& schedule, bool& cancelTimed) {
    CTimeOnOffLedSetDialog dialog(&schedule, parent);
    // A dialog that was not accepted leaves cancelTimed untouched, so the caller has to initialise
    // it.
    if (dialog.exec() != QDialog::Accepted) return false;
    cancelTimed = dialog.radio() == 1;
    return true;
  };
  return h;
}

}  // namespace

SendCommandHooks& CommandSeams() {
  // Built on first use. Callers get the live hooks, so an assignment through the reference changes
  // what MakeCommandRecord runs next.
  static SendCommandHooks hooks = DialogHooks();
  return hooks;
}

void ResetCommandSeams() { CommandSeams() = DialogHooks(); }

bool MakeCommandRecord(QWidget* parent, int id, AllSettingsRecord& record) {
  record = AllSettingsRecord{};
  switch (id) {
    case 1006: {
      BrightnessSchedule schedule{};
      const BrightnessChoice choice = CommandSeams().brightness(parent, schedule);
      record.sectionMask = SECTION_BRIGHTNESS;
      if (choice.result == CSetBrightnessSendDlg::RESULT_SET && choice.manual) {
        record.brightnessMode = 0;
        record.brightness = choice.level;
      } else if (choice.result == CSetBrightnessSendDlg::RESULT_SET) {
        record.brightnessMode = 1;
        record.brightnessSchedule = schedule;
      } else if (choice.result == CSetBrightnessSendDlg::RESULT_CANCEL) {
        // No period enabled: the controller's timed brightness ends.
        record.brightnessMode = 1;
      } else {
        return false;
      }
      return true;
    }
    case 1007:
      // A year of 0: the library takes the PC's clock as it builds the command.
      record.sectionMask = SECTION_TIME;
      return true;
    case 1261:
    case 1009:
      record.sectionMask = SECTION_POWER;
      // Id 1261, which OnPowerOn passes, gives 0; id 1009, which OnPowerOff passes, gives 1.
      record.powerState = id == 1009 ? 1 : 0;
      return true;
    case 1010: {
      PowerSchedule schedule{};
      bool cancelTimed = false;
      if (!CommandSeams().timedPower(parent, schedule, cancelTimed)) return false;
      record.sectionMask = SECTION_TIMED_POWER;
      // With cancelTimed the schedule stays zeroed while the section is still marked, so the end
      // of the timed power goes out as an empty schedule.
      if (!cancelTimed) record.powerSchedule = schedule;
      return true;
    }
    default:
      return false;
  }
}

void CSendDialog::OnBrightness() { RunCommand(1006); }
void CSendDialog::OnAdjustTime() { RunCommand(1007); }
void CSendDialog::OnPowerOn() { RunCommand(1261); }
void CSendDialog::OnPowerOff() { RunCommand(1009); }
void CSendDialog::OnTimedPower() { RunCommand(1010); }

void CSendDialog::RunCommand(int id) {
  if (busy_) return;
  AllSettingsRecord record;
  // The command's balloon points at its button.
  if (!MakeCommandRecord(button(id), id, record)) return;
  // Gathered after the dialog closed: the check boxes stay usable meanwhile.
  RunOnRows(CheckedRows(), [&record](const CommTarget* targets, int count) {
    // Capturing the record by reference holds because RunOnRows makes this call before it returns.
    Kx().SetLedAllSettingInfo(targets, &record, nullptr, count, 1);
  });
}

void CSendDialog::OnFirmwareUpdate() {
  if (busy_) return;
  CUpdateCPUDialog dialog(this);
  if (FirmwareSeams().runChooser(dialog) != QDialog::Accepted) return;
  const FirmwareChoice choice = dialog.choice();
  const std::vector<int> rows = CheckedRows();
  if (rows.empty()) return;
  std::vector<const ScreenRecord*> screens;
  for (int row : rows) screens.push_back(rowScreen(row));
  if (!ConfirmFirmwareModel(choice, screens)) return;
  // Held in a local, since the library call gets a bare pointer into this string.
  const std::u16string path = choice.path.toStdU16String();
  RunOnRows(rows, [&](const CommTarget* targets, int count) {
    (choice.fpga ? Kx().MultiUpdateFPGA : Kx().MultiUpdateCPU)(targets, path.c_str(), nullptr, count, 1);
  });
}

void CSendDialog::RunOnRows(const std::vector<int>& rows,
                            const std::function<void(const CommTarget* targets, int count)>& call) {
  if (rows.empty()) return;
  std::vector<CommTarget> targets;
  // The row number travels in the target and comes back with its messages; rows must be existing
  // ones, as rowScreen is dereferenced here.
  for (int row : rows) targets.push_back(MakeCommTarget(*rowScreen(row), notify_, row));
  EnableCommandButtons(false);
  busy_ = 2;
  jobRows_ = rows;
  call(targets.data(), static_cast<int>(targets.size()));
  // The last results may still wait in the queue when the call returns.
  Tivrel_DispatchMessages();
  // Cleared after the dispatch above; any earlier, OnSendMessage would drop the results still
  // queued.
  jobRows_.clear();
  busy_ = 0;
  EnableCommandButtons(true);
}

}  // namespace orvane
