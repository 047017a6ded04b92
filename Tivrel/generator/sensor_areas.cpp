// Sensor areas (a temperature, humidity or noise reading with a title and a
// unit) and dynamic areas (content the controller supplies, drawn from a
// table of the character codes 0 to 127).
#include <variant>

#include "generator/bytes.h"
#include "generator/clock_areas.h"
#include "generator/clock_layout.h"

namespace tivrel {

namespace {

// The fixed fields end with the segment count in bytes 26 and 27, so the first segment descriptor
// starts at 28.
constexpr size_t kSensorHeadBytes = 28;
// The last field written is byte 21; bytes 22 to 28 keep the zero they are filled with, and the
// glyph table starts at 29.
constexpr size_t kDynamicHeadBytes = 29;
constexpr int kDynamicBlockType = 11;

// Block type of a reading (nType 0..2).
int BlockTypeOf(int type) { return type == 0 ? 12 : type == 1 ? 28 : 44; }

}  // namespace

// Lays the reading out as coloured segments, renders the digit strip and the segment strips into
// glyphs, then writes head, descriptors and glyph data. Each check comes before StartSegmentBlock,
// so an error return leaves block as it was.
int RenderSensorArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                     const common::GlyphEngine& engine) {
  const auto* p = std::get_if<SensorAreaParams>(&area.params);
  if (!p) return KX_ERR_INVALID_ARGUMENT;
  // The controller reads temperature, humidity and noise; nothing else.
  if (p->nType < 0 || p->nType > 2) return KX_ERR_INVALID_ARGUMENT;
  const bool vp = ctx.virtualPixel;
  const GlyphDc dc{engine, AreaFont(p->ShowFont_FontName, p->ShowFont_FontSize, p->ShowFont_FontBold,
                                    p->ShowFont_FontItalic, p->ShowFont_FontUnderLine, kGuiFontCharset)};
  ClockMetrics m;
  if (int rc = PrepareClockFont(dc, vp, m)) return rc;

  common::SensorFormat f;
  f.type = p->nType;
  f.unitChoice = p->TemperatureType;
  if (p->IsShowStr) f.title = FieldText(p->ShowStr);
  f.precision = p->PrecisionLevel;
  f.multiLine = p->IsMutleLineShow != 0;
  std::vector<ClockSegment> segs =
      Coloured(common::LayOutSensor(f, dc, m, vp, QSize(area.rect.width(), area.rect.height())), [&](ClockPart part) {
        // A part that is neither title nor unit takes the font's own colour.
        const int colorref = part == ClockPart::kTitle  ? p->ShowStrColor
                             : part == ClockPart::kUnit ? p->UnitColor
                                                        : p->ShowFont_FontColor;
        return SegmentColour(colorref, ctx.colorType);
      });
  // The digit strip comes first.
  GlyphArea glyphs;
  glyphs.SetDigits(RenderSensorDigitStrip(m.H, dc, m.D, vp));
  RenderSegmentStrips(segs, dc, m, vp, glyphs);
  if (int rc = CheckDescriptors(segs, m.D)) return rc;

  const size_t n = segs.size();
  uint8_t* b = StartSegmentBlock(block, kSensorHeadBytes, segs, glyphs, BlockTypeOf(p->nType), area.rect);
  b[16] = static_cast<uint8_t>(p->PrecisionLevel);
  // Sent as 1 when WarningType is zero and as 2 for any other value.
  b[17] = p->WarningType ? 2 : 1;
  // One byte is kept, so -5 is sent as 251 and values above 255 lose their high bits.
  b[18] = static_cast<uint8_t>(p->WarningValue);
  // The correction in tenths: whole part and remainder, both signed.
  const int tenths = TruncToInt(static_cast<double>(p->AlterValue * 10.0f));
  // A correction of -1.5 gives -15 tenths, split into -1 and -5 and stored as the bytes 255 and
  // 251.
  b[21] = static_cast<uint8_t>(tenths / 10);
  b[22] = static_cast<uint8_t>(tenths % 10);
  PutColour3(b + 23, p->WarningColor, ctx.colorType);
  PutLE16(b + 26, static_cast<int64_t>(n));
  // The glyph data starts right behind the n descriptors, so its offset moves with the segment
  // count.
  WriteSegments(b + kSensorHeadBytes, b + kSensorHeadBytes + kDescriptorBytes * n, segs, glyphs, m.D, vp);
  return 0;
}

// Builds a block without segments: the fixed head, then the glyph table as rendered. The font is
// prepared first because the table needs the metrics in m, and a failure there returns before
// block is touched.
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

// Supplies the Qt glyph engine; the checks and the block format are those of the form that takes
// an engine.
int RenderDynamicArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block) {
  return RenderDynamicArea(area, ctx, block, common::QtGlyphEngine());
}

}  // namespace tivrel
