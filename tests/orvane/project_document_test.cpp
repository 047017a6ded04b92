// The one-screen document: written from a ScreenPrograms with its media
// files inside, read back into new records with the files under new GUIDs.
#include <random>

#include "model/screen_document.h"
#include "project_fixture.h"

namespace orvane_test {
namespace {

// Build fills source_, the export writes it, and the import fills read_, so each test compares two
// separate sets of records. lineGuid_ and video_ keep what the files on disk were made from.
class ScreenDocument : public ProjectTest {
 protected:
  // Both sets hold records made with new, so they are freed here. GoogleTest runs TearDown after a
  // failed ASSERT too, so a test that stops early still releases them. They go before the base
  // class takes down its own state.
  void TearDown() override {
    DeleteRecords(source_);
    DeleteRecords(read_);
    ProjectTest::TearDown();
  }

  // The standard fixes the output of mt19937 for a given seed, so the bytes are the same on each
  // run. The cast keeps the low 8 bits, so NUL, quotes and angle brackets turn up in the content
  // that the document must carry.
  std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
  }

  // One screen with two programs: the first with a single-line area, a file
  // area (a video and a missing file) and backgrounds; the second empty.
  void Build() {
    source_.screen = new ScreenRecord(DefaultScreenRecord());
    ScreenRecord& s = *source_.screen;
    SetText(s.LedTypeStr, u"KX-R-2");
    s.DataExchangeFlag = 5;
    s.Year = 2031, s.Month = 3, s.Day = 4, s.Hour = 5, s.Minute = 6;
    s.LockState = 2;
    s.LogoItems.push_back(ImageWordItem{});

    auto* first = new ProgramRecord(NewProgramRecord(s, 1, "P1"));
    first->ProgramCheck = 1;
    auto* second = new ProgramRecord(NewProgramRecord(s, 2, "P2"));
    // The two programs differ in ProgramCheck, 1 against 0, so a reader that gave both the same
    // value would be caught.
    second->ProgramCheck = 0;

    auto* line = new AreaRecord(NewAreaRecord(*first, AREA_TYPE_SINGLE_LINE, 1, 1, "Line1"));
    // The text file is named after the payload's guid, not the area's. The test keeps the GUID in
    // lineGuid_ to look the file up after the import.
    lineGuid_ = TextOf(std::get<SingleLineRecord>(line->Payload).guid);
    WriteFile("UserData/" + lineGuid_.toStdString() + ".rtf", "{\\rtf1 hello}");

    auto* files = new AreaRecord(NewAreaRecord(*first, AREA_TYPE_FILE, 2, 1, "Files1"));
    auto& items = std::get<std::list<FileItem>>(files->Payload);
    video_ = RandomBytes(200000, 3);
    // The name has two full stops on purpose: the imported copy must take only what follows the
    // last one, ".mp4".
    WriteFile("elsewhere/clip.final.mp4", video_);
    for (const QString& path : {Q(root_ / "elsewhere/clip.final.mp4"), Q(root_ / "elsewhere/gone.png"),
                                Q(root_ / "elsewhere/noextension")}) {
      FileItem& f = items.emplace_back();
      f.FileType = 1;
      f.DelayTime = 4;
      SetText(f.FilePath, path);
      // The size is read after emplace_back, so the three items get TestGuid 1, 2 and 3 in the
      // order of the paths above. The checks after the import walk the items in that same order.
      SetText(f.Guid, TestGuid(static_cast<int>(items.size())));
    }
    // This file does exist, so when no copy of it appears after the import, the cause is the
    // missing extension and not a missing source.
    WriteFile("elsewhere/noextension", "data");
    WriteFile("elsewhere/back.gif", "GIF89a");
    BackgroundItem gif;
    gif.FileType = 9;
    SetText(gif.guid, TestGuid(50));
    SetText(gif.FilePath, Q(root_ / "elsewhere/back.gif"));
    BackgroundItem flash;
    flash.FileType = 8;
    flash.BackVaule = 12;
    SetText(flash.guid, TestGuid(51));
    // No file is written at this path, and none is needed: the path of a FileType 8 background is
    // expected back unchanged.
    SetText(flash.FilePath, u"/somewhere/flash.fbk");
    files->BackgroundItems = {gif, flash};
    files->IsUseBack = 1;

    source_.programs.push_back({first, {line, files}});
    source_.programs.push_back({second, {}});
  }

  ScreenPrograms source_;
  ScreenPrograms read_;
  QString lineGuid_;
  std::string video_;
};

TEST_F(ScreenDocument, ExportAndImport) {
  Build();
  ASSERT_EQ(WriteScreenDocument(source_, Path("kx_disp_pgm.usb")), 1);
  const std::string xml = ReadFile("kx_disp_pgm.usb");
  // A result of 0 from rfind with start position 0 means the text begins with this string, which
  // pins the declaration, the CRLF and LED as the root element.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<LED ", 0), 0u);
  EXPECT_EQ(xml.find("<LEDS"), std::string::npos);
  EXPECT_EQ(xml.find("<LogoInfo"), std::string::npos);
  EXPECT_EQ(xml.find("<FileFlag"), std::string::npos);
  EXPECT_EQ(xml.find("<GroupList"), std::string::npos);
  EXPECT_NE(xml.find("BrightnessValue=\"15\" guid=\""), std::string::npos);  // guid then DataExchangeFlag
  EXPECT_NE(xml.find("\" DataExchangeFlag=\"5\" RGBSet=\"0\""), std::string::npos);
  EXPECT_NE(xml.find("ModuleDirection=\"0\" DataInterface=\"0\""), std::string::npos);
  // The item's own GUID does not travel; the missing file travels empty.
  EXPECT_EQ(xml.find(TestGuid(1).toStdString()), std::string::npos);
  EXPECT_EQ(xml.find(TestGuid(50).toStdString()), std::string::npos);
  EXPECT_NE(xml.find("gone.png\" Guid=\""), std::string::npos);

  // With the folder gone, whatever is found in "UserData" later must have come out of the
  // document. The sources under "elsewhere" stay.
  fs::remove_all(root_ / "UserData");
  ASSERT_TRUE(ReadScreenDocument(read_, Path("kx_disp_pgm.usb")));
  ASSERT_NE(read_.screen, nullptr);

  // The screen: as written, without guid, logo, lock state; lock date as stored.
  ScreenRecord want = *source_.screen;
  // The expected record starts as a copy of the source, and only the fields that the document does
  // not carry are reset. A field added to ScreenRecord is therefore compared as soon as its
  // operator== covers it.
  SetText(want.guid, u"");
  want.LogoItems.clear();
  want.IsShowLogoStart = want.IsShowLogoNoProgram = 0;
  want.LogoLeft = want.LogoTop = want.LogoRight = want.LogoBottom = 0;
  want.LockState = 0;
  want.IsModified = 0;
  EXPECT_TRUE(*read_.screen == want);

  // Two programs, each with its record's own ProgramCheck.
  ASSERT_EQ(read_.programs.size(), 2u);
  auto source = source_.programs.begin();
  for (const ProgramAreas& p : read_.programs) {
    EXPECT_TRUE(SameProgram(*p.program, *source->program));
    EXPECT_EQ(p.program->OwnerScreen, nullptr);
    ++source;
  }
  EXPECT_EQ(read_.programs.front().program->ProgramCheck, 1);
  EXPECT_EQ(read_.programs.back().program->ProgramCheck, 0);
  EXPECT_TRUE(read_.programs.back().areas.empty());

  const auto& areas = read_.programs.front().areas;
  ASSERT_EQ(areas.size(), 2u);
  const AreaRecord* line = areas.front();
  EXPECT_TRUE(SameArea(*line, *source_.programs.front().areas.front()));
  EXPECT_EQ(line->OwnerProgram, nullptr);
  EXPECT_EQ(line->TreeItem, nullptr);
  // The single-line text comes back under its old GUID, while file items and file backgrounds get
  // new ones.
  EXPECT_EQ(UserData(lineGuid_, ".rtf"), "{\\rtf1 hello}");

  // The video lands in "UserData" under a new GUID with its extension.
  const auto& files = std::get<std::list<FileItem>>(areas.back()->Payload);
  ASSERT_EQ(files.size(), 3u);
  auto f = files.begin();
  const QString videoGuid = TextOf(f->Guid);
  EXPECT_TRUE(plat::IsCanonicalGuidText(videoGuid.toStdU16String()));
  EXPECT_NE(videoGuid, TestGuid(1));
  EXPECT_EQ(TextOf(f->FilePath), Home() + "UserData/" + videoGuid + ".mp4");
  // Comparing all 200000 bytes shows that the content is carried without loss or cut at a NUL.
  EXPECT_EQ(UserData(videoGuid, ".mp4"), video_);
  EXPECT_EQ(std::tuple(f->FileType, f->DelayTime), std::tuple(1, 4));
  ++f;  // travelled without content: an empty file, the new path kept
  EXPECT_EQ(TextOf(f->FilePath), Home() + "UserData/" + TextOf(f->Guid) + ".png");
  EXPECT_EQ(UserData(TextOf(f->Guid), ".png"), "");
  ++f;  // no full stop: no extension, so no file; the path names the GUID alone
  EXPECT_EQ(TextOf(f->FilePath), Home() + "UserData/" + TextOf(f->Guid));
  EXPECT_FALSE(fs::exists(root_ / "UserData" / TextOf(f->Guid).toStdString()));

  // Backgrounds: a file one is carried; a Flash background (8) keeps its path.
  ASSERT_EQ(areas.back()->BackgroundItems.size(), 2u);
  const BackgroundItem& gif = areas.back()->BackgroundItems.front();
  EXPECT_NE(TextOf(gif.guid), TestGuid(50));
  EXPECT_EQ(TextOf(gif.FilePath), Home() + "UserData/" + TextOf(gif.guid) + ".gif");
  EXPECT_EQ(UserData(TextOf(gif.guid), ".gif"), "GIF89a");
  // Loaded backgrounds have NeedsRecording set to 1, for the carried file here as well as for the
  // Flash one below.
  EXPECT_EQ(gif.NeedsRecording, 1);
  const BackgroundItem& flash = areas.back()->BackgroundItems.back();
  EXPECT_EQ(TextOf(flash.FilePath), "/somewhere/flash.fbk");
  EXPECT_EQ(std::tuple(flash.FileType, flash.BackVaule, flash.NeedsRecording), std::tuple(8, 12, 1));

  // Only "UserData" got files.
  for (const std::string& file : FilesUnder(root_))
    EXPECT_TRUE(file.rfind("UserData/", 0) == 0 || file.rfind("elsewhere/", 0) == 0 || file == "kx_disp_pgm.usb")
        << file;
}

TEST_F(ScreenDocument, NotADocument) {
  read_.screen = nullptr;
  // The three texts fail in different ways: a project root instead of a single LED, no markup at
  // all, and elements that are never closed. After each one read_ must still be empty, so the next
  // round starts from the same state.
  for (const char* text : {"<LEDS><LED/></LEDS>", "no xml", "<LED><Program>"}) {
    WriteFile("doc.usb", text);
    EXPECT_FALSE(ReadScreenDocument(read_, Path("doc.usb"))) << text;
    EXPECT_EQ(read_.screen, nullptr);
    EXPECT_TRUE(read_.programs.empty());
  }
  EXPECT_FALSE(ReadScreenDocument(read_, Path("missing.usb")));
  ScreenPrograms empty;
  // Nothing was put into this ScreenPrograms, so the write returns 0 and must not leave a file
  // behind.
  EXPECT_EQ(WriteScreenDocument(empty, Path("none.usb")), 0);
  EXPECT_FALSE(fs::exists(root_ / "none.usb"));
}

TEST_F(ScreenDocument, WriteFailureKeepsTheOldDocument) {
  Build();
  WriteFile("old.usb", "old document");
  // Two targets that cannot be written: a path that is already a directory, and below it a path
  // whose parent is a regular file. The second one must leave that parent's content as it was.
  fs::create_directories(root_ / "dir.usb");
  EXPECT_EQ(WriteScreenDocument(source_, Path("dir.usb")), 0);
  EXPECT_EQ(WriteScreenDocument(source_, Path("old.usb/x")), 0);
  EXPECT_EQ(ReadFile("old.usb"), "old document");
}

}  // namespace
}  // namespace orvane_test
