// The boot-logo page as the operator drives it: the rectangle's and the
// dwell time's clamps, adding and deleting pictures and texts with their
// files, the logo playing alone in the preview and the editor's areas coming
// back, and Set end to end against the controller simulator and a removable
// folder; the faults it mends (a text that cannot be drawn, a disk carried as
// its mount path, Set that cannot be left half-way) and bad input.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/frame_dialog.h"
#include "app/orvane_dlg.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/window_messages.h"
#include "editors/editor_hooks.h"
#include "editors/rtf_edit_dialog.h"
#include "logo/logo_items.h"
#include "logo/logo_set_dialog.h"
#include "model/current_screen.h"
#include "model/project.h"
#include "model/text_field.h"
#include "preview/preview_dialog.h"
#include "project_fixture.h"
#include "send/kx_calls.h"
#include "send/removable_drives.h"
#include "send_page_support.h"
#include "settings_decoder.h"
#include "tcp_simulator.h"
#include "usb_disk.h"
#include "widgets/style_message_box.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The two commands that Set sends to a network controller, in this order: the settings with the
// logo switches, then the logo program.
constexpr uint16_t kSettings = 0xC100;
constexpr uint16_t kSendProgram = 0xDA00;

// ---------------------------------------------------------------- the rules alone

TEST(LogoRules, OriginAndExtentStayOnTheScreen) {
  // The origin is held between 0 and screen minus extent: 100 with an extent of 64 on 128 becomes
  // 64. An extent wider than the screen leaves only 0.
  const struct {
    int origin, extent, screen, wantOrigin;
  } origins[] = {
      {10, 64, 128, 10}, {100, 64, 128, 64}, {64, 64, 128, 64}, {-5, 64, 128, 0}, {3, 200, 128, 0},
  };
  for (const auto& c : origins) EXPECT_EQ(ClampLogoOrigin(c.origin, c.extent, c.screen), c.wantOrigin) << c.origin;
  // The extent is held between 1 and the screen's size, and the origin then moves back to make
  // room: 100 with 64 becomes 64 with 64, and 10 with 500 becomes 0 with 128.
  const struct {
    int origin, extent, screen;
    LogoSpan want;
  } extents[] = {
      {10, 20, 128, {10, 20}},  {10, 0, 128, {10, 1}},    {10, -4, 128, {10, 1}},
      {100, 64, 128, {64, 64}}, {10, 500, 128, {0, 128}}, {0, 128, 128, {0, 128}},
  };
  for (const auto& c : extents) EXPECT_EQ(ClampLogoExtent(c.origin, c.extent, c.screen), c.want) << c.extent;
}

TEST(LogoRules, AStoredRectangleIsPulledInsideTheScreen) {
  // The size is kept where it fits and the rectangle is moved: -20 to 10 is 30 wide and becomes 0
  // to 30. One that is too large is cut first, so 500 to 700 becomes 0 to 128.
  const struct {
    int l, t, r, b;
    int want[4];
  } cases[] = {
      {448, 0, 512, 32, {64, 0, 128, 32}},  // the default screen's logo on a smaller screen
      {10, 2, 30, 12, {10, 2, 30, 12}},     // inside: kept
      {-20, -5, 10, 8, {0, 0, 30, 13}},    {500, 40, 700, 90, {0, 0, 128, 32}},
      {50, 10, 50, 10, {50, 10, 51, 11}},  // no size at all: one pixel
  };
  for (const auto& c : cases) {
    ScreenRecord s;
    s.LedWidth = 128, s.LedHeight = 32;
    s.LogoLeft = c.l, s.LogoTop = c.t, s.LogoRight = c.r, s.LogoBottom = c.b;
    FitLogoRect(s);
    EXPECT_EQ((std::vector<int>{s.LogoLeft, s.LogoTop, s.LogoRight, s.LogoBottom}),
              std::vector<int>(std::begin(c.want), std::end(c.want)))
        << c.l << "," << c.t;
  }
}

// A positive step shortens the time, and the limits 1 and 255 hold in both directions.
TEST(LogoRules, DwellArrowsAndKilobytes) {
  EXPECT_EQ(StepLogoDwell(5, 1), 4);  // the up arrow shortens
  EXPECT_EQ(StepLogoDwell(5, -1), 6);
  EXPECT_EQ(StepLogoDwell(1, 1), 1);
  EXPECT_EQ(StepLogoDwell(255, -1), 255);
  // Whole kilobytes plus one, so the result is never 0: 5000 bytes hold four full kilobytes and
  // give 5, and exactly 1024 give 2. A size of -1 counts as empty.
  const std::pair<int64_t, int> sizes[] = {{-1, 1}, {0, 1}, {1023, 1}, {1024, 2}, {5000, 5}};
  for (const auto& [bytes, kb] : sizes) EXPECT_EQ(LogoDataKilobytes(bytes), kb) << bytes;
  EXPECT_EQ(LogoDataFile(0), "zelmar/KX-M/kx_disp_dat.usb");
  EXPECT_EQ(LogoDataFile(1), "zelmar/KX-N/kx_dat.usb");
  EXPECT_EQ(LogoDataFile(2), "zelmar/KX-P/kx_dat.usb");
}

// ---------------------------------------------------------------- the page

int g_deleted = 0;
// Counts the call and passes it on, so the program is still freed. Tests read the count to see
// that a program that was built is freed once, whether it was sent or not.
int CountedDelete(ProgramSet* set) {
  ++g_deleted;
  return KX_DeleteProgram(set);
}

// A project with one 128 x 32 network screen, the page on it and hooks in place of the dialogs:
// boxes collects the messages, chosen answers the file chooser, disks lists the removable drives
// and onEditor acts on the text editor. A test changes the screen first and then calls Open,
// because the page loads its controls from the record there.
class LogoPageTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    // Keeps what is written to the runtime folder inside the test's own folder.
    runtime_.emplace("XDG_RUNTIME_DIR", root_.string());
    Project::SetCurrent(&project_);
    Hooks().messageBox = [this](const QString& text, unsigned type) {
      boxes.push_back({text, type});
      return IDOK;
    };
    Hooks().openFileNames = [this](QWidget*, const QString&) { return chosen; };
    // Replaces the editor's modal loop, which would block the test until somebody closed the
    // dialog.
    CLogoSetDialog::runEditor = [this](QDialog& editor) {
      ++editorRuns;
      if (onEditor) onEditor(static_cast<CRtfEditDialog&>(editor));
    };
    // The list is read at each call, so a test can still set disks after SetUp.
    RemovableDriveSource() = [this] {
      QList<RemovableDrive> drives;
      for (const QString& path : disks) drives.push_back({path, QString(), QStringLiteral("vfat"), path + " (USB)"});
      return drives;
    };
    g_deleted = 0;
    Kx().DeleteProgram = CountedDelete;

    ScreenRecord s = DefaultScreenRecord();
    s.LedNo = 1;
    SetText(s.LedName, QStringLiteral("LED1"));
    SetText(s.guid, TestGuid(1));
    s.LedWidth = 128, s.LedHeight = 32, s.LedColor = 0;
    s.LogoLeft = 64, s.LogoTop = 0, s.LogoRight = 128, s.LogoBottom = 32;
    s.SendType = SEND_NETWORK, s.NetworkType = 0, s.LedNumber = 1;
    project_.screens().push_back(s);
    project_.InsertScreen(project_.screens().back());
    screen = &project_.screens().back();
    // The list as it was before the page swaps it for the logo's single area. Leaving the page
    // must bring back these same pointers.
    editorAreas = project_.currentAreas();

    page = std::make_unique<CLogoSetDialog>(nullptr, project_);
    page->resize(800, 582);
    QObject::connect(page.get(), &CLogoSetDialog::statusEvent, [this](int code, int l) {
      statuses.push_back({code, l});
    });
    QObject::connect(page.get(), &CLogoSetDialog::showPage, [this](int w, int) { left.push_back(w); });
  }
  // The page goes first: if it is still shown, its destruction gives the areas back to the project
  // and the former mode to the preview, so both must still exist. The hooks and the current
  // project are shared by the whole process and are reset after it.
  void TearDown() override {
    page.reset();
    preview.reset();
    Hooks() = DefaultEditorHooks();
    CLogoSetDialog::runEditor = [](QDialog& editor) { editor.exec(); };
    RemovableDriveSource() = nullptr;
    ResetKx();
    Project::SetCurrent(nullptr);
    runtime_.reset();
    WidgetsTest::TearDown();
  }

  // The page as the gate opens it, with a preview listening.
  void Open() {
    // The preview is connected before PreparePage, so that it receives the commands the page gives
    // while it loads.
    preview = std::make_unique<CPreviewDialog>(nullptr, &project_);
    preview->SetCanvasSize(screen->LedWidth, screen->LedHeight, 4.0f);
    // The zoom of 4 makes the 128 x 32 screen 512 x 128 on the widget.
    preview->resize(4 * screen->LedWidth, 4 * screen->LedHeight);
    preview->show();
    QObject::connect(page.get(), &CLogoSetDialog::previewCommand, preview.get(), &CPreviewDialog::OnPreviewCmd);
    // The way back: when the logo is dragged in the preview, the page reads the area into its edit
    // fields again.
    QObject::connect(preview.get(), &CPreviewDialog::loadLogoPane, page.get(), &CLogoSetDialog::OnLoadPane);
    page->PreparePage();
    page->show();
  }
  // Controls carry the object name "c" and their number. The result is null for a number that is
  // not on the page.
  template <typename T = QWidget>
  T* C(int id) const {
    return page->findChild<T*>(QStringLiteral("c%1").arg(id));
  }
  // Goes through real key presses because setText would not emit textEdited. The page therefore
  // sees each step: "500" arrives as 5, 50 and 500, and each of them is clamped.
  void Type(int id, const QString& text) {
    auto* edit = C<QLineEdit>(id);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  QString Text(int id) const { return C<QLineEdit>(id)->text(); }
  // An arrow control holds two tool buttons, named "up" and "down".
  void Arrow(int id, const char* which) {
    C<QWidget>(id)->findChild<QToolButton*>(QString::fromLatin1(which))->click();
  }
  void Click(int id) { C<QAbstractButton>(id)->click(); }
  // Left, top, right and bottom, with right and bottom just past the logo, so the width is right
  // minus left. The area exists only while the page is open, so this must not be called before
  // Open or after leaving.
  std::vector<int> Rect() const {
    const AreaRecord* a = page->logoArea();
    return {a->AreaRect_Left, a->AreaRect_Top, a->AreaRect_Right, a->AreaRect_Bottom};
  }
  QString Picture(const QString& name, QRgb colour, QSize size = QSize(64, 32)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // White dots keep the picture from being one flat colour. The remainder keeps y inside it: x =
    // 40 at a height of 32 gives y = 8.
    for (int x = 0; x < size.width(); x += 8) image.setPixel(x, x % size.height(), 0xFFFFFF);
    QDir().mkpath(Home() + "pictures");
    const QString path = Home() + "pictures/" + name;
    EXPECT_TRUE(image.save(path));
    return path;
  }
  // Walks the list, so i must be below its size. The reference stays valid while other items are
  // added or removed, until its own item is deleted.
  ImageWordItem& Item(int i) { return *std::next(screen->LogoItems.begin(), i); }
  QStringList Entries() const {
    QStringList texts;
    for (int i = 0; i < page->itemList()->count(); ++i) texts << page->itemList()->item(i)->text();
    return texts;
  }
  void AtSimulator() {
    std::string why;
    ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
    screen->LedIp = IpValue(sim.address());
  }
  sim::Sections Received(const std::vector<uint8_t>& payload) {
    sim::Sections out;
    std::string why;
    EXPECT_TRUE(sim::DecodeSettings(payload, &out, &why)) << why;
    return out;
  }
  // A settings command that carries the logo section alone.
  void ExpectSwitches(const sim::Transfer& t, const std::vector<uint8_t>& logo) {
    EXPECT_EQ(t.command, kSettings);
    const sim::Sections got = Received(t.payload);
    // The mask has one bit for each section present, and 0x800 alone means that nothing but the
    // logo switches was sent. The section's first byte is the switch for the start, its second the
    // one for a controller without a program.
    EXPECT_EQ(got.mask, 0x800u);
    EXPECT_EQ(got.at(0x800), logo);
  }
  // The program data that a network send leaves in the program folder, named after the screen's
  // GUID, to compare with what the controller received.
  QString KxTmp() const { return Home() + "tivrel/" + TestGuid(1) + ".kxtmp"; }

  Project project_;
  std::optional<test_support::ScopedEnv> runtime_;
  ScreenRecord* screen = nullptr;
  std::list<AreaRecord*> editorAreas;
  std::unique_ptr<CLogoSetDialog> page;
  std::unique_ptr<CPreviewDialog> preview;
  std::vector<std::pair<QString, unsigned>> boxes;
  // Code and value of each status event. Over the network -3 comes first, then -2 on success or -1
  // with the controller's status; for a disk it is 6, then 7 with the data's size in kilobytes.
  std::vector<std::pair<int, int>> statuses;
  std::vector<int> left;
  QStringList chosen;
  QStringList disks;
  int editorRuns = 0;
  std::function<void(CRtfEditDialog&)> onEditor;
  sim::TcpSimulator sim;
};

TEST_F(LogoPageTest, PreparingShowsTheLogoAloneInThePreview) {
  screen->LogoItems.push_back(NewLogoPicture(Picture("a.png", 0xFF0000)));
  screen->IsShowLogoStart = 1, screen->IsShowLogoNoProgram = 0;
  Open();
  EXPECT_EQ(Text(1386), "64");
  EXPECT_EQ(Text(1388), "0");
  EXPECT_EQ(Text(1390), "64");
  EXPECT_EQ(Text(1392), "32");
  EXPECT_TRUE(C<QCheckBox>(1096)->isChecked());
  EXPECT_FALSE(C<QCheckBox>(1097)->isChecked());
  EXPECT_FALSE(C<QComboBox>(1570)->isVisible());  // a network screen has no disk to choose
  EXPECT_EQ(page->itemList()->currentRow(), 0);
  EXPECT_EQ(Text(1568), "3");
  ASSERT_EQ(project_.currentAreas().size(), 1u);
  const AreaRecord* logo = project_.currentAreas().front();
  EXPECT_EQ(logo, page->logoArea());
  EXPECT_EQ(logo->AreaType, AREA_TYPE_IMAGE_WORD);
  // The area holds the same items as the screen, so the preview plays what Set would send.
  EXPECT_EQ(std::get<std::list<ImageWordItem>>(logo->Payload), screen->LogoItems);
  EXPECT_EQ(preview->Mode(), PREVIEW_LOGO);
  // The switches go into the screen at once.
  Click(1097);
  Click(1096);
  EXPECT_EQ(screen->IsShowLogoNoProgram, 1);
  EXPECT_EQ(screen->IsShowLogoStart, 0);
  EXPECT_EQ(screen->IsModified, 1);  // as the default screen left it; only Set marks it
}

TEST_F(LogoPageTest, RectangleEditsKeepTheLogoOnTheScreen) {
  Open();
  // The cases build on each other, each starting from the rectangle that the one before left. In
  // the fourth, the logo is 64 wide, so X = 100 stops at 128 - 64 = 64.
  const struct {
    int edit;
    QString typed;
    std::vector<int> rect;
    QString x, width;
    bool rerender;
  } cases[] = {
      {1390, "500", {0, 0, 128, 32}, "0", "128", true},  // wider than the screen
      {1390, "0", {0, 0, 1, 32}, "0", "1", true},         {1390, "64", {0, 0, 64, 32}, "0", "64", true},
      {1386, "100", {64, 0, 128, 32}, "64", "64", false},  // X past the right edge
      {1386, "10", {10, 0, 74, 32}, "10", "64", false},
  };
  for (const auto& c : cases) {
    // Ends the delay of the previous case by hand, so that a running timer below can only come
    // from this edit.
    page->OnTimer(CLogoSetDialog::TIMER_SIZE);
    Type(c.edit, c.typed);
    EXPECT_EQ(Rect(), c.rect) << c.typed.toStdString();
    EXPECT_EQ(Text(1386), c.x);
    EXPECT_EQ(Text(1390), c.width);
    // Only a new size needs the texts drawn again. Moving the logo leaves the timer alone.
    EXPECT_EQ(page->sizeTimer().isActive(), c.rerender);
    EXPECT_EQ(page->sizeTimer().interval(), 1000);
  }
  Type(1392, "0");
  EXPECT_EQ(Text(1392), "1");
  // The position arrows: up adds one, and the rules hold.
  Arrow(1081, "up");
  EXPECT_EQ(Text(1386), "11");
  Arrow(1084, "up");
  EXPECT_EQ(Text(1392), "2");
  // At 64 the logo touches the right edge, so one more step up changes nothing.
  Type(1386, "64");
  Arrow(1081, "up");
  EXPECT_EQ(Text(1386), "64");
  Arrow(1082, "down");
  EXPECT_EQ(Text(1388), "0");
  // The preview's own drags are loaded back.
  const_cast<AreaRecord*>(page->logoArea())->AreaRect_Left = 3;
  emit preview->loadLogoPane();
  EXPECT_EQ(Text(1386), "3");
  EXPECT_EQ(Text(1390), "125");
}

TEST_F(LogoPageTest, DwellTimeClampsAndItsUpArrowShortens) {
  screen->LogoItems.push_back(NewLogoPicture(Picture("a.png", 0xFF0000)));
  Open();
  // Each value is clamped both in the field and in the selected item: 0 becomes 1 and 300 becomes
  // 255.
  const std::pair<QString, int> typed[] = {{"0", 1}, {"300", 255}, {"5", 5}};
  for (const auto& [text, want] : typed) {
    Type(1568, text);
    EXPECT_EQ(Text(1568), QString::number(want));
    EXPECT_EQ(Item(0).DelayTime, want);
  }
  Arrow(1569, "up");
  EXPECT_EQ(Text(1568), "4");
  EXPECT_EQ(Item(0).DelayTime, 4);
  Arrow(1569, "down");
  Arrow(1569, "down");
  EXPECT_EQ(Item(0).DelayTime, 6);
  EXPECT_EQ(C<QLineEdit>(1568)->maxLength(), 3);
}

TEST_F(LogoPageTest, PicturesArriveInTheChoosersOrderAndDeleteAsTheOperatorExpects) {
  Open();
  chosen = {Picture("one.png", 0xFF0000), Picture("two.png", 0x00FF00), Picture("three.png", 0x0000FF)};
  Click(1394);
  EXPECT_EQ(Entries(), chosen);
  // The last picture added is the selected one.
  EXPECT_EQ(page->itemList()->currentRow(), 2);
  ASSERT_EQ(screen->LogoItems.size(), 3u);
  for (const ImageWordItem& item : screen->LogoItems) {
    EXPECT_EQ(item.AddType, 0);
    EXPECT_EQ(item.FileType, MEDIA_PICTURE);
    EXPECT_EQ(item.DelayTime, 3);
    EXPECT_EQ(item.InSpeed, 3);
    EXPECT_FALSE(GuidFilePath(AppDir::Temp, TextOf(item.guid), u".pak").isEmpty());
  }
  EXPECT_EQ(std::get<std::list<ImageWordItem>>(page->logoArea()->Payload).size(), 3u);

  // Deleting the first of three keeps row 0, which now shows the second picture. Deleting the last
  // row moves the selection up to the one before it.
  page->itemList()->setCurrentRow(0);
  Click(1003);
  EXPECT_EQ(Entries(), chosen.mid(1));
  EXPECT_EQ(page->itemList()->currentRow(), 0);
  page->itemList()->setCurrentRow(1);
  Click(1003);
  EXPECT_EQ(page->itemList()->currentRow(), 0);
  // The value goes to the last item left. When that is deleted there is nothing to load, and the
  // field keeps its text.
  Type(1568, "9");
  Click(1003);
  EXPECT_TRUE(screen->LogoItems.empty());
  EXPECT_EQ(page->itemList()->currentRow(), -1);
  EXPECT_EQ(Text(1568), "9");  // unchanged
  EXPECT_TRUE(std::get<std::list<ImageWordItem>>(page->logoArea()->Payload).empty());
  Click(1003);  // nothing selected: nothing happens
  // Cancel in the chooser adds nothing.
  chosen.clear();
  Click(1394);
  EXPECT_TRUE(screen->LogoItems.empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LogoPageTest, PicturesThatCannotBeReadAreNotAdded) {
  Open();
  WriteFile("pictures/broken.png", "not a picture");
  const QString good = Picture("good.png", 0x00FF00);
  // The good picture stands between two bad ones: a failure must not stop the rest, and a single
  // message names both files.
  chosen = {Home() + "pictures/broken.png", good, Home() + "pictures/missing.png"};
  Click(1394);
  EXPECT_EQ(Entries(), QStringList{good});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].first.startsWith(LangText(u"IDD_LOGOSET_DIALOG", u"1010")));
  EXPECT_TRUE(boxes[0].first.contains("broken.png"));
  EXPECT_TRUE(boxes[0].first.contains("missing.png"));
}

TEST_F(LogoPageTest, TextItemsHaveTheirFilesFromAddToDelete) {
  Open();
  Click(1395);
  ASSERT_EQ(screen->LogoItems.size(), 1u);
  ImageWordItem& item = Item(0);
  EXPECT_EQ(item.AddType, 1);
  EXPECT_EQ(item.FileType, MEDIA_RTF);
  EXPECT_EQ(TextOf(item.FileName), "Logo 1");
  EXPECT_EQ(editorRuns, 1);  // the editor opens on the new text
  // Both paths are taken now, because the item they are made from is gone after the delete.
  const QString rtf = LogoTextPath(item), pak = LogoFramePath(item);
  EXPECT_TRUE(QFile::exists(rtf));
  EXPECT_TRUE(QFile::exists(pak));  // rendered at the logo's size
  EXPECT_GT(item.PageCount, 0);
  EXPECT_EQ(Entries(), QStringList{"Logo 1"});

  // The editor works on the item at the logo's size, without colour effects.
  onEditor = [](CRtfEditDialog& editor) {
    // The editor is never shown in this test, so isVisible would be false for every control.
    // isVisibleTo tells whether the page hid these two itself.
    for (int id : {1595, 1598})
      EXPECT_FALSE(editor.findChild<QComboBox*>(QStringLiteral("c%1").arg(id))->isVisibleTo(&editor));
  };
  // The signal stands in for a double click on the entry.
  emit page->itemList()->itemDoubleClicked(page->itemList()->item(0));
  EXPECT_EQ(editorRuns, 2);

  Click(1003);
  EXPECT_FALSE(QFile::exists(rtf));
  EXPECT_FALSE(QFile::exists(pak));
}

TEST_F(LogoPageTest, ATextThatCannotBeWrittenOrDrawnIsReportedAndKeepsItsFrames) {
  Open();
  // No text file can be written where a file stands in for the folder.
  fs::remove_all(root_ / "UserData");
  WriteFile("UserData", "a file, not a folder");
  Click(1395);
  // A text whose file cannot be written must not stay in the list.
  EXPECT_TRUE(screen->LogoItems.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, LangText(u"IDD_LOGOSET_DIALOG", u"1009"));
  // With the file out of the way the folder can be made again, and the second attempt succeeds.
  fs::remove(root_ / "UserData");

  Click(1395);
  ImageWordItem& item = Item(0);
  // Read inside a lambda so that the file is closed again before the page tries to draw.
  const QByteArray frames = [&] {
    QFile f(LogoFramePath(item));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }();
  const int pages = item.PageCount;
  // The text goes, then the logo is made smaller: the frames cannot be drawn.
  QFile::remove(LogoTextPath(item));
  boxes.clear();
  Type(1390, "40");
  // The new width only starts the timer. The drawing, and with it the failure, comes when the
  // timer ends.
  page->OnTimer(CLogoSetDialog::TIMER_SIZE);
  ASSERT_EQ(boxes.size(), 1u);
  // A failed drawing leaves both the page count and the frame file as they were, so the two still
  // agree.
  EXPECT_EQ(item.PageCount, pages);
  QFile f(LogoFramePath(item));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), frames);

  // Nothing reaches a controller for a logo whose frames failed.
  AtSimulator();
  boxes.clear();
  // Set stops before it connects: there is one message, but no packet and not even the first
  // status.
  Click(1396);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(sim.controller().PacketCount(), 0u);
  EXPECT_TRUE(statuses.empty());
}

TEST_F(LogoPageTest, ANonCanonicalGuidWritesAndDeletesNothing) {
  WriteFile("evil.rtf", "keep");
  WriteFile("evil.pak", "keep");
  ImageWordItem item = NewLogoText(1);
  // Seen from a subfolder of the program folder, this name with .rtf or .pak added would reach one
  // of the two files written above.
  SetText(item.guid, QStringLiteral("../evil"));
  screen->LogoItems.push_back(item);
  Open();
  emit page->itemList()->itemDoubleClicked(page->itemList()->item(0));
  EXPECT_EQ(editorRuns, 0);
  // The entry leaves the list all the same; only the work on files is skipped.
  Click(1003);
  EXPECT_EQ(ReadFile("evil.rtf"), "keep");
  EXPECT_EQ(ReadFile("evil.pak"), "keep");
  EXPECT_TRUE(screen->LogoItems.empty());
}

TEST_F(LogoPageTest, AStoredRectangleOutsideTheScreenIsPulledInsideOnLoad) {
  screen->LogoLeft = 500, screen->LogoTop = 40, screen->LogoRight = 560, screen->LogoBottom = 60;
  Open();
  // The size of 60 x 20 is kept, so the left edge becomes 128 - 60 = 68 and the top 32 - 20 = 12.
  EXPECT_EQ(Rect(), (std::vector<int>{68, 12, 128, 32}));
  EXPECT_EQ(Text(1386), "68");
  EXPECT_EQ(Text(1392), "20");
}

TEST_F(LogoPageTest, AnEmptyLogoSendsTheSwitchesAlone) {
  AtSimulator();
  screen->IsShowLogoStart = 1, screen->IsShowLogoNoProgram = 0;
  Open();
  Click(1396);
  EXPECT_EQ(statuses, (std::vector<std::pair<int, int>>{{-3, 0}, {-2, 0}}));
  const auto transfers = sim.controller().Transfers();
  ASSERT_EQ(transfers.size(), 1u);
  ExpectSwitches(transfers[0], {1, 0, 0, 0});
  // Without items no program is built, so there is none to free.
  EXPECT_EQ(g_deleted, 0);
  EXPECT_EQ(screen->IsModified, 1);
  EXPECT_TRUE(C<QPushButton>(1396)->isEnabled());
}

TEST_F(LogoPageTest, SetSendsTheSwitchesThenTheLogoProgram) {
  AtSimulator();
  screen->IsShowLogoStart = 0, screen->IsShowLogoNoProgram = 1;
  // The default screen starts out as modified. Cleared here, the mark found below must come from
  // this session.
  screen->IsModified = 0;
  Open();
  chosen = {Picture("a.png", 0xFF0000)};
  Click(1394);
  Click(1395);
  Click(1396);
  EXPECT_EQ(statuses, (std::vector<std::pair<int, int>>{{-3, 0}, {-2, 0}}));
  EXPECT_EQ(screen->IsModified, 1);
  EXPECT_EQ(g_deleted, 1);
  const auto transfers = sim.controller().Transfers();
  ASSERT_EQ(transfers.size(), 2u);
  ExpectSwitches(transfers[0], {0, 1, 0, 0});
  EXPECT_EQ(transfers[1].command, kSendProgram);
  QFile data(KxTmp());
  ASSERT_TRUE(data.open(QIODevice::ReadOnly)) << KxTmp().toStdString();
  const QByteArray bytes = data.readAll();
  // The controller must receive the data file byte for byte.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(transfers[1].payload.data()),
                       static_cast<qsizetype>(transfers[1].payload.size())),
            bytes);
}

TEST_F(LogoPageTest, ARefusedSettingsCommandSendsNoProgram) {
  AtSimulator();
  // The simulator answers with this status, and the page passes it on as the value of its failure
  // event.
  sim.controller().SetStatus(0xDAA3);
  Open();
  chosen = {Picture("a.png", 0xFF0000)};
  Click(1394);
  Click(1396);
  EXPECT_EQ(statuses, (std::vector<std::pair<int, int>>{{-3, 0}, {-1, 0xDAA3}}));
  // A set, because the same command may arrive in several packets; only the kinds of command
  // matter here.
  std::set<uint16_t> commands;
  for (const sim::Packet& p : sim.controller().Packets()) commands.insert(p.command);
  EXPECT_EQ(commands, std::set<uint16_t>{kSettings});
  EXPECT_EQ(g_deleted, 1);  // the program built first is freed unsent
}

TEST_F(LogoPageTest, AUsbDiskScreenGetsItsFilesOnTheChosenDisk) {
  const fs::path disk = root_ / "removable";
  fs::create_directories(disk);
  disks = {Q(disk)};
  screen->SendType = SEND_USB_DISK, screen->LedType = 0, screen->LedColor = 1;
  screen->IsShowLogoStart = 1, screen->IsShowLogoNoProgram = 1;
  Open();
  EXPECT_TRUE(C<QComboBox>(1570)->isVisible());
  EXPECT_EQ(C<QComboBox>(1570)->count(), 0);  // filled at the first tick
  // The tick is given by hand instead of waiting for the timer.
  page->OnTimer(CLogoSetDialog::TIMER_DISKS);
  ASSERT_EQ(C<QComboBox>(1570)->count(), 1);
  chosen = {Picture("a.png", 0xFF0000)};
  Click(1394);
  Click(1396);

  // The files are listed relative to the top folder that LogoDataFile puts in front of its names.
  const sim::UsbDiskContents files = sim::ReadUsbDisk(disk.string());
  ASSERT_TRUE(files.files.count("KX-M/kx_disp_cfg.usb"));
  ASSERT_TRUE(files.files.count("KX-M/kx_disp_dat.usb"));
  const sim::Sections got = Received(files.files.at("KX-M/kx_disp_cfg.usb"));
  // A disk carries one section more than the network command: 0x1 describes the screen and 0x800
  // holds the logo switches.
  EXPECT_EQ(got.mask, 0x801u);
  // Width and height come first, each as two bytes with the low one in front: 128, 0 and 32, 0.
  EXPECT_EQ(got.at(0x1), (std::vector<uint8_t>{128, 0, 32, 0, 2, 0, 0}));
  EXPECT_EQ(got.at(0x800), (std::vector<uint8_t>{1, 1, 0, 0}));
  const int64_t size = static_cast<int64_t>(files.files.at("KX-M/kx_disp_dat.usb").size());
  // The second event carries the size by the same rule as LogoDataKilobytes, whole kilobytes plus
  // one.
  EXPECT_EQ(statuses, (std::vector<std::pair<int, int>>{{6, 0}, {7, static_cast<int>(size / 1024 + 1)}}));
  EXPECT_EQ(g_deleted, 1);
}

TEST_F(LogoPageTest, AUsbDiskScreenWithoutADiskWritesNothing) {
  screen->SendType = SEND_USB_DISK;
  Open();
  // The tick finds no drives, so the choice stays empty and Set can only report it.
  page->OnTimer(CLogoSetDialog::TIMER_DISKS);
  Click(1396);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (std::pair<QString, unsigned>{LangText(u"IDD_UPDATECPU_DIALOG", u"1008"), 64u}));
  EXPECT_TRUE(statuses.empty());
  EXPECT_EQ(screen->IsModified, 1);
}

// While Set runs (the library dispatches events as it waits) neither Set
// nor back can be used.
int g_clicksDuringSet = 0;
// Lets the replacement below reach the page. It must be set before Set is clicked.
CLogoSetDialog* g_page = nullptr;
// Takes the place of the library's settings call and so runs in the middle of Set. It clicks Set
// and back, both of which must be disabled, and then makes the real call so that Set ends
// normally.
int SetWhileClicking(const CommTarget* targets, const AllSettingsRecord* record, int* results, int count, int group) {
  ++g_clicksDuringSet;
  EXPECT_TRUE(g_page->busy());
  for (int id : {1396, 1005}) {
    auto* b = g_page->findChild<QPushButton*>(QStringLiteral("c%1").arg(id));
    EXPECT_FALSE(b->isEnabled()) << id;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  return KX_SetLedAllSettingInfo(targets, record, results, count, group);
}

TEST_F(LogoPageTest, ThePageCannotBeLeftWhileSetRuns) {
  AtSimulator();
  Open();
  g_page = page.get();
  Kx().SetLedAllSettingInfo = SetWhileClicking;
  g_clicksDuringSet = 0;
  Click(1396);
  // Exactly one call: the click on Set from inside did not start a second run.
  EXPECT_EQ(g_clicksDuringSet, 1);
  EXPECT_TRUE(left.empty());
  EXPECT_FALSE(page->busy());
  EXPECT_TRUE(C<QPushButton>(1005)->isEnabled());
  // The same button that did nothing during Set works again once it has ended.
  Click(1005);
  EXPECT_EQ(left, std::vector<int>{PAGE_LOGO});
}

TEST_F(LogoPageTest, LeavingRestoresTheEditorsAreasAndKeepsTheRectangle) {
  Open();
  // The logo starts at 64, 0, so a width of 40 and a height of 16 end it at 104, 16.
  Type(1390, "40");
  Type(1392, "16");
  // Hiding the page is what gives the areas back and writes the rectangle to the screen.
  page->hide();
  EXPECT_EQ(project_.currentAreas(), editorAreas);
  EXPECT_EQ(page->logoArea(), nullptr);
  EXPECT_EQ(preview->Mode(), PREVIEW_BLANK);  // as it was before the page
  EXPECT_EQ((std::vector<int>{screen->LogoLeft, screen->LogoTop, screen->LogoRight, screen->LogoBottom}),
            (std::vector<int>{64, 0, 104, 16}));
  const QString path = Home() + "logo.kxprj";
  ASSERT_TRUE(project_.Save(path));
  // A fresh project shows that the rectangle went into the file and not only into the record in
  // memory.
  Project loaded;
  ASSERT_TRUE(loaded.Load(path));
  const ScreenRecord& back = loaded.screens().front();
  EXPECT_EQ((std::vector<int>{back.LogoLeft, back.LogoTop, back.LogoRight, back.LogoBottom}),
            (std::vector<int>{64, 0, 104, 16}));
}

TEST_F(LogoPageTest, APageDestroyedWhileShownGivesTheAreasBack) {
  Open();
  ASSERT_NE(project_.currentAreas(), editorAreas);
  // Destroyed without being hidden first, the page must clean up in the same way.
  page.reset();
  EXPECT_EQ(project_.currentAreas(), editorAreas);
  EXPECT_EQ(preview->Mode(), PREVIEW_BLANK);
}

TEST_F(LogoPageTest, TwoItemsAndTheLogoPlayingInThePreview) {
  Open();
  chosen = {Picture("stripes.png", 0xFF0000)};
  Click(1394);
  onEditor = [](CRtfEditDialog& editor) { editor.editor()->setPlainText(QStringLiteral("LOGO")); };
  Click(1395);
  // The number counts all items, so a text added after one picture is "Logo 2".
  ASSERT_EQ(Entries(), (QStringList{chosen[0], "Logo 2"}));
  QDir().mkpath(QCoreApplication::applicationDirPath() + "/../screenshots/logo");
  SaveShot(page.get(), QStringLiteral("logo/page_two_items"));
  // Each item plays alone inside the logo's rectangle, the rest of the
  // screen shows the ground.
  for (int row : {0, 1}) {
    page->itemList()->setCurrentRow(row);
    for (int i = 0; i < 5; ++i) preview->Tick();
    const QImage& canvas = preview->canvas();
    // This point lies left of the logo, which starts at x = 64.
    EXPECT_EQ(Pixel(canvas, 10, 10), 0xFF808080u) << row;
    // One strongly red pixel inside the logo is enough. The limits leave out the grey ground,
    // whose red is 128, and the white dots, whose green is 255.
    bool lit = false;
    for (int y = 0; y < 32 && !lit; ++y)
      for (int x = 64; x < 128 && !lit; ++x) lit = qRed(canvas.pixel(x, y)) > 200 && qGreen(canvas.pixel(x, y)) < 60;
    EXPECT_TRUE(lit) << row;
    SaveShot(preview->shown(), QStringLiteral("logo/preview_item%1").arg(row));
  }
}

// The page in the main window: reached through the gate with the preview
// playing the logo, not left (nor the window closed) while Set runs, and
// left back to the editor with its areas.
COrvaneDlg* g_window = nullptr;
std::vector<QString>* g_asked = nullptr;
// Closes the window in the middle of Set. The window must ask once and stay on the logo page, and
// the real call then finishes the send.
int CloseWhileSetting(const CommTarget* targets, const AllSettingsRecord* record, int* results, int count, int group) {
  g_window->close();
  EXPECT_EQ(g_currentPage, PAGE_LOGO);
  EXPECT_EQ(g_asked->size(), 1u);
  return KX_SetLedAllSettingInfo(targets, record, results, count, group);
}

// The page inside the real main window, whose messages are collected in asked and whose status
// texts go to shown.
class LogoMainWindowTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    QDir().mkpath(Home() + "project");
    // Written before the window is made, since it fixes the language and the project's path. The
    // "@" stands for the program folder, so the project is saved as project/p.kxprj below it.
    WriteFile("setting.cfg", "[CONFIG]\nLanguage=2\nSkin=0\nProgramSavePath=@project\\p.kxprj\n");
    runtime_.emplace("XDG_RUNTIME_DIR", root_.string());
    Project::SetCurrent(&project_);
    w = std::make_unique<COrvaneDlg>(nullptr, &project_);
    w->messageBox = [this](const QString& text, unsigned) {
      asked.push_back(text);
      return IDOK;
    };
    QObject::connect(w.get(), &COrvaneDlg::statusChanged, [this](const QString& text, int) { shown.push_back(text); });
    w->OnInitDialog(false);
    w->show();
  }
  void TearDown() override {
    w.reset();
    ResetKx();
    Project::SetCurrent(nullptr);
    runtime_.reset();
    WidgetsTest::TearDown();
  }
  // The current screen reached over the network at the simulator.
  void AtSimulator(sim::TcpSimulator& sim) {
    std::string why;
    ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
    ScreenRecord& screen = project_.screens().front();
    screen.SendType = SEND_NETWORK, screen.NetworkType = 0, screen.LedIp = IpValue(sim.address());
  }

  Project project_;
  std::optional<test_support::ScopedEnv> runtime_;
  std::unique_ptr<COrvaneDlg> w;
  std::vector<QString> asked, shown;
};

TEST_F(LogoMainWindowTest, TheGateLeadsToTheLogoAndBackToTheEditor) {
  sim::TcpSimulator sim;
  AtSimulator(sim);
  const std::list<AreaRecord*> editorAreas = project_.currentAreas();
  CPreviewDialog* preview = g_frameWnd->preview();
  // Kept to compare at the end: leaving the logo page must return the preview to the mode the
  // editor had.
  const int editorMode = preview->Mode();

  w->OnCommand(COrvaneDlg::ID_SET_LOGO);
  EXPECT_EQ(g_currentPage, PAGE_LOCK);
  w->OnShowPage(PAGE_LOCK, 3);  // the gate passed with the boot-logo choice
  EXPECT_EQ(g_currentPage, PAGE_LOGO);
  CLogoSetDialog* page = w->logoPage();
  EXPECT_EQ(w->pageWidget(PAGE_LOGO), page);
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(preview->Mode(), PREVIEW_LOGO);
  ASSERT_EQ(project_.currentAreas().size(), 1u);
  EXPECT_EQ(project_.currentAreas().front(), page->logoArea());
  EXPECT_TRUE(g_frameWnd->isEnabled());

  // The replacement reaches the window and its messages through these globals, so they are set
  // before Set is clicked.
  g_window = w.get();
  g_asked = &asked;
  Kx().SetLedAllSettingInfo = CloseWhileSetting;
  page->findChild<QPushButton*>(QStringLiteral("c1396"))->click();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], LangText(u"IDD_ORVANE_DIALOG", u"1072"));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), LangText(u"IDD_ORVANE_DIALOG", u"1009"));
  // The settings arrived although the window was asked to close during the send.
  EXPECT_TRUE(sim.controller().Payload(kSettings).has_value());
  EXPECT_EQ(g_currentPage, PAGE_LOGO);

  page->findChild<QPushButton*>(QStringLiteral("c1005"))->click();
  EXPECT_EQ(g_currentPage, PAGE_EDITOR);
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(project_.currentAreas(), editorAreas);
  EXPECT_EQ(preview->Mode(), editorMode);
}

// A logo program that does not build sends nothing at all, not even the
// start-up switches, which would then show a logo the controller never got.
ProgramSet* RefuseToCreate(int, int, int, int, const kxchar*, int, int) { return nullptr; }

TEST_F(LogoMainWindowTest, ALogoThatDoesNotBuildSendsNothing) {
  sim::TcpSimulator sim;
  AtSimulator(sim);
  ScreenRecord& screen = project_.screens().front();
  const QString path = Home() + "logo.png";
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(path));
  // Added before the page opens, so the page loads it with the screen.
  screen.LogoItems.push_back(NewLogoPicture(path));
  w->OnCommand(COrvaneDlg::ID_SET_LOGO);
  w->OnShowPage(PAGE_LOCK, 3);
  CLogoSetDialog* page = w->logoPage();
  ASSERT_TRUE(page->isVisible());

  // Replaced only once the page is open, so the refusal meets the program that Set builds. That
  // happens before the switches are sent, which is why no packet goes out.
  Kx().CreateProgramEx = RefuseToCreate;
  page->findChild<QPushButton*>(QStringLiteral("c1396"))->click();
  EXPECT_TRUE(sim.controller().Packets().empty());
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back(), LangText(u"IDD_ORVANE_DIALOG", u"1009")) << "not reported as sent";
  page->findChild<QPushButton*>(QStringLiteral("c1005"))->click();
}

// The updater ends the program at once: the logo rectangle edited on the
// page still reaches the saved project.
TEST_F(LogoMainWindowTest, TheUpdatersEndSavesTheLogoRectangleBeingEdited) {
  w->OnCommand(COrvaneDlg::ID_SET_LOGO);
  w->OnShowPage(PAGE_LOCK, 3);
  CLogoSetDialog* page = w->logoPage();
  ASSERT_TRUE(page->isVisible());
  auto* width = page->findChild<QLineEdit*>(QStringLiteral("c1390"));
  ASSERT_NE(width, nullptr);
  // setText does not emit textEdited, so the signal is sent by hand; without it the page would not
  // take the new width.
  width->setText(QStringLiteral("40"));
  emit width->textEdited(width->text());
  std::vector<int> ended;
  // Records the exit code instead of ending the test process.
  w->endProcess = [&](int code) { ended.push_back(code); };
  // The page is still open at this point, so the width must be taken from the edit in progress
  // before the project is saved.
  w->OnUpdateWake();
  EXPECT_EQ(ended, std::vector<int>{0});

  Project saved;
  ASSERT_TRUE(saved.Load(Home() + "project/p.kxprj"));
  ASSERT_FALSE(saved.screens().empty());
  const ScreenRecord& screen = saved.screens().front();
  EXPECT_EQ(screen.LogoRight - screen.LogoLeft, 40);
}

}  // namespace
}  // namespace orvane_test
