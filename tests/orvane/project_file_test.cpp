// The project file: the default project byte for byte, every area kind and
// payload saved and loaded back, the quirks that stored files rely on, and
// failures that must lose nothing.
#include <sys/stat.h>

#include <QFile>
#include <map>
#include <random>

#include "core/gui_routines.h"
#include "project_fixture.h"

namespace orvane_test {
namespace {

// Binary mode keeps CRLF pairs as they are stored, which a byte-for-byte comparison needs. If the
// file cannot be opened the result is an empty string, so the comparison fails instead of passing
// unnoticed.
std::string Golden(const char* name) {
  std::ifstream f(fs::path(ORVANE_SOURCE_DIR) / "tests" / "orvane" / "data" / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The value of the first attribute name="..." after the first element tag.
std::string AttributeOf(const std::string& xml, const std::string& element, const std::string& name) {
  // The space after the name keeps "LED" from matching "<LEDS>". It also means that an element
  // without attributes counts as not found.
  const size_t at = xml.find("<" + element + " ");
  if (at == std::string::npos) return "(no element)";
  // The tag ends at the first '>' after its start, so a raw '>' inside an attribute value would
  // cut it short.
  const size_t end = xml.find('>', at);
  const std::string tag = xml.substr(at, end - at);
  // The leading space makes the whole name match: asking for "No" does not find the end of LedNo.
  const size_t a = tag.find(" " + name + "=\"");
  if (a == std::string::npos) return "(absent)";
  // The 3 stands for the space, the equals sign and the opening quote. For LedIp the value starts
  // 5 + 3 = 8 characters after a.
  const size_t v = a + name.size() + 3;
  return tag.substr(v, tag.find('"', v) - v);
}

class ProjectFile : public ProjectTest {
 protected:
  // The default project as a new project gets it: the default screen with
  // its first program and single-line area (placed at the right edge).
  void BuildDefaultProject() {
    // The record goes into the global list first and its address is taken there. A std::list does
    // not move its elements, so the pointers in nodes_ and in the program stay valid until the
    // list is cleared.
    g_screenList().push_back(DefaultScreenRecord());
    ScreenRecord& screen = g_screenList().back();
    // The GUIDs here and in the payload below are fixed, since the saved file is compared with a
    // stored one byte for byte.
    SetText(screen.guid, u"3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    auto* program = new ProgramRecord(NewProgramRecord(screen, 1, NumberedName("Program", 1)));
    auto* area = new AreaRecord(NewAreaRecord(*program, AREA_TYPE_SINGLE_LINE, 1, 1, NumberedName("Subtitle", 1)));
    // The area is 512 - 448 = 64 wide and ends at column 512.
    area->AreaRect_Left = 448, area->AreaRect_Right = 512, area->AreaRect_Bottom = 32;
    SetText(std::get<SingleLineRecord>(area->Payload).guid, u"6B29FC40-CA47-1067-B31D-00DD010662DA");
    // A failed ASSERT leaves only this helper, not the test that called it. nodes_ then stays
    // empty, because it is filled last.
    ASSERT_TRUE(WriteRtfTemplate(Home() + "UserData/6B29FC40-CA47-1067-B31D-00DD010662DA.rtf"));
    // The 1 is the check state of the node. It is separate from ProgramCheck in the record, and it
    // is the one that gets saved.
    nodes_.push_back({&screen, {{program, 1, {area}}}});
  }
};

TEST_F(ProjectFile, DefaultProjectGolden) {
  BuildDefaultProject();
  ASSERT_EQ(SaveProject(nodes_, Path("default.kxprj")), 1);
  const std::string saved = ReadFile("default.kxprj");
  EXPECT_EQ(saved, Golden("default_project.kxprj"));
  // The address is written as a signed 32-bit number: 4294967296 - 1062731420 = 3232235876, which
  // is 0xC0A80164.
  EXPECT_EQ(AttributeOf(saved, "LED", "LedIp"), "-1062731420");
  EXPECT_EQ(IsProjectFile(Path("default.kxprj")), 1);

  // Loaded back: the same project, not modified, its program checked by the
  // node only, and the lock date fixed up to 1 January of this year.
  const ScreenRecord before = g_screenList().back();
  // Clearing the list destroys the screen that nodes_ points to, so from here on only the program
  // and area records of nodes_ may be read. The screen itself is compared through the copy taken
  // above.
  g_screenList().clear();
  // The text file is removed so that the last check of this test can pass only if the load wrote
  // it again from the project file.
  fs::remove(root_ / "UserData" / "6B29FC40-CA47-1067-B31D-00DD010662DA.rtf");
  ASSERT_EQ(LoadProject(Path("default.kxprj"), loaded_), 1);
  ASSERT_EQ(g_screenList().size(), 1u);
  ScreenRecord want = before;
  want.IsModified = 0;
  // The tests run with the date set in 2024, as the file name expected in SaveAsNames also shows,
  // so this year means 2024 here.
  want.Year = 2024, want.Month = 1, want.Day = 1;
  EXPECT_TRUE(g_screenList().back() == want);
  ASSERT_EQ(loaded_.size(), 1u);
  ASSERT_EQ(loaded_.front().programs.size(), 1u);
  const ProgramNode& program = loaded_.front().programs.front();
  EXPECT_EQ(program.checked, 1);
  EXPECT_EQ(program.program->ProgramCheck, 0);
  // The owner pointers must lead to the newly loaded screen in the global list, not to the one
  // that was cleared.
  EXPECT_EQ(program.program->OwnerScreen, &g_screenList().back());
  ProgramRecord wantProgram = *nodes_.front().programs.front().program;
  EXPECT_TRUE(SameProgram(*program.program, wantProgram));
  ASSERT_EQ(program.areas.size(), 1u);
  EXPECT_TRUE(SameArea(*program.areas.front(), *nodes_.front().programs.front().areas.front()));
  EXPECT_EQ(program.areas.front()->OwnerProgram, program.program);
  EXPECT_EQ(program.areas.front()->OwnerScreen, &g_screenList().back());
  EXPECT_EQ(UserData("6B29FC40-CA47-1067-B31D-00DD010662DA", ".rtf"), std::string(RtfTemplate, sizeof RtfTemplate));
}

// ---------------------------------------------------------------------------
// Every area kind and payload, every field with its own value.

ImageWordItem MakeImageWord(int32_t addType, int guid, int32_t seed) {
  ImageWordItem item;
  // FillDistinct comes first, so the fields set after it keep their chosen values and the others
  // keep numbers that differ from each other.
  FillDistinct(item, seed);
  item.AddType = addType;
  SetText(item.FileName, QStringLiteral("C:\\media\\pic %1.png").arg(seed));
  SetText(item.guid, TestGuid(guid));
  item.PageCount = 0;
  return item;
}

// A logo item as a load gives it back: only the fields up to OffsetValue.
ImageWordItem AsLoadedLogoItem(ImageWordItem item) {
  // The save stops at OffsetValue for a logo item, so the fields after it come back as 0. Area
  // items do store them, which is why this is applied to logos only.
  item.RotateValue = item.WordEffect = item.WordEffectColor = item.ColorEffect = 0;
  item.IsFirstRowCaption = item.IsMengWen = 0;
  return item;
}

BackgroundItem MakeBackground(int guid, int32_t seed) {
  BackgroundItem b;
  // The seeded numbers are laid down first, then the texts and the two fixed fields replace what
  // has to hold a set value.
  FillDistinct(b, seed);
  SetText(b.guid, TestGuid(guid));
  SetText(b.FilePath, QStringLiteral("/media/back%1.gif").arg(seed));
  b.NeedsRecording = 1;  // as every loaded background
  b.Reserved = 0;
  return b;
}

// It holds the characters that XML must escape, both kinds of quote, a non-Latin script and a
// character that takes two UTF-16 units. An XML reader turns a raw tab, CR or LF in an attribute
// into a space, so these survive only if they are written as character references.
constexpr const char16_t* kAwkwardText = u"A&B <c> \"q\" 'x'\ttab\r\nline 中文 \U0001F600";

// A screen whose every stored field has its own value.
ScreenRecord MakeScreen(int32_t seed, int guid) {
  ScreenRecord s;
  // The list drives the loop below. A field left out keeps its initial value, and then a mix-up in
  // reading or writing it can go unnoticed.
  int32_t ScreenRecord::*const ints[] = {
      &ScreenRecord::LedType, &ScreenRecord::LedNo, &ScreenRecord::SendType, &ScreenRecord::NetworkType,
      &ScreenRecord::LedIp, &ScreenRecord::Commport, &ScreenRecord::Bps, &ScreenRecord::LedNumber,
      &ScreenRecord::LedColor, &ScreenRecord::ModuleType, &ScreenRecord::ModuleValue, &ScreenRecord::ModuleWidth,
      &ScreenRecord::ModuleHeight, &ScreenRecord::WidthModuleNum, &ScreenRecord::HeightModuleNum,
      &ScreenRecord::LedWidth, &ScreenRecord::LedHeight, &ScreenRecord::OE, &ScreenRecord::DA,
      &ScreenRecord::ClockFrequency, &ScreenRecord::XiaoYingTime, &ScreenRecord::ZouXianType,
      &ScreenRecord::RouteValue, &ScreenRecord::ScanType, &ScreenRecord::DataHeight, &ScreenRecord::RedGreenExchange,
      &ScreenRecord::DecodeType, &ScreenRecord::ModuleDirection, &ScreenRecord::DataInterface,
      &ScreenRecord::DataExchangeFlag, &ScreenRecord::RemoveCol, &ScreenRecord::RemoveRow,
      &ScreenRecord::RealModuleWidth, &ScreenRecord::RealModuleHeight, &ScreenRecord::BrightnessValue,
      &ScreenRecord::LightData, &ScreenRecord::HanXu, &ScreenRecord::ZhanKongBi, &ScreenRecord::RGBSet,
      &ScreenRecord::ClockRate, &ScreenRecord::RefreshRate, &ScreenRecord::GrayLevel, &ScreenRecord::GrayMode,
      &ScreenRecord::HSXiaoYin, &ScreenRecord::OEXiaoYin, &ScreenRecord::Hour, &ScreenRecord::Minute,
      &ScreenRecord::IsShowLogoStart, &ScreenRecord::IsShowLogoNoProgram, &ScreenRecord::LogoLeft,
      &ScreenRecord::LogoTop, &ScreenRecord::LogoRight, &ScreenRecord::LogoBottom};
  int32_t v = seed;
  // The 53 fields get seed to seed + 52, so LedType is 1000 and LedNo 1001 for seed 1000. Two
  // attributes swapped in the writer or the reader then show up as unequal values.
  for (auto field : ints) s.*field = v++;
  // This replaces the value from the loop, so that a negative number is stored as well.
  s.LedIp = -1062731420;
  s.Year = 2031, s.Month = 7, s.Day = 9;  // a lock date that needs no fix-up
  // The steps of 100 keep the two schedules clear of each other and of the 53 numbers used above.
  FillDistinct(s.OnOffTime, seed + 100);
  FillDistinct(s.BrightnessTime, seed + 200);
  // The file keeps only the integer part of a gamma value, so a fraction here could not compare
  // equal after a load. ValueFormats tests the cut itself.
  s.GammaRed = 26.0f, s.GammaGreen = -3.0f, s.GammaBlue = 31.0f;
  SetText(s.LedName, QString::fromUtf16(kAwkwardText));
  SetText(s.LedTypeStr, u"KX-M-7 V2");
  SetText(s.RouterName, u"MyRoute 16x8");
  SetText(s.guid, TestGuid(guid));
  s.LogoItems.push_back(MakeImageWord(ADD_TYPE_RICH_TEXT, guid + 1, seed + 300));
  s.LogoItems.push_back(MakeImageWord(ADD_TYPE_LOGO_FILE, guid + 2, seed + 400));
  return s;
}

// The returned record is made with new and belongs to whoever puts it into a node. Numbers are
// derived from seed and GUIDs from guid, so callers must space both out to keep the areas apart.
AreaRecord* MakeArea(int32_t type, int32_t seed, int guid) {
  auto* a = new AreaRecord;
  int32_t AreaRecord::*const ints[] = {
      &AreaRecord::AreaNo, &AreaRecord::AreaRect_Left, &AreaRecord::AreaRect_Top, &AreaRecord::AreaRect_Right,
      &AreaRecord::AreaRect_Bottom, &AreaRecord::ZOrder, &AreaRecord::IsUseBorder, &AreaRecord::BorderType,
      &AreaRecord::BorderWidth, &AreaRecord::BorderValue, &AreaRecord::BorderColor, &AreaRecord::BorderStyle,
      &AreaRecord::BorderSpeed, &AreaRecord::IsUseBack, &AreaRecord::IsBack};
  int32_t v = seed;
  // The 15 fields take seed to seed + 14, below the payloads, which start at seed + 50.
  for (auto field : ints) a->*field = v++;
  a->AreaType = type;
  SetText(a->AreaName, QStringLiteral("Area %1 <%2>").arg(type).arg(seed));
  SetText(a->guid, type == 3 ? QString() : TestGuid(guid));  // an area's own guid may stay empty
  // This must come before the visit, which picks its branch by the alternative that the variant
  // holds at that moment.
  a->Payload = ZeroPayload(type);
  std::visit(
      [&](auto& p) {
        using T = std::decay_t<decltype(p)>;
        // A payload type without a branch here is left as ZeroPayload made it. AreaType 12 takes
        // that way, since it has no payload.
        if constexpr (std::is_same_v<T, SingleLineRecord> || std::is_same_v<T, NeiMaRecord>) {
          FillDistinct(p, seed + 50);
          SetText(p.guid, TestGuid(guid + 1));
          p.PageCount = 0;
        } else if constexpr (std::is_same_v<T, std::list<ImageWordItem>>) {
          p.push_back(MakeImageWord(ADD_TYPE_RICH_TEXT, guid + 1, seed + 50));
          p.push_back(MakeImageWord(ADD_TYPE_TABLE, guid + 2, seed + 100));
          p.push_back(MakeImageWord(ADD_TYPE_STATIC_TEXT, guid + 3, seed + 150));
          // In the area of type 2, where guid is 200, this item gets TestGuid(204).
          // EveryKindAndPayload refers to it by that number.
          p.push_back(MakeImageWord(9, guid + 4, seed + 200));  // a file
        } else if constexpr (std::is_same_v<T, std::list<FlashWordItem>>) {
          for (int i = 0; i < 2; ++i) {
            FlashWordItem& f = p.emplace_back();
            f.FileName = QStringLiteral("word art %1").arg(i);
            f.ShowStr = QString::fromUtf16(kAwkwardText) + QString(300, u'w');  // longer than any fixed field
            SetText(f.guid, TestGuid(guid + 1 + i));
            SetText(f.FontProp_FontName, u"宋体");
            // Each item has ten numbers, so the first uses seed + 50 to seed + 59 and the second
            // seed + 70 to seed + 79, with no value shared.
            int32_t x = seed + 50 + 20 * i;
            for (int32_t* field : {&f.FontProp_FontSize, &f.FontProp_FontColor, &f.FontProp_FontBold,
                                   &f.FontProp_FontItalic, &f.FontProp_FontUnderLined, &f.FontDistance, &f.PlayStyle,
                                   &f.Speed, &f.IsChanged, &f.DelayTime})
              *field = x++;
          }
        } else if constexpr (std::is_same_v<T, std::list<FileItem>>) {
          for (int i = 0; i < 2; ++i) {
            FileItem& f = p.emplace_back();
            FillDistinct(f, seed + 50 + 20 * i);
            SetText(f.FilePath, QStringLiteral("/media/clip%1.mp4").arg(i));
            SetText(f.Guid, TestGuid(guid + 1 + i));
            f.Reserved = 0;
          }
        } else if constexpr (std::is_same_v<T, DigitalClockRecord>) {
          FillDistinct(p, seed + 50);
          SetText(p.ShowStr, u"Now: ");
          SetText(p.ShowStrFont_FontName, u"Arial");
          p.Reserved1 = p.Reserved2 = 0;
        } else if constexpr (std::is_same_v<T, ClockAreaParams>) {
          FillDistinct(p, seed + 50);
          SetText(p.ShowStr, u"Dial");
          SetText(p.ShowStrFont_FontName, u"Arial");
          SetText(p.DateFont_FontName, u"Date face");
          SetText(p.WeekFont_FontName, u"Week face");
        } else if constexpr (std::is_same_v<T, TimerAreaParams>) {
          FillDistinct(p, seed + 50);
          SetText(p.ShowStr, u"Until: ");
          SetText(p.ShowStrFont_FontName, u"Arial");
        } else if constexpr (std::is_same_v<T, SensorAreaParams>) {
          FillDistinct(p, seed + 50);
          // The file stores tenths, so -1.5 becomes -15 and comes back exactly. A value with more
          // decimals would not.
          p.AlterValue = -1.5f;
          SetText(p.ShowFont_FontName, u"Arial");
          SetText(p.ShowStr, u"Temp");
        } else if constexpr (std::is_same_v<T, orvane::VoiceAreaParams>) {
          // The text is more than 5000 characters long, so a length limit anywhere between save
          // and load would show.
          p = {QString::fromUtf16(kAwkwardText) + QString(5000, u'v'), 7, 9};
        } else if constexpr (std::is_same_v<T, DynamicAreaParams>) {
          FillDistinct(p, seed + 50);
          SetText(p.FontProp_FontName, u"宋体");
        }
      },
      a->Payload);
  // The GUID offsets 10 and 11 stay clear of the payload items, which use at most guid + 4.
  // Backgrounds are added for all area types, including the one without a payload.
  a->BackgroundItems.push_back(MakeBackground(guid + 10, seed + 500));
  a->BackgroundItems.push_back(MakeBackground(guid + 11, seed + 600));
  return a;
}

class ProjectRoundTrip : public ProjectFile {
 protected:
  // The GUID numbers are spaced so that none repeats: 1 to 3 for the first screen, 2000 to 2002
  // for the second, and 100 to 1211 for the areas. A repeated number would make two records share
  // one file in "UserData".
  void BuildEveryKind() {
    g_screenList().push_back(MakeScreen(1000, 1));
    g_screenList().push_back(MakeScreen(2000, 2000));
    ScreenNode& first = nodes_.emplace_back();
    first.screen = &g_screenList().front();
    auto* checked = new ProgramRecord;
    FillDistinct(*checked, 3000);
    SetText(checked->ProgramName, QString::fromUtf16(kAwkwardText));
    // The record says 0 while the node below says 1, so the test can tell which of the two is
    // saved.
    checked->ProgramCheck = 0;
    checked->OwnerScreen = first.screen;
    checked->TreeItem = nullptr;
    // node is still read after another program has been added to the same container, so that
    // container must keep references valid while it grows.
    ProgramNode& node = first.programs.emplace_back(ProgramNode{checked, 1, {}});
    for (int32_t type = 1; type <= 12; ++type) {
      // Type 1 gets seed 5000 and GUIDs from 100, type 12 gets seed 16000 and GUIDs from 1200.
      AreaRecord* area = MakeArea(type, 4000 + 1000 * type, 100 * type);
      area->OwnerProgram = checked;
      area->OwnerScreen = first.screen;
      node.areas.push_back(area);
    }
    // The copy shares the name and the numbers with the first program. Only ProgramNo, the check
    // state and the missing areas tell the two apart.
    auto* unchecked = new ProgramRecord(*checked);
    unchecked->ProgramNo = 77;
    first.programs.push_back({unchecked, 0, {}});
    // A screen without programs must also survive the round trip.
    nodes_.push_back({&g_screenList().back(), {}});
    // The screens made above have LedNo 1001 and 2001, so none of these numbers belongs to a
    // screen. Groups are kept as they are, including one without members and one without a name.
    g_screenGroups() = {{"Hall & <doors>", {1000, 2000, 5}}, {"Empty", {}}, {"", {2000}}};

    // The files of the areas that the project file carries.
    std::mt19937 rng(5);
    // Only the first logo item gets a file, because it is the rich text one. The second is a logo
    // file item.
    for (const ScreenRecord& s : g_screenList()) WriteFile("UserData/" + TextOf(s.LogoItems.front().guid).toStdString() + ".rtf", "{\\rtf1 logo}");
    for (const AreaRecord* a : node.areas) {
      if (const auto* p = std::get_if<SingleLineRecord>(&a->Payload)) WriteFile("UserData/" + TextOf(p->guid).toStdString() + ".rtf", "{\\rtf1 line}");
      // The length 6 is passed because the literal contains NULs, which would otherwise end the
      // string early. The bytes are a UTF-16 little-endian byte order mark followed by "hi".
      if (const auto* p = std::get_if<NeiMaRecord>(&a->Payload)) WriteFile("UserData/" + TextOf(p->guid).toStdString() + ".txt", std::string("\xFF\xFEh\0i\0", 6));
      if (const auto* items = std::get_if<std::list<ImageWordItem>>(&a->Payload))
        for (const ImageWordItem& item : *items) {
          if (OwnFileExtension(item.AddType).isEmpty()) continue;  // a file item has no text file
          // The size depends on AddType and the bytes are random, so files of different kinds
          // cannot be exchanged or cut at a NUL without the comparison failing.
          std::string bytes(1000 + static_cast<size_t>(item.AddType), '\0');
          for (char& c : bytes) c = static_cast<char>(rng());
          WriteFile("UserData/" + TextOf(item.guid).toStdString() + (item.AddType == 3 ? ".kxg" : ".rtf"), bytes);
        }
    }
  }
};

TEST_F(ProjectRoundTrip, EveryKindAndPayload) {
  BuildEveryKind();
  const std::set<std::string> filesBefore = FilesUnder(root_ / "UserData");
  std::map<std::string, std::string> contents;
  // The contents are kept in memory, because the folder is deleted before the load.
  for (const std::string& f : filesBefore) contents[f] = ReadFile(fs::path("UserData") / f);
  ASSERT_EQ(SaveProject(nodes_, Path("every.kxprj")), 1);
  // Both globals are copied before they are cleared. The screen pointers in nodes_ are invalid
  // afterwards, so the checks use these copies for the screens and nodes_ only for programs and
  // areas.
  savedScreens_ = g_screenList();
  savedGroups_ = g_screenGroups();
  g_screenList().clear();
  g_screenGroups().clear();
  // The files are rewritten from the project file, and the frame files go.
  fs::remove_all(root_ / "UserData");
  // GUID text is 36 characters long, so substr drops the extension and each area file gets a frame
  // file of the same name. The unrelated one has no matching item and must stay.
  for (const std::string& f : filesBefore) WriteFile("Temp/" + f.substr(0, 36) + ".pak", "frames");
  WriteFile("Temp/unrelated.pak", "frames");
  ASSERT_EQ(LoadProject(Path("every.kxprj"), loaded_), 1);

  // The file items carry no text file, yet their ".rtf" names are written as the reader's rule says.
  std::set<std::string> filesAfter = FilesUnder(root_ / "UserData");
  for (const std::string& f : filesBefore) {
    EXPECT_EQ(ReadFile(fs::path("UserData") / f), contents[f]) << f;
    // Each known file is taken out of the set, so what remains is exactly what the load created in
    // addition.
    filesAfter.erase(f);
  }
  // 204 is 100 * 2 + 4, the item with AddType 9 in the area of type 2. It had no text file before
  // the save, so the load creates an empty one.
  EXPECT_EQ(filesAfter, (std::set<std::string>{TestGuid(204).toStdString() + ".rtf"}));
  EXPECT_EQ(ReadFile(fs::path("UserData") / (TestGuid(204).toStdString() + ".rtf")), "");
  EXPECT_EQ(FilesUnder(root_ / "Temp"), (std::set<std::string>{"unrelated.pak"}));

  // Screens, with what no file stores back at its load value.
  ASSERT_EQ(g_screenList().size(), 2u);
  auto want = savedScreens_.begin();
  for (const ScreenRecord& s : g_screenList()) {
    ScreenRecord expected = *want++;
    expected.IsModified = 0;
    expected.LockState = 0;
    // The save leaves out the last fields of a logo item, so the expected items are cut down in
    // the same way before comparing.
    for (ImageWordItem& item : expected.LogoItems) item = AsLoadedLogoItem(item);
    EXPECT_TRUE(s == expected) << TextOf(s.LedName).toStdString();
  }
  EXPECT_EQ(g_screenGroups(), savedGroups_);
  const std::string xml = ReadFile("every.kxprj");
  const size_t file = xml.find("<File ");
  ASSERT_NE(file, std::string::npos);
  const std::string fileTag = xml.substr(file, xml.find('>', file) - file);
  EXPECT_EQ(fileTag.find("RotateValue"), std::string::npos);  // a logo item stops at OffsetValue
  EXPECT_NE(fileTag.find("OffsetValue=\""), std::string::npos);

  ASSERT_EQ(loaded_.size(), 2u);
  // The screen pointers of the nodes must refer to the elements of the global list, since a later
  // save reads the screens through them.
  EXPECT_EQ(loaded_.back().screen, &g_screenList().back());
  EXPECT_TRUE(loaded_.back().programs.empty());
  const ScreenNode& first = loaded_.front();
  ASSERT_EQ(first.programs.size(), 2u);
  auto source = nodes_.front().programs.begin();
  for (const ProgramNode& p : first.programs) {
    EXPECT_EQ(p.checked, source->checked);
    EXPECT_TRUE(SameProgram(*p.program, *source->program));
    ASSERT_EQ(p.areas.size(), source->areas.size());
    auto sourceArea = source->areas.begin();
    for (const AreaRecord* a : p.areas) {
      // SameArea covers the payload and the backgrounds of each kind. The AreaType in the message
      // tells which of the twelve failed.
      EXPECT_TRUE(SameArea(*a, **sourceArea)) << "AreaType " << a->AreaType;
      EXPECT_EQ(a->OwnerProgram, p.program);
      ++sourceArea;
    }
    ++source;
  }
  EXPECT_EQ(first.programs.front().areas.back()->Payload.index(), 0u);  // AreaType 12: no payload...
  EXPECT_EQ(first.programs.front().areas.back()->BackgroundItems.size(), 2u);  // ...but its backgrounds

  // Saved again, the loaded project gives the same file.
  nodes_.swap(loaded_);
  ASSERT_EQ(SaveProject(nodes_, Path("again.kxprj")), 1);
  // Equal bytes also catch what the record comparisons may overlook, such as a value that a load
  // changes in a way the next save makes visible.
  EXPECT_EQ(ReadFile("again.kxprj"), ReadFile("every.kxprj"));
}

// A load of an unchanged project leaves the area files as they are (same file,
// same modification time); a file that differs is written again.
TEST_F(ProjectRoundTrip, SecondLoadRewritesNoTextFile) {
  BuildEveryKind();
  ASSERT_EQ(SaveProject(nodes_, Path("every.kxprj")), 1);
  // The old records and both globals are cleared, so each load starts from nothing. Only
  // "UserData" is kept, and that is what this test is about. An ASSERT that fails in the lambda
  // leaves the lambda only.
  const auto loadAgain = [this] {
    DeleteProgramRecords(loaded_);
    g_screenList().clear();
    g_screenGroups().clear();
    ASSERT_EQ(LoadProject(Path("every.kxprj"), loaded_), 1);
  };
  loadAgain();
  // The inode changes when a file is replaced by a new one, and the modification time when it is
  // written in place, so the pair shows either kind of rewrite.
  const auto stamps = [this] {
    std::map<std::string, std::pair<uintmax_t, int64_t>> s;
    for (const std::string& f : FilesUnder(root_ / "UserData")) {
      struct stat st;
      EXPECT_EQ(stat((root_ / "UserData" / f).c_str(), &st), 0) << f;
      // Seconds and nanoseconds are joined in 64 bits. Present times come to about 1.7e18, well
      // below the limit of about 9.2e18.
      s[f] = {st.st_ino, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    return s;
  };
  const auto first = stamps();
  // Without a number of files to watch, the comparison at the end would pass on empty maps.
  ASSERT_GT(first.size(), 5u);
  const std::string changed = "UserData/" + first.begin()->first;
  const std::string bytes = ReadFile(changed);
  // One extra byte makes this the only file that differs from the project, so it is the only one
  // that the next load should write.
  WriteFile(changed, bytes + "x");

  loadAgain();
  EXPECT_EQ(ReadFile(changed), bytes);
  auto second = stamps();
  EXPECT_NE(second[first.begin()->first], first.begin()->second);
  // The repaired file is taken out of both maps, and the rest must be equal in inode as well as in
  // time.
  second.erase(first.begin()->first);
  auto unchanged = first;
  unchanged.erase(first.begin()->first);
  EXPECT_EQ(second, unchanged);
}

// ---------------------------------------------------------------------------
// What stored files rely on.

TEST_F(ProjectFile, ValueFormats) {
  BuildDefaultProject();
  ScreenRecord& s = g_screenList().back();
  // Both values have a fraction above one half, so rounding would give 29 and -3. The expected 28
  // and -2 show that the fraction is dropped.
  s.GammaRed = 28.7f;
  s.GammaGreen = -2.9f;
  auto* area = new AreaRecord;
  area->AreaType = AREA_TYPE_TEMPERATURE;
  area->Payload = ZeroPayload(AREA_TYPE_TEMPERATURE);
  // The load gives back -1.5 from the stored -15, so the second decimal is lost for good at the
  // first save.
  std::get<SensorAreaParams>(area->Payload).AlterValue = -1.55f;
  nodes_.front().programs.front().areas.push_back(area);
  // The first program is unchecked in its node, so the saved attribute has to change from the
  // default project's 1 to 0.
  nodes_.front().programs.front().checked = 0;

  SaveAndLoad("formats.kxprj");
  const std::string xml = ReadFile("formats.kxprj");
  EXPECT_EQ(AttributeOf(xml, "LED", "GammaRed"), "28");  // the integer part...
  EXPECT_EQ(AttributeOf(xml, "LED", "GammaGreen"), "-2");  // ...toward zero
  EXPECT_EQ(AttributeOf(xml, "TemperatureArea", "AlterValue"), "-15");  // tenths, toward zero
  EXPECT_EQ(AttributeOf(xml, "Program", "ProgramCheck"), "0");
  EXPECT_EQ(g_screenList().back().GammaRed, 28.0f);
  EXPECT_EQ(g_screenList().back().GammaGreen, -2.0f);
  EXPECT_EQ(std::get<SensorAreaParams>(loaded_.front().programs.front().areas.back()->Payload).AlterValue, -1.5f);
  EXPECT_EQ(loaded_.front().programs.front().checked, 0);

  // Tenths that a float holds only nearly keep their value through any
  // number of saves (1.3 is 1.29999995 as a float).
  auto& sensor = std::get<SensorAreaParams>(loaded_.front().programs.front().areas.back()->Payload);
  // Multiplying 1.3f by 10 gives about 12.9999995. Simply cutting that would store 12 and lose a
  // tenth at each save, so 13 is expected here.
  for (float value : {1.3f, -1.3f, 0.7f, 2.9f, 12345.6f, -0.1f}) {
    sensor.AlterValue = value;
    ASSERT_EQ(SaveProject(loaded_, Path("tenths.kxprj")), 1);
    EXPECT_EQ(AttributeOf(ReadFile("tenths.kxprj"), "TemperatureArea", "AlterValue"),
              std::to_string(std::lround(value * 10.0)))
        << value;
  }

  // Attribute and element order: DataExchangeFlag once, after ModuleDirection
  // and before DataInterface; the week font between DateFormat and the date font.
  const std::string led = xml.substr(xml.find("<LED "), xml.find('>', xml.find("<LED ")) - xml.find("<LED "));
  EXPECT_NE(led.find("ModuleDirection=\"0\" DataExchangeFlag=\"0\" DataInterface=\"0\""), std::string::npos);
  // Equal positions from both ends mean that the attribute occurs once. A second one would make
  // the XML ill-formed.
  EXPECT_EQ(led.find("DataExchangeFlag"), led.rfind("DataExchangeFlag"));
  // The reader looks for these elements going forward, as ElementsAreFoundInWrittenOrder shows, so
  // a changed order in the writer would lose data on the next load.
  EXPECT_LT(xml.find("<OnOffTimeInfo"), xml.find("<BrightnessTimeInfo"));
  EXPECT_LT(xml.find("<BrightnessTimeInfo"), xml.find("<LockTimeInfo"));
  EXPECT_LT(xml.find("<LockTimeInfo"), xml.find("<LogoInfo"));
  EXPECT_LT(xml.find("<LogoInfo"), xml.find("<Program"));
  EXPECT_LT(xml.find("</LED>"), xml.find("<GroupList"));
}

TEST_F(ProjectFile, ClockAttributeOrder) {
  BuildDefaultProject();
  auto* area = new AreaRecord;
  area->AreaType = AREA_TYPE_CLOCK;
  // The zeroed payload makes each attribute either "0" or empty, so the expected text below can be
  // given in full.
  area->Payload = ZeroPayload(AREA_TYPE_CLOCK);
  nodes_.front().programs.front().areas.push_back(area);
  ASSERT_EQ(SaveProject(nodes_, Path("clock.kxprj")), 1);
  const std::string xml = ReadFile("clock.kxprj");
  const std::string tag = xml.substr(xml.find("<ClockArea "), xml.find("/>", xml.find("<ClockArea ")) - xml.find("<ClockArea "));
  EXPECT_NE(tag.find("DateFormat=\"0\" WeekFont_FontName=\"\" WeekFont_FontSize=\"0\" WeekFont_FontColor=\"0\" "
                     "WeekFont_FontBold=\"0\" WeekFont_FontItalic=\"0\" WeekFont_FontUnderLine=\"0\" DateFont_FontName"),
            std::string::npos)
      << tag;
  EXPECT_EQ(tag.find("WeekFont_FontColor"), tag.rfind("WeekFont_FontColor"));
}

// A hand-written file in the form older writers left.
constexpr char kHandWritten[] = R"(<?xml version="1.0" encoding="utf-8"?>
<LEDS>
<FileFlag>kxprj</FileFlag>
<LED LedName="Old" LedNo=" 7" LedIp="-1062731420" GammaRed="30" guid="" Bps="abc" LedWidth="64px">
<LockTimeInfo Year="0" Month="0" Day="0" Hour="13" Minute="45"/>
<Program ProgramNo="1" ProgramName="P">
<Area AreaNo="1" AreaName="W" AreaType="3"><FlashWordArea FileName="w" FontProp_FontUnderLined="1" ShowStr="hi"/></Area>
<Area AreaNo="2" AreaName="C" AreaType="5"><ClockArea DateFont_FontColor="65280" WeekFont_FontColor="255"/></Area>
<Area AreaNo="3" AreaName="F" AreaType="7"><FileArea Guid="6B29FC40-CA47-1067-B31D-00DD010662DA" FilePath="/m/a.png"/></Area>
<Area AreaNo="4" AreaName="X" AreaType="12"><Backgroud FileType="8" guid="6B29FC40-CA47-1067-B31D-00DD010662DB"/></Area>
<Area AreaNo="5" AreaName="S" AreaType="1"/>
</Program>
</LED>
<LED LedName="NoLock" LedNo="99999999999" guid="not-a-guid"/>
<LED LedName="Later" LedNo="-99999999999">
<LockTimeInfo Year="1969" Month="12" Day="31"/>
</LED>
<LED LedName="Future"><LockTimeInfo Year="2030" Month="0" Day="0"/></LED>
<GroupList><Group GroupName="G"><LED LEDNO="42"/><LED LEDNO="7"/></Group></GroupList>
</LEDS>
)";

TEST_F(ProjectFile, ReadsWhatOlderFilesHold) {
  // The text holds what a save no longer produces: missing attributes and elements, numbers with
  // stray characters or out of range, and GUIDs that are empty or malformed. It must load as a
  // whole, not be rejected.
  ASSERT_EQ(LoadText("old.kxprj", kHandWritten), 1);
  EXPECT_EQ(IsProjectFile(Path("old.kxprj")), 1);
  ASSERT_EQ(g_screenList().size(), 4u);
  auto s = g_screenList().begin();
  EXPECT_EQ(TextOf(s->LedName), "Old");
  // The leading space in " 7" is skipped.
  EXPECT_EQ(s->LedNo, 7);
  EXPECT_EQ(static_cast<uint32_t>(s->LedIp), 0xC0A80164u);
  EXPECT_EQ(s->GammaRed, 30.0f);
  EXPECT_EQ(s->Bps, 0);         // not a number
  EXPECT_EQ(s->LedWidth, 64);   // the leading number
  EXPECT_EQ(s->LedHeight, 0);   // absent
  EXPECT_TRUE(plat::IsCanonicalGuidText(TextOf(s->guid).toStdU16String()));  // an empty guid gets a new one
  // Year, month and day are all 0 in the file and become 1 January of this year. The time 13:45
  // beside them is kept.
  EXPECT_EQ(std::tuple(s->Year, s->Month, s->Day, s->Hour, s->Minute), std::tuple(2024, 1, 1, 13, 45));
  EXPECT_EQ(std::tuple(s->IsShowLogoStart, s->LogoRight), std::tuple(0, 0));  // no LogoInfo
  EXPECT_EQ(s->IsModified, 0);
  ++s;
  EXPECT_EQ(s->LedNo, 2147483647);  // too large: clamped
  // Text that is not a GUID is replaced by a new GUID, just as an empty one is.
  EXPECT_TRUE(plat::IsCanonicalGuidText(TextOf(s->guid).toStdU16String()));
  EXPECT_EQ(std::tuple(s->Year, s->Month, s->Day), std::tuple(2024, 1, 1));  // no LockTimeInfo at all
  ++s;
  // The smallest int is written as a difference because 2147483648 alone does not fit into an int.
  EXPECT_EQ(s->LedNo, -2147483647 - 1);
  // Only the year is replaced here; month 12 and day 31 are valid and stay.
  EXPECT_EQ(std::tuple(s->Year, s->Month, s->Day), std::tuple(2024, 12, 31));  // before 1970: this year
  ++s;
  // The year 2030 is kept, and only the month and day that are 0 are raised to 1.
  EXPECT_EQ(std::tuple(s->Year, s->Month, s->Day), std::tuple(2030, 1, 1));

  const ProgramNode& p = loaded_.front().programs.front();
  EXPECT_EQ(p.checked, 0);  // no ProgramCheck
  ASSERT_EQ(p.areas.size(), 5u);
  // The iterator moves on with each area read below, so these blocks must stay in the order of the
  // areas in the text: types 3, 5, 7, 12 and 1.
  auto a = p.areas.begin();
  const auto& words = std::get<std::list<FlashWordItem>>((*a++)->Payload);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words.front().FontProp_FontUnderLined, 1);
  EXPECT_EQ(words.front().ShowStr, "hi");
  const auto& clock = std::get<ClockAreaParams>((*a++)->Payload);
  // The two fonts have different colours in the text, so taking one for the other would be
  // noticed.
  EXPECT_EQ(std::tuple(clock.DateFont_FontColor, clock.WeekFont_FontColor), std::tuple(65280, 255));
  const auto& files = std::get<std::list<FileItem>>((*a++)->Payload);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(TextOf(files.front().Guid), "6B29FC40-CA47-1067-B31D-00DD010662DA");
  EXPECT_EQ(TextOf(files.front().FilePath), "/m/a.png");  // a project file holds media paths only
  const AreaRecord* other = *a++;
  EXPECT_EQ(other->Payload.index(), 0u);
  ASSERT_EQ(other->BackgroundItems.size(), 1u);
  EXPECT_EQ(other->BackgroundItems.front().FileType, 8);
  EXPECT_EQ(other->BackgroundItems.front().NeedsRecording, 1);
  // A single-line area without its element keeps a zeroed payload and writes no file.
  const auto& line = std::get<SingleLineRecord>((*a++)->Payload);
  // The bytes are compared with a fresh record, so the guid must be empty too: no new GUID is made
  // for an element that is absent.
  EXPECT_TRUE(SameBytes(line, SingleLineRecord{}));

  ASSERT_EQ(g_screenGroups().size(), 1u);
  EXPECT_EQ(g_screenGroups().front(), (ScreenGroup{"G", {42, 7}}));  // 42 matches no screen, and loads
}

TEST_F(ProjectFile, SingleLineWithoutItsFile) {
  BuildDefaultProject();
  // The file is deleted before the save, so the save itself has to cope with a payload whose text
  // is missing.
  fs::remove(root_ / "UserData" / "6B29FC40-CA47-1067-B31D-00DD010662DA.rtf");
  SaveAndLoad("nofile.kxprj");
  // The element closes right after its last attribute, which shows that it is written without any
  // content.
  EXPECT_NE(ReadFile("nofile.kxprj").find("WordEffectColor=\"65535\" ColorEffect=\"0\"/>"), std::string::npos);
  // The load still creates the file, with nothing in it, so the area has a text file again.
  EXPECT_TRUE(fs::exists(root_ / "UserData" / "6B29FC40-CA47-1067-B31D-00DD010662DA.rtf"));
  EXPECT_EQ(UserData("6B29FC40-CA47-1067-B31D-00DD010662DA", ".rtf"), "");
}

TEST_F(ProjectFile, ElementsAreFoundInWrittenOrder) {
  // Each search starts after the element found last at its level: a Program
  // before LogoInfo is passed over, and a schedule after another is missed.
  ASSERT_EQ(LoadText("order.kxprj",
                     "<LEDS><LED LedName=\"A\"><Program ProgramNo=\"1\"/><LogoInfo LogoLeft=\"5\"/>"
                     "<Program ProgramNo=\"2\"/></LED>"
                     "<LED LedName=\"B\"><LockTimeInfo Year=\"2030\" Month=\"2\" Day=\"3\"/>"
                     "<OnOffTimeInfo IsTimeOnOff=\"1\"/></LED></LEDS>"),
            1);
  // In screen A the search finds LogoInfo first and looks for programs only behind it, so number 1
  // is passed over and number 2 is the only one loaded.
  ASSERT_EQ(loaded_.front().programs.size(), 1u);
  EXPECT_EQ(loaded_.front().programs.front().program->ProgramNo, 2);
  EXPECT_EQ(g_screenList().front().LogoLeft, 5);
  const ScreenRecord& b = g_screenList().back();
  EXPECT_EQ(b.OnOffTime.IsTimeOnOff, 1);
  // In screen B the search for the lock time starts behind OnOffTimeInfo and finds nothing, so the
  // stored 2030-02-03 is ignored and the date falls back to 1 January of this year.
  EXPECT_EQ(std::tuple(b.Year, b.Month, b.Day), std::tuple(2024, 1, 1));
  EXPECT_EQ(IsProjectFile(Path("order.kxprj")), 0);  // no FileFlag
}

TEST_F(ProjectFile, IsProjectFile) {
  struct Case {
    const char* text;
    int want;
  } cases[] = {
      {"<LEDS><FileFlag>kxprj</FileFlag></LEDS>", 1},
      {"<LEDS><LED/><FileFlag>kxprj</FileFlag></LEDS>", 1},
      {"<LEDS><FileFlag>KXPRJ</FileFlag></LEDS>", 0},
      {"<LEDS><FileFlag> kxprj</FileFlag></LEDS>", 0},
      {"<LEDS/>", 0},
      {"<LED><FileFlag>kxprj</FileFlag></LED>", 0},
      {"<LEDS><FileFlag>kxprj</FileFlag>", 0},  // cut short
      {"kxprj", 0},
      {"", 0},
  };
  // The flag counts only below a LEDS root in complete XML, at any place among the children. Its
  // text must match exactly, so other letter case or a leading space gives 0.
  for (const Case& c : cases) {
    WriteFile("t.kxprj", c.text);
    EXPECT_EQ(IsProjectFile(Path("t.kxprj")), c.want) << c.text;
  }
  EXPECT_EQ(IsProjectFile(Path("missing.kxprj")), 0);
}

TEST_F(ProjectFile, SaveAsNames) {
  // The name is the test's current time as year, month, day, hour, minute and second: 2024-05-17
  // 10:00:00.
  EXPECT_EQ(NewProjectFileName(), "20240517100000.kxprj");
  struct Case {
    const char* chosen;
    const char* want;
  } cases[] = {
      {"a", "a.kxprj"}, {"a.kxprj", "a.kxprj"}, {"a.KXPRJ", "a.KXPRJ"}, {"akxprj", "akxprj"}, {"a.txt", "a.txt.kxprj"},
  };
  // An ending in any letter case is left as typed, and "akxprj" shows that the full stop is not
  // required. Another extension is kept and the project's own is added behind it.
  for (const Case& c : cases) EXPECT_EQ(WithProjectExtension(c.chosen), c.want);
}

// ---------------------------------------------------------------------------
// Failures lose nothing.

TEST_F(ProjectFile, UnreadableFileIsReportedAndKept) {
  BuildDefaultProject();
  // The screens are copied before the loop, because a load that fails must leave the open project
  // as it was, and each round is compared with this copy.
  const std::list<ScreenRecord> before = g_screenList();
  // In turn: no markup, a different root element, a text that breaks off, and a byte order mark
  // followed by tags that do not match.
  const std::string texts[] = {"not xml at all", "<LED/>", "<?xml version=\"1.0\"?><LEDS><LED>", "\xEF\xBB\xBF<A><B></A>"};
  for (const std::string& text : texts) {
    WriteFile("broken.kxprj", text);
    EXPECT_EQ(LoadProject(Path("broken.kxprj"), loaded_), 0) << text;
    EXPECT_TRUE(loaded_.empty());
    EXPECT_EQ(g_screenList(), before);
    // The next save does not put an empty (or any) project over it.
    EXPECT_EQ(SaveProject(nodes_, Path("broken.kxprj")), 0);
    EXPECT_EQ(ReadFile("broken.kxprj"), text);
  }
  EXPECT_EQ(LoadProject(Path("missing.kxprj"), loaded_), 0);
  // A project that loads, and an empty file, may be replaced.
  WriteFile("empty.kxprj", "");
  EXPECT_EQ(SaveProject(nodes_, Path("empty.kxprj")), 1);
  // The first save replaces an empty file, the second a project that loads. Both must succeed, and
  // the result is still the default project.
  EXPECT_EQ(SaveProject(nodes_, Path("empty.kxprj")), 1);
  EXPECT_EQ(ReadFile("empty.kxprj"), Golden("default_project.kxprj"));
}

TEST_F(ProjectFile, SaveThatCannotBeWrittenIsNotReported) {
  BuildDefaultProject();
  WriteFile("afile", "x");
  EXPECT_EQ(SaveProject(nodes_, Path("afile/p.kxprj")), 0);  // the folder is a file
  // A missing folder is not created; the save fails.
  EXPECT_EQ(SaveProject(nodes_, Path("nofolder/p.kxprj")), 0);
  fs::create_directories(root_ / "folder.kxprj");
  EXPECT_EQ(SaveProject(nodes_, Path("folder.kxprj")), 0);
  // After three failed saves there is no partial or temporary file anywhere under the root. The
  // directory made above is not listed, because only files are.
  EXPECT_EQ(FilesUnder(root_), (std::set<std::string>{"afile", "UserData/6B29FC40-CA47-1067-B31D-00DD010662DA.rtf"}));
}

}  // namespace
}  // namespace orvane_test
