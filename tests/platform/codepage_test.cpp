/*
 * Checks the text conversions against fixed bytes: UTF-16 to and from the ANSI and OEM code pages,
 * here CP936, and to and from UTF-8. Input that cannot be converted has to leave a visible mark,
 * "?" or U+FFFD, rather than vanish.
 */
#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace {

TEST(CodePage, Cp936RoundTripsChineseAndAscii) {
  const std::u16string text = u"中文 LED 屏";
  const std::string ansi = plat::ToAnsi(text);
  // 中 = D6 D0, 文 = CE C4 in GBK.
  ASSERT_GE(ansi.size(), 4u);
  // The cast is needed where char is signed: 0xD6 would otherwise compare as a negative number.
  EXPECT_EQ(static_cast<unsigned char>(ansi[0]), 0xD6);
  EXPECT_EQ(static_cast<unsigned char>(ansi[1]), 0xD0);
  EXPECT_EQ(static_cast<unsigned char>(ansi[2]), 0xCE);
  EXPECT_EQ(static_cast<unsigned char>(ansi[3]), 0xC4);
  EXPECT_EQ(plat::FromAnsi(ansi), text);
  EXPECT_EQ(plat::FromOem(plat::ToOem(text)), text);
}

TEST(CodePage, UnmappableAndBrokenInputIsMarkedNotDropped) {
  // U+20AC is in CP936 (0x80); an emoji is not.
  EXPECT_EQ(plat::ToAnsi(u"a\U0001F600b"), "a?b");
  // A lone lead byte at the end.
  const std::u16string back = plat::FromAnsi(std::string("ab\xD6", 3));
  EXPECT_EQ(back, u"ab\uFFFD");
}

TEST(CodePage, Utf8Conversions) {
  struct Case {
    std::u16string wide;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"abc", "abc"},
      {u"中", "\xE4\xB8\xAD"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::Utf16ToUtf8(c.wide), c.utf8);
    EXPECT_EQ(plat::Utf8ToUtf16(c.utf8), c.wide);
  }
  // A lone surrogate becomes U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(plat::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  // Each broken byte gets a mark of its own, here and in the truncated case, so two bytes give two
  // marks.
  EXPECT_EQ(plat::Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(plat::Utf8ToUtf16("\xE4\xB8"), u"\uFFFD\uFFFD");  // truncated
}

TEST(CodePage, BoundedLength) {
  const char16_t s[] = u"abcdef";
  EXPECT_EQ(plat::Utf16Length(s), 6u);
  EXPECT_EQ(plat::Utf16Length(s, 3), 3u);
  EXPECT_EQ(plat::Utf16Length(nullptr), 0u);
}

}  // namespace
