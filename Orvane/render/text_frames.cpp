#include "render/text_frames.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Common/framefile.h"
#include "Common/rtf/rtf.h"
#include "Common/text/text_pages.h"
#include "core/app_paths.h"
#include "model/area_payloads.h"
#include "model/text_field.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace orvane {

namespace {

using common::TextPageLayout;

// Largest internal-code text file that is read.
constexpr size_t kMaxNeiMaTextBytes = 16u << 20;

bool UsableSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= common::kMaxFrameSide && height <= common::kMaxFrameSide;
}

// Writes each page of the layout box as a frame: the page's rows zoom to
// boxHeight - 2 x zoom are stretched over the page and moved up by offset
// (rows left uncovered show the background), then, when rotate is set, the
// page is turned a quarter clockwise: box pixel (x, y) becomes frame pixel
// (boxHeight - 1 - y, x). Each frame is put together bottom-up in place in
// the writer's block.
class FrameSink final : public common::PageSink {
 public:
  FrameSink(common::FrameFileWriter& writer, int boxWidth, int boxHeight, const TextFrameStyle& style, bool rotate)
      : writer_(writer), bw_(boxWidth), bh_(boxHeight), rotate_(rotate) {
    zoom_ = std::clamp(style.zoom, 0, std::max(0, bh_ / 2 - 1));
    const QRgb back = common::RgbFromColorRef(style.backColor);
    background_[0] = static_cast<uint8_t>(qBlue(back));
    background_[1] = static_cast<uint8_t>(qGreen(back));
    background_[2] = static_cast<uint8_t>(qRed(back));
    const int fw = rotate_ ? bh_ : bw_;
    stride_ = static_cast<size_t>(common::FrameStride(fw));
    padding_ = stride_ - static_cast<size_t>(fw) * 3;
    // Which page row shows on each row of the box, -1 for the background.
    rows_.resize(static_cast<size_t>(bh_));
    const long long band = bh_ - 2LL * zoom_;
    for (int r = 0; r < bh_; ++r) {
      const long long stretched = static_cast<long long>(r) + style.offset;
      rows_[static_cast<size_t>(r)] =
          stretched < 0 || stretched >= bh_ ? -1 : static_cast<int>(zoom_ + stretched * band / bh_);
    }
    sources_.resize(static_cast<size_t>(bh_));
  }

  void Begin(int) override {}
  // The frames go to the file as they come; the file is discarded unless
  // the render succeeds.
  bool NeedsPageCount() const override { return false; }
  void Page(const QImage& picture, const common::PageTiming&) override {
    if (!ok_) return;
    if (picture.isNull() || picture.size() != QSize(bw_, bh_)) {
      ok_ = false;
      return;
    }
    uint8_t* frame = writer_.BeginFrame();
    if (!frame) {
      ok_ = false;
      return;
    }
    if (picture.format() == QImage::Format_BGR888) {
      Frame(picture, frame);
    } else {
      Frame(picture.convertToFormat(QImage::Format_BGR888), frame);
    }
    writer_.EndFrame();
  }
  void RepeatPage(const common::PageTiming&) override { ok_ = false; }  // text pages never repeat
  bool ok() const { return ok_; }

 private:
  // Frame row y (from the top) of the bottom-up frame, its padding cleared.
  uint8_t* FrameRow(uint8_t* frame, int y, int frameHeight) const {
    uint8_t* row = frame + stride_ * static_cast<size_t>(frameHeight - 1 - y);
    if (padding_ > 0) std::memset(row + stride_ - padding_, 0, padding_);
    return row;
  }

  void Frame(const QImage& page, uint8_t* frame) {
    // Box row r shows page row sources_[r], or background when null.
    for (int r = 0; r < bh_; ++r) {
      const int src = rows_[static_cast<size_t>(r)];
      sources_[static_cast<size_t>(r)] = src < 0 ? nullptr : page.constScanLine(src);
    }
    if (!rotate_) {
      for (int r = 0; r < bh_; ++r) {
        uint8_t* out = FrameRow(frame, r, bh_);
        if (const uchar* in = sources_[static_cast<size_t>(r)])
          std::memcpy(out, in, static_cast<size_t>(bw_) * 3);
        else
          FillBackground(out, bw_);
      }
      return;
    }
    // Frame row fy is box column fy; frame column fx is box row bh - 1 - fx.
    for (int fy = 0; fy < bw_; ++fy) {
      uint8_t* out = FrameRow(frame, fy, bw_);
      for (int fx = 0; fx < bh_; ++fx) {
        const uchar* in = sources_[static_cast<size_t>(bh_ - 1 - fx)];
        std::memcpy(out + 3 * fx, in ? in + 3 * fy : background_, 3);
      }
    }
  }
  void FillBackground(uint8_t* out, int pixels) const {
    for (int x = 0; x < pixels; ++x) std::memcpy(out + 3 * x, background_, 3);
  }

  common::FrameFileWriter& writer_;
  int bw_, bh_;
  bool rotate_;
  int zoom_ = 0;
  bool ok_ = true;
  uint8_t background_[3] = {};
  size_t stride_ = 0;
  size_t padding_ = 0;  // bytes after each row's pixels
  std::vector<int> rows_;
  std::vector<const uchar*> sources_;
};

// One render: the text the host holds becomes the pages of layout in a box
// of boxWidth x boxHeight, written as frames of width x height.
struct Rendered {
  int frames = 0;  // 0: nothing written
  int extent = 0;  // what the last page holds of a strip (DrawTextPages)
};

Rendered WriteFrames(common::TextLayoutHost& host, const QString& pakPath, int width, int height, bool rotate,
                     const TextFrameStyle& style, common::TextPageStyle pages, const common::GlyphEngine& engine,
                     int headerExtent, int storedCount = 0) {
  const int bw = rotate ? height : width;
  const int bh = rotate ? width : height;
  common::FrameFileWriter writer;
  if (!writer.Create(pakPath, width, height, style.backColor)) return {};
  pages.background = style.backColor;
  pages.colorfulMode = style.colourEffect;
  pages.fontEffect = style.fontEffect;
  pages.outlineColor = style.effectColor;
  FrameSink sink(writer, bw, bh, style, rotate);
  Rendered r;
  if (common::DrawTextPages(host, pages, bw, bh, engine, sink, &r.extent) != common::TextPagesResult::kOk || !sink.ok())
    return {};
  const int frames = writer.frameCount();
  if (!writer.Finish(headerExtent < 0 ? r.extent : headerExtent, storedCount)) return {};
  r.frames = frames;
  return r;
}

// Lays the rich text of rtfPath out for a box of width x height. False when
// the source cannot be read (nothing is written then).
bool LoadSource(common::TextLayoutHost& host, const QString& rtfPath, int width, int height) {
  if (!UsableSize(width, height) || rtfPath.isEmpty()) return false;
  host.Create(width, height);
  return host.LoadRtfText(rtfPath.toStdU16String());
}

// Pages of a rich text: 8 and 9 make a tall strip (LastExtent its last
// rows), anything else pages (LastExtent the frame width).
Rendered WritePages(const QString& rtfPath, const QString& pakPath, common::TextLayoutHost& host, int width, int height,
                    const TextFrameStyle& style, bool rotate, TextPageLayout stripLayout, bool strip,
                    const common::GlyphEngine& engine, int storedCount = 0) {
  if (!UsableSize(width, height)) return {};
  if (!LoadSource(host, rtfPath, rotate ? height : width, rotate ? width : height)) return {};
  common::TextPageStyle pages;
  pages.layout = strip ? stripLayout : TextPageLayout::kPaged;
  pages.verticalCenter = !strip && style.vCentre;
  pages.centreTallLines = true;
  return WriteFrames(host, pakPath, width, height, rotate, style, pages, engine, strip ? -1 : width, storedCount);
}

}  // namespace

std::u16string DecodePlainText(const std::vector<uint8_t>& bytes) {
  // A file of just the mark is an empty text, not two ANSI characters.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    std::u16string text;
    text.reserve((bytes.size() - 2) / 2);
    // An odd last byte is no character.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return text;
  }
  return plat::FromAnsi(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool SaveRichEditRtf(const QTextDocument& doc, const QString& path) {
  if (path.isEmpty()) return false;
  const QByteArray rtf = common::WriteRtf(doc);
  return plat::WriteFileAtomic(path.toStdString(), rtf.constData(), static_cast<size_t>(rtf.size()));
}

bool LoadRichEditRtf(QTextDocument& doc, const QString& path) {
  return !path.isEmpty() && common::LoadRtfFile(path.toStdU16String(), doc);
}

int WriteTextPageFrames(const QString& rtfPath, const QString& pakPath, common::TextLayoutHost& host, int width,
                        int height, const TextFrameStyle& style, const common::GlyphEngine& engine) {
  const bool strip = style.displayEffect == EFFECT_SCROLL_UP || style.displayEffect == EFFECT_SCROLL_DOWN;
  const TextPageLayout layout =
      style.displayEffect == EFFECT_SCROLL_DOWN ? TextPageLayout::kContinuousDown : TextPageLayout::kContinuousUp;
  return WritePages(rtfPath, pakPath, host, width, height, style, style.rotate, layout, strip, engine).frames;
}

int WriteStaticTextFrame(const QString& pakPath, common::TextLayoutHost& host, const QString& rtfPath, int width,
                         int height, const TextFrameStyle& style, const common::GlyphEngine& engine) {
  TextFrameStyle still = style;
  still.displayEffect = 0;
  still.rotate = false;
  // Every page is kept in the file; the item shows the first.
  const Rendered r =
      WritePages(rtfPath, pakPath, host, width, height, still, false, TextPageLayout::kPaged, false, engine, 1);
  return r.frames > 0 ? 1 : 0;
}

int RenderStaticTextFrame(const QString& rtfPath, const QString& pakPath, int width, int height,
                          const TextFrameStyle& style, const common::GlyphEngine& engine) {
  common::TextLayoutHost host;
  return WriteStaticTextFrame(pakPath, host, rtfPath, width, height, style, engine);
}

int WriteSingleLineFrames(const QString& rtfPath, const QString& pakPath, common::TextLayoutHost& host, int width,
                          int height, int moveDir, bool headToTail, const TextFrameStyle& style,
                          const common::GlyphEngine& engine) {
  if (!LoadSource(host, rtfPath, width, height)) return 0;
  common::TextPageStyle pages;
  const bool moving = moveDir == 1 || moveDir == 2;
  pages.layout = moveDir == 1   ? TextPageLayout::kStripFromLeft
                 : moveDir == 2 ? TextPageLayout::kStripFromRight
                                : TextPageLayout::kPerLine;
  pages.headToTail = headToTail;
  const bool vertical = style.displayEffect == EFFECT_SCROLL_UP || style.displayEffect == EFFECT_SCROLL_DOWN;
  const Rendered r = WriteFrames(host, pakPath, width, height, false, style, pages, engine,
                                 moving     ? -1
                                 : vertical ? height
                                            : width);
  if (r.frames == 0) return 0;
  // A moving text answers with its strip's width.
  return moving ? (r.frames - 1) * width + r.extent : r.frames;
}

int RenderSingleLineFrames(const QString& rtfPath, const QString& pakPath, int width, int height, int moveDir,
                           bool headToTail, const TextFrameStyle& style, const common::GlyphEngine& engine) {
  common::TextLayoutHost host;
  return WriteSingleLineFrames(rtfPath, pakPath, host, width, height, moveDir, headToTail, style, engine);
}

int WriteMongolianTextFrames(const QString& rtfPath, const QString& pakPath, common::TextLayoutHost& host, int width,
                             int height, const TextFrameStyle& style, const common::GlyphEngine& engine) {
  const bool strip = style.displayEffect == EFFECT_SCROLL_LEFT || style.displayEffect == EFFECT_SCROLL_RIGHT;
  const TextPageLayout layout =
      style.displayEffect == EFFECT_SCROLL_LEFT ? TextPageLayout::kContinuousFromBottom : TextPageLayout::kContinuousUp;
  return WritePages(rtfPath, pakPath, host, width, height, style, true, layout, strip, engine).frames;
}

int RenderTextFrames(const QString& rtfPath, const QString& pakPath, int width, int height, const TextFrameStyle& style,
                     bool mongolian, const common::GlyphEngine& engine) {
  common::TextLayoutHost host;
  if (mongolian) return WriteMongolianTextFrames(rtfPath, pakPath, host, width, height, style, engine);
  return WriteTextPageFrames(rtfPath, pakPath, host, width, height, style, engine);
}

NeiMaFont NeiMaFontOf(const NeiMaRecord& record) {
  NeiMaFont font;
  font.face = QStringLiteral("宋体");
  font.points = record.FontSize == 1 ? 18 : record.FontSize == 2 ? 24 : 12;
  font.colour = static_cast<common::ColorRef>(record.FontColor);
  return font;
}

int RenderNeiMaFrames(const NeiMaRecord& record, const QString& textPath, int width, int height, const NeiMaFont& font,
                      const common::GlyphEngine& engine) {
  const QString pakPath = GuidFilePath(AppDir::Temp, TextOf(record.guid), u".pak");
  if (pakPath.isEmpty() || textPath.isEmpty() || !UsableSize(width, height)) return 0;
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(textPath.toStdString(), bytes, kMaxNeiMaTextBytes)) return 0;

  common::TextLayoutHost host;
  // Lines wrap a little wider than the page.
  host.Create(width + 8 - common::kWrapSlack, height);
  common::PlainTextFormat format;
  format.face = font.face;
  format.pointSize = font.points;
  format.colour = font.colour;
  host.SetPlainText(DecodePlainText(bytes), format);

  // Lines keep their height (that of the font), so a page holds height /
  // line height of them, each drawn as it was laid out.
  TextFrameStyle style;  // black background, plain text
  common::TextPageStyle pages;
  pages.layout = TextPageLayout::kPaged;
  return WriteFrames(host, pakPath, width, height, false, style, pages, engine, 0).frames;
}

}  // namespace orvane
