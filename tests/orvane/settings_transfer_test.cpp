// The Set and read-back buttons of the settings tabs as an operator clicks
// them: what a controller simulator on loopback decodes, the statuses the
// window reports, and the screen rewritten from the controller's answer;
// and the advanced tab's timing estimates.
#include <QDir>
#include <QListWidget>
#include <QTabBar>
#include <filesystem>

#include "core/lang.h"
#include "core/result_texts.h"
#include "model/current_screen.h"
#include "settings/advanced_page.h"
#include "settings/basic_page.h"
#include "settings/scan_page.h"
#include "core/app_paths.h"
#include "settings/route_files.h"
#include "settings/screen_edits.h"
#include "settings/timing_estimates.h"
#include "settings_decoder.h"
#include "settings_support.h"
#include "tcp_simulator.h"

namespace orvane_test {
namespace {

using namespace orvane;
using Statuses = std::vector<std::pair<int, int>>;

// A built-in route whose table entry i is i * 3 + 1.
ZxRoute TestRoute(uint8_t width, uint8_t dataHeight, uint8_t skip, uint8_t scan) {
  // The table starts zeroed and the loop fills it: entries 0, 1 and 2 become 1, 4 and 7.
  // Neighbours differ, so a table sent shifted or in another byte order does not match its file.
  ZxRoute r{width, dataHeight, skip, scan, {}};
  for (size_t i = 0; i < r.table.size(); ++i) r.table[i] = uint16_t(i * 3 + 1);
  return r;
}

// Fixture for the basic, scan and advanced tabs. A test calls Shown() to add a screen that points
// at the simulator, clicks a control, then compares the recorded statuses with what Settings(),
// QueryMask() or a raw payload says the controller received. Shown() clears both records, so one
// test can run many cases on the same window.
class BasicTransferTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // A failed assertion here skips the test body, but TearDown() still runs, so the members it
    // reads need usable starting values.
    ASSERT_TRUE(sim::StartOnFreeLoopback(sim_, &why_)) << why_;
    ASSERT_TRUE(ParseIp(QString::fromStdString(sim_.address()), &simIp_));
    std::filesystem::create_directories(root_ / "routes");
    // The language index is global and outlives the fixture. It is noted here because a test may
    // select other languages, and TearDown() puts it back.
    languageWas_ = g_langIndex;
  }
  void TearDown() override {
    SelectLanguage(languageWas_);
    sim_.Stop();
    SettingsTest::TearDown();
  }

  // A screen on the simulator, shown on the basic tab of the window.
  ScreenRecord& Shown(const std::function<void(ScreenRecord&)>& edit, int tab = CScreenParamDialog::PAGE_BASIC) {
    // The count before the new screen is added is also its zero-based row in the window's list:
    // with two screens present, the third goes to row 2.
    const int row = int(project->screens().size());
    ScreenRecord& s = Screen(row + 1, [&](ScreenRecord& r) {
      r.SendType = SEND_NETWORK;
      r.NetworkType = 0;
      r.LedIp = simIp_;
      r.WidthModuleNum = 8;
      r.HeightModuleNum = 4;
      // The caller's edit runs last and may override the defaults above, as the advanced tab's
      // test does with 16 x 2 modules in place of 8 x 4.
      edit(r);
    });
    Window();
    // Shown() runs once per case on one window. A second connection would append every status
    // twice and break the comparisons with whole status lists.
    if (!connected_) {
      QObject::connect(window.get(), &CScreenParamDialog::statusEvent,
                       [this](int code, int l) { status.emplace_back(code, l); });
      connected_ = true;
      window->show();
    }
    SelectRow(row);
    window->tabs()->setCurrentIndex(tab);
    // Both records are emptied after the row and tab are chosen, so anything the selection itself
    // caused is not counted with the click that follows.
    status.clear();
    sim_.controller().Reset();
    return s;
  }
  // Decodes the settings payload, command 0xC100, that the controller received since the last
  // reset. The checks are EXPECT_ because ASSERT_ cannot be used in a function that returns a
  // value; after a failure the caller gets the sections as far as they were filled.
  sim::Sections Settings() {
    sim::Sections out;
    const auto payload = sim_.controller().Payload(0xC100);
    EXPECT_TRUE(payload);
    if (payload) {
      EXPECT_TRUE(sim::DecodeSettings(*payload, &out, &why_)) << why_;
    }
    return out;
  }
  // A control of one page (the pages share some ids).
  template <typename T = QWidget>
  T* On(QWidget* page, int id) const {
    // The search starts at the given page, so an id used on two tabs finds the control of the
    // right one. The result is null when no child has both this name and type T.
    return page->findChild<T*>(QStringLiteral("c%1").arg(id));
  }
  void ChooseOn(QWidget* page, int id, int index) {
    auto* combo = On<QComboBox>(page, id);
    combo->setCurrentIndex(index);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand to make the page react as it would to an operator.
    emit combo->activated(index);
  }
  // Returns the mask of the query at this position, counting from 0 and skipping transfers that
  // are not decodable 0xA300 queries. With too few queries the result is 0, which differs from the
  // masks the tests expect.
  uint32_t QueryMask(size_t ordinal) {
    std::vector<uint32_t> masks;
    for (const sim::Transfer& t : sim_.controller().Transfers()) {
      uint32_t mask = 0;
      if (t.command == 0xA300 && sim::DecodeQueryMask(t.payload, &mask)) masks.push_back(mask);
    }
    // The library sets bit 0 of every query it sends.
    return ordinal < masks.size() ? masks[ordinal] & ~1u : 0;
  }

  sim::TcpSimulator sim_;
  std::string why_;
  int32_t simIp_ = 0;
  // This starting value is what TearDown() selects if SetUp() stops before it has read the current
  // language.
  int languageWas_ = 2;
  bool connected_ = false;
  // The code and result of each status event, in order of arrival. For Set on the basic tab 0
  // opens the transfer, 1 ends it well and 2 ends it with an error; the scan tab uses 3, 4 and 5,
  // and read back 46, 47 and 48.
  Statuses status;
};

// Each kind of screen sends its record; the settings reach the controller
// before the model query.
TEST_F(BasicTransferTest, SetSendsTheRecordOfTheScreensKind) {
  // The case names mention routes 0 and 254, so files for both are in place before the first
  // click.
  for (int route : {0, 254}) ASSERT_TRUE(WriteZxRoute(BuiltInRoutePath(route), TestRoute(32, 8, 0, 7)));
  struct Case {
    const char* name;
    int color, ledType, module, language;
    uint32_t mask;
    int width, height, colorType;
    int mapRow;            // the custom scan table's row, -1 for none
    int interface, single;  // the full-colour section's bytes 9 and 10
    int languageByte;
  };
  // Sizes follow from the 8 x 4 modules of Shown(): a 32 x 16 module gives 256 x 64, and the 64 x
  // 32 module of the last row gives 512 x 128. Mask 0x20F has bits 0 to 3 and 9 set, 0x1000201 has
  // bits 0, 9 and 24. The language byte is 1 for language index 2 and 0 for indexes 1 and 3.
  const Case cases[] = {
      {"KX-M, route 253, English", 2, 0, 1, 2, 0x20F, 256, 64, 1, 8, -1, -1, 1},
      {"KX-M, route 253, Chinese", 2, 0, 1, 1, 0x20F, 256, 64, 1, 8, -1, -1, 0},
      {"KX-M, route 254", 0, 0, 8, 2, 0x20F, 256, 64, 1, 6, -1, -1, 1},
      {"KX-P, route 254", 0, 2, 8, 3, 0x1000201, 256, 64, 1, -1, 80, 2, 0},
      {"KX-P, route 0", 0, 2, 2, 2, 0x1000201, 512, 128, 1, -1, 16, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectLanguage(c.language);
    Shown([&](ScreenRecord& s) {
      // ModuleType 0 takes the module from the standard table, with ModuleValue as its row; the
      // other tests use ModuleType 1 for a module outside that table.
      s.LedColor = c.color, s.LedType = c.ledType, s.ModuleType = 0, s.ModuleValue = c.module;
    });
    Control<QAbstractButton>(1156)->click();
    // The first and last statuses are compared here, not the whole list, so other statuses between
    // them do not fail the case.
    ASSERT_EQ(status.front(), (std::pair<int, int>{0, 0}));
    ASSERT_EQ(status.back(), (std::pair<int, int>{1, 0})) << status.back().second;
    const sim::Sections got = Settings();
    EXPECT_EQ(got.mask, c.mask);
    const auto& basic = got.at(SECTION_BASIC);
    // Width and height are two bytes each, low byte first: 256 arrives as 0 and 1, 512 as 0 and 2.
    EXPECT_EQ(basic[0] | basic[1] << 8, c.width);
    EXPECT_EQ(basic[2] | basic[3] << 8, c.height);
    EXPECT_EQ(basic[4], c.colorType);
    EXPECT_EQ(got.at(SECTION_LANGUAGE)[0], c.languageByte);
    if (c.mapRow >= 0) {
      // For these screens the custom scan section must equal the chosen row of the data-line map
      // table byte for byte. The other kind has no such row and is checked through its full-colour
      // section instead.
      const DataLineMap& row = DataLineMapRow(c.mapRow);
      EXPECT_EQ(got.at(SECTION_CUSTOM_SCAN), std::vector<uint8_t>(row.begin(), row.end()));
    } else {
      EXPECT_EQ(got.at(SECTION_FULL_COLOR)[9], c.interface);
      EXPECT_EQ(got.at(SECTION_FULL_COLOR)[10], c.single);
    }
    EXPECT_EQ(QueryMask(0), uint32_t(QUERY_NAME)) << "then the model query";
    EXPECT_EQ(TextOf(project->screens().back().LedTypeStr), QString()) << "a model the controller did not name";
  }
}

// A full-colour standard module sends its built-in route after the
// settings; a missing or damaged file is reported after the settings went.
TEST_F(BasicTransferTest, SetSendsTheBuiltInRouteOfAFullColourModule) {
  // Width, data height, skip and scan are four different numbers, so a field written to the wrong
  // place shows up in the decoded table.
  const ZxRoute route = TestRoute(32, 8, 2, 3);
  struct Case {
    const char* name;
    QByteArray file;  // empty: no file
    Statuses expected;
  };
  const QByteArray good = EncodeZxRoute(route);
  QByteArray wrongMagic = good;
  // Changing one byte keeps the length right, so this file can be turned down for its magic alone;
  // the case cut short by one byte tests the length. Both end in -12, while a file that is absent
  // gives -10.
  wrongMagic[0] = 0;
  const Case cases[] = {
      {"the route file", good, {{0, 0}, {1, 0}}},
      {"no file", {}, {{0, 0}, {2, -10}}},
      {"another magic", wrongMagic, {{0, 0}, {2, -12}}},
      {"cut short", good.left(kZxFileSize - 1), {{0, 0}, {2, -12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Standard row 0 of colour type 3 is route 7.
    const QString path = BuiltInRoutePath(7);
    // The file of the previous case must go, or the case without a file would find the good one
    // left by the first.
    QFile::remove(path);
    if (!c.file.isEmpty()) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      // The file object is destroyed at the end of this block, which flushes and closes it before
      // the click reads the route.
      f.write(c.file);
    }
    Shown([](ScreenRecord& s) { s.LedColor = 3, s.LedType = 1, s.ModuleType = 0, s.ModuleValue = 0; });
    Control<QAbstractButton>(1156)->click();
    EXPECT_EQ(status, c.expected);
    EXPECT_TRUE(sim_.controller().Payload(0xC100)) << "the settings went first";
    const auto table = sim_.controller().Payload(0xE300);
    // The route table, command 0xE300, must have arrived exactly when the last status is 1. The
    // cases with a bad file therefore also prove that no table was sent.
    ASSERT_EQ(bool(table), c.expected.back().first == 1);
    if (!table) continue;
    sim::ScanTable decoded;
    ASSERT_TRUE(sim::DecodeScanTable(*table, &decoded, &why_)) << why_;
    EXPECT_EQ(decoded.moduleWidth, 32);
    EXPECT_EQ(decoded.dataHeight, 7) << "the file's data height less one";
    EXPECT_EQ(decoded.columnSkip, 2);
    EXPECT_EQ(decoded.routeValue, 7);
    // The last 4096 bytes of a route file are its table and the header comes before them, so the
    // decoded table is compared with the tail of the file.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(decoded.routeTable.data()), 4096),
              good.mid(kZxFileSize - 4096));
  }
}

// A single- or dual-colour route without a data-line map is refused before
// anything is sent, with the program's own code and text.
TEST_F(BasicTransferTest, SetRefusesARouteWithoutAMap) {
  // Standard row 8 of colour type 1 carries route 36.
  Shown([](ScreenRecord& s) { s.LedColor = 1, s.LedType = 0, s.ModuleType = 0, s.ModuleValue = 8; });
  // Checks the premise first: if the standard table gave this row another route, the refusal below
  // would test nothing.
  ASSERT_EQ(project->screens().back().RouteValue, 36);
  Control<QAbstractButton>(1156)->click();
  // The refusal is the sole status. No {0, 0} comes before it, because the map is looked up before
  // the transfer is announced.
  EXPECT_EQ(status, (Statuses{{2, kResultNoDataLineMap}}));
  EXPECT_EQ(sim_.controller().PacketCount(), 0u);
  EXPECT_FALSE(GetResultText(kResultNoDataLineMap).contains(LangText(u"IDD_ORVANE_DIALOG", u"3001")));
}

// The buttons stay disabled while their library calls run.
TEST_F(BasicTransferTest, ButtonsAreDisabledWhileTheirCallsRun) {
  Shown([](ScreenRecord& s) { s.LedColor = 0, s.LedType = 0, s.ModuleType = 0, s.ModuleValue = 0; });
  std::vector<bool> enabled;
  // The seams stand in for the library calls, so the state of a button can be read at the very
  // moment its call runs. The 0 returned here counts as success and lets Set go on to the model
  // query.
  SettingsSeams().setSettings = [&](const CommTarget&, const LedSettingInfo&) {
    enabled.push_back(Control<QWidget>(1156)->isEnabled());
    return 0;
  };
  SettingsSeams().getSettings = [&](const CommTarget&, LedSettingInfo&) {
    enabled.push_back(Control<QWidget>(1155)->isEnabled());
    return -102;
  };
  Control<QAbstractButton>(1156)->click();
  Control<QAbstractButton>(1155)->click();
  // Set disables its own button, giving the first false. Its model query then goes through
  // getSettings while the read-back button is still enabled, giving true. Read back disables its
  // button, giving the last false, and stops at the -102 of its first query, so there is no fourth
  // entry.
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(Control<QWidget>(1156)->isEnabled());
  EXPECT_TRUE(Control<QWidget>(1155)->isEnabled());
  EXPECT_EQ(status.back(), (std::pair<int, int>{48, -102}));
}

// Read back: the controller's answer becomes the screen; an answer out of
// range changes nothing.
TEST_F(BasicTransferTest, ReadBackRewritesTheScreen) {
  // The answer the cases start from: 256 x 64 with 32 x 16 modules, which is accepted as it
  // stands. A case changes a copy of it, so one case cannot affect the next.
  sim::ControllerSettings base;
  base.name = "KX-M3";
  base.cardAddress = 3;
  base.width = 256, base.height = 64, base.colorType = 1;
  base.moduleWidth = 32, base.moduleHeight = 16;
  base.routeValue = 8, base.scanType = 3, base.dataHeight = 15;
  const uint8_t ip[4] = {127, 0, 0, 9};
  std::copy_n(ip, 4, base.ip);
  struct Case {
    const char* name;
    std::function<void(sim::ControllerSettings&)> edit;
    // Left empty in the refused cases. Calling an empty std::function throws, so the loop must
    // leave such a case before it reaches the check.
    std::function<void(const ScreenRecord&)> check;
    bool accepted;
  };
  const Case cases[] = {
      {"256 x 64 on 128 x 32: areas twice as large",
       [](sim::ControllerSettings&) {},
       [](const ScreenRecord& s) {
         EXPECT_EQ(s.LedWidth, 256);
         EXPECT_EQ(s.LedHeight, 64);
         // The logo grows with the screen: 100 x 256 / 128 = 200 across and 20 x 64 / 32 = 40
         // down.
         EXPECT_EQ(s.LogoRight, 200);
         EXPECT_EQ(s.LogoBottom, 40);
         EXPECT_EQ(s.ModuleType, 1);
         EXPECT_EQ(s.RouteValue, 8);
         EXPECT_EQ(s.LedNumber, 3);
         EXPECT_EQ(s.LedIp, 0x7F000009);
         EXPECT_EQ(TextOf(s.LedTypeStr), QStringLiteral("KX-M3"));
       },
       true},
      {"a Y8 model is full colour",
       [](sim::ControllerSettings& c) { c.name = "KX-Y8", c.colorType = 4; },
       [](const ScreenRecord& s) {
         // The Y8 in the model name is what sets this type; the colour is the answer's type less
         // one, so 4 becomes 3.
         EXPECT_EQ(s.LedType, 1);
         EXPECT_EQ(s.LedColor, 3);
       },
       true},
      {"mode 105 is standard row 7",
       [](sim::ControllerSettings& c) { c.routeValue = 105, c.colorType = 2, c.moduleHeight = 32; },
       [](const ScreenRecord& s) {
         // Route 105 with colour type 2 and a module height of 32 matches a standard row, so the
         // screen becomes a standard module. The unchanged base answer matches none and keeps
         // ModuleType 1.
         EXPECT_EQ(s.ModuleType, 0);
         EXPECT_EQ(s.ModuleValue, 7);
         EXPECT_EQ(s.RouteValue, 105) << "from the standard row";
         EXPECT_EQ(s.LedColor, 1);
       },
       true},
      {"width 0", [](sim::ControllerSettings& c) { c.width = 0; }, {}, false},
      {"colour type 5", [](sim::ControllerSettings& c) { c.colorType = 5; }, {}, false},
      {"card address 0", [](sim::ControllerSettings& c) { c.cardAddress = 0; }, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::ControllerSettings answer = base;
    c.edit(answer);
    const ScreenRecord& s = Shown([](ScreenRecord& r) {
      r.LedColor = 0, r.LedType = 0, r.ModuleType = 1, r.ModuleValue = 0;  // 32 x 16 modules: 256 x 64
    });
    // The window shows 8 x 4 modules of 32 x 16; make it 128 x 32 with the
    // logo over 100 x 20 of it.
    ScreenRecord& shown = project->screens().back();
    shown.LedWidth = 128, shown.LedHeight = 32, shown.LogoLeft = 0, shown.LogoTop = 0;
    shown.LogoRight = 100, shown.LogoBottom = 20;
    // A copy and not a reference: the refused cases compare the whole record after the click with
    // its state before it.
    const ScreenRecord before = s;
    // The answers are set up after Shown(), because Shown() resets the controller.
    sim::AnswerQueries(sim_.controller(), answer);
    Control<QAbstractButton>(1155)->click();
    EXPECT_EQ(QueryMask(0), uint32_t(QUERY_NAME));
    // Read back asks twice: the name first, then the settings. The name decides the second mask,
    // since a Y8 model is also asked for bits 24 and 25, which turns 0x3BF into 0x30003BF.
    EXPECT_EQ(QueryMask(1), (answer.name.find("Y8") != std::string::npos ? 0x30003BFu : 0x3BFu) & ~1u);
    if (!c.accepted) {
      // The transfer itself worked and both queries were answered. The values are checked
      // afterwards, and the failure carries the program's own code, not one of the library's.
      EXPECT_EQ(status, (Statuses{{46, 0}, {48, kResultBadReadBack}}));
      EXPECT_TRUE(s == before) << "the screen is unchanged";
      continue;
    }
    EXPECT_EQ(status, (Statuses{{46, 0}, {47, 0}}));
    c.check(s);
  }
}

// The estimates of the advanced tab, worked out step by step in floats.
TEST(TimingEstimates, RefreshRateAndEfficiency) {
  struct Case {
    int width, dataHeight, scanType, clock, gray, mode, blanking, refresh;
    int rate;
    const char* efficiency;
  };
  // The second row shows that the refresh factor is applied before the fraction is dropped: index
  // 3 stands for 8X and gives 329, whereas 8 x 41 would be 328. The efficiency does not depend on
  // the refresh index.
  const Case cases[] = {
      {512, 15, 3, 14, 7, 1, 3, 0, 41, "80.7"},
      {512, 15, 3, 14, 7, 1, 3, 3, 329, "80.7"},
      {128, 7, 7, 18, 3, 2, 0, 1, 1038, "81.5"},
      {512, 15, 3, 99, 7, 1, 3, 0, 59, "79.3"},   // a clock beyond the table: the fastest
      {512, 15, 3, 14, 7, 1, 3, 9, 329, "80.7"},  // a refresh index beyond 8X: 8X
      {0, 15, 3, 14, 7, 1, 3, 0, 1096, "0.0"},    // no width: blanking only
      {0, 15, -1, 14, 7, 1, 3, 0, 0, "0.0"},      // nothing to divide by
  };
  for (const Case& c : cases) {
    // The estimates need a plain record and no window or simulator, which is why this is a TEST
    // without the fixture.
    ScreenRecord s;
    s.LedWidth = c.width, s.DataHeight = c.dataHeight, s.ScanType = c.scanType, s.ClockRate = c.clock;
    s.GrayLevel = c.gray, s.GrayMode = c.mode, s.HSXiaoYin = s.OEXiaoYin = c.blanking, s.RefreshRate = c.refresh;
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(static_cast<int>(EstimateRefreshRate(s)), c.rate);
    EXPECT_EQ(QString::asprintf("%.1f", EstimateBrightnessEfficiency(s)).toStdString(), c.efficiency);
  }
  // Both results fit (index + 1) x 62.5 with the fraction dropped: 62.5 gives 62, and 32 x 62.5
  // gives 2000.
  EXPECT_EQ(BlankingUnits(0), 62);
  EXPECT_EQ(BlankingUnits(31), 2000);
  for (int mode = 0; mode < 3; ++mode)
    for (int g = 0; g < 4; ++g) {
      // The four lowest gray levels give 1, 3, 7 and 15 steps in each of the three modes, with no
      // shift.
      EXPECT_EQ(GraySteps(g, mode), (2 << g) - 1);
      EXPECT_EQ(GrayShift(g, mode), 0);
    }
  EXPECT_EQ(GraySteps(15, 2), 42);
  EXPECT_EQ(GraySteps(40, 7), 42) << "levels and modes beyond the table take its last row";
  EXPECT_EQ(GrayShift(15, 2), 11);
}

// The advanced tab shows the estimates of the shown screen and sends its
// timing, then the gamma of its gray level.
TEST_F(BasicTransferTest, AdvancedTabSendsTimingAndGamma) {
  struct Case {
    int ledType;
    const char* rate;  // what the estimate edits show; hidden when empty
    const char* efficiency;
    uint8_t refresh, gray, mode;  // bytes 1, 2 and 7 of the advanced section
  };
  // The first row sends refresh 0, gray 7 and mode 1 each plus one, as 1, 8 and 2. The second kind
  // of screen has no estimates to show and sends 255 in those three bytes.
  const Case cases[] = {{1, "41", "80.7", 1, 8, 2}, {2, "", "", 255, 255, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ledType);
    ScreenRecord& s = Shown(
        [&](ScreenRecord& r) {
          r.LedColor = c.ledType == 1 ? 3 : 0, r.LedType = c.ledType, r.ModuleType = 1, r.ModuleValue = 0;
          r.WidthModuleNum = 16, r.HeightModuleNum = 2;  // 512 x 32
          r.ClockRate = 14, r.GrayLevel = 7, r.GrayMode = 1, r.HSXiaoYin = r.OEXiaoYin = 3, r.RefreshRate = 0;
          r.GammaRed = r.GammaGreen = r.GammaBlue = 10;
        },
        3);
    // Set after the screen is shown, so that its selection cannot overwrite them. The record now
    // equals the first row of the estimates test, hence the same 41 and 80.7.
    s.DataHeight = 15, s.ScanType = 3;
    QWidget* page = window->advancedPage();
    // The record was changed directly, without going through a control, so the page has to be told
    // to work out its figures again.
    window->advancedPage()->UpdateEstimates();
    // isVisibleTo ignores whether the page itself is on screen and tells just whether these three
    // controls were hidden within it.
    for (int id : {1573, 1080, 1269}) EXPECT_EQ(On(page, id)->isVisibleTo(page), c.ledType == 1);
    if (*c.rate) {
      EXPECT_EQ(On<QLineEdit>(page, 1573)->text().toStdString(), c.rate);
      EXPECT_EQ(On<QLineEdit>(page, 1080)->text().toStdString(), c.efficiency);
    }
    if (c.ledType == 1) SaveShot(window.get(), QStringLiteral("advanced_tab"));
    On<QAbstractButton>(page, 1575)->click();  // the standard gamma
    // Gamma is stored tenfold: 28 is shown as 2.8. The record started at 10, so the value can only
    // have come from the click.
    EXPECT_EQ(s.GammaRed, 28.0f);
    EXPECT_EQ(On<QLineEdit>(page, 1082)->text(), QStringLiteral("2.8"));
    ChooseOn(page, 1138, 31);
    EXPECT_EQ(s.HSXiaoYin, 31);
    EXPECT_EQ(s.OEXiaoYin, 31);
    // One box sets both blanking values. It goes back to 3 after the test with 31, and the section
    // sent below carries 3 twice, as two-byte numbers with the low byte first.
    ChooseOn(page, 1138, 3);
    On<QAbstractButton>(page, 1576)->click();
    EXPECT_EQ(status, (Statuses{{0, 0}, {1, 0}}));
    const sim::Sections got = Settings();
    EXPECT_EQ(got.mask, uint32_t(SECTION_ADVANCED));
    EXPECT_EQ(got.at(SECTION_ADVANCED),
              (std::vector<uint8_t>{14, c.refresh, c.gray, 3, 0, 3, 0, c.mode, 0, 0, 0, 0}));
    const auto gamma = sim_.controller().Payload(0xE302);
    ASSERT_TRUE(gamma);
    sim::GammaTables tables;
    ASSERT_TRUE(sim::DecodeGamma(*gamma, &tables));
    // The middle entry follows from gamma 2.8: 255 x (128 / 255)^2.8 is about 37.02.
    EXPECT_EQ((std::vector<uint16_t>{tables.red[0], tables.red[128], tables.red[255]}),
              (std::vector<uint16_t>{0, 37, 255}));
  }
}

// A single/dual-colour user route whose map byte i is 255 - i.
ZsRoute TestZs() {
  // Scan mode 3 and data height 16; the settings carry them as 3 and 15.
  ZsRoute r{3, 16, {}};
  for (size_t i = 0; i < r.map.size(); ++i) r.map[i] = uint8_t(255 - i);
  return r;
}

// The scan tab's route lists: texts and the codes their entries stand for.
TEST_F(BasicTransferTest, ScanTabListsTheRoutesOfAKind) {
  ScreenRecord& s = Shown([](ScreenRecord& r) { r.LedColor = 0, r.LedType = 0, r.ModuleType = 1; }, 2);
  QWidget* page = window->scanPage();
  auto* list = On<QListWidget>(page, 1132);
  struct Case {
    int radio, row;
    QString text;
    int code;
  };
  // The code is the list's base plus the row: row 3 gives 2003 under radio 1181 and 3 under radio
  // 1179. The last number in the text before the caption is the row plus one.
  const Case cases[] = {
      {1181, 3, QStringLiteral("4.4   ") + LangText(u"IDD_SCANSET_DIALOG", u"4003"), 2003},
      {1179, 0, QStringLiteral("1.1   ") + LangText(u"IDD_SCANSET_DIALOG", u"2000"), 0},
      {1179, 3, QStringLiteral("1.4   ") + LangText(u"IDD_SCANSET_DIALOG", u"2003"), 3},
      {1054, 0, QStringLiteral("1.   ") + LangText(u"IDD_SCANSET_DIALOG", u"4001"), 6000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    On<QAbstractButton>(page, c.radio)->click();
    // item() returns null beyond the end of the list, so the length is asserted before the row is
    // read.
    ASSERT_GT(list->count(), c.row);
    EXPECT_EQ(list->item(c.row)->text(), c.text);
    list->setCurrentRow(c.row);
    EXPECT_EQ(s.ZouXianType, c.code);
    EXPECT_FALSE(On(page, 1616)->isVisibleTo(page)) << "import only among user routes";
  }
}

// The scan tab's Set: the settings, and for full colour the route table;
// a route that cannot be sent is refused with a failure status.
TEST_F(BasicTransferTest, ScanTabSetSendsTheRoute) {
  std::filesystem::create_directories(root_ / "routes" / "UserDefined");
  const ZxRoute zx = TestRoute(64, 16, 4, 7);
  QByteArray badZx = EncodeZxRoute(zx);
  badZx[1] = 0;
  struct Case {
    const char* name;
    int ledType;
    QByteArray file;  // the user route "r" of the screen's kind; empty: none
    int routeValue;   // set after the route is chosen; 0 keeps it
    Statuses expected;
  };
  // A single- or dual-colour map travels inside the settings, so a bad route stops the transfer
  // before it starts and {5, ...} stands alone. A full-colour table is sent after the settings, so
  // its failure follows {3, 0}.
  const Case cases[] = {
      {"single/dual user route", 0, EncodeZsRoute(TestZs()), 0, {{3, 0}, {4, 0}}},
      {"single/dual route missing", 0, {}, 0, {{5, -12}}},
      {"single/dual route without a map", 0, EncodeZsRoute(TestZs()), 54, {{5, kResultNoDataLineMap}}},
      {"full-colour user route", 1, EncodeZxRoute(zx), 0, {{3, 0}, {4, 0}}},
      {"full-colour route of another magic", 1, badZx, 0, {{3, 0}, {5, -12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files of both kinds are removed, since a file left by an earlier case would be listed and
    // chosen.
    for (bool full : {false, true}) QFile::remove(UserRoutePath(u"r", full));
    if (!c.file.isEmpty()) {
      QFile f(UserRoutePath(u"r", c.ledType > 0));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.file);
    }
    ScreenRecord& s = Shown(
        [&](ScreenRecord& r) {
          r.LedColor = c.ledType ? 3 : 0, r.LedType = c.ledType, r.ModuleType = 1;
          r.ZouXianType = 7000, r.RouteValue = 250;
          SetText(r.RouterName, QStringLiteral("r"));
        },
        2);
    QWidget* page = window->scanPage();
    auto* list = On<QListWidget>(page, 1132);
    On<QAbstractButton>(page, 1055)->click();
    if (!c.file.isEmpty()) {
      ASSERT_EQ(list->count(), 1);
      list->setCurrentRow(0);
    }
    // With code 2000 in place of 7000 the screen no longer counts as using the user file, and
    // route 54 has no map of its own. That is why this case fails although the file is there.
    if (c.routeValue) s.RouteValue = c.routeValue, s.ZouXianType = 2000;
    if (c.ledType && c.expected.back().first == 4) SaveShot(window.get(), QStringLiteral("scan_tab_full_colour"));
    status.clear();
    On<QAbstractButton>(page, 1317)->click();
    EXPECT_EQ(status, c.expected);
    if (c.expected.front().first != 3) {
      EXPECT_EQ(sim_.controller().PacketCount(), 0u) << "nothing sent";
      continue;
    }
    const sim::Sections got = Settings();
    // The conditional yields a new vector, which the reference keeps alive to the end of the case.
    // For full colour the scan section is not looked up, because it was not sent.
    const auto& scan = c.ledType ? std::vector<uint8_t>{} : got.at(SECTION_SCAN);
    if (c.ledType == 0) {
      EXPECT_EQ(got.mask, uint32_t(SECTION_SCAN | SECTION_CUSTOM_SCAN));
      EXPECT_EQ(scan[0], 250);
      EXPECT_EQ(scan[6], 3) << "the file's scan mode";
      EXPECT_EQ(scan[7], 15) << "the file's data height less one";
      const ZsRoute zs = TestZs();
      EXPECT_EQ(got.at(SECTION_CUSTOM_SCAN), std::vector<uint8_t>(zs.map.begin(), zs.map.end()));
      continue;
    }
    EXPECT_EQ(got.mask, uint32_t(SECTION_FULL_COLOR));
    const auto table = sim_.controller().Payload(0xE300);
    ASSERT_EQ(bool(table), c.expected.back().first == 4);
    if (!table) continue;
    sim::ScanTable decoded;
    ASSERT_TRUE(sim::DecodeScanTable(*table, &decoded, &why_)) << why_;
    EXPECT_EQ(decoded.moduleWidth, 64);
    EXPECT_EQ(decoded.columnSkip, 4);
    EXPECT_EQ(decoded.scanType, 7);
    // The route's data height of 16 is sent as 15, one less, as for a built-in route.
    EXPECT_EQ(decoded.dataHeight, 15);
    EXPECT_EQ(decoded.routeValue, 250);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(decoded.routeTable.data()), 4096),
              EncodeZxRoute(zx).mid(kZxFileSize - 4096));
  }
}

// Import copies a route file of the screen's kind whole and selects it;
// anything else gets a message and nothing is copied. Export copies the
// selected route out.
TEST_F(BasicTransferTest, ScanTabImportsAndExportsRoutes) {
  const fs::path outside = root_ / "outside";
  fs::create_directories(outside);
  auto put = [&](const std::string& name, const QByteArray& bytes) {
    QFile f(QString::fromStdString((outside / name).string()));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The name is copied out before the file object is destroyed, and its destruction closes the
    // file, so the import sees all the bytes.
    return f.fileName();
  };
  const QByteArray zs = EncodeZsRoute(TestZs());
  struct Case {
    const char* name;
    std::string file;
    QByteArray bytes;
    bool copied;
    const char* box;  // section and key of the message, or empty
  };
  // The second file has the right extension but full-colour contents, so it is the contents that
  // get it refused. The last has valid contents and a name of 128 characters, which is already too
  // long.
  const Case cases[] = {
      {"a route of the screen's kind", "abc.zs", zs, true, ""},
      {"a full-colour route", "wide.zs", EncodeZxRoute(TestRoute(32, 8, 0, 3)), false, "1006"},
      {"cut short", "cut.zs", zs.left(kZsFileSize - 1), false, "1006"},
      {"a name too long", std::string(128, 'n') + ".zs", zs, false, "1031"},
  };
  ScreenRecord& s = Shown([](ScreenRecord& r) { r.LedColor = 0, r.LedType = 0, r.ModuleType = 1; }, 2);
  QWidget* page = window->scanPage();
  On<QAbstractButton>(page, 1055)->click();
  QString chosen;
  // The chooser reads the variable by reference. It is installed once and returns whichever file
  // the current case has put there.
  SettingsSeams().openFile = [&](const QString& filter) {
    EXPECT_EQ(filter, QStringLiteral("*.zs"));
    return chosen;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    chosen = put(c.file, c.bytes);
    On<QAbstractButton>(page, 1616)->click();
    const QString stem = QString::fromStdString(c.file.substr(0, c.file.size() - 3));
    const QString copy = AppFilePath(AppDir::Routes, {u"UserDefined", stem + QStringLiteral(".zs")});
    EXPECT_EQ(QFile::exists(copy), c.copied);
    if (c.copied) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(TextOf(s.RouterName), stem);
      EXPECT_EQ(On<QListWidget>(page, 1132)->currentItem()->text(), stem);
      EXPECT_EQ(s.ZouXianType, 7000);
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], LangText(u"DIALOG_RULEZX", QString::fromLatin1(c.box)).toStdString() + " [16]");
    }
  }
  // The refused imports left the selection alone, so the route exported is still the one from the
  // first case. The chosen name has no extension, and the export adds ".zs".
  SettingsSeams().saveFile = [&](const QString&) { return QString::fromStdString((outside / "out").string()); };
  On<QAbstractButton>(page, 1617)->click();
  QFile out(QString::fromStdString((outside / "out.zs").string()));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll(), zs);
}

}  // namespace
}  // namespace orvane_test
