#include "platform/ini.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

class IniTest : public plat_test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    path_ = (root_ / "setting.cfg").string();
  }

  void Put(const std::string& bytes) {
    std::ofstream f(path_, std::ios::binary | std::ios::trunc);
    f << bytes;
  }
  std::string Get() const {
    std::ifstream f(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::u16string Read(std::u16string_view s, std::u16string_view k, size_t buffer = 260) const {
    return plat::ReadProfileString(path_, s, k, u"dflt", buffer);
  }

  std::string path_;
};

// One file that shows every reading rule, and what each lookup gives.
TEST_F(IniTest, ReadingRules) {
  Put("top=outside\r\n"
      "; comment=not a key\r\n"
      "[Config]\r\n"
      "  Language  =  3  \r\n"
      "Quoted=\"  padded  \"\r\n"
      "Single='x'\r\n"
      "Half=\"open\r\n"
      "Empty=\r\n"
      "NoEquals\r\n"
      "Language=second\r\n"
      "[ Spaced ]\r\n"
      "a=1\r\n"
      "[CONFIG]\r\n"
      "Later=only in the second section of the name\r\n"
      "[中文]\r\n"
      "键=值\r\n");
  struct Case {
    std::u16string section, key, want;
  } cases[] = {
      {u"CONFIG", u"language", u"3"},         // names without regard to case, blanks trimmed
      {u" config ", u" LANGUAGE ", u"3"},     // the caller's names are trimmed too
      {u"Config", u"Quoted", u"  padded  "},  // one pair of quotes removed, inside kept
      {u"Config", u"Single", u"x"},
      {u"Config", u"Half", u"\"open"},  // unmatched quote stays
      {u"Config", u"Empty", u""},       // present but empty: no default
      {u"Config", u"NoEquals", u""},
      {u"Config", u"Later", u"dflt"},  // only the first section of a name counts
      {u"Config", u"comment", u"dflt"},
      {u"Config", u"; comment", u"dflt"},
      {u"Spaced", u"a", u"1"},
      {u"中文", u"键", u"值"},
      {u"Config", u"missing", u"dflt"},
      {u"Missing", u"Language", u"dflt"},
      {u"Config", u"", u"dflt"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.section, c.key), c.want) << std::string(c.key.begin(), c.key.end());
}

TEST_F(IniTest, MissingFileAndDefaults) {
  EXPECT_EQ(plat::ReadProfileString(path_, u"A", u"b", u"x  ", 260), u"x");  // trailing blanks of the default go
  EXPECT_EQ(plat::ReadProfileInt(path_, u"A", u"b", 42), 42);
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(IniTest, ReadLimitCutsToBufferLessOne) {
  Put("[s]\nlong=" + std::string(300, 'x') + "\nshort=abc\nemoji=ab\xF0\x9F\x98\x80\n");
  EXPECT_EQ(Read(u"s", u"long").size(), 259u);
  EXPECT_EQ(Read(u"s", u"short", 3), u"ab");
  EXPECT_EQ(Read(u"s", u"short", 1), u"");
  EXPECT_EQ(Read(u"s", u"short", 0), u"");
  // A cut never leaves half a surrogate pair.
  EXPECT_EQ(Read(u"s", u"emoji", 4), u"ab");
  EXPECT_EQ(Read(u"s", u"emoji", 5), u"ab\U0001F600");
}

TEST_F(IniTest, Encodings) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"utf-8", "[S]\nk=\xE4\xB8\xAD\xE6\x96\x87\n"},
      {"utf-8 with mark", "\xEF\xBB\xBF[S]\r\nk=\xE4\xB8\xAD\xE6\x96\x87\r\n"},
      {"utf-16le", std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0\x2D\x4E\x87\x65\n\0", 20)},
      {"utf-16be", std::string("\xFE\xFF\0[\0S\0]\0\n\0k\0=\x4E\x2D\x65\x87\0\n", 20)},
      {"ansi (GBK) without a mark", "[S]\r\nk=\xD6\xD0\xCE\xC4\r\n"},
  };
  for (const auto& c : cases) {
    Put(c.bytes);
    EXPECT_EQ(Read(u"s", u"K"), u"中文") << c.name;
  }
}

TEST_F(IniTest, Integers) {
  Put("[n]\na=12\nb= -7 \nc=0x1F\nd=abc\ne=\nf=3abc\ng=+5\nh=4294967295\ni=0b101\n");
  struct Case {
    std::u16string key;
    int want;
  } cases[] = {{u"a", 12}, {u"b", -7}, {u"c", 31}, {u"d", 0}, {u"e", 99},
               {u"f", 3},  {u"g", 5},  {u"h", -1}, {u"i", 5}, {u"missing", 99}};
  for (const auto& c : cases)
    EXPECT_EQ(plat::ReadProfileInt(path_, u"N", c.key, 99), c.want) << std::string(c.key.begin(), c.key.end());
}

TEST_F(IniTest, WriteCreatesTheFileAndSections) {
  ASSERT_TRUE(plat::WriteProfileString(path_, u"CONFIG", u"Language", u"2"));
  ASSERT_TRUE(plat::WriteProfileString(path_, u"CONFIG", u"Skin", u"1"));
  ASSERT_TRUE(plat::WriteProfileString(path_, u"BRIGHTNESS", u"RadioTime", u"0"));
  ASSERT_TRUE(plat::WriteProfileString(path_, u"config", u"LANGUAGE", u"中"));
  EXPECT_EQ(Get(), "[CONFIG]\nLanguage=\xE4\xB8\xAD\nSkin=1\n\n[BRIGHTNESS]\nRadioTime=0\n");
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

TEST_F(IniTest, WriteKeepsEveryOtherLine) {
  Put("; kept\r\n[A]\r\n  Key = old \r\nother=1\r\n\r\n[B]\r\nx=2\r\n");
  ASSERT_TRUE(plat::WriteProfileString(path_, u"a", u"key", u"new"));
  ASSERT_TRUE(plat::WriteProfileString(path_, u"A", u"added", u"v"));
  EXPECT_EQ(Get(), "; kept\r\n[A]\r\nKey=new\r\nother=1\r\nadded=v\r\n\r\n[B]\r\nx=2\r\n");
}

TEST_F(IniTest, WriteStoresUtf16AndAnsiFilesAsUtf8) {
  Put(std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0\x2D\x4E\n\0", 18));
  ASSERT_TRUE(plat::WriteProfileString(path_, u"S", u"j", u"x"));
  EXPECT_EQ(Get(), "[S]\nk=\xE4\xB8\xAD\nj=x\n");

  Put("[S]\r\nk=\xD6\xD0\r\n");
  ASSERT_TRUE(plat::WriteProfileString(path_, u"S", u"j", u"x"));
  EXPECT_EQ(Get(), "[S]\r\nk=\xE4\xB8\xAD\r\nj=x\r\n");

  // A second U+FEFF after the mark belongs to the text ("\uFEFF[T]" is no
  // section header); it must not turn into the UTF-8 file's mark.
  Put(std::string("\xFF\xFE\xFF\xFE[\0T\0]\0\n\0k\0=\0v\0\n\0", 20));
  ASSERT_TRUE(plat::WriteProfileString(path_, u"T", u"j", u"x"));
  EXPECT_EQ(Get(), "\xEF\xBB\xBF\xEF\xBB\xBF[T]\nk=v\n\n[T]\nj=x\n");
  EXPECT_EQ(Read(u"T", u"j"), u"x");
  EXPECT_EQ(Read(u"T", u"k"), u"dflt");
}

TEST_F(IniTest, WriteRefusesWhatWouldBreakTheFile) {
  Put("[S]\nk=v\n");
  struct Case {
    std::u16string section, key, value;
  } cases[] = {
      {u"S", u"k", u"two\nlines"}, {u"S", u"k", u"cr\r"},
      {u"S", u"k=x", u"v"},        {u"S", u"", u"v"},
      {u"S", u"  ", u"v"},         {u"S]", u"k", u"v"},
      {u"S\n", u"k", u"v"},        {u"S", u"[k", u"v"},
      {u"S", u";k", u"v"},         {u"S", u"k", std::u16string(u"nul\0", 4)},
  };
  for (const auto& c : cases) EXPECT_FALSE(plat::WriteProfileString(path_, c.section, c.key, c.value));
  EXPECT_EQ(Get(), "[S]\nk=v\n");
  // A folder where the file should be is not replaced.
  const std::string folder = (root_ / "dir").string();
  fs::create_directories(folder);
  EXPECT_FALSE(plat::WriteProfileString(folder, u"S", u"k", u"v"));
  EXPECT_TRUE(fs::is_directory(folder));
}

// The parsed file is kept between lookups, yet every change of the file is
// seen: a rewrite of the same size in place within the file system's clock
// tick, a rewrite whose modification time is put back, another file renamed
// over it, and its removal.
TEST_F(IniTest, ChangesByOthersAreSeenBetweenLookups) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  Put("[s]\nk=1\n");
  EXPECT_EQ(Read(u"s", u"k"), u"1");
  Put("[s]\nk=2\n");  // same size, same moment
  EXPECT_EQ(Read(u"s", u"k"), u"2");
  fs::last_write_time(path_, old);
  EXPECT_EQ(Read(u"s", u"k"), u"2");
  Put("[s]\nk=3\n");
  fs::last_write_time(path_, old);  // the same size and time again: the status change tells
  EXPECT_EQ(Read(u"s", u"k"), u"3");
  {
    std::ofstream f(path_ + ".new", std::ios::binary);
    f << "[s]\nk=4\n";
  }
  fs::last_write_time(path_ + ".new", old);
  fs::rename(path_ + ".new", path_);
  EXPECT_EQ(Read(u"s", u"k"), u"4");
  ASSERT_TRUE(plat::WriteProfileString(path_, u"s", u"k", u"5"));
  EXPECT_EQ(Read(u"s", u"k"), u"5");
  fs::remove(path_);
  EXPECT_EQ(Read(u"s", u"k"), u"dflt");
}

}  // namespace
