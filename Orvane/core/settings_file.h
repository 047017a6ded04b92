// "setting.cfg", the INI file of Orvane's settings in the program folder, and
// the four wrappers through which the shell reads and writes INI files
// relative to the program folder.
//
// Section "CONFIG": "Language" (language index 0..11, default 0), "Skin"
// (0..2, default 0, also for an empty value), "ProgramSavePath" (the project
// file; "@" + a path relative to the program folder, or an absolute path),
// "MsgBoxType" (look of the message box 0..4, default 0). Sections
// "BRIGHTNESS" and "ONOFF_TIMEINFO": the schedules that the send page's
// brightness and power dialogs remember. Every missing key has its default;
// a missing or unwritable file is no error (reads give the defaults, writes
// are lost). Nothing is cached: the file is read at every call.
#pragma once

#include <QString>
#include <QStringView>

namespace orvane {

inline constexpr QStringView kSettingsFile = u"setting.cfg";
inline constexpr QStringView kSectionConfig = u"CONFIG";
inline constexpr QStringView kKeyLanguage = u"Language";
inline constexpr QStringView kKeySkin = u"Skin";
inline constexpr QStringView kKeyProgramSavePath = u"ProgramSavePath";
inline constexpr QStringView kKeyMsgBoxType = u"MsgBoxType";
inline constexpr QStringView kSectionBrightness = u"BRIGHTNESS";
inline constexpr QStringView kSectionOnOffTimeInfo = u"ONOFF_TIMEINFO";

// The wrappers: fileName is relative to the program folder (GetAppFolder),
// with '\' or '/' between folders; a name that would leave the program
// folder reads as missing and is not written.
void WriteIniString(QStringView section, QStringView key, QStringView value, QStringView fileName);
// At most 259 characters; empty when missing.
QString ReadIniString(QStringView section, QStringView key, QStringView fileName);
// The value as "%d".
void WriteIniInt(QStringView section, QStringView key, int value, QStringView fileName);
// The value as the profile integer lookup gives it; 0 when missing.
int ReadIniInt(QStringView section, QStringView key, QStringView fileName);

// The decimal value at the start of a text (blanks, a sign, digits); 0 when
// it does not begin with a number.
int DecimalValue(QStringView text);

// "CONFIG" of "setting.cfg".
int ReadLanguageSetting();
void WriteLanguageSetting(int index);
int ReadSkinSetting();  // the decimal value of the text; 0 when empty or not a number
void WriteSkinSetting(int skin);
int ReadMsgBoxType();
void WriteMsgBoxType(int type);

// The absolute path of the project file to open at start and save at close:
//  1. the stored "ProgramSavePath" unchanged when a file or folder of that
//     name exists;
//  2. else, when it begins with "@", the program folder + the rest;
//  3. else (empty, or a vanished file) a new path: the local time as
//     "%Y%m%d%H%M%S" is taken once, "@project\" + time + ".kxprj" is stored
//     and program folder + "project/" + time + ".kxprj" returned.
// An "@" value whose parts are not plain names (such as "..") counts as
// unusable and gets a new path too.
QString GetProgramSavePath();
// Stores the path unchanged.
void SetProgramSavePath(const QString& path);

// "BRIGHTNESS": "RadioTime", "ManullyBrightnessData", "CheckTime1".."3",
// "BrightnessData1".."3", "StartTime<n>Hour"/"StartTime<n>Minute" for n = 1..3,
// then "EndTime<n>Hour"/"EndTime<n>Minute". Missing keys read as their
// defaults (timed, levels 15, periods 06:00-11:00, 12:00-16:00, 17:00-21:00);
// a flag other than 0 reads as 1; a level outside 0..15 or a time no picker
// can show reads as its key's default.
struct BrightnessSettings {
  int RadioTime = 0;
  int ManullyBrightnessData = 0;  // the fields in the order of the file's keys
  int CheckTime[3] = {};
  int BrightnessData[3] = {};
  int StartTimeHour[3] = {};
  int StartTimeMinute[3] = {};
  int EndTimeHour[3] = {};
  int EndTimeMinute[3] = {};
};
BrightnessSettings ReadBrightnessSettings();
void WriteBrightnessSettings(const BrightnessSettings& s);

// "ONOFF_TIMEINFO": "TimeRadio", "CheckTime1".."3", "ONTime<n>Hour"/
// "ONTime<n>Minute" for n = 1..3, then "OFFTime<n>Hour"/"OFFTime<n>Minute";
// missing keys, and times no picker can show, read as 0; flags as 0 or 1.
struct OnOffTimeSettings {
  int TimeRadio = 0;
  int CheckTime[3] = {};
  int ONTimeHour[3] = {};
  int ONTimeMinute[3] = {};
  int OFFTimeHour[3] = {};
  int OFFTimeMinute[3] = {};
};
OnOffTimeSettings ReadOnOffTimeSettings();
void WriteOnOffTimeSettings(const OnOffTimeSettings& s);

}  // namespace orvane
