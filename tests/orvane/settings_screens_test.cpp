// The screen-parameter window, its communication and basic tabs and the
// screen information pane, driven as an operator drives them.
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "settings/basic_page.h"
#include "settings/comm_page.h"
#include "settings/led_info_pane.h"
#include "settings/screen_edits.h"
#include "settings_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

LedSettingInfo Found(const char16_t* model, int routeValue, int w, int h, int mw, int mh) {
  // Zeroing the whole record first also ends the texts, since the copies below bring no terminator
  // of their own.
  LedSettingInfo f{};
  std::u16string m(model);
  std::copy(m.begin(), m.end(), f.name);
  const std::u16string ip = u"10.9.0.2";
  std::copy(ip.begin(), ip.end(), f.ipAddress);
  f.colorType = 1, f.cardAddress = 1, f.baudRate = 9600;
  f.width = w, f.height = h, f.moduleWidth = mw, f.moduleHeight = mh, f.routeValue = routeValue;
  return f;
}

TEST_F(SettingsTest, AddCopiesTheSelectedScreen) {
  Screen(1, [](ScreenRecord& s) { s.SendType = SEND_SERIAL, s.LedNumber = 3, s.WidthModuleNum = 3, s.LedWidth = 96; });
  Screen(5, [](ScreenRecord& s) { s.SendType = SEND_NETWORK, s.LedNumber = 9; });
  Window();
  // From row 0, a serial screen, the copy takes the next card number, 3 + 1 = 4. From row 1, a
  // network screen with number 9, it starts again at 1.
  const struct {
    int row;
    int card;
  } cases[] = {{0, 4}, {1, 1}};
  for (const auto& c : cases) {
    SelectRow(c.row);
    Control<QAbstractButton>(1134)->click();
    const ScreenRecord& added = project->screens().back();
    EXPECT_EQ(added.LedNumber, c.card) << c.row;
  }
  // Index 2 is the first added screen. It is the third in the list, hence LED3, but its number
  // follows the highest one in use, 5 + 1 = 6. The width of 96 shows that it was copied from row
  // 0.
  auto it = std::next(project->screens().begin(), 2);
  EXPECT_EQ(TextOf(it->LedName), QStringLiteral("LED3")) << "names count screens, not numbers";
  EXPECT_EQ(it->LedNo, 6);
  EXPECT_EQ(it->LedWidth, 96);
  EXPECT_EQ(project->screenCount(), 4);
  EXPECT_EQ(window->screenList()->count(), 4);
  EXPECT_EQ(window->screenList()->currentRow(), 3);
  // The second added screen got number 7 and became the current one.
  EXPECT_EQ(project->currentScreenNo(), 7);

  // Delete keeps at least one screen and takes the number out of the groups.
  project->groups().push_back({QStringLiteral("g"), {1, 7}});
  // Five clicks on four screens: three of them delete, and the other two must leave the last
  // screen alone.
  for (int i = 0; i < 5; ++i) Control<QAbstractButton>(1135)->click();
  EXPECT_EQ(project->screens().size(), 1u);
  EXPECT_EQ(project->screenCount(), 1);
  EXPECT_EQ(project->groups().front().members, (std::list<int32_t>{1}));
}

TEST_F(SettingsTest, FoundControllersBecomeScreensWhenTheirValuesHold) {
  Screen(1);
  Window();
  window->AddFoundController(Found(u"KX-M3", 253, 256, 64, 32, 16));
  ASSERT_EQ(project->screens().size(), 2u);
  const ScreenRecord& s = project->screens().back();
  EXPECT_EQ(s.LedColor, 2);
  EXPECT_EQ(s.ModuleType, 0);
  EXPECT_EQ(s.ModuleValue, 1);
  // The counts come from the reported sizes: 256 / 32 = 8 modules across and 64 / 16 = 4 down.
  EXPECT_EQ(std::tie(s.WidthModuleNum, s.HeightModuleNum), std::make_tuple(8, 4));
  // Loading it into the basic tab applies standard row 1 (16 x 8) and keeps 128 x 32.
  EXPECT_EQ(std::tie(s.ModuleWidth, s.ModuleHeight), std::make_tuple(16, 8));
  EXPECT_EQ(std::tie(s.LedWidth, s.LedHeight), std::make_tuple(128, 32));
  EXPECT_EQ(s.LedIp, int32_t(0x0A090002));

  // Each entry spoils one value of an otherwise good controller, so a refusal can be traced to it.
  // The address is cleared before the shorter text is copied, or the tail of the old one would
  // remain. A width of 20 is less than one module of 32.
  const struct {
    const char* name;
    std::function<void(LedSettingInfo&)> spoil;
  } bad[] = {
      {"colour type 0", [](LedSettingInfo& f) { f.colorType = 0; }},
      {"colour type 5", [](LedSettingInfo& f) { f.colorType = 5; }},
      {"width 0", [](LedSettingInfo& f) { f.width = 0; }},
      {"height 70000", [](LedSettingInfo& f) { f.height = 70000; }},
      {"card address 0", [](LedSettingInfo& f) { f.cardAddress = 0; }},
      {"card address 256", [](LedSettingInfo& f) { f.cardAddress = 256; }},
      {"three-part IP", [](LedSettingInfo& f) { std::fill_n(f.ipAddress, 16, 0), std::copy_n(u"10.9.0", 6, f.ipAddress); }},
      {"no whole module", [](LedSettingInfo& f) { f.width = 20; }},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    // Emptied for each case so that exactly one message can be counted for it.
    boxes.clear();
    LedSettingInfo f = Found(u"KX-M3", 8, 128, 32, 32, 16);
    c.spoil(f);
    window->AddFoundController(f);
    // A refused controller leaves the list as it was, with the screen of the start and the good
    // one.
    EXPECT_EQ(project->screens().size(), 2u);
    ASSERT_EQ(boxes.size(), 1u);
    // The message has to name the controller by its address. "10.9.0" is part of both the full
    // address and the three-part one.
    EXPECT_NE(boxes[0].find("10.9.0"), std::string::npos) << boxes[0];
  }

  // Families by the model text.
  const struct {
    const char16_t* model;
    int type, colour, sendType;
  } families[] = {{u"KX-N3", 1, 3, 0}, {u"Y7-A", 1, 3, 0}, {u"KX-P1", 2, 0, 0}, {u"KX-MW", 0, 0, SEND_WIFI}};
  for (const auto& c : families) {
    // Called without the window, so the values are seen before the basic tab applies a standard
    // module.
    ScreenRecord s = ScreenFromFound(project->screens(), Found(c.model, 8, 128, 32, 32, 16));
    EXPECT_EQ(std::tie(s.LedType, s.LedColor, s.SendType), std::tie(c.type, c.colour, c.sendType));
  }
  // A module of 33 x 17 is replaced by 32 x 16 with module value 0.
  ScreenRecord odd = ScreenFromFound(project->screens(), Found(u"X", 8, 128, 32, 33, 17));
  EXPECT_EQ(std::tie(odd.ModuleWidth, odd.ModuleHeight, odd.ModuleValue), std::make_tuple(32, 16, 0));
}

TEST_F(SettingsTest, TabsFollowTheModuleKindAndCardFamily) {
  Screen(1, [](ScreenRecord& s) { s.ModuleType = 1, s.LedType = 1, s.LedColor = 3; });
  Screen(2, [](ScreenRecord& s) { s.ModuleType = 0, s.LedType = 1, s.LedColor = 3; });
  Screen(3, [](ScreenRecord& s) { s.ModuleType = 0, s.LedType = 0; });
  Window();
  // Module kind 1 adds the scan tab and card family 1 the advanced tab to the two basic ones,
  // which gives 4, 3 and 2.
  const struct {
    int row, tabs;
  } cases[] = {{0, 4}, {1, 3}, {2, 2}};
  for (const auto& c : cases) {
    SelectRow(c.row);
    EXPECT_EQ(window->tabs()->count(), c.tabs) << c.row;
  }
  SelectRow(1);
  // Screen 2 has no scan tab, so the third tab position must be mapped to the advanced page and
  // not taken as a page number.
  window->tabs()->setCurrentIndex(2);
  EXPECT_EQ(window->shownPage(), CScreenParamDialog::PAGE_ADVANCED) << "the third tab opens the advanced page";
  window->show();
  SaveShot(window.get(), QStringLiteral("screen_params_three_screens"));
  SelectRow(0);
  window->tabs()->setCurrentIndex(1);
  SaveShot(window.get(), QStringLiteral("screen_params_kxn_basic"));
}

TEST_F(SettingsTest, ShowingAScreenCorrectsValuesOutsideTheirTables) {
  // A clock outside its table becomes 14, a gray mode 1 and a baud rate 9600. Values that are in
  // their tables, such as clock 18, gray modes 0 and 2 or 57600, must stay.
  const struct {
    int32_t clock, grayMode, bps;
    int32_t wantClock, wantGray, wantBps;
  } cases[] = {{30, 3, 4800, 14, 1, 9600}, {20, 2, 57600, 14, 2, 57600}, {-1, -1, 115200, 14, 1, 115200},
               {18, 0, 9600, 18, 0, 9600}};
  // The list grows by one per case, so size + 1 numbers the screens from 1 and row n belongs to
  // case n.
  for (const auto& c : cases) Screen(static_cast<int>(project->screens().size()) + 1, [&](ScreenRecord& s) {
      s.ClockRate = c.clock, s.GrayMode = c.grayMode, s.Bps = c.bps;
      // These four are out of range in all the screens and must come out as 0, 3, 3 and 7.
      s.RefreshRate = 7, s.OEXiaoYin = -2, s.HSXiaoYin = 32, s.GrayLevel = 16;
    });
  Window();
  int row = 0;
  for (const auto& c : cases) {
    // Selecting is enough to correct the stored record. No control is touched.
    SelectRow(row);
    // The row moves on here, so the row in a failure message counts from 1.
    const ScreenRecord& s = *std::next(project->screens().begin(), row++);
    EXPECT_EQ(std::tie(s.ClockRate, s.GrayMode, s.Bps), std::tie(c.wantClock, c.wantGray, c.wantBps)) << row;
    EXPECT_EQ(std::make_tuple(s.RefreshRate, s.OEXiaoYin, s.HSXiaoYin, s.GrayLevel), std::make_tuple(0, 3, 3, 7));
  }
}

// A 4 x 2 screen of 32 x 16 modules with one area in its first program.
class BasicTabTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    screen = &Screen(1, [](ScreenRecord& s) {
      s.ModuleType = 1, s.ModuleValue = 0, s.WidthModuleNum = 4, s.HeightModuleNum = 2;
      s.LedWidth = 128, s.LedHeight = 32;
    });
    // Follows the tree from the screen to its first program and that program's first area.
    // Screen() must run first, because it inserts the item with these children.
    area = project->screenItemAt(0)->child(0)->child(0)->data.area();
    Window();
  }
  // Writes straight into the record, behind the window's back, to give each scaling step a known
  // start.
  void Place(int l, int t, int r, int b) {
    area->AreaRect_Left = l, area->AreaRect_Top = t, area->AreaRect_Right = r, area->AreaRect_Bottom = b;
  }
  std::vector<int> Rect() const {
    return {area->AreaRect_Left, area->AreaRect_Top, area->AreaRect_Right, area->AreaRect_Bottom};
  }
  ScreenRecord* screen = nullptr;
  AreaRecord* area = nullptr;
};

TEST_F(BasicTabTest, SizeChangesScaleTheAreas) {
  Place(10, 5, 70, 30);
  // Four by two modules of 64 x 32 make 256 x 64. Both sides double, and so do all four edges of
  // the area.
  Choose(1152, 2);  // 64 x 32
  EXPECT_EQ(std::tie(screen->LedWidth, screen->LedHeight), std::make_tuple(256, 64));
  EXPECT_EQ(Rect(), (std::vector<int>{20, 10, 140, 60}));

  Choose(1152, 0);  // back to 32 x 16: 128 x 32
  // Placed anew, because the change back has already scaled the old rectangle.
  Place(100, 0, 128, 32);
  // Halving the modules across takes the width from 128 to 64 and leaves the height. Left goes
  // from 100 to 50 and right from 128 to 64.
  Type(1153, QStringLiteral("2"));
  EXPECT_EQ(std::tie(screen->LedWidth, screen->LedHeight), std::make_tuple(64, 32));
  EXPECT_EQ(Rect(), (std::vector<int>{50, 0, 64, 32}));
  Type(1153, QStringLiteral("4"));
  // Halved in whole numbers, 10 and 11 both become 5. The right edge is then moved to 6 so that
  // the area keeps a width.
  Place(10, 0, 11, 32);
  Type(1153, QStringLiteral("2"));
  EXPECT_EQ(Rect(), (std::vector<int>{5, 0, 6, 32})) << "a collapsed width becomes one pixel";

  // Typed pixels are rounded up to whole modules of 32: 70 needs 3 modules, or 96 pixels. 0 gives
  // the minimum of one module and 99999 the maximum of 999.
  const struct {
    const char* typed;
    int modules, pixels;
  } pixels[] = {{"70", 3, 96}, {"0", 1, 32}, {"99999", 999, 999 * 32}};
  for (const auto& c : pixels) {
    // Enter commits the pixel value, after which the edit must show the rounded width instead of
    // the typed one.
    Type(1084, QString::fromLatin1(c.typed), true);
    EXPECT_EQ(screen->WidthModuleNum, c.modules) << c.typed;
    EXPECT_EQ(screen->LedWidth, c.pixels) << c.typed;
    EXPECT_EQ(Control<QLineEdit>(1084)->text(), QString::number(c.pixels));
  }
  Type(1154, QStringLiteral("0"));
  EXPECT_EQ(screen->HeightModuleNum, 1) << "modules typed as 0 give 1";
}

TEST_F(BasicTabTest, ColourTypeChangesCleanUp) {
  const QString guid = CreateGuidString();
  area->AreaType = AREA_TYPE_SINGLE_LINE;
  SingleLineRecord line;
  SetText(line.guid, guid);
  line.ColorEffect = 2;
  area->Payload = line;
  area->BackgroundItems.push_back(BackgroundItem{});
  // The file carries the guid of the area's line, which is how the clean-up can find it.
  const QString pak = GuidFilePath(AppDir::Temp, guid, u".pak");
  ASSERT_TRUE(CreateFolderPath(AppDirPath(AppDir::Temp)));
  // Opening creates an empty file, and the temporary closes it at the end of the statement.
  QFile(pak).open(QIODevice::WriteOnly);
  // Without this check the later test for a deleted file would also pass if none had been made.
  ASSERT_TRUE(QFile::exists(pak));

  // Starts from full colour, so that choosing entry 0 is a real change. It must delete the file,
  // reset the colour effect and drop the backgrounds.
  screen->LedColor = 3;
  Choose(1150, 0);
  EXPECT_FALSE(QFile::exists(pak));
  EXPECT_EQ(std::get<SingleLineRecord>(area->Payload).ColorEffect, 0);
  EXPECT_TRUE(area->BackgroundItems.empty());

  // The area is reused for files. Its type and its payload have to change together, since the
  // payload is a variant read by type.
  area->AreaType = AREA_TYPE_FILE;
  FileItem video, picture;
  video.FileType = MEDIA_VIDEO;
  picture.FileType = MEDIA_PICTURE;
  // A video on both sides of the picture shows that removal goes through the whole list and goes
  // on after the first hit.
  area->Payload = std::list<FileItem>{video, picture, video};
  area->BackgroundItems.push_back(BackgroundItem{});
  Choose(1150, 3);
  const auto& items = std::get<std::list<FileItem>>(area->Payload);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items.front().FileType, MEDIA_PICTURE);
  EXPECT_TRUE(area->BackgroundItems.empty());
  // The card family follows the colour type: full colour sets it to 1.
  EXPECT_EQ(screen->LedType, 1);
  EXPECT_FALSE(Control(1096)->isVisible());
}

TEST_F(BasicTabTest, AStandardModuleCapsTheBrightness) {
  // 15 is above the cap, so it shows which of the two steps lowers the value.
  screen->BrightnessValue = 15;
  Control<QAbstractButton>(1173)->click();
  EXPECT_EQ(screen->BrightnessValue, 15) << "choosing the kind alone leaves it";
  // Picking row 2 applies its 64 x 32 size and lowers the brightness to 3.
  Choose(1151, 2);
  EXPECT_EQ(screen->BrightnessValue, 3);
  EXPECT_EQ(std::tie(screen->ModuleWidth, screen->ModuleHeight), std::make_tuple(64, 32));

  // Of 80 typed characters 63 are kept, and the list must show the shortened name, not the typed
  // text.
  Type(1148, QString(80, u'x'));
  EXPECT_EQ(TextOf(screen->LedName).size(), 63);
  EXPECT_EQ(window->screenList()->item(0)->text(), TextOf(screen->LedName));
}

TEST_F(SettingsTest, CommunicationTabShowsTheControlsOfTheLink) {
  Screen(1, [](ScreenRecord& s) { s.SendType = SEND_WIFI, s.NetworkType = 1; });
  Window();
  // isVisible is false for children of a hidden window, so the checks below need the window shown.
  window->show();
  // The link changes in place on one screen, and its network type of 1 stays set, so the later
  // choice of WIFI comes up in access-point mode.
  Choose(1066, SEND_USB_DISK);
  EXPECT_EQ(project->screens().front().SendType, SEND_USB_DISK);
  EXPECT_FALSE(Control(1437)->isVisible());
  EXPECT_FALSE(Control(1438)->isVisible());
  Choose(1066, SEND_WIFI);
  EXPECT_FALSE(Control(1320)->isVisible()) << "no hint in access-point mode";
  EXPECT_FALSE(Control(1164)->isVisible());
  EXPECT_TRUE(Control<QAbstractButton>(1319)->text().endsWith(QStringLiteral("(AP)")));
  Choose(1066, SEND_NETWORK);
  EXPECT_TRUE(Control(1320)->isVisible());
  // The address edit appears with this choice and must be visible before it can be typed into.
  Control<QAbstractButton>(1318)->click();
  EXPECT_TRUE(Control(1164)->isVisible());
  Type(1164, QStringLiteral("127.0.0.9"));
  EXPECT_EQ(project->screens().front().LedIp, int32_t(0x7F000009));
}

TEST_F(SettingsTest, InformationPaneShowsTheCurrentScreen) {
  // The pane is given no project. It finds the one that SetUp made current.
  CLedInfoDialog pane;
  // The model shows when the text has exactly two parts around a dash, and then it is the first
  // part without blanks: " KX-N " gives "KX", while "A" and "A-B-C" give nothing. The address in
  // the last two rows is the default screen's, as the test sets none.
  const struct {
    const char16_t* model;
    int sendType, networkType;
    const char* model_;
    QString link;
  } cases[] = {
      {u"A-B", SEND_USB_DISK, 0, "A", QStringLiteral("USB")},
      {u"A", SEND_WIFI, 1, "", QStringLiteral("WIFI(AP)")},
      {u"A-B-C", SEND_SERIAL, 0, "", QStringLiteral("Serial port\nSerial port:COM3\nBaud rate:115200")},
      {u" KX-N ", SEND_WIFI, 0, "KX", QStringLiteral("WIFI(STA)\nIP:192.168.1.100")},
      {u"KX-M", SEND_NETWORK, 0, "KX", QStringLiteral("Network\nIP:192.168.1.100")},
  };
  ScreenRecord& s = Screen(1);
  // The pane looks its screen up by this number, so it has to match the LedNo given above.
  project->currentScreenNo() = 1;
  for (const auto& c : cases) {
    SetText(s.LedTypeStr, QString::fromUtf16(c.model));
    s.SendType = c.sendType, s.NetworkType = c.networkType, s.Commport = 3, s.Bps = 115200;
    // The record was changed directly, so the pane has to be told to read it again.
    pane.RefreshInfo();
    EXPECT_EQ(pane.findChild<QLineEdit*>(QStringLiteral("c1316"))->text().toStdString(), c.model_);
    EXPECT_EQ(pane.findChild<QPlainTextEdit*>(QStringLiteral("c1082"))->toPlainText(), c.link);
  }
  // The size of the default screen, which no case changes.
  EXPECT_EQ(pane.findChild<QLineEdit*>(QStringLiteral("c1081"))->text(), QStringLiteral("512 * 32"));
  pane.resize(518, 455);
  SaveShot(&pane, QStringLiteral("screen_info_pane"));
}

}  // namespace
}  // namespace orvane_test
