// The RTF reader and writer: text and escapes, code pages, formats, paragraph
// formats, round trips, documents of other word processors, hostile input.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Common/rtf/rtf.h"
#include "common/gui_app.h"

namespace {

using common::kRtfCharsetProperty;
using common::ReadRtf;
using common::WriteRtf;

// Checks reading RTF into a QTextDocument and writing it back by boiling documents down to short
// strings that can be compared and printed. Read parses the bytes; Text, Runs, Paragraph and Dump
// then describe the text, the character runs, the paragraph formats or all of them. The input is
// RTF in the source, documents built with a cursor, checked-in files and, where it is installed,
// the output of LibreOffice. The GUI application is created once before the first test of the
// suite, because fonts and layout depend on it.
class Rtf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { common_test::EnsureGuiApp(); }
};

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The caller owns the returned document. It is never null, even when parsing failed, so tests can
// go on and compare it.
QTextDocument* Read(const QByteArray& rtf) {
  auto* doc = new QTextDocument;
  QString error;
  EXPECT_TRUE(ReadRtf(rtf, *doc, &error)) << error.toStdString();
  return doc;
}

// The text: blocks joined by "\n", line breaks inside a block shown as "<br>".
QString Text(const QTextDocument& doc) {
  // Joining puts no "\n" after the last block, so "a" is one block while "a\n" is two, the second
  // one empty.
  QStringList blocks;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    blocks << b.text().replace(QChar::LineSeparator, QStringLiteral("<br>"));
  return blocks.join(u'\n');
}

// "family/charset points colour flags", e.g. "Arial/0 10.5 #ff0000 bi".
std::string Format(const QTextCharFormat& f) {
  // Only the first family is shown, and "?" stands for a format without one.
  const QStringList families = f.fontFamilies().toStringList();
  QString s = (families.isEmpty() ? QStringLiteral("?") : families.first()) + u'/' +
              QString::number(f.intProperty(kRtfCharsetProperty)) + u' ' + QString::number(f.fontPointSize()) + u' ';
  // An unset foreground has to be told apart from explicit black, so the property is tested and
  // not the colour.
  s += f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QStringLiteral("auto");
  QString flags;
  if (f.fontWeight() >= QFont::DemiBold) flags += u'b';
  if (f.fontItalic()) flags += u'i';
  if (f.fontUnderline()) flags += u'u';
  s += u' ' + (flags.isEmpty() ? QStringLiteral("-") : flags);
  return s.toStdString();
}

std::string Paragraph(const QTextBlockFormat& f) {
  // The mask drops vertical alignment flags, which would otherwise spoil the comparison with
  // AlignJustify.
  const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
  std::string s = a == Qt::AlignJustify ? "justify" : a & Qt::AlignHCenter ? "center" : a & Qt::AlignRight ? "right" : "left";
  // The index is the value of QTextBlockFormat's line height type. Type 0, single spacing, adds
  // nothing, so a plain paragraph is just "left" and one at one and a half lines is "left
  // proportional 150".
  static const char* kTypes[] = {"", " proportional ", " fixed ", " minimum ", " distance "};
  if (f.lineHeightType() > 0 && f.lineHeightType() < 5)
    s += kTypes[f.lineHeightType()] + QString::number(f.lineHeight()).toStdString();
  return s;
}

struct TextRun {
  std::string text;
  std::string format;
  // Comparing whole vectors of runs relies on this operator.
  bool operator==(const TextRun&) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it to print runs when a
// comparison fails.
void PrintTo(const TextRun& r, std::ostream* os) { *os << '"' << r.text << "\" " << r.format; }

// The runs of one block, adjacent runs of one format merged.
std::vector<TextRun> Runs(const QTextBlock& block) {
  // Qt starts a new fragment whenever any property changes, including ones that Format does not
  // show. Merging runs that look the same keeps such splits out of the expected values.
  std::vector<TextRun> runs;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    TextRun r{it.fragment().text().toStdString(), Format(it.fragment().charFormat())};
    if (!runs.empty() && runs.back().format == r.format) {
      runs.back().text += r.text;
    } else {
      runs.push_back(r);
    }
  }
  return runs;
}

// Everything the reader and writer carry, one line per block.
std::string Dump(const QTextDocument& doc) {
  std::string s;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    // The mark is the format of the paragraph's end. For an empty paragraph it is the only place
    // where font, size and colour are kept. Character spacing is not part of the dump and has
    // tests of its own.
    s += Paragraph(b.blockFormat()) + " mark{" + Format(b.charFormat()) + "}";
    for (const TextRun& r : Runs(b)) s += " \"" + r.text + "\"{" + r.format + "}";
    s += "\n";
  }
  return s;
}

QByteArray Fixture(const char* name) {
  // COMMON_TEST_DATA has to be defined as a string literal at build time, since it is joined with
  // "/" by the compiler.
  QFile f(QStringLiteral(COMMON_TEST_DATA "/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// ---- text ----

struct TextCase {
  const char* name;
  const char* rtf;
  const char* text;  // UTF-8
};

TEST_F(Rtf, ReadsTextEscapesAndCodePages) {
  const TextCase cases[] = {
      {"plain", R"({\rtf1 Hello})", "Hello"},
      {"escaped braces and backslash", R"({\rtf1 a\\b\{c\}d})", R"(a\b{c}d)"},
      {"one space after a word is its delimiter", R"({\rtf1\b bold\b0  two})", "bold two"},
      {"line ends are not text", "{\\rtf1 ab\r\ncd\n}", "abcd"},
      {"backslash before a line end is a paragraph", "{\\rtf1 a\\\nb}", "a\nb"},
      {"paragraph, line break, tab", R"({\rtf1 a\par b\line c\tab d})", "a\nb<br>c\td"},
      {"a final paragraph mark adds no block", R"({\rtf1 a\par})", "a"},
      {"an empty last paragraph", R"({\rtf1 a\par\par})", "a\n"},
      {"only a paragraph mark", R"({\rtf1 \par})", ""},
      {"GBK bytes of a charset-134 font", R"({\rtf1{\fonttbl{\f0\fcharset134 \'cb\'ce\'cc\'e5;}}\f0 \'c4\'e3\'ba\'c3})",
       "你好"},
      {"charset 0 is CP1252", R"({\rtf1{\fonttbl{\f0\fcharset0 Arial;}}\f0 caf\'e9})", "café"},
      {"charset 204 is CP1251", R"({\rtf1{\fonttbl{\f0\fcharset204 Arial;}}\f0 \'cf\'f0\'e8})", "При"},
      {"charset 178 is CP1256", R"({\rtf1{\fonttbl{\f0\fcharset178 Arial;}}\f0 \'e3\'d1\'cd\'c8\'c7})", "مرحبا"},
      {"default charset uses the document code page",
       R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset1 X;}}\f0 \'cf})", "П"},
      {"\\cpg overrides the charset", R"({\rtf1{\fonttbl{\f0\fcharset0\cpg1251 X;}}\f0 \'cf})", "П"},
      {"no font: the ANSI code page", R"({\rtf1 \'c4\'e3})", "你"},
      {"\\u with one fallback character", R"({\rtf1\u20320?\u22909?})", "你好"},
      {"\\uc2 skips two fallback bytes", R"({\rtf1\uc2\u20320\'c4\'e3x})", "你x"},
      {"\\uc0 has no fallback", R"({\rtf1\uc0\u20320 x})", "你x"},
      {"negative \\u is the upper half", R"({\rtf1\u-200?})", "Ｘ"},
      {"surrogate pair", R"({\rtf1\u-10179?\u-8704?})", "😀"},
      {"a control word counts as a fallback character", R"({\rtf1\u20320\par x})", "你x"},
      {"a group ends the fallback", R"({\rtf1\uc3{\u20320}ab})", "你ab"},
      {"\\uc belongs to its group", R"({\rtf1{\uc2 \u20320??}\u22909?x})", "你好x"},
      {"\\u13 is a paragraph break", R"({\rtf1 a\u13?b})", "a\nb"},
      {"\\* destinations are skipped", R"({\rtf1 a{\*\unknown hidden {\b more}}b})", "ab"},
      {"known destinations are skipped", R"({\rtf1{\info{\title T}}{\stylesheet{\s0 Normal;}}{\pict 0a0b}a})", "a"},
      {"a field shows its result", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link"},
      {"unknown control words are skipped", R"({\rtf1\foo\bar12 a\zzz-3 b\xyz-q})", "ab-q"},
      {"\\bin data may hold braces", "{\\rtf1 a{\\pict\\bin4 }}{{}b\\bin3 {}\\c}", "abc"},
      {"special characters", R"({\rtf1 a\~b\-c\_d\emdash\bullet\lquote\rdblquote})", "a\u00A0b\u00ADc\u2011d—•‘”"},
      {"text after the document is ignored", R"({\rtf1 a}b)", "a"},
      {"unclosed groups read what is there", R"({\rtf1 a{\b b{\i c)", "abc"},
      {"a truncated escape", R"({\rtf1 a\'4)", "a"},
      {"a backslash at the end", "{\\rtf1 a\\", "a"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<QTextDocument> doc(Read(QByteArray(c.rtf)));
    EXPECT_EQ(Text(*doc), U(c.text)) << c.name;
  }
}

// These inputs have no opening "{\rtf" at their start: it is cut short, lacks the backslash, or
// comes after other text.
TEST_F(Rtf, RefusesWhatIsNotRtf) {
  for (const char* data : {"", "hello", "{\\rt", "{rtf1 a}", "x{\\rtf1 a}"}) {
    QTextDocument doc;
    // Text is put in first to show that a refused input still leaves the document empty and not
    // with its old contents.
    doc.setPlainText(QStringLiteral("old"));
    QString error;
    EXPECT_FALSE(ReadRtf(QByteArray(data), doc, &error)) << data;
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(doc.isEmpty());
  }
  QTextDocument doc;
  // A byte order mark, blanks and line ends before the opening brace are accepted. The error
  // argument may be left out.
  EXPECT_TRUE(ReadRtf(QByteArray("\xEF\xBB\xBF \r\n{\\rtf1 a}"), doc));
  EXPECT_EQ(doc.toPlainText(), QStringLiteral("a"));
}

// ---- formats ----

constexpr char kTables[] =
    R"({\rtf1\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fcharset134 \'cb\'ce\'cc\'e5;}{\f2\fcharset178 Arabic;}})"
    R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})";

struct FormatCase {
  const char* name;
  // The tables open the outermost group and leave it open, so each body has to end with the
  // closing brace.
  const char* body;  // after the font and colour tables
  std::vector<TextRun> runs;
};

TEST_F(Rtf, ReadsCharacterFormats) {
  // Sizes are in half points, so \fs21 is 10.5 and \afs28 is 14. Colour 0 is the empty first
  // entry, the automatic colour; \cf1 is red, and \cf9, past the end of the table, falls back to
  // automatic. \dbch and \rtlch set up a second font that only characters of those scripts use, so
  // "ab" stays in Arial while the Chinese characters after it take font 1.
  const FormatCase cases[] = {
      {"font, size, colour, styles, \\plain",
       R"(\f1\fs21\cf1 A\f0\b\i\ul B\plain C})",
       {{"A", "宋体/134 10.5 #ff0000 -"}, {"B", "Arial/0 10.5 #ff0000 biu"}, {"C", "Arial/0 12 auto -"}}},
      {"groups restore the format", R"({\b\cf2 A}B})", {{"A", "Arial/0 12 #0000ff b"}, {"B", "Arial/0 12 auto -"}}},
      {"toggles with 0", R"(\b\i A\b0\i0 B})", {{"A", "Arial/0 12 auto bi"}, {"B", "Arial/0 12 auto -"}}},
      {"underline styles; \\ulc is only a colour",
       R"(\uldb A\ul0 B\ulw C\ulnone D\ulc1 E})",
       {{"A", "Arial/0 12 auto u"}, {"B", "Arial/0 12 auto -"}, {"C", "Arial/0 12 auto u"}, {"DE", "Arial/0 12 auto -"}}},
      {"automatic and unknown colours", R"(\cf1 A\cf0 B\cf9 C})",
       {{"A", "Arial/0 12 #ff0000 -"}, {"BC", "Arial/0 12 auto -"}}},
      {"an unknown font is the default font", R"(\f7 A})", {{"A", "Arial/0 12 auto -"}}},
      {"\\fs without a size is 12 points", R"(\fs40 A\fs B\fs0 C})", {{"A", "Arial/0 20 auto -"}, {"BC", "Arial/0 12 auto -"}}},
      {"charset 178 is kept per run", R"(\f2 A\f0 B})", {{"A", "Arabic/178 12 auto -"}, {"B", "Arial/0 12 auto -"}}},
      {"East Asian text takes the \\dbch font", R"(\dbch\af1\afs28 ab\u20320?\u22909?\loch c})",
       {{"ab", "Arial/0 12 auto -"}, {"你好", "宋体/134 14 auto -"}, {"c", "Arial/0 12 auto -"}}},
      {"right-to-left text takes the \\rtlch font", R"(\rtlch\af2\afs20\ltrch abc\u1605?})",
       {{"abc", "Arial/0 12 auto -"}, {"م", "Arabic/178 10 auto -"}}},
      {"blanks stay with the right-to-left words around them",
       R"(\rtlch\af2\ltrch x \u1605?\u1585? \'20\u1576?\u1603? y})",
       {{"x ", "Arial/0 12 auto -"}, {"مر  بك ", "Arabic/178 12 auto -"}, {"y", "Arial/0 12 auto -"}}},
      {"bytes after \\dbch are in its font's code page", R"(\dbch\af1 \'c4\'e3})", {{"你", "宋体/134 12 auto -"}}},
      {"\\plain drops the associated fonts", R"(\dbch\af1 \plain\u20320?})", {{"你", "Arial/0 12 auto -"}}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<QTextDocument> doc(Read(QByteArray(kTables) + c.body));
    // Only the first block is compared, so a body must not contain a paragraph break.
    EXPECT_EQ(Runs(doc->begin()), c.runs) << c.name;
  }
}

// With \slmult1 the value is in 240ths of a line: 360 gives 150 percent, 252 gives 105, and 240 is
// plain single spacing. Without it the value is in twentieths of a point, where a negative number
// fixes the height and a positive one sets a minimum: -300 is fixed at 15 points. The alignment in
// force when \par is reached decides, even if it was set after the text.
TEST_F(Rtf, ReadsParagraphFormats) {
  struct Case {
    const char* name;
    const char* body;
    std::vector<std::string> blocks;
  } cases[] = {
      {"alignment, \\pard resets it", R"(\qc A\par \qr B\par \pard C\par \qj D})", {"center", "right", "left", "justify"}},
      {"line spacing",
       R"(\sl360\slmult1 A\par\pard\sl-300\slmult0 B\par\pard\sl300 C\par\pard\sl240\slmult1 D\par\pard\sl0\slmult1 E})",
       {"left proportional 150", "left fixed 15", "left minimum 15", "left", "left"}},
      {"twentieths of a line", R"(\sl252\slmult1 A})", {"left proportional 105"}},
      {"paragraph formats belong to their group", R"({\qc A\par}B})", {"center", "left"}},
      {"the formats at the mark count", R"(A\qr\par B})", {"right", "right"}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<QTextDocument> doc(Read(QByteArray(kTables) + c.body));
    std::vector<std::string> got;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) got.push_back(Paragraph(b.blockFormat()));
    EXPECT_EQ(got, c.blocks) << c.name;
  }
}

// The empty document that new text items start from.
TEST_F(Rtf, ReadsTheEmptyTemplate) {
  QByteArray rtf(
      "{\\rtf1\\fbidis\\ansi\\deff0\\rtldoc{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
      "{\\*\\generator Msftedit 5.41.15.1515;}\\viewkind4\\uc1\\pard\\ltrpar\\cf1\\lang2052\\f0\\fs24\\par\r\n"
      "}\r\n");
  // The template ends with a zero byte after the closing brace, which the reader has to ignore.
  rtf.append('\0');
  ASSERT_EQ(rtf.size(), 221);
  std::unique_ptr<QTextDocument> doc(Read(rtf));
  // The single \par makes no second block, and the colour, font and size before it (\fs24 is 12
  // points) survive in the mark although there is no text to carry them.
  EXPECT_EQ(Dump(*doc), "left mark{宋体/134 12 #ff0000 -}\n");
}

// ---- writer ----

QTextCharFormat Char(const char* family, int charset, double points, QColor color = {}, const char* flags = "") {
  QTextCharFormat f;
  f.setFontFamilies({U(family)});
  // The charset has no place of its own in QTextCharFormat, so it travels as a custom property
  // that both reader and writer use.
  f.setProperty(kRtfCharsetProperty, charset);
  f.setFontPointSize(points);
  // An invalid colour leaves the foreground unset, which Format shows as "auto".
  if (color.isValid()) f.setForeground(color);
  const std::string fl = flags;
  // Weight, italic and underline are set even when they are off, so the formats do not depend on
  // defaults.
  f.setFontWeight(fl.find('b') != std::string::npos ? QFont::Bold : QFont::Normal);
  f.setFontItalic(fl.find('i') != std::string::npos);
  f.setFontUnderline(fl.find('u') != std::string::npos);
  return f;
}

QTextBlockFormat Block(Qt::Alignment align, int heightType = 0, double height = 0) {
  QTextBlockFormat f;
  f.setAlignment(align);
  // Type 0 leaves the line height unset, which means single spacing.
  if (heightType) f.setLineHeight(height, heightType);
  return f;
}

// A document with every format the files carry.
void BuildSample(QTextDocument& doc) {
  QTextCursor c(&doc);
  // A new document already has one empty block, so the first paragraph is formatted in place; the
  // later ones are inserted.
  c.setBlockFormat(Block(Qt::AlignHCenter, QTextBlockFormat::ProportionalHeight, 150));
  c.insertText(QStringLiteral("Title "), Char("Arial", 0, 16, Qt::red, "b"));
  c.insertText(U("标题"), Char("宋体", 134, 16, Qt::red, "b"));
  // Sets the format of the paragraph's mark, which inserting text does not do by itself, so the
  // mark matches the last run.
  c.setBlockCharFormat(Char("宋体", 134, 16, Qt::red, "b"));
  c.insertBlock(Block(Qt::AlignLeft), Char("Times New Roman", 0, 12));
  c.insertText(QStringLiteral("a\tb"), Char("Times New Roman", 0, 12, {}, "i"));
  c.insertText(QString(QChar::LineSeparator) + QStringLiteral("under"), Char("Times New Roman", 0, 12, Qt::blue, "u"));
  c.insertText(U("{\\;} x\u00A0y\u00ADz\u2011 😀 ?5"), Char("Times New Roman", 0, 9));
  // This paragraph stays empty, so its size of 20 points can only survive through the mark.
  c.insertBlock(Block(Qt::AlignLeft), Char("Arial", 0, 20));
  c.insertBlock(Block(Qt::AlignRight, QTextBlockFormat::FixedHeight, 15), Char("Arial", 178, 10.5, QColor(0, 128, 0)));
  c.insertText(U("مرحبا بكم"), Char("Arial", 178, 10.5, QColor(0, 128, 0)));
  // The font name contains a semicolon and braces, which end entries and groups in the font table
  // unless they are escaped.
  c.insertBlock(Block(Qt::AlignJustify, QTextBlockFormat::MinimumHeight, 18), Char("Odd;{Name}", 0, 12));
  c.insertText(QStringLiteral("x"), Char("Odd;{Name}", 0, 12));
  // Both the font name and the text are Cyrillic, so the name in the font table needs the charset
  // of that font too.
  c.insertText(U("ВЫ"), Char("Лучший шрифт", 204, 12, {}, "bu"));
}

TEST_F(Rtf, WhatItWritesReadsBackTheSame) {
  QTextDocument doc;
  BuildSample(doc);
  const QByteArray rtf = WriteRtf(doc);
  std::unique_ptr<QTextDocument> back(Read(rtf));
  EXPECT_EQ(Dump(*back), Dump(doc)) << rtf.toStdString();
  // Writing the document that was read back must give the same bytes, so repeated loading and
  // saving does not change a file.
  EXPECT_EQ(WriteRtf(*back), rtf);

  QTextDocument empty;
  std::unique_ptr<QTextDocument> emptyBack(Read(WriteRtf(empty)));
  // The closing \par that the writer puts out must not turn into an additional block.
  EXPECT_EQ(emptyBack->blockCount(), 1);
  EXPECT_TRUE(emptyBack->isEmpty());
}

TEST_F(Rtf, WritesPlainRtf) {
  QTextDocument doc;
  QTextCursor c(&doc);
  c.setBlockFormat(Block(Qt::AlignHCenter, QTextBlockFormat::ProportionalHeight, 150));
  c.setBlockCharFormat(Char("宋体", 134, 12, Qt::red));
  c.insertText(U("Hi你"), Char("宋体", 134, 12, Qt::red));
  c.insertBlock(Block(Qt::AlignLeft), Char("Arial", 0, 12));
  c.insertText(QStringLiteral("1\\"), Char("Arial", 0, 12, {}, "b"));
  // Fonts are numbered in the order they appear, so the first paragraph already has font 0 and
  // needs no \f. Size 12 is the default and is not written either. After \pard only what changes
  // is given: font 1, the automatic colour and bold, which is switched off before \par because the
  // mark itself is not bold. The backslash in the text is doubled.
  EXPECT_EQ(WriteRtf(doc).toStdString(),
            "{\\rtf1\\ansi\\ansicpg936\\deff0\n"
            "{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1\\fnil\\fcharset0 Arial;}}\n"
            "{\\colortbl ;\\red255\\green0\\blue0;}\n"
            "\\uc1\\pard\\qc\\sl360\\slmult1\\cf1 Hi\\u20320?\\par\n"
            "\\pard\\f1\\cf0\\b 1\\\\\\b0\\par\n"
            "}\n");
}

// ---- documents of other word processors ----

struct ProcessorCase {
  const char* fixture;
  std::vector<std::string> paragraphs;
  std::vector<std::vector<TextRun>> runs;
};

// The formats are those of whole documents, with one entry for each paragraph and its runs in
// order. A spacing such as 107.917 is 259 / 240 in percent, printed with six significant digits.
TEST_F(Rtf, ReadsOtherWordProcessorsDocuments) {
  const ProcessorCase cases[] = {
      {"libreoffice.rtf",
       {"center", "right", "left proportional 150", "left"},
       {{{"Quarterly figures", "Liberation Sans/0 16 #ff0000 b"}},
        {{"Right in blue italics", "Times New Roman/0 12 #0000ff i"}},
        {{"Plain, ", "Liberation Serif/0 12 auto -"},
         {"underlined", "Liberation Serif/0 12 auto u"},
         {"\tthen a tab.", "Liberation Serif/0 12 auto -"}},
        {{"你好", "SimSun/134 14 auto -"}, {"世界", "Noto Sans CJK SC/0 12 #008000 -"}}}},
      {"word.rtf",
       {"center proportional 107.917", "right proportional 107.917", "left proportional 107.917",
        "left proportional 107.917"},
       {{{"Sales report", "Calibri/0 18 #ff0000 b"}},
        {{"Prepared by the office", "Times New Roman/0 12 #0000ff i"}},
        {{"年度总结", "SimSun/134 14 auto -"}},
        {{"the link", "Times New Roman/0 11 #0000ff u"}, {"مرحبا", "Arial/178 11 auto -"}}}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<QTextDocument> doc(Read(Fixture(c.fixture)));
    std::vector<std::string> paragraphs;
    std::vector<std::vector<TextRun>> runs;
    // Collects every block before comparing, so a surplus or missing paragraph shows up as a
    // difference as well.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      paragraphs.push_back(Paragraph(b.blockFormat()));
      runs.push_back(Runs(b));
    }
    EXPECT_EQ(paragraphs, c.paragraphs) << c.fixture;
    EXPECT_EQ(runs, c.runs) << c.fixture;
  }
}

// The bounding box of the pixels of mostly one primary colour (0 red, 2 blue);
// glyph edges are blended, their cores are not.
QRect Extent(const QImage& img, int channel) {
  // Starts out invalid and stays so when no pixel matches, which the callers use to test that a
  // colour is absent.
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
      bool match = c[channel] > 180;
      // The other two channels have to be low, so the white background, where all three are 255,
      // never matches.
      for (int k = 0; k < 3; ++k)
        if (k != channel && c[k] > 90) match = false;
      // Uniting with an invalid rectangle gives the other one, so the first match needs no special
      // case.
      if (match) box |= QRect(x, y, 1, 1);
    }
  return box;
}

TEST_F(Rtf, OtherWordProcessorsDocumentRendersWithItsFormats) {
  std::unique_ptr<QTextDocument> doc(Read(Fixture("libreoffice.rtf")));
  // The width has to be set before size() is asked for, because it decides where lines wrap and so
  // how high the document is.
  doc->setTextWidth(400);
  QImage img(400, static_cast<int>(doc->size().height()) + 1, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    // The inner block ends the painter before the picture is read.
    QPainter p(&img);
    doc->drawContents(&p);
  }
  // The document is drawn at the picture's origin without scaling, so the layout's block
  // rectangles can be used directly as pixel areas.
  const QRect title = doc->documentLayout()->blockBoundingRect(doc->begin()).toAlignedRect();
  const QRect right = doc->documentLayout()->blockBoundingRect(doc->begin().next()).toAlignedRect();
  // The title is red and centred; the second line is blue and right-aligned.
  const int w = img.width();
  const QRect red = Extent(img.copy(title), 0);
  ASSERT_TRUE(red.isValid());
  // Compares the free space on both sides of the red text; 8 pixels allow for rounding and the
  // side bearings of the glyphs.
  EXPECT_LE(std::abs(red.left() - (w - 1 - red.right())), 8);
  EXPECT_FALSE(Extent(img.copy(title), 2).isValid());
  const QRect blue = Extent(img.copy(right), 2);
  ASSERT_TRUE(blue.isValid());
  // The distance to the right edge includes the document's margin, so it cannot be expected to be
  // 0.
  EXPECT_LE(w - 1 - blue.right(), 10);
  EXPECT_GT(blue.left(), w / 2);
  EXPECT_FALSE(Extent(img.copy(right), 0).isValid());
  // The 16-point title line is taller than the 12-point line.
  EXPECT_GT(title.height(), right.height());
}

TEST_F(Rtf, ReadsADocumentThatLibreOfficeConverts) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed; the checked-in documents stand in for it";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile html(dir.filePath(QStringLiteral("sample.html")));
  ASSERT_TRUE(html.open(QIODevice::WriteOnly));
  html.write(
      "<html><head><meta charset=\"utf-8\"></head><body>"
      "<p align=\"center\"><span style=\"font-family:'DejaVu Sans';font-size:18pt;color:#ff0000\"><b>Centred title</b>"
      "</span></p>"
      "<p align=\"right\"><span style=\"font-family:'DejaVu Serif';font-size:10pt;color:#0000ff\"><i>Right</i></span></p>"
      "<p><span style=\"font-family:'AR PL UMing CN';font-size:14pt;color:#00ff00\">你好</span></p>"
      "</body></html>");
  // Closing writes out buffered data, which has to be on disk before the other program opens the
  // file.
  html.close();
  QProcess proc;
  // The profile is placed in the temporary directory, so the run neither uses nor changes the
  // user's settings and does not collide with an instance that is already open.
  proc.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                       QStringLiteral("--headless"), QStringLiteral("--infilter=HTML (StarWriter)"),
                       QStringLiteral("--convert-to"), QStringLiteral("rtf:Rich Text Format"), QStringLiteral("--outdir"),
                       dir.path(), html.fileName()});
  // The limit is in milliseconds, two minutes in all, since a first start with a new profile is
  // slow.
  ASSERT_TRUE(proc.waitForFinished(120000));
  ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
  QFile rtf(dir.filePath(QStringLiteral("sample.rtf")));
  ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
  std::unique_ptr<QTextDocument> doc(Read(rtf.readAll()));
  std::vector<std::string> paragraphs;
  std::vector<std::string> formats;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    // Empty paragraphs are passed over, so they do not matter to the result. It also means that
    // Runs below has at least one entry for front().
    if (b.text().trimmed().isEmpty()) continue;
    const std::string paragraph = Paragraph(b.blockFormat());
    // Keeps only the word for the alignment and drops any line spacing that follows it.
    paragraphs.push_back(paragraph.substr(0, paragraph.find(' ')));
    std::string format = Runs(b).front().format;
    const size_t slash = format.find('/');
    // Cuts from the slash to the next blank, so "DejaVu Sans/0 18 #ff0000 b" becomes "DejaVu Sans
    // 18 #ff0000 b".
    format.erase(slash, format.find(' ', slash) - slash);  // the charset is the converter's choice
    formats.push_back(format);
  }
  EXPECT_EQ(paragraphs, (std::vector<std::string>{"center", "right", "left"}));
  EXPECT_EQ(formats, (std::vector<std::string>{"DejaVu Sans 18 #ff0000 b", "DejaVu Serif 10 #0000ff i",
                                               "AR PL UMing CN 14 #00ff00 -"}));
}

// ---- hostile input ----

TEST_F(Rtf, SurvivesEveryTruncation) {
  const QByteArray rtf = Fixture("word.rtf");
  // Five bytes are "{\rtf", the least that counts as RTF, so from there on every prefix has to be
  // accepted. A step of 7 keeps the number of runs small while the cuts still fall inside words,
  // escapes and groups.
  for (qsizetype n = 5; n <= rtf.size(); n += 7) {
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf.left(n), doc)) << n;
  }
}

TEST_F(Rtf, SurvivesHostileInput) {
  // The braces are far deeper than the reader follows. The inner "x" is lost, but the groups must
  // still be counted, or the "b" after them would not be read. Recursion on every brace could also
  // exhaust the stack.
  const QByteArray deep = QByteArray("{\\rtf1 a") + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "b}";
  const QByteArray unclosed = QByteArray("{\\rtf1 a") + QByteArray(100000, '{') + "\\b x";
  struct Case {
    const char* name;
    QByteArray rtf;
    const char* text;
  } cases[] = {
      {"deep groups are skipped", deep, "ab"},
      {"deep unclosed groups", unclosed, "a"},
      {"huge numbers", R"({\rtf1\fs99999999999999 a\u99999999999?\uc-5\u65 b\sl-2147483648 c\cf99999999999 d})", "a�Abcd"},
      {"huge \\uc", R"({\rtf1\uc2147483647\u65 bcd})", "A"},
      {"\\bin past the end", R"({\rtf1 a\bin99999999999 b})", "a"},
      {"negative \\bin", R"({\rtf1 a\bin-5 b})", "ab"},
      {"font table without end", R"({\rtf1{\fonttbl{\f0\fcharset134 \'cb\'ce)", ""},
      {"many fonts and colours", "{\\rtf1{\\fonttbl" + QByteArray(20000, ';') + QByteArray("\\f1\\f2\\f3 x;") +
                                      "}{\\colortbl" + QByteArray(20000, ';') + "}\\f3\\cf9000 y}",
       "y"},
      {"bad charset and code page", R"({\rtf1\ansicpg99999{\fonttbl{\f0\fcharset999\cpg77777 X;}}\f0 \'c4a})", "�a"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<QTextDocument> doc(Read(c.rtf));
    EXPECT_EQ(Text(*doc), U(c.text)) << c.name;
  }
}

}  // namespace

namespace {

// Character spacing: \expndtw is kept in twips, widens the letters by
// spacing / 15 + 1 pixels, and is written back.
TEST_F(Rtf, CarriesCharacterSpacing) {
  // The spacing of 30 twips covers only "bc"; \expndtw0 switches it off again before "d".
  std::unique_ptr<QTextDocument> doc(Read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 a\\expndtw30 bc\\expndtw0 d\\par}"));
  std::vector<std::pair<QString, int>> runs;
  for (QTextBlock::iterator it = doc->begin().begin(); !it.atEnd(); ++it) {
    const QTextCharFormat f = it.fragment().charFormat();
    runs.emplace_back(it.fragment().text(), f.intProperty(common::kRtfSpacingProperty));
    if (f.intProperty(common::kRtfSpacingProperty) > 0) {
      // 30 / 15 + 1 = 3 pixels.
      EXPECT_EQ(f.fontLetterSpacing(), 3.0);
    }
  }
  EXPECT_EQ(runs, (std::vector<std::pair<QString, int>>{{"a", 0}, {"bc", 30}, {"d", 0}}));
  // Zero and negative spacing add no pixels. Above that the division rounds down, so 14 gives 0 +
  // 1 = 1 and 15 gives 1 + 1 = 2.
  EXPECT_EQ(common::CharacterExtra(0), 0);
  EXPECT_EQ(common::CharacterExtra(-20), 0);
  EXPECT_EQ(common::CharacterExtra(14), 1);
  EXPECT_EQ(common::CharacterExtra(15), 2);
  const QByteArray out = WriteRtf(*doc);
  EXPECT_TRUE(out.contains("\\expndtw30")) << out.toStdString();
  std::unique_ptr<QTextDocument> again(Read(out));
  // The first run comes before the spacing starts, so it must read back as 0 and not pick up the
  // value written for "bc".
  EXPECT_EQ(again->begin().begin().fragment().charFormat().intProperty(common::kRtfSpacingProperty), 0);
  EXPECT_EQ(WriteRtf(*again), out);
}

// \expnd counts quarter points (5 twips); an \expndtw after it wins.
TEST_F(Rtf, ReadsSpacingInQuarterPoints) {
  // 6 quarter points are 6 * 5 = 30 twips and -2 are -10. The negative value is kept in the
  // property, although CharacterExtra turns such values into no extra pixels.
  for (auto [rtf, twips] : {std::pair{"\\expnd6 a", 30}, {"\\expnd6\\expndtw40 a", 40}, {"\\expnd-2 a", -10}}) {
    std::unique_ptr<QTextDocument> doc(Read(QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0") + rtf + "\\par}"));
    EXPECT_EQ(doc->begin().begin().fragment().charFormat().intProperty(common::kRtfSpacingProperty), twips) << rtf;
  }
}

}  // namespace
