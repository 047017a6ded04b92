/*
 * Keeps a text in a QTextDocument and turns it into a flat TextSnapshot of characters, formats,
 * paragraphs and display lines. Create must run first, because it makes the document that the
 * loading and setting methods fill. A TextSnapshotReader then walks the blocks, breaks each one
 * into lines with the block's own QTextLayout and appends the result. Entries refer to one another
 * by index: characters to formats, lines to characters and paragraphs. The RTF charset and spacing
 * travel as custom properties on the character formats.
 */
#include "Common/text/text_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Common/draw/glyph_engine.h"
#include "Common/rtf/rtf.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace common {

namespace {

// Dots per metre of a 96-dpi device.
constexpr int kDotsPerMeter96 = 3780;
// Largest line spacing taken from a format, in twentieths of a line.
constexpr double kMaxSpacing = 1 << 20;
// Largest character height taken from a format (32767 points).
constexpr double kMaxTwips = 32767.0 * 20.0;

// The document's layout: none. The host breaks lines itself, block by block,
// on the calling thread (the document's own layout would continue in timer
// steps, which a thread without an event loop cannot run).
class LineBreakOnlyLayout final : public QAbstractTextDocumentLayout {
 public:
  explicit LineBreakOnlyLayout(QTextDocument* doc) : QAbstractTextDocumentLayout(doc) {}
  void draw(QPainter*, const PaintContext&) override {}
  int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
  int pageCount() const override { return 1; }
  QSizeF documentSize() const override { return {}; }
  QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
  QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

 protected:
  void documentChanged(int, int, int) override {}
};

// The pair must be replaced before the single '\r'; the other way round "a\r\nb" would become
// "a\n\nb" and gain an empty paragraph.
QString Normalised(const std::u16string& text) {
  QString s = QString::fromStdU16String(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar(u'\r'), QChar(u'\n'));
  return s;
}

}  // namespace

TextLayoutHost::TextLayoutHost() = default;
TextLayoutHost::~TextLayoutHost() = default;

bool TextLayoutHost::Create(int width, int height) {
  (void)height;  // the layout's height does not limit the text
  InstallFontSubstitutions();
  doc_ = std::make_unique<QTextDocument>();
  doc_->setUndoRedoEnabled(false);
  doc_->setDocumentMargin(0);
  // Only the resolution of this one-pixel image matters: 96 / 0.0254 is about 3780 dots per metre,
  // so point sizes do not depend on the screen. The layout keeps a pointer to it, which is why it
  // is a member.
  device_ = QImage(1, 1, QImage::Format_RGB32);
  device_.setDotsPerMeterX(kDotsPerMeter96);
  device_.setDotsPerMeterY(kDotsPerMeter96);
  auto* layout = new LineBreakOnlyLayout(doc_.get());
  layout->setPaintDevice(&device_);
  doc_->setDocumentLayout(layout);  // owned by the document
  QFont base(QString::fromUtf16(kDefaultGuiFontFace));
  base.setPointSize(kDefaultTextPointSize);
  base.setStyleStrategy(QFont::NoAntialias);
  base.setKerning(false);
  doc_->setDefaultFont(base);
  QTextOption option = doc_->defaultTextOption();
  // A word wider than the line is broken inside rather than left to run past the wrap width.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTabStopDistance(kTabWidth);
  doc_->setDefaultTextOption(option);
  wrapWidth_ = width + kWrapSlack;
  return true;
}

bool LoadRtfFile(const std::u16string& path, QTextDocument& doc) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(plat::Utf16ToUtf8(path), bytes, kMaxRtfFileBytes)) return false;
  // Cleared only once the bytes are in memory, so a failed read leaves the old content in place.
  doc.clear();
  // A damaged file keeps what could be read of it.
  ReadRtf(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())), doc);
  return true;
}

bool TextLayoutHost::LoadRtfText(const std::u16string& path) { return LoadRtfFile(path, *doc_); }

void TextLayoutHost::SetPlainText(const std::u16string& text, const PlainTextFormat& format) {
  doc_->setPlainText(Normalised(text));
  QTextCursor cursor(doc_.get());
  cursor.select(QTextCursor::Document);

  QTextCharFormat chars;
  chars.setFontFamilies(QStringList{format.face});
  // A size that no font has leaves the document's default size.
  if (format.pointSize > 0) chars.setFontPointSize(std::min(format.pointSize, 32767));
  chars.setForeground(QColor::fromRgb(RgbFromColorRef(format.colour)));
  chars.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  chars.setFontItalic(format.italic);
  chars.setFontUnderline(format.underline);
  cursor.mergeCharFormat(chars);
  // The merge above formats the characters; this one sets the blocks' own character format, which
  // Next reads for a paragraph without text.
  cursor.mergeBlockCharFormat(chars);

  if (format.paragraph) {
    QTextBlockFormat para;
    // AlignAbsolute keeps left and right from being swapped in right-to-left paragraphs.
    para.setAlignment(format.alignment == 1   ? Qt::AlignRight | Qt::AlignAbsolute
                      : format.alignment == 2 ? Qt::AlignHCenter
                                              : Qt::AlignLeft | Qt::AlignAbsolute);
    // Spacing in twentieths of a line: 20 is single spacing.
    const long long twentieths = static_cast<long long>(format.lineSpacing) + 20;
    // Five percent to a twentieth: a lineSpacing of 10 makes 30 twentieths, or 150 percent, and
    // Next divides by 5 to get 30 back. Sums of zero or less are stored as 0. The addition is done
    // in long long so that a huge lineSpacing cannot overflow.
    para.setLineHeight(twentieths > 0 ? twentieths * 5.0 : 0.0, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(para);
  }
}

void TextLayoutHost::SetText(const QString& text) {
  QTextCursor cursor(doc_.get());
  // Taken while the cursor still stands at the start of the document, before the selection moves
  // it; insertText then replaces the selection.
  const QTextCharFormat format = cursor.charFormat();
  cursor.select(QTextCursor::Document);
  cursor.insertText(text, format);
}

TextSnapshot TextLayoutHost::Snapshot() {
  TextSnapshot snap;
  TextSnapshotReader(*this).ReadAll(snap);
  return snap;
}

// Changes the host's document, not just reads it. The merge can give the text new format indexes,
// so it has to happen before Format starts to cache by index.
TextSnapshotReader::TextSnapshotReader(TextLayoutHost& host) : host_(host) {
  QTextDocument& doc = host_.document();
  {
    // Lay out with the fonts the renderers draw with.
    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    QTextCharFormat led;
    led.setFontStyleStrategy(QFont::NoAntialias);
    led.setFontKerning(false);
    cursor.mergeCharFormat(led);
  }
  base_ = doc.defaultFont();
  block_ = doc.begin();
}

// Converts a document format on first use and returns its index in snap.formats. formatOf_
// remembers those indexes, so a reader must be given the same snapshot on each call, with its
// formats left in place.
int TextSnapshotReader::Format(TextSnapshot& snap, int docIndex, const QTextCharFormat& f) {
  auto it = formatOf_.find(docIndex);
  if (it != formatOf_.end()) return it->second;
  TextFormat t;
  const QStringList families = f.fontFamilies().toStringList();
  t.face = !families.isEmpty() ? families.first() : base_.family();
  t.charset = f.property(kRtfCharsetProperty).toInt();
  double twips;
  // A point size wins over a pixel size, and the default font serves when neither is set. 12
  // points are 240 twips; pixels go through 1440 twips to the inch.
  if (f.hasProperty(QTextFormat::FontPointSize))
    twips = f.fontPointSize() * 20.0;
  else if (f.hasProperty(QTextFormat::FontPixelSize))
    twips = f.intProperty(QTextFormat::FontPixelSize) * 1440.0 / kLogPixelsY;
  else
    twips = base_.pointSizeF() * 20.0;
  // Clamped before rounding so that the result fits an int.
  t.twips = static_cast<int>(std::lround(std::clamp(twips, -kMaxTwips, kMaxTwips)));
  t.bold = f.fontWeight() >= QFont::DemiBold;
  t.italic = f.fontItalic();
  t.underline = f.fontUnderline();
  t.spacing = f.intProperty(kRtfSpacingProperty);
  t.colour = f.foreground().style() != Qt::NoBrush ? ColorRefFromRgb(f.foreground().color().rgb()) : 0;
  snap.formats.push_back(t);
  formatOf_.emplace(docIndex, static_cast<int>(snap.formats.size() - 1));
  return static_cast<int>(snap.formats.size() - 1);
}

void TextSnapshotReader::ReadAll(TextSnapshot& snap) {
  while (Next(snap)) continue;
}

// Appends one paragraph with at least one character, its end mark, and at least one line, even
// when the paragraph is empty.
bool TextSnapshotReader::Next(TextSnapshot& snap) {
  if (!block_.isValid()) return false;
  const QTextBlock block = block_;
  block_ = block_.next();
  const QTextBlockFormat bf = block.blockFormat();
  TextParagraph para;
  const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
  para.alignment = (align & Qt::AlignRight) ? 1 : (align & Qt::AlignHCenter) ? 2 : 0;
  // 100 percent gives 20. Other kinds of line height leave spacing at -1.
  if (bf.lineHeightType() == QTextBlockFormat::ProportionalHeight)
    para.spacing = static_cast<int>(std::lround(std::clamp(bf.lineHeight() / 5.0, 0.0, kMaxSpacing)));
  snap.paragraphs.push_back(para);
  const int paragraph = static_cast<int>(snap.paragraphs.size() - 1);

  const int blockStart = static_cast<int>(snap.chars.size());
  int lastFormat = -1;
  for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    lastFormat = Format(snap, fragment.charFormatIndex(), fragment.charFormat());
    for (QChar ch : fragment.text()) {
      // Replaced one for one, never dropped: the positions QTextLayout reports below count the
      // block's characters and must match those in snap.chars.
      const char16_t c = (ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator) ? u'\r' : ch.unicode();
      snap.chars.push_back({c, lastFormat});
    }
  }
  // Measured before the end mark is appended, so that no line includes it.
  const int blockLength = static_cast<int>(snap.chars.size()) - blockStart;
  // The paragraph's end mark: an empty paragraph's own format.
  if (lastFormat < 0) lastFormat = Format(snap, block.charFormatIndex(), block.charFormat());
  snap.chars.push_back({u'\r', lastFormat});

  // Break the paragraph into lines at the wrap width.
  QTextLayout* layout = block.layout();
  if (layout) {
    layout->setTextOption(host_.document().defaultTextOption());
    layout->beginLayout();
    // createLine returns an invalid line once the text is used up. A line must have its width
    // before the next is created, since that decides where the next one starts.
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
      line.setLineWidth(host_.wrapWidth());
    layout->endLayout();
  }
  const int lineCount = layout ? layout->lineCount() : 0;
  for (int i = 0; i < lineCount; ++i) {
    const QTextLine line = layout->lineAt(i);
    // Positions are relative to the block. With blockStart 20 and ten characters broken after the
    // sixth, the lines start at 20 and 26 with lengths 6 and 4.
    const int start = std::clamp(line.textStart(), 0, blockLength);
    const int length = std::clamp(line.textLength(), 0, blockLength - start);
    snap.lines.push_back({blockStart + start, length, paragraph});
  }
  // Without any laid-out line the whole paragraph counts as one, so it still takes up room on the
  // pages.
  if (lineCount == 0) snap.lines.push_back({blockStart, blockLength, paragraph});
  return true;
}

}  // namespace common
