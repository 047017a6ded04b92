/*
 * Checks the lookups that turn numeric codes into display texts, route fields and preset indexes,
 * each against a table of expected values. The text tests share a fixture that writes a language
 * file and then selects language 2; its texts name their own section and key, so a wrong lookup
 * shows where it went. The remaining tests need no language file. Many tables also hold codes
 * outside the known ones, to pin down the fallback.
 */
#include "core/result_texts.h"

#include "fixture.h"
#include "tivrel.h"

namespace orvane_test {
namespace {

using namespace orvane;

class ResultTextsTest : public OrvaneTest {
 protected:
  // A language file whose texts name their own section and key, so that each
  // lookup shows where it went. Key 2014 is left out.
  void SetUp() override {
    OrvaneTest::SetUp();
    std::string o = "[IDD_ORVANE_DIALOG]\n3001=unknown\n1063=O1063\n";
    // Stops at 2013, so the code -104 finds no text and takes the fallback made from key 3001.
    for (int k = 2000; k <= 2013; ++k) o += std::to_string(k) + "=O" + std::to_string(k) + "\n";
    std::string scan = "[IDD_SCANSET_DIALOG]\n";
    for (int k : {2000, 2001, 2002, 2003, 3000, 4000, 4001, 4002, 4003, 4004, 4005, 4006,
                  4007, 4008, 4009, 4010, 4011, 4012, 5000, 5001, 5002, 5003, 5004, 6000})
      scan += std::to_string(k) + "=S" + std::to_string(k) + "\n";
    WriteFile("language/english.ini", o + scan + "[PUBLIC]\n4040=P4040\n4041=P4041\n[NEW]\n1020=N1020\n1021=N1021\n");
    SelectLanguage(2);
  }
};

// Known codes give their text in brackets. Others give the text of key 3001 and the code in
// decimal, so 0xDAB5 reads (unknown:55989).
TEST_F(ResultTextsTest, EveryResultCode) {
  struct Case {
    int code;
    const char* want;
  } cases[] = {
      {-8, "(O2006)"},    {-10, "(O2005)"},         {-11, "(O1063)"},         {-12, "(O2007)"},
      {-17, "(O2008)"},   {-30, "(O2009)"},         {-36, "(O2010)"},         {-37, "(O2011)"},
      {-38, "(P4040)"},   {-100, "(O2012)"},        {-102, "(O2013)"},        {49472, "(P4041)"},
      {49594, "(O2004)"}, {54704, "(O2001)"},       {54708, "(O2002)"},       {55971, "(O2000)"},
      {55992, "(O2003)"}, {-104, "(unknown:-104)"},  // in the table, but its key is missing from the file
      {0, "(unknown:0)"}, {-1, "(unknown:-1)"},     {-101, "(unknown:-101)"}, {0xDAB5, "(unknown:55989)"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetResultText(c.code), c.want) << c.code;
}

// The library's own failures (a video without a decodable frame, an internal
// error) have texts of their own.
TEST_F(ResultTextsTest, LibraryFailures) {
  // Replaces the fixture's file, so the language is selected again before the lookups.
  WriteFile("language/english.ini", "[IDD_ORVANE_DIALOG]\n3001=unknown\n2015=O2015\n2016=O2016\n");
  SelectLanguage(2);
  EXPECT_EQ(GetResultText(KX_ERR_VIDEO), "(O2015)");
  EXPECT_EQ(GetResultText(KX_ERR_INTERNAL), "(O2016)");
}

// The key of a known scan mode is its type plus 2000: mode 4 has type 3001 and reads key 5001.
// Mode 250 and unknown modes also give type 4000, like mode 0, but have texts of their own, so the
// text cannot be derived from the type alone.
TEST_F(ResultTextsTest, ScanModes) {
  struct Case {
    unsigned mode;
    int zouXianType;
    const char* text;
  } cases[] = {
      {0, 4000, "S6000"},   {1, 3000, "S5000"},   {2, 2000, "S4000"},   {3, 1000, "S3000"},   {4, 3001, "S5001"},
      {5, 3002, "S5002"},   {6, 2001, "S4001"},   {7, 2002, "S4002"},   {8, 2003, "S4003"},   {9, 2004, "S4004"},
      {10, 3003, "S5003"},  {11, 3004, "S5004"},  {12, 2005, "S4005"},  {13, 2006, "S4006"},  {14, 2007, "S4007"},
      {15, 2008, "S4008"},  {16, 0, "S2000"},     {17, 1, "S2001"},     {18, 2, "S2002"},     {19, 3, "S2003"},
      {100, 2009, "S4009"}, {101, 2010, "S4010"}, {102, 2011, "S4011"}, {103, 2012, "S4012"}, {250, 4000, "N1020"},
      {20, 4000, "N1021"},  {99, 4000, "N1021"},  {104, 4000, "N1021"}, {253, 4000, "N1021"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScanModeToZouXianType(c.mode), c.zouXianType) << c.mode;
    EXPECT_EQ(GetScanTypeText(static_cast<int>(c.mode)), c.text) << c.mode;
  }
  // The highest unsigned mode and -1 have the same bits; both count as unknown.
  EXPECT_EQ(ScanModeToZouXianType(0xFFFFFFFFu), 4000);
  EXPECT_EQ(GetScanTypeText(-1), "N1021");
}

// For the types that a known scan mode gives, routeValue is that mode again: mode 4 gives 3001,
// and 3001 gives 4. 5000 and 6000 yield the same fields as 2003 and 2001.
TEST(ZouXianTypeToRoute, TableAndScanKindRanges) {
  // No row expects -99 as a real result, so a field that must stay untouched can be told from one
  // set to 0.
  constexpr int kKeep = -99;  // what the three fields held before
  struct Case {
    int code, routeValue, dataHeight, scanType;
  } cases[] = {
      {0, 16, 3, 0},
      {1, 17, 3, 0},
      {2, 18, 7, 0},
      {3, 19, 7, 0},
      {1000, 3, 1, 1},
      {2000, 2, 3, 3},
      {2001, 6, 7, 3},
      {2002, 7, 7, 3},
      {2003, 8, 15, 3},
      {2004, 9, 15, 3},
      {2005, 12, 7, 3},
      {2006, 13, 7, 3},
      {2007, 14, 15, 3},
      {2008, 15, 15, 3},
      {2009, 100, 15, 3},
      {2010, 101, 15, 3},
      {2011, 102, 15, 3},
      {2012, 103, 15, 3},
      {3000, 1, 7, 7},
      {3001, 4, 15, 7},
      {3002, 5, 15, 7},
      {3003, 10, 15, 7},
      {3004, 11, 15, 7},
      {4000, 0, 15, 15},
      {5000, 8, 15, 3},
      {6000, 6, 7, 3},
      // Outside the table: only the scan type of the kind's range.
      {4, kKeep, kKeep, 0},
      {999, kKeep, kKeep, 0},
      {-5, kKeep, kKeep, 0},
      {1001, kKeep, kKeep, 1},
      {2013, kKeep, kKeep, 3},
      {3005, kKeep, kKeep, 7},
      {4001, kKeep, kKeep, 15},
      {5001, kKeep, kKeep, 3},
      {6999, kKeep, kKeep, 3},
      // User routes and beyond: nothing.
      {7000, kKeep, kKeep, kKeep},
      {8000, kKeep, kKeep, kKeep},
  };
  for (const auto& c : cases) {
    // Reset for each row, or a value left by the row before could pass for a result.
    int routeValue = kKeep, dataHeight = kKeep, scanType = kKeep;
    ZouXianTypeToRoute(c.code, routeValue, dataHeight, scanType);
    EXPECT_EQ(routeValue, c.routeValue) << c.code;
    EXPECT_EQ(dataHeight, c.dataHeight) << c.code;
    EXPECT_EQ(scanType, c.scanType) << c.code;
  }
}

// Index 0 is both the 32 x 16 preset and the answer for sizes without one. Width and height are
// not interchangeable: 32 x 16 is a preset, while 16 x 32 only falls back to 0.
TEST(FindModuleSizeIndex, EveryPreset) {
  struct Case {
    int width, height, index;
  } cases[] = {
      {32, 16, 0},   {16, 8, 1},   {64, 32, 2},  {64, 16, 3},  {8, 8, 4},     {32, 8, 5},   {64, 8, 6},
      {96, 8, 7},    {128, 8, 8},  {16, 16, 9},  {96, 16, 10}, {128, 16, 11}, {32, 32, 12}, {96, 32, 13},
      {128, 32, 14}, {20, 10, 15}, {24, 12, 16}, {33, 16, 0},  {16, 32, 0},   {0, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FindModuleSizeIndex(c.width, c.height), c.index) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace orvane_test
