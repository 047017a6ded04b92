/*
 * Checks the helper routines of the core and the widgets, from splitting strings and classifying
 * file names to creating folders, searching files, pumping messages and listing ports and fonts.
 * Routines that need no disk run under plain TEST, often over a table of cases; those that read or
 * write files use RoutinesTest, with a temporary folder in root_. Where a routine fills a list, an
 * entry put there beforehand shows whether it replaces the list, as SplitString and
 * ListSerialPorts do, or adds to it, as ListFilesByExt does.
 */
#include "core/gui_routines.h"
#include "widgets/control_texts.h"

#include <QComboBox>
#include <QSet>
#include <QTimer>
#include <chrono>

#include "fixture.h"
#include "platform/guid.h"
#include "platform/msgqueue.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Folder listings come in no fixed order, so they are compared as sets. A set hides repeats, which
// is why the callers also check the list's size.
QSet<QString> AsSet(const QStringList& l) { return QSet<QString>(l.begin(), l.end()); }

// n separators give n + 1 pieces, empty ones included: "a<>b<>" holds two and yields "a", "b" and
// "". Empty text is the exception and gives no piece at all.
TEST(SplitString, Pieces) {
  struct Case {
    QString text, separator;
    QStringList want;
  } cases[] = {
      {"192.168.1.100", ".", {"192", "168", "1", "100"}},
      {"", ",", {}},
      {"abc", ",", {"abc"}},
      {",a", ",", {"", "a"}},
      {"a..b", ".", {"a", "", "b"}},
      {"x/", "/", {"x", ""}},
      {"a<>b<>", "<>", {"a", "b", ""}},
      {"abc", "", {"abc"}},  // an empty separator splits nothing (and never loops)
      {"", "", {}},
  };
  for (const auto& c : cases) {
    // The old entry must be gone afterwards, even when the text is empty and nothing is added.
    QStringList list{"left over"};
    SplitString(c.text, c.separator, list);
    EXPECT_EQ(list, c.want) << c.text.toStdString() << " at " << c.separator.toStdString();
  }
}

// What follows the last dot decides, in either case of letters. A name without a dot counts whole
// as its extension, so "rtf" is an RTF file, and a trailing blank belongs to the extension, so
// "x.mp4 " is unknown.
TEST(GetMediaKind, ByExtension) {
  struct Case {
    QString name;
    MediaKind want;
  } cases[] = {
      {"clip.MP4", MEDIA_VIDEO}, {"a.b.gif", MEDIA_GIF},
      {"readme", MEDIA_UNKNOWN}, {"rtf", MEDIA_RTF},
      {".pak", MEDIA_FRAMES},    {"/d/x.avi", MEDIA_VIDEO},
      {"x.wmv", MEDIA_VIDEO},    {"x.asf", MEDIA_VIDEO},
      {"x.mpeg", MEDIA_VIDEO},   {"x.3gp", MEDIA_VIDEO},
      {"x.RMVB", MEDIA_VIDEO},   {"x.rm", MEDIA_VIDEO},
      {"x.mov", MEDIA_VIDEO},    {"x.mkv", MEDIA_VIDEO},
      {"x.flv", MEDIA_VIDEO},    {"x.mpg", MEDIA_VIDEO},
      {"x.vob", MEDIA_VIDEO},    {"x.dat", MEDIA_VIDEO},
      {"song.mp3", MEDIA_VIDEO}, {"song.WMA", MEDIA_VIDEO},
      {"x.swf", MEDIA_FLASH},    {"x.bmp", MEDIA_PICTURE},
      {"x.Jpg", MEDIA_PICTURE},  {"x.jpeg", MEDIA_PICTURE},
      {"x.png", MEDIA_PICTURE},  {"x.tif", MEDIA_PICTURE},
      {"x.TIFF", MEDIA_PICTURE}, {"x.txt", MEDIA_TEXT},
      {"x.rtf", MEDIA_RTF},      {"x.doc", MEDIA_DOC},
      {"x.docx", MEDIA_DOC},     {"x.webm", MEDIA_UNKNOWN},
      {"x.", MEDIA_UNKNOWN},     {"dir.gif/file", MEDIA_UNKNOWN},
      {"x.mp4 ", MEDIA_UNKNOWN},
  };
  for (const auto& c : cases) EXPECT_EQ(GetMediaKind(c.name), c.want) << c.name.toStdString();
}

TEST(RtfTemplate, ExactBytes) {
  // sizeof counts the closing zero byte of the array, so the 221 bytes are 220 characters and that
  // zero.
  const std::string bytes(RtfTemplate, sizeof RtfTemplate);
  ASSERT_EQ(bytes.size(), 221u);
  // Line ends: 89 characters, CR LF at 89; 34 from 91, CR LF at 125; 88 from
  // 127, CR LF at 215; "}" at 217, CR LF at 218; the zero byte at 220.
  for (size_t at : {89u, 125u, 215u, 218u}) {
    EXPECT_EQ(bytes[at], '\r') << at;
    EXPECT_EQ(bytes[at + 1], '\n') << at;
  }
  EXPECT_EQ(bytes[217], '}');
  EXPECT_EQ(bytes[220], '\0');
  // The four escapes take 16 characters and the closing ";}}" three, so the match runs from 70 up
  // to the CR at 89.
  EXPECT_EQ(bytes.find("\\'cb\\'ce\\'cc\\'e5;}}"), 70u);  // 宋体 in GBK: CB CE CC E5
  // The zero is appended as a string of its own, because appending a literal stops before its end
  // mark.
  const std::string expected =
      std::string(R"({\rtf1\fbidis\ansi\deff0\rtldoc{\fonttbl{\f0\fswiss\fprq2\fcharset134 \'cb\'ce\'cc\'e5;}})"
                  "\r\n"
                  R"({\colortbl ;\red255\green0\blue0;})"
                  "\r\n"
                  R"({\*\generator Msftedit 5.41.15.1515;}\viewkind4\uc1\pard\ltrpar\cf1\lang2052\f0\fs24\par)"
                  "\r\n"
                  "}\r\n") +
      std::string(1, '\0');
  EXPECT_EQ(bytes, expected);
}

class RoutinesTest : public OrvaneTest {};

TEST_F(RoutinesTest, WriteRtfTemplateReplacesTheFile) {
  // The old file is longer than the template: without truncation 779 of its bytes would stay
  // behind the 221 new ones.
  WriteFile("UserData/a.rtf", std::string(1000, 'x'));
  ASSERT_TRUE(WriteRtfTemplate(Q(root_ / "UserData/a.rtf")));
  EXPECT_EQ(ReadFile("UserData/a.rtf"), std::string(RtfTemplate, 221));
  // The folder is not created on the way, so the write fails.
  EXPECT_FALSE(WriteRtfTemplate(Q(root_ / "missing/a.rtf")));
}

TEST_F(RoutinesTest, CreateFolderPath) {
  // Absolute with '\' separators and a trailing one: every missing level.
  EXPECT_EQ(CreateFolderPath(Q(root_) + "\\x\\y\\"), 1);
  EXPECT_TRUE(fs::is_directory(root_ / "x" / "y"));
  EXPECT_EQ(CreateFolderPath(Q(root_ / "x" / "y")), 1);  // exists already
  EXPECT_EQ(CreateFolderPath(Q(root_) + "//p///q"), 1);  // doubled separators
  EXPECT_TRUE(fs::is_directory(root_ / "p" / "q"));
  // A file in the way: that level fails, the levels before it stay.
  WriteFile("f", "file");
  // This "f" lies inside the new folder g, so the file of that name in root_ is not in its way.
  EXPECT_EQ(CreateFolderPath(Q(root_ / "g" / "f")), 1);
  EXPECT_EQ(CreateFolderPath(Q(root_ / "f" / "z")), 0);
  EXPECT_EQ(CreateFolderPath(""), 0);

  // A relative path gets its first folder too.
  const fs::path cwd = fs::current_path();
  // The working directory belongs to the whole process. It is put back before the result is
  // checked, and the call in between uses EXPECT, so a failure does not skip that.
  fs::current_path(root_);
  EXPECT_EQ(CreateFolderPath("rel\\a/b"), 1);
  fs::current_path(cwd);
  EXPECT_TRUE(fs::is_directory(root_ / "rel" / "a" / "b"));
}

TEST_F(RoutinesTest, FileExists) {
  WriteFile("d/a.zx", "");
  // The link's target is never created: the entry itself must count, not what it points to.
  fs::create_directory_symlink(root_ / "nowhere", root_ / "dangling");
  // Folders count as existing, and the last part of a path may hold wildcards that must match at
  // least one entry.
  struct Case {
    QString path;
    bool want;
  } cases[] = {
      {Q(root_ / "d/a.zx"), true},   {Q(root_ / "d"), true},
      {Q(root_ / "dangling"), true}, {Q(root_ / "d/*.zx"), true},
      {Q(root_ / "d/?.zx"), true},   {Q(root_ / "d/*.zs"), false},
      {Q(root_ / "d/b.zx"), false},  {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileExists(c.path), c.want) << c.path.toStdString();
}

TEST_F(RoutinesTest, ListFilesByExt) {
  // The last name makes a folder called sub.zx, which must not be listed, and "zx" has no dot and
  // must not match.
  for (const char* name : {"r/a.zx", "r/B.ZX", "r/c.zs", "r/zx", "r/sub.zx/inner"}) WriteFile(name, "");
  QStringList list{"kept"};
  ListFilesByExt(Q(root_ / "r"), list, ".zx");
  // Names come without their extension and keep their case, so B.ZX gives "B".
  EXPECT_EQ(AsSet(list), (QSet<QString>{"kept", "a", "B"}));
  ListFilesByExt(Q(root_ / "missing"), list, ".zx");
  EXPECT_EQ(list.size(), 3);
}

TEST_F(RoutinesTest, FindFilesByExtRecursive) {
  for (const char* name : {"b/top.gif", "b/sub/x.GIF", "b/sub/deeper/y.gif", "b/no.png"}) WriteFile(name, "");
  fs::create_directory_symlink(root_ / "b", root_ / "b" / "sub" / "loop");  // not entered
  QStringList list;
  FindFilesByExtRecursive(Q(root_ / "b"), list, ".GIF");
  // Unlike ListFilesByExt, this search returns full paths with their extensions.
  EXPECT_EQ(AsSet(list),
            (QSet<QString>{Q(root_ / "b/top.gif"), Q(root_ / "b/sub/x.GIF"), Q(root_ / "b/sub/deeper/y.gif")}));
  EXPECT_EQ(list.size(), 3);
}

TEST(CreateGuidString, NewCanonicalTextEachCall) {
  const QString a = CreateGuidString(), b = CreateGuidString();
  EXPECT_NE(a, b);
  for (const QString& g : {a, b}) {
    // 32 hexadecimal digits and four hyphens, without braces.
    EXPECT_EQ(g.size(), 36);
    EXPECT_TRUE(plat::IsCanonicalGuidText(g.toStdU16String()));
    EXPECT_EQ(g, g.toUpper());
  }
}

TEST(PumpMessages, DispatchesPostedMessagesAndQtEvents) {
  EnsureApp();
  int messages = 0;
  // The callback captures nothing and gets the counter through its first argument.
  const plat::NotifyHandle target = plat::RegisterNotifyTarget(
      [](void* count, uint32_t, uintptr_t, intptr_t) { ++*static_cast<int*>(count); }, &messages);
  ASSERT_TRUE(plat::PostNotify(target, 1138, 0, 0));
  bool timerFired = false;
  QTimer::singleShot(0, [&] { timerFired = true; });
  PumpMessages();
  EXPECT_EQ(messages, 1);
  EXPECT_TRUE(timerFired);

  // PumpMessagesFor returns only after more than the given time.
  ASSERT_TRUE(plat::PostNotify(target, 1138, 0, 0));
  const auto start = std::chrono::steady_clock::now();
  PumpMessagesFor(1);
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1));
  // Two in total: the second message arrived once and the first was not delivered again.
  EXPECT_EQ(messages, 2);
  // The target holds the address of a local counter, so it must go before the test returns.
  plat::UnregisterNotifyTarget(target);
}

TEST_F(RoutinesTest, ListSerialPortsNamesPortsByNumber) {
  WriteFile("pty", "");
  QStringList list{"stale"};
  {
    // The map is in force only inside this block, so the ports must be listed here.
    test_support::ScopedEnv map("ORVANE_SERIAL_MAP", "7=" + (root_ / "pty").string());
    ListSerialPorts(list);
  }
  EXPECT_TRUE(list.contains("COM7"));
  EXPECT_FALSE(list.contains("stale"));
}

TEST(EnumFontNames, EachFamilyOnce) {
  EnsureApp();
  QComboBox combo;
  EnumFontNames(&combo);
  // With no fonts the comparison below would be 0 == 0 and prove nothing.
  ASSERT_GT(combo.count(), 0);
  QSet<QString> names;
  for (int i = 0; i < combo.count(); ++i) names.insert(combo.itemText(i));
  EXPECT_EQ(names.size(), combo.count());
}

}  // namespace
}  // namespace orvane_test
