// The seams of the screen-setting pages: the message box and the library
// calls that reach a controller. The program uses the styled message box and
// the library; tests put answers and recorders in their place.
#pragma once

#include <QString>
#include <functional>

#include "tivrel.h"

namespace orvane {

struct SettingsHooks {
  std::function<int(const QString& text, unsigned type)> messageBox;
  std::function<int(const CommTarget& target, LedSettingInfo& record)> getSettings;
  std::function<int(const CommTarget& target, const LedSettingInfo& record)> setCommunication;
  std::function<int(LedSettingList* list)> search;
  std::function<int(const CommTarget& target, const LedSettingInfo& record)> setSettings;
  std::function<int(const CommTarget& target, const LedSettingInfo& record)> setScanLine;
  std::function<int(const CommTarget& target, int bits, float red, float green, float blue)> setGamma;
};

// The hooks in force; a default-made SettingsHooks restores the program's.
SettingsHooks& SettingsSeams();
void ResetSettingsSeams();

}  // namespace orvane
