// ScreenRecord: one LED screen of the open project, and the default
// screen of a new project. The field names are the attribute names of the project file.
// Numbers are 32-bit signed integers, texts fixed arrays of UTF-16 units
// holding a zero-terminated string (text_field.h).
#pragma once

#include <cstdint>
#include <list>

#include "model/area_payloads.h"

namespace orvane {

class ProjectItem;

// SendType: how a screen is reached.
enum SendType : int32_t { SEND_NETWORK = 0, SEND_SERIAL = 1, SEND_USB_DISK = 2, SEND_WIFI = 3 };

// The timed power switching of a screen (element "OnOffTimeInfo"): three
// periods from StartHour<n>:StartMinute<n> to EndHour<n>:EndMinute<n>.
struct OnOffTimeInfo {
  int32_t IsTimeOnOff = 0;
  int32_t TimeFlag1 = 0, TimeFlag2 = 0, TimeFlag3 = 0;  // period in use
  int32_t StartHour1 = 0, StartHour2 = 0, StartHour3 = 0;
  int32_t StartMinute1 = 0, StartMinute2 = 0, StartMinute3 = 0;
  int32_t EndHour1 = 0, EndHour2 = 0, EndHour3 = 0;
  int32_t EndMinute1 = 0, EndMinute2 = 0, EndMinute3 = 0;
  bool operator==(const OnOffTimeInfo&) const = default;
};

// The timed brightness of a screen (element "BrightnessTimeInfo"): the same
// three periods, each with its brightness level.
struct BrightnessTimeInfo {
  int32_t IsTimeBrightness = 0;
  int32_t TimeFlag1 = 0, TimeFlag2 = 0, TimeFlag3 = 0;
  int32_t StartHour1 = 0, StartHour2 = 0, StartHour3 = 0;
  int32_t StartMinute1 = 0, StartMinute2 = 0, StartMinute3 = 0;
  int32_t EndHour1 = 0, EndHour2 = 0, EndHour3 = 0;
  int32_t EndMinute1 = 0, EndMinute2 = 0, EndMinute3 = 0;
  int32_t BrightnessValue1 = 0, BrightnessValue2 = 0, BrightnessValue3 = 0;
  bool operator==(const BrightnessTimeInfo&) const = default;
};

struct ScreenRecord {
  char16_t LedName[64] = {};    // the screen's name; the text of its tree node
  char16_t LedTypeStr[32] = {};  // the controller's model text as it reports it
  int32_t LedType = 0;          // controller family: 0 KX-M, 1 KX-N, 2 KX-P
  int32_t LedNo = 0;            // screen number: the screen's identity in the project
  int32_t SendType = 0;         // SendType
  int32_t NetworkType = 0;      // network and WiFi: 0 TCP to LedIp, 1 UDP broadcast
  int32_t LedIp = 0;            // IPv4 address, first number in the most significant byte
  int32_t Commport = 0;         // serial port number
  int32_t Bps = 0;              // serial baud rate
  int32_t LedNumber = 0;        // the controller's card address
  int32_t LedColor = 0;         // colour type 0..3; a program set takes LedColor + 1
  ProjectItem* TreeItem = nullptr;  // the screen's item in the project; not stored
  int32_t IsModified = 0;       // programs changed since the last send; not stored
  char16_t guid[40] = {};       // names the screen's program set and its program-data file
  int32_t ModuleType = 0;
  int32_t ModuleValue = 0;
  int32_t ModuleWidth = 0;
  int32_t ModuleHeight = 0;
  int32_t WidthModuleNum = 0;
  int32_t HeightModuleNum = 0;
  int32_t LedWidth = 0;
  int32_t LedHeight = 0;
  int32_t OE = 0;
  int32_t DA = 0;
  int32_t ClockFrequency = 0;
  int32_t XiaoYingTime = 0;
  int32_t ZouXianType = 0;
  int32_t RouteValue = 0;  // 253: program data at twice the size in single colour
  int32_t ScanType = 0;
  int32_t DataHeight = 0;
  int32_t RedGreenExchange = 0;
  int32_t DecodeType = 0;
  int32_t ModuleDirection = 0;
  int32_t DataInterface = 0;
  int32_t DataExchangeFlag = 0;
  int32_t RemoveCol = 0;
  int32_t RemoveRow = 0;
  int32_t RealModuleWidth = 0;
  int32_t RealModuleHeight = 0;
  int32_t BrightnessValue = 0;
  int32_t LightData = 0;
  int32_t HanXu = 0;
  int32_t ZhanKongBi = 0;
  int32_t RGBSet = 0;
  int32_t ClockRate = 0;
  int32_t RefreshRate = 0;
  int32_t GrayLevel = 0;
  int32_t GrayMode = 0;
  int32_t HSXiaoYin = 0;
  int32_t OEXiaoYin = 0;
  float GammaRed = 0;  // gamma times ten (28.0 is 2.8); files keep the integer part
  float GammaGreen = 0;
  float GammaBlue = 0;
  char16_t RouterName[128] = {};  // the route file of the data-line routing
  OnOffTimeInfo OnOffTime;
  BrightnessTimeInfo BrightnessTime;
  int32_t LockState = 0;  // controller's timed lock: 2 locked, 1 cancelled, 0 none; not stored
  int32_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0;  // the timed lock (element "LockTimeInfo")
  int32_t IsShowLogoStart = 0;
  int32_t IsShowLogoNoProgram = 0;
  int32_t LogoLeft = 0, LogoTop = 0, LogoRight = 0, LogoBottom = 0;
  std::list<ImageWordItem> LogoItems;  // the boot logo's items, owned by the record
  bool operator==(const ScreenRecord&) const = default;
};

// The record of a new project's first screen: "LED%d" with 1, screen and
// card number 1, reached by USB disk, 192.168.1.100, 9600 baud, 512 x 32
// pixels of 32 x 16 modules, the default scan, timing, gamma (28.0), power
// and brightness periods (6-11, 12-16, 17-21 o'clock, switched off), the
// boot logo at the right-most 64 x 32 pixels, a new GUID, modified.
ScreenRecord DefaultScreenRecord();

// The power and brightness periods of a new screen: 6-11, 12-16 and 17-21
// o'clock, switched off, brightness 15 in each.
void SetDefaultSchedules(ScreenRecord& screen);

}  // namespace orvane
