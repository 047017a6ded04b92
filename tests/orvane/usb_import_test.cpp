// The USB-disk import page, driven as the operator does: a folder standing
// for a removable disk holds what an export leaves there, the page reads the
// screen document back and puts it into the project as the current screen or
// as a new one, while links, pipes and broken documents on the disk are
// refused.
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/orvane_dlg.h"
#include "core/result_texts.h"
#include "core/window_messages.h"
#include "editors/main_dialog.h"
#include "model/screen_document.h"
#include "project_fixture.h"
#include "send/usb_import_dialog.h"
#include "send/usb_send_dialog.h"
#include "support/scoped_env.h"
#include "tree_support.h"
#include "widgets/style_message_box.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The tests share one page, built on first use, and read its results from the recorded lists
// `asked`, `statuses` and `pages`. The fixture's screen `first` is in the project before the page
// exists, so an import has something to replace or to stand beside.
class UsbImportTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/usb"));
    disk_ = root_ / "disk";
    fs::create_directories(disk_);
    // ORVANE_REMOVABLE makes the folder count as the removable disk. The setting sits in an
    // optional so that a test can swap it by emplace, which ends the old setting before making the
    // new one, and so that TearDown can end it before the base class cleans up.
    drives_.emplace("ORVANE_REMOVABLE", disk_.string());
    ResetUsbImportSeams();
    // The box is answered with IDOK at once, so no modal window stops the run. The lambda holds
    // the fixture's `this`, which is why TearDown resets the seams.
    UsbImportSeams().messageBox = [this](const QString& text, unsigned type) {
      asked.push_back({text, type});
      return IDOK;
    };
    tree = std::make_unique<ProjectTree>();
    Record(*tree);
    first = &AddScreen(*tree, 512, 32, 1);
  }
  // The page goes before the tree and the seams are reset once neither is left, so nothing built
  // here outlives what it may still refer to. The base class, which set up the folders and the
  // project, is torn down last.
  void TearDown() override {
    page.reset();
    tree.reset();
    ResetUsbImportSeams();
    drives_.reset();
    TreeTest::TearDown();
  }

  // The page shown, its status events and page requests recorded.
  CUsbImportDialog& Page() {
    if (!page) {
      // The signals are connected before show and PreparePage, so an event sent while the page is
      // being prepared would be recorded too. The second argument of both signals is dropped.
      page = std::make_unique<CUsbImportDialog>();
      page->resize(800, 560);
      QObject::connect(page.get(), &CUsbImportDialog::statusEvent, [this](int code, int) { statuses.push_back(code); });
      QObject::connect(page.get(), &CUsbImportDialog::showPage, [this](int w, int) { pages.push_back(w); });
      page->show();
      page->PreparePage();
    }
    return *page;
  }
  // Going through Page() means the first click also builds the page. Tests that use `page`
  // directly do so after a Click or a Page() call, since the pointer is null until then.
  void Click(int id) { Page().button(id)->click(); }
  QString Info(int id) { return Page().info(id)->text(); }

  // A screen of that size and number with two programs, the first checked
  // with a single-line text and a digital clock, the second unchecked with
  // a timer; written as the family's document.
  void WriteDocument(const char* family, int width, int height, int ledNo, const QString& name = "USB") {
    // The document is put together from heap records held by raw pointers, written to the family's
    // folder, and then kept in `source` for the rest of the test. What the page reads back are its
    // own records made from the file, so the two sets are freed separately.
    ScreenPrograms doc;
    doc.screen = new ScreenRecord(DefaultScreenRecord());
    ScreenRecord& s = *doc.screen;
    // Size, number and name vary by test. The fixed values further down, such as LedNumber 7 and
    // RouteValue 8, are what the tests look for on the page and in the imported record.
    s.LedWidth = width;
    s.LedHeight = height;
    s.LedNo = ledNo;
    SetText(s.LedName, name);
    SetText(s.LedTypeStr, u"KX-M3");
    s.LedNumber = 7;
    s.LedColor = 1;
    s.OE = 1;
    s.DA = 0;
    s.RouteValue = 8;
    s.Year = 2031, s.Month = 3, s.Day = 4, s.Hour = 5, s.Minute = 6;
    auto* p1 = new ProgramRecord(NewProgramRecord(s, 1, "Morning"));
    p1->ProgramCheck = 1;
    auto* p2 = new ProgramRecord(NewProgramRecord(s, 2, "Evening"));
    p2->ProgramCheck = 0;
    auto* line = new AreaRecord(NewAreaRecord(*p1, AREA_TYPE_SINGLE_LINE, 1, 1, "Line1"));
    auto* clock = new AreaRecord(NewAreaRecord(*p1, AREA_TYPE_DIGITAL_CLOCK, 2, 1, "Clock1"));
    auto* timer = new AreaRecord(NewAreaRecord(*p2, AREA_TYPE_TIME, 1, 1, "Timer1"));
    // The clock gets an explicit right and bottom edge, 64 and 16, in place of those NewAreaRecord
    // gave it.
    clock->AreaRect_Right = 64;
    clock->AreaRect_Bottom = 16;
    doc.programs.push_back({p1, {line, clock}});
    doc.programs.push_back({p2, {timer}});
    const fs::path folder = disk_ / "zelmar" / family;
    fs::create_directories(folder);
    ASSERT_EQ(WriteScreenDocument(doc, Q(folder / "kx_disp_pgm.usb")), 1);
    // From here the Source owns the records. `doc` still has the same screen pointer after the
    // move but frees nothing, so it must not be passed to DeleteRecords as well.
    source.emplace_back(std::move(doc));
  }

  // The names under a screen item: "program[x]: area, area" per program
  // (x when checked).
  static std::vector<std::string> Contents(const ProjectItem* screen) {
    // With the document of WriteDocument this gives "Morning[x]: Line1 Clock1" and "Evening[ ]:
    // Timer1". The blank is put before an area's name, so a program without areas ends in the
    // colon.
    std::vector<std::string> out;
    for (int i = 0; i < screen->childCount(); ++i) {
      const ProjectItem* p = screen->child(i);
      std::string line = p->name().toStdString() + (p->checked() ? "[x]:" : "[ ]:");
      for (int j = 0; j < p->childCount(); ++j) line += " " + p->child(j)->name().toStdString();
      out.push_back(line);
    }
    return out;
  }

  // Owns the records of one written document and frees them at the end. Moving the base copies the
  // raw screen pointer, so the move constructor clears it in the old object; otherwise a growing
  // vector would destroy the old element and free a screen that the new one still holds.
  struct Source : ScreenPrograms {
    explicit Source(ScreenPrograms&& p) : ScreenPrograms(std::move(p)) {}
    Source(Source&& o) noexcept : ScreenPrograms(std::move(o)) { o.screen = nullptr; }
    ~Source() { DeleteRecords(*this); }
  };

  fs::path disk_;
  std::optional<test_support::ScopedEnv> drives_;
  std::unique_ptr<ProjectTree> tree;
  std::unique_ptr<CUsbImportDialog> page;
  // Points into the project's own screen list and is not owned here. Tests add further screens and
  // go on using it, so they rely on the record keeping its address.
  ScreenRecord* first = nullptr;
  std::vector<Source> source;
  std::vector<std::pair<QString, unsigned>> asked;
  std::vector<int> statuses, pages;
};

TEST(UsbImportModel, IsThePartBeforeTheOneDash) {
  EXPECT_EQ(ImportModelText("KX-M3"), "KX");
  // Blanks around the part before the dash are dropped. The dash must be there exactly once: with
  // two or with none the result is empty, not a guess at the first part.
  EXPECT_EQ(ImportModelText(" KX4 -R"), "KX4");
  EXPECT_EQ(ImportModelText("KX-M-3"), "");
  EXPECT_EQ(ImportModelText("KXM3"), "");
  EXPECT_EQ(ImportModelText(""), "");
}

TEST_F(UsbImportTest, ReadBackShowsTheScreenAndOffersBothImports) {
  WriteDocument("KX-M", 96, 48, 3);
  // Button 1375 reads the disk, 1003 imports into the current screen and 1384 imports as a new
  // one. The status tells the outcome: 31 for a document read, 30 for none usable, 32 and 33 for
  // the two imports in that order.
  Click(1375);
  EXPECT_EQ(statuses, std::vector<int>{31});
  EXPECT_EQ(Info(1376), "KX");
  EXPECT_EQ(Info(1377), "7");
  EXPECT_EQ(Info(1378), "96");
  EXPECT_EQ(Info(1379), "48");
  // These three fields show words, not the stored numbers. The expected words come from the
  // language table, so the check doesn't depend on which language is loaded.
  EXPECT_EQ(Info(1380), LangText(u"IDD_BASICSET_DIALOG", u"1018"));
  EXPECT_EQ(Info(1381), LangText(u"IDD_BASICSET_DIALOG", u"1022"));
  EXPECT_EQ(Info(1382), LangText(u"IDD_BASICSET_DIALOG", u"1023"));
  // 8 is the RouteValue that WriteDocument stored; the page shows it as the scan type's text.
  EXPECT_EQ(Info(1383), GetScanTypeText(8));
  EXPECT_TRUE(Page().button(1003)->isEnabled());
  EXPECT_TRUE(Page().button(1384)->isEnabled());
  SaveShot(page.get(), "usb/import_read");

  // Showing the page again empties the texts and switches the imports off;
  // the screen read stays held.
  page->PreparePage();
  EXPECT_EQ(Info(1376), "");
  EXPECT_FALSE(page->button(1003)->isEnabled());
  EXPECT_FALSE(page->button(1384)->isEnabled());
  EXPECT_NE(page->imported().screen, nullptr);
  // AddScreen leaves one program under a new screen, so a count of one means that reading alone
  // has added nothing.
  EXPECT_TRUE(project->screenItemAt(0)->childCount() == 1);  // the project is untouched
}

// The documents are written in the reverse of the expected order, and the expected order M, R, N,
// P is not alphabetical either. A page that followed the directory listing or the file times would
// therefore be found out.
TEST_F(UsbImportTest, TakesTheFirstFamilyInItsOrder) {
  WriteDocument("KX-P", 40, 16, 4, "P");
  WriteDocument("KX-N", 40, 16, 3, "N");
  WriteDocument("KX-R", 40, 16, 2, "R");
  WriteDocument("KX-M", 40, 16, 1, "M");
  for (const char* family : {"KX-M", "KX-R", "KX-N", "KX-P"}) {
    Click(1375);
    ASSERT_NE(page->imported().screen, nullptr);
    EXPECT_EQ(TextOf(page->imported().screen->LedName), QString::fromLatin1(family).right(1));
    // Taking away just the document that was read lets the next family come up on the next pass.
    // The empty family folder stays, so a folder without a document must not end the search.
    fs::remove(disk_ / "zelmar" / family / "kx_disp_pgm.usb");
  }
  statuses.clear();
  Click(1375);
  EXPECT_EQ(statuses, std::vector<int>{30});
}

// Each case prepares one kind of unusable disk and expects the same answer: status 30, nothing
// held, both import buttons off and no size shown.
TEST_F(UsbImportTest, RefusesWhatIsNoDocumentOfTheDisk) {
  const fs::path elsewhere = root_ / "elsewhere";
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"a pipe", [&] {
         fs::create_directories(disk_ / "zelmar/KX-M");
         // Opening a pipe plainly for reading waits until somebody writes to it, and nobody does
         // here. The page has to look at the kind of file first, or the test would hang instead of
         // failing.
         ASSERT_EQ(mkfifo((disk_ / "zelmar/KX-M/kx_disp_pgm.usb").c_str(), 0600), 0);
       }},
      {"a linked family folder", [&] {
         // The target folder is made first and then replaced by the rename, which works for a
         // directory as long as the one in its place is empty. The link left on the disk leads to
         // a good document, so the link itself has to be the reason for the refusal.
         fs::create_directories(elsewhere / "KX-M");
         fs::rename(disk_ / "zelmar/KX-M", elsewhere / "KX-M");
         fs::create_directory_symlink(elsewhere / "KX-M", disk_ / "zelmar/KX-M");
       }},
      {"a linked zelmar", [&] {
         fs::rename(disk_ / "zelmar", elsewhere / "zelmar");
         fs::create_directory_symlink(elsewhere / "zelmar", disk_ / "zelmar");
       }},
      {"a linked document", [&] {
         // Only the last part of the path is a link here; the folders above it are real. Together
         // with the two cases before, this checks the three levels zelmar, family and file one at
         // a time.
         fs::rename(disk_ / "zelmar/KX-M/kx_disp_pgm.usb", elsewhere / "doc.usb");
         fs::create_symlink(elsewhere / "doc.usb", disk_ / "zelmar/KX-M/kx_disp_pgm.usb");
       }},
      {"no LED element", [&] { WriteFile("disk/zelmar/KX-M/kx_disp_pgm.usb", "<?xml version=\"1.0\"?><LEDS/>"); }},
      {"no XML", [&] { WriteFile("disk/zelmar/KX-M/kx_disp_pgm.usb", std::string("\0\1\2<LED", 7)); }},
      {"an empty file", [&] { WriteFile("disk/zelmar/KX-M/kx_disp_pgm.usb", ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both folders are emptied for each case, because the cases move parts of the disk elsewhere
    // and leave links behind. remove_all deletes a link itself and doesn't follow it.
    fs::remove_all(disk_);
    fs::remove_all(elsewhere);
    fs::create_directories(disk_);
    fs::create_directories(elsewhere);
    // "nothing" needs an empty disk, and "a pipe" needs the file name free, since mkfifo fails
    // when it exists. The other cases start from a good document and then spoil it.
    if (std::string(c.name) != "nothing" && std::string(c.name) != "a pipe") WriteDocument("KX-M", 40, 16, 1);
    c.make();
    statuses.clear();
    Click(1375);
    EXPECT_EQ(statuses, std::vector<int>{30});
    EXPECT_EQ(page->imported().screen, nullptr);
    EXPECT_FALSE(page->button(1003)->isEnabled());
    EXPECT_FALSE(page->button(1384)->isEnabled());
    EXPECT_EQ(Info(1378), "");
  }
  // A linked family folder is passed over for the next real one.
  fs::remove_all(disk_ / "zelmar");
  WriteDocument("KX-R", 40, 16, 1, "R");
  fs::create_directories(elsewhere / "KX-M");
  fs::create_directories(disk_ / "zelmar");
  fs::create_directory_symlink(elsewhere / "KX-M", disk_ / "zelmar/KX-M");
  WriteFile("elsewhere/KX-M/kx_disp_pgm.usb", ReadFile("disk/zelmar/KX-R/kx_disp_pgm.usb"));
  Click(1375);
  ASSERT_NE(page->imported().screen, nullptr);
  EXPECT_EQ(TextOf(page->imported().screen->LedName), "R");
}

TEST_F(UsbImportTest, WithoutADriveAsksForOne) {
  drives_.emplace("ORVANE_REMOVABLE", "");
  Click(1375);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, LangText(u"IDD_UPDATECPU_DIALOG", u"1008"));
  EXPECT_EQ(asked[0].second, MB_ICONINFORMATION);
  // The message box is the whole answer. No status is sent, so this can be told apart from a disk
  // that is there but holds no usable document, which gives 30 and no box.
  EXPECT_TRUE(statuses.empty());
}

TEST_F(UsbImportTest, ImportsAsANewScreen) {
  // Screens 1 and 4: a document numbered up to 4 becomes 5, one numbered 9
  // becomes 10; the logo takes the right-most 64 x 32 pixels at most.
  ScreenRecord& fourth = AddScreen(*tree, 512, 32, 4);
  (void)fourth;
  struct Case {
    int width, height, ledNo, wantNo;
    int logo[4];
  };
  // The new number is one above the larger of the project's highest number and the document's own.
  // The cases build on each other: 3 against 4 gives 5, 9 against 5 gives 10, and 1 against 10
  // gives 11. For the logo, a width of 512 gives a left edge of 512 - 64 = 448, a width of 65
  // gives 1 and a height of 64 is cut to 32, while 40 x 16 is taken whole.
  const Case cases[] = {
      {40, 16, 3, 5, {0, 0, 40, 16}},
      {512, 32, 9, 10, {448, 0, 512, 32}},
      {65, 64, 1, 11, {1, 0, 65, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ledNo);
    WriteDocument("KX-M", c.width, c.height, c.ledNo, QStringLiteral("USB%1").arg(c.ledNo));
    Click(1375);
    // Cleared after the read, so that its status 31 is gone and what remains was caused by the
    // import.
    statuses.clear();
    pages.clear();
    log.clear();
    // Also the index of the new screen's item further down, as the import appends at the end.
    const int before = project->screenCount();
    Click(1384);
    ASSERT_EQ(project->screenCount(), before + 1);
    const ScreenRecord& s = g_screenList().back();
    EXPECT_EQ(s.LedNo, c.wantNo);
    EXPECT_EQ(g_currentScreenNo(), c.wantNo);
    EXPECT_EQ(TextOf(s.LedName), QStringLiteral("USB%1").arg(c.ledNo));
    EXPECT_EQ(std::vector<int>({s.LogoLeft, s.LogoTop, s.LogoRight, s.LogoBottom}),
              std::vector<int>(std::begin(c.logo), std::end(c.logo)));
    EXPECT_EQ(s.IsShowLogoStart, 1);
    EXPECT_EQ(s.IsShowLogoNoProgram, 1);
    EXPECT_EQ(s.IsModified, 1);
    EXPECT_EQ(s.LedNumber, 7);
    // The text form of a GUID without braces has 32 hex digits and 4 hyphens. It must also differ
    // from the first screen's, so that the two can be told apart.
    EXPECT_EQ(TextOf(s.guid).size(), 36);
    EXPECT_NE(TextOf(s.guid), TextOf(first->guid));
    // The new screen's node, selected, with the programs and areas hung under
    // it in their order, each record owned by its place.
    ProjectItem* item = project->screenItemAt(before);
    EXPECT_EQ(s.TreeItem, item);
    EXPECT_EQ(project->selected(), item);
    EXPECT_EQ(Contents(item), std::vector<std::string>({"Morning[x]: Line1 Clock1", "Evening[ ]: Timer1"}));
    TreeNode* node = tree->nodeOf(item);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), QStringLiteral("USB%1").arg(c.ledNo));
    EXPECT_EQ(tree->currentItem(), node);
    EXPECT_TRUE(node->isExpanded());
    ASSERT_EQ(node->childCount(), 2);
    EXPECT_EQ(node->childNode(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(node->childNode(1)->checkState(0), Qt::Unchecked);
    // Programs have a check box and areas have none; in Qt an item without check state data shows
    // no box. The qualified call asks the base class itself, past an override in the node class.
    EXPECT_FALSE(node->childNode(0)->childNode(0)->QTreeWidgetItem::data(0, Qt::CheckStateRole).isValid());
    const ProgramRecord* morning = item->child(0)->data.program();
    // The back pointers must lead to the record in the project's list, not to the one the page
    // held while reading. `s` is a reference into that list, so comparing addresses shows the
    // difference.
    EXPECT_EQ(morning->OwnerScreen, &s);
    EXPECT_EQ(morning->TreeItem, item->child(0));
    const AreaRecord* clock = item->child(0)->child(1)->data.area();
    EXPECT_EQ(clock->OwnerScreen, &s);
    EXPECT_EQ(clock->OwnerProgram, morning);
    EXPECT_EQ(clock->TreeItem, item->child(0)->child(1));
    // The frame window takes the size, the status bar the news; back to the
    // editor, with nothing held by the page.
    EXPECT_EQ(log.back(), "resize " + std::to_string(c.width) + " " + std::to_string(c.height));
    EXPECT_EQ(statuses, std::vector<int>{33});
    EXPECT_EQ(pages, std::vector<int>{PAGE_USB_IMPORT});
    // The records now belong to the project. If the page kept them as well, its next read would
    // free what the tree is still showing.
    EXPECT_EQ(page->imported().screen, nullptr);
    EXPECT_TRUE(page->imported().programs.empty());
    EXPECT_FALSE(page->button(1384)->isEnabled());
  }
}

TEST_F(UsbImportTest, RoundTripThroughTheExport) {
  // The project's screen goes onto the disk by the export page (the library
  // writing the controller files), then comes back as a new screen.
  test_support::ScopedEnv run("XDG_RUNTIME_DIR", (root_ / "run").string());
  fs::create_directories(root_ / "run");
  ScreenRecord& s = *first;
  s.LedType = 1;
  s.SendType = SEND_USB_DISK;
  s.LedWidth = 128, s.LedHeight = 64;
  // This type text decides the folder of the export: KX-N2 goes to zelmar/KX-N, which is checked
  // below before the import starts.
  SetText(s.LedTypeStr, u"KX-N2");
  s.Year = 2031, s.Month = 3, s.Day = 4, s.Hour = 5, s.Minute = 6;
  project->Select(s.TreeItem->child(0));
  project->AddProgram();
  project->AddArea(AREA_TYPE_DIGITAL_CLOCK);
  // The screen has two programs by now. With the second unchecked, the export has something to
  // leave out, and the imported screen is expected to have a single program.
  project->SetChecked(s.TreeItem->child(1), false);
  {
    // The export page has its own seams. They are reset and the page is gone before the block
    // ends, so the import runs without either.
    UsbSendSeams().messageBox = [](const QString&, unsigned) { return IDOK; };
    CUsbSendDialog exporter;
    std::vector<int> exported;
    QObject::connect(&exporter, &CUsbSendDialog::statusEvent, [&](int code, intptr_t) { exported.push_back(code); });
    exporter.show();
    exporter.PreparePage();
    exporter.findChild<QCheckBox*>("c1324")->setChecked(false);
    exporter.button(1302)->click();
    ResetUsbSendSeams();
    ASSERT_FALSE(exported.empty());
    ASSERT_EQ(exported.back(), 7);
  }
  ASSERT_TRUE(fs::is_regular_file(disk_ / "zelmar/KX-N/kx_dat.usb"));

  Click(1375);
  ASSERT_EQ(statuses, std::vector<int>{31});
  EXPECT_EQ(Info(1376), "KX");
  EXPECT_EQ(Info(1378), "128");
  Click(1384);
  ASSERT_EQ(project->screenCount(), 2);
  const ScreenRecord& back = g_screenList().back();
  // The expected record starts as a copy of the exported one, and just the fields that an import
  // changes are replaced. Comparing whole records then also catches a field that was lost on the
  // way to the disk or back. The guid and the tree item can't be foretold, so they are taken from
  // the result. The logo follows the 64 x 32 rule: 128 - 64 = 64 on the left, and a height of 64
  // cut to 32.
  ScreenRecord want = s;
  want.LedNo = 2;
  std::memcpy(want.guid, back.guid, sizeof want.guid);
  want.TreeItem = back.TreeItem;
  want.IsModified = 1;
  want.IsShowLogoStart = want.IsShowLogoNoProgram = 1;
  want.LogoLeft = 64, want.LogoTop = 0, want.LogoRight = 128, want.LogoBottom = 32;
  want.LogoItems.clear();
  want.LockState = 0;
  EXPECT_TRUE(back == want);

  // The export takes the checked programs only.
  const ProjectItem* from = s.TreeItem;
  const ProjectItem* to = back.TreeItem;
  ASSERT_EQ(to->childCount(), 1);
  EXPECT_TRUE(SameProgram(*to->child(0)->data.program(), *from->child(0)->data.program()));
  ASSERT_EQ(to->child(0)->childCount(), from->child(0)->childCount());
  for (int j = 0; j < to->child(0)->childCount(); ++j) {
    const AreaRecord& got = *to->child(0)->child(j)->data.area();
    const AreaRecord& had = *from->child(0)->child(j)->data.area();
    EXPECT_EQ(TextOf(got.AreaName), TextOf(had.AreaName));
    EXPECT_EQ(got.AreaType, had.AreaType);
    EXPECT_EQ(std::vector<int>({got.AreaRect_Left, got.AreaRect_Top, got.AreaRect_Right, got.AreaRect_Bottom}),
              std::vector<int>({had.AreaRect_Left, had.AreaRect_Top, had.AreaRect_Right, had.AreaRect_Bottom}));
  }
}

TEST_F(UsbImportTest, ImportsIntoTheCurrentScreen) {
  ScreenRecord& current = *first;
  // The current screen gets values unlike those of the document, so that it shows afterwards which
  // were kept and which were replaced. IsModified starts at 0 for the same reason.
  current.LogoLeft = 10, current.LogoTop = 2, current.LogoRight = 50, current.LogoBottom = 18;
  current.LogoItems.emplace_back();
  current.IsShowLogoStart = 1;
  current.LockState = 2;
  current.IsModified = 0;
  const QString guid = TextOf(current.guid);
  AddScreen(*tree, 64, 32, 2);
  // Makes the first screen current again whatever adding the second one did, since the import goes
  // to the screen with the current number.
  project->SelectScreen(0);
  ASSERT_EQ(g_currentScreenNo(), 1);

  WriteDocument("KX-M", 96, 48, 9, "Imported");
  Click(1375);
  log.clear();
  Click(1003);
  EXPECT_EQ(project->screenCount(), 2);
  // The record is overwritten in place. Its address, its number and its guid stay, so pointers to
  // it remain good; the document's number 9 is ignored here. The logo's place and items are kept
  // too.
  EXPECT_EQ(&g_screenList().front(), &current);
  EXPECT_EQ(current.LedNo, 1);
  EXPECT_EQ(TextOf(current.guid), guid);
  EXPECT_EQ(std::vector<int>({current.LogoLeft, current.LogoTop, current.LogoRight, current.LogoBottom}),
            std::vector<int>({10, 2, 50, 18}));
  EXPECT_EQ(current.LogoItems.size(), 1u);
  // Unlike an import as a new screen, which turns the logo flags on, this one leaves the start
  // flag at 0 although it was 1 before.
  EXPECT_EQ(current.IsShowLogoStart, 0);
  EXPECT_EQ(current.LockState, 0);
  EXPECT_EQ(current.IsModified, 1);
  EXPECT_EQ(TextOf(current.LedName), "Imported");
  EXPECT_EQ(current.LedWidth, 96);
  EXPECT_EQ(current.LedNumber, 7);
  ProjectItem* item = project->screenItemAt(0);
  EXPECT_EQ(current.TreeItem, item);
  EXPECT_EQ(Contents(item), std::vector<std::string>({"Morning[x]: Line1 Clock1", "Evening[ ]: Timer1"}));
  EXPECT_EQ(item->child(0)->data.program()->OwnerScreen, &current);
  EXPECT_EQ(tree->nodeOf(item)->text(0), "Imported");
  EXPECT_EQ(tree->nodeOf(item)->childCount(), 2);
  EXPECT_EQ(project->selected(), item);
  EXPECT_NE(std::find(log.begin(), log.end(), "pane"), log.end());  // the screen's pane shows the new record
  EXPECT_EQ(log.back(), "resize 96 48");
  EXPECT_EQ(statuses, std::vector<int>({31, 32}));
  EXPECT_EQ(pages, std::vector<int>{PAGE_USB_IMPORT});
  EXPECT_EQ(page->imported().screen, nullptr);
  // The other screen is untouched.
  EXPECT_EQ(Contents(project->screenItemAt(1)).size(), 1u);
}

TEST_F(UsbImportTest, IntoCurrentWithoutACurrentScreenChangesNothing) {
  WriteDocument("KX-M", 96, 48, 9);
  Click(1375);
  // No screen has the number 77, so the import finds no target. It must then stop before it
  // touches anything, sends no status and stays on the page.
  g_currentScreenNo() = 77;
  const ScreenRecord before = *first;
  const std::vector<std::string> contents = Contents(project->screenItemAt(0));
  Click(1003);
  EXPECT_TRUE(*first == before);
  EXPECT_EQ(Contents(project->screenItemAt(0)), contents);
  EXPECT_EQ(project->screenCount(), 1);
  EXPECT_EQ(statuses, std::vector<int>{31});
  EXPECT_TRUE(pages.empty());
  // The screen read stays, and can still go in as a new screen.
  ASSERT_NE(page->imported().screen, nullptr);
  Click(1384);
  EXPECT_EQ(project->screenCount(), 2);
}

TEST_F(UsbImportTest, ASecondReadBackFreesTheFirst) {
  WriteDocument("KX-M", 96, 48, 9, "One");
  Click(1375);
  // Good until the second read, which frees the record; it must not be followed after that.
  const ScreenRecord* one = page->imported().screen;
  ASSERT_NE(one, nullptr);
  // KX-M comes first in the search order, so it has to go or the second read would find the same
  // document again.
  fs::remove_all(disk_ / "zelmar");
  WriteDocument("KX-N", 40, 16, 3, "Two");
  Click(1375);
  ASSERT_NE(page->imported().screen, nullptr);
  EXPECT_EQ(TextOf(page->imported().screen->LedName), "Two");
  EXPECT_EQ(page->imported().programs.size(), 2u);
  // (The sanitizer run finds the first screen's records if they were kept.)
}

// The reading waits here until released, so that the test can act on the
// page and the main window meanwhile.
struct HeldReader {
  // The reading runs on a thread of its own while the test acts on the main one, hence atomics:
  // the reader sets `started`, the test sets `release`.
  std::atomic<bool> started{false}, release{false};
  void Install() {
    UsbImportSeams().readDocument = [this](ScreenPrograms& programs, QByteArray bytes) {
      started = true;
      // Waits in steps of a millisecond, 5000 at most, so a test that never gets to release it
      // ends after some seconds with a failed check instead of hanging. The real reader then runs,
      // and the import continues with true data.
      for (int i = 0; i < 5000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return ReadScreenDocument(programs, std::move(bytes));
    };
  }
};

TEST_F(UsbImportTest, BackAndCloseAreRefusedWhileReading) {
  // The main window over this project, with the page in its slot.
  QDir().mkpath(Home() + "project");
  WriteFile("setting.cfg", "[CONFIG]\nLanguage=2\nSkin=0\nProgramSavePath=@project\\p.kxprj\n");
  // This test shows the project in the main window, so the fixture's tree goes first and the
  // project is replaced by a fresh one. `first` belonged to the old project and is not used from
  // here on.
  tree.reset();
  project = std::make_unique<Project>();
  Project::SetCurrent(project.get());
  auto w = std::make_unique<COrvaneDlg>();
  std::vector<QString> said;
  // The main window has a message box hook of its own, apart from the page's seam; `said` collects
  // what it asks.
  w->messageBox = [&](const QString& text, unsigned) {
    said.push_back(text);
    return IDCANCEL;
  };
  w->OnInitDialog(false);
  w->show();
  w->OnCommand(COrvaneDlg::ID_USB_IMPORT);
  ASSERT_EQ(g_currentPage, PAGE_USB_IMPORT);
  auto* importPage = qobject_cast<CUsbImportDialog*>(w->pageWidget(PAGE_USB_IMPORT));
  ASSERT_NE(importPage, nullptr);
  SaveShot(w.get(), "usb/import_empty");

  WriteDocument("KX-M", 96, 48, 9);
  HeldReader held;
  held.Install();
  bool acted = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The timer keeps firing, so `acted` lets the checks run once, and not before the reader has
    // really started.
    if (!held.started || acted) return;
    acted = true;
    EXPECT_TRUE(importPage->busy());
    EXPECT_FALSE(importPage->backButton()->isEnabled());
    // The button is switched on by hand to get past its disabled state: the page has to refuse the
    // click itself while it is busy.
    importPage->backButton()->setEnabled(true);
    importPage->backButton()->click();  // refused even if reached
    EXPECT_EQ(g_currentPage, PAGE_USB_IMPORT);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    // Comes last, because the checks above hold just as long as the reading is still going on.
    held.release = true;
  });
  poll.start(5);
  // The click returns after the reading has ended and runs the event loop meanwhile, which is how
  // the timer gets its turn. Had the click blocked the loop or returned early, `acted` would still
  // be false.
  importPage->button(1375)->click();
  EXPECT_TRUE(acted);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], LangText(u"IDD_USBIMPORT_DIALOG", u"1006"));
  EXPECT_FALSE(importPage->busy());
  EXPECT_TRUE(importPage->backButton()->isEnabled());
  EXPECT_TRUE(importPage->button(1384)->isEnabled());
  SaveShot(w.get(), "usb/import_main_window");

  // Once read, the page is left as usual, and the import lands in the tree.
  importPage->button(1384)->click();
  EXPECT_EQ(g_currentPage, PAGE_EDITOR);
  EXPECT_EQ(project->screenCount(), 2);
  EXPECT_EQ(w->editor()->tree()->topLevelItemCount(), 2);
  // The window goes before the fixture takes down the project it shows.
  w.reset();
}

}  // namespace
}  // namespace orvane_test
