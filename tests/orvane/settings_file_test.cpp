/*
 * Checks how the program's settings are kept in setting.cfg: defaults, ranges, exact file text and
 * the limits on file names. The write functions store numbers as given, and the range checks
 * happen on reading, so a bad value stays in the file while the reader returns something usable.
 * Tests therefore compare both what the readers return and the raw text, which ReadFile and
 * WriteFile reach without the settings code. Getting the program save path is different from the
 * other reads: it can store a new path as it returns it.
 */
#include "core/settings_file.h"

#include <QRegularExpression>

#include "fixture.h"

namespace orvane_test {
namespace {

using namespace orvane;

class SettingsFileTest : public OrvaneTest {};

// The brightness periods' default hours.
constexpr int kStartHours[3] = {6, 12, 17}, kEndHours[3] = {11, 16, 21};

TEST_F(SettingsFileTest, DefaultsWithoutAFile) {
  EXPECT_EQ(ReadLanguageSetting(), 0);
  EXPECT_EQ(ReadSkinSetting(), 0);
  EXPECT_EQ(ReadMsgBoxType(), 0);
  EXPECT_EQ(ReadIniString(u"CONFIG", u"ProgramSavePath", u"setting.cfg"), "");
  const BrightnessSettings b = ReadBrightnessSettings();
  const OnOffTimeSettings o = ReadOnOffTimeSettings();
  EXPECT_EQ(b.RadioTime, 0);
  EXPECT_EQ(b.ManullyBrightnessData, 15);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(b.CheckTime[n], 0);
    EXPECT_EQ(b.BrightnessData[n], 15);
    EXPECT_EQ(b.StartTimeHour[n], kStartHours[n]);
    EXPECT_EQ(b.EndTimeHour[n], kEndHours[n]);
    EXPECT_EQ(b.StartTimeMinute[n] + b.EndTimeMinute[n], 0);
  }
  EXPECT_EQ(o.TimeRadio + o.CheckTime[0] + o.OFFTimeMinute[2], 0);
  EXPECT_FALSE(fs::exists(root_ / "setting.cfg"));  // reading creates nothing
}

// Every key written with a value of its own comes back, under the name the
// file uses.
TEST_F(SettingsFileTest, EveryKeyRoundTrips) {
  WriteLanguageSetting(11);
  WriteSkinSetting(2);
  WriteMsgBoxType(4);
  SetProgramSavePath("@project\\a.kxprj");
  BrightnessSettings b;
  b.RadioTime = 1;
  b.ManullyBrightnessData = 12;
  for (int n = 0; n < 3; ++n) {
    // Each array starts at a different number, so two keys swapped in the file would show up in
    // the text compared below.
    b.CheckTime[n] = 20 + n;
    b.BrightnessData[n] = 30 + n;
    b.StartTimeHour[n] = 40 + n;
    // 50 to 52 would be legal minutes; it is the hours 40 to 42 beside them that make these times
    // invalid.
    b.StartTimeMinute[n] = 50 + n;
    b.EndTimeHour[n] = 60 + n;
    b.EndTimeMinute[n] = 70 + n;
  }
  WriteBrightnessSettings(b);
  OnOffTimeSettings o;
  o.TimeRadio = 1;
  for (int n = 0; n < 3; ++n) {
    o.CheckTime[n] = 120 + n;
    o.ONTimeHour[n] = 140 + n;
    o.ONTimeMinute[n] = 150 + n;
    o.OFFTimeHour[n] = 160 + n;
    o.OFFTimeMinute[n] = 170 + n;
  }
  WriteOnOffTimeSettings(o);

  EXPECT_EQ(ReadLanguageSetting(), 11);
  EXPECT_EQ(ReadSkinSetting(), 2);
  EXPECT_EQ(ReadMsgBoxType(), 4);
  EXPECT_EQ(ReadIniString(u"CONFIG", u"ProgramSavePath", u"setting.cfg"), "@project\\a.kxprj");
  // The values written are out of every range: each reads as its default.
  const BrightnessSettings rb = ReadBrightnessSettings();
  const OnOffTimeSettings ro = ReadOnOffTimeSettings();
  EXPECT_EQ(rb.RadioTime, 1);
  EXPECT_EQ(rb.ManullyBrightnessData, 12);
  EXPECT_EQ(ro.TimeRadio, 1);
  for (int n = 0; n < 3; ++n) {
    // Not the default, which is 0 without a file: the stored 20, 21 and 22 all read as a set check
    // mark, 1.
    EXPECT_EQ(rb.CheckTime[n], 1);
    // 30 to 32 are refused and give the default 15, while the 12 stored for the manual brightness
    // is kept.
    EXPECT_EQ(rb.BrightnessData[n], 15);
    EXPECT_EQ(rb.StartTimeHour[n], kStartHours[n]);
    EXPECT_EQ(rb.EndTimeMinute[n], 0);
    EXPECT_EQ(ro.CheckTime[n], 1);
    EXPECT_EQ(ro.ONTimeHour[n] + ro.ONTimeMinute[n] + ro.OFFTimeHour[n] + ro.OFFTimeMinute[n], 0);
  }

  // The names and order of the file, spelled out.
  EXPECT_EQ(ReadFile("setting.cfg"),
            "[CONFIG]\nLanguage=11\nSkin=2\nMsgBoxType=4\nProgramSavePath=@project\\a.kxprj\n\n"
            "[BRIGHTNESS]\nRadioTime=1\nManullyBrightnessData=12\nCheckTime1=20\nCheckTime2=21\nCheckTime3=22\n"
            "BrightnessData1=30\nBrightnessData2=31\nBrightnessData3=32\n"
            "StartTime1Hour=40\nStartTime1Minute=50\nStartTime2Hour=41\nStartTime2Minute=51\n"
            "StartTime3Hour=42\nStartTime3Minute=52\n"
            "EndTime1Hour=60\nEndTime1Minute=70\nEndTime2Hour=61\nEndTime2Minute=71\n"
            "EndTime3Hour=62\nEndTime3Minute=72\n\n"
            "[ONOFF_TIMEINFO]\nTimeRadio=1\nCheckTime1=120\nCheckTime2=121\nCheckTime3=122\n"
            "ONTime1Hour=140\nONTime1Minute=150\nONTime2Hour=141\nONTime2Minute=151\n"
            "ONTime3Hour=142\nONTime3Minute=152\n"
            "OFFTime1Hour=160\nOFFTime1Minute=170\nOFFTime2Hour=161\nOFFTime2Minute=171\n"
            "OFFTime3Hour=162\nOFFTime3Minute=172\n");
}

// Values in range come back as written; a time half out of range takes its
// key's default as a whole.
TEST_F(SettingsFileTest, ScheduleValuesInRangeRoundTrip) {
  // The wanted values are those of the first brightness period, whose default start is 6:00. For
  // 7:60 the hour alone would be legal, yet the result is 6:00 and not 7:00.
  struct Case {
    int hour, minute, wantHour, wantMinute;
  } cases[] = {{23, 59, 23, 59}, {0, 0, 0, 0}, {24, 0, 6, 0}, {7, 60, 6, 0}, {-1, 5, 6, 0}};
  for (const auto& c : cases) {
    BrightnessSettings b = ReadBrightnessSettings();
    b.StartTimeHour[0] = c.hour;
    b.StartTimeMinute[0] = c.minute;
    // A legal value next to the bad time, to show that the fallback touches only the key at fault.
    b.BrightnessData[1] = 7;
    WriteBrightnessSettings(b);
    OnOffTimeSettings o;
    o.ONTimeHour[2] = c.hour;
    o.ONTimeMinute[2] = c.minute;
    WriteOnOffTimeSettings(o);
    const BrightnessSettings rb = ReadBrightnessSettings();
    const OnOffTimeSettings ro = ReadOnOffTimeSettings();
    EXPECT_EQ(rb.StartTimeHour[0], c.wantHour) << c.hour << ":" << c.minute;
    EXPECT_EQ(rb.StartTimeMinute[0], c.wantMinute);
    EXPECT_EQ(rb.BrightnessData[1], 7);
    // A wanted hour of 6 stands for "fell back to the default", which is 0 for the on and off
    // times. This holds only while no case uses 6 as a legal hour.
    EXPECT_EQ(ro.ONTimeHour[2], c.wantHour == 6 ? 0 : c.wantHour);
    EXPECT_EQ(ro.ONTimeMinute[2], c.wantMinute);
  }
}

// Leading blanks are skipped and reading stops at the first character that is no digit, so " 1x"
// gives 1 and "0x2" gives 0. Text without a number gives 0, and -1 comes back unchanged, with no
// range applied.
TEST_F(SettingsFileTest, SkinIsTheDecimalValueOfItsText) {
  struct Case {
    const char* text;
    int want;
  } cases[] = {{"2", 2}, {"abc", 0}, {"", 0}, {" 1x", 1}, {"-1", -1}, {"0x2", 0}};
  for (const auto& c : cases) {
    WriteFile("setting.cfg", std::string("[CONFIG]\nSkin=") + c.text + "\n");
    EXPECT_EQ(ReadSkinSetting(), c.want) << c.text;
  }
}

TEST_F(SettingsFileTest, FileNamesStayInTheProgramFolder) {
  // The program folder becomes a subfolder of the test's root, so that escape.cfg lies just
  // outside it and "..\escape.cfg" would reach it if it were let through.
  setenv("ORVANE_HOME", (root_ / "home").c_str(), 1);
  WriteFile("escape.cfg", "[A]\nb=outside\n");
  WriteIniString(u"A", u"b", u"c", u"..\\escape.cfg");
  EXPECT_EQ(ReadIniString(u"A", u"b", u"../escape.cfg"), "");
  // The write was dropped without touching the file, and the read above gave an empty text, not
  // "outside".
  EXPECT_EQ(ReadFile("escape.cfg"), "[A]\nb=outside\n");
  WriteIniString(u"A", u"b", u"c", u"update\\update.ini");  // a folder that is missing: lost silently
  fs::create_directories(root_ / "home" / "update");
  WriteIniString(u"A", u"b", u"c", u"update\\update.ini");
  // Written with a backslash and read with a slash: both name the same file.
  EXPECT_EQ(ReadIniString(u"A", u"b", u"update/update.ini"), "c");
}

TEST_F(SettingsFileTest, ReadsAreCutAt259Characters) {
  // Written straight to the file, so the cut from 300 to 259 characters can only come from the
  // read.
  WriteFile("setting.cfg", "[CONFIG]\nProgramSavePath=" + std::string(300, 'p') + "\n");
  EXPECT_EQ(ReadIniString(u"CONFIG", u"ProgramSavePath", u"setting.cfg").size(), 259);
}

TEST_F(SettingsFileTest, ProgramSavePath) {
  WriteFile("project/there.kxprj", "x");
  const QString existing = Q(root_ / "project/there.kxprj");
  // A path starting with "@" is relative to the program folder and is kept even if its file is
  // gone. An absolute path is kept only while it exists; otherwise a new path takes its place.
  struct Case {
    const char* what;
    QString stored;
    QString want;  // empty: a new path
  } cases[] = {
      {"no value", "", ""},
      {"@ path that exists", "@project\\there.kxprj", Home() + "project/there.kxprj"},
      {"@ path that does not exist", "@project\\gone.kxprj", Home() + "project/gone.kxprj"},
      {"absolute file", existing, existing},
      {"absolute folder", Q(root_ / "project"), Q(root_ / "project")},
      {"vanished absolute file", Q(root_ / "gone.kxprj"), ""},
      {"windows path", "D:\\Projects\\a.kxprj", ""},
      {"@ leaving the folder", "@..\\..\\etc\\x.kxprj", ""},
      {"@ alone", "@", ""},
  };
  const QRegularExpression fresh("^@project\\\\(\\d{14})\\.kxprj$");
  for (const auto& c : cases) {
    // Without this the "no value" case would depend on what an earlier case had stored.
    fs::remove(root_ / "setting.cfg");
    if (!c.stored.isEmpty()) SetProgramSavePath(c.stored);
    const QString got = GetProgramSavePath();
    // Read after GetProgramSavePath, since that call may have stored a new path.
    const QString storedAfter = ReadIniString(u"CONFIG", u"ProgramSavePath", u"setting.cfg");
    if (!c.want.isEmpty()) {
      EXPECT_EQ(got, c.want) << c.what;
      EXPECT_EQ(storedAfter, c.stored) << c.what;  // left as it was
      continue;
    }
    // A new path: stored and returned with the same time stamp.
    const QRegularExpressionMatch m = fresh.match(storedAfter);
    // Stops the test here, because without a match there is no time stamp to compare. The stored
    // form "@project\<stamp>.kxprj" must be returned as the full path with the same 14 digits.
    ASSERT_TRUE(m.hasMatch()) << c.what << ": " << storedAfter.toStdString();
    EXPECT_EQ(got, Home() + "project/" + m.captured(1) + ".kxprj") << c.what;
  }
}

}  // namespace
}  // namespace orvane_test
