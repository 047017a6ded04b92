/*
 * Builds the default set of hooks and keeps it in one process-wide object. Most entries are thin
 * lambdas that hand their arguments on, turning references into the pointers the KX_ calls take
 * and returning the call's own result code. Callers fetch the object by reference, so a hook
 * assigned there stays in force for later calls until the defaults are put back.
 */
#include "settings/settings_hooks.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QTimer>

#include "widgets/style_message_box.h"

namespace orvane {

namespace {
SettingsHooks ProgramHooks() {
  SettingsHooks h;
  h.messageBox = [](const QString& text, unsigned type) { return ShowStyleMessageBox(text, type); };
  h.openFile = [](const QString& filter) { return QFileDialog::getOpenFileName(DialogOwner(), {}, {}, filter); };
  h.saveFile = [](const QString& filter) { return QFileDialog::getSaveFileName(DialogOwner(), {}, {}, filter); };
  h.getSettings = [](const CommTarget& t, LedSettingInfo& r) { return KX_GetLedSettingInfo(&t, &r); };
  h.setCommunication = [](const CommTarget& t, const LedSettingInfo& r) { return KX_SetLedCommunicationInfo(&t, &r); };
  h.search = [](LedSettingList* list) { return KX_SearchLedToList(list); };
  h.setSettings = [](const CommTarget& t, const LedSettingInfo& r) { return KX_SetLedSettingInfo(&t, &r); };
  h.setScanLine = [](const CommTarget& t, const LedSettingInfo& r) { return KX_SetFullColorScanLine(&t, &r); };
  h.smartSet = [](const CommTarget& t, int command, int value) { return KX_SmartSet(&t, command, value); };
  h.setGamma = [](const CommTarget& t, int bits, float r, float g, float b) { return KX_SetGamma(&t, bits, r, g, b); };
  h.timeLocker = [](const CommTarget& t, int y, int mo, int d, int h, int mi) {
    // The hook goes no finer than the minute, so the last argument is fixed at 0.
    return KX_TimeLocker(&t, y, mo, d, h, mi, 0);
  };
  h.cancelLocker = [](const CommTarget& t) { return KX_CancelLocker(&t); };
  h.brightness = [](const CommTarget& t, int level) { return KX_BrightnessControl(&t, level); };
  h.timeBrightness = [](const CommTarget& t, const BrightnessSchedule& s) { return KX_TimeBrightnessControl(&t, &s); };
  h.timePower = [](const CommTarget& t, const PowerSchedule& s) { return KX_TimePowerOnOff(&t, &s); };
  h.ledTest = [](const CommTarget& t, int pattern) { return KX_LedTest(&t, pattern); };
  h.wait = [](int ms) {
    // A nested event loop runs until the timer quits it, so painting and other timers go on for ms
    // milliseconds. Key and mouse events are held back, not dropped, and arrive once the loop has
    // ended.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  };
  return h;
}
}  // namespace

SettingsHooks& SettingsSeams() {
  // Built on the first call, so code that runs during static initialisation also gets filled
  // hooks.
  static SettingsHooks hooks = ProgramHooks();
  return hooks;
}

// Assigns into the same object, so references taken earlier stay valid and see the defaults.
void ResetSettingsSeams() { SettingsSeams() = ProgramHooks(); }

}  // namespace orvane
