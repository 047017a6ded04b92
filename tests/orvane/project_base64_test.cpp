// Base64 of files: the coders' vectors and rules, and the two file
// operations, which never leave a half-written file.
#include <QFile>
#include <random>

#include "home_fixture.h"
#include "model/base64.h"

namespace orvane_test {
namespace {

using namespace orvane;

std::u16string Encoded(const std::string& bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const int64_t n = Base64Encode(nullptr, data, static_cast<int64_t>(bytes.size()));
  std::u16string out(static_cast<size_t>(n) + 1, u'#');
  EXPECT_EQ(Base64Encode(out.data(), data, static_cast<int64_t>(bytes.size())), n);
  EXPECT_EQ(out.back(), u'\0');
  out.pop_back();
  return out;
}

// The result code and, when it is not negative, the bytes.
std::pair<int64_t, std::string> Decoded(const std::u16string& text) {
  std::string out(text.size() / 4 * 3 + 1, '#');
  const int64_t n = Base64Decode(reinterpret_cast<uint8_t*>(out.data()), static_cast<int64_t>(text.size()), text.data());
  return {n, n < 0 ? std::string() : out.substr(0, static_cast<size_t>(n))};
}

TEST(Base64, Encode) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"", u""},
      {"a", u"YQ=="},
      {"ab", u"YWI="},
      {"abc", u"YWJj"},
      {"abcd", u"YWJjZA=="},
      {std::string("\xFB\xFF\xBF", 3), u"+/+/"},  // the last two letters of the alphabet
      {std::string("\0\0\0", 3), u"AAAA"},
  };
  for (const Case& c : cases) EXPECT_EQ(Encoded(c.bytes), c.text);
  const uint8_t byte = 0;
  EXPECT_EQ(Base64Encode(nullptr, nullptr, 3), -1);
  EXPECT_EQ(Base64Encode(nullptr, &byte, -1), -1);
  EXPECT_EQ(Base64Encode(nullptr, &byte, 10), 16);  // (10 + 2) / 3 * 4
}

TEST(Base64, Decode) {
  struct Case {
    std::u16string text;
    int64_t result;
    std::string bytes;
  } cases[] = {
      {u"", 0, ""},
      {u"YWJj", 3, "abc"},
      {u"YWI=", 2, "ab"},
      {u"YQ==", 1, "a"},
      {u"+/+/", 3, "\xFB\xFF\xBF"},
      {u" \tYWJj", 3, "abc"},            // leading blanks skipped
      {u"YWJj\r\n", 3, "abc"},           // trailing line end...
      {u"YWJj \t-\n", 3, "abc"},         // ...blanks and '-' dropped
      {u"YWJj\r\nYWJj", -2, ""},         // but no line break inside
      {u"YW Jj", -2, ""},                // nor a blank
      {u"YWJjZG", -2, ""},               // six characters
      {u"YWJ", -2, ""},
      {u"\r\n", -2, ""},                 // three characters or fewer are not trimmed at the end
      {u"YQ==YWJj", 1, "a"},             // decoding stops at the first padded group...
      {u"YQ==!!!!", 1, "a"},             // ...and does not look at what follows
      {u"YWI=!!!!", 2, "ab"},
      {u"YQ=x", 1, "a"},                 // "=" third ends the group
      {u"Y===", -2, ""},                 // "=" second is wrong
      {u"=QQQ", -2, ""},
      {u"YW\u00e9j", -2, ""},            // code 128 and above
      {u"YWJ\u0100", -2, ""},
      {u"YW*j", -2, ""},
  };
  for (const Case& c : cases) {
    const auto [n, bytes] = Decoded(c.text);
    EXPECT_EQ(n, c.result) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(bytes, c.bytes);
  }
  // Without an output only the length is worked out.
  EXPECT_EQ(Base64Decode(nullptr, 8, u"YQ==YWJj"), 6);
  EXPECT_EQ(Base64Decode(nullptr, 6, u"YWJjZG"), -2);
  EXPECT_EQ(Base64Decode(nullptr, 4, nullptr), -1);
  EXPECT_EQ(Base64Decode(nullptr, -1, u"YWJj"), -1);
}

TEST(Base64, RoundTripAllLengths) {
  std::mt19937 rng(7);
  for (size_t n = 0; n < 40; ++n) {
    std::string bytes(n, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    const auto [result, back] = Decoded(Encoded(bytes));
    EXPECT_EQ(result, static_cast<int64_t>(n));
    EXPECT_EQ(back, bytes);
  }
}

class Base64Files : public OrvaneHomeTest {};

TEST_F(Base64Files, ToFileAndBack) {
  const QString path = Home() + "f.bin";
  EXPECT_EQ(Base64ToFile(QStringView(u"YWJj"), path), 1);
  EXPECT_EQ(ReadFile("f.bin"), "abc");
  QString text = "left over";
  EXPECT_EQ(FileToBase64(path, text), 1);
  EXPECT_EQ(text, "YWJj");

  // The empty text makes an empty file; an empty file the empty text.
  EXPECT_EQ(Base64ToFile(QStringView(u""), path), 1);
  EXPECT_TRUE(fs::exists(root_ / "f.bin"));
  EXPECT_EQ(fs::file_size(root_ / "f.bin"), 0u);
  EXPECT_EQ(FileToBase64(path, text), 1);
  EXPECT_EQ(text, "");
}

TEST_F(Base64Files, FailuresTouchNothing) {
  WriteFile("keep.bin", "old");
  const QString keep = Home() + "keep.bin";
  for (const char16_t* bad : {u"YWJjZG", u"YW\r\nJj", u"Y==="}) {
    EXPECT_EQ(Base64ToFile(QStringView(bad), keep), 0);
    EXPECT_EQ(Base64ToFile(QStringView(bad), Home() + "new.bin"), 0);
  }
  EXPECT_EQ(Base64ToFile(std::string_view("AAAA!AAA"), keep), 0);
  EXPECT_EQ(ReadFile("keep.bin"), "old");
  EXPECT_FALSE(fs::exists(root_ / "new.bin"));
  // A file that cannot be created: its folder is a file.
  EXPECT_EQ(Base64ToFile(QStringView(u"YWJj"), keep + "/x.bin"), 0);
  // Nothing half-written stays behind.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(root_)) ++entries;
  EXPECT_EQ(entries, 1u);

  QString text = "left over";
  EXPECT_EQ(FileToBase64(Home() + "missing.bin", text), 0);
  EXPECT_EQ(FileToBase64(Home(), text), 0);             // a folder
  EXPECT_EQ(FileToBase64("/dev/zero", text), 0);        // no end: not a regular file
  EXPECT_EQ(text, "left over");
}

// Files larger than one piece of the streamed coders, at the piece edges.
TEST_F(Base64Files, LargeFilesStreamWhole) {
  std::mt19937 rng(11);
  for (size_t n : {49151u, 49152u, 49153u, 3u * 49152u + 2u}) {
    std::string bytes(n, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    WriteFile("in.bin", bytes);
    std::string text;
    ASSERT_EQ(StreamFileAsBase64(Home() + "in.bin",
                                 [&](std::string_view piece) {
                                   EXPECT_LE(piece.size(), 65536u);
                                   text += piece;
                                   return true;
                                 }),
              Base64Stream::Done);
    EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
    const std::u16string wide(text.begin(), text.end());
    const auto [decodedCount, decoded] = Decoded(wide);
    EXPECT_EQ(decoded, bytes);
    ASSERT_EQ(Base64ToFile(std::string_view(text + "\r\n"), Home() + "out.bin"), 1);
    EXPECT_EQ(ReadFile("out.bin"), bytes) << n;
  }
  // A sink that stops ends the stream.
  int calls = 0;
  EXPECT_EQ(StreamFileAsBase64(Home() + "in.bin", [&](std::string_view) { return ++calls < 2; }),
            Base64Stream::Stopped);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace orvane_test
