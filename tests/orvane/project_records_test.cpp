// The screen, program and area records: the default screen, the values of a
// new program and of each new payload, and the text fields' capacity.
#include <QDate>

#include "home_fixture.h"
#include "model/model_clock.h"
#include "model/program_records.h"
#include "model/project.h"
#include "model/text_field.h"
#include "platform/guid.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The platform check takes UTF-16 text, hence the conversion. The canonical form is 36 characters
// long, without braces, which is why a GUID field has its terminator at index 36.
bool IsGuid(const QString& text) { return plat::IsCanonicalGuidText(text.toStdU16String()); }

class ProjectRecords : public OrvaneHomeTest {
 protected:
  // Drops the fixed clock before the base class cleans up, so that a time set by one test does not
  // reach the next. GoogleTest calls this even when an ASSERT has ended the test early.
  void TearDown() override {
    SetLocalClock({});
    OrvaneHomeTest::TearDown();
  }
  static void ClockAt(const QDateTime& at) {
    // The time is captured by copy because callers pass a temporary QDateTime. A captured
    // reference would dangle as soon as ClockAt returns, while the clock is read later.
    SetLocalClock([at] { return at; });
  }
};

TEST_F(ProjectRecords, DefaultScreen) {
  test_support::EnsureGuiApp();  // its first area writes a rich-text document
  Project project;
  // The project has to be current before the default screen is added, because the checks below
  // look for the screen's item in this very project.
  Project::SetCurrent(&project);
  AddDefaultScreen();
  // An ASSERT, since back() on an empty list is undefined. The screen count is asserted for a like
  // reason: the item at 0 is dereferenced next.
  ASSERT_EQ(g_screenList().size(), 1u);
  // Held by reference, as its address is compared with the one in the project's item; a copy would
  // never match.
  const ScreenRecord& s = g_screenList().back();
  ASSERT_EQ(project.screenCount(), 1);
  EXPECT_EQ(project.screenItemAt(0)->data.screen(), &s);  // the project's item points at the element itself
  EXPECT_EQ(TextOf(s.LedName), "LED1");
  EXPECT_TRUE(IsGuid(TextOf(s.guid)));
  EXPECT_EQ(s.guid[36], u'\0');

  // Every other field as worked out from the table of defaults.
  ScreenRecord want;
  SetText(want.LedName, u"LED1");
  // A GUID is new for each screen and cannot be predicted, so the expected record borrows the one
  // already checked above.
  SetText(want.guid, TextOf(s.guid));
  want.LedNo = want.LedNumber = 1;
  want.SendType = SEND_USB_DISK;
  // The address is a signed 32-bit value with its first octet in the top byte: 3232235876 -
  // 4294967296 = -1062731420.
  want.LedIp = -1062731420;  // C0A80164: 192.168.1.100, kept although a USB-disk screen has no use for it
  want.Bps = 9600;
  want.ModuleWidth = 32, want.ModuleHeight = 16, want.WidthModuleNum = 16, want.HeightModuleNum = 2;
  // The size in pixels follows from the modules: 32 x 16 = 512 wide and 16 x 2 = 32 high. A change
  // to the module defaults has to change these too.
  want.LedWidth = 512, want.LedHeight = 32;
  want.OE = 1, want.DA = 0;
  want.ZouXianType = 2003, want.RouteValue = 8, want.ScanType = 3, want.DataHeight = 15;
  want.BrightnessValue = 15;
  want.ClockRate = 14, want.GrayLevel = 7, want.GrayMode = 1;
  want.HSXiaoYin = 3, want.OEXiaoYin = 3;
  want.GammaRed = want.GammaGreen = want.GammaBlue = 28.0f;  // 2.8
  want.OnOffTime = {0, 0, 0, 0, 6, 12, 17, 0, 0, 0, 11, 16, 21, 0, 0, 0};
  want.BrightnessTime = {0, 0, 0, 0, 6, 12, 17, 0, 0, 0, 11, 16, 21, 0, 0, 0, 15, 15, 15};
  want.IsShowLogoStart = want.IsShowLogoNoProgram = 1;
  // The logo takes the last 64 columns at full height. Right and bottom equal the screen's width
  // and height, so they lie one past the last pixel.
  want.LogoLeft = 448, want.LogoTop = 0, want.LogoRight = 512, want.LogoBottom = 32;
  want.IsModified = 1;
  want.TreeItem = project.screenItemAt(0);
  // A failure here says only that the records differ, not in which field. A changed default has to
  // be entered in the expected record above.
  EXPECT_TRUE(s == want);
  EXPECT_TRUE(s.LogoItems.empty());

  // A second default screen has another GUID.
  EXPECT_NE(TextOf(DefaultScreenRecord().guid), TextOf(s.guid));
}

// A program starts on the day the clock shows and ends on the same day of the next year, moved
// back to the month's last day where that date does not exist.
TEST_F(ProjectRecords, NewProgramDates) {
  struct Case {
    QDate today;
    QDate end;
  } cases[] = {
      {{2024, 5, 17}, {2025, 5, 17}},
      {{2024, 2, 29}, {2025, 2, 28}},  // no 29 February next year
      {{2023, 12, 31}, {2024, 12, 31}},
  };
  for (const Case& c : cases) {
    // The last second of the day: a start pushed even one second forward would fall on the wrong
    // date.
    ClockAt(QDateTime(c.today, QTime(23, 59, 59)));
    ScreenRecord screen;
    const ProgramRecord p = NewProgramRecord(screen, 2, NumberedName("Program", 2));
    EXPECT_EQ(QDate(p.StartYear, p.StartMonth, p.StartDay), c.today);
    EXPECT_EQ(QDate(p.EndYear, p.EndMonth, p.EndDay), c.end) << c.today.toString().toStdString();
  }
}

TEST_F(ProjectRecords, NewProgramValues) {
  ClockAt(QDateTime(QDate(2024, 5, 17), QTime(8, 0)));
  ScreenRecord screen;
  // With the number 3 added the name has 101 characters. The field keeps 63 of them and a
  // terminator, so two programs with such a long name end up named alike.
  const QString longName(100, u'x');
  const ProgramRecord p = NewProgramRecord(screen, 3, NumberedName(longName, 3));
  EXPECT_EQ(p.ProgramNo, 3);
  EXPECT_EQ(TextOf(p.ProgramName), QString(63, u'x'));  // the number is cut away with the rest
  EXPECT_EQ(p.StopType, 0);                             // plays once...
  EXPECT_EQ(p.LoopCount, 1);
  EXPECT_EQ(p.PlayTime, 60);  // ...with 60 seconds ready for the timed mode
  // The clock stands at 8:00, so 6:00:00 shows that the daily hours are fixed values and not the
  // time of creation.
  EXPECT_EQ(std::tuple(p.StartHour, p.StartMinute, p.StartSecond), std::tuple(6, 0, 0));
  EXPECT_EQ(std::tuple(p.EndHour, p.EndMinute, p.EndSecond), std::tuple(21, 0, 0));
  EXPECT_EQ(std::tuple(p.BorderColor, p.BorderStyle, p.BorderWidth, p.IsUseBorder), std::tuple(255, 1, 0, 0));
  EXPECT_EQ(p.ProgramCheck, 0);  // the node's check box holds it
  EXPECT_EQ(std::tuple(p.IsProgramTiming, p.IsTime, p.IsDate, p.IsWeek, p.WeekVaule), std::tuple(0, 0, 0, 0, 0));
  // The record is returned by value but keeps the address of the caller's screen, so the screen
  // has to outlive it and stay in place.
  EXPECT_EQ(p.OwnerScreen, &screen);
  // Making a program also writes to the screen passed in, marking it as changed.
  EXPECT_EQ(screen.IsModified, 1);
  // The number is appended in decimal with neither a space nor leading zeros.
  EXPECT_EQ(NumberedName("Program", 12), "Program12");
}

TEST_F(ProjectRecords, NewAreaValues) {
  ScreenRecord screen;
  ProgramRecord program;
  // NewAreaRecord is given only the program and reaches the screen through this pointer, both to
  // store it as the owner and to mark it as changed.
  program.OwnerScreen = &screen;
  const AreaRecord voice = NewAreaRecord(program, AREA_TYPE_VOICE, 7, 2, "Voice2");
  // All four edges coincide at -100, which leaves a voice area without extent and outside the
  // screen.
  EXPECT_EQ(std::tuple(voice.AreaRect_Left, voice.AreaRect_Top, voice.AreaRect_Right, voice.AreaRect_Bottom),
            std::tuple(-100, -100, -100, -100));
  EXPECT_EQ(std::get<orvane::VoiceAreaParams>(voice.Payload).VoiceStr, "Voice2");  // it speaks its name
  // Number 5 and order 3 differ on purpose here: two arguments swapped in the call would show in
  // the checks below.
  const AreaRecord text = NewAreaRecord(program, AREA_TYPE_IMAGE_WORD, 5, 3, "Text3");
  EXPECT_EQ(text.AreaNo, 5);
  EXPECT_EQ(text.ZOrder, 3);
  EXPECT_EQ(text.AreaType, AREA_TYPE_IMAGE_WORD);
  EXPECT_EQ(TextOf(text.AreaName), "Text3");
  EXPECT_EQ(TextOf(text.guid), "");  // the payload's GUIDs name the files
  EXPECT_EQ(std::tuple(text.AreaRect_Left, text.AreaRect_Right), std::tuple(0, 0));  // placed by the caller
  EXPECT_EQ(std::tuple(text.BorderColor, text.BorderStyle, text.IsUseBack), std::tuple(255, 1, 0));
  // std::get throws when the variant holds another type, so this also proves that the area type
  // chose the right payload.
  EXPECT_TRUE(std::get<std::list<ImageWordItem>>(text.Payload).empty());
  EXPECT_TRUE(text.BackgroundItems.empty());
  EXPECT_EQ(text.OwnerProgram, &program);
  EXPECT_EQ(text.OwnerScreen, &screen);
  EXPECT_EQ(screen.IsModified, 1);
}

TEST_F(ProjectRecords, NewPayloads) {
  // Half an hour before a new year, so that the timer's extra day has to carry through day, month
  // and year at once.
  ClockAt(QDateTime(QDate(2023, 12, 31), QTime(23, 30, 15)));
  for (int lang : {1, 2}) {
    // The default font is chosen from this global when a payload is made, so it is set before the
    // first call of each round.
    g_langIndex = lang;
    const QString face = lang == 1 ? QStringLiteral("宋体") : QStringLiteral("Arial");
    SCOPED_TRACE(lang);

    const auto line = std::get<SingleLineRecord>(NewAreaPayload(1, 1, "a"));
    EXPECT_TRUE(IsGuid(TextOf(line.guid)));
    // Colours hold red in the low byte: 255 is red, and 65535, or 0x00FFFF, is red plus green,
    // which gives yellow.
    EXPECT_EQ(std::tuple(line.InStyle, line.IsLeftMove, line.InSpeed, line.DelayTime, line.WordEffectColor),
              std::tuple(6, 1, 3, 1, 65535));
    EXPECT_EQ(std::tuple(line.BackColor, line.OutStyle, line.OutSpeed, line.WordEffect), std::tuple(0, 0, 0, 0));

    const auto digital = std::get<DigitalClockRecord>(NewAreaPayload(4, 1, "a"));
    EXPECT_EQ(TextOf(digital.ShowStrFont_FontName), face);
    EXPECT_EQ(std::tuple(digital.ShowStrFont_FontSize, digital.ShowStrFont_FontColor, digital.DateColor,
                         digital.WeekColor, digital.TimeColor),
              std::tuple(12, 255, 255, 255, 255));
    EXPECT_EQ(std::tuple(digital.IsShowYear, digital.IsShowWeek, digital.IsShowMonth, digital.IsShowDay),
              std::tuple(0, 0, 0, 0));
    // A new digital clock shows the time alone; the date parts and the weekday above start
    // switched off.
    EXPECT_EQ(std::tuple(digital.IsShowHour, digital.IsShowMinite, digital.IsShowSecond, digital.TimeFormat),
              std::tuple(1, 1, 1, 2));

    const auto dial = std::get<ClockAreaParams>(NewAreaPayload(5, 1, "a"));
    EXPECT_EQ(TextOf(dial.ShowStrFont_FontName), face);
    EXPECT_EQ(std::tuple(dial.ShowStrFont_FontSize, dial.ShowStrFont_FontColor, dial.HourMarkColor,
                         dial.HourMarkWidth, dial.MiniteMarkColor, dial.MiniteMarkWidth),
              std::tuple(12, 255, 255, 4, 255, 2));
    EXPECT_EQ(std::tuple(dial.HourPointerColor, dial.MinitePointerColor, dial.SecondPointerColor,
                         dial.HourPointerWidth, dial.MinutePointerWidth, dial.SecondPointerWidth),
              std::tuple(255, 255, 255, 3, 2, 1));

    // Made at 23:30 on 31 December, a timer counts to 23:30 on 1 January.
    const auto timer = std::get<TimerAreaParams>(NewAreaPayload(6, 1, "a"));
    EXPECT_EQ(std::tuple(timer.nYear, timer.nMonth, timer.nDay, timer.nHour, timer.nMinute, timer.nSecond),
              std::tuple(2024, 1, 1, 23, 30, 15));
    EXPECT_EQ(std::tuple(timer.IsShowDay, timer.IsShowHour, timer.IsShowMinute, timer.IsShowSecond),
              std::tuple(1, 0, 0, 0));
    EXPECT_EQ(std::tuple(timer.TimeStrColor, timer.ShowStrFont_FontSize, timer.ShowStrFont_FontColor),
              std::tuple(255, 12, 255));
    EXPECT_EQ(TextOf(timer.ShowStrFont_FontName), face);

    const auto sensor = std::get<SensorAreaParams>(NewAreaPayload(8, 1, "a"));
    EXPECT_EQ(TextOf(sensor.ShowFont_FontName), face);
    EXPECT_EQ(std::tuple(sensor.ShowFont_FontSize, sensor.ShowFont_FontColor, sensor.ShowStrColor,
                         sensor.UnitColor, sensor.WarningColor, sensor.AlterValue),
              std::tuple(12, 255, 255, 255, 255, 0.0f));

    const auto neima = std::get<NeiMaRecord>(NewAreaPayload(9, 1, "a"));
    EXPECT_TRUE(IsGuid(TextOf(neima.guid)));
    EXPECT_EQ(std::tuple(neima.FontSize, neima.FontColor, neima.InStyle, neima.PlaySpeed, neima.DelayTime),
              std::tuple(0, 255, 0, 3, 3));

    const auto voice = std::get<orvane::VoiceAreaParams>(NewAreaPayload(10, 1, "Voice1"));
    EXPECT_EQ(voice, (orvane::VoiceAreaParams{"Voice1", 1, 1}));

    // The dynamic area takes 宋体 whatever the language.
    const auto dynamic = std::get<DynamicAreaParams>(NewAreaPayload(11, 4, "a"));
    EXPECT_EQ(TextOf(dynamic.FontProp_FontName), "宋体");
    // The second argument, 4, becomes the Id of a dynamic area.
    EXPECT_EQ(std::tuple(dynamic.FontProp_FontSize, dynamic.FontProp_FontColor, dynamic.Id, dynamic.nAlign),
              std::tuple(12, 255, 4, 0));
  }
  // The kind number is also the payload's index in the variant, so moving or inserting an
  // alternative would shift the kinds after it.
  for (int kind : {2, 3, 7}) EXPECT_EQ(NewAreaPayload(kind, 1, "a").index(), static_cast<size_t>(kind));
  // Kinds outside 1 to 11 fall back to the first alternative, at index 0, and do not fail.
  for (int kind : {0, 12, -1}) EXPECT_EQ(NewAreaPayload(kind, 1, "a").index(), 0u);
  // Two new areas never share a text file.
  EXPECT_NE(TextOf(std::get<SingleLineRecord>(NewAreaPayload(1, 1, "a")).guid),
            TextOf(std::get<SingleLineRecord>(NewAreaPayload(1, 1, "a")).guid));
}

// The embedded name depends on value and list, the own name on the value alone. In an area, 3
// gives ".kxg" and the other values ".rtf"; in a logo only 1 gives a name.
TEST(ImageWordAddType, FilesPerValueAndList) {
  struct Case {
    int32_t addType;
    const char* embeddedInArea;
    const char* embeddedInLogo;
    const char* own;
  } cases[] = {
      {1, ".rtf", ".rtf", ".rtf"},  // rich text in both lists
      {2, ".rtf", "", ".rtf"},      // single-line text in an area; a file in a logo
      {3, ".kxg", "", ".kxg"},      // a table
      {4, ".rtf", "", ".rtf"},      // static text
      {0, ".rtf", "", ""},          // files: nothing of their own, an area embeds its ".rtf" name all the same
      {5, ".rtf", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EmbeddedFileExtension(c.addType, ImageWordList::Area), c.embeddedInArea) << c.addType;
    EXPECT_EQ(EmbeddedFileExtension(c.addType, ImageWordList::Logo), c.embeddedInLogo) << c.addType;
    EXPECT_EQ(OwnFileExtension(c.addType), c.own) << c.addType;
  }
}

TEST(TextField, CutToCapacity) {
  // Five units hold four of text and the terminator. An emoji takes two units: "abc" plus one
  // needs five and loses the whole pair, while "ab" plus one needs four and fits.
  char16_t field[5];
  // Filled with a visible character, so that units SetText leaves untouched are found even in the
  // first case, the empty text.
  std::fill(std::begin(field), std::end(field), u'#');
  struct Case {
    QString text, want;
  } cases[] = {
      {"", ""},
      {"abcd", "abcd"},
      {"abcdef", "abcd"},
      {QString::fromUtf16(u"abc\U0001F600"), QString::fromUtf16(u"abc")},  // never half a pair
      {QString::fromUtf16(u"ab\U0001F600"), QString::fromUtf16(u"ab\U0001F600")},
  };
  for (const Case& c : cases) {
    SetText(field, c.text);
    EXPECT_EQ(TextOf(field), c.want);
    // The rest of the field must be zeroed, not just ended. The field is reused: after "abcd", the
    // shorter "abc" would otherwise leave old text behind. size() counts UTF-16 units, so it
    // matches the array index.
    for (size_t i = static_cast<size_t>(c.want.size()); i < 5; ++i) EXPECT_EQ(field[i], u'\0');
  }
  // SetText never leaves a field like this one, but TextOf still has to stop at the end of the
  // array and not look for a terminator beyond it.
  const char16_t full[3] = {u'a', u'b', u'c'};  // no terminator: the whole array
  EXPECT_EQ(TextOf(full), "abc");
}

}  // namespace
}  // namespace orvane_test
