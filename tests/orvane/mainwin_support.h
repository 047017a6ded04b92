// The home that a main window starts in during the tests: the program
// folder's project folder, English texts, skin 0 and the project file
// "@project\p.kxprj", with the sends' program data in a folder of the test's
// own.
#pragma once

#include <QDir>
#include <optional>

#include "model/project.h"
#include "settings/screen_edits.h"
#include "support/scoped_env.h"
#include "tcp_simulator.h"
#include "tree_support.h"

namespace orvane_test {

class MainWindowHomeTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    QDir().mkpath(Home() + "project");
    WriteFile("setting.cfg", "[CONFIG]\nLanguage=2\nSkin=0\nProgramSavePath=@project\\p.kxprj\n");
    runtime_.emplace("XDG_RUNTIME_DIR", root_.string());
  }
  void TearDown() override {
    runtime_.reset();
    TreeTest::TearDown();
  }

  // The first screen reached over the network at the simulator.
  static void ToSimulator(const sim::TcpSimulator& sim) {
    orvane::ScreenRecord& screen = orvane::g_screenList().front();
    screen.SendType = orvane::SEND_NETWORK;
    screen.NetworkType = 0;
    ASSERT_TRUE(orvane::ParseIp(QString::fromStdString(sim.address()), &screen.LedIp));
    screen.LedNumber = 1;
  }

  std::optional<test_support::ScopedEnv> runtime_;
};

}  // namespace orvane_test
