// Sensor areas (a temperature, humidity or noise reading with a title and a
// unit) and dynamic areas (content the controller supplies, drawn from a
// table of the character codes 0 to 127).
#include <variant>

#include "generator/bytes.h"
#include "generator/clock_areas.h"
#include "generator/clock_layout.h"

namespace tivrel {

namespace {

constexpr size_t kSensorHeadBytes = 28;
constexpr size_t kDynamicHeadBytes = 29;
constexpr int kDynamicBlockType = 11;

struct SensorKind {
  int blockType;
  int valueKind;
  const char16_t* unit;
};

// Block type, value kind and unit text of a reading (nType 0..2).
SensorKind KindOf(int type, int unitChoice) {
  switch (type) {
    case 0:
      switch (unitChoice) {
        case 1: return {12, SEG_FAHRENHEIT, u"℉"};
        case 2: return {12, SEG_CELSIUS, u""};
        case 3: return {12, SEG_FAHRENHEIT, u""};
        default: return {12, SEG_CELSIUS, u"℃"};
      }
    case 1:
      return {28, SEG_HUMIDITY, unitChoice == 0 ? u"%" : u""};
    default:
      return {44, SEG_NOISE, unitChoice == 0 ? u"dB" : unitChoice == 1 ? u"分贝" : u""};
  }
}

}  // namespace

int RenderSensorArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                     const common::GlyphEngine& engine) {
  const auto* p = std::get_if<SensorAreaParams>(&area.params);
  if (!p) return KX_ERR_INVALID_ARGUMENT;
  // The controller reads temperature, humidity and noise; nothing else.
  if (p->nType < 0 || p->nType > 2) return KX_ERR_INVALID_ARGUMENT;
  const bool vp = ctx.virtualPixel;
  const int areaW = area.rect.width(), areaH = area.rect.height();
  const GlyphDc dc{engine, AreaFont(p->ShowFont_FontName, p->ShowFont_FontSize, p->ShowFont_FontBold,
                                    p->ShowFont_FontItalic, p->ShowFont_FontUnderLine, kGuiFontCharset)};
  ClockMetrics m;
  if (int rc = PrepareClockFont(dc, vp, m)) return rc;
  const SensorKind kind = KindOf(p->nType, p->TemperatureType);
  auto colour = [&](int colorref) { return SegmentColour(colorref, ctx.colorType); };

  GlyphArea glyphs;
  glyphs.SetDigits(RenderSensorDigitStrip(m.H, dc, m.D, vp));
  std::vector<ClockSegment> segs;
  const QString title = FieldText(p->ShowStr);
  const bool hasTitle = p->IsShowStr && !title.isEmpty();
  if (hasTitle) {
    ClockSegment s;
    s.literal = title;
    s.width = ScreenWidth(dc, title, vp);
    s.height = m.H;
    s.colour = colour(p->ShowStrColor);
    AddStrip(s, RenderTextStrip(m.H, dc, title, s.width, vp), glyphs);
    segs.push_back(std::move(s));
  }
  ClockSegment value;
  value.kind = kind.valueKind;
  value.width = m.D;
  value.height = m.H;
  value.dataOffset = static_cast<int>(glyphs.digitsOffset);
  value.colour = colour(p->ShowFont_FontColor);
  segs.push_back(std::move(value));
  const QString unit = QString::fromUtf16(kind.unit);
  int unitW = 0;
  if (!unit.isEmpty()) {
    ClockSegment s;
    s.literal = unit;
    s.width = unitW = ScreenWidth(dc, unit, vp);
    s.height = m.H;
    s.follows = true;
    s.colour = colour(p->UnitColor);
    AddStrip(s, RenderTextStrip(m.H, dc, unit, s.width, vp), glyphs);
    segs.push_back(std::move(s));
  }

  // Placement: the value is one digit cell wide here; centred, it keeps room
  // for three digits (precision 0) or five.
  ClockSegment& v = segs[hasTitle ? 1 : 0];
  const int digits = p->PrecisionLevel == 0 ? 3 : 5;
  const int centredValueX = (areaW - digits * m.D - unitW) / 2;
  if (p->IsMutleLineShow && hasTitle) {
    const int gap = (areaH - 2 * m.H) / 4;
    segs[0].x = (areaW - segs[0].width) / 2;
    segs[0].y = gap;
    v.x = centredValueX;
    v.y = m.H + 3 * gap;
  } else if (p->IsMutleLineShow) {
    v.x = centredValueX;
    v.y = (areaH - m.H) / 2;
  } else if (hasTitle) {
    segs[0].x = 0;
    segs[0].y = (areaH - m.H) / 2;
    v.x = segs[0].width + m.D;
    v.y = segs[0].y;
  } else {
    v.x = 0;
    v.y = (areaH - m.H) / 2;
  }
  if (!unit.isEmpty()) segs.back().y = v.y;
  if (int rc = CheckDescriptors(segs, m.D)) return rc;

  const size_t n = segs.size();
  const size_t size = kSensorHeadBytes + kDescriptorBytes * n + glyphs.size;
  block.assign(size, 0);
  uint8_t* b = block.data();
  WriteAreaPrefix(b, 1, static_cast<uint32_t>(size), kind.blockType, area.rect);
  b[16] = static_cast<uint8_t>(p->PrecisionLevel);
  b[17] = p->WarningType ? 2 : 1;
  b[18] = static_cast<uint8_t>(p->WarningValue);
  // The correction in tenths: whole part and remainder, both signed.
  const int tenths = TruncToInt(static_cast<double>(p->AlterValue * 10.0f));
  b[21] = static_cast<uint8_t>(tenths / 10);
  b[22] = static_cast<uint8_t>(tenths % 10);
  PutColour3(b + 23, p->WarningColor, ctx.colorType);
  PutLE16(b + 26, static_cast<int64_t>(n));
  WriteSegments(b + kSensorHeadBytes, b + kSensorHeadBytes + kDescriptorBytes * n, segs, glyphs, m.D, vp);
  return 0;
}

int RenderDynamicArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                      const common::GlyphEngine& engine) {
  const auto* p = std::get_if<DynamicAreaParams>(&area.params);
  if (!p) return KX_ERR_INVALID_ARGUMENT;
  const bool vp = ctx.virtualPixel;
  const GlyphDc dc{engine, AreaFont(p->FontProp_FontName, p->FontProp_FontSize, p->FontProp_FontBold,
                                    p->FontProp_FontItalic, p->FontProp_FontUnderLine, kGuiFontCharset)};
  ClockMetrics m;
  if (int rc = PrepareClockFont(dc, vp, m)) return rc;
  const std::vector<uint8_t> table = RenderGlyphTable(m.H, dc, m.D, vp);

  const size_t size = kDynamicHeadBytes + table.size();
  block.assign(size, 0);
  uint8_t* b = block.data();
  WriteAreaPrefix(b, 1, static_cast<uint32_t>(size), kDynamicBlockType, area.rect);
  b[14] = static_cast<uint8_t>(p->Id);
  b[15] = static_cast<uint8_t>(p->nAlign);
  PutLE16(b + 16, m.D);
  PutLE16(b + 18, m.H);
  b[20] = static_cast<uint8_t>(ColorCode(p->FontProp_FontColor));
  b[21] = static_cast<uint8_t>(static_cast<uint8_t>(p->Id) + 48);  // the ASCII digit of a one-digit number
  std::copy(table.begin(), table.end(), b + kDynamicHeadBytes);
  return 0;
}

int RenderSensorArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block) {
  return RenderSensorArea(area, ctx, block, common::QtGlyphEngine());
}

int RenderDynamicArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block) {
  return RenderDynamicArea(area, ctx, block, common::QtGlyphEngine());
}

}  // namespace tivrel
