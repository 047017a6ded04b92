/*
 * Paints a table into the equally sized pictures of a frame file. Measure first clamps the sizes,
 * picks the columns that fit and centres them; PageDrawer then paints one picture at a time from
 * that geometry. In vertical mode the table is one long strip cut every height pixels, even
 * through a row, while otherwise whole rows are gathered into pages. The overload for an item
 * finds its files by guid and hands the table over to the general one.
 */
#include "render/table_frames.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "Common/draw/raster.h"
#include "Common/framefile.h"
#include "core/app_paths.h"
#include "model/area_payloads.h"

namespace orvane {

namespace {

// Sizes of a foreign file are kept to this so that sums stay far inside
// int; no real area comes near it.
constexpr int kMaxCellSide = 1 << 20;

// Only these fields reach the drawing; the font's width, escapement, orientation and strike-out
// are not carried over.
common::GlyphFont ToGlyphFont(const LogFont& f) {
  common::GlyphFont g;
  g.face = FaceName(f);
  g.charset = f.charSet;
  g.height = f.height;
  g.weight = f.weight;
  g.italic = f.italic != 0;
  g.underline = f.underline != 0;
  return g;
}

void DrawCellText(QPainter& p, const common::GlyphEngine& engine, const TableCell& cell, const QRect& layout) {
  if (cell.text.isEmpty() || layout.width() <= 0 || layout.height() <= 0) return;
  const common::GlyphFont font = ToGlyphFont(cell.font);
  const QStringList lines = WrapCellText(engine, font, cell.text, layout.width());
  // The height of a blank serves for every line, so an empty line takes up as much room as a
  // written one.
  const int lineHeight = engine.Measure(font, QStringLiteral(" ")).height();
  const int total = lineHeight * static_cast<int>(lines.size());
  int y = layout.top();
  // Text taller than its box gets a negative shift and loses equally at both ends: three lines of
  // 16 in a box of 40 start 4 pixels above it, and the clip cuts them.
  if (cell.format & DT_VCENTER) y += (layout.height() - total) / 2;
  p.save();
  p.setClipRect(layout);
  const QRgb ink = common::RgbFromColorRef(cell.textColor);
  for (const QString& line : lines) {
    const int w = engine.Measure(font, line).width();
    int x = layout.left();
    if (cell.format & DT_CENTER)
      x += (layout.width() - w) / 2;
    else if (cell.format & DT_RIGHT)
      x += layout.width() - w;
    engine.Draw(p, font, x, y, line, common::GlyphStyle::kText, ink, ink);
    y += lineHeight;
  }
  // Takes the clip off again; otherwise the fill of the next cell would be confined to this one's
  // text box.
  p.restore();
}

// The table's geometry with the sizes of a foreign file made safe.
struct Geometry {
  std::vector<int> heights, widths;
  std::vector<int> rowTop;  // from the top of the table, rows + 1 entries
  // The table's outer edges on the canvas; left is negative when a single column is wider than the
  // canvas.
  int drawnCols = 0, left = 0, right = 0;
  std::vector<int> colLeft;  // drawn columns + 1 entries
};

// Needs at least one column. With a width of 300 and columns of 100, 120 and 90, the first two fit
// (220), so left is 40, right is 260 and colLeft holds 40, 140 and 260.
Geometry Measure(const TableFile& t, int width) {
  Geometry g;
  for (int h : t.heights) g.heights.push_back(std::clamp(h, 0, kMaxCellSide));
  for (int w : t.widths) g.widths.push_back(std::clamp(w, 0, kMaxCellSide));
  g.rowTop.push_back(0);
  for (int h : g.heights) g.rowTop.push_back(g.rowTop.back() + h);
  int64_t sum = 0;
  while (g.drawnCols < t.cols && sum + g.widths[g.drawnCols] <= width) sum += g.widths[g.drawnCols++];
  // The first column is drawn even when it is too wide, so that a table never ends up without
  // columns.
  if (g.drawnCols == 0) sum = g.widths[g.drawnCols++];
  g.left = static_cast<int>((width - sum) / 2);
  g.right = static_cast<int>((width + sum) / 2);
  g.colLeft.push_back(g.left);
  for (int j = 0; j < g.drawnCols; ++j) g.colLeft.push_back(g.colLeft.back() + g.widths[j]);
  return g;
}

// Stops at the end of sizes, and adds in 64 bits because a span may cover many sides of up to
// kMaxCellSide.
int64_t SpanSum(const std::vector<int>& sizes, int from, int count) {
  int64_t s = 0;
  for (int i = from; i < from + count && i < static_cast<int>(sizes.size()); ++i) s += sizes[i];
  return s;
}

// Keeps references to the table, the geometry and the engine, which must outlive it.
class PageDrawer {
 public:
  PageDrawer(const TableFile& t, const Geometry& g, ColorRef line, const common::GlyphEngine& engine)
      : t_(t), g_(g), line_(common::RgbFromColorRef(line)), engine_(engine) {}

  // Draws rows [first, last) whose heights add up to used onto canvas, with
  // the page's top at y = -offset; rows from visibleFrom on are the ones that
  // can reach the canvas.
  void Draw(QImage& canvas, int first, int last, int used, int offset, int visibleFrom) const {
    // The caller reuses one canvas for all pages, so the previous page has to be wiped first.
    canvas.fill(Qt::black);
    const int base = g_.rowTop[first];
    common::raster::RectangleOutline(canvas, g_.left, -offset, g_.right, used - offset, line_);
    // Grid lines go down before the cells, so that the fill of a merged block covers the lines
    // that run through it. The last column needs none, since the outline closes it.
    for (int j = 0; j + 1 < g_.drawnCols; ++j)
      common::raster::Line(canvas, {g_.colLeft[j + 1], -offset}, {g_.colLeft[j + 1], used - offset}, line_);
    for (int i = std::max(first, visibleFrom); i + 1 < last; ++i) {
      const int y = g_.rowTop[i + 1] - base - offset;
      // Row tops never decrease, so once one lies below the canvas all later ones do too.
      if (y >= canvas.height()) break;
      if (y >= 0) common::raster::Line(canvas, {g_.left, y}, {g_.right, y}, line_);
    }
    QPainter p(&canvas);
    for (int i = std::max(first, visibleFrom); i < last; ++i) {
      const int top = g_.rowTop[i] - base - offset;
      if (top >= canvas.height()) break;
      for (int j = 0; j < g_.drawnCols; ++j) DrawCell(p, i, j, top, last);
    }
  }

 private:
  void DrawCell(QPainter& p, int i, int j, int top, int last) const {
    const TableCell& cell = t_.At(i, j);
    // A covered cell is painted by the first cell of its block.
    if (cell.isDrawn == 0) return;
    const int64_t left = g_.colLeft[j];
    const int64_t right = left + SpanSum(g_.widths, j, cell.mergeRight + 1);
    const int64_t bottom = top + SpanSum(g_.heights, i, cell.mergeDown + 1);
    // The outline must stay visible: the last column and the page's last
    // row give up one more pixel.
    const int64_t fillRight = right - (j + cell.mergeRight >= g_.drawnCols - 1 ? 1 : 0);
    const int64_t fillBottom = bottom - (i + cell.mergeDown >= last - 1 ? 1 : 0);
    const QRect visible(0, 0, p.device()->width(), p.device()->height());
    // Takes right and bottom as exclusive edges and pulls all four to within one pixel of the
    // canvas, so the 64-bit sums fit QRect's int. On a canvas 200 high, a bottom of 5000 becomes
    // 201.
    const auto clampRect = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
      const auto cx = [&](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -1, visible.width() + 1)); };
      const auto cy = [&](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -1, visible.height() + 1)); };
      return QRect(QPoint(cx(l), cy(t)), QPoint(cx(r) - 1, cy(b) - 1));
    };
    // Starting one pixel in keeps the lines at the left and top, and the exclusive far edges keep
    // the next cell's lines. An inner cell from 40 to 140 is filled from 41 to 139. A row of
    // height 0 gives an invalid rectangle here and an empty text box below, so nothing is drawn
    // for it.
    const QRect fill = clampRect(left + 1, top + 1, fillRight, fillBottom);
    if (fill.isValid()) p.fillRect(fill, QColor::fromRgb(common::RgbFromColorRef(cell.backColor)));
    DrawCellText(p, engine_, cell, clampRect(left, top + 2, right + 3, bottom + 1));
  }

  const TableFile& t_;
  const Geometry& g_;
  QRgb line_;
  const common::GlyphEngine& engine_;
};

}  // namespace

// Breaks at blanks, and inside a word only when it is too wide for a line of its own. At 8 pixels
// a character and a width of 40, "ab cdefghi" becomes "ab", "cdefg" and "hi". Empty text still
// gives one empty line.
QStringList WrapCellText(const common::GlyphEngine& engine, const common::GlyphFont& font, const QString& text,
                         int width) {
  QStringList lines;
  QString paragraphs = text;
  paragraphs.remove(u'\r');
  for (const QString& paragraph : paragraphs.split(u'\n')) {
    QString line;
    qsizetype i = 0;
    while (i < paragraph.size()) {
      // The next word with the blanks before it.
      qsizetype end = i;
      while (end < paragraph.size() && paragraph[end] == u' ') ++end;
      while (end < paragraph.size() && paragraph[end] != u' ') ++end;
      const QString word = paragraph.mid(i, end - i);
      if (engine.Measure(font, line + word).width() <= width) {
        line += word;
        i = end;
        continue;
      }
      // Closes the line and drops the blanks at the break, but leaves the word itself unread; the
      // next round tries it again on an empty line.
      if (!line.isEmpty()) {
        lines << line;
        line.clear();
        while (i < paragraph.size() && paragraph[i] == u' ') ++i;
        continue;
      }
      // A word wider than the line: as many characters as fit, at least one.
      qsizetype n = 1;
      while (i + n < end && engine.Measure(font, paragraph.mid(i, n + 1)).width() <= width) ++n;
      lines << paragraph.mid(i, n);
      i += n;
    }
    // An empty paragraph is kept as a blank line, but no extra line is added when the paragraph
    // ended exactly at a break.
    if (!line.isEmpty() || lines.isEmpty() || paragraph.isEmpty()) lines << line;
  }
  return lines;
}

// Returns the number of frames written, or 0 when the file cannot be created, extended or
// finished.
int RenderTableFrames(const TableFile& table, ColorRef lineColor, int width, int height, bool vertical,
                      const QString& framePath, const common::GlyphEngine& engine) {
  common::FrameFileWriter writer;
  if (!writer.Create(framePath, width, height, 0)) return 0;
  const int lastExtent = vertical ? height : width;
  QImage canvas = common::raster::BlackPicture(width, height);
  // A table without cells still gives one black frame. It must leave here, since Measure and the
  // paging below index the first column and the last row.
  if (table.rows == 0 || table.cols == 0) {
    return writer.AppendFrame(canvas) && writer.Finish(lastExtent) ? 1 : 0;
  }
  const Geometry g = Measure(table, width);
  const PageDrawer drawer(table, g, lineColor, engine);
  const int rows = table.rows;
  // At the frame limit the paging loops stop and the rest of the table is left out; the file is
  // still finished normally.
  const auto full = [&] { return writer.frameCount() >= common::kMaxFrameCount; };

  if (vertical) {
    // One page over the whole strip, drawn one band at a time; a band starts
    // at the first row that reaches into it, or at a block above that does.
    std::vector<int> reachFrom(rows);
    for (int i = 0; i < rows; ++i) reachFrom[i] = i;
    // Needs blocks that stay inside the table, as DecodeTableFile leaves them. A block that starts
    // in row 1 with 3 further rows sets entries 2 to 4 to 1, so a band that begins in row 3 starts
    // drawing at row 1, whose cell paints the block.
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < table.cols; ++j)
        for (int k = 1; k <= table.At(i, j).mergeDown; ++k) reachFrom[i + k] = std::min(reachFrom[i + k], i);
    for (int i = rows - 2; i >= 0; --i) reachFrom[i] = std::min(reachFrom[i], reachFrom[i + 1]);
    const int64_t sum = g.rowTop.back();
    // Rounds up, with at least one band for a table of height 0: 450 pixels at a height of 200
    // give 3 bands, the last one black below its first 50 pixels.
    const int64_t pages = std::max<int64_t>(1, (sum + height - 1) / height);
    for (int64_t page = 0; page < pages && !full(); ++page) {
      const int offset = static_cast<int>(page * height);
      // Finds the first row whose bottom lies below the band's top. With row edges 0, 120, 240 and
      // 450 and an offset of 200, that is row 1. The minimum covers a table of height 0, where no
      // bottom qualifies.
      const auto it = std::upper_bound(g.rowTop.begin() + 1, g.rowTop.end(), offset);
      const int firstVisible = std::min(rows - 1, static_cast<int>(it - g.rowTop.begin()) - 1);
      drawer.Draw(canvas, 0, rows, static_cast<int>(sum), offset, reachFrom[firstVisible]);
      if (!writer.AppendFrame(canvas)) return 0;
    }
  } else {
    // Rows from first up to r are gathered but not yet drawn, and used is their total height. At a
    // height of 200, rows of 80, 90, 60, 250 and 40 give four pages: the first two together, then
    // one each.
    int first = 0, used = 0;
    for (int r = 0; r < rows && !full();) {
      const int h = g.heights[r];
      if (int64_t{used} + h <= height) {
        used += h;
        ++r;
        if (r == rows) {
          drawer.Draw(canvas, first, r, used, 0, first);
          if (!writer.AppendFrame(canvas)) return 0;
        }
      } else if (r > first) {
        // Row r does not fit any more, so the page is drawn without it; r stays put and is tried
        // again on an empty page.
        drawer.Draw(canvas, first, r, used, 0, first);
        if (!writer.AppendFrame(canvas)) return 0;
        first = r;
        used = 0;
      } else {
        // A row taller than the canvas gets a page to itself and is cut off at the bottom. Without
        // this case the loop would never get past it.
        drawer.Draw(canvas, r, r + 1, h, 0, r);
        if (!writer.AppendFrame(canvas)) return 0;
        first = ++r;
        used = 0;
      }
    }
  }
  return writer.Finish(lastExtent) ? writer.frameCount() : 0;
}

int RenderTableFrames(const ImageWordItem& item, int width, int height, bool vertical) {
  const QString guid =
      QString::fromUtf16(item.guid, std::find(std::begin(item.guid), std::end(item.guid), u'\0') - item.guid);
  const QString framePath = GuidFilePath(AppDir::Temp, guid, u".pak");
  if (framePath.isEmpty()) return 0;
  TableFile table;
  // A table file that is missing or unusable counts as an empty table, so the item still gets a
  // frame file with one black picture.
  if (ReadTableFile(GuidFilePath(AppDir::UserData, guid, u".kxg"), &table) != TableFileStatus::Ok) table = {};
  return RenderTableFrames(table, static_cast<ColorRef>(item.LineColor), width, height, vertical, framePath);
}

}  // namespace orvane
