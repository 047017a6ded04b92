// The seams of the screen-setting pages: the message box, the file
// choosers (a filter such as "*.zs"; an empty path for Cancel; the save
// chooser asks before it overwrites), the library calls that reach a
// controller, and the pause of the access gate. The program uses the
// styled message box, the system's file choosers and the library; tests
// put answers and recorders in their place.
#pragma once

#include <QString>
#include <functional>

#include "tivrel.h"

namespace orvane {

struct SettingsHooks {
  std::function<int(const QString& text, unsigned type)> messageBox;
  std::function<QString(const QString& filter)> openFile;
  std::function<QString(const QString& filter)> saveFile;
  std::function<int(const CommTarget& target, LedSettingInfo& record)> getSettings;
  std::function<int(const CommTarget& target, const LedSettingInfo& record)> setCommunication;
  std::function<int(LedSettingList* list)> search;
  std::function<int(const CommTarget& target, const LedSettingInfo& record)> setSettings;
  std::function<int(const CommTarget& target, const LedSettingInfo& record)> setScanLine;
  std::function<int(const CommTarget& target, int bits, float red, float green, float blue)> setGamma;
  std::function<int(const CommTarget& target, int command, int value)> smartSet;
  // The timed lock, brightness, timed power and test commands.
  std::function<int(const CommTarget& target, int year, int month, int day, int hour, int minute)> timeLocker;
  std::function<int(const CommTarget& target)> cancelLocker;
  std::function<int(const CommTarget& target, int level)> brightness;
  std::function<int(const CommTarget& target, const BrightnessSchedule& schedule)> timeBrightness;
  std::function<int(const CommTarget& target, const PowerSchedule& schedule)> timePower;
  std::function<int(const CommTarget& target, int pattern)> ledTest;
  // Waits while the window stays painted; the access gate's pause after
  // failed codes.
  std::function<void(int milliseconds)> wait;
};

// The hooks in force; a default-made SettingsHooks restores the program's.
SettingsHooks& SettingsSeams();
void ResetSettingsSeams();

}  // namespace orvane
