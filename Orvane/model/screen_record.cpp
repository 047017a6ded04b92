/*
 * Supplies the starting values of a new screen. DefaultScreenRecord fills a zeroed record and
 * calls SetDefaultSchedules for the power and brightness periods, which can also be applied to an
 * existing record.
 */
#include "model/screen_record.h"

#include "core/gui_routines.h"
#include "model/text_field.h"

namespace orvane {

// Sets only hours and brightness levels. Minutes, period flags and switches keep their values,
// which are zero in a fresh record.
void SetDefaultSchedules(ScreenRecord& s) {
  OnOffTimeInfo& power = s.OnOffTime;
  power.StartHour1 = 6, power.EndHour1 = 11;
  power.StartHour2 = 12, power.EndHour2 = 16;
  power.StartHour3 = 17, power.EndHour3 = 21;
  BrightnessTimeInfo& bright = s.BrightnessTime;
  bright.StartHour1 = 6, bright.EndHour1 = 11;
  bright.StartHour2 = 12, bright.EndHour2 = 16;
  bright.StartHour3 = 17, bright.EndHour3 = 21;
  bright.BrightnessValue1 = bright.BrightnessValue2 = bright.BrightnessValue3 = 15;
}

ScreenRecord DefaultScreenRecord() {
  ScreenRecord s;
  SetText(s.LedName, QString::asprintf("LED%d", 1));
  s.LedNo = 1;
  s.LedNumber = 1;
  s.SendType = SEND_USB_DISK;
  s.LedIp = static_cast<int32_t>(0xC0A80164u);  // 192.168.1.100
  s.Bps = 9600;
  s.ModuleWidth = 32;
  s.ModuleHeight = 16;
  s.WidthModuleNum = 16;
  s.HeightModuleNum = 2;
  // The size follows from the modules: 32 x 16 gives 512 across, 16 x 2 gives 32 down.
  s.LedWidth = 512;
  s.LedHeight = 32;
  s.OE = 1;
  s.DA = 0;
  s.ZouXianType = 2003;
  s.RouteValue = 8;
  s.ScanType = 3;
  s.DataHeight = 15;
  s.BrightnessValue = 15;
  s.ClockRate = 14;
  s.GrayLevel = 7;
  s.GrayMode = 1;
  s.HSXiaoYin = 3;
  s.OEXiaoYin = 3;
  s.GammaRed = s.GammaGreen = s.GammaBlue = 28.0f;
  SetDefaultSchedules(s);
  s.IsShowLogoStart = 1;
  s.IsShowLogoNoProgram = 1;
  s.LogoLeft = 448, s.LogoTop = 0, s.LogoRight = 512, s.LogoBottom = 32;
  SetText(s.guid, CreateGuidString());
  s.IsModified = 1;
  return s;
}

}  // namespace orvane
