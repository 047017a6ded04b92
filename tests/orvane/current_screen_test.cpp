/*
 * Checks how a screen's record is turned into a communication target and how the current screen is
 * looked up. The first test puts a marker value in the target's fields before the call, so it sees
 * what is written as well as what is left alone. The second fills the global screen list and the
 * selected number, and clears both again because they outlive the test.
 */
#include "model/current_screen.h"
#include "model/project.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane_test {
namespace {

using namespace orvane;

std::u16string Text(const kxchar* s) { return std::u16string(s); }

TEST(FillCommTarget, EachSendType) {
  struct Case {
    const char* what;
    int sendType, networkType, ledIp;
    int linkType;
    std::u16string ip;
  } cases[] = {
      {"network, TCP", 0, 0, static_cast<int>(0xC0A80164), LINK_TCP, u"192.168.1.100"},
      {"WiFi, TCP", 3, 0, 0x0A000001, LINK_TCP, u"10.0.0.1"},
      {"widest address", 0, 0, -1, LINK_TCP, u"255.255.255.255"},
      {"network, UDP", 0, 1, static_cast<int>(0xC0A80164), LINK_UDP, u"kept"},
      {"WiFi, UDP", 3, 1, 0, LINK_UDP, u"kept"},
      {"serial", 1, 0, 0, LINK_SERIAL, u"kept"},
      {"USB disk", 2, 0, static_cast<int>(0xC0A80164), LINK_NONE, u"kept"},
      {"unknown", 7, 0, 0, 99, u"kept"},
  };
  for (const auto& c : cases) {
    ScreenRecord screen;
    screen.LedNo = 1;
    screen.SendType = c.sendType;
    screen.NetworkType = c.networkType;
    screen.LedIp = c.ledIp;
    screen.Commport = 3;
    screen.Bps = 57600;
    screen.LedNumber = 7;
    // What the caller set beforehand stays unless the screen's link writes it.
    CommTarget t{};
    t.linkType = 99;
    // copy() writes four characters and no terminator; the zeroes from CommTarget t{} end the
    // string.
    std::u16string(u"kept").copy(t.ipAddress, 4);
    t.serialPort = -1;
    t.baudRate = -1;
    t.usbRoot[0] = u'/';
    t.notifyWindow = 0x1234;
    t.resultMessage = 1140;
    t.progressMessage = 1139;
    t.messageParam = 5;
    t.usbFamily = 2;
    FillCommTarget(screen, t);
    EXPECT_EQ(t.linkType, c.linkType) << c.what;
    EXPECT_EQ(Text(t.ipAddress), c.ip) << c.what;
    EXPECT_EQ(t.serialPort, c.sendType == 1 ? 3 : -1) << c.what;
    EXPECT_EQ(t.baudRate, c.sendType == 1 ? 57600 : -1) << c.what;
    // The card address is written whatever the send type, even for the unknown one.
    EXPECT_EQ(t.cardAddress, 7) << c.what;
    EXPECT_EQ(Text(t.usbRoot), u"/");
    EXPECT_EQ(t.notifyWindow, 0x1234u);
    EXPECT_EQ(t.resultMessage, 1140u);
    EXPECT_EQ(t.progressMessage, 1139u);
    EXPECT_EQ(t.messageParam, 5u);
    EXPECT_EQ(t.usbFamily, 2);
  }
}

TEST(GetCurrentScreen, FirstScreenOfTheSelectedNumber) {
  g_screenList().clear();
  for (int no : {1, 2, 2}) {
    ScreenRecord s;
    s.LedNo = no;
    // The size before the insertion numbers the records 0, 1, 2, which tells the two with LedNo 2
    // apart.
    s.LedNumber = static_cast<int>(g_screenList().size());
    g_screenList().push_back(s);
  }
  g_currentScreenNo() = 2;
  ASSERT_NE(GetCurrentScreen(), nullptr);
  EXPECT_EQ(GetCurrentScreen()->LedNumber, 1);
  // The pointer leads to the record in the list itself, not to a copy.
  EXPECT_EQ(GetCurrentScreen(), &*std::next(g_screenList().begin()));
  g_currentScreenNo() = 3;
  EXPECT_EQ(GetCurrentScreen(), nullptr);
  g_screenList().clear();
  g_currentScreenNo() = 0;
}

}  // namespace
}  // namespace orvane_test
