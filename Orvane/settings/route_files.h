// Route data of the screen settings: the 26 data-line maps that single- and
// dual-colour controllers take as their custom scan table, the choice of a
// map for a screen's RouteValue, and the two route files (".zx" for the
// full-colour families, ".zs" for the single- and dual-colour family) with
// their readers and writers. No widgets: the module is plain data and files.
//
// Both files are little-endian and of one exact size. A reader refuses a
// file whose size or magic is not its kind's, so a ".zs" file renamed to
// ".zx" (or a cut file) is never used. Names of user routes come from
// projects, folders and imports; they become a path only when they are plain
// file names of at most 127 characters (the record holds 128 with the zero).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace orvane {

inline constexpr int kDataLineMapRows = 26;
using DataLineMap = std::array<uint8_t, 256>;

// Row 0..25 of the data-line map table; row 0 for any other index.
const DataLineMap& DataLineMapRow(int row);

// The map of a single- or dual-colour screen's RouteValue: its row, -1 when
// the value has none (the Set is then refused), and for 253 the instruction
// to send twice the width and height with colour type 1.
struct DataLineChoice {
  int row = -1;
  bool doubleSize = false;
  bool operator==(const DataLineChoice&) const = default;
};
DataLineChoice SelectDataLineMap(int routeValue);

// The scan tab's plain choice: row RouteValue below 100, RouteValue - 80
// from 100 on; -1 when that is not a row.
int PlainDataLineMapRow(int routeValue);

// ".zx": magic, module width, data height (rows per data group, not minus
// 1), column skip, scan mode (scan lines minus 1), 2048 route entries.
inline constexpr uint32_t kZxMagic = 0xEAEBECED;
inline constexpr int kZxFileSize = 4104;
struct ZxRoute {
  uint8_t moduleWidth = 0;
  uint8_t dataHeight = 0;
  uint8_t columnSkip = 0;
  uint8_t scanMode = 0;
  std::array<uint16_t, 2048> table{};
  int screenDataHeight() const { return dataHeight - 1; }  // a screen's DataHeight
  bool operator==(const ZxRoute&) const = default;
};

// ".zs": magic, scan mode, data height (not minus 1), 256-byte route map.
inline constexpr uint32_t kZsMagic = 0xDAECF012;
inline constexpr int kZsFileSize = 268;
struct ZsRoute {
  uint32_t scanMode = 0;
  uint32_t dataHeight = 0;
  std::array<uint8_t, 256> map{};
  int screenDataHeight() const { return static_cast<int>(dataHeight) - 1; }
  bool operator==(const ZsRoute&) const = default;
};

QByteArray EncodeZxRoute(const ZxRoute& route);
// The 4096 table bytes of a ".zx" route as a controller takes them.
QByteArray ZxTableBytes(const ZxRoute& route);
QByteArray EncodeZsRoute(const ZsRoute& route);
// False when the bytes are not exactly one file of the kind (size, magic).
bool DecodeZxRoute(const QByteArray& bytes, ZxRoute* route);
bool DecodeZsRoute(const QByteArray& bytes, ZsRoute* route);

// Whole-file reads (false when the file cannot be read or is refused) and
// atomic writes (false when the file cannot be written or the path is empty).
bool ReadZxRoute(const QString& path, ZxRoute* route);
bool ReadZsRoute(const QString& path, ZsRoute* route);
bool WriteZxRoute(const QString& path, const ZxRoute& route);
bool WriteZsRoute(const QString& path, const ZsRoute& route);

// A user route's name: a plain file name of 1..127 characters.
bool IsRouteName(QStringView name);

// routes/UserDefined/<name>.zx (full colour) or .zs; empty when the name is
// refused.
QString UserRoutePath(QStringView name, bool fullColour);

// routes/<routeValue>.zx, the built-in route of a scan code; empty for a
// negative value.
QString BuiltInRoutePath(int routeValue);

}  // namespace orvane
