#include "Common/text/text_pages.h"

#include <QPainter>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "Common/rtf/rtf.h"

namespace common {

namespace {

constexpr QRgb kWhite = 0xFFFFFFu;
// Positions on a line stop growing here; such a line needs more pages than
// a block holds anyway.
constexpr long long kMaxLinePosition = 1LL << 30;

void PutBgr(uchar* out, QRgb px) {
  out[0] = static_cast<uchar>(qBlue(px));
  out[1] = static_cast<uchar>(qGreen(px));
  out[2] = static_cast<uchar>(qRed(px));
}

// Copies n pixels of 0xAARRGGBB as blue, green and red bytes. Every page
// passes through here, so whole words are stored where the byte order lets.
void RowToBgr(const QRgb* in, uchar* out, int n) {
  int x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; x + 4 <= n; x += 4) {
      const uint32_t a = in[x], b = in[x + 1], c = in[x + 2], d = in[x + 3];
      const uint32_t w0 = (a & 0xFFFFFFu) | (b << 24), w1 = ((b >> 8) & 0xFFFFu) | (c << 16),
                     w2 = ((c >> 16) & 0xFFu) | (d << 8);
      std::memcpy(out + 3 * x, &w0, 4);
      std::memcpy(out + 3 * x + 4, &w1, 4);
      std::memcpy(out + 3 * x + 8, &w2, 4);
    }
  }
  for (; x < n; ++x) PutBgr(out + 3 * x, in[x]);
}

int Saturated(long long x) { return static_cast<int>(std::min(x, kMaxLinePosition)); }

GlyphRun MakeRun(const TextSnapshot& snap, int index, bool colourful) {
  const TextSnapshot::Char& ch = snap.chars[static_cast<size_t>(index)];
  const TextFormat& f = snap.formats[static_cast<size_t>(ch.format)];
  GlyphRun r;
  r.text = QString(QChar(ch.c));
  r.face = f.face;
  r.charset = f.charset;
  r.lfHeight = kLogPixelsY * f.twips / -1440;
  r.weight = f.bold ? 700 : 400;
  r.italic = f.italic;
  r.underline = f.underline;
  r.colour = colourful ? 0xFFFFFF : f.colour;
  r.extra = CharacterExtra(f.spacing);
  return r;
}

// Exchanges leading and trailing white space (a right-to-left run).
void SwapOuterSpace(QString& text) {
  int lead = 0;
  while (lead < text.size() && text[lead].isSpace()) ++lead;
  if (lead == text.size()) return;
  int trail = 0;
  while (text[text.size() - 1 - trail].isSpace()) ++trail;
  text = QString(trail, u' ') + text.mid(lead, text.size() - lead - trail) + QString(lead, u' ');
}

void PlaceRightToLeft(std::vector<GlyphRun>& runs) {
  for (size_t i = 0; i < runs.size();) {
    if (runs[i].charset != kArabicCharset) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < runs.size() && runs[j].charset == kArabicCharset) ++j;
    if (j - i >= 2) {
      runs[j - 1].x = runs[i].x;
      for (size_t k = j - 1; k-- > i;) runs[k].x = runs[k + 1].x + runs[k + 1].width;
    }
    for (size_t k = i; k < j; ++k) SwapOuterSpace(runs[k].text);
    i = j;
  }
}

// Draws the pages of one text and hands them to the sink.
class PageMaker {
 public:
  PageMaker(const TextPageStyle& style, int width, int height, const GlyphEngine& engine, PageSink& sink)
      : style_(style), w_(width), h_(height), engine_(engine), sink_(sink) {
    // Colour effects outside the three fills draw the text in its own colours.
    colourful_ = style.colorfulMode >= COLOR_EFFECT_COLUMNS && style.colorfulMode <= COLOR_EFFECT_DIAGONALS;
    background_ = RgbFromColorRef(style.background);
    page_ = QImage(w_, h_, QImage::Format_BGR888);
    if (colourful_) {
      row_.resize(static_cast<size_t>(w_));
      pattern_ = raster::BlackPicture(w_, h_);
      DrawRainbow(pattern_, style.colorfulMode);
    }
  }

  bool colourful() const { return colourful_; }
  int width() const { return w_; }
  int height() const { return h_; }
  const GlyphEngine& engine() const { return engine_; }

  void Clear(QImage& surface) const { surface.fill(background_); }
  // A text surface of width x height in the background colour.
  QImage Surface(int width, int height) const {
    QImage surface = raster::BlackPicture(width, height);
    if (background_ != qRgb(0, 0, 0)) Clear(surface);
    return surface;
  }

  // Draws one run with its top-left corner at (x, top).
  void DrawRun(QPainter& p, const GlyphRun& run, int x, int top) const {
    if (run.text.isEmpty()) return;
    DrawGlyphRunEffect(p, engine_, run.font(), x, top, run.text, run.colour, style_.outlineColor, style_.fontEffect);
  }

  // Draws a line's runs bottom-aligned on bottom, shifted by offset.
  void DrawLine(QPainter& p, const TextLine& line, int bottom, int offset) const {
    for (const GlyphRun& run : line.runs) DrawRun(p, run, run.x + offset, bottom - run.height);
  }

  void Begin(int pages) { sink_.Begin(pages); }
  bool NeedsPageCount() const { return sink_.NeedsPageCount(); }

  // Turns the region of text starting at (sx, sy) into the next page: the
  // page is black, and copyWidth x copyHeight pixels of the region are
  // copied to its top-left corner (through the rainbow when colourful).
  // headerWidth is the width the page says it covers.
  void AddPage(const QImage& text, int sx, int sy, int copyWidth, int copyHeight, int headerWidth) {
    // The part of the region that lies on the text surface.
    const int x0 = std::max(0, -sx), x1 = std::min({copyWidth, w_, text.width() - sx});
    const int y0 = std::max(0, -sy), y1 = std::min({copyHeight, h_, text.height() - sy});
    // Only a page that the region does not cover whole shows background.
    if (x0 != 0 || y0 != 0 || x1 != w_ || y1 != h_) page_.fill(QColor::fromRgb(background_));
    for (int y = y0; y < y1; ++y) {
      const QRgb* in = reinterpret_cast<const QRgb*>(text.constScanLine(sy + y)) + sx;
      uchar* out = page_.scanLine(y);
      if (colourful_) {
        const QRgb* rainbow = reinterpret_cast<const QRgb*>(pattern_.constScanLine(y));
        for (int x = x0; x < x1; ++x) {
          const QRgb px = in[x] & 0xFFFFFFu;
          row_[static_cast<size_t>(x)] = px == kWhite ? rainbow[x] : px;
        }
        in = row_.data();
      }
      if (x1 > x0) RowToBgr(in + x0, out + 3 * x0, x1 - x0);
    }
    PageTiming timing = style_.timing;
    timing.height = h_;
    timing.width = headerWidth;
    sink_.Page(page_, timing);
  }

 private:
  const TextPageStyle& style_;
  int w_, h_;
  const GlyphEngine& engine_;
  PageSink& sink_;
  bool colourful_ = false;
  QRgb background_ = 0;
  QImage page_;     // 24-bit page picture
  QImage pattern_;  // the rainbow behind white text
  std::vector<QRgb> row_;  // one row of text with the rainbow let through
};

// A line of the page layouts: its runs, spacing factor and x offset.
struct PagedLine {
  TextLine line;
  float factor = 0.0f;
  int offset = 0;
};

class TextRenderer {
 public:
  TextRenderer(TextLayoutHost& host, const TextPageStyle& style, PageMaker& pages)
      : host_(host), style_(style), pages_(pages), reader_(host), lastExtent_(pages.width()) {
    // A paged text for a sink that needs no count reads its paragraphs as
    // it places their lines; every other layout reads the whole text first.
    if (style.layout != TextPageLayout::kPaged || pages.NeedsPageCount()) reader_.ReadAll(snap_);
  }

  TextPagesResult Static();
  TextPagesResult Paged();
  TextPagesResult ContinuousUp(bool lastFirst, bool fromBottom);
  TextPagesResult PerLine();
  TextPagesResult Strip(bool fromRight);
  int lastExtent() const { return lastExtent_; }

 private:
  TextLine Read(const TextSnapshot::Line& l, bool tightEnd = false) const {
    return ReadTextLine(snap_, l.first, std::max(1, l.length), pages_.colourful(), pages_.engine(), tightEnd);
  }
  PagedLine ReadPaged(const TextSnapshot::Line& l) const {
    PagedLine p;
    p.line = Read(l);
    const TextParagraph& para = snap_.paragraphs[static_cast<size_t>(l.paragraph)];
    if (para.spacing >= 0) p.factor = std::max(0.0f, (static_cast<float>(para.spacing) - 20.0f) / 20.0f);
    const int w = pages_.width();
    if (para.alignment == 1)
      p.offset = w - p.line.width;
    else if (para.alignment == 2)
      p.offset = (w - p.line.width) / 2;
    return p;
  }
  int CentredTop(int y) const { return style_.verticalCenter ? -((pages_.height() - y) / 2) : 0; }
  // Where a line of height rows that is taller than the page stands.
  int TallLineBottom(int height) const {
    return style_.verticalCenter && style_.centreTallLines ? height + (pages_.height() - height) / 2 : height;
  }
  // Extra rows below a line: trunc(height x factor), kept to a sane size.
  static int Spacing(const PagedLine& l) {
    return static_cast<int>(std::min(static_cast<double>(l.line.height) * l.factor, static_cast<double>(1 << 28)));
  }
  static int Below(int bottom, const PagedLine& l) { return bottom + Spacing(l); }
  // Pages per band of a strip: as many as fit the band memory, at least one.
  int PagesPerBand() const {
    const size_t page = static_cast<size_t>(pages_.width()) * static_cast<size_t>(pages_.height()) * 4;
    return static_cast<int>(std::clamp<size_t>(kStripBandBytes / std::max<size_t>(page, 1), 1, kMaxTextPages));
  }

  TextLayoutHost& host_;
  const TextPageStyle& style_;
  PageMaker& pages_;
  TextSnapshotReader reader_;
  TextSnapshot snap_;
  int lastExtent_ = 0;
};

TextPagesResult TextRenderer::Static() {
  const int w = pages_.width(), h = pages_.height();
  QImage text = pages_.Surface(w, h);
  pages_.Begin(1);
  int y = 0, drawn = 0;
  {
    QPainter p(&text);
    for (const TextSnapshot::Line& l : snap_.lines) {
      const PagedLine line = ReadPaged(l);
      const int bottom = y + line.line.height;
      if (bottom > h) {
        if (drawn == 0) {
          pages_.DrawLine(p, line.line, line.line.height, line.offset);
          p.end();
          pages_.AddPage(text, 0, 0, w, h, w);
          return TextPagesResult::kOk;
        }
        break;  // the rest does not fit
      }
      pages_.DrawLine(p, line.line, bottom, line.offset);
      ++drawn;
      y = Below(bottom, line);
    }
  }
  pages_.AddPage(text, 0, CentredTop(y), w, h, w);
  return TextPagesResult::kOk;
}

TextPagesResult TextRenderer::Paged() {
  const int w = pages_.width(), h = pages_.height();
  // Which lines go on which page, where. A sink that needs the count gets
  // the pages after the whole plan; any other gets each page as soon as the
  // next one opens.
  struct Placed {
    size_t line;
    int bottom;
  };
  struct Page {
    std::vector<Placed> lines;
    int top = 0;  // the row of the surface at the page's top
  };
  std::vector<PagedLine> lines;
  std::vector<Page> plan(1);
  const bool counted = pages_.NeedsPageCount();
  QImage text;
  size_t drawn = 0;
  const auto draw = [&](size_t end) {
    for (; drawn < end; ++drawn) {
      pages_.Clear(text);
      {
        QPainter p(&text);
        for (const Placed& placed : plan[drawn].lines) {
          const PagedLine& line = lines[placed.line];
          pages_.DrawLine(p, line.line, placed.bottom, line.offset);
        }
      }
      pages_.AddPage(text, 0, plan[drawn].top, w, h, w);
    }
  };
  // Closes the last page of the plan and opens another; false past the page
  // limit (the closed page would be one too many).
  const auto next = [&] {
    if (!counted) {
      if (plan.size() > static_cast<size_t>(kMaxTextPages)) return false;
      draw(plan.size());
    }
    plan.emplace_back();
    return true;
  };
  if (!counted) {
    pages_.Begin(0);
    text = pages_.Surface(w, h);
  }
  int y = 0;
  bool lastWasTall = false;
  // The text's lines, each paragraph read when its first line is wanted.
  for (size_t i = 0; i < snap_.lines.size() || reader_.Next(snap_); ++i) {
    lines.push_back(ReadPaged(snap_.lines[i]));
    const PagedLine& line = lines.back();
    const size_t index = lines.size() - 1;
    int bottom = y + line.line.height;
    lastWasTall = false;
    while (bottom > h) {
      if (!plan.back().lines.empty()) {
        plan.back().top = CentredTop(y);
        if (!next()) return TextPagesResult::kTooManyPages;
        y = 0;
        bottom = line.line.height;
        continue;
      }
      // A line taller than the area has a page of its own, cut at the bottom
      // (or, centred, at both edges).
      plan.back().lines.push_back({index, TallLineBottom(line.line.height)});
      if (!next()) return TextPagesResult::kTooManyPages;
      y = 0;
      lastWasTall = true;
      break;
    }
    if (lastWasTall) continue;
    plan.back().lines.push_back({index, bottom});
    y = Below(bottom, line);
  }
  if (lastWasTall)
    plan.pop_back();
  else
    plan.back().top = CentredTop(y);
  if (plan.size() > static_cast<size_t>(kMaxTextPages)) return TextPagesResult::kTooManyPages;

  if (counted) {
    pages_.Begin(static_cast<int>(plan.size()));
    text = pages_.Surface(w, h);
  }
  draw(plan.size());
  return TextPagesResult::kOk;
}

TextPagesResult TextRenderer::ContinuousUp(bool lastFirst, bool fromBottom) {
  const int w = pages_.width(), h = pages_.height();
  struct Placed {
    TextLine line;
    int offset;
    long long bottom;
  };
  std::vector<Placed> lines;
  lines.reserve(snap_.lines.size());
  long long total = 0;
  for (const TextSnapshot::Line& l : snap_.lines) {
    PagedLine p = ReadPaged(l);
    const int spacing = Spacing(p);
    const long long bottom = total + p.line.height;
    total = bottom + spacing;
    lines.push_back({std::move(p.line), p.offset, bottom});
  }
  const long long pageCount = (total + h - 1) / h;
  if (pageCount > kMaxTextPages) return TextPagesResult::kTooManyPages;
  const int count = static_cast<int>(pageCount);
  int rest = static_cast<int>(total % h);
  lastExtent_ = rest != 0 ? rest : h;
  // Cut from the bottom end: the strip moves down until it ends on a page
  // edge, and its top page is the short one, filled at its bottom.
  const long long shift = fromBottom ? pageCount * h - total : 0;
  if (fromBottom) {
    for (Placed& l : lines) l.bottom += shift;
    total += shift;
    rest = 0;
  }
  pages_.Begin(count);

  // The strip is drawn band by band; each band holds whole pages.
  const int perBand = PagesPerBand();
  const int bands = (count + perBand - 1) / perBand;
  QImage band = pages_.Surface(w, h * std::min(perBand, std::max(count, 1)));
  for (int b = 0; b < bands; ++b) {
    const int k0 = (lastFirst ? bands - 1 - b : b) * perBand;
    const int k1 = std::min(count, k0 + perBand);
    const long long top = static_cast<long long>(k0) * h;
    const long long bandBottom = top + static_cast<long long>(k1 - k0) * h;
    pages_.Clear(band);
    {
      QPainter p(&band);
      // Nothing is drawn below the end of the strip.
      const int clipTop = static_cast<int>(std::clamp<long long>(shift - top, 0, band.height()));
      const int clipBottom = static_cast<int>(std::min<long long>(band.height(), total - top));
      p.setClipRect(QRect(0, clipTop, w, clipBottom - clipTop));
      for (const Placed& l : lines) {
        const long long margin = l.line.height + 8;
        if (l.bottom + margin <= top || l.bottom - l.line.height - margin >= bandBottom) continue;
        pages_.DrawLine(p, l.line, static_cast<int>(l.bottom - top), l.offset);
      }
    }
    for (int i = k0; i < k1; ++i) {
      const int k = lastFirst ? k1 - 1 - (i - k0) : i;
      const int rows = (k == count - 1 && rest != 0) ? rest : h;
      pages_.AddPage(band, 0, (k - k0) * h, w, rows, w);
    }
  }
  return TextPagesResult::kOk;
}

TextPagesResult TextRenderer::PerLine() {
  const int w = pages_.width(), h = pages_.height();
  if (snap_.lines.size() > static_cast<size_t>(kMaxTextPages)) return TextPagesResult::kTooManyPages;
  pages_.Begin(static_cast<int>(snap_.lines.size()));
  QImage text = pages_.Surface(w, h);
  for (const TextSnapshot::Line& l : snap_.lines) {
    // A centred line ends at its last character, without spacing after it.
    const TextLine line = Read(l, true);
    pages_.Clear(text);
    {
      QPainter p(&text);
      const int offset = (w - line.width) / 2;
      for (const GlyphRun& run : line.runs) pages_.DrawRun(p, run, run.x + offset, (h - run.height) / 2);
    }
    pages_.AddPage(text, 0, 0, w, h, w);
  }
  return TextPagesResult::kOk;
}

TextPagesResult TextRenderer::Strip(bool fromRight) {
  const int w = pages_.width(), h = pages_.height();
  int length = static_cast<int>(snap_.chars.size()) - 1;  // without the final paragraph end
  if (length <= 0) {
    host_.SetText(QStringLiteral(" "));
    snap_ = host_.Snapshot();
    length = static_cast<int>(snap_.chars.size()) - 1;
  }
  const TextLine line = ReadTextLine(snap_, 0, std::max(1, length), pages_.colourful(), pages_.engine());
  long long stripWidth = line.width == 0 ? 4 : line.width;
  int start = 0;
  if (!style_.headToTail) {
    stripWidth += w;
    start = fromRight ? w : 0;
  }
  const long long pageCount = (stripWidth + w - 1) / w;
  if (pageCount > kMaxTextPages) return TextPagesResult::kTooManyPages;
  const int count = static_cast<int>(pageCount);
  const long long S = stripWidth;
  const int rest = static_cast<int>(S - static_cast<long long>(count - 1) * w);
  lastExtent_ = rest;
  pages_.Begin(count);

  const int perBand = PagesPerBand();
  QImage band = pages_.Surface(w * std::min(perBand, count), h);
  for (int k0 = 0; k0 < count; k0 += perBand) {
    const int k1 = std::min(count, k0 + perBand);
    // Strip column of the band's left edge (negative on the last band of a
    // strip that runs from the right).
    const long long left = fromRight ? S - static_cast<long long>(k1) * w : static_cast<long long>(k0) * w;
    const long long right = left + band.width();
    pages_.Clear(band);
    {
      QPainter p(&band);
      // Only the strip's own columns are drawn.
      const int clipLeft = static_cast<int>(std::max(0LL, -left));
      const int clipRight = static_cast<int>(std::min<long long>(band.width(), S - left));
      p.setClipRect(QRect(clipLeft, 0, clipRight - clipLeft, h));
      for (const GlyphRun& run : line.runs) {
        const long long x = start + run.x;
        const int margin = run.height + 8;
        if (x + run.width + margin <= left || x - margin >= right) continue;
        pages_.DrawRun(p, run, static_cast<int>(x - left), (h - run.height) / 2);
      }
    }
    for (int k = k0; k < k1; ++k) {
      const bool last = k == count - 1;
      const int columns = last ? rest : w;
      const long long from =
          fromRight ? (last ? 0 : S - static_cast<long long>(k + 1) * w) : static_cast<long long>(k) * w;
      pages_.AddPage(band, static_cast<int>(from - left), 0, columns, h, columns);
    }
  }
  return TextPagesResult::kOk;
}

}  // namespace

bool IsSameRunFormat(const GlyphRun& a, const GlyphRun& b) { return IsSameGlyphRun(a, b); }

TextLine ReadTextLine(const TextSnapshot& snap, int first, int count, bool colourful, const GlyphEngine& engine,
                      bool tightEnd) {
  TextLine line;
  std::vector<GlyphRun>& runs = line.runs;
  const auto charAt = [&](int j) { return snap.chars[static_cast<size_t>(first + j)].c; };
  const auto MakeRun = [&](const TextSnapshot& s, int index, bool c) {
    GlyphRun r = common::MakeRun(s, index, c);
    if (tightEnd && index == first + count - 1) r.extra = 0;
    return r;
  };
  const auto measure = [&](GlyphRun& r, const QString& text) {
    const QSize s = engine.Measure(r.font(), text);
    r.width = s.width();
    r.height = s.height();
  };
  // Places and measures run q; a tab run becomes a gap to the next stop.
  const auto finish = [&](size_t q, bool tabRule) {
    GlyphRun& r = runs[q];
    r.x = q == 0 ? 0 : Saturated(static_cast<long long>(runs[q - 1].x) + runs[q - 1].width);
    if (tabRule && r.text == u"\t") {
      r.text.clear();
      r.lfHeight = 0;
      r.height = 1;
      r.width = kTabWidth - r.x % kTabWidth;
    } else {
      measure(r, r.text);
    }
    line.width = Saturated(static_cast<long long>(r.x) + r.width);
  };

  if (count <= 1) {
    GlyphRun r = MakeRun(snap, first, colourful);
    const char16_t c = charAt(0);
    if (c != u'\r' && c != u'\t') {
      measure(r, r.text);
    } else {
      // An empty line (or a lone tab) is as high as a digit of its font.
      measure(r, QStringLiteral("0"));
      r.text.clear();
      r.lfHeight = 0;
    }
    line.width = r.width;
    runs.push_back(std::move(r));
  } else {
    runs.reserve(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
      const char16_t c = charAt(j);
      if (j == 0) {
        runs.push_back(MakeRun(snap, first, colourful));
        if (c == u'\t') runs.back().lfHeight = 0;
        continue;
      }
      const bool last = j == count - 1;
      if (last && (c == u'\t' || c == u'\r')) {
        finish(runs.size() - 1, true);
        break;
      }
      // A character in the format of the one before (neither a tab, nor the
      // last of a tight end) carries on its run without a run of its own.
      const size_t at = static_cast<size_t>(first + j);
      if (c != u'\t' && charAt(j - 1) != u'\t' && !(tightEnd && last) &&
          snap.chars[at].format == snap.chars[at - 1].format) {
        runs.back().text += QChar(c);
        if (last) finish(runs.size() - 1, false);
        continue;
      }
      GlyphRun next = MakeRun(snap, first + j, colourful);
      GlyphRun& prev = runs.back();
      if (c != u'\t' && prev.charset == next.charset && IsSameRunFormat(prev, next)) {
        prev.text += QChar(c);
      } else {
        finish(runs.size() - 1, true);
        if (c == u'\t') next.lfHeight = 0;
        runs.push_back(std::move(next));
      }
      if (last) finish(runs.size() - 1, false);
    }
  }
  PlaceRightToLeft(runs);
  for (const GlyphRun& r : runs) line.height = std::max(line.height, r.height);
  return line;
}

TextPagesResult DrawTextPages(TextLayoutHost& host, const TextPageStyle& style, int width, int height,
                              const GlyphEngine& engine, PageSink& sink, int* lastExtent) {
  PageMaker pages(style, width, height, engine, sink);
  TextRenderer renderer(host, style, pages);
  TextPagesResult result = TextPagesResult::kOk;
  switch (style.layout) {
    case TextPageLayout::kStatic: result = renderer.Static(); break;
    case TextPageLayout::kPaged: result = renderer.Paged(); break;
    case TextPageLayout::kContinuousUp: result = renderer.ContinuousUp(false, false); break;
    case TextPageLayout::kContinuousDown: result = renderer.ContinuousUp(true, false); break;
    case TextPageLayout::kContinuousFromBottom: result = renderer.ContinuousUp(true, true); break;
    case TextPageLayout::kPerLine: result = renderer.PerLine(); break;
    case TextPageLayout::kStripFromRight: result = renderer.Strip(true); break;
    case TextPageLayout::kStripFromLeft: result = renderer.Strip(false); break;
  }
  if (lastExtent) *lastExtent = renderer.lastExtent();
  return result;
}

}  // namespace common
