/*
 * Checks that the program folder follows ORVANE_HOME and otherwise is the executable's folder,
 * that paths built below it refuse names that would lead out of it, and that installed resources
 * are copied in without losing newer files. Folder paths end in a slash, so expected values are
 * formed by appending to Home(), and an empty string stands for a refused name. The tests work on
 * real files below root_, and the first one also changes the environment and the working directory
 * of the process.
 */
#include "core/app_paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "fixture.h"

namespace orvane_test {
namespace {

using namespace orvane;

class AppPathsTest : public OrvaneTest {};

TEST_F(AppPathsTest, ProgramFolderFromTheEnvironmentOrTheExecutable) {
  EXPECT_EQ(GetAppFolder(), Home());
  // A relative ORVANE_HOME becomes absolute and is created.
  const fs::path cwd = fs::current_path();
  // A relative value resolves against the working directory, so this has to come before the call.
  // The check after it is an EXPECT, so a mismatch still reaches the line that restores the
  // directory.
  fs::current_path(root_);
  setenv("ORVANE_HOME", "rel/home", 1);
  // The folder was already asked for above with another value, so a result cached at the first
  // call would fail here.
  EXPECT_EQ(GetAppFolder(), Home() + "rel/home/");
  fs::current_path(cwd);
  EXPECT_TRUE(fs::is_directory(root_ / "rel" / "home"));
  // Without it: the executable's folder, which is writable in the build tree.
  unsetenv("ORVANE_HOME");
  // The link in /proc is resolved first, then absolutePath() drops the file name and leaves no
  // trailing slash, hence the one appended.
  const QString exeFolder = QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath() + u'/';
  EXPECT_EQ(GetAppFolder(), exeFolder);
}

TEST_F(AppPathsTest, CanonicalFolderNames) {
  struct Case {
    AppDir dir;
    const char* name;
  } cases[] = {{AppDir::Project, "project"}, {AppDir::UserData, "UserData"}, {AppDir::Temp, "Temp"},
               {AppDir::Routes, "routes"},   {AppDir::Fonts, "Fonts"},       {AppDir::Language, "language"},
               {AppDir::Data, "data"}};
  // Spelling counts on a case-sensitive file system: "project" and "Project" would be two folders.
  for (const auto& c : cases) {
    EXPECT_EQ(AppDirName(c.dir), c.name);
    EXPECT_EQ(AppDirPath(c.dir), Home() + c.name + "/");
  }
}

TEST_F(AppPathsTest, NamesFromFilesAreChecked) {
  const QString guid = "0F8FAD5B-D9CB-469F-A165-70867728950E";
  // In "guid with path", mid(3) drops three characters and "../" puts three back, so the text
  // keeps the 36 characters of a GUID and a length check alone would let it through. The 256
  // characters of "too long" are one more than the 255 bytes Linux file systems usually allow in a
  // name.
  struct Case {
    const char* what;
    QString got, want;
  } cases[] = {
      {"plain", AppFilePath(AppDir::Routes, {u"UserDefined", u"abc.zx"}), Home() + "routes/UserDefined/abc.zx"},
      {"unicode", AppFilePath(AppDir::Routes, {u"走线.zs"}), Home() + "routes/走线.zs"},
      {"dot dot", AppFilePath(AppDir::Routes, {u"UserDefined", u".."}), ""},
      {"dot", AppFilePath(AppDir::Routes, {u"."}), ""},
      {"slash", AppFilePath(AppDir::Routes, {u"../../etc/passwd"}), ""},
      {"backslash", AppFilePath(AppDir::Routes, {u"..\\x"}), ""},
      {"control", AppFilePath(AppDir::Routes, {u"a\nb"}), ""},
      {"empty", AppFilePath(AppDir::Routes, {u""}), ""},
      {"no names", AppFilePath(AppDir::Routes, {}), ""},
      {"too long", AppFilePath(AppDir::Routes, {QString(256, u'a')}), ""},
      {"guid", GuidFilePath(AppDir::UserData, guid, u".rtf"), Home() + "UserData/" + guid + ".rtf"},
      {"guid lower case", GuidFilePath(AppDir::Temp, guid.toLower(), u".pak"),
       Home() + "Temp/" + guid.toLower() + ".pak"},
      {"guid with braces", GuidFilePath(AppDir::UserData, "{" + guid + "}", u".rtf"), ""},
      {"guid with path", GuidFilePath(AppDir::UserData, "../" + guid.mid(3), u".rtf"), ""},
      {"guid extension", GuidFilePath(AppDir::UserData, guid, u"/../../x"), ""},
      {"root file", AppRelativePath(u"setting.cfg"), Home() + "setting.cfg"},
      {"relative", AppRelativePath(u"project\\20240101120000.kxprj"), Home() + "project/20240101120000.kxprj"},
      {"relative slashes", AppRelativePath(u"/project//a.kxprj"), Home() + "project/a.kxprj"},
      {"relative escape", AppRelativePath(u"project\\..\\..\\x"), ""},
      {"relative empty", AppRelativePath(u"\\"), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(AppPathsTest, InstalledResourcesFillTheProgramFolder) {
  const fs::path installed = root_ / "installed";
  const fs::path program = root_ / "program";
  WriteFile("installed/language/english.ini", "new");
  WriteFile("installed/language/chinese.ini", "installed");
  WriteFile("installed/routes/UserDefined/a.zx", "route");
  WriteFile("installed/Fonts/EN16.font", "font");
  WriteFile("installed/other/ignored.txt", "x");
  WriteFile("program/language/english.ini", "old");     // older: replaced
  WriteFile("program/language/chinese.ini", "edited");  // newer: kept
  WriteFile("program/language/mine.ini", "mine");       // not installed: kept
  // Files written moments apart have nearly equal times, so the order is set by hand. A failing
  // ASSERT leaves only this lambda, and the test goes on.
  auto setTime = [&](const fs::path& p, qint64 secs) {
    QFile f(Q(p));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(secs), QFileDevice::FileModificationTime));
  };
  setTime(installed / "language/english.ini", 2000000000);
  setTime(program / "language/english.ini", 1000000000);
  setTime(installed / "language/chinese.ini", 1000000000);
  setTime(program / "language/chinese.ini", 2000000000);

  CopyInstalledResources(Q(installed), Q(program));
  EXPECT_EQ(ReadFile("program/language/english.ini"), "new");
  // The copy carries the source's time. With the time of copying instead, a later release whose
  // file dates from before that moment would look older and be skipped.
  EXPECT_EQ(fs::last_write_time(program / "language/english.ini"),
            fs::last_write_time(installed / "language/english.ini"));
  EXPECT_EQ(ReadFile("program/language/chinese.ini"), "edited");
  EXPECT_EQ(ReadFile("program/language/mine.ini"), "mine");
  EXPECT_EQ(ReadFile("program/routes/UserDefined/a.zx"), "route");
  EXPECT_EQ(ReadFile("program/Fonts/EN16.font"), "font");
  EXPECT_FALSE(fs::exists(program / "other"));
  EXPECT_FALSE(fs::exists(program / "language/english.ini.part"));
}

TEST_F(AppPathsTest, AProgramFolderOfTheEnvironmentGetsTheInstalledResources) {
  // The test program's folder is the build tree's program folder, which
  // holds the resources as an installation does.
  const fs::path installed = fs::canonical("/proc/self/exe").parent_path();
  ASSERT_TRUE(fs::exists(installed / "language" / "english.ini"));
  WriteFile("language/english.ini", "[IDR_MENU_MAIN]\n");  // left by an older version
  QFile old(Home() + "language/english.ini");
  // Just written, the file would count as newer than the installed one and be kept, so it is dated
  // back to 2001.
  ASSERT_TRUE(old.open(QIODevice::ReadWrite));
  ASSERT_TRUE(old.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000), QFileDevice::FileModificationTime));
  old.close();

  FillProgramFolder();
  for (const char* file : {"language/english.ini", "language/chinese.ini", "data/skin"})
    EXPECT_TRUE(fs::exists(root_ / file)) << file;
  EXPECT_EQ(ReadFile("language/english.ini"), ReadFile(installed / "language" / "english.ini"));
  // The leftover file had this section but no entries, so it could not have supplied the text for
  // 1000.
  SelectLanguage(2);
  EXPECT_FALSE(LangText(u"IDR_MENU_MAIN", u"1000").isEmpty());
}

}  // namespace
}  // namespace orvane_test
