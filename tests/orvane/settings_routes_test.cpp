// The route data of the screen settings: scan codes, the data-line maps and
// their choice, and the ".zx" and ".zs" route files.
#include <QFile>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/result_texts.h"
#include "home_fixture.h"
#include "settings/route_files.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Bytes of runs a..b (rising or falling), written out one by one.
std::vector<uint8_t> Runs(std::initializer_list<std::pair<int, int>> runs) {
  // A run includes both of its ends and its direction follows from their order: {7, 0} gives the
  // eight bytes 7, 6, ... 0. The inner loop has no condition and leaves after pushing b, so a run
  // with equal ends gives one byte.
  std::vector<uint8_t> v;
  for (auto [a, b] : runs)
    for (int x = a;; x += a <= b ? 1 : -1) {
      v.push_back(static_cast<uint8_t>(x));
      if (x == b) break;
    }
  // Pads with zeros to the 256 bytes of a map, so callers list just the used part. Longer input
  // would be cut here without notice.
  v.resize(256, 0);
  return v;
}

std::vector<uint8_t> Row(int row) {
  // Copies the map into a vector so that it compares directly with what Runs returns.
  const DataLineMap& m = DataLineMapRow(row);
  return {m.begin(), m.end()};
}

TEST(ScanCodes, CodesGiveTheControllerValuesAndTheirRouteFile) {
  // 2003 and 5000 share one triple, and so do 6000 and 2001. 2500 is a code without a route: route
  // and height are expected to keep their start value, while scan still becomes 3.
  const struct {
    int code, route, height, scan;
  } cases[] = {{2003, 8, 15, 3}, {5000, 8, 15, 3}, {6000, 6, 7, 3}, {2001, 6, 7, 3}, {4000, 0, 15, 15}, {2500, -5, -5, 3}};
  for (const auto& c : cases) {
    // -5 occurs in no valid row, so an output that the call leaves alone can be told from one it
    // sets.
    int route = -5, height = -5, scan = -5;
    ZouXianTypeToRoute(c.code, route, height, scan);
    EXPECT_EQ(std::tie(route, height, scan), std::tie(c.route, c.height, c.scan)) << c.code;
  }
}

TEST(DataLineMaps, ChoiceOfTheRow) {
  // Values 0 to 25 name a row directly and 80 is taken off from 100 to 105, as 103 - 80 = 23
  // shows. The special values 52, 53 and 252 to 254 have a row in SelectDataLineMap but -1 in
  // PlainDataLineMapRow, and 253 alone sets the flag. 26, 36, 54 and 106 must find no row.
  const struct {
    int routeValue;
    DataLineChoice map;
    int plain;
  } cases[] = {
      {103, {23, false}, 23}, {105, {25, false}, 25}, {52, {0, false}, -1}, {53, {10, false}, -1},
      {254, {6, false}, -1},  {253, {8, true}, -1},   {252, {24, false}, -1}, {7, {7, false}, 7},
      {36, {-1, false}, -1},  {54, {-1, false}, -1},  {-1, {-1, false}, -1}, {106, {-1, false}, -1},
      {100, {20, false}, 20}, {25, {25, false}, 25}, {26, {-1, false}, -1}, {0x7FFFFFFF, {-1, false}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SelectDataLineMap(c.routeValue), c.map) << c.routeValue;
    EXPECT_EQ(PlainDataLineMapRow(c.routeValue), c.plain) << c.routeValue;
  }
}

TEST(DataLineMaps, RowsAsTheirRunsSay) {
  // Worked out by hand from the runs.
  std::vector<uint8_t> row8;
  // Sixteen starts of eight rising bytes fill the first 128 places. The resize below leaves the
  // second half zero.
  for (int s : {96, 64, 32, 0, 104, 72, 40, 8, 112, 80, 48, 16, 120, 88, 56, 24})
    for (int i = 0; i < 8; ++i) row8.push_back(uint8_t(s + i));
  row8.resize(256, 0);
  EXPECT_EQ(Row(8), row8);
  EXPECT_EQ(Row(16), row8);
  std::vector<uint8_t> row18;
  // Each round shifts the eight starts by 8, so round 1 begins with 232 to 239. The 4 * 8 * 8
  // bytes fill the row exactly and use each value from 0 to 255 once, so no padding is needed.
  for (int k = 0; k < 4; ++k)
    for (int s : {224, 192, 160, 128, 96, 64, 32, 0})
      for (int i = 0; i < 8; ++i) row18.push_back(uint8_t(s + 8 * k + i));
  EXPECT_EQ(Row(18), row18);
  EXPECT_EQ(Row(24), Runs({{32, 39}, {7, 0}, {40, 47}, {15, 8}, {48, 55}, {23, 16}, {56, 63}, {31, 24}}));
  // These two places pin the falling run 7..0 to positions 8 to 15 without relying on Runs for its
  // direction.
  EXPECT_EQ(Row(24)[8], 7);
  EXPECT_EQ(Row(24)[15], 0);
  EXPECT_EQ(Row(25), Runs({{32, 63}, {0, 31}}));
  for (int r : {0, 1, 2, 3}) EXPECT_EQ(Row(r), Runs({{0, 31}}));
  EXPECT_EQ(Row(4), Row(6));
  EXPECT_EQ(Row(11), Row(13));
}

class RouteFiles : public OrvaneHomeTest {};

TEST_F(RouteFiles, RoundTripsAndByteLayout) {
  ZxRoute zx;
  zx.moduleWidth = 32, zx.dataHeight = 16, zx.columnSkip = 2, zx.scanMode = 3;
  // The 32 x 16 module uses the first 512 entries, and those after it hold 0xFFFF as unused.
  for (size_t i = 0; i < zx.table.size(); ++i) zx.table[i] = i < 512 ? uint16_t(i * 3) : 0xFFFF;
  const QByteArray zxBytes = EncodeZxRoute(zx);
  // 8 header bytes and 2048 entries of two bytes make 4104.
  ASSERT_EQ(zxBytes.size(), 4104);
  EXPECT_EQ(zxBytes.left(10).toHex(' '), "ed ec eb ea 20 10 02 03 00 00");
  // Entry 1 is 1 * 3, stored low byte first.
  EXPECT_EQ(zxBytes.mid(10, 2).toHex(), "0300");

  ZsRoute zs;
  zs.scanMode = 7, zs.dataHeight = 16;
  for (size_t i = 0; i < zs.map.size(); ++i) zs.map[i] = uint8_t(255 - i);
  const QByteArray zsBytes = EncodeZsRoute(zs);
  // A header of three 4-byte fields and a map of 256 bytes make 268.
  ASSERT_EQ(zsBytes.size(), 268);
  EXPECT_EQ(zsBytes.left(13).toHex(' '), "12 f0 ec da 07 00 00 00 10 00 00 00 ff");

  const QString zxPath = UserRoutePath(u"corner", true);
  const QString zsPath = UserRoutePath(u"corner", false);
  ASSERT_TRUE(zxPath.endsWith(QStringLiteral("routes/UserDefined/corner.zx"))) << zxPath.toStdString();
  ASSERT_TRUE(WriteZxRoute(zxPath, zx));
  ASSERT_TRUE(WriteZsRoute(zsPath, zs));
  ZxRoute zxBack;
  ZsRoute zsBack;
  ASSERT_TRUE(ReadZxRoute(zxPath, &zxBack));
  ASSERT_TRUE(ReadZsRoute(zsPath, &zsBack));
  EXPECT_EQ(zxBack, zx);
  EXPECT_EQ(zsBack, zs);
  // The files store the height as a count of rows, the screen as that count less one: 16 becomes
  // 15.
  EXPECT_EQ(zsBack.screenDataHeight(), 15);
  EXPECT_EQ(zxBack.screenDataHeight(), 15);
}

TEST_F(RouteFiles, FilesOfAnotherKindOrSizeAreRefused) {
  ZsRoute zs;
  zs.dataHeight = 16;
  const QByteArray zsBytes = EncodeZsRoute(zs);
  const QByteArray zxBytes = EncodeZxRoute(ZxRoute{});
  // The size is right and just the first four bytes are foreign, so this case can be refused by
  // the magic alone.
  QByteArray zsMagicAtZxSize = zxBytes;
  zsMagicAtZxSize.replace(0, 4, zsBytes.left(4));
  // Both readers run on each content, and the two flags say which of them may accept it. The ".zx
  // file one byte long" has 4105 bytes, one more than the format.
  const struct {
    const char* name;
    QByteArray bytes;
    bool zx, zs;
  } cases[] = {
      {"a .zs file", zsBytes, false, true},
      {"a .zx file", zxBytes, true, false},
      {".zs magic at the .zx size", zsMagicAtZxSize, false, false},
      {"100 bytes", zxBytes.left(100), false, false},
      {"a .zx file one byte long", zxBytes + '\0', false, false},
      {"a cut .zs file", zsBytes.left(267), false, false},
      {"empty", QByteArray(), false, false},
  };
  // The name ends in ".zx" for all the cases, yet the .zs reader must accept .zs content under it:
  // the bytes decide, not the extension.
  const QString path = UserRoutePath(u"named", true);
  // QFile does not create missing folders, so the folder must exist before the cases are written.
  ASSERT_TRUE(CreateFolderPath(path.left(path.lastIndexOf(u'/'))));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    // Closing flushes the bytes before the readers open the same path.
    f.close();
    ZxRoute zx;
    ZsRoute zs;
    EXPECT_EQ(ReadZxRoute(path, &zx), c.zx);
    EXPECT_EQ(ReadZsRoute(path, &zs), c.zs);
  }
  ZxRoute zx;
  EXPECT_FALSE(ReadZxRoute(UserRoutePath(u"missing", true), &zx));
}

TEST_F(RouteFiles, OnlyPlainShortNamesBecomePaths) {
  // 127 characters is the longest name accepted. Separators and ".." are refused because they
  // could lead out of the user route folder.
  const struct {
    QString name;
    bool ok;
  } cases[] = {
      {QStringLiteral("left to right"), true}, {QString(127, u'a'), true},  {QString(128, u'a'), false},
      {QStringLiteral("../escape"), false},    {QStringLiteral("a/b"), false}, {QStringLiteral("a\\b"), false},
      {QStringLiteral(".."), false},           {QString(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsRouteName(c.name), c.ok) << c.name.toStdString();
    // An empty path is how UserRoutePath reports a refused name, and it must agree with
    // IsRouteName.
    EXPECT_EQ(UserRoutePath(c.name, false).isEmpty(), !c.ok) << c.name.toStdString();
  }
  // The refused name gives an empty path, and writing to that must fail.
  EXPECT_FALSE(WriteZsRoute(UserRoutePath(u"../x", false), ZsRoute{}));
  EXPECT_TRUE(BuiltInRoutePath(0).endsWith(QStringLiteral("routes/0.zx")));
  EXPECT_TRUE(BuiltInRoutePath(-1).isEmpty());
}

// The built-in routes of the source tree: one per scan code, each a
// straight wiring of its data height and scan lines.
TEST(BuiltInRoutes, EveryScanCodesRouteIsThere) {
  // Reads the route files straight from the source tree, so no home folder is needed.
  const std::string folder = std::string(ORVANE_SOURCE_DIR) + "/Orvane/res/routes/";
  for (int code : {0, 1, 2, 3, 1000, 2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012,
                   3000, 3001, 3002, 3003, 3004, 4000}) {
    int route = 0, height = 0, scan = 0;
    ZouXianTypeToRoute(code, route, height, scan);
    ZxRoute zx;
    ASSERT_TRUE(ReadZxRoute(QString::fromStdString(folder + std::to_string(route) + ".zx"), &zx)) << route;
    EXPECT_EQ(zx.screenDataHeight(), height) << route;
    EXPECT_EQ(zx.scanMode, scan) << route;
    // Pixel (r, c) of a straight wiring: scan line r mod S, point (r div S) * W + c.
    const int lines = scan + 1, w = zx.moduleWidth, p = w * zx.dataHeight / lines;
    // The last row exercises both the remainder and the quotient. With 16 rows, 4 scan lines and W
    // = 32, p is 128 and row 15 gives 3 * 128 + 3 * 32 + 5 = 485.
    const int r = zx.dataHeight - 1, c = 5;
    EXPECT_EQ(zx.table[r * w + c], (r % lines) * p + (r / lines) * w + c) << route;
    // The first entry behind the module's own must be marked as unused.
    EXPECT_EQ(zx.table[zx.dataHeight * w], 0xFFFF) << route;
  }
}

}  // namespace
}  // namespace orvane_test
