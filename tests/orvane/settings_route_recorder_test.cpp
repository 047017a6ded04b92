// The routing editor's recording: geometry, clicks, skips, back steps, and
// the route files that scripted recordings give, against files built here
// from the numbering rule; the lighting step's bytes as a simulator reads
// them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>

#include "model/current_screen.h"
#include "settings/route_files.h"
#include "settings/route_recorder.h"
#include "settings/screen_edits.h"
#include "tcp_simulator.h"

namespace orvane_test {
namespace {

using namespace orvane;
using Cell = std::pair<int, int>;  // row, column

TEST(RouteRecorder, Geometry) {
  struct Case {
    RouteGeometry g;
    int rowSkip, h, groups, points, rows;
  };
  const Case cases[] = {
      {{32, 16, 0, 7}, 0, 16, 2, 64, 16},
      {{32, 10, 0, 3}, 2, 12, 3, 96, 12},
      {{16, 16, 0, 3}, 0, 16, 4, 64, 16},
      {{4, 4, 2, 1}, 0, 4, 2, 12, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.g.H);
    EXPECT_EQ(c.g.rowSkip(), c.rowSkip);
    EXPECT_EQ(c.g.h(), c.h);
    EXPECT_EQ(c.g.groups(), c.groups);
    EXPECT_EQ(c.g.points(), c.points);
    EXPECT_EQ(c.g.rows(), c.rows);
  }
}

TEST(RouteRecorder, RefusesRoutesLargerThanTheirFiles) {
  struct Case {
    RouteGeometry g;
    bool singleDual, accepted;
  };
  const Case cases[] = {
      {{128, 16, 0, 15}, false, true},   // 2048 entries
      {{129, 16, 0, 15}, false, false},  // 2064
      {{128, 32, 0, 15}, true, true},    // 256 positions
      {{129, 32, 0, 15}, true, false},
      {{0, 16, 0, 15}, false, false},
  };
  for (const Case& c : cases) {
    RouteRecorder r;
    ASSERT_TRUE(r.Reset({4, 4, 0, 1}, false));
    EXPECT_EQ(r.Reset(c.g, c.singleDual), c.accepted) << c.g.W;
    EXPECT_EQ(r.geometry().W, c.accepted ? c.g.W : 4) << "a refused geometry leaves the recording";
  }
}

// A click marks the rows of its scan group in its column.
TEST(RouteRecorder, AClickMarksTheScanGroup) {
  RouteRecorder r;
  ASSERT_TRUE(r.Reset({32, 16, 0, 7}, false));
  EXPECT_TRUE(r.Click(3, 5));
  for (int row = 1; row <= 16; ++row) EXPECT_EQ(r.cell(row, 5), row <= 8 ? 1 : 0) << row;
  EXPECT_FALSE(r.Click(8, 5)) << "a numbered cell";
  EXPECT_EQ(r.step(), 1);
}

// Points of a 4 x 4, 1/2 scan module in a scrambled order, then its lines.
const Cell kPoints[] = {{1, 1}, {3, 2}, {1, 3}, {3, 4}, {1, 2}, {3, 1}, {1, 4}, {3, 3}};
const int kLineRows[] = {2, 4, 1, 3};

int PointAt(int row, int column) {
  const int first = (row - 1) / 2 * 2 + 1;
  for (int i = 0; i < 8; ++i)
    if (kPoints[i] == Cell{first, column}) return i + 1;
  return 0;
}

QByteArray Le16(int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8)); }

TEST(RouteRecorder, ScriptedFullColourRouteGivesItsFile) {
  RouteRecorder r;
  ASSERT_TRUE(r.Reset({4, 4, 0, 1}, false));
  for (const Cell& c : kPoints) EXPECT_TRUE(r.Click(c.first, c.second));
  ASSERT_EQ(r.phase(), PHASE_LINES);
  EXPECT_EQ(r.step(), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.phase(), PHASE_LINES) << "the lines take h steps";
    EXPECT_TRUE(r.Click(kLineRows[i], 2));
  }
  EXPECT_EQ(r.phase(), PHASE_DONE);

  // Magic, W, H, C, S, then entry 4 (r - 1) + (c - 1) = point - 1 plus
  // ((line - 1) mod 2) x 8 points per line; 0xFFFF beyond the grid.
  QByteArray golden = QByteArray::fromHex("EDECEBEA") + QByteArray::fromHex("04040001");
  int lineOf[5] = {};
  for (int i = 0; i < 4; ++i) lineOf[kLineRows[i]] = i + 1;
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 4; ++column) golden += Le16(PointAt(row, column) - 1 + (lineOf[row] - 1) % 2 * 8);
  golden += QByteArray(4096 - 32, char(0xFF));
  const QString path = QDir::temp().filePath(QStringLiteral("orvane_recorded_%1.zx").arg(QCoreApplication::applicationPid()));
  ASSERT_TRUE(WriteZxRoute(path, r.ZxFile()));
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll().toHex(), golden.toHex());
  saved.remove();
}

TEST(RouteRecorder, ScriptedSingleDualRouteGivesItsFile) {
  RouteRecorder r;
  ASSERT_TRUE(r.Reset({4, 4, 0, 1}, true));
  for (const Cell& c : kPoints) r.Click(c.first, c.second);
  EXPECT_EQ(r.phase(), PHASE_DONE) << "no lines for single and dual colour";
  // Positions k = 4 (group - 1) + (column - 1) of the group's last rows,
  // highest point first.
  QByteArray golden = QByteArray::fromHex("12F0ECDA") + QByteArray::fromHex("01000000") + QByteArray::fromHex("04000000");
  std::vector<std::pair<int, int>> byPoint;
  for (int group = 1; group <= 2; ++group)
    for (int column = 1; column <= 4; ++column) byPoint.emplace_back(PointAt(group * 2, column), 4 * (group - 1) + column - 1);
  std::sort(byPoint.rbegin(), byPoint.rend());
  for (const auto& p : byPoint) golden += char(p.second);
  golden += QByteArray(256 - 8, 0);
  EXPECT_EQ(EncodeZsRoute(r.ZsFile()).toHex(), golden.toHex());
  EXPECT_EQ(r.ZsFile().map[0], 6) << "point 8 is group 2, column 3";

  // The highest point in group 1, column 3: byte 0 is 2.
  ASSERT_TRUE(r.Reset({4, 4, 0, 1}, true));
  const Cell order[] = {{1, 1}, {1, 2}, {1, 4}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {1, 3}};
  for (const Cell& c : order) r.Click(c.first, c.second);
  EXPECT_EQ(r.ZsFile().map[0], 2);
}

// Point 5 on scan line 3 of a 1/4 scan module with 64 points per line.
TEST(RouteRecorder, LineOffsetsOfAQuarterScanModule) {
  RouteRecorder r;
  ASSERT_TRUE(r.Reset({16, 16, 0, 3}, false));
  for (int group = 0; group < 4; ++group)
    for (int column = 1; column <= 16; ++column) r.Click(group * 4 + 1, column);
  for (int row = 1; row <= 16; ++row) r.Click(row, 1);
  ASSERT_EQ(r.phase(), PHASE_DONE);
  EXPECT_EQ(r.cell(3, 5), 5);
  EXPECT_EQ(r.ZxFile().table[16 * 2 + 4], 132);
}

TEST(RouteRecorder, SkipsAndBackSteps) {
  RouteRecorder r;
  ASSERT_TRUE(r.Reset({4, 4, 2, 1}, false));  // limit 2 x 4 / 2 = 4
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(r.Skip());
  EXPECT_FALSE(r.Skip());
  EXPECT_EQ(r.step(), 4);
  r.Back();
  EXPECT_EQ(r.skips(), 3) << "undoing a skip";

  ASSERT_TRUE(r.Reset({4, 4, 0, 1}, false));
  for (const Cell& c : kPoints) r.Click(c.first, c.second);
  ASSERT_EQ(r.phase(), PHASE_LINES);
  r.Back();
  EXPECT_EQ(r.phase(), PHASE_POINTS);
  EXPECT_EQ(r.step(), 7);
  EXPECT_EQ(r.cell(3, 3), 0) << "the cells of point 8 are empty again";
  EXPECT_EQ(r.cell(4, 3), 0);
  EXPECT_EQ(r.cell(1, 4), 7);
  EXPECT_TRUE(r.Click(3, 3));
  EXPECT_EQ(r.phase(), PHASE_LINES);
}

// The lighting step of point 5 with eight scan lines and 16 rows reaches a
// controller as command 6 and the packed value.
TEST(RouteRecorder, LightingStepBytes) {
  RouteRecorder r;
  ASSERT_TRUE(r.Reset({32, 16, 0, 7}, false));
  for (int column = 1; column <= 4; ++column) r.Click(1, column);
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ScreenRecord screen = DefaultScreenRecord();
  screen.SendType = SEND_NETWORK;
  ASSERT_TRUE(ParseIp(QString::fromStdString(sim.address()), &screen.LedIp));
  CommTarget target{};
  FillCommTarget(screen, target);
  EXPECT_EQ(KX_SmartSet(&target, 6, r.LightValue()), 0);
  const auto payload = sim.controller().Payload(0xE303);
  ASSERT_TRUE(payload);
  EXPECT_EQ(*payload, (std::vector<uint8_t>{0x06, 0x00, 0x04, 0x08, 0x0F, 0x00}));
  sim.Stop();
}

}  // namespace
}  // namespace orvane_test
