/*
 * Makes and changes screen records: new ones from a selected screen or a found controller, module
 * choices turned into sizes and scan values, and areas refitted to a new size. A found controller
 * should pass CheckFoundController before ScreenFromFound, which does not check the values again.
 * After a module change the caller passes the old size to RescaleFrom, since the record then holds
 * only the new one. Apart from deleting frame files in the temp folder, the work stays in memory.
 */
#include "settings/screen_edits.h"

#include <QFile>
#include <cmath>
#include <limits>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/lang.h"
#include "model/text_field.h"
#include "settings/settings_controls.h"

namespace orvane {

namespace {

// The order of rows matters in all four tables: a standard module is stored as its row index,
// ApplyReportedScanMode names rows by number, and ModuleKeys gives one name per row. A new row
// belongs at the end, together with a new key.
constexpr StandardModuleRow kColour0[] = {
    {32, 16, 1, 0, 0, 8, 3, 15},  {32, 16, 1, 1, 0, 100, 3, 15}, {64, 32, 1, 0, 0, 0, 15, 15},
    {64, 16, 1, 0, 0, 0, 15, 15}, {64, 32, 1, 1, 0, 0, 15, 15},  {64, 16, 1, 1, 0, 0, 15, 15},
    {16, 8, 0, 1, 0, 6, 3, 7},    {32, 16, 0, 1, 0, 102, 3, 15}, {32, 16, 0, 1, 6, 254, 0, 7}};
// Rows 4 and 6 hold equal values but have separate names. Dropping one would move row 7, which
// ApplyReportedScanMode picks for code 105.
constexpr StandardModuleRow kColour1[] = {
    {64, 32, 1, 0, 0, 0, 15, 15}, {64, 16, 1, 0, 0, 0, 15, 15},   {64, 32, 1, 1, 0, 0, 15, 15},
    {64, 16, 1, 1, 0, 0, 15, 15}, {32, 16, 0, 1, 0, 100, 3, 15},  {16, 8, 0, 1, 0, 6, 3, 7},
    {32, 16, 0, 1, 0, 100, 3, 15}, {32, 32, 0, 1, 0, 105, 7, 15}, {32, 16, 0, 1, 0, 36, 3, 15},
    {32, 16, 1, 1, 0, 20, 3, 15}};
constexpr StandardModuleRow kColour2[] = {
    {32, 16, 0, 1, 1, 7, 3, 7},   {16, 8, 1, 0, 0, 253, 3, 15}, {64, 32, 0, 1, 0, 50, 7, 15},
    {32, 16, 0, 1, 0, 50, 7, 15}, {24, 12, 0, 1, 0, 52, 2, 11}, {24, 12, 0, 1, 0, 51, 5, 11},
    {24, 12, 0, 1, 0, 52, 2, 11}, {32, 16, 0, 1, 0, 10, 7, 15}, {64, 32, 0, 1, 0, 50, 7, 15},
    {32, 16, 0, 1, 0, 7, 3, 7},   {32, 16, 0, 1, 0, 6, 3, 7}};
constexpr StandardModuleRow kColour3[] = {
    {32, 16, 0, 1, 1, 7, 3, 7},    {64, 32, 0, 1, 0, 0, 15, 15},   {32, 32, 0, 1, 0, 104, 7, 15},
    {64, 32, 0, 1, 0, 0, 15, 15},  {64, 32, 0, 1, 0, 104, 7, 15},  {32, 16, 0, 1, 0, 6, 3, 7},
    {32, 16, 0, 1, 0, 7, 3, 7},    {16, 16, 0, 1, 0, 6, 3, 7},     {16, 16, 0, 1, 1, 6, 3, 7},
    {32, 16, 0, 1, 1, 6, 3, 7},    {32, 16, 0, 1, 1, 6, 3, 7},     {16, 16, 0, 1, 0, 120, 3, 15},
    {24, 12, 0, 1, 1, 121, 2, 5},  {24, 12, 0, 1, 0, 122, 5, 11},  {16, 8, 1, 1, 1, 105, 0, 3},
    {16, 16, 1, 1, 1, 123, 0, 3},  {32, 32, 0, 1, 0, 1, 7, 7},     {32, 16, 0, 1, 0, 7, 3, 7},
    {32, 16, 0, 1, 0, 6, 3, 7},    {32, 16, 0, 1, 0, 124, 3, 7},   {32, 16, 0, 1, 0, 125, 3, 15},
    {24, 12, 0, 1, 0, 126, 2, 11}};

// The language keys of the module names, per colour type.
QStringList ModuleKeys(int colorType) {
  QStringList keys;
  auto range = [&](int from, int to) {
    for (int k = from; k <= to; ++k) keys << QString::number(k);
  };
  switch (colorType) {
    case 0: range(2000, 2008); break;
    case 1: range(2100, 2109); break;
    case 2:
      // The first name is shared with colour type 3; the ten that follow make eleven, one for each
      // row of kColour2.
      keys << QStringLiteral("2200");
      range(2300, 2309);
      break;
    case 3: range(2200, 2221); break;
    default: break;
  }
  return keys;
}

// The fixed values of a new screen: brightness, the power and brightness
// periods, the logo at the right-most 64 x 32 pixels, a new GUID, modified.
void SetNewScreenDefaults(ScreenRecord& s) {
  s.BrightnessValue = 15;
  SetDefaultSchedules(s);
  // The screen size must be final here, which is why both callers run this function last. A width
  // of 128 puts the logo at 64 to 128; a width of 48 puts it at 0 to 48.
  s.LogoLeft = s.LedWidth > 64 ? s.LedWidth - 64 : 0;
  s.LogoTop = 0;
  s.LogoRight = s.LedWidth;
  s.LogoBottom = std::min(s.LedHeight, 32);
  s.LogoItems.clear();
  s.IsShowLogoStart = 1;
  s.IsShowLogoNoProgram = 1;
  SetText(s.guid, CreateGuidString());
  s.IsModified = 1;
}

// A value out of range becomes the fallback, not the nearest bound: 40 in 0 to 31 with fallback 3
// gives 3.
int32_t Clamped(int32_t v, int32_t lo, int32_t hi, int32_t otherwise) { return v >= lo && v <= hi ? v : otherwise; }

void RemoveFrameFile(QStringView guid) {
  const QString path = GuidFilePath(AppDir::Temp, guid, u".pak");
  if (!path.isEmpty()) QFile::remove(path);
}

// Rounds towards zero, so 33 at 0.5 gives 16 and -33 gives -16. The limits are tested first
// because converting a double that does not fit into int32_t is undefined.
int32_t Truncated(int32_t v, float r) {
  const double x = std::trunc(double(v) * double(r));
  if (x > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (x < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

// Calls fn(program, area) for every area of every program of the screen.
template <typename Fn>
void ForEachArea(ScreenRecord& screen, Fn fn) {
  // A screen without a tree has no areas to visit. Children without an area record are skipped,
  // but the parent of an area must hold a program record, as it is dereferenced untested.
  ProjectItem* root = screen.TreeItem;
  if (!root) return;
  for (int i = 0; i < root->childCount(); ++i) {
    ProjectItem* program = root->child(i);
    for (int j = 0; j < program->childCount(); ++j)
      if (AreaRecord* a = program->child(j)->data.area()) fn(*program->data.program(), *a);
  }
}
}  // namespace

// An unknown colour type gives an empty table, which ApplyStandardModule takes as nothing to
// change.
std::span<const StandardModuleRow> StandardModuleTable(int colorType) {
  switch (colorType) {
    case 0: return kColour0;
    case 1: return kColour1;
    case 2: return kColour2;
    case 3: return kColour3;
    default: return {};
  }
}

// The shown numbers start at 1 while row indices start at 0, so "1." is row 0.
QStringList ModuleNameList(int colorType) {
  QStringList names;
  int n = 1;
  for (const QString& key : ModuleKeys(colorType))
    names << QStringLiteral("%1. %2").arg(n++).arg(LangText(u"IDD_BASICSET_DIALOG", key));
  return names;
}

// Indices 17 and 18 are two further sizes held outside the preset table; any other index falls
// back to the first preset.
ModuleSize ModuleSizeAt(int index) {
  if (index >= 0 && index < 17) return ModuleSizePresets[index];
  if (index == 17) return {48, 24};
  if (index == 18) return {40, 20};
  return ModuleSizePresets[0];
}

// The two functions are inverse only for the three listed rates. An unknown rate gives -1, which
// BaudOfIndex turns into 9600, the same rate CorrectShownScreen falls back to.
int BaudIndex(int bps) { return bps == 9600 ? 0 : bps == 57600 ? 1 : bps == 115200 ? 2 : -1; }
int BaudOfIndex(int index) { return index == 1 ? 57600 : index == 2 ? 115200 : 9600; }

void CorrectShownScreen(ScreenRecord& s) {
  if (BaudIndex(s.Bps) < 0) s.Bps = 9600;
  s.ClockRate = Clamped(s.ClockRate, 0, 18, 14);
  s.RefreshRate = Clamped(s.RefreshRate, 0, 3, 0);
  s.OEXiaoYin = Clamped(s.OEXiaoYin, 0, 31, 3);
  s.HSXiaoYin = Clamped(s.HSXiaoYin, 0, 31, 3);
  s.GrayLevel = Clamped(s.GrayLevel, 0, 15, 7);
  s.GrayMode = Clamped(s.GrayMode, 0, 2, 1);
}

// Counts the screens already in the list, so it has to run before the new record is added.
QString NewScreenName(const std::list<ScreenRecord>& screens) {
  return QString::asprintf("LED%d", static_cast<int>(screens.size()) + 1);
}

// Goes by the largest number, not the count: 1, 2 and 7 give 8, and an empty list gives 1.
int32_t NextScreenNumber(const std::list<ScreenRecord>& screens) {
  int32_t largest = 0;
  for (const ScreenRecord& s : screens) largest = std::max(largest, s.LedNo);
  return largest + 1;
}

ScreenRecord NewScreenFrom(const std::list<ScreenRecord>& screens, const ScreenRecord& sel) {
  ScreenRecord s;
  SetText(s.LedName, NewScreenName(screens));
  s.LedNo = NextScreenNumber(screens);
  int32_t serialCard = 1;
  for (const ScreenRecord& o : screens)
    if (o.SendType == SEND_SERIAL) serialCard = std::max(serialCard, o.LedNumber);
  // A serial screen gets the address after the highest serial one: 1 and 4 in use give 5. It stops
  // at 255, the highest address CheckFoundController accepts; other links get 1.
  s.LedNumber = sel.SendType == SEND_SERIAL ? std::min(serialCard + 1, 255) : 1;
  // Fields are copied one by one so that the program tree, GUID and logo items of the selected
  // screen stay with it. A new field that new screens should inherit must be added here.
  s.LedColor = sel.LedColor, s.LedType = sel.LedType, s.SendType = sel.SendType, s.NetworkType = sel.NetworkType;
  s.LedIp = sel.LedIp, s.Commport = sel.Commport, s.Bps = sel.Bps;
  s.ModuleType = sel.ModuleType, s.ModuleValue = sel.ModuleValue;
  s.ModuleWidth = sel.ModuleWidth, s.ModuleHeight = sel.ModuleHeight;
  s.WidthModuleNum = sel.WidthModuleNum, s.HeightModuleNum = sel.HeightModuleNum;
  s.LedWidth = sel.LedWidth, s.LedHeight = sel.LedHeight, s.OE = sel.OE, s.DA = sel.DA;
  s.ZouXianType = sel.ZouXianType, s.RouteValue = sel.RouteValue, s.ScanType = sel.ScanType;
  s.DataHeight = sel.DataHeight, s.RedGreenExchange = sel.RedGreenExchange;
  s.ModuleDirection = sel.ModuleDirection, s.DataInterface = sel.DataInterface;
  s.DataExchangeFlag = sel.DataExchangeFlag, s.RemoveCol = sel.RemoveCol, s.RGBSet = sel.RGBSet;
  s.ClockRate = sel.ClockRate, s.RefreshRate = sel.RefreshRate, s.GrayLevel = sel.GrayLevel;
  s.GrayMode = sel.GrayMode, s.HSXiaoYin = sel.HSXiaoYin, s.OEXiaoYin = sel.OEXiaoYin;
  s.GammaRed = sel.GammaRed, s.GammaGreen = sel.GammaGreen, s.GammaBlue = sel.GammaBlue;
  SetNewScreenDefaults(s);
  return s;
}

// The tests run in order and only the first fault is reported. The colour type is 1 to 4 here
// because ApplyReportedValues subtracts 1 to get LedColor.
FoundFault CheckFoundController(const LedSettingInfo& f) {
  if (f.colorType < 1 || f.colorType > 4) return FoundFault::ColorType;
  if (f.width < 1 || f.width > 65535 || f.height < 1 || f.height > 65535) return FoundFault::Size;
  if (f.cardAddress < 1 || f.cardAddress > 255) return FoundFault::CardAddress;
  int32_t ip = 0;
  if (!ParseIp(KxText(f.ipAddress), &ip)) return FoundFault::Address;
  const ModuleSize m = ModuleSizeAt(FindModuleSizeIndex(f.moduleWidth, f.moduleHeight));
  // At least one whole module must fit each way: a width of 32 with modules 64 wide gives 0 and is
  // refused.
  if (f.width / m.width < 1 || f.height / m.height < 1) return FoundFault::ModuleCount;
  return FoundFault::None;
}

// Turns a reported route code into a module choice. Codes with a known table row become ModuleType
// 0 with that row in ModuleValue; the default case keeps the code as the route of a ModuleType 1
// screen. ModuleWidth must be set before the call, as code 50 depends on it.
void ApplyReportedScanMode(ScreenRecord& s, int m) {
  // A colour of -1 keeps the reported LedColor. Codes 124 to 126 pass 3 because their rows, 19 to
  // 21, are in kColour3.
  auto standard = [&](int value, int32_t colour = -1) {
    s.ModuleType = 0;
    s.RouteValue = 0;
    s.ModuleValue = value;
    s.ZouXianType = ScanModeToZouXianType(0);
    if (colour >= 0) s.LedColor = colour;
  };
  switch (m) {
    case 250:
      s.RouteValue = 0;
      s.ModuleType = 1;
      s.ZouXianType = ScanModeToZouXianType(0);
      break;
    case 254: s.ModuleType = 0, s.ModuleValue = 8; break;
    case 253:
      // This code halves the size, so a reported 128 x 64 is stored as 64 x 32. Its row is number
      // 1 of kColour2, hence the colour.
      s.LedWidth /= 2, s.LedHeight /= 2;
      s.ModuleType = 0, s.ModuleValue = 1, s.LedColor = 2;
      break;
    // Code 50 stands in several rows of kColour2; the module width tells the 64 x 32 row 2 from
    // the 32 x 16 row 3.
    case 50: standard(s.ModuleWidth == 64 ? 2 : 3); break;
    case 51: standard(5); break;
    case 52: standard(4); break;
    case 105: standard(7); break;
    case 124: standard(19, 3); break;
    case 125: standard(20, 3); break;
    case 126: standard(21, 3); break;
    default:
      s.RouteValue = m;
      s.ModuleType = 1;
      s.ZouXianType = ScanModeToZouXianType(static_cast<unsigned>(m));
      break;
  }
}

void ApplyReportedValues(ScreenRecord& s, const LedSettingInfo& f) {
  s.Bps = f.baudRate;
  s.LedWidth = f.width;
  s.LedHeight = f.height;
  s.LedColor = f.colorType - 1;
  s.LedNumber = f.cardAddress;
  s.OE = f.oePolarity;
  s.DA = f.dataPolarity;
  s.ScanType = f.scanType;
  s.DataHeight = f.dataHeight;
  s.RedGreenExchange = f.redGreenExchange;
  SetText(s.LedTypeStr, KxText(f.name));
  s.BrightnessValue = 15;
  const int i = FindModuleSizeIndex(f.moduleWidth, f.moduleHeight);
  s.ModuleValue = i;
  s.ModuleWidth = ModuleSizePresets[i].width;
  s.ModuleHeight = ModuleSizePresets[i].height;
  // Integer division drops a partial module: 200 pixels with modules 64 wide count as 3, while
  // LedWidth stays 200.
  s.WidthModuleNum = s.LedWidth / s.ModuleWidth;
  s.HeightModuleNum = s.LedHeight / s.ModuleHeight;
  // Has to come last: it reads ModuleWidth, and for standard modules it replaces the preset index
  // in ModuleValue with a table row.
  ApplyReportedScanMode(s, f.routeValue);
}

ScreenRecord ScreenFromFound(const std::list<ScreenRecord>& screens, const LedSettingInfo& f) {
  ScreenRecord s;
  SetText(s.LedName, NewScreenName(screens));
  s.LedNo = NextScreenNumber(screens);
  ParseIp(KxText(f.ipAddress), &s.LedIp);
  // Codes 253 and 254 do not write RouteValue in ApplyReportedScanMode, so for them the value set
  // here is the one that stays.
  s.RouteValue = f.routeValue;
  ApplyReportedValues(s, f);
  const QString model = KxText(f.name);

  // The first match wins, so a name with both N and P gets LedType 1. This must follow
  // ApplyReportedValues, or the reported colour would overwrite LedColor 3.
  if (model.contains(u'N') || model.contains(QStringLiteral("Y7"))) {
    s.LedColor = 3;
    s.LedType = 1;
  } else if (model.contains(u'P')) {
    s.LedType = 2;
  } else {
    s.LedType = 0;
    s.HanXu = f.hanXuCode != 0;
    if (model.contains(u'W')) s.SendType = SEND_WIFI;
  }
  if (s.LedType > 0) {
    // Here 0 turns HanXu on, the reverse of hanXuCode above.
    s.HanXu = f.hanXuFlag == 0;
    s.RGBSet = f.rgbOrder;
    s.ModuleDirection = f.fullColorParam1;
    s.DataExchangeFlag = f.fullColorParam2;
    s.DataInterface = f.fullColorParam3;
    s.RemoveCol = f.columnSkip;
    s.ClockRate = f.clockRate;
    s.RefreshRate = f.refreshRate;
    s.GrayLevel = f.grayLevel;
    s.GrayMode = f.grayMode;
    s.HSXiaoYin = f.hsBlanking;
    s.OEXiaoYin = f.oeBlanking;
    s.GammaRed = s.GammaGreen = s.GammaBlue = 28.0f;
  }
  SetNewScreenDefaults(s);
  return s;
}

// Splits at the first dash only: "A-B-C" gives "A" and "B-C". Without a dash the whole name is
// part 0 and the other part is empty.
QString ModelColumn(const QString& model, int part) {
  const qsizetype dash = model.indexOf(u'-');
  if (dash < 0) return part == 0 ? model.trimmed() : QString();
  return (part == 0 ? model.left(dash) : model.mid(dash + 1)).trimmed();
}

QString InfoModel(const QString& model) {
  QStringList parts;
  SplitString(model, QStringLiteral("-"), parts);
  // Unlike ModelColumn, this wants exactly two parts and otherwise returns an empty text.
  return parts.size() == 2 ? parts[0].trimmed() : QString();
}

int ModulesForPixels(int pixels, int moduleSize) {
  if (moduleSize < 1) return 1;
  // Rounds up so that the modules cover all the pixels: 200 pixels at 64 give 263 / 64 = 4. The
  // 64-bit sum cannot overflow near the int limit, and 0 pixels still end as one module.
  const long long n = (static_cast<long long>(std::max(pixels, 0)) + moduleSize - 1) / moduleSize;
  return ClampModuleCount(static_cast<int>(std::min<long long>(n, 999)));
}

int ClampModuleCount(int count) { return count < 1 ? 1 : count >= 1000 ? 999 : count; }

// Changes the size only; areas and logo keep their old places until RescaleFrom runs.
void RecalcScreenSize(ScreenRecord& s) {
  s.LedWidth = s.WidthModuleNum * s.ModuleWidth;
  s.LedHeight = s.HeightModuleNum * s.ModuleHeight;
}

void ApplyStandardModule(ScreenRecord& s, int index) {
  const auto table = StandardModuleTable(s.LedColor);
  if (table.empty()) return;
  // An index outside the table takes row 0. ModuleValue and ModuleType are not written, so the
  // caller stores the choice.
  const StandardModuleRow& r = table[index >= 0 && size_t(index) < table.size() ? index : 0];
  s.ModuleWidth = r.width, s.ModuleHeight = r.height, s.OE = r.oe, s.DA = r.da, s.HanXu = r.hanXu;
  s.RouteValue = r.routeValue, s.ScanType = r.scanType, s.DataHeight = r.dataHeight;
  s.RGBSet = 0;
  s.RedGreenExchange = 0;
  RecalcScreenSize(s);
}

void ApplyCustomModule(ScreenRecord& s, int index) {
  const ModuleSize m = ModuleSizeAt(index);
  s.ModuleWidth = m.width;
  s.ModuleHeight = m.height;
  RecalcScreenSize(s);
}

// LedWidth and LedHeight must already hold the new size, as areas are cut to it. Halving 128 to 64
// with a border of 1 turns an area of 0 to 128 into 1 to 63.
void RescaleScreenAreas(ScreenRecord& screen, float rx, float ry) {
  if (rx == 1.0f && ry == 1.0f) return;
  screen.IsModified = 1;
  ForEachArea(screen, [&](const ProgramRecord& program, AreaRecord& a) {
    const int32_t b = program.BorderWidth;
    int32_t left = std::max(Truncated(a.AreaRect_Left, rx), b);
    int32_t top = std::max(Truncated(a.AreaRect_Top, ry), b);
    int32_t right = std::min(Truncated(a.AreaRect_Right, rx), screen.LedWidth - b);
    int32_t bottom = std::min(Truncated(a.AreaRect_Bottom, ry), screen.LedHeight - b);
    // An area squeezed to nothing keeps one pixel, so that right stays greater than left.
    if (right <= left) right = left + 1;
    if (bottom <= top) bottom = top + 1;
    a.AreaRect_Left = left, a.AreaRect_Top = top, a.AreaRect_Right = right, a.AreaRect_Bottom = bottom;
  });
  screen.LogoLeft = Truncated(screen.LogoLeft, rx);
  screen.LogoRight = Truncated(screen.LogoRight, rx);
  screen.LogoTop = Truncated(screen.LogoTop, ry);
  screen.LogoBottom = Truncated(screen.LogoBottom, ry);
}

void RescaleFrom(ScreenRecord& screen, int oldWidth, int oldHeight) {
  // An old size of 0 gives no ratio, so that direction is left unscaled. Equal sizes give exactly
  // 1.0, which RescaleScreenAreas tests for to leave the screen unmodified.
  const float rx = oldWidth > 0 ? float(screen.LedWidth) / float(oldWidth) : 1.0f;
  const float ry = oldHeight > 0 ? float(screen.LedHeight) / float(oldHeight) : 1.0f;
  RescaleScreenAreas(screen, rx, ry);
}

// LedColor must already hold the new type. Single-line and picture items lose their .pak files
// whatever the type, while colour effects are reset only for types 0 and 1 and videos dropped only
// for type 3.
void CleanUpForColorType(ScreenRecord& screen) {
  screen.IsModified = 1;
  const bool fewColours = screen.LedColor == 0 || screen.LedColor == 1;
  ForEachArea(screen, [&](const ProgramRecord&, AreaRecord& a) {
    if (auto* line = std::get_if<SingleLineRecord>(&a.Payload)) {
      RemoveFrameFile(TextOf(line->guid));
      if (fewColours) line->ColorEffect = 0;
    } else if (auto* items = std::get_if<std::list<ImageWordItem>>(&a.Payload)) {
      for (ImageWordItem& item : *items) {
        RemoveFrameFile(TextOf(item.guid));
        if (fewColours) item.ColorEffect = 0;
      }
    } else if (auto* files = std::get_if<std::list<FileItem>>(&a.Payload); files && screen.LedColor == 3) {
      files->remove_if([](const FileItem& f) { return f.FileType == MEDIA_VIDEO; });
    }
    // Runs for each area, whatever its payload.
    a.BackgroundItems.clear();
  });
}

QString IpText(int32_t ip) {
  // An address whose first part is 128 or more is negative as int32_t; unsigned shifting keeps the
  // sign out of the first part.
  const auto u = static_cast<uint32_t>(ip);
  return QString::asprintf("%u.%u.%u.%u", u >> 24, (u >> 16) & 0xFF, (u >> 8) & 0xFF, u & 0xFF);
}

bool ParseIp(const QString& text, int32_t* ip) {
  const QStringList parts = text.split(u'.');
  if (parts.size() != 4) return false;
  uint32_t v = 0;
  for (const QString& p : parts) {
    bool ok = false;
    const int n = p.toInt(&ok);
    // toInt would take "+1" or " 1", so the first character must be a digit. The empty test comes
    // before front(), which needs a character.
    if (!ok || p.isEmpty() || p.size() > 3 || n < 0 || n > 255 || !p.front().isDigit()) return false;
    // The first part ends in the top byte, where IpText reads it. The caller's value is written
    // only after all four parts pass.
    v = v << 8 | uint32_t(n);
  }
  *ip = static_cast<int32_t>(v);
  return true;
}

QString LinkText(const ScreenRecord& s) {
  switch (s.SendType) {
    case SEND_NETWORK:
      return LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1011") + QStringLiteral("\r\n") +
             (s.NetworkType != 0 ? LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1002")
                                 : QStringLiteral("IP:") + IpText(s.LedIp));
    case SEND_SERIAL:
      // Each arg call fills the lowest numbers still open, the first one two at once, so the calls
      // must keep this order.
      return QStringLiteral("%1\r\n%2COM%3\r\n%4%5")
          .arg(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1012"), LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1003"))
          .arg(s.Commport)
          .arg(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1004"))
          .arg(s.Bps);
    case SEND_USB_DISK: return QStringLiteral("USB");
    case SEND_WIFI:
      return QStringLiteral("WIFI") +
             (s.NetworkType != 0 ? QStringLiteral("(AP)") : QStringLiteral("(STA)\r\nIP:") + IpText(s.LedIp));
    default: return {};
  }
}

}  // namespace orvane
