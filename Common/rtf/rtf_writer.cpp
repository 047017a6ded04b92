// RTF writer: a font table of (family, charset) pairs, a colour table, then
// one \pard paragraph per block whose runs carry only the format changes.
// Text outside ASCII is written as \uN with a '?' fallback.
#include <QColor>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFragment>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Common/rtf/rtf.h"
#include "Common/rtf/rtf_codepage.h"
#include "platform/codepage.h"

namespace common {
namespace {

// Half-points, as \fs counts them: 24 is 12 points, the size a reader of RTF assumes until it
// meets an \fs.
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276;

// font and color are indexes into the tables that Run writes before the body. The defaults equal a
// reader's state right after the header, so cur_ can start from them and Switch writes nothing for
// a run that matches.
struct RunFormat {
  int font = 0;
  int halfPoints = kDefaultHalfPoints;
  int color = 0;  // 0: automatic
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int spacing = 0;  // twips
};

// Clamps as well as rounds. The lower bound is INT32_MIN + 1 so that a result can be negated, as
// Paragraph does, without overflow.
int RoundToInt(double v) {
  return static_cast<int>(std::clamp(std::lround(v), static_cast<long>(INT32_MIN + 1), static_cast<long>(INT32_MAX)));
}

// Used once for one document: Run appends to out_ and never resets the tables or cur_. The
// document is held by reference and must outlive the writer.
class Writer {
 public:
  explicit Writer(const QTextDocument& doc) : doc_(doc) {
    const QFont base = doc.defaultFont();
    defaultFamily_ = base.family();
    // pointSizeF is -1 for a font sized in pixels; the default of 24 half-points then stays. A
    // 10-point font gives 20.
    if (base.pointSizeF() > 0) defaultHalfPoints_ = std::clamp(RoundToInt(base.pointSizeF() * 2), 1, kMaxHalfPoints);
    // A name such as CP1252 yields 1252. A name of another shape leaves ansiNumber_ empty, and the
    // header then carries no \ansicpg.
    const std::string ansi = plat::AnsiCodePage();
    if (ansi.size() > 2 && ansi.compare(0, 2, "CP") == 0 &&
        std::all_of(ansi.begin() + 2, ansi.end(), [](char c) { return c >= '0' && c <= '9'; }))
      ansiNumber_ = ansi.substr(2);
  }

  // Walks the document twice because the tables stand before the text that refers to them. The
  // first walk calls Format just to fill fonts_, colors_ and formats_. The second finds the same
  // format indexes already cached, so no font or colour can be added after the tables are written.
  QByteArray Run() {
    // The tables first: every format of the document, blocks' own included.
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
      Format(block.charFormatIndex(), block.charFormat());
      for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid()) Format(it.fragment().charFormatIndex(), it.fragment().charFormat());
    }
    if (fonts_.empty()) FontIndex(defaultFamily_, 0);

    out_.reserve(4096 + doc_.characterCount() * 2);
    out_.append("{\\rtf1\\ansi");
    if (!ansiNumber_.empty()) out_.append("\\ansicpg").append(ansiNumber_.c_str());
    out_.append("\\deff0\n{\\fonttbl");
    for (size_t k = 0; k < fonts_.size(); ++k) {
      out_.append("{\\f").append(QByteArray::number(static_cast<qsizetype>(k)));
      out_.append("\\fnil\\fcharset").append(QByteArray::number(fonts_[k].second)).append(' ');
      FontName(fonts_[k].first, fonts_[k].second);
      out_.append(";}");
    }
    // The lone semicolon is an empty entry 0, the automatic colour, so the first entry of colors_
    // is number 1, as ColorIndex counts.
    out_.append("}\n{\\colortbl ;");
    for (const QColor& c : colors_) {
      out_.append("\\red").append(QByteArray::number(c.red()));
      out_.append("\\green").append(QByteArray::number(c.green()));
      out_.append("\\blue").append(QByteArray::number(c.blue())).append(';');
    }
    out_.append("}\n\\uc1");

    // \pard resets paragraph properties but not character ones. Paragraph therefore writes just
    // what departs from the defaults, while cur_ carries over from one block to the next.
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
      out_.append("\\pard");
      delimit_ = true;
      Paragraph(block.blockFormat());
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid()) continue;
        Switch(Format(frag.charFormatIndex(), frag.charFormat()));
        Text(frag.text());
      }
      // The paragraph mark takes the block's own character format, which is how an empty paragraph
      // keeps its font and height.
      Switch(Format(block.charFormatIndex(), block.charFormat()));
      out_.append("\\par\n");
      delimit_ = false;
    }
    out_.append("}\n");
    return out_;
  }

 private:
  // ---- tables ----

  const RunFormat& Format(int index, const QTextCharFormat& f) {
    // The returned reference points into formats_; an unordered_map keeps its elements in place
    // when it grows, so later insertions do not invalidate it.
    auto it = formats_.find(index);
    if (it != formats_.end()) return it->second;
    RunFormat r;
    QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    QString family = families.isEmpty() ? f.property(QTextFormat::FontFamily).toString() : families.first();
    if (family.isEmpty()) family = defaultFamily_;
    r.font = FontIndex(family, std::clamp(f.intProperty(kRtfCharsetProperty), 0, 255));
    const double points = f.fontPointSize();
    // fontPointSize is 0 when the format sets no point size, and the document's default is used.
    // 12.5 points become 25 half-points.
    r.halfPoints = points > 0 ? std::clamp(RoundToInt(points * 2), 1, kMaxHalfPoints) : defaultHalfPoints_;
    r.bold = f.fontWeight() >= QFont::DemiBold;
    r.italic = f.fontItalic();
    r.underline = f.fontUnderline();
    r.spacing = f.intProperty(kRtfSpacingProperty);
    // Without a foreground of its own a run keeps colour 0, automatic, instead of being fixed to
    // black.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
      r.color = ColorIndex(f.foreground().color());
    return formats_.emplace(index, r).first->second;
  }

  // The index is the position in fonts_ and so the N of \fN. One family in two charsets takes two
  // entries.
  int FontIndex(const QString& family, int charset) {
    const auto key = std::make_pair(family, charset);
    const auto it = fontIndex_.find(key);
    if (it != fontIndex_.end()) return it->second;
    const int index = static_cast<int>(fonts_.size());
    fonts_.push_back(key);
    fontIndex_.emplace(key, index);
    return index;
  }

  int ColorIndex(const QColor& color) {
    // Alpha is masked off, so colours that differ only in transparency share an entry.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    const auto it = colorIndex_.find(rgb);
    if (it != colorIndex_.end()) return it->second;
    colors_.push_back(QColor(rgb));
    const int index = static_cast<int>(colors_.size());  // index 0 is the automatic colour
    colorIndex_.emplace(rgb, index);
    return index;
  }

  // A face name in its font's code page when it converts both ways,
  // otherwise as \uN escapes.
  void FontName(const QString& name, int charset) {
    std::string cp = rtf::CodePageForCharset(charset);
    if (cp.empty()) cp = plat::AnsiCodePage();
    const std::u16string wide = name.toStdU16String();
    const std::string bytes = plat::FromUtf16(wide, cp);
    // Conversion can lose characters, so the bytes are used only if they turn back into the same
    // name.
    if (plat::ToUtf16(bytes, cp) == wide) {
      for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // A semicolon would end the table entry early, and the other three are RTF syntax. The
        // test is made byte by byte because the second byte of a double-byte character can have
        // the value of a backslash or brace.
        if (u < 0x20 || u >= 0x80 || b == '\\' || b == '{' || b == '}' || b == ';') {
          Hex(u);
        } else {
          out_.append(b);
        }
      }
      return;
    }
    for (QChar c : name) {
      const char16_t u = c.unicode();
      if (u >= 0x20 && u < 0x80 && u != '\\' && u != '{' && u != '}' && u != ';') {
        out_.append(static_cast<char>(u));
      } else {
        Unicode(u);
      }
    }
  }

  // ---- body ----

  void Paragraph(const QTextBlockFormat& f) {
    // Left alignment matches no branch and writes nothing, since \pard has already set it.
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align == Qt::AlignJustify) {
      Word("\\qj");
    } else if (align & Qt::AlignHCenter) {
      Word("\\qc");
    } else if (align & Qt::AlignRight) {
      Word("\\qr");
    }
    const double height = f.lineHeight();
    int spacing = 0;
    bool multiple = false;
    switch (f.lineHeightType()) {
      case QTextBlockFormat::ProportionalHeight:
        if (height > 0 && height != 100) {
          // With \slmult1 the value counts 240ths of a line, so 100 percent is 240 and 150 percent
          // gives \sl360.
          spacing = RoundToInt(height * 2.4);
          multiple = true;
        }
        break;
      case QTextBlockFormat::FixedHeight:
        // A negative \sl means an exact height and a positive one a minimum, in twips: a fixed
        // height of 12 gives \sl-240.
        if (height > 0) spacing = -RoundToInt(height * 20);
        break;
      case QTextBlockFormat::MinimumHeight:
        if (height > 0) spacing = RoundToInt(height * 20);
        break;
      default:
        break;
    }
    if (spacing != 0) {
      Word("\\sl", spacing);
      Word(multiple ? "\\slmult1" : "\\slmult0");
    }
  }

  // Writes the difference between cur_ and f, switching properties off as well as on: plain text
  // after bold gets \b0. cur_ must match what a reader has in force, so character formatting
  // should be written nowhere else.
  void Switch(const RunFormat& f) {
    if (f.font != cur_.font) Word("\\f", f.font);
    if (f.halfPoints != cur_.halfPoints) Word("\\fs", f.halfPoints);
    if (f.color != cur_.color) Word("\\cf", f.color);
    if (f.bold != cur_.bold) Word(f.bold ? "\\b" : "\\b0");
    if (f.italic != cur_.italic) Word(f.italic ? "\\i" : "\\i0");
    if (f.underline != cur_.underline) Word(f.underline ? "\\ul" : "\\ulnone");
    if (f.spacing != cur_.spacing) Word("\\expndtw", f.spacing);
    cur_ = f;
  }

  void Text(const QString& text) {
    for (QChar qc : text) {
      const char16_t c = qc.unicode();
      switch (c) {
        // A control symbol, unlike a control word, takes no delimiter; a space after it would show
        // as text, hence delimit_ is cleared.
        case u'\\': case u'{': case u'}':
          out_.append('\\').append(static_cast<char>(c));
          delimit_ = false;
          break;
        case u'\t': Word("\\tab"); break;
        case QChar::LineSeparator: Word("\\line"); break;
        case QChar::Nbsp: out_.append("\\~"); delimit_ = false; break;
        case QChar::SoftHyphen: out_.append("\\-"); delimit_ = false; break;
        case 0x2011: out_.append("\\_"); delimit_ = false; break;
        case QChar::ObjectReplacementCharacter: case 0xFDD0: case 0xFDD1: break;  // objects and frames
        default:
          if (c >= 0x20 && c < 0x80) {
            // This space ends the control word and is swallowed by the reader. Without it \b
            // followed by "old" would read as \bold; text that itself starts with a space gets
            // two.
            if (delimit_) out_.append(' ');
            out_.append(static_cast<char>(c));
            delimit_ = false;
          } else {
            Unicode(c);
          }
      }
    }
  }

  void Word(const char* word) {
    out_.append(word);
    delimit_ = true;
  }

  void Word(const char* word, int value) {
    out_.append(word).append(QByteArray::number(value));
    delimit_ = true;
  }

  void Unicode(char16_t c) {
    out_.append("\\u").append(QByteArray::number(static_cast<int16_t>(c))).append('?');
    delimit_ = false;
  }

  void Hex(unsigned char b) {
    static const char kDigits[] = "0123456789abcdef";
    out_.append("\\'").append(kDigits[b >> 4]).append(kDigits[b & 15]);
  }

  const QTextDocument& doc_;
  QString defaultFamily_;
  int defaultHalfPoints_ = kDefaultHalfPoints;
  std::string ansiNumber_;

  std::unordered_map<int, RunFormat> formats_;  // by the document's format index
  std::vector<std::pair<QString, int>> fonts_;
  std::map<std::pair<QString, int>, int> fontIndex_;
  std::vector<QColor> colors_;
  std::unordered_map<QRgb, int> colorIndex_;

  QByteArray out_;
  RunFormat cur_;         // the format in force in the output
  bool delimit_ = false;  // the last thing written was a control word
};

}  // namespace

QByteArray WriteRtf(const QTextDocument& doc) { return Writer(doc).Run(); }

}  // namespace common
