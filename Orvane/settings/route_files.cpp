/*
 * Expands the data-line maps from short run lists, picks a map row for a route value, and converts
 * routes to and from files of an exact size. SelectDataLineMap settles the special values and
 * leaves the others to PlainDataLineMapRow; a row that is not -1 then goes to DataLineMapRow.
 * Reading passes from ReadWhole to a decoder that checks size and magic, and writing from an
 * encoder to WriteRoute, which creates the folder first.
 */
#include "settings/route_files.h"

#include <QFile>
#include <initializer_list>
#include <vector>

#include "core/app_paths.h"
#include "core/gui_routines.h"

namespace orvane {

namespace {

// A run a..b of map bytes, rising or falling.
struct Run {
  // Both ends belong to the run: {7, 0} is the eight bytes 7 down to 0.
  int from, to;
};

// Runs of eight bytes starting at each of the given values.
std::vector<Run> Eights(std::initializer_list<int> starts) {
  std::vector<Run> runs;
  for (int s : starts) runs.push_back({s, s + 7});
  return runs;
}

// Writes the runs one after another: {32, 39}, {7, 0} puts 32..39 at indexes 0 to 7 and 7..0 at 8
// to 15. Entries that no run reaches stay 0, and values beyond 256 entries are dropped.
DataLineMap FromRuns(const std::vector<Run>& runs) {
  DataLineMap row{};
  size_t at = 0;
  for (const Run& r : runs) {
    const int step = r.to >= r.from ? 1 : -1;
    // The end test sits after the store because the end value is part of the run; it also serves
    // both directions.
    for (int v = r.from;; v += step) {
      if (at < row.size()) row[at++] = static_cast<uint8_t>(v);
      if (v == r.to) break;
    }
  }
  return row;
}

// Rows 18 and 19: for each k the eight runs of the given starts shifted by 8k.
DataLineMap Interleaved(std::initializer_list<int> starts) {
  // Eight starts give 4 * 8 * 8 = 256 bytes, a full row. The highest value is 224 + 24 + 7 = 255,
  // which still fits a byte.
  std::vector<Run> runs;
  for (int k = 0; k < 4; ++k)
    for (int s : starts) runs.push_back({s + 8 * k, s + 8 * k + 7});
  return FromRuns(runs);
}

// The run lists fill 32, 64, 128 or 256 entries of a row. From row 5 to row 23 each odd row holds
// the runs of the row before it with every group of two, four or eight reversed: row 4 begins 32,
// 0 and row 5 begins 0, 32. An edit to one of a pair can be checked against the other.
std::array<DataLineMap, kDataLineMapRows> MakeMaps() {
  std::array<DataLineMap, kDataLineMapRows> m{};
  const DataLineMap straight = FromRuns({{0, 31}});
  const DataLineMap r4 = FromRuns(Eights({32, 0, 40, 8, 48, 16, 56, 24}));
  const DataLineMap r5 = FromRuns(Eights({0, 32, 8, 40, 16, 48, 24, 56}));
  const DataLineMap r8 = FromRuns(Eights({96, 64, 32, 0, 104, 72, 40, 8, 112, 80, 48, 16, 120, 88, 56, 24}));
  const DataLineMap r9 = FromRuns(Eights({0, 32, 64, 96, 8, 40, 72, 104, 16, 48, 80, 112, 24, 56, 88, 120}));
  const DataLineMap r10 = FromRuns({{32, 47}, {0, 15}, {48, 63}, {16, 31}});
  const DataLineMap r11 = FromRuns({{0, 15}, {32, 47}, {16, 31}, {48, 63}});
  m[0] = m[1] = m[2] = m[3] = straight;
  m[4] = m[6] = r4;
  m[5] = m[7] = r5;
  m[8] = m[16] = r8;
  m[9] = m[17] = r9;
  m[10] = m[12] = r10;
  m[11] = m[13] = r11;
  m[14] = FromRuns({{96, 111}, {64, 79}, {32, 47}, {0, 15}, {112, 127}, {80, 95}, {48, 63}, {16, 31}});
  m[15] = FromRuns({{0, 15}, {32, 47}, {64, 79}, {96, 111}, {16, 31}, {48, 63}, {80, 95}, {112, 127}});
  m[18] = Interleaved({224, 192, 160, 128, 96, 64, 32, 0});
  m[19] = Interleaved({0, 32, 64, 96, 128, 160, 192, 224});
  m[20] = FromRuns(Eights({96, 64, 104, 72, 32, 0, 40, 8, 112, 80, 120, 88, 48, 16, 56, 24}));
  m[21] = FromRuns(Eights({64, 96, 72, 104, 0, 32, 8, 40, 80, 112, 88, 120, 16, 48, 24, 56}));
  m[22] = FromRuns(Eights({96, 64, 104, 72, 112, 80, 120, 88, 32, 0, 40, 8, 48, 16, 56, 24}));
  m[23] = FromRuns(Eights({64, 96, 72, 104, 80, 112, 88, 120, 0, 32, 8, 40, 16, 48, 24, 56}));
  m[24] = FromRuns({{32, 39}, {7, 0}, {40, 47}, {15, 8}, {48, 55}, {23, 16}, {56, 63}, {31, 24}});
  m[25] = FromRuns({{32, 63}, {0, 31}});
  return m;
}

int BoundedRow(int row) { return row >= 0 && row < kDataLineMapRows ? row : -1; }

// Shifting makes the file independent of the host's byte order: kZxMagic is written as ED EC EB
// EA.
void Put32(QByteArray& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads four bytes from at without a bounds check, so callers test the size first. The cast to
// uint8_t keeps a byte such as 0xED from being sign-extended where char is signed.
uint32_t Get32(const QByteArray& b, int at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
  return v;
}

// The size is compared before reading, so a file of another size is never loaded. Asking for one
// byte more than size reveals a file that grew meanwhile, and the last comparison also catches a
// short read.
bool ReadWhole(const QString& path, qint64 size, QByteArray* bytes) {
  QFile f(path);
  if (path.isEmpty() || !f.open(QIODevice::ReadOnly) || f.size() != size) return false;
  *bytes = f.read(size + 1);
  return bytes->size() == size;
}

}  // namespace

// The table is built at the first call and lives until the program ends, so the returned reference
// stays valid. A row of -1 yields row 0 here, so a caller must test for a refused choice
// beforehand.
const DataLineMap& DataLineMapRow(int row) {
  static const std::array<DataLineMap, kDataLineMapRows> maps = MakeMaps();
  return maps[BoundedRow(row) < 0 ? 0 : row];
}

// The listed values must be caught before the plain rule, which would refuse them: 53 lies beyond
// row 25, and 254 would become 174.
DataLineChoice SelectDataLineMap(int routeValue) {
  switch (routeValue) {
    case 50:
    case 51:
    case 52: return {0, false};
    case 53: return {10, false};
    case 252: return {24, false};
    case 253: return {8, true};
    case 254: return {6, false};
    default: break;
  }
  return {PlainDataLineMapRow(routeValue), false};
}

// 25 gives row 25 and 26 gives -1; 100 to 105 give rows 20 to 25, and 106 gives -1.
int PlainDataLineMapRow(int routeValue) {
  if (routeValue < 0) return -1;
  return BoundedRow(routeValue < 100 ? routeValue : routeValue - 80);
}

QByteArray EncodeZxRoute(const ZxRoute& route) {
  QByteArray b;
  b.reserve(kZxFileSize);
  Put32(b, kZxMagic);
  // The order of this list is the file order; DecodeZxRoute reads the same fields at offsets 4 to
  // 7.
  for (uint8_t v : {route.moduleWidth, route.dataHeight, route.columnSkip, route.scanMode})
    b.append(static_cast<char>(v));
  for (uint16_t e : route.table) {
    b.append(static_cast<char>(e & 0xFF));
    b.append(static_cast<char>(e >> 8));
  }
  return b;
}

// 4104 - 4096 = 8 skips the magic and the four single-byte fields.
QByteArray ZxTableBytes(const ZxRoute& route) { return EncodeZxRoute(route).mid(kZxFileSize - 4096); }

QByteArray EncodeZsRoute(const ZsRoute& route) {
  QByteArray b;
  b.reserve(kZsFileSize);
  Put32(b, kZsMagic);
  Put32(b, route.scanMode);
  Put32(b, route.dataHeight);
  b.append(reinterpret_cast<const char*>(route.map.data()), static_cast<qsizetype>(route.map.size()));
  return b;
}

bool DecodeZxRoute(const QByteArray& bytes, ZxRoute* route) {
  // The size test comes first, since Get32 and the fixed offsets below rely on it. The result is
  // built in a local, so a refused file leaves the caller's route unchanged.
  if (bytes.size() != kZxFileSize || Get32(bytes, 0) != kZxMagic) return false;
  ZxRoute r;
  r.moduleWidth = uint8_t(bytes[4]);
  r.dataHeight = uint8_t(bytes[5]);
  r.columnSkip = uint8_t(bytes[6]);
  r.scanMode = uint8_t(bytes[7]);
  for (size_t i = 0; i < r.table.size(); ++i)
    r.table[i] = uint16_t(uint8_t(bytes[8 + 2 * i]) | uint8_t(bytes[9 + 2 * i]) << 8);
  *route = r;
  return true;
}

bool DecodeZsRoute(const QByteArray& bytes, ZsRoute* route) {
  if (bytes.size() != kZsFileSize || Get32(bytes, 0) != kZsMagic) return false;
  ZsRoute r;
  r.scanMode = Get32(bytes, 4);
  r.dataHeight = Get32(bytes, 8);
  // The map starts after three 32-bit values, at offset 12, and 12 + 256 makes up the 268 bytes.
  for (size_t i = 0; i < r.map.size(); ++i) r.map[i] = uint8_t(bytes[12 + i]);
  *route = r;
  return true;
}

bool ReadZxRoute(const QString& path, ZxRoute* route) {
  QByteArray bytes;
  return ReadWhole(path, kZxFileSize, &bytes) && DecodeZxRoute(bytes, route);
}

bool ReadZsRoute(const QString& path, ZsRoute* route) {
  QByteArray bytes;
  return ReadWhole(path, kZsFileSize, &bytes) && DecodeZsRoute(bytes, route);
}

namespace {
bool WriteRoute(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) return false;
  const qsizetype slash = path.lastIndexOf(u'/');
  // A bare file name, or one directly under the root, has no folder to create.
  if (slash > 0 && !CreateFolderPath(path.left(slash))) return false;
  return WriteWholeFile(path, bytes);
}
}  // namespace

bool WriteZxRoute(const QString& path, const ZxRoute& route) { return WriteRoute(path, EncodeZxRoute(route)); }
bool WriteZsRoute(const QString& path, const ZsRoute& route) { return WriteRoute(path, EncodeZsRoute(route)); }

bool IsRouteName(QStringView name) { return name.size() <= 127 && IsPlainFileName(name); }

// The name is checked before it becomes part of a path. The extension keeps a full-colour route
// and another route of the same name apart.
QString UserRoutePath(QStringView name, bool fullColour) {
  if (!IsRouteName(name)) return {};
  const QString file = name.toString() + (fullColour ? QStringLiteral(".zx") : QStringLiteral(".zs"));
  return AppFilePath(AppDir::Routes, {u"UserDefined", file});
}

QString BuiltInRoutePath(int routeValue) {
  if (routeValue < 0) return {};
  // The file name is built from a number, so it needs no name check.
  return AppFilePath(AppDir::Routes, {QString::number(routeValue) + QStringLiteral(".zx")});
}

}  // namespace orvane
