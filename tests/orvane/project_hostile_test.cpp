// Project files and one-screen documents that were made to do harm: names
// that climb out of "UserData" or "Temp", huge texts, values of the wrong
// kind, documents cut short or nested deep. They are read without a fault,
// and nothing outside "UserData" changes.
#include "model/base64.h"
#include "model/screen_document.h"
#include "project_fixture.h"

namespace orvane_test {
namespace {

// Feeds hand-written project files and one-screen documents to LoadProject and ReadScreenDocument,
// then checks both the records that come out and the files left on disk. SetUp writes bait files
// and takes a listing of the whole test folder; Strays compares a later listing with it, so a file
// written outside "UserData" shows up by name. Project records go to loaded_ and the global screen
// list, which ClearProject empties between loads, while one-screen documents go to document_,
// which DeleteRecords empties.
class HostileFiles : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    // Bait that a climbing name would reach; all of it inside the test's folder.
    WriteFile("keep.pak", "frames");
    WriteFile("Temp/keep.pak", "frames");
    // Taken after the bait is written, so the two keep.pak files count as known. Strays compares
    // names only; whether the bait was overwritten has to be checked by reading it.
    before_ = FilesUnder(root_);
  }
  void TearDown() override {
    // The base class clears only nodes_, loaded_ and the global lists, so the records of document_
    // are released here.
    DeleteRecords(document_);
    ProjectTest::TearDown();
  }
  // The files that appeared, apart from those under "UserData" and the input.
  std::set<std::string> Strays(const std::string& input) const {
    std::set<std::string> strays;
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    for (const std::string& f : FilesUnder(root_))
      if (!before_.count(f) && f.rfind("UserData/", 0) != 0 && f != input) strays.insert(f);
    return strays;
  }
  // Climbs one level and comes back in through the folder's own name. Joined to the root it gives
  // root/escaped, so even a successful climb stays inside the test's folder, where Strays can see
  // it.
  std::string Escapes() const { return "../" + root_.filename().string() + "/escaped"; }

  std::set<std::string> before_;
  ScreenPrograms document_;
};

TEST_F(HostileFiles, ClimbingGuids) {
  const std::string up = Escapes();
  // The last two begin like a real GUID: one goes on with a climbing tail, the other ends in a
  // two-byte UTF-8 letter. That one is 36 characters long once decoded, the length of a proper
  // GUID, so a length check alone would let it through.
  const std::string guids[] = {"../escaped", up, "..\\..\\escaped", "/tmp/escaped", "../keep", "",
                               "6B29FC40-CA47-1067-B31D-00DD010662DA/../../escaped",
                               "6B29FC40-CA47-1067-B31D-00DD010662D\xC3\xA9"};
  for (const std::string& g : guids) {
    SCOPED_TRACE(g);
    ClearProject();
    // The same text is used for every guid in the file. "YWJj" is Base64 for "abc", the content
    // that the embedded files are expected to have below.
    const std::string xml = "<LEDS><LED guid=\"" + g + "\"><LogoInfo><File AddType=\"1\" guid=\"" + g +
                            "\">YWJj</File></LogoInfo><Program><Area AreaType=\"1\" guid=\"" + g +
                            "\"><SingleLineArea guid=\"" + g + "\">YWJj</SingleLineArea><Backgroud guid=\"" + g +
                            "\"/></Area><Area AreaType=\"9\"><NeiMaArea guid=\"" + g +
                            "\">YWJj</NeiMaArea></Area><Area AreaType=\"2\"><ImageWordArea AddType=\"3\" guid=\"" +
                            g + "\">YWJj</ImageWordArea></Area><Area AreaType=\"7\"><FileArea Guid=\"" + g +
                            "\"/></Area><Area AreaType=\"3\"><FlashWordArea guid=\"" + g +
                            "\"/></Area></Program></LED></LEDS>";
    ASSERT_EQ(LoadText("hostile.kxprj", xml), 1);
    const ScreenRecord& s = g_screenList().front();
    std::vector<QString> got = {TextOf(s.guid), TextOf(s.LogoItems.front().guid)};
    const auto& areas = loaded_.front().programs.front().areas;
    // The iterator steps through the areas in the order of the XML: types 1, 9, 2, 7, 3. The order
    // of the push_back calls fixes the indexes used further down: 1 logo, 2 single line, 4
    // NeiMaArea, 5 image word.
    auto a = areas.begin();
    got.push_back(TextOf(std::get<SingleLineRecord>((*a)->Payload).guid));
    got.push_back(TextOf((*a)->BackgroundItems.front().guid));
    EXPECT_EQ(TextOf((*a)->guid).isEmpty(), g.empty());  // an area's own guid may stay empty
    got.push_back(TextOf(std::get<NeiMaRecord>((*++a)->Payload).guid));
    got.push_back(TextOf(std::get<std::list<ImageWordItem>>((*++a)->Payload).front().guid));
    got.push_back(TextOf(std::get<std::list<FileItem>>((*++a)->Payload).front().Guid));
    got.push_back(TextOf(std::get<std::list<FlashWordItem>>((*++a)->Payload).front().guid));
    for (const QString& guid : got) EXPECT_TRUE(plat::IsCanonicalGuidText(guid.toStdU16String())) << guid.toStdString();
    // The embedded files went to the new GUIDs' names.
    EXPECT_EQ(UserData(got[1], ".rtf"), "abc");
    EXPECT_EQ(UserData(got[2], ".rtf"), "abc");
    EXPECT_EQ(UserData(got[4], ".txt"), "abc");
    EXPECT_EQ(UserData(got[5], ".kxg"), "abc");
    EXPECT_EQ(Strays("hostile.kxprj"), std::set<std::string>{});
    EXPECT_EQ(ReadFile("keep.pak"), "frames");
    EXPECT_EQ(ReadFile("Temp/keep.pak"), "frames");
  }
}

TEST_F(HostileFiles, DocumentMediaPaths) {
  const std::string up = Escapes();
  // The text after the last dot decides. It is refused when it is empty, holds a slash, backslash
  // or no-break space, or is longer than 32 characters; 32 still pass and 33 do not. With
  // "a.png/../../escaped" the last dot belongs to "..", which leaves "/escaped".
  struct Case {
    std::string filePath;
    const char* extension;  // of the file written under "UserData"; null when none is
  } cases[] = {
      {"C:\\media\\a.png", ".png"},
      {"a.png/../../escaped", nullptr},
      {"x." + up, nullptr},
      {"/media/noextension", nullptr},
      {"a.", nullptr},
      {"a.p\\ng", nullptr},
      {"a.png\xC2\xA0", nullptr},
      {"a." + std::string(33, 'x'), nullptr},
      {"a." + std::string(32, 'x'), ".xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {"a.ts", ".ts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filePath);
    DeleteRecords(document_);
    // Starts each case with no folder at all, so the exact comparison of file names below sees
    // this case only, and the reader has to make the folder itself when it writes a file.
    fs::remove_all(root_ / "UserData");
    const std::string xml = "<LED><Program><Area AreaType=\"7\"><FileArea Guid=\"" + Escapes() + "\" FilePath=\"" +
                            c.filePath + "\">YWJj</FileArea><Backgroud FileType=\"0\" guid=\"../x\" FilePath=\"" +
                            c.filePath + "\">YWJj</Backgroud></Area></Program></LED>";
    WriteFile("doc.usb", xml);
    ASSERT_TRUE(ReadScreenDocument(document_, Path("doc.usb")));
    const AreaRecord* area = document_.programs.front().areas.front();
    const FileItem& item = std::get<std::list<FileItem>>(area->Payload).front();
    const BackgroundItem& back = area->BackgroundItems.front();
    for (const QString& guid : {TextOf(item.Guid), TextOf(back.guid)}) {
      EXPECT_TRUE(plat::IsCanonicalGuidText(guid.toStdU16String()));
      const QString path = Home() + "UserData/" + guid + (c.extension ? c.extension : "");
      // Each guid comes from one of the two records, so its path is compared with both. For a
      // refused extension the path is still rewritten to the new GUID, just without an ending.
      EXPECT_TRUE(TextOf(item.FilePath) == path || TextOf(back.FilePath) == path);
    }
    std::set<std::string> want;
    if (c.extension)
      for (const QString& guid : {TextOf(item.Guid), TextOf(back.guid)})
        want.insert(guid.toStdString() + c.extension);
    // When nothing is written the folder may be missing; FilesUnder then returns an empty set,
    // which equals want.
    EXPECT_EQ(FilesUnder(root_ / "UserData"), want);
    EXPECT_EQ(Strays("doc.usb"), std::set<std::string>{});
  }
}

TEST_F(HostileFiles, HugeTextsAndWrongValues) {
  const std::string huge(1 << 20, 'N');
  const std::string xml = "<LEDS><LED LedName=\"" + huge + "\" RouterName=\"" + huge +
                          "\" LedNo=\"12x\" LedIp=\"--5\" Bps=\"+9600\" LedWidth=\"" + std::string(400, '9') +
                          "\" GammaRed=\"abc\" LedHeight=\"0x20\"><Program ProgramName=\"" + huge +
                          "\"><Area AreaType=\"abc\" AreaName=\"" + huge +
                          "\"/><Area AreaType=\"99999999999\"><SingleLineArea/></Area><Area AreaType=\"10\">"
                          "<VoiceArea VoiceStr=\"" + huge + "\" PlayCount=\"-3\"/></Area><Area AreaType=\"8\">"
                          "<TemperatureArea AlterValue=\"99999999999\" ShowStr=\"" + huge +
                          "\"/></Area></Program></LED></LEDS>";
  ASSERT_EQ(LoadText("huge.kxprj", xml), 1);
  const ScreenRecord& s = g_screenList().front();
  EXPECT_EQ(TextOf(s.LedName), QString(63, u'N'));
  EXPECT_EQ(TextOf(s.RouterName), QString(127, u'N'));
  // Numbers are read as far as they make sense: "12x" gives 12, "--5" gives 0, "+9600" gives 9600,
  // and "0x20" stops at the x and gives 0. Four hundred nines are clamped to the largest int.
  EXPECT_EQ(std::tuple(s.LedNo, s.LedIp, s.Bps, s.LedWidth, s.LedHeight), std::tuple(12, 0, 9600, 2147483647, 0));
  EXPECT_EQ(s.GammaRed, 0.0f);
  const ProgramNode& p = loaded_.front().programs.front();
  EXPECT_EQ(TextOf(p.program->ProgramName), QString(63, u'N'));
  auto a = p.areas.begin();
  EXPECT_EQ(TextOf((*a)->AreaName), QString(63, u'N'));
  EXPECT_EQ((*a)->AreaType, 0);
  EXPECT_EQ((*a++)->Payload.index(), 0u);
  // The area has a SingleLineArea child, but the payload is chosen by AreaType, so the clamped,
  // unknown type leaves the variant at its first alternative.
  EXPECT_EQ((*a)->AreaType, 2147483647);
  EXPECT_EQ((*a++)->Payload.index(), 0u);
  const auto& voice = std::get<orvane::VoiceAreaParams>((*a++)->Payload);
  EXPECT_EQ(voice.VoiceStr.size(), qsizetype(1) << 20);  // a string of any length
  EXPECT_EQ(voice.PlayCount, -3);
  const auto& sensor = std::get<SensorAreaParams>((*a)->Payload);
  EXPECT_EQ(sensor.AlterValue, static_cast<float>(2147483647) / 10.0f);  // clamped, then tenths
  EXPECT_EQ(TextOf(sensor.ShowStr), QString(127, u'N'));
  EXPECT_EQ(Strays("huge.kxprj"), std::set<std::string>{});

  // Texts cut in the middle of a character keep whole characters.
  ClearProject();
  std::string name;
  for (int i = 0; i < 40; ++i) name += "\xF0\x9F\x98\x80";  // U+1F600, two units each
  ASSERT_EQ(LoadText("wide.kxprj", "<LEDS><LED LedName=\"" + name + "\"/></LEDS>"), 1);
  const QString cut = TextOf(g_screenList().front().LedName);
  // The 40 characters take 80 units and the field keeps at most 63. Unit 63 would be the first
  // half of the 32nd pair, so 31 whole characters remain: 62 units.
  EXPECT_EQ(cut.size(), 62);
  EXPECT_TRUE(cut.isValidUtf16());
}

TEST_F(HostileFiles, DocumentsCutShort) {
  // A whole project file; every shorter piece of it is refused without change.
  g_screenList().push_back(DefaultScreenRecord());
  auto* program = new ProgramRecord(NewProgramRecord(g_screenList().back(), 1, "P1"));
  auto* area = new AreaRecord(NewAreaRecord(*program, AREA_TYPE_IMAGE_WORD, 1, 1, "T1"));
  std::get<std::list<ImageWordItem>>(area->Payload).emplace_back().AddType = 1;
  SetText(std::get<std::list<ImageWordItem>>(area->Payload).front().guid, TestGuid(9));
  WriteFile("UserData/" + TestGuid(9).toStdString() + ".rtf", std::string(300, 'r'));
  // The nodes take over the program and area made with new; ClearProject deletes them from there.
  nodes_.push_back({&g_screenList().back(), {{program, 1, {area}}}});
  g_screenGroups() = {{"G", {1}}};
  ASSERT_EQ(SaveProject(nodes_, Path("whole.kxprj")), 1);
  ClearProject();
  const std::string whole = ReadFile("whole.kxprj");
  const size_t end = whole.rfind("</LEDS>");
  // The closing tag has 7 characters. The longest piece tried has end + 5, stopping at "</LED";
  // the piece of end + 7 holds the complete tag and loads at the end of the test.
  for (size_t n = 0; n < end + 6; n += 1) {
    fs::remove(root_ / "cut.kxprj");  // a new file each time: truncating one makes the disk flush
    fs::remove(root_ / "cut.usb");
    WriteFile("cut.kxprj", whole.substr(0, n));
    ASSERT_EQ(LoadProject(Path("cut.kxprj"), loaded_), 0) << n;
    ASSERT_TRUE(g_screenList().empty());
    ASSERT_TRUE(g_screenGroups().empty());
    WriteFile("cut.usb", whole.substr(0, n));
    ASSERT_FALSE(ReadScreenDocument(document_, Path("cut.usb"))) << n;
    ASSERT_EQ(document_.screen, nullptr);
  }
  EXPECT_EQ(LoadText("cut.kxprj", whole.substr(0, end + 7)), 1);
}

TEST_F(HostileFiles, DeepNestingAndEntities) {
  std::string deep = "<LEDS><LED><Program><Area AreaType=\"1\">";
  // A reader that called itself once per level could run out of stack here. The unknown elements
  // are passed over and the load succeeds.
  for (int i = 0; i < 100000; ++i) deep += "<x>";
  for (int i = 0; i < 100000; ++i) deep += "</x>";
  deep += "</Area></Program></LED></LEDS>";
  EXPECT_EQ(LoadText("deep.kxprj", deep), 1);
  ClearProject();
  // Declared entities are not expanded: the text stays as written.
  const std::string entities = "<?xml version=\"1.0\"?><!DOCTYPE LEDS [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                               "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><LEDS><LED LedName=\"&b;\"/></LEDS>";
  ASSERT_EQ(LoadText("entities.kxprj", entities), 1);
  EXPECT_EQ(TextOf(g_screenList().front().LedName), "&b;");
  // Strays leaves out just one input name, so the file of the first load is listed.
  EXPECT_EQ(Strays("entities.kxprj"), (std::set<std::string>{"deep.kxprj"}));
}

}  // namespace
}  // namespace orvane_test
