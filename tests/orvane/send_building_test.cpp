// Program building: the library calls made for a screen's programs, recorded
// through the call table and compared with logs worked out by hand, and
// what does not reach the program set reported in the refusal list.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "fixture.h"
#include "model/project.h"
#include "send/kx_calls.h"
#include "send/program_building.h"
#include "send_support.h"

namespace orvane_test {
namespace {

using namespace orvane;
using Log = std::vector<std::string>;

// The recorder's state: the calls made and the codes that calls answer.
std::vector<std::string> g_log;
// Maps a call's name to the code it answers. A name not in the map answers 0, and an entry applies
// to every call of that name until it is removed.
std::map<std::string, int> g_failures;
// The program folder with its closing slash. Paths below it are logged with "~/" in its place, so
// the expected logs do not depend on where the test runs; while it is empty nothing is shortened.
std::string g_home;

// A null pointer is logged as null, which keeps it apart from an empty string.
std::string Text(const kxchar* s) {
  if (!s) return "null";
  std::string out = QString::fromStdU16String(s).toStdString();
  if (!g_home.empty() && out.compare(0, g_home.size(), g_home) == 0) out = "~/" + out.substr(g_home.size());
  return out;
}
// Logs x, y, width and height, whereas the tests pass left, top, right and bottom to AddArea: 10,
// 0, 110, 32 appears as [10,0,100,32].
std::string Rect(const AreaRect* r) {
  return r ? "[" + std::to_string(r->x) + "," + std::to_string(r->y) + "," + std::to_string(r->width) + "," +
                 std::to_string(r->height) + "]"
           : "null";
}
// Joins the values with commas, numbers through to_string and the rest as text, so 2, 0 and "x"
// give 2,0,x. The comma is left out while the result is still empty, so a first value must not be
// an empty string; texts that can be empty are passed in quotes.
template <class... T>
std::string Args(const T&... v) {
  std::string out;
  ((out += (out.empty() ? "" : ",") +
           [](const auto& x) {
             if constexpr (std::is_arithmetic_v<std::decay_t<decltype(x)>>)
               return std::to_string(x);
             else
               return std::string(x);
           }(v)),
   ...);
  return out;
}
// The order in the logs is entry effect, exit effect, speed, delay.
std::string Play(const ItemPlayParams* p) {
  return "{" + Args(p->entryEffect, p->exitEffect, p->speed, p->delayTime) + "}";
}
// The call is logged before its answer is looked up, so a call that is made to fail still appears
// in the log.
int Record(const std::string& name, const std::string& args) {
  g_log.push_back(name + "(" + args + ")");
  const auto f = g_failures.find(name);
  return f == g_failures.end() ? 0 : f->second;
}

// A recognisable non-null handle that points to no object. The recorders ignore the set they are
// given, so it is only ever compared and must not reach the library.
ProgramSet* const kSet = reinterpret_cast<ProgramSet*>(uintptr_t{0x5E7});

// Fills the call table with functions that write their arguments to the log and answer from
// g_failures. They capture nothing and work through the globals above, so the log has to be
// cleared between builds. Where a parameter block is left out of the log, the tests check only the
// area's number and place.
KxCalls RecordingCalls() {
  KxCalls k;
  k.CreateProgramEx = [](int w, int h, int colour, int flavour, const kxchar* name, int regen, int virt) {
    // Creation answers with a handle and not a code, so a code set for it is turned into a null
    // handle.
    return Record("CreateProgramEx", Args(w, h, colour, flavour, Text(name), regen, virt)) ? nullptr : kSet;
  };
  k.AddProgram = [](ProgramSet*, int n, int time, int loops) { return Record("AddProgram", Args(n, time, loops)); };
  k.SetProgramTime = [](ProgramSet*, int n, const ProgramSchedule* s) {
    // Reads the schedule as 14 ints in a row from scheduleFlags on: flags, week days, six numbers
    // for the start and six for the end. This holds only while the struct keeps that order with
    // nothing in between.
    const int* v = &s->scheduleFlags;
    std::string all;
    for (int i = 0; i < 14; ++i) all += (i ? "," : "") + std::to_string(v[i]);
    return Record("SetProgramTime", Args(n, all));
  };
  k.AddWaterBorder = [](ProgramSet*, int n, int a, const AreaRect* r, const WaterBorderParams* p) {
    return Record(
        "AddWaterBorder",
        Args(n, a, Rect(r),
             "{" + Args(p->source, p->BorderType, p->BorderValue, p->BorderColor, p->BorderStyle, p->speed) + "}"));
  };
  k.AddImageTextArea = [](ProgramSet*, int n, int a, const AreaRect* r, int layer) {
    return Record("AddImageTextArea", Args(n, a, Rect(r), layer));
  };
  k.AddImageTextAreaDataFromFile = [](ProgramSet*, int n, int a, const kxchar* path, const ItemPlayParams* p) {
    return Record("AddImageTextAreaDataFromFile", Args(n, a, Text(path), Play(p)));
  };
  k.AddImageTextAreaDataFromFileEx = [](ProgramSet*, int n, int a, const kxchar* path, const ItemPlayParams* p,
                                        int tile) {
    return Record("AddImageTextAreaDataFromFileEx", Args(n, a, Text(path), Play(p), tile));
  };
  k.AddSimpleBackToImageTextArea = [](ProgramSet*, int n, int a, int pattern, int style, int colour, int speed,
                                      int repeat) {
    return Record("AddSimpleBackToImageTextArea", Args(n, a, pattern, style, colour, speed, repeat));
  };
  k.AddDigitalClockArea = [](ProgramSet*, int n, int a, const AreaRect* r, const DigitalClockParams* p) {
    // DateFormat is logged because the builder translates it; the other settings are not compared.
    return Record("AddDigitalClockArea", Args(n, a, Rect(r), "DateFormat " + std::to_string(p->DateFormat)));
  };
  k.AddClockArea = [](ProgramSet*, int n, int a, const AreaRect* r, const ClockAreaParams*) {
    return Record("AddClockArea", Args(n, a, Rect(r)));
  };
  k.AddTimeArea = [](ProgramSet*, int n, int a, const AreaRect* r, const TimerAreaParams*) {
    return Record("AddTimeArea", Args(n, a, Rect(r)));
  };
  k.AddTemperatureArea = [](ProgramSet*, int n, int a, const AreaRect* r, const SensorAreaParams*) {
    return Record("AddTemperatureArea", Args(n, a, Rect(r)));
  };
  k.AddNeiMaArea = [](ProgramSet*, int n, int a, const AreaRect* r, const kxchar* text, int pixels, int colour,
                      const NeiMaParams* p) {
    // The quotes make an empty text visible as "".
    return Record("AddNeiMaArea", Args(n, a, Rect(r), "\"" + Text(text) + "\"", pixels, colour,
                                       "{" + Args(p->InStyle, p->OutStyle, p->PlaySpeed, p->DelayTime) + "}"));
  };
  k.AddVoiceArea = [](ProgramSet*, int n, int a, const ::VoiceAreaParams* p) {
    return Record("AddVoiceArea", Args(n, a, "\"" + Text(p->VoiceStr) + "\"", p->DelayTime, p->PlayCount));
  };
  k.AddDynamicArea = [](ProgramSet*, int n, int a, const AreaRect* r, const DynamicAreaParams*) {
    return Record("AddDynamicArea", Args(n, a, Rect(r)));
  };
  return k;
}

const std::string kScreenGuid = "5A0F5C3E-1B2C-4D5E-8F90-A1B2C3D4E5F6";
// The creation call expected for the default test screen: 512 by 32, colour 4, not virtual. It is
// built from kScreenGuid and so has to be defined after it.
const std::string kCreate = "CreateProgramEx(512,32,4,0," + kScreenGuid + ",1,0)";

// Puts the recorder in place of the library's calls for each test. A test fills a TestScreen,
// Build turns it into a log, and the log is compared as a whole, so that a missing, extra or
// misplaced call shows up.
class ProgramBuildingTest : public OrvaneTest {
 protected:
  void SetUp() override {
    OrvaneTest::SetUp();
    g_log.clear();
    g_failures.clear();
    // Read after the base class has set up, so that the prefix is the test's own program folder.
    g_home = GetAppFolder().toStdString();
    Kx() = RecordingCalls();
  }
  void TearDown() override {
    // Takes the recorder out again, so that later tests do not run against it.
    ResetKx();
    OrvaneTest::TearDown();
  }
  // The calls after the set's creation and the first program's AddProgram.
  static Log AfterProgram(const Log& log) { return log.size() > 2 ? Log(log.begin() + 2, log.end()) : Log{}; }
  // Clears the log first, so a test can build several screens. It expects the marker handle back,
  // so a test in which creation fails calls BuildProgramData itself.
  Log Build(TestScreen& s, BuildRefusals* refusals = nullptr) {
    g_log.clear();
    EXPECT_EQ(BuildProgramData(s.gathered, 0, refusals), kSet);
    return g_log;
  }
  // Where the builder is expected to look for content kept under a GUID, in the shortened form of
  // the log.
  std::string Pak(const QString& guid) const { return "~/Temp/" + guid.toStdString() + ".pak"; }
};

// Route 253 doubles the screen from 512 by 32 to 1024 by 64, sets the colour to 1 and the last
// argument to 1. The area doubles with it, from [10,0,100,32] to [20,0,200,64]; route 8 leaves
// both as they are.
TEST_F(ProgramBuildingTest, RouteTwoFiftyThreeDoublesEverythingInSingleColour) {
  struct Case {
    int route;
    std::string create, area;
  } cases[] = {
      {253, "CreateProgramEx(1024,64,1,0," + kScreenGuid + ",1,1)", "AddImageTextArea(2,2,[20,0,200,64],1)"},
      {8, kCreate, "AddImageTextArea(2,2,[10,0,100,32],1)"},
  };
  for (const Case& c : cases) {
    TestScreen s;
    s.screen.RouteValue = c.route;
    SetText(PayloadOf<SingleLineRecord>(s.AddArea(AREA_TYPE_SINGLE_LINE, 10, 0, 110, 32)).guid, TestGuid(1));
    const Log log = Build(s);
    // Creation, program, area and its content. The size is asserted because the indexes below rely
    // on it.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], c.create);
    EXPECT_EQ(log[2], c.area);
  }
}

TEST_F(ProgramBuildingTest, OnlyCheckedProgramsTakeNumbersFromTwo) {
  Project project;
  AddDefaultScreen(project);
  project.AddProgram();
  project.AddProgram();
  ScreenRecord& screen = project.screens().front();
  ProjectItem* middle = screen.TreeItem->child(1);
  project.SetChecked(middle, false);
  // Loop counts 10, 11 and 12 identify the programs in the log, whatever numbers they are given.
  for (int i = 0; i < 3; ++i) screen.TreeItem->child(i)->data.program()->LoopCount = 10 + i;
  // Cleared after the changes above, so that a 1 later can come only from collecting the programs.
  screen.IsModified = 0;

  ScreenPrograms all;
  // With 1 as the last argument unchecked programs are collected too, so all three arrive, and the
  // middle one has its check mark stored as 0.
  CollectCheckedPrograms(screen, all, 1);
  ASSERT_EQ(all.programs.size(), 3u);
  EXPECT_EQ(middle->data.program()->ProgramCheck, 0);
  EXPECT_EQ(screen.IsModified, 1) << "a check box that changed marks the screen";
  Log programs;
  BuildProgramData(all, 0);
  // Keeps the program calls only, as the areas between them do not matter here.
  for (const std::string& call : g_log)
    if (call.rfind("AddProgram", 0) == 0) programs.push_back(call);
  // The middle program, with loop count 11, is left out and uses up no number: the third program
  // gets 3, not 4.
  EXPECT_EQ(programs, (Log{"AddProgram(2,0,10)", "AddProgram(3,0,12)"}));

  ScreenPrograms checked;
  // With 0 as the last argument the unchecked program is not collected at all.
  CollectCheckedPrograms(screen, checked, 0);
  EXPECT_EQ(checked.programs.size(), 2u);
  EXPECT_EQ(checked.programs.front().areas.size(), 1u) << "the first program has its first area";
}

// Follows the numbering through one program. The program's border is 1 and areas start at 2; an
// area's own border, its content and its background each take the next number. The first area
// therefore uses 2, 3 and 4, the clock 5 and the dynamic area 6.
TEST_F(ProgramBuildingTest, BordersBackgroundsAndNumbers) {
  TestScreen s;
  ProgramRecord& p = s.AddProgram();
  p.IsUseBorder = 1;
  p.BorderType = 1;
  p.BorderValue = 7;
  p.BorderColor = 0xFF;
  p.BorderStyle = 2;
  p.BorderSpeed = 16;
  AreaRecord& first = s.AddArea(AREA_TYPE_TIME, 0, 0, 64, 32);
  first.IsUseBorder = 1;
  // The content and the background are moved in by the border on each side: 64 by 32 with a border
  // of 2 leaves [2,2,60,28].
  first.BorderWidth = 2;
  // Border speeds go through the speed table as well: 31 becomes 200 here and the program's 16
  // becomes 18.
  first.BorderSpeed = 31;
  first.IsUseBack = 1;
  BackgroundItem simple;
  simple.FileType = 10;
  simple.BackVaule = 3;
  simple.PictureIndex = 4;
  simple.BackColor = -1;
  // The background's speed is passed on one higher, as 6.
  simple.Speed = 5;
  first.BackgroundItems.push_back(simple);
  s.AddArea(AREA_TYPE_CLOCK, 64, 0, 128, 32).IsUseBack = 1;  // an empty background list takes no number
  s.AddArea(AREA_TYPE_DYNAMIC, 128, 0, 192, 32);
  EXPECT_EQ(AfterProgram(Build(s)), (Log{
                                        "AddWaterBorder(2,1,[0,0,512,32],{0,1,7,255,2,18})",
                                        "AddWaterBorder(2,2,[0,0,64,32],{0,0,0,0,0,200})",
                                        "AddTimeArea(2,3,[2,2,60,28])",
                                        "AddImageTextArea(2,4,[2,2,60,28],0)",
                                        "AddSimpleBackToImageTextArea(2,4,3,4,-1,6,1)",
                                        "AddClockArea(2,5,[64,0,64,32])",
                                        "AddDynamicArea(2,6,[128,0,64,32])",
                                    }));
}

// The first program stops by count, so its play time is passed as 0 with 3 loops. The second has
// stop type 1 and passes its 30 together with 4 loops.
TEST_F(ProgramBuildingTest, PlayModeAndSchedule) {
  TestScreen s;
  ProgramRecord& count = s.AddProgram();
  count.LoopCount = 3;
  // An area goes to the program added last, so the clock belongs to program 2, and the second
  // program stays empty but is still built.
  s.AddArea(AREA_TYPE_CLOCK, 0, 0, 64, 32);
  ProgramRecord& timed = s.AddProgram();
  timed.StopType = 1;
  timed.PlayTime = 30;
  timed.LoopCount = 4;
  timed.IsProgramTiming = 1;
  timed.IsWeek = 1;
  timed.IsTime = 1;
  // Appears in the schedule as 85, after the 6 that stands for week and time both being on.
  timed.WeekVaule = 0x55;
  timed.StartYear = 2026, timed.StartMonth = 1, timed.StartDay = 2;
  timed.StartHour = 6, timed.StartMinute = 7, timed.StartSecond = 8;
  timed.EndYear = 2027, timed.EndMonth = 3, timed.EndDay = 4;
  timed.EndHour = 21, timed.EndMinute = 22, timed.EndSecond = 23;
  const Log log = Build(s);
  EXPECT_EQ(log, (Log{kCreate, "AddProgram(2,0,3)", "AddClockArea(2,2,[0,0,64,32])", "AddProgram(3,30,4)",
                      "SetProgramTime(3,6,85,2026,1,2,6,7,8,2027,3,4,21,22,23)"}));
}

// One area of each kind with settings that differ, so that the log shows which are passed on,
// translated or dropped. Areas are numbered from 2 in the order they are added.
TEST_F(ProgramBuildingTest, ContentOfEachKind) {
  TestScreen s;
  auto& single = PayloadOf<SingleLineRecord>(s.AddArea(AREA_TYPE_SINGLE_LINE, 0, 0, 8, 8));
  SetText(single.guid, TestGuid(1));
  // Logged as {97,0,18,5}: effect and speed are translated through their tables and the delay is
  // passed as it is.
  single.InStyle = 6, single.InSpeed = 16, single.DelayTime = 5;
  auto& pictures = PayloadOf<std::list<ImageWordItem>>(s.AddArea(AREA_TYPE_IMAGE_WORD, 8, 0, 16, 8));
  pictures.resize(2);
  // A picture is handed over by its own path, while the table after it is looked up as a .pak file
  // by its GUID.
  pictures.front().FileType = MEDIA_PICTURE;
  SetText(pictures.front().FileName, u"/pictures/a.png");
  pictures.front().InStyle = 17;
  pictures.front().DelayTime = 2;
  pictures.back().AddType = ADD_TYPE_TABLE;
  SetText(pictures.back().guid, TestGuid(2));
  pictures.back().InStyle = 38, pictures.back().InSpeed = 31;
  auto& words = PayloadOf<std::list<FlashWordItem>>(s.AddArea(AREA_TYPE_FLASH_WORD, 16, 0, 24, 8));
  words.resize(1);
  SetText(words.front().guid, TestGuid(3));
  // Flash words get the fixed effect 93, the speed plus one and a delay of 0, so the 9 must not
  // appear in the log.
  words.front().Speed = 2, words.front().DelayTime = 9;
  AreaRecord& clockArea = s.AddArea(AREA_TYPE_DIGITAL_CLOCK, 24, 0, 32, 8);
  // Handed to the library as 3, while the project's own value has to stay 8, which the last check
  // confirms.
  PayloadOf<DigitalClockRecord>(clockArea).DateFormat = 8;
  AreaRecord& files = s.AddArea(AREA_TYPE_FILE, 32, 0, 40, 8);
  // Puts the area on layer 0, where the other image areas of this test are on layer 1.
  files.IsBack = 1;
  auto& items = PayloadOf<std::list<FileItem>>(files);
  items.resize(4);
  auto it = items.begin();
  // A video passes its effect and speed untranslated, 2 and 9, and its delay of 7 as 0.
  it->FileType = MEDIA_VIDEO, SetText(it->FilePath, u"/v.mp4"), it->InStyle = 2, it->InSpeed = 9, it->DelayTime = 7;
  ++it;
  // Found by its GUID and not by a path, with the fixed effect 93, speed 1 + 1 = 2 and its own
  // delay.
  it->FileType = MEDIA_FLASH, SetText(it->Guid, TestGuid(4)), it->InSpeed = 1, it->DelayTime = 3;
  ++it;
  // A GIF also gets effect 93, so its own style 5 is not used, and speed 3 becomes 4.
  it->FileType = MEDIA_GIF, SetText(it->FilePath, u"/g.gif"), it->InStyle = 5, it->InSpeed = 3, it->DelayTime = 4;
  ++it;
  it->FileType = MEDIA_PICTURE, SetText(it->FilePath, u"/p.bmp"), it->InStyle = 4, it->InSpeed = 0, it->DelayTime = 6;
  s.AddArea(AREA_TYPE_TEMPERATURE, 40, 0, 48, 8);
  // A voice area has no place on the screen, and its call takes no rectangle. The namespace is
  // written out because the library has a global type of the same name.
  PayloadOf<orvane::VoiceAreaParams>(s.AddArea(AREA_TYPE_VOICE, -100, -100, -100, -100)) = {QStringLiteral("hi"), 2, 3};
  s.AddArea(0, 48, 0, 56, 8);  // no kind: no content, but its number
  s.AddArea(AREA_TYPE_DYNAMIC, 56, 0, 64, 8);

  EXPECT_EQ(AfterProgram(Build(s)), (Log{
                                        "AddImageTextArea(2,2,[0,0,8,8],1)",
                                        "AddImageTextAreaDataFromFile(2,2," + Pak(TestGuid(1)) + ",{97,0,18,5})",
                                        "AddImageTextArea(2,3,[8,0,8,8],1)",
                                        "AddImageTextAreaDataFromFile(2,3,/pictures/a.png,{61,0,1,2})",
                                        "AddImageTextAreaDataFromFile(2,3," + Pak(TestGuid(2)) + ",{31,0,200,0})",
                                        "AddImageTextArea(2,4,[16,0,8,8],1)",
                                        "AddImageTextAreaDataFromFile(2,4," + Pak(TestGuid(3)) + ",{93,0,3,0})",
                                        "AddDigitalClockArea(2,5,[24,0,8,8],DateFormat 3)",
                                        "AddImageTextArea(2,6,[32,0,8,8],0)",
                                        "AddImageTextAreaDataFromFile(2,6,/v.mp4,{2,0,9,0})",
                                        "AddImageTextAreaDataFromFile(2,6," + Pak(TestGuid(4)) + ",{93,0,2,3})",
                                        "AddImageTextAreaDataFromFile(2,6,/g.gif,{93,0,4,4})",
                                        "AddImageTextAreaDataFromFile(2,6,/p.bmp,{3,0,1,6})",
                                        "AddTemperatureArea(2,7,[40,0,8,8])",
                                        "AddVoiceArea(2,8,\"hi\",2,3)",
                                        "AddDynamicArea(2,10,[56,0,8,8])",
                                    }));
  EXPECT_EQ(PayloadOf<DigitalClockRecord>(clockArea).DateFormat, 8) << "the project keeps the Persian date";
}

// Within the tables neither code follows a simple formula: speed 6 gives 7, but 16 gives 18 and 31
// gives 200. Outside them an effect falls back to 1 on both sides, while a speed is held at the
// nearer end, 1 below and 200 above. The int32_t limits check that no value is used as an index
// before its range is tested.
TEST_F(ProgramBuildingTest, EffectAndSpeedCodesStayInsideTheirTables) {
  struct Case {
    int32_t value;
    int effect, speed;
  } cases[] = {{0, 1, 1},     {6, 97, 7},   {17, 61, 20}, {38, 31, 200},     {16, 17, 18},
               {31, 24, 200}, {39, 1, 200}, {-5, 1, 1},   {INT32_MIN, 1, 1}, {INT32_MAX, 1, 200}};
  for (const Case& c : cases) {
    EXPECT_EQ(EffectCode(c.value), c.effect) << c.value;
    EXPECT_EQ(SpeedCode(c.value), c.speed) << c.value;
  }
}

TEST_F(ProgramBuildingTest, InternalCodeTextAndItsPixelSize) {
  // Font sizes 0, 1 and 2 mean 16, 24 and 32 pixels, and 7 falls back to 16. The text is UTF-16
  // with a byte order mark. A file cut in the middle of a character, or in the mark itself, is
  // reported but still added with what could be read; without a file there is no call at all. The
  // literals are split after \xFE so that the A is not read as part of the hex escape.
  struct Case {
    int32_t fontSize;
    QByteArray file;  // the bytes of the ".txt" file; empty: no file
    std::string added;
    int refusal;  // 0: none
  } cases[] = {
      {0,
       QByteArray("\xFF\xFE"
                  "A\0B\0",
                  6),
       "\"AB\",16", 0},
      {1,
       QByteArray("\xFF\xFE"
                  "A\0",
                  4),
       "\"A\",24", 0},
      {2, QByteArray("\xFF\xFE", 2), "\"\",32", 0},
      {7,
       QByteArray("\xFF\xFE"
                  "A\0B",
                  5),
       "\"A\",16", KX_ERR_OPEN_FILE},
      {0, QByteArray("\xFF", 1), "\"\",16", KX_ERR_OPEN_FILE},
      {0, QByteArray(), "", KX_ERR_FILE_NOT_FOUND},
  };
  QDir().mkpath(Home() + "UserData");
  for (const Case& c : cases) {
    TestScreen s;
    auto& r = PayloadOf<NeiMaRecord>(s.AddArea(AREA_TYPE_NEIMA, 0, 0, 64, 16));
    SetText(r.guid, TestGuid(9));
    // Logged as {6,0,3,4}: style 10 becomes 6, speed 2 becomes 3 and the delay stays.
    r.FontSize = c.fontSize, r.FontColor = 255, r.InStyle = 10, r.PlaySpeed = 2, r.DelayTime = 4;
    const QString txt = Home() + "UserData/" + TestGuid(9) + ".txt";
    // The cases share one GUID, so the file of the case before has to go, or the case without a
    // file would find it.
    QFile::remove(txt);
    // The block also closes the file at its end, so its bytes are written before the build reads
    // them.
    if (!c.file.isEmpty()) {
      QFile f(txt);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.file);
    }
    BuildRefusals refusals;
    const Log log = AfterProgram(Build(s, &refusals));
    if (c.added.empty())
      EXPECT_TRUE(log.empty());
    else
      EXPECT_EQ(log, Log{"AddNeiMaArea(2,2,[0,0,64,16]," + c.added + ",255,{6,0,3,4})"});
    // Program 2, area 2: the number is given in the report even when the area could not be added.
    if (c.refusal)
      EXPECT_EQ(refusals, (BuildRefusals{{2, 2, "KX_AddNeiMaArea", c.refusal}})) << c.file.size();
    else
      EXPECT_TRUE(refusals.empty());
  }
}

// Kind 9 uses the GIF numbered value + 1, so 48 is 49.gif; kind 11 uses value + 11, so 0 is
// 11.gif. Past their ranges, at 49 and 20, both go by the GUID instead, as kinds 8 and 2 do. Kinds
// 1, 3 and 4 use the stored path, each with its own mix of effect, speed and delay. Kind 6 adds
// nothing, yet its background area is still made.
TEST_F(ProgramBuildingTest, NumberedAndBuiltInBackgrounds) {
  struct Case {
    int32_t kind, value;
    std::string added;  // after the background area
    std::string path;   // the entry's FilePath afterwards
  } cases[] = {
      {9, 48, "AddImageTextAreaDataFromFileEx(2,3,~/data/gifback/49.gif,{93,0,5,0},1)", "data/gifback/49.gif"},
      {9, 49, "AddImageTextAreaDataFromFile(2,3," + Pak(TestGuid(5)) + ",{93,0,5,8})", "/old"},
      {11, 0, "AddImageTextAreaDataFromFileEx(2,3,~/data/gifback/11.gif,{93,0,5,0},1)", "data/gifback/11.gif"},
      {11, 20, "AddImageTextAreaDataFromFile(2,3," + Pak(TestGuid(5)) + ",{93,0,5,8})", "/old"},
      {8, 1, "AddImageTextAreaDataFromFile(2,3," + Pak(TestGuid(5)) + ",{93,0,5,8})", "/old"},
      {2, 1, "AddImageTextAreaDataFromFile(2,3," + Pak(TestGuid(5)) + ",{93,0,5,8})", "/old"},
      {1, 1, "AddImageTextAreaDataFromFile(2,3,/old,{93,0,4,0})", "/old"},
      {3, 1, "AddImageTextAreaDataFromFile(2,3,/old,{93,0,5,0})", "/old"},
      {4, 1, "AddImageTextAreaDataFromFile(2,3,/old,{1,0,5,8})", "/old"},
      {6, 1, "", "/old"},
  };
  for (const Case& c : cases) {
    TestScreen s;
    AreaRecord& a = s.AddArea(AREA_TYPE_CLOCK, 0, 0, 64, 32);
    a.IsUseBack = 1;
    BackgroundItem b;
    // Speed 4 is logged as 5 except for kind 1, which passes it unchanged. The draw type is the
    // last argument of the GIF calls.
    b.FileType = c.kind, b.BackVaule = c.value, b.Speed = 4, b.DelayTime = 8, b.DrawType = 1;
    SetText(b.guid, TestGuid(5));
    SetText(b.FilePath, u"/old");
    a.BackgroundItems.push_back(b);
    Log expected{"AddClockArea(2,2,[0,0,64,32])", "AddImageTextArea(2,3,[0,0,64,32],0)"};
    if (!c.added.empty()) expected.push_back(c.added);
    EXPECT_EQ(AfterProgram(Build(s)), expected) << c.kind << " " << c.value;
    // Building also changes the project here: for a numbered GIF the entry's path is replaced with
    // the file that was used, and otherwise it is kept.
    const QString path = TextOf(a.BackgroundItems.front().FilePath);
    // A leading slash marks a path to compare as it stands; the others are below the program
    // folder.
    EXPECT_EQ(path, c.path.front() == '/' ? QString::fromStdString(c.path) : Home() + QString::fromStdString(c.path));
  }
}

// Gives most areas a different reason to be refused and checks that the build goes on after each
// one. A refused part keeps its number, so the areas after it are numbered as if it had succeeded.
TEST_F(ProgramBuildingTest, WhatCannotBeHandedOverIsReportedAndTheRestBuilt) {
  TestScreen s;
  AreaRecord& text = s.AddArea(AREA_TYPE_SINGLE_LINE, 0, 0, 64, 32);
  // A GUID that would lead out of its folder. The area is made, but no content call follows, only
  // a report.
  SetText(PayloadOf<SingleLineRecord>(text).guid, u"../x");
  AreaRecord& back = s.AddArea(AREA_TYPE_CLOCK, 64, 0, 128, 32);
  back.IsUseBack = 1;
  BackgroundItem outside;
  outside.FileType = 11;
  // No GIF is handed over for this value; the background area 4 stays without content and is
  // reported.
  outside.BackVaule = 38;
  back.BackgroundItems.push_back(outside);
  AreaRecord& neiMa = s.AddArea(AREA_TYPE_NEIMA, 128, 0, 192, 32);
  SetText(PayloadOf<NeiMaRecord>(neiMa).guid, TestGuid(6));  // no ".txt"
  AreaRecord& wide = s.AddArea(AREA_TYPE_CLOCK, 192, 0, 256, 32);
  wide.IsUseBorder = 1;
  // Wider than the area itself. The content moves by 100 to [292,100], and its size, which would
  // be 64 - 200 and 32 - 200, is held at 1 by 1.
  wide.BorderWidth = 100;
  // The file exists on purpose: if the GUID were followed, the text would be found. The refusal
  // must therefore be for the name, an invalid argument and not a missing file.
  WriteFile("x.txt", std::string("\xFF\xFE"
                                 "A\0",
                                 4));  // where "UserData/../x.txt" would lead
  SetText(PayloadOf<NeiMaRecord>(s.AddArea(AREA_TYPE_NEIMA, 256, 0, 320, 32)).guid, u"../x");
  AreaRecord& effect = s.AddArea(AREA_TYPE_SINGLE_LINE, 320, 0, 384, 32);
  SetText(PayloadOf<SingleLineRecord>(effect).guid, TestGuid(7));
  // An effect out of range is no reason to refuse; it is replaced with 1 and the content is handed
  // over.
  PayloadOf<SingleLineRecord>(effect).InStyle = -5;
  // Applies to both clock areas, so 3 and 7 are each logged and reported, and the background after
  // the first is still made.
  g_failures["AddClockArea"] = KX_ERR_OUT_OF_RANGE;

  BuildRefusals refusals;
  EXPECT_EQ(AfterProgram(Build(s, &refusals)),
            (Log{
                "AddImageTextArea(2,2,[0,0,64,32],1)",
                "AddClockArea(2,3,[64,0,64,32])",
                "AddImageTextArea(2,4,[64,0,64,32],0)",
                "AddWaterBorder(2,6,[192,0,64,32],{0,0,0,0,0,1})",
                "AddClockArea(2,7,[292,100,1,1])",
                "AddImageTextArea(2,9,[320,0,64,32],1)",
                "AddImageTextAreaDataFromFile(2,9," + Pak(TestGuid(7)) + ",{1,0,1,0})",
            }));
  // In the order of building, each with the program, the number, the library call concerned and
  // the code.
  EXPECT_EQ(refusals, (BuildRefusals{
                          {2, 2, "KX_AddImageTextAreaDataFromFile", KX_ERR_INVALID_ARGUMENT},
                          {2, 3, "KX_AddClockArea", KX_ERR_OUT_OF_RANGE},
                          {2, 4, "KX_AddImageTextAreaDataFromFileEx", KX_ERR_INVALID_ARGUMENT},
                          {2, 5, "KX_AddNeiMaArea", KX_ERR_FILE_NOT_FOUND},
                          {2, 7, "KX_AddClockArea", KX_ERR_OUT_OF_RANGE},
                          {2, 8, "KX_AddNeiMaArea", KX_ERR_INVALID_ARGUMENT},
                      }));
}

TEST_F(ProgramBuildingTest, AGifBackgroundPathLongerThanItsFieldIsReported) {
  // A program folder so deep that "data/gifback/49.gif" no longer fits 259 characters.
  const QString deep = Home() + QString(120, u'd') + u'/' + QString(120, u'e');
  ASSERT_TRUE(QDir().mkpath(deep));
  test_support::ScopedEnv home("ORVANE_HOME", deep.toStdString());
  // The program folder has just changed, so the prefix for the log is read again.
  g_home = GetAppFolder().toStdString();
  TestScreen s;
  AreaRecord& a = s.AddArea(AREA_TYPE_CLOCK, 0, 0, 64, 32);
  a.IsUseBack = 1;
  BackgroundItem gif;
  gif.FileType = 9;
  gif.BackVaule = 48;
  SetText(gif.FilePath, u"/old");
  a.BackgroundItems.push_back(gif);
  BuildRefusals refusals;
  EXPECT_EQ(AfterProgram(Build(s, &refusals)),
            (Log{"AddClockArea(2,2,[0,0,64,32])", "AddImageTextArea(2,3,[0,0,64,32],0)"}));
  EXPECT_EQ(refusals, (BuildRefusals{{2, 3, "KX_AddImageTextAreaDataFromFileEx", KX_ERR_OUT_OF_RANGE}}));
  // The path is replaced only when the new one fits, so the entry keeps its old value and not a
  // shortened one.
  EXPECT_EQ(TextOf(a.BackgroundItems.front().FilePath), QStringLiteral("/old"));
}

// Calls BuildProgramData directly, because Build expects a handle. Without a set there is no
// program or area to name, so the report carries 0 for both, and the log ends after the creation
// call.
TEST_F(ProgramBuildingTest, ANullSetIsReportedAndNothingElseIsCalled) {
  TestScreen s;
  s.AddArea(AREA_TYPE_CLOCK, 0, 0, 64, 32);
  g_failures["CreateProgramEx"] = 1;
  BuildRefusals refusals;
  EXPECT_EQ(BuildProgramData(s.gathered, 0, &refusals), nullptr);
  EXPECT_EQ(g_log, Log{kCreate});
  EXPECT_EQ(refusals, (BuildRefusals{{0, 0, "KX_CreateProgramEx", KX_ERR_INVALID_HANDLE}}));
}

// With the library itself: a screen named by its GUID is accepted, and a
// clock and a voice area are built without a refusal.
TEST_F(ProgramBuildingTest, WithTheLibraryItself) {
  // Undoes the fixture's recorder, so that the calls below reach the library.
  ResetKx();
  TestScreen s(64, 32, 0);
  s.AddArea(AREA_TYPE_CLOCK, 0, 0, 64, 32);
  PayloadOf<orvane::VoiceAreaParams>(s.AddArea(AREA_TYPE_VOICE, -100, -100, -100, -100)).VoiceStr = "hi";
  BuildRefusals refusals;
  ProgramSet* set = BuildProgramData(s.gathered, 0, &refusals);
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(refusals.empty());
  EXPECT_EQ(KX_IsProgramChanged(set), PROGRAM_CHANGED);
  // The set is a real one here and belongs to the caller, so it is deleted at the end; 1 is the
  // answer for success.
  EXPECT_EQ(KX_DeleteProgram(set), 1);
}

}  // namespace
}  // namespace orvane_test
