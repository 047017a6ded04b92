/*
 * Carries a screen's basic parameters to a controller's settings record and a controller's answer
 * back into the screen, with no state between calls. For sending, BuildBasicSettings fills the
 * record first, because it resets it, and LoadBuiltInRoute then replaces the module values from
 * the route file. For reading back, PresetReadBack seeds the record before the query,
 * ReadBackInRange vets the answer and ApplyReadBack relies on that check.
 */
#include "settings/basic_transfer.h"

#include <QFile>
#include <algorithm>

#include "core/lang.h"
#include "core/result_texts.h"
#include "model/text_field.h"
#include "settings/route_files.h"
#include "settings/screen_edits.h"
#include "settings/settings_controls.h"

namespace orvane {

int BuildBasicSettings(const ScreenRecord& s, int languageIndex, LedSettingInfo& r) {
  r = LedSettingInfo{};
  const bool standard = s.ModuleType == 0;
  const bool fullColour = s.LedType > 0;
  PutScreenGeometry(s, r);
  r.language = (languageIndex == 1 || languageIndex == 3) ? 0 : 1;
  if (fullColour) {
    r.sectionMask = SECTION_FULL_COLOR | SECTION_BASIC | SECTION_LANGUAGE;
    // The flag is the inverse of HanXu: 0 is sent as 1 and any other value as 0, which
    // ApplyReadBack turns round again.
    r.hanXuFlag = s.HanXu == 0 ? 1 : 0;
    r.rgbOrder = s.RGBSet;
    const bool fourLevel = standard && s.LedColor == 0 && s.RouteValue == 254;
    r.fullColorParam3 = fourLevel ? 80 : 16;
    r.fullColorParam4 = fourLevel ? 2 : 0;
  } else {
    r.sectionMask = (standard ? SECTION_BASIC | SECTION_OEDA | SECTION_SCAN | SECTION_CUSTOM_SCAN
                              : SECTION_BASIC | SECTION_OEDA) |
                    SECTION_LANGUAGE;
  }
  // A custom module ends here, so its route, scan type and data height stay at the zeros of the
  // reset.
  if (!standard) return 0;
  r.routeValue = s.RouteValue;
  r.scanType = s.ScanType;
  r.dataHeight = s.DataHeight;
  if (fullColour) return 0;
  r.hanXuCode = s.HanXu ? 6 : 0;
  r.redGreenExchange = s.RedGreenExchange;
  const DataLineChoice map = SelectDataLineMap(s.RouteValue);
  if (map.row < 0 || map.row >= kDataLineMapRows) return kResultNoDataLineMap;
  const DataLineMap& row = DataLineMapRow(map.row);
  std::copy(row.begin(), row.end(), r.customScanTable);
  // A 64 x 32 screen goes out as 128 x 64 here, with colour type 1 whatever LedColor gave above.
  if (map.doubleSize) {
    r.width *= 2;
    r.height *= 2;
    r.colorType = 1;
  }
  return 0;
}

bool BasicSetSendsRoute(const ScreenRecord& s) { return s.ModuleType == 0 && s.LedType > 0; }

int LoadBuiltInRoute(const ScreenRecord& s, LedSettingInfo& r, QByteArray& table) {
  const QString path = BuiltInRoutePath(s.RouteValue);
  if (path.isEmpty() || !QFile::exists(path)) return -10;
  ZxRoute route;
  if (!ReadZxRoute(path, &route)) return -12;
  r.moduleWidth = route.moduleWidth;
  r.dataHeight = route.screenDataHeight();
  r.columnSkip = route.columnSkip;
  table = ZxTableBytes(route);
  // The record only borrows the bytes: table has to outlive its use and stay unchanged.
  r.routeTable = reinterpret_cast<const unsigned char*>(table.constData());
  return 0;
}

ModelClass ClassOfModel(const QString& model) {
  // The order decides: a model text with both N and P gets class 1. The match is case-sensitive.
  if (model.contains(u'N') || model.contains(u"Y7") || model.contains(u"Y8")) return {1, 0x30003BF};
  if (model.contains(u'P')) return {2, 0x30003BF};
  return {0, 0x3BF};
}

void PresetReadBack(const ScreenRecord& s, LedSettingInfo& r) {
  r.rgbOrder = s.RGBSet;
  r.hanXuFlag = s.HanXu == 0 ? 1 : 0;
  r.fullColorParam1 = s.ModuleDirection;
  r.fullColorParam2 = s.DataExchangeFlag;
  r.clockRate = s.ClockRate;
  r.refreshRate = s.RefreshRate;
  r.grayLevel = s.GrayLevel;
  r.grayMode = s.GrayMode;
  r.hsBlanking = s.HSXiaoYin;
  r.oeBlanking = s.OEXiaoYin;
}

bool ReadBackInRange(const LedSettingInfo& r) {
  return r.width >= 1 && r.width <= 65535 && r.height >= 1 && r.height <= 65535 && r.colorType >= 1 &&
         r.colorType <= 4 && r.cardAddress >= 1 && r.cardAddress <= 255;
}

void ApplyReadBack(ScreenRecord& s, const LedSettingInfo& r, float* rx, float* ry) {
  int32_t ip = 0;
  if (ParseIp(KxText(r.ipAddress), &ip)) s.LedIp = ip;
  // A screen stored with no size takes the reported one without scaling.
  *rx = s.LedWidth > 0 ? float(r.width) / float(s.LedWidth) : 1.0f;
  *ry = s.LedHeight > 0 ? float(r.height) / float(s.LedHeight) : 1.0f;
  // The ratios above need the old size, so they are taken before the reported values go in. From
  // 64 to 128 wide, rx is 2.0.
  ApplyReportedValues(s, r);
  if (s.LedType > 0) {
    s.HanXu = r.hanXuFlag == 0 ? 1 : 0;
    s.ModuleDirection = r.fullColorParam1;
    s.DataExchangeFlag = r.fullColorParam2;
    s.RGBSet = r.rgbOrder;
    s.ClockRate = r.clockRate;
    s.RefreshRate = r.refreshRate;
    s.GrayLevel = r.grayLevel;
    s.GrayMode = r.grayMode;
    s.HSXiaoYin = r.hsBlanking;
    s.OEXiaoYin = r.oeBlanking;
    s.DataInterface = 0;
    s.RemoveCol = 0;
  } else {
    s.HanXu = r.hanXuCode != 0 ? 1 : 0;
  }
}

}  // namespace orvane
