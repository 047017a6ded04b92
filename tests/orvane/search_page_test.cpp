// The controller search page: what a found controller opens the
// communication-parameter dialog with, its columns, and a real search by
// the library in network namespaces of the test's own, with controller
// simulators answering the broadcast.
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QHeaderView>
#include <QTreeWidget>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

#include "core/lang.h"
#include "core/result_texts.h"
#include "netns.h"
#include "send/search_dialog.h"
#include "settings/comm_params_dialog.h"
#include "settings/settings_controls.h"
#include "settings_decoder.h"
#include "udp_simulator.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Makes the record a search would deliver for one controller, with a fixed mask, gateway and MAC,
// so that a case names only what it varies. The record starts zeroed, which leaves the fields not
// set here at 0.
LedSettingInfo Found(const QString& name, const QString& ip, int cardAddress, int baud) {
  LedSettingInfo r{};
  PutKxText(r.name, name);
  PutKxText(r.ipAddress, ip);
  PutKxText(r.subnetMask, QStringLiteral("255.255.255.0"));
  PutKxText(r.gateway, QStringLiteral("10.9.0.254"));
  PutKxText(r.macAddress, QStringLiteral("00-11-22-33-44-55"));
  r.cardAddress = cardAddress;
  r.baudRate = baud;
  return r;
}

TEST(SearchFoundParams, OpenTheDialogWithTheControllersValues) {
  struct Case {
    const char* name;
    const char* ip;
    int card, baud;
    int32_t wantIp;
    int wantCard, wantBaud, wantMode;
  };
  const Case cases[] = {
      {"KX-M3", "10.9.0.2", 1, 9600, 0x0A090002, 0, 0, 0},
      {"W3-KX", "192.0.2.255", 5, 57600, int32_t(0xC00002FF), 4, 1, 2},
      {"wifi", "0.0.0.0", 2, 115200, 0, 1, 2, 2},
      {"KX", "10.9.0.300", 0, 19200, 0, 0, 0, 0},
      {"KX", "10.9.0", -3, 38400, 0, 0, 0, 0},
      {"KX", "10.9.0.2.1", 1, 0, 0, 0, 0, 0},
      {"KX", "a.b.c.d", 1, 0, 0, 0, 0, 0},
      {"KX", "-1.9.0.2", 1, 0, 0, 0, 0, 0},
      {"KX", "", 1, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const FoundParams p = FoundParamsOf(Found(QString::fromLatin1(c.name), QString::fromLatin1(c.ip), c.card, c.baud));
    EXPECT_EQ(p.ip, c.wantIp) << c.ip;
    // The cast is needed because the top bit is set, which makes the packed mask negative as an
    // int32_t.
    EXPECT_EQ(p.mask, int32_t(0xFFFFFF00));
    EXPECT_EQ(p.gateway, 0x0A0900FE);
    EXPECT_EQ(p.mac, QStringLiteral("00-11-22-33-44-55"));
    EXPECT_EQ(p.cardIndex, c.wantCard) << c.card;
    EXPECT_EQ(p.baudIndex, c.wantBaud) << c.baud;
    EXPECT_EQ(p.mode, c.wantMode) << c.name;
  }
}

// Holds one search page per test and puts the search seams back before and after it, because a
// test's replacements refer to its local variables.
class SearchPageTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/search_page"));
    ResetSearchSeams();
  }
  void TearDown() override {
    page_.reset();
    ResetSearchSeams();
    WidgetsTest::TearDown();
  }
  // The page is made on first use and then kept, so a test can prepare its surroundings first and
  // later calls return the same window.
  CSearchDialog& Page() {
    if (!page_) {
      page_ = std::make_unique<CSearchDialog>();
      page_->resize(800, 560);
      page_->show();
    }
    return *page_;
  }
  std::unique_ptr<CSearchDialog> page_;
};

TEST_F(SearchPageTest, ColourClassesOutsideTheTableShowNothing) {
  const QString texts[] = {LangText(u"IDD_BASICSET_DIALOG", u"1017"), LangText(u"IDD_BASICSET_DIALOG", u"1018"),
                           LangText(u"IDD_BASICSET_DIALOG", u"1019"), LangText(u"IDD_BASICSET_DIALOG", u"1020")};
  // Classes count from 1 and the array from 0: class 2 is texts[1], the entry with id 1018.
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(ColorClassText(c), texts[c - 1]);
  for (int c : {0, 5, -1, 255}) EXPECT_TRUE(ColorClassText(c).isEmpty()) << c;
}

TEST_F(SearchPageTest, TheColumnsFollowTheLanguage) {
  const int widths[12] = {50, 50, 50, 40, 55, 50, 100, 100, 100, 110, 50, 200};
  // Expected after language 4 is selected. Columns 1, 3, 4, 5 and 10 are wider than in the first
  // table and the rest are equal.
  const int russian[12] = {50, 80, 50, 80, 90, 60, 100, 100, 100, 110, 115, 200};
  QTreeWidget* list = Page().list();
  // The table's widths, widened where a header would be cut.
  const auto expectWidths = [list](const int (&table)[12]) {
    for (int c = 0; c < 12; ++c) {
      EXPECT_EQ(list->columnWidth(c), std::max(table[c], list->header()->sectionSizeHint(c))) << c;
      EXPECT_GE(list->columnWidth(c), list->header()->sectionSizeHint(c)) << c;
    }
  };
  expectWidths(widths);
  EXPECT_EQ(list->headerItem()->text(6), QStringLiteral("IP"));
  EXPECT_EQ(list->headerItem()->text(4), LangText(u"IDD_SEARCH_DIALOG", u"1009"));
  SelectLanguage(4);
  // The page already exists, so its texts and widths change only when they are loaded again.
  Page().LoadLangTexts();
  // Reloading must not add columns to the old ones, and the loop over 12 columns relies on that.
  ASSERT_EQ(list->columnCount(), 12);
  expectWidths(russian);
  EXPECT_EQ(list->headerItem()->text(4), LangText(u"IDD_SEARCH_DIALOG", u"1009"));
  EXPECT_EQ(Page().button(1194)->text(), LangText(u"IDD_SEARCH_DIALOG", u"1000"));
}

TEST_F(SearchPageTest, ASearchListsTheAnsweringControllersWhileItRuns) {
  sim::NetNamespace pc, controllers;
  // Namespaces may not be available on a developer's machine, so the test is skipped there, but
  // with CI set it fails rather than going unnoticed.
  if (!pc.ok() || !controllers.ok()) {
    const std::string why = !pc.ok() ? pc.error() : controllers.error();
    if (std::getenv("CI")) FAIL() << why;
    GTEST_SKIP() << "no network namespace to broadcast in: " << why;
  }
  std::string out;
  ASSERT_TRUE(pc.WireTo(controllers, "a0", "10.9.0.1", "b0", {"10.9.0.2", "10.9.0.3", "10.9.0.4"}, &out)) << out;

  sim::ControllerSettings a;
  a.name = "KX-M3";
  a.width = 128, a.height = 32, a.colorType = 2, a.cardAddress = 1, a.routeValue = 8;
  const uint8_t ipA[4] = {10, 9, 0, 2}, ipB[4] = {10, 9, 0, 3}, ipC[4] = {10, 9, 0, 4};
  std::copy_n(ipA, 4, a.ip);
  a.mac[5] = 1;
  sim::ControllerSettings b = a;
  b.name = "WKX-M5";
  // Outside classes 1 to 4, so the colour column of this row must be empty.
  b.colorType = 9;
  std::copy_n(ipB, 4, b.ip);
  b.mac[5] = 2;
  // The same controller seen a second time: its MAC text is listed once.
  sim::ControllerSettings c = a;
  std::copy_n(ipC, 4, c.ip);
  sim::UdpSimulator first, second, third;
  sim::AnswerQueries(first.controller(), a);
  sim::AnswerQueries(second.controller(), b);
  sim::AnswerQueries(third.controller(), c);
  // The simulators are started inside the controllers' namespace so that they answer on that side
  // of the wire. An ASSERT in the lambda leaves only the lambda, not the test.
  controllers.Run([&] {
    std::string why;
    ASSERT_TRUE(first.Start(sim::UdpOptions{"0.0.0.0", sim::kBroadcastPort, {}, "10.9.0.2"}, &why)) << why;
    ASSERT_TRUE(second.Start(sim::UdpOptions{"0.0.0.0", sim::kBroadcastPort, {}, "10.9.0.3"}, &why)) << why;
    ASSERT_TRUE(third.Start(sim::UdpOptions{"0.0.0.0", sim::kBroadcastPort, {}, "10.9.0.4"}, &why)) << why;
  });

  // The search runs on the PC's namespace while this thread keeps the page's
  // timer going; the rows seen before the search returns are counted.
  CSearchDialog& page = Page();
  int rowsWhileSearching = 0;
  bool buttonOffMeanwhile = true;
  // The click below calls this on the GUI thread. The library's search blocks, so it runs on a
  // worker while this loop waits in steps of 10 ms and processes events; without them the page's
  // timer would not fire and no row could appear before the end.
  SearchSeams().search = [&](LedSettingList* list) {
    auto done = std::async(std::launch::async, [&] { pc.Run([&] { KX_SearchLedToList(list); }); });
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
      QApplication::processEvents();
      rowsWhileSearching = std::max(rowsWhileSearching, page.list()->topLevelItemCount());
      // Never set back to true, so a single moment with the button enabled, in either search,
      // fails the check.
      buttonOffMeanwhile = buttonOffMeanwhile && !page.button(1194)->isEnabled();
    }
    return 0;
  };
  for (int search = 0; search < 2; ++search) {
    rowsWhileSearching = 0;
    page.button(1194)->click();
    // Three controllers answer but two share a MAC, so two rows are expected, and both before the
    // search has returned.
    EXPECT_EQ(rowsWhileSearching, 2) << search;
    EXPECT_TRUE(buttonOffMeanwhile);
    EXPECT_TRUE(page.button(1194)->isEnabled());
    ASSERT_EQ(page.list()->topLevelItemCount(), 2) << "a second search starts from an empty list";
    ASSERT_EQ(page.found().size(), 2u);
  }
  QTreeWidget* list = page.list();
  // Answers arrive in no fixed order, so the row is found by its name.
  int wifiRow = -1;
  for (int i = 0; i < 2; ++i) {
    QTreeWidgetItem* row = list->topLevelItem(i);
    EXPECT_EQ(row->text(0), QString::number(i + 1));
    EXPECT_EQ(row->text(3), QStringLiteral("1"));
    EXPECT_EQ(row->text(4), QStringLiteral("128*32"));
    EXPECT_EQ(row->text(11), GetScanTypeText(8));
    // The name is split at the hyphen: "WKX-M5" fills column 1 with WKX and column 2 with M5.
    if (row->text(1) == QStringLiteral("WKX")) {
      wifiRow = i;
      EXPECT_EQ(row->text(2), QStringLiteral("M5"));
      EXPECT_EQ(row->text(6), QStringLiteral("10.9.0.3"));
      EXPECT_TRUE(row->text(5).isEmpty()) << "colour class 9";
    } else {
      EXPECT_EQ(row->text(1), QStringLiteral("KX"));
      // Both addresses belong to the same MAC, and whichever answered first is the one listed.
      EXPECT_TRUE(row->text(6) == QStringLiteral("10.9.0.2") || row->text(6) == QStringLiteral("10.9.0.4"))
          << row->text(6).toStdString();
      EXPECT_EQ(row->text(5), LangText(u"IDD_BASICSET_DIALOG", u"1018"));
    }
  }
  ASSERT_GE(wifiRow, 0);
  SaveShot(&page, QStringLiteral("search_page/found"));

  // Modify, by button and by double click, opens the dialog for the chosen
  // row in broadcast; a cancelled dialog changes nothing.
  std::vector<int> seen;
  // Stands in for running the dialog modally. It is shown briefly because the visibility of c1672,
  // recorded as 2 or 0, can only be read from a shown window.
  SearchSeams().runCommDialog = [&](CLedCommunicationParamSetDialog& d) {
    EXPECT_EQ(d.target().linkType, LINK_UDP);
    // Card address 1 is index 0.
    EXPECT_EQ(d.cardIndex(), 0);
    d.show();
    seen.push_back(d.findChild<QWidget*>(QStringLiteral("c1672"))->isVisible() ? 2 : 0);
    d.hide();
    return int(QDialog::Rejected);
  };
  page.button(1332)->click();
  EXPECT_TRUE(seen.empty()) << "no row chosen";
  list->setCurrentItem(list->topLevelItem(wifiRow));
  page.button(1332)->click();
  // With two rows, 1 - wifiRow is the other one.
  emit list->itemDoubleClicked(list->topLevelItem(1 - wifiRow), 0);
  EXPECT_EQ(seen, (std::vector<int>{2, 0}));
  EXPECT_EQ(list->topLevelItem(wifiRow)->text(6), QStringLiteral("10.9.0.3"));
  first.Stop();
  second.Stop();
  third.Stop();
}

}  // namespace
}  // namespace orvane_test
