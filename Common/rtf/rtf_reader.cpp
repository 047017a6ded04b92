// RTF reader: one pass over the bytes, a stack of group states, text
// collected into runs of one format and inserted through a QTextCursor.
// Everything is bounded by the input: the group depth, the font and colour
// tables, and no step rescans what it has already read.
#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Common/rtf/rtf.h"
#include "Common/rtf/rtf_codepage.h"
#include "platform/codepage.h"

namespace common {
namespace {

constexpr size_t kMaxGroupDepth = 256;   // deeper groups are skipped whole
// Once this many fonts are stored, entries with new numbers are dropped, but an entry that
// redefines a stored number is still taken.
constexpr size_t kMaxFonts = 4096;
constexpr size_t kMaxColors = 4096;
constexpr int kMaxFontNameLength = 256;
// 24 half-points are 12 points, the size of text before any \fs, after \plain and after an \fs
// without a positive value.
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxFallbackCount = 32767;

// Where the text of a group goes.
enum class Dest : uint8_t { kBody, kFontTable, kColorTable, kSkip };

// Scripts whose text may take an associated font of its own.
enum Script : uint8_t { kLatin, kEastAsian, kComplex };

// Largest character spacing taken from \expndtw (far wider than any screen).
constexpr int kMaxSpacingTwips = 1 << 20;

// One character format as the control words build it. The comparison covers each field, so text
// whose formats differ in a single one goes into separate runs; Effective clears the associated
// fields first so that they don't split runs needlessly.
struct CharState {
  int font = -1;  // \f number; -1 is the document's default font (\deff)
  int halfPoints = kDefaultHalfPoints;
  int color = 0;  // colour-table index; 0 is the automatic colour
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int spacing = 0;  // \expndtw, twips
  // Associated fonts and sizes (\af, \afs) of East Asian text (after \dbch)
  // and of right-to-left text (after \rtlch); -1 and 0 when none is given.
  Script kind = kLatin;
  int eastAsianFont = -1;
  int eastAsianHalfPoints = 0;
  int complexFont = -1;
  int complexHalfPoints = 0;
  bool operator==(const CharState&) const = default;
};

// The script of a UTF-16 unit: Han, kana, Hangul, CJK symbols and full-width
// forms are East Asian; Hebrew, Arabic and their neighbours are complex.
Script ScriptOf(char16_t c) {
  // A character beyond the BMP is judged by its high surrogate alone: U+20000 is D840 DC00, so
  // D840 makes it East Asian. BodyPlain never passes a low surrogate here.
  if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
      (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
      (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0xD840 && c <= 0xD87F))  // the last: ideographs beyond the BMP
    return kEastAsian;
  if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE)) return kComplex;
  return kLatin;
}

// Paragraph settings only collect here while text is read; ApplyParagraph puts them on the block
// when its paragraph mark comes.
struct ParaState {
  Qt::Alignment align = Qt::AlignLeft;
  int spacing = 0;        // \sl in twips; 0 is single spacing
  bool multiple = false;  // \slmult1: spacing in 240ths of a line
};

// What a closing brace restores. The font and colour tables, the document code page and the
// default font are kept in Reader instead, because they must outlive the group that sets them.
struct GroupState {
  CharState chr;
  ParaState para;
  Dest dest = Dest::kBody;
  int fallbackCount = 1;  // \uc
};

// hasCharset tells a missing \fcharset from \fcharset0: the first leaves the text in the
// document's code page, the second selects CP1252.
struct FontEntry {
  QString name;
  int charset = 0;
  bool hasCharset = false;
  int codePageNumber = 0;  // \cpg
};

// The action of a control word. Words with the same effect share one value, so a synonym needs
// only a table entry and no new case in Word.
enum class Kw : uint8_t {
  kSkipDest, kFontTable, kColorTable,
  kAnsiCpg, kMac, kPc, kPca, kDeff,
  kFont, kCharset, kCodePage, kRed, kGreen, kBlue,
  kFontSize, kColor, kBold, kItalic, kUnderline, kUnderlineNone, kSpacingTwips, kSpacingQuarters, kPlain,
  kPard, kLeft, kRight, kCenter, kJustify, kLineSpacing, kLineMultiple,
  kPar, kLine, kTab, kUnicode, kFallbackCount, kBin, kChar,
  kLatinText, kEastAsianText, kComplexText, kAssocFont, kAssocSize,
};

struct KwInfo {
  Kw kw;
  char16_t ch = 0;  // kChar: the character the word stands for
};

// The table is built on the first call and never freed. Its keys are views of string literals, so
// they stay valid, and a word can be looked up straight from the input without copying it.
const std::unordered_map<std::string_view, KwInfo>& Keywords() {
  static const auto* table = [] {
    auto* t = new std::unordered_map<std::string_view, KwInfo>{
        {"fonttbl", {Kw::kFontTable}}, {"colortbl", {Kw::kColorTable}},
        {"ansicpg", {Kw::kAnsiCpg}}, {"mac", {Kw::kMac}}, {"pc", {Kw::kPc}}, {"pca", {Kw::kPca}},
        {"deff", {Kw::kDeff}}, {"f", {Kw::kFont}}, {"fcharset", {Kw::kCharset}}, {"cpg", {Kw::kCodePage}},
        {"red", {Kw::kRed}}, {"green", {Kw::kGreen}}, {"blue", {Kw::kBlue}},
        {"fs", {Kw::kFontSize}}, {"cf", {Kw::kColor}}, {"b", {Kw::kBold}}, {"i", {Kw::kItalic}},
        {"ulnone", {Kw::kUnderlineNone}}, {"expndtw", {Kw::kSpacingTwips}}, {"expnd", {Kw::kSpacingQuarters}},
        {"plain", {Kw::kPlain}}, {"pard", {Kw::kPard}},
        {"ql", {Kw::kLeft}}, {"qr", {Kw::kRight}}, {"qc", {Kw::kCenter}}, {"qj", {Kw::kJustify}},
        {"qd", {Kw::kJustify}}, {"sl", {Kw::kLineSpacing}}, {"slmult", {Kw::kLineMultiple}},
        {"par", {Kw::kPar}}, {"sect", {Kw::kPar}}, {"page", {Kw::kPar}}, {"row", {Kw::kPar}},
        {"nestrow", {Kw::kPar}}, {"line", {Kw::kLine}}, {"tab", {Kw::kTab}}, {"cell", {Kw::kTab}},
        {"nestcell", {Kw::kTab}}, {"u", {Kw::kUnicode}}, {"uc", {Kw::kFallbackCount}}, {"bin", {Kw::kBin}},
        {"emdash", {Kw::kChar, 0x2014}}, {"endash", {Kw::kChar, 0x2013}}, {"emspace", {Kw::kChar, 0x2003}},
        {"enspace", {Kw::kChar, 0x2002}}, {"qmspace", {Kw::kChar, 0x2005}}, {"bullet", {Kw::kChar, 0x2022}},
        {"lquote", {Kw::kChar, 0x2018}}, {"rquote", {Kw::kChar, 0x2019}}, {"ldblquote", {Kw::kChar, 0x201C}},
        {"rdblquote", {Kw::kChar, 0x201D}}, {"zwj", {Kw::kChar, 0x200D}}, {"zwnj", {Kw::kChar, 0x200C}},
        {"ltrmark", {Kw::kChar, 0x200E}}, {"rtlmark", {Kw::kChar, 0x200F}},
        {"loch", {Kw::kLatinText}}, {"hich", {Kw::kLatinText}}, {"ltrch", {Kw::kLatinText}},
        {"dbch", {Kw::kEastAsianText}}, {"rtlch", {Kw::kComplexText}}, {"af", {Kw::kAssocFont}},
        {"afs", {Kw::kAssocSize}},
    };
    // Every underline style counts as underlined (\ulc is the underline colour).
    for (std::string_view w : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                               "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
                               "ulwave"})
      t->emplace(w, KwInfo{Kw::kUnderline});
    // Destinations whose content is not text of the document.
    for (std::string_view w :
         {"stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
          "footerr", "footerf", "footnote", "annotation", "listtable", "listoverridetable", "revtbl", "rsidtbl",
          "filetbl", "xe", "tc", "txe", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "fldinst",
          "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "pgdsctbl", "generator",
          "shpinst", "private", "nonesttables", "template", "background", "pn", "listpicture", "bkmkstart",
          "bkmkend", "atnid", "atnauthor", "do", "userprops", "docvar", "mmathPr"})
      t->emplace(w, KwInfo{Kw::kSkipDest});
    return t;
  }();
  return *table;
}

// Lets FlushBytes skip the code-page conversion for the common case of plain ASCII text.
bool IsAscii(const std::string& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Needs a character that IsHex accepts. Setting bit 0x20 turns upper case into lower case: 'B'
// becomes 'b', and 'b' - 'a' + 10 is 11.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Text passes through two buffers. Raw bytes gather in bytes_ until FlushBytes decodes them, which
// has to happen before the font or destination changes; Body then splits them at paragraph marks,
// BodyPlain by script, and Append joins pieces of equal format in run_, which FlushRun inserts. A
// run carries its own format, so it may outlast the group it came from. One Reader serves one Run.
class Reader {
 public:
  // Keeps a pointer into data, which must outlive the reader. The system's ANSI code page holds
  // until the document names its own.
  Reader(const QByteArray& data, QTextDocument& doc)
      : p_(data.constData()), n_(static_cast<size_t>(data.size())), cursor_(&doc),
        docCodePage_(plat::AnsiCodePage()) {}

  // Reads from the opening brace at pos to the brace that closes it, or to
  // the end of the data.
  void Run(size_t pos) {
    // The outermost brace is stepped over and not pushed, so a closing brace that finds the stack
    // empty is the one that ends the document.
    i_ = pos + 1;
    // One edit block around all the insertions lets the document handle them as a single change at
    // the end.
    cursor_.beginEditBlock();
    while (i_ < n_) {
      const char c = p_[i_];
      if (c == '{') {
        ++i_;
        OpenGroup();
      } else if (c == '}') {
        ++i_;
        // Whatever follows the outermost closing brace is ignored.
        if (!CloseGroup()) break;
      } else if (c == '\\') {
        ControlSequence();
      } else if (c == '\r' || c == '\n') {
        ++i_;
      } else {
        size_t j = i_;
        while (j < n_ && p_[j] != '{' && p_[j] != '}' && p_[j] != '\\' && p_[j] != '\r' && p_[j] != '\n') ++j;
        if (overflow_ == 0) Text(p_ + i_, j - i_);
        i_ = j;
      }
    }
    // The order matters: bytes become part of the run, the run goes into the block, and then the
    // block gets its format. With needBlock_ set, the last \par has already formatted its block,
    // and applying the present state again would overwrite that.
    FlushBytes();
    FlushRun();
    if (!needBlock_) ApplyParagraph();
    cursor_.endEditBlock();
  }

 private:
  // ---- groups ----

  void OpenGroup() {
    fallbackLeft_ = 0;
    // Groups beyond the limit are only counted, so that each closing brace can be matched. Until
    // the count is back to 0, their text and words have no effect and state_ stays that of the
    // last group pushed.
    if (overflow_ > 0 || stack_.size() >= kMaxGroupDepth) {
      ++overflow_;
      return;
    }
    FlushBytes();
    stack_.push_back(state_);
  }

  // False when the outermost group closed.
  bool CloseGroup() {
    fallbackLeft_ = 0;
    if (overflow_ > 0) {
      --overflow_;
      return true;
    }
    // Pending bytes must be decoded while state_ still holds this group's font and destination.
    FlushBytes();
    // Stores a font entry whose closing semicolon is missing.
    if (state_.dest == Dest::kFontTable) CommitFont();
    // state_ is left as it is here, so Run can still format the last paragraph with the settings
    // of the outermost group.
    if (stack_.empty()) return false;
    state_ = stack_.back();
    stack_.pop_back();
    return true;
  }

  // ---- tokens ----

  void ControlSequence() {
    // A lone backslash at the end of the data ends the reading.
    if (i_ + 1 >= n_) {
      i_ = n_;
      return;
    }
    const char c = p_[i_ + 1];
    if (!IsLetter(c)) {
      i_ += 2;
      Symbol(c);
      return;
    }
    size_t j = i_ + 1;
    while (j < n_ && IsLetter(p_[j])) ++j;
    const std::string_view word(p_ + i_ + 1, j - i_ - 1);
    bool negative = false;
    // A minus sign belongs to the word only if a digit follows; in "\b-x" the word is "b" and "-x"
    // is text.
    if (j + 1 < n_ && p_[j] == '-' && IsDigit(p_[j + 1])) {
      negative = true;
      ++j;
    }
    bool hasParam = false;
    int64_t value = 0;
    while (j < n_ && IsDigit(p_[j])) {
      hasParam = true;
      // Long numbers stop at INT32_MAX while their digits are still consumed, so neither the sum
      // nor the later negation can overflow.
      value = std::min<int64_t>(value * 10 + (p_[j] - '0'), INT32_MAX);
      ++j;
    }
    // One space after a control word is its delimiter and is swallowed; a second one is text.
    if (j < n_ && p_[j] == ' ') ++j;
    i_ = j;
    const int param = static_cast<int>(negative ? -value : value);
    // This comes before the overflow and fallback checks because the raw bytes may contain braces
    // and backslashes, which would upset the group count if they were read as RTF.
    if (word == "bin") {
      // Binary data is never text; skip it whatever the destination.
      const size_t count = hasParam && param > 0 ? static_cast<size_t>(param) : 0;
      // A count larger than the rest of the data stops at its end.
      i_ += std::min(count, n_ - i_);
      if (fallbackLeft_ > 0) --fallbackLeft_;
      return;
    }
    if (overflow_ > 0) return;
    if (fallbackLeft_ > 0) {
      --fallbackLeft_;
      return;
    }
    // The word may change the font and with it the code page, so the bytes before it are decoded
    // first.
    FlushBytes();
    const auto& table = Keywords();
    const auto it = table.find(word);
    if (it != table.end()) Word(it->second, hasParam, param);
  }

  // Handles a backslash followed by a non-letter. i_ is already past that character, so only \'hh
  // has more input to consume.
  void Symbol(char c) {
    if (c == '\'') {
      int value = 0;
      int digits = 0;
      while (digits < 2 && i_ < n_ && IsHex(p_[i_])) {
        value = value * 16 + HexValue(p_[i_]);
        ++i_;
        ++digits;
      }
      if (overflow_ > 0 || digits < 2) return;  // a broken escape is no character
      if (fallbackLeft_ > 0) {
        --fallbackLeft_;
        return;
      }
      const char byte = static_cast<char>(value);
      // The byte is stored undecoded, without a flush, so that the two halves of a double-byte
      // character written as two escapes are decoded together. \'e9 gives 14 × 16 + 9 = 233.
      if (state_.dest == Dest::kBody || (state_.dest == Dest::kFontTable && fontOpen_)) bytes_.push_back(byte);
      return;
    }
    if (overflow_ > 0) return;
    // With a CR LF pair the CR makes the break and Run then ignores the LF, so the pair counts
    // once.
    if (c == '\r' || c == '\n') {  // a backslash before a line end is \par
      if (fallbackLeft_ > 0) {
        --fallbackLeft_;
        return;
      }
      FlushBytes();
      if (state_.dest == Dest::kBody) ParagraphBreak();
      return;
    }
    if (fallbackLeft_ > 0) {
      --fallbackLeft_;
      return;
    }
    switch (c) {
      case '\\': case '{': case '}':
        Text(&c, 1);
        break;
      // The rest of the group is skipped unless a \fonttbl or \colortbl after the star sets a
      // destination again. The closing brace restores the outer one.
      case '*':
        FlushBytes();
        state_.dest = Dest::kSkip;
        break;
      case '~': Char(0x00A0); break;
      case '-': Char(0x00AD); break;
      case '_': Char(0x2011); break;
      case '\t': Char(u'\t'); break;
      default: break;  // \| \: and the rest mean nothing here
    }
  }

  void Word(const KwInfo& info, bool hasParam, int param) {
    CharState& chr = state_.chr;
    ParaState& para = state_.para;
    // A switch without a number is on: \b and \b1 set bold, \b0 clears it.
    const bool on = !hasParam || param != 0;
    switch (info.kw) {
      case Kw::kSkipDest: state_.dest = Dest::kSkip; break;
      case Kw::kFontTable:
        state_.dest = Dest::kFontTable;
        // Text before the first \f of the table belongs to no entry and is ignored.
        fontOpen_ = false;
        break;
      case Kw::kColorTable:
        state_.dest = Dest::kColorTable;
        colors_.clear();
        color_ = {};
        break;
      case Kw::kAnsiCpg:
        if (hasParam && param > 0) docCodePage_ = rtf::CodePageForNumber(param);
        break;
      case Kw::kMac: docCodePage_ = "MACINTOSH"; break;
      case Kw::kPc: docCodePage_ = "CP437"; break;
      case Kw::kPca: docCodePage_ = "CP850"; break;
      // Only the number is kept, and FindFont looks it up when needed, so \deff may come before
      // the font table.
      case Kw::kDeff: defaultFont_ = param; break;
      case Kw::kFont:
        if (state_.dest == Dest::kFontTable) {
          // Stores the entry before this one if no semicolon or brace has done so.
          CommitFont();
          font_ = FontEntry{};
          fontNumber_ = param;
          fontOpen_ = true;
        } else {
          chr.font = param;
          // After \dbch a plain \f also sets the East Asian font, so Han text keeps it when a
          // later \loch and \f change the ordinary font.
          if (chr.kind == kEastAsian) chr.eastAsianFont = param;
        }
        break;
      case Kw::kCharset:
        if (fontOpen_) {
          font_.charset = std::clamp(param, 0, 255);
          font_.hasCharset = true;
        }
        break;
      case Kw::kCodePage:
        if (fontOpen_) font_.codePageNumber = std::max(param, 0);
        break;
      case Kw::kRed: case Kw::kGreen: case Kw::kBlue:
        if (state_.dest == Dest::kColorTable) {
          const int v = std::clamp(param, 0, 255);
          if (info.kw == Kw::kRed) color_.red = v;
          if (info.kw == Kw::kGreen) color_.green = v;
          if (info.kw == Kw::kBlue) color_.blue = v;
          // Marks the colour as explicit, so that an entry with \red0 alone is black while an
          // empty entry is the automatic colour.
          color_.given = true;
        }
        break;
      case Kw::kFontSize:
        chr.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : kDefaultHalfPoints;
        if (chr.kind == kEastAsian) chr.eastAsianHalfPoints = chr.halfPoints;
        break;
      case Kw::kLatinText: chr.kind = kLatin; break;
      case Kw::kEastAsianText: chr.kind = kEastAsian; break;
      case Kw::kComplexText: chr.kind = kComplex; break;
      case Kw::kAssocFont:
        if (chr.kind == kEastAsian) chr.eastAsianFont = param;
        if (chr.kind == kComplex) chr.complexFont = param;
        break;
      case Kw::kAssocSize: {
        // 0 stands for no associated size, and the text then keeps the size from \fs.
        const int size = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : 0;
        if (chr.kind == kEastAsian) chr.eastAsianHalfPoints = size;
        if (chr.kind == kComplex) chr.complexHalfPoints = size;
        break;
      }
      case Kw::kColor: chr.color = std::max(param, 0); break;
      case Kw::kBold: chr.bold = on; break;
      case Kw::kItalic: chr.italic = on; break;
      case Kw::kUnderline: chr.underline = on; break;
      case Kw::kUnderlineNone: chr.underline = false; break;
      case Kw::kSpacingTwips: chr.spacing = std::clamp(param, -kMaxSpacingTwips, kMaxSpacingTwips); break;
      // Older writers give the spacing in quarter points only (5 twips each);
      // newer ones write \expndtw after it, which then wins.
      case Kw::kSpacingQuarters:
        // Clamping before the multiplication keeps the product in range. \expnd4 is one point: 4 ×
        // 5 = 20 twips.
        chr.spacing = std::clamp(param, -kMaxSpacingTwips / 5, kMaxSpacingTwips / 5) * 5;
        break;
      // This also drops the associated fonts and sizes and the script, and returns to the default
      // font.
      case Kw::kPlain: chr = CharState{}; break;
      case Kw::kPard: para = ParaState{}; break;
      case Kw::kLeft: para.align = Qt::AlignLeft; break;
      case Kw::kRight: para.align = Qt::AlignRight; break;
      case Kw::kCenter: para.align = Qt::AlignHCenter; break;
      case Kw::kJustify: para.align = Qt::AlignJustify; break;
      case Kw::kLineSpacing: para.spacing = param; break;
      case Kw::kLineMultiple: para.multiple = on; break;
      case Kw::kPar:
        if (state_.dest == Dest::kBody) ParagraphBreak();
        break;
      case Kw::kLine: Char(QChar::LineSeparator); break;
      case Kw::kTab: Char(u'\t'); break;
      case Kw::kChar: Char(info.ch); break;
      case Kw::kFallbackCount: state_.fallbackCount = std::clamp(param, 0, kMaxFallbackCount); break;
      case Kw::kUnicode: Unicode(param); break;
      case Kw::kBin: break;  // handled before the table
    }
  }

  void Unicode(int param) {
    int64_t cp = param;
    if (cp < 0) cp += 65536;
    if (cp < 0 || cp > 0x10FFFF) cp = 0xFFFD;
    if (cp > 0xFFFF) {
      const char32_t c = static_cast<char32_t>(cp);
      Chars(QString::fromUcs4(&c, 1));
    } else {
      Char(static_cast<char16_t>(cp));
    }
    fallbackLeft_ = state_.fallbackCount;
  }

  // ---- text ----

  void Text(const char* s, size_t len) {
    const size_t skip = std::min<size_t>(static_cast<size_t>(fallbackLeft_), len);
    fallbackLeft_ -= static_cast<int>(skip);
    s += skip;
    len -= skip;
    if (len == 0) return;
    switch (state_.dest) {
      case Dest::kBody:
        bytes_.append(s, len);
        break;
      case Dest::kFontTable:
        for (size_t k = 0; k < len; ++k) {
          if (s[k] == ';') {
            // CommitFont decodes the name gathered so far and closes the entry, so text up to the
            // next \f is dropped.
            CommitFont();
          } else if (fontOpen_) {
            bytes_.push_back(s[k]);
          }
        }
        break;
      case Dest::kColorTable:
        for (size_t k = 0; k < len; ++k)
          if (s[k] == ';') CommitColor();
        break;
      case Dest::kSkip:
        break;
    }
  }

  void Char(char16_t c) { Chars(QString(QChar(c))); }

  void Chars(const QString& s) {
    // Symbols such as \~ arrive here with bytes still pending; flushing those first keeps the text
    // in order.
    FlushBytes();
    if (state_.dest == Dest::kBody) {
      Body(s);
    } else if (state_.dest == Dest::kFontTable && fontOpen_) {
      FontName(s);
    }
  }

  // Decodes the pending bytes in the code page of their destination.
  void FlushBytes() {
    if (bytes_.empty()) return;
    QString text;
    if (IsAscii(bytes_)) {
      text = QString::fromLatin1(bytes_.data(), static_cast<qsizetype>(bytes_.size()));
    } else {
      // A font's name is decoded with the character set of the entry being read, body text with
      // that of its font. Without any matching or default font the document's code page applies.
      const FontEntry* font = state_.dest == Dest::kFontTable ? &font_ : FindFont(BytesFont());
      text = QString::fromStdU16String(plat::ToUtf16(bytes_, font ? EntryCodePage(*font) : docCodePage_));
    }
    bytes_.clear();
    if (state_.dest == Dest::kFontTable) {
      FontName(text);
    } else if (state_.dest == Dest::kBody) {
      Body(text);
    }
  }

  // \cpg goes before \fcharset, and the document's code page fills in when neither gives a name.
  // Charset 204 gives CP1251; charset 1 gives an empty name and so the document's code page.
  std::string EntryCodePage(const FontEntry& f) const {
    std::string cp;
    if (f.codePageNumber > 0) {
      cp = rtf::CodePageForNumber(f.codePageNumber);
    } else if (f.hasCharset) {
      cp = rtf::CodePageForCharset(f.charset);
    }
    return cp.empty() ? docCodePage_ : cp;
  }

  // Body text; paragraph marks and frame markers inside it never reach the
  // cursor as such (they would split blocks behind the reader's back).
  void Body(const QString& s) {
    qsizetype start = 0;
    for (qsizetype k = 0; k < s.size(); ++k) {
      const char16_t c = s[k].unicode();
      const bool paragraph = c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator;
      const bool drop = c == 0 || c == 0xFDD0 || c == 0xFDD1;  // frame markers of QTextDocument
      if (!paragraph && !drop) continue;
      // The text before the mark is handed on first, so that it lands in the paragraph that the
      // mark ends.
      BodyPlain(QStringView(s).mid(start, k - start));
      if (paragraph) ParagraphBreak();
      start = k + 1;
    }
    BodyPlain(QStringView(s).mid(start));
  }

  // The font whose code page \'hh bytes are in: the associated font of the
  // script the text was declared as, if it has one.
  int BytesFont() const {
    const CharState& c = state_.chr;
    if (c.kind == kEastAsian && c.eastAsianFont >= 0) return c.eastAsianFont;
    if (c.kind == kComplex && c.complexFont >= 0) return c.complexFont;
    return c.font;
  }

  // The format a character of that script shows in.
  CharState Effective(Script script) const {
    CharState e = state_.chr;
    if (script == kEastAsian) {
      if (e.eastAsianFont >= 0) e.font = e.eastAsianFont;
      if (e.eastAsianHalfPoints > 0) e.halfPoints = e.eastAsianHalfPoints;
    } else if (script == kComplex) {
      if (e.complexFont >= 0) e.font = e.complexFont;
      if (e.complexHalfPoints > 0) e.halfPoints = e.complexHalfPoints;
    }
    // The script's font and size are now in the ordinary fields. Clearing the rest lets formats
    // that look the same compare equal and share a run.
    e.kind = kLatin;
    e.eastAsianFont = e.complexFont = -1;
    e.eastAsianHalfPoints = e.complexHalfPoints = 0;
    return e;
  }

  void BodyPlain(QStringView s) {
    if (s.isEmpty()) return;
    // The block that a \par calls for is made only when text follows, which is why a final \par
    // leaves no empty block. run_ is empty here, since ParagraphBreak flushed it.
    if (needBlock_) {
      cursor_.insertBlock();
      needBlock_ = false;
    }
    const CharState& c = state_.chr;
    // Without associated fonts or sizes each script shows in the same format, so there is nothing
    // to split.
    if (c.eastAsianFont < 0 && c.complexFont < 0 && c.eastAsianHalfPoints == 0 && c.complexHalfPoints == 0) {
      Append(s, Effective(kLatin));
      return;
    }
    // Split at script changes. Blanks go with the text before them (so the
    // words of one right-to-left phrase stay one run), a low surrogate with
    // its high one.
    qsizetype start = 0;
    // The script carries over from the paragraph's earlier text, so a piece that starts with a
    // blank or a low surrogate joins what came before it.
    Script script = lastScript_;
    bool known = hasScript_;
    for (qsizetype k = 0; k < s.size(); ++k) {
      const char16_t u = s[k].unicode();
      if ((u >= 0xDC00 && u <= 0xDFFF) || u == u' ' || u == u'\t' || u == 0x00A0 || u == QChar::LineSeparator)
        continue;
      const Script next = ScriptOf(u);
      if (!known) {
        script = next;
        known = true;
      }
      if (next == script) continue;
      // For two Latin letters, a blank, two Han characters, a blank and a Latin letter, this
      // appends units 0 to 2 as Latin at k = 3 and units 3 to 5 as East Asian at k = 6; the last
      // letter is appended after the loop.
      Append(s.mid(start, k - start), Effective(script));
      start = k;
      script = next;
    }
    // Text with nothing but blanks so far in its paragraph counts as Latin.
    Append(s.mid(start), Effective(known ? script : kLatin));
    lastScript_ = script;
    hasScript_ = known;
  }

  void Append(QStringView s, const CharState& format) {
    if (s.isEmpty()) return;
    // Only a real change of format ends the run, so switching bold on and off with no text between
    // leaves the run whole.
    if (!run_.isEmpty() && !(runState_ == format)) FlushRun();
    if (run_.isEmpty()) runState_ = format;
    run_.append(s);
  }

  void FlushRun() {
    if (run_.isEmpty()) return;
    // The format is built here, so font and colour numbers are looked up in the tables as they
    // stand when the run is inserted.
    cursor_.insertText(run_, CharFormat(runState_));
    run_.clear();
  }

  void ParagraphBreak() {
    FlushRun();
    hasScript_ = false;
    // A block still owed from the \par before means an empty paragraph. In "a\par\par b" the
    // second \par inserts an empty block and b gets a third one.
    if (needBlock_) cursor_.insertBlock();
    ApplyParagraph();
    needBlock_ = true;
  }

  // The paragraph formats in force at the paragraph mark belong to the block.
  void ApplyParagraph() {
    // Starting from an empty format clears what the block took over from the one before it when it
    // was inserted.
    QTextBlockFormat block;
    const ParaState& para = state_.para;
    block.setAlignment(para.align);
    if (para.spacing != 0) {
      const qreal twips = para.spacing < 0 ? -static_cast<qreal>(para.spacing) : para.spacing;
      if (para.multiple) {
        const qreal percent = twips * 100.0 / 240.0;
        // \sl360\slmult1 gives 360 × 100 / 240 = 150 percent; 240 gives 100, which is single
        // spacing and sets nothing.
        if (percent != 100.0) block.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
      } else {
        // \sl300 gives at least 15 points, \sl-240 exactly 12.
        block.setLineHeight(twips / 20.0,
                            para.spacing < 0 ? QTextBlockFormat::FixedHeight : QTextBlockFormat::MinimumHeight);
      }
    }
    cursor_.setBlockFormat(block);
    // The paragraph mark takes the ordinary font and size, never the associated ones.
    cursor_.setBlockCharFormat(CharFormat(Effective(kLatin)));
  }

  QTextCharFormat CharFormat(const CharState& s) const {
    QTextCharFormat f;
    if (const FontEntry* font = FindFont(s.font)) {
      if (!font->name.isEmpty()) f.setFontFamilies({font->name});
      f.setProperty(kRtfCharsetProperty, font->charset);
    }
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    if (s.spacing != 0) {
      // The property keeps the exact twips while the letter spacing is in whole pixels: 30 twips
      // add 30 / 15 + 1 = 3. A negative value is recorded but adds 0.
      f.setProperty(kRtfSpacingProperty, s.spacing);
      f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
      f.setFontLetterSpacing(CharacterExtra(s.spacing));
    }
    // Index 0, an index past the table and an entry without components leave the foreground unset,
    // which means the automatic colour.
    if (s.color > 0 && static_cast<size_t>(s.color) < colors_.size() && colors_[s.color].isValid())
      f.setForeground(colors_[s.color]);
    return f;
  }

  // ---- tables ----

  const FontEntry* FindFont(int number) const {
    // Both -1 and a number missing from the table lead to the default font; the result is null
    // when that is missing too.
    if (number >= 0) {
      const auto it = fonts_.find(number);
      if (it != fonts_.end()) return &it->second;
    }
    const auto it = fonts_.find(defaultFont_);
    return it != fonts_.end() ? &it->second : nullptr;
  }

  void FontName(const QString& s) {
    if (!fontOpen_) return;
    for (QChar c : s) {
      // The rest of an overlong name is dropped, which bounds the memory that one entry can take.
      if (font_.name.size() >= kMaxFontNameLength) break;
      if (c.unicode() != 0) font_.name.append(c);
    }
  }

  void CommitFont() {
    if (!fontOpen_) return;
    // The flush must come before the entry is closed, because FontName ignores text once fontOpen_
    // is false.
    FlushBytes();
    fontOpen_ = false;
    font_.name = font_.name.trimmed();
    if (fonts_.size() < kMaxFonts || fonts_.count(fontNumber_)) fonts_[fontNumber_] = font_;
  }

  void CommitColor() {
    // The position in the vector is the \cf number, so empty entries are stored too, as invalid
    // colours.
    if (colors_.size() < kMaxColors)
      colors_.push_back(color_.given ? QColor(color_.red, color_.green, color_.blue) : QColor());
    color_ = {};
  }

  struct PendingColor {
    int red = 0, green = 0, blue = 0;
    bool given = false;
  };

  const char* p_;
  size_t n_;
  size_t i_ = 0;
  QTextCursor cursor_;

  GroupState state_;
  std::vector<GroupState> stack_;
  size_t overflow_ = 0;   // open groups beyond kMaxGroupDepth
  int fallbackLeft_ = 0;  // characters of a \u fallback still to skip

  std::string docCodePage_;
  int defaultFont_ = 0;
  std::unordered_map<int, FontEntry> fonts_;
  FontEntry font_;  // the font-table entry being read
  int fontNumber_ = 0;
  bool fontOpen_ = false;
  std::vector<QColor> colors_;
  PendingColor color_;

  // These bytes belong to the destination and font now in state_, so flush them before changing
  // either.
  std::string bytes_;  // text bytes not yet decoded
  QString run_;        // decoded text of one format not yet inserted
  // Has a meaning only while run_ is not empty.
  CharState runState_;
  bool needBlock_ = false;  // a \par closed the current block
  Script lastScript_ = kLatin;  // the script of the paragraph's text so far
  bool hasScript_ = false;
};

}  // namespace

bool ReadRtf(const QByteArray& rtf, QTextDocument& doc, QString* error) {
  // The old content goes first, so the document is empty when the data turns out not to be RTF.
  doc.clear();
  size_t pos = 0;
  const size_t n = static_cast<size_t>(rtf.size());
  if (rtf.startsWith("\xEF\xBB\xBF")) pos = 3;
  while (pos < n && (rtf[pos] == ' ' || rtf[pos] == '\t' || rtf[pos] == '\r' || rtf[pos] == '\n')) ++pos;
  // pos never exceeds n, so the subtraction can't wrap. The version number is not checked; Run
  // reads \rtf itself as a word the table doesn't know and passes over it.
  if (n - pos < 5 || rtf.mid(static_cast<qsizetype>(pos), 5) != "{\\rtf") {
    if (error) *error = QStringLiteral("The data is not RTF");
    return false;
  }
  const bool undo = doc.isUndoRedoEnabled();
  // Loading should leave no undo steps behind; the caller's setting is put back afterwards.
  doc.setUndoRedoEnabled(false);
  Reader(rtf, doc).Run(pos);
  doc.setUndoRedoEnabled(undo);
  if (error) error->clear();
  return true;
}

}  // namespace common
