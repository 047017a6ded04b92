/*
 * Checks that GUIDs are made, printed, parsed and recognised in one text shape, 8-4-4-4-12 hex
 * digits; new ones print in upper case, while the shape check accepts either case.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/guid.h"

namespace {

TEST(Guid, NewGuidsAreCanonicalUpperCaseAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    plat::Guid g;
    ASSERT_TRUE(plat::NewGuid(g));
    const std::string t = plat::GuidToText(g);
    ASSERT_EQ(t.size(), 36u);
    EXPECT_TRUE(plat::IsCanonicalGuidText(t));
    EXPECT_EQ(t.find_first_of("abcdef"), std::string::npos);
    // Index 14 is the first digit of the third group: 8 digits, a dash, 4 digits and a dash come
    // before it.
    EXPECT_EQ(t[14], '4');  // version 4
    seen.insert(t);
    plat::Guid back;
    ASSERT_TRUE(plat::ParseGuid(t, back));
    EXPECT_EQ(back, g);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(Guid, FormatMatchesTheFieldLayout) {
  // The eight single bytes fill the last two groups: 1 and 2 give 0102, the other six the final
  // twelve digits.
  plat::Guid g{0x0123ABCD, 0x4567, 0x89EF, {1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ(plat::GuidToText(g), "0123ABCD-4567-89EF-0102-030405060708");
}

TEST(Guid, OnlyTheCanonicalShapeIsAccepted) {
  const char* bad[] = {
      "",
      "0123ABCD-4567-89EF-0102-03040506070",    // short
      "0123ABCD-4567-89EF-0102-0304050607089",  // long
      "0123ABCD_4567-89EF-0102-030405060708",   // separator
      "0123ABCG-4567-89EF-0102-030405060708",   // not hex
      "../../etc/passwd-aaaa-bbbb-cccccccccc",  // a path
      "{0123ABCD-4567-89EF-0102-03040506070}",
  };
  for (const char* t : bad) EXPECT_FALSE(plat::IsCanonicalGuidText(std::string_view(t))) << t;
  EXPECT_TRUE(plat::IsCanonicalGuidText(std::string_view("0123abcd-4567-89ef-0102-030405060708")));
  EXPECT_TRUE(plat::IsCanonicalGuidText(std::u16string_view(u"0123ABCD-4567-89EF-0102-030405060708")));
  // U+0661 is a digit in Unicode but not a hex digit here. The length is the right 36, so only the
  // character can cause the refusal.
  EXPECT_FALSE(plat::IsCanonicalGuidText(std::u16string_view(u"0123ABCD-4567-89EF-0102-03040506070\u0661")));
}

}  // namespace
