#include "core/result_texts.h"

#include "core/lang.h"

namespace orvane {
namespace {

struct TextRow {
  int code;
  const char16_t* section;
  const char16_t* key;
};

// The result codes of the library (and of the program checks) that have a
// text of their own.
const TextRow kResultTexts[] = {
    {-8, u"IDD_ORVANE_DIALOG", u"2006"},      // address text in the wrong shape
    {-10, u"IDD_ORVANE_DIALOG", u"2005"},     // file not found
    {-11, u"IDD_ORVANE_DIALOG", u"1063"},     // areas overlap
    {-12, u"IDD_ORVANE_DIALOG", u"2007"},     // file cannot be opened or created
    {-17, u"IDD_ORVANE_DIALOG", u"2008"},     // folder cannot be created
    {-30, u"IDD_ORVANE_DIALOG", u"2009"},     // serial port cannot be opened
    {-36, u"IDD_ORVANE_DIALOG", u"2010"},     // no serial reply in time
    {-37, u"IDD_ORVANE_DIALOG", u"2011"},     // link type refused by a multi-target command
    {-38, u"PUBLIC", u"4040"},                // cancelled
    {-39, u"IDD_ORVANE_DIALOG", u"2015"},     // video cannot be opened or has no decodable frame
    {-86, u"IDD_ORVANE_DIALOG", u"2016"},     // internal failure in the library
    {-100, u"IDD_ORVANE_DIALOG", u"2012"},    // TCP connect failed
    {kResultNoDataLineMap, u"IDD_ORVANE_DIALOG", u"2031"},
    {kResultBadReadBack, u"IDD_ORVANE_DIALOG", u"2032"},
    {-102, u"IDD_ORVANE_DIALOG", u"2013"},    // no network reply
    {-104, u"IDD_ORVANE_DIALOG", u"2014"},    // no network adapter
    {0xC140, u"PUBLIC", u"4041"},             // controller: logo does not fit the screen
    {0xC1BA, u"IDD_ORVANE_DIALOG", u"2004"},  // controller: beyond the card's load
    {0xD5B0, u"IDD_ORVANE_DIALOG", u"2001"},  // controller: firmware for another model
    {0xD5B4, u"IDD_ORVANE_DIALOG", u"2002"},  // controller: not a valid firmware image
    {0xDAA3, u"IDD_ORVANE_DIALOG", u"2000"},  // controller: busy
    {0xDAB8, u"IDD_ORVANE_DIALOG", u"2003"},  // controller: program colour or size differs
};

// Scan modes (route values) and the texts that name them.
const TextRow kScanTypeTexts[] = {
    {0, u"IDD_SCANSET_DIALOG", u"6000"},
    {1, u"IDD_SCANSET_DIALOG", u"5000"},
    {2, u"IDD_SCANSET_DIALOG", u"4000"},
    {3, u"IDD_SCANSET_DIALOG", u"3000"},
    {4, u"IDD_SCANSET_DIALOG", u"5001"},
    {5, u"IDD_SCANSET_DIALOG", u"5002"},
    {6, u"IDD_SCANSET_DIALOG", u"4001"},
    {7, u"IDD_SCANSET_DIALOG", u"4002"},
    {8, u"IDD_SCANSET_DIALOG", u"4003"},
    {9, u"IDD_SCANSET_DIALOG", u"4004"},
    {10, u"IDD_SCANSET_DIALOG", u"5003"},
    {11, u"IDD_SCANSET_DIALOG", u"5004"},
    {12, u"IDD_SCANSET_DIALOG", u"4005"},
    {13, u"IDD_SCANSET_DIALOG", u"4006"},
    {14, u"IDD_SCANSET_DIALOG", u"4007"},
    {15, u"IDD_SCANSET_DIALOG", u"4008"},
    {16, u"IDD_SCANSET_DIALOG", u"2000"},
    {17, u"IDD_SCANSET_DIALOG", u"2001"},
    {18, u"IDD_SCANSET_DIALOG", u"2002"},
    {19, u"IDD_SCANSET_DIALOG", u"2003"},
    {100, u"IDD_SCANSET_DIALOG", u"4009"},
    {101, u"IDD_SCANSET_DIALOG", u"4010"},
    {102, u"IDD_SCANSET_DIALOG", u"4011"},
    {103, u"IDD_SCANSET_DIALOG", u"4012"},
    {250, u"NEW", u"1020"},  // a user route
};
constexpr TextRow kOtherScanType = {-1, u"NEW", u"1021"};

struct ScanRow {
  unsigned scanMode;
  int zouXianType;
};
const ScanRow kScanModes[] = {
    {1, 3000}, {2, 2000},  {3, 1000},  {4, 3001},   {5, 3002},   {6, 2001},   {7, 2002},   {8, 2003},
    {9, 2004}, {10, 3003}, {11, 3004}, {12, 2005},  {13, 2006},  {14, 2007},  {15, 2008},  {16, 0},
    {17, 1},   {18, 2},    {19, 3},    {100, 2009}, {101, 2010}, {102, 2011}, {103, 2012},
};

struct RouteRow {
  int zouXianType, routeValue, dataHeight, scanType;
};
const RouteRow kRoutes[] = {
    {0, 16, 3, 0},      {1, 17, 3, 0},      {2, 18, 7, 0},      {3, 19, 7, 0},     {1000, 3, 1, 1},
    {2000, 2, 3, 3},    {2001, 6, 7, 3},    {2002, 7, 7, 3},    {2003, 8, 15, 3},  {2004, 9, 15, 3},
    {2005, 12, 7, 3},   {2006, 13, 7, 3},   {2007, 14, 15, 3},  {2008, 15, 15, 3}, {2009, 100, 15, 3},
    {2010, 101, 15, 3}, {2011, 102, 15, 3}, {2012, 103, 15, 3}, {3000, 1, 7, 7},   {3001, 4, 15, 7},
    {3002, 5, 15, 7},   {3003, 10, 15, 7},  {3004, 11, 15, 7},  {4000, 0, 15, 15}, {5000, 8, 15, 3},
    {6000, 6, 7, 3},
};

}  // namespace

const ModuleSize ModuleSizePresets[17] = {
    {32, 16}, {16, 8},  {64, 32},  {64, 16}, {8, 8},   {32, 8},   {64, 8},  {96, 8},  {128, 8},
    {16, 16}, {96, 16}, {128, 16}, {32, 32}, {96, 32}, {128, 32}, {20, 10}, {24, 12},
};

QString GetResultText(int code) {
  for (const TextRow& row : kResultTexts) {
    if (row.code != code) continue;
    const QString text = LangText(row.section, row.key);
    if (!text.isEmpty()) return u'(' + text + u')';
    break;
  }
  return QStringLiteral("(%1:%2)").arg(LangText(u"IDD_ORVANE_DIALOG", u"3001")).arg(code);
}

int ScanModeToZouXianType(unsigned int scanMode) {
  for (const ScanRow& row : kScanModes)
    if (row.scanMode == scanMode) return row.zouXianType;
  return 4000;
}

QString GetScanTypeText(int scanMode) {
  for (const TextRow& row : kScanTypeTexts)
    if (row.code == scanMode) return LangText(row.section, row.key);
  return LangText(kOtherScanType.section, kOtherScanType.key);
}

void ZouXianTypeToRoute(int zouXianType, int& routeValue, int& dataHeight, int& scanType) {
  for (const RouteRow& row : kRoutes) {
    if (row.zouXianType != zouXianType) continue;
    routeValue = row.routeValue;
    dataHeight = row.dataHeight;
    scanType = row.scanType;
    return;
  }
  if (zouXianType < 1000)
    scanType = 0;
  else if (zouXianType < 2000)
    scanType = 1;
  else if (zouXianType < 3000)
    scanType = 3;
  else if (zouXianType < 4000)
    scanType = 7;
  else if (zouXianType < 5000)
    scanType = 15;
  else if (zouXianType < 7000)
    scanType = 3;
}

int FindModuleSizeIndex(int width, int height) {
  for (int i = 0; i < 17; ++i)
    if (ModuleSizePresets[i].width == width && ModuleSizePresets[i].height == height) return i;
  return 0;
}

}  // namespace orvane
