// The simplified exports' own work: the short link record widened, effect
// numbers mapped (and refused past the table), the text builders' items,
// their file rules, and the combined area-and-text call.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "fixture.h"
#include "link/qw_exports.h"

using tivrel_test::Wide;

namespace {

// These tests call the QW_ exports and check what they leave in the structures that the KX_
// exports also fill. The widening test stands alone; the others run on the QwBuilderTest set,
// which has a text area and a timer area. Tables of lambdas make the calls: an added item is
// turned into one line by Describe and compared, and RestIsZero covers fields left out of that
// line. Refused calls are checked for their code and for adding nothing. Strings are narrowed unit
// by unit, which suits only ASCII text.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

template <size_t N>
std::u16string FieldText(const kxchar (&field)[N]) {
  // A field that is full has no terminator, so the count stops at N and the whole field is
  // returned.
  size_t n = 0;
  while (n < N && field[n]) ++n;
  return std::u16string(field, n);
}

template <size_t N>
void Fill(kxchar (&field)[N], char16_t c) {
  // Every unit is written, the last one included, so the field is left without a terminator.
  std::fill(std::begin(field), std::end(field), c);
}

TEST(QwWidening, EveryFieldOfTheShortRecord) {
  const struct {
    const char* name;
    std::function<void(SimpleCommTarget&)> fill;
    int baudRate;
    std::u16string ip;
    std::u16string usb;
  } cases[] = {
      {"baud code 0", [](auto& s) { s.baudCode = 0; }, 9600, u"", u""},
      {"baud code 1", [](auto& s) { s.baudCode = 1; }, 57600, u"", u""},
      {"baud code 2", [](auto& s) { s.baudCode = 2; }, 115200, u"", u""},
      {"a literal rate", [](auto& s) { s.baudCode = 19200; }, 19200, u"", u""},
      {"another literal rate", [](auto& s) { s.baudCode = 38400; }, 38400, u"", u""},
      {"a value taken as it is", [](auto& s) { s.baudCode = -3; }, -3, u"", u""},
      {"texts copied",
       [](auto& s) {
         std::u16string ip = u"127.0.0.2", usb = u"/media/usb0";
         // No terminator is copied; the record starts out zeroed, so the text ends at the next
         // unit.
         std::copy(ip.begin(), ip.end(), s.ipAddress);
         std::copy(usb.begin(), usb.end(), s.usbPath);
       },
       9600, u"127.0.0.2", u"/media/usb0"},
      {"texts without terminator cut to their fields",
       [](auto& s) {
         // With no zero in either field the copy has to stop at a limit of its own, which gives
         // the 15 and 259 characters of the expected texts.
         Fill(s.ipAddress, u'1');
         Fill(s.usbPath, u'u');
       },
       9600, std::u16string(15, u'1'), std::u16string(259, u'u')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimpleCommTarget s{};
    s.family = 2;
    s.linkType = LINK_SERIAL;
    s.serialPort = 3;
    s.cardAddress = 17;
    c.fill(s);
    CommTarget t;
    // After this fill, a field that the widening failed to write would read as 0x5A bytes; the
    // zero checks on the message fields below depend on it.
    std::memset(&t, 0x5A, sizeof t);  // whatever was there before
    tivrel::WidenCommTarget(t, s);
    EXPECT_EQ(t.linkType, LINK_SERIAL);
    EXPECT_EQ(t.serialPort, 3);
    EXPECT_EQ(t.baudRate, c.baudRate);
    EXPECT_EQ(t.cardAddress, 17);
    EXPECT_EQ(t.usbFamily, 2);
    EXPECT_EQ(FieldText(t.ipAddress), c.ip);
    EXPECT_EQ(FieldText(t.usbRoot), c.usb);
    EXPECT_EQ(t.notifyWindow, 0u) << "the QW_ calls post no messages";
    EXPECT_EQ(t.resultMessage, 0u);
    EXPECT_EQ(t.progressMessage, 0u);
    EXPECT_EQ(t.messageParam, 0u);
  }
}

// A 128 x 32 set with program 1, a picture-and-text area 1 and a timer area 2
// on its left half.
class QwBuilderTest : public tivrel_test::TivrelTest {
 protected:
  void SetUp() override {
    TivrelTest::SetUp();
    set_ = QW_CreateProgram(128, 32, 1);
    ASSERT_NE(set_, nullptr);
    ASSERT_EQ(QW_AddProgram(set_, 1, 10, 1), 0);
    // The timer sits directly below the text area, and columns 64 to 127 stay free for areas that
    // the tests add.
    const AreaRect text{0, 0, 64, 16}, timer{0, 16, 64, 16};
    ASSERT_EQ(QW_AddImageTextArea(set_, 1, 1, &text, 0), 0);
    const TimerAreaParams params{};
    ASSERT_EQ(QW_AddTimeArea(set_, 1, 2, &timer, &params), 0);
  }
  void TearDown() override {
    // Tests must leave set_ alive, since the delete here has to succeed.
    EXPECT_EQ(QW_DeleteProgram(set_), 1);
    TivrelTest::TearDown();
  }

  // Gives null for an unknown area number, which the tests use to show that no area was added. The
  // entry is looked up afresh on every call, so no pointer has to survive an add.
  tivrel::AreaEntry* Area(int areaNo) { return tivrel::FindArea(tivrel::FindProgram(set_, 1), areaNo); }
  const std::vector<tivrel::ImageTextItem>& Items() { return Area(1)->items; }
  // Only builds a name under root_; the file need not exist, which is how the missing-file cases
  // get their paths.
  std::u16string Path(const std::string& name) const { return Wide((root_ / name).string()); }

  ProgramSet* set_ = nullptr;
};

// An item as one line: kinds, font, layout, play values, head-to-tail, text.
std::string Describe(const tivrel::ImageTextItem& i) {
  std::ostringstream s;
  // The three digits after the colour are bold, italic and underline: "16 65280 101" is size 16,
  // colour 0xFF00, bold and underlined. The play values print as entry, exit, speed and delay.
  s << "kind " << i.contentKind << " text " << i.isText << " file " << i.fileKind << " | " << Narrow(i.fontFace)
    << " " << i.fontSize << " " << i.fontColor << " " << i.bold << i.italic << i.underline << " | align "
    << i.alignment << " " << i.verticalCenter << " | play " << i.playParams.entryEffect << " "
    << i.playParams.exitEffect << " " << i.playParams.speed << " " << i.playParams.delayTime << " | h2t "
    << i.headToTail << " | " << Narrow(i.text);
  return s.str();
}

// Holds fields that Describe leaves out. A new field on the item has to be added to one of the
// two, or a builder could fill it unnoticed.
bool RestIsZero(const tivrel::ImageTextItem& i) {
  return i.tile == 0 && i.lineSpacing == 0 && i.pageCount == 0 && i.pageData.empty() && i.repeat == 0 &&
         i.fontEffect == 0 && i.outlineColor == 0 && i.colorfulMode == 0;
}

TEST_F(QwBuilderTest, ItemsOfTheTextBuilders) {
  const QwFontBlock font{{u'S', u'i', u'm', u'S', u'u', u'n', 0}, 16, 0xFF00, 1, 0, 1};
  QwFontBlock longFace = font;
  Fill(longFace.fontFace, u'F');  // no terminator: the field's 31 characters
  // The effect numbers are positions in the effect table: entry 6 becomes code 97 and exit 0
  // becomes code 1, hence "play 97 1 3 0".
  const ItemPlayParams play{6, 0, 3, 0};
  // Entry 2 maps to code 2 and exit 3 to code 4, while speed 5 and delay 7 pass through.
  const ItemPlayParams paged{2, 3, 5, 7};
  const std::u16string txt = Path("note.TXT"), rtf = Path("page.rtf");
  WriteFile("note.TXT", "From a file");
  // These contents do not reach the item: for .rtf it keeps the path as its text and drops the
  // font, even one that the caller gave.
  WriteFile("page.rtf", "{\\rtf1 Hi\\par}");
  const struct {
    const char* name;
    std::function<int(ProgramSet*)> call;
    std::string item;
  } cases[] = {
      {"single line, default font",
       [&](auto s) { return QW_AddSingleLineTextToImageTextArea(s, 1, 1, 0, u"Hello", nullptr, &play); },
       "kind 1 text 1 file 0 | Arial 12 255 000 | align 0 0 | play 97 1 3 0 | h2t 1 | Hello"},
      {"single line, no play values: all zero, mapped",
       [&](auto s) { return QW_AddSingleLineTextToImageTextArea(s, 1, 1, 0, u"Hi", &font, nullptr); },
       "kind 1 text 1 file 0 | SimSun 16 65280 101 | align 0 0 | play 1 1 0 0 | h2t 1 | Hi"},
      {"single line, loose arguments (exit effect 0)",
       [&](auto s) {
         // After the effect number the loose form takes the delay before the speed, the reverse of
         // ItemPlayParams: effect 4 becomes code 3, and 6 and 2 come out as delay 6 and speed 2.
         return QW_AddSingleLineTextToImageTextArea2(s, 1, 1, 0, u"Go", u"Courier", 10, 0xFF, 1, 1, 0, 4, 6, 2);
       },
       "kind 1 text 1 file 0 | Courier 10 255 110 | align 0 0 | play 3 1 2 6 | h2t 1 | Go"},
      {"multi line with its font, both effects mapped",
       [&](auto s) { return QW_AddMultiLineTextToImageTextArea(s, 1, 1, 0, u"A\r\nB", &font, &paged, 2, 1); },
       "kind 0 text 1 file 0 | SimSun 16 65280 101 | align 2 1 | play 2 4 5 7 | h2t 0 | A\r\nB"},
      {"multi line, loose arguments",
       [&](auto s) {
         // Effect 38 is the last in the table, code 31. Then come delay 4, speed 8, alignment 1
         // and vertical centring off.
         return QW_AddMultiLineTextToImageTextArea2(s, 1, 1, 0, u"M", u"Arial", 9, 7, 0, 0, 1, 38, 4, 8, 1, 0);
       },
       "kind 0 text 1 file 0 | Arial 9 7 001 | align 1 0 | play 31 1 8 4 | h2t 0 | M"},
      {"static text: its fixed play values",
       [&](auto s) { return QW_AddStaticTextToImageTextArea(s, 1, 1, 0, u"S", nullptr, 9, 1, 1); },
       "kind 2 text 1 file 0 | Arial 12 255 000 | align 1 1 | play 1 0 1 9 | h2t 0 | S"},
      {"static text, loose arguments",
       [&](auto s) {
         // No effect number or speed is passed. Entry 1, exit 0 and speed 1 are fixed, and only
         // the delay, 15, is the caller's. Exit 0 is stored as it is; mapped as an effect number
         // it would read 1.
         return QW_AddStaticTextToImageTextArea2(s, 1, 1, 0, u"T", u"Mono", 20, 3, 0, 1, 0, 15, 2, 0);
       },
       "kind 2 text 1 file 0 | Mono 20 3 010 | align 2 0 | play 1 0 1 15 | h2t 0 | T"},
      {"a face longer than its field",
       [&](auto s) { return QW_AddStaticTextToImageTextArea(s, 1, 1, 0, u"L", &longFace, 1, 0, 0); },
       "kind 2 text 1 file 0 | " + std::string(31, 'F') + " 16 65280 101 | align 0 0 | play 1 0 1 1 | h2t 0 | L"},
      {"a face longer than its field, loose",
       [&](auto s) {
         // This string ends with the lambda, and the item is read after that, so the item needs
         // its own copy of the face. Of the 40 characters 31 are kept.
         const std::u16string face(40, u'G');
         return QW_AddStaticTextToImageTextArea2(s, 1, 1, 0, u"L", face.c_str(), 8, 1, 0, 0, 0, 1, 0, 0);
       },
       "kind 2 text 1 file 0 | " + std::string(31, 'G') + " 8 1 000 | align 0 0 | play 1 0 1 1 | h2t 0 | L"},
      {"a .txt file becomes a text item",
       [&](auto s) { return QW_AddSingleLineTextToImageTextArea(s, 1, 1, 1, txt.c_str(), nullptr, &play); },
       "kind 1 text 1 file 2 | Arial 12 255 000 | align 0 0 | play 97 1 3 0 | h2t 1 | From a file"},
      {"a .txt file with the caller's font",
       [&](auto s) { return QW_AddMultiLineTextToImageTextArea(s, 1, 1, 1, txt.c_str(), &font, &paged, 0, 1); },
       "kind 0 text 1 file 2 | SimSun 16 65280 101 | align 0 1 | play 2 4 5 7 | h2t 0 | From a file"},
      {"an .rtf file stays a path without font",
       [&](auto s) { return QW_AddMultiLineTextToImageTextArea(s, 1, 1, 1, rtf.c_str(), &font, &paged, 2, 1); },
       "kind 0 text 0 file 1 |  0 0 000 | align 2 1 | play 2 4 5 7 | h2t 0 | " + Narrow(rtf)},
      {"an .rtf file as static text",
       [&](auto s) { return QW_AddStaticTextToImageTextArea(s, 1, 1, 1, rtf.c_str(), nullptr, 4, 0, 0); },
       "kind 2 text 0 file 1 |  0 0 000 | align 0 0 | play 1 0 1 4 | h2t 0 | " + Narrow(rtf)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Area(1)->items.clear();
    // Set by hand, because an earlier add leaves the state changed and the last check of the loop
    // would then pass whatever the call did.
    set_->state = PROGRAM_GENERATED;
    ASSERT_EQ(c.call(set_), 0);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Describe(Items()[0]), c.item);
    EXPECT_TRUE(RestIsZero(Items()[0]));
    EXPECT_EQ(KX_IsProgramChanged(set_), PROGRAM_CHANGED);
  }
}

TEST_F(QwBuilderTest, RefusalsAddNothing) {
  const ItemPlayParams play{0, 0, 1, 1};
  const QwFontBlock font{{u'A', 0}, 12, 255, 0, 0, 0};
  // These files exist, so their -7 comes from the name and not from a missing file.
  WriteFile("picture.png", "not really");
  WriteFile("clip.mp4", "not really");
  WriteFile("noext", "plain");
  const std::u16string png = Path("picture.png"), mp4 = Path("clip.mp4"), noext = Path("noext"),
                       txt = Path("missing.txt"), rtf = Path("missing.rtf");
  // An address that belongs to no set; the builders must refuse it without reading through it.
  auto* dangling = reinterpret_cast<ProgramSet*>(uintptr_t{0xCCCCCCCC});
  // Each builder by its kind, with the set, program, area, isFile and text.
  using Builder = std::function<int(ProgramSet*, int, int, int, const kxchar*)>;
  const Builder single = [&](auto s, int p, int a, int f, auto t) {
    return QW_AddSingleLineTextToImageTextArea(s, p, a, f, t, &font, &play);
  };
  const Builder multi2 = [&](auto s, int p, int a, int f, auto t) {
    return QW_AddMultiLineTextToImageTextArea2(s, p, a, f, t, u"Arial", 12, 255, 0, 0, 0, 0, 1, 1, 0, 0);
  };
  const Builder stat = [&](auto s, int p, int a, int f, auto t) {
    return QW_AddStaticTextToImageTextArea(s, p, a, f, t, nullptr, 1, 0, 0);
  };
  // A null text has two codes: with isFile set it counts as a missing file, -10, and otherwise as
  // an invalid argument.
  const struct {
    const char* name;
    std::function<int(const Builder&)> call;
    int result;
  } cases[] = {
      {"no set", [&](auto& b) { return b(nullptr, 1, 1, 0, u"x"); }, -1},
      {"an uninitialised handle", [&](auto& b) { return b(dangling, 1, 1, 0, u"x"); }, -1},
      {"no such program", [&](auto& b) { return b(set_, 9, 1, 0, u"x"); }, -3},
      {"no such area", [&](auto& b) { return b(set_, 1, 9, 0, u"x"); }, -4},
      {"an area of another kind", [&](auto& b) { return b(set_, 1, 2, 0, u"x"); }, -4},
      {"a picture file", [&](auto& b) { return b(set_, 1, 1, 1, png.c_str()); }, -7},
      {"a video file", [&](auto& b) { return b(set_, 1, 1, 1, mp4.c_str()); }, -7},
      {"a file without extension", [&](auto& b) { return b(set_, 1, 1, 1, noext.c_str()); }, -7},
      {"a missing .txt file", [&](auto& b) { return b(set_, 1, 1, 1, txt.c_str()); }, -10},
      {"a missing .rtf file", [&](auto& b) { return b(set_, 1, 1, 1, rtf.c_str()); }, -10},
      {"no path", [&](auto& b) { return b(set_, 1, 1, 1, nullptr); }, -10},
      {"no text", [&](auto& b) { return b(set_, 1, 1, 0, nullptr); }, KX_ERR_INVALID_ARGUMENT},
  };
  for (const auto& [kind, builder] : {std::pair{"single", single}, {"multi 2", multi2}, {"static", stat}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind) + ": " + c.name);
      // Starting from the generated state shows that a refused call does not mark the set changed.
      set_->state = PROGRAM_GENERATED;
      EXPECT_EQ(c.call(builder), c.result);
      EXPECT_TRUE(Items().empty());
      EXPECT_EQ(KX_IsProgramChanged(set_), PROGRAM_GENERATED);
    }
  }
  // The loose forms need a face.
  EXPECT_EQ(QW_AddSingleLineTextToImageTextArea2(set_, 1, 1, 0, u"x", nullptr, 12, 255, 0, 0, 0, 0, 0, 1),
            KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(QW_AddStaticTextToImageTextArea2(set_, 1, 1, 0, u"x", nullptr, 12, 255, 0, 0, 0, 0, 0, 0),
            KX_ERR_INVALID_ARGUMENT);
  EXPECT_TRUE(Items().empty());
}

// The effect numbers as the effect list counts them, and their codes.
constexpr int kEffectCodes[39] = {1,  99, 2,  4,  3,  5,  97, 96, 94, 95, 6,  12, 13, 14, 15, 16, 17, 61, 62, 50,
                                  51, 52, 53, 8,  9,  10, 11, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

TEST_F(QwBuilderTest, EveryEffectNumberMapsToItsCode) {
  WriteFile("p.png", "x");
  const std::u16string png = Path("p.png");
  // QW_EFFECT_COUNT has to match the table's 39 entries: a larger count would index past its end
  // and make 38 - n negative.
  for (int n = 0; n < QW_EFFECT_COUNT; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(tivrel::QwEffectCode(n), kEffectCodes[n]);
    Area(1)->items.clear();
    // Entry and exit run in opposite directions, so a swap of the two shows: n = 6 gives the codes
    // 97 and 25. Only at n = 19 are they equal.
    const ItemPlayParams play{n, 38 - n, 1, 1};
    ASSERT_EQ(QW_AddSingleLineTextToImageTextArea(set_, 1, 1, 0, u"x", nullptr, &play), 0);
    ASSERT_EQ(QW_AddMultiLineTextToImageTextArea(set_, 1, 1, 0, u"x", nullptr, &play, 0, 0), 0);
    ASSERT_EQ(QW_AddMultiLineTextToImageTextArea2(set_, 1, 1, 0, u"x", u"Arial", 12, 1, 0, 0, 0, n, 1, 1, 0, 0), 0);
    ASSERT_EQ(QW_AddFileToImageTextArea(set_, 1, 1, png.c_str(), &play), 0);
    ASSERT_EQ(Items().size(), 4u);
    for (const auto& item : Items()) EXPECT_EQ(item.playParams.entryEffect, kEffectCodes[n]);
    EXPECT_EQ(Items()[0].playParams.exitEffect, kEffectCodes[38 - n]);
    EXPECT_EQ(Items()[3].playParams.exitEffect, kEffectCodes[38 - n]);
    EXPECT_EQ(Items()[3].fileKind, ITEM_IMAGE);
  }
}

TEST_F(QwBuilderTest, EffectNumbersPastTheTableAreRefused) {
  WriteFile("p.png", "x");
  const std::u16string png = Path("p.png");
  const struct {
    int entry, exit;
  } numbers[] = {{39, 0}, {-1, 0}, {0, 39}, {0, -1}, {INT_MAX, 0}, {INT_MIN, 0}, {1000, 1000}};
  // The rows with one bad number pair it with a valid 0, so either side alone must cause the
  // refusal; the last row has both out of range.
  for (const auto& n : numbers) {
    SCOPED_TRACE(std::to_string(n.entry) + "/" + std::to_string(n.exit));
    const ItemPlayParams play{n.entry, n.exit, 1, 1};
    EXPECT_EQ(QW_AddSingleLineTextToImageTextArea(set_, 1, 1, 0, u"x", nullptr, &play), KX_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(QW_AddMultiLineTextToImageTextArea(set_, 1, 1, 0, u"x", nullptr, &play, 0, 0),
              KX_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(QW_AddFileToImageTextArea(set_, 1, 1, png.c_str(), &play), KX_ERR_INVALID_ARGUMENT);
    // The loose forms carry only the entry effect. With entry 0 and a bad exit number they would
    // succeed and add items, so those rows are left out.
    if (n.exit == 0) {
      EXPECT_EQ(QW_AddSingleLineTextToImageTextArea2(set_, 1, 1, 0, u"x", u"A", 12, 1, 0, 0, 0, n.entry, 1, 1),
                KX_ERR_INVALID_ARGUMENT);
      EXPECT_EQ(QW_AddMultiLineTextToImageTextArea2(set_, 1, 1, 0, u"x", u"A", 12, 1, 0, 0, 0, n.entry, 1, 1, 0, 0),
                KX_ERR_INVALID_ARGUMENT);
    }
    EXPECT_TRUE(Items().empty());
  }
  // A static text's effect is fixed; no number to refuse.
  EXPECT_EQ(QW_AddStaticTextToImageTextArea(set_, 1, 1, 0, u"x", nullptr, 1, 0, 0), 0);
}

TEST_F(QwBuilderTest, FileItemsGoThroughTheSdkExport) {
  WriteFile("lines.txt", "one");
  // No a.doc is written, yet it gives -7 below: the extension is tested before the file is looked
  // for.
  const std::u16string txt = Path("lines.txt"), doc = Path("a.doc"), missing = Path("gone.jpg");
  const ItemPlayParams play{10, 2, 4, 5};
  ASSERT_EQ(QW_AddFileToImageTextArea(set_, 1, 1, txt.c_str(), &play), 0);
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Describe(Items()[0]), "kind 0 text 1 file 2 | Arial 12 255 000 | align 0 0 | play 6 2 4 5 | h2t 0 | one");
  EXPECT_EQ(QW_AddFileToImageTextArea(set_, 1, 1, doc.c_str(), &play), -7);
  EXPECT_EQ(QW_AddFileToImageTextArea(set_, 1, 1, missing.c_str(), &play), -10);
  EXPECT_EQ(QW_AddFileToImageTextArea(set_, 1, 9, txt.c_str(), &play), -4);
  EXPECT_EQ(QW_AddFileToImageTextArea(set_, 2, 1, txt.c_str(), &play), -3);
  EXPECT_EQ(QW_AddFileToImageTextArea(nullptr, 1, 1, txt.c_str(), &play), -1);
  // The area's code comes before the effect number's.
  const ItemPlayParams past{39, 0, 4, 5};
  EXPECT_EQ(QW_AddFileToImageTextArea(set_, 1, 9, txt.c_str(), &past), -4);
  EXPECT_EQ(QW_AddFileToImageTextArea(set_, 1, 2, txt.c_str(), &play), -4);
  EXPECT_EQ(Items().size(), 1u);
}

TEST_F(QwBuilderTest, AreasProgramsAndTheSet) {
  const struct {
    const char* name;
    std::function<int(ProgramSet*)> call;
    int areaNo;
    int layer;
    // Both edges are inclusive: x = 64 with width 32 ends at 64 + 32 - 1 = 95, and height 8 from
    // row 0 ends at row 7.
    tivrel::InclusiveRect rect;
  } cases[] = {
      {"flag 0: a content area", [](auto s) { return QW_AddImageTextArea2(s, 1, 3, 64, 0, 32, 8, 0); }, 3, 1,
       {64, 0, 95, 7}},
      {"flag 1: a background area", [](auto s) { return QW_AddImageTextArea2(s, 1, 4, 0, 0, 64, 32, 1); }, 4, 0,
       {0, 0, 63, 31}},
      {"any other flag: background",
       [](auto s) {
         const AreaRect r{64, 16, 16, 16};
         return QW_AddImageTextArea(s, 1, 5, &r, -1);
       },
       5, 0, {64, 16, 79, 31}},
  };
  // The areas build up on one set. Area 4 covers areas 1 and 2 completely and is still accepted,
  // because it lies on layer 0 and they lie on layer 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.call(set_), 0);
    const tivrel::AreaEntry* a = Area(c.areaNo);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, AREA_IMAGE_TEXT);
    EXPECT_EQ(a->layer, c.layer);
    EXPECT_EQ(a->rect.left, c.rect.left);
    EXPECT_EQ(a->rect.top, c.rect.top);
    EXPECT_EQ(a->rect.right, c.rect.right);
    EXPECT_EQ(a->rect.bottom, c.rect.bottom);
  }
  // A content area over area 1 collides; the codes are the SDK's.
  EXPECT_EQ(QW_AddImageTextArea2(set_, 1, 6, 0, 0, 8, 8, 0), -11);
  // Area 4 on layer 0 overlaps this rectangle too, but area 1 comes first in the list and its
  // number matches, so the code is -14 and not -11.
  EXPECT_EQ(QW_AddImageTextArea2(set_, 1, 1, 0, 0, 8, 8, 1), -14);
  EXPECT_EQ(QW_AddImageTextArea(set_, 1, 7, nullptr, 0), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(QW_AddProgram(set_, 1, 0, 1), -2);

  // An unnamed set that always regenerates.
  EXPECT_EQ(set_->nameIsGenerated, 1);
  EXPECT_EQ(set_->name.size(), 36u);
  EXPECT_EQ(set_->regenerate, 1);
  EXPECT_EQ(set_->outputFlavour, 0);
  EXPECT_EQ(set_->virtualPixel, 0);
  EXPECT_EQ(set_->width, 128);
  EXPECT_EQ(set_->height, 32);
  EXPECT_EQ(QW_DeleteProgram(nullptr), -1);
}

TEST_F(QwBuilderTest, QuickAddMakesAnAreaWithAMovingLine) {
  const AreaRect below{0, 16, 64, 16};
  // The rectangle and layer of area 1, so number and overlap both conflict there; the expected -14
  // shows that the number is tested first.
  const AreaRect top{0, 0, 64, 16};
  // Conflicts with no area, so the refusals that use it come from the text or the set alone.
  const AreaRect free{64, 0, 64, 16};
  WriteFile("q.txt", "quick");
  const std::u16string txt = Path("q.txt"), missing = Path("none.txt");
  // Over the timer on the same layer: collides, nothing added.
  EXPECT_EQ(QW_QuickAddSingleLineTextArea(set_, 1, 3, &below, 0, u"x", nullptr, 4), -11);
  EXPECT_EQ(Area(3), nullptr);
  // Area 1 exists: its code, and area 1 gets no item.
  EXPECT_EQ(QW_QuickAddSingleLineTextArea(set_, 1, 1, &top, 0, u"x", nullptr, 4), -14);
  EXPECT_TRUE(Items().empty());
  // Text that cannot be had leaves no empty area behind.
  EXPECT_EQ(QW_QuickAddSingleLineTextArea(set_, 1, 3, &free, 1, missing.c_str(), nullptr, 4), -10);
  EXPECT_EQ(Area(3), nullptr);
  EXPECT_EQ(QW_QuickAddSingleLineTextArea(set_, 1, 3, &free, 0, nullptr, nullptr, 4), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(Area(3), nullptr);
  EXPECT_EQ(QW_QuickAddSingleLineTextArea(set_, 1, 3, nullptr, 0, u"x", nullptr, 4), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(QW_QuickAddSingleLineTextArea(nullptr, 1, 3, &free, 0, u"x", nullptr, 4), -1);

  // A new area on layer 1 with one single-line item from a text file.
  ProgramSet* set = QW_CreateProgram(64, 32, 1);
  ASSERT_EQ(QW_AddProgram(set, 1, 0, 1), 0);
  // The last argument is the speed. The other play values are fixed, as the line below shows:
  // entry code 97, exit code 1 and delay 0.
  ASSERT_EQ(QW_QuickAddSingleLineTextArea(set, 1, 3, &top, 1, txt.c_str(), nullptr, 4), 0);
  const tivrel::AreaEntry* a = tivrel::FindArea(tivrel::FindProgram(set, 1), 3);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->layer, 1);
  ASSERT_EQ(a->items.size(), 1u);
  EXPECT_EQ(Describe(a->items[0]), "kind 1 text 1 file 2 | Arial 12 255 000 | align 0 0 | play 97 1 4 0 | h2t 1 | quick");
  // The fixture deletes only set_, so this second set has to be deleted here.
  EXPECT_EQ(QW_DeleteProgram(set), 1);
}

}  // namespace
