/*
 * Runs the platform file calls against a scratch folder of each test's own: the private data
 * folder, whole-file reads and writes, mapped files and files written in pieces. MappedFile and
 * NewFile follow one pattern that the tests check from outside: nothing has the final name before
 * Commit, and an object dropped earlier leaves nothing behind. The private folder is found through
 * environment variables that the whole process shares, so the fixture saves them before a test and
 * puts them back after it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep apart tests that run at the same time. A folder left
    // by an earlier run under the same name is removed first.
    root_ = fs::temp_directory_path() / ("plat-files-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Copied into strings because a later setenv may invalidate what getenv returned. An unset
    // variable is kept as "", which Restore turns back into unset.
    saveXdg_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    saveTmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  }
  void TearDown() override {
    Restore("XDG_RUNTIME_DIR", saveXdg_);
    Restore("TMPDIR", saveTmp_);
    fs::remove_all(root_);
  }
  static void Restore(const char* name, const std::string& v) {
    if (v.empty())
      unsetenv(name);
    else
      setenv(name, v.c_str(), 1);
  }
  fs::path root_;
  std::string saveXdg_, saveTmp_;
};

TEST_F(FilesTest, PrivateFolderIsCreatedOwnerOnly) {
  setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
  const std::string folder = plat::PrivateDataFolder();
  EXPECT_EQ(folder, root_.string() + "/tivrel/");
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(FilesTest, PrivateFolderRefusesALinkAndFallsBack) {
  fs::create_directories(root_ / "elsewhere");
  fs::create_directories(root_ / "xdg");
  fs::create_directory_symlink(root_ / "elsewhere", root_ / "xdg" / "tivrel");
  setenv("XDG_RUNTIME_DIR", (root_ / "xdg").c_str(), 1);
  // Points the fallback into root_ as well, so the expected path is known. The folder's name there
  // carries the effective user id.
  setenv("TMPDIR", root_.c_str(), 1);
  const std::string folder = plat::PrivateDataFolder();
  EXPECT_EQ(folder, root_.string() + "/tivrel-" + std::to_string(geteuid()) + "/");
}

TEST_F(FilesTest, PrivateFolderTightensAnOpenFolderOfOurOwn) {
  fs::create_directories(root_ / "tivrel");
  // chmod sets the mode exactly, whereas a mode given at creation would be cut by the umask.
  chmod((root_ / "tivrel").c_str(), 0777);
  setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
  ASSERT_FALSE(plat::PrivateDataFolder().empty());
  struct stat st;
  ASSERT_EQ(stat((root_ / "tivrel").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(FilesTest, MappedWriteTakesTheNameOnlyWhenCommitted) {
  const std::string path = (root_ / "data.bin").string();
  {
    plat::MappedFile f;
    ASSERT_TRUE(f.CreateForWrite(path, 100));
    f.data()[0] = 0xAB;
    // Dropped without Commit: neither the name nor a temporary file remains.
  }
  EXPECT_FALSE(plat::FileExists(path));
  EXPECT_TRUE(fs::is_empty(root_));

  plat::MappedFile f;
  ASSERT_TRUE(f.CreateForWrite(path, 100));
  std::fill_n(f.data(), 100, uint8_t{0x5A});
  ASSERT_TRUE(f.Commit());
  EXPECT_EQ(fs::file_size(path), 100u);
  EXPECT_EQ(f.data()[99], 0x5A);  // the view outlives the rename

  plat::MappedFile r;
  ASSERT_TRUE(r.OpenReadOnly(path));
  EXPECT_FALSE(r.writable());
  ASSERT_EQ(r.size(), 100u);
  EXPECT_EQ(r.data()[50], 0x5A);
}

TEST_F(FilesTest, PieceByPieceWriteTakesTheNameOnlyWhenCommitted) {
  const std::string path = (root_ / "pieces.bin").string();
  {
    plat::NewFile f;
    ASSERT_TRUE(f.Create(path));
    ASSERT_TRUE(f.WriteAt(0, "abc", 3));
  }
  EXPECT_TRUE(fs::is_empty(root_)) << "dropped without Commit: nothing remains";

  plat::NewFile f;
  ASSERT_TRUE(f.Create(path));
  ASSERT_TRUE(f.WriteAt(4, "tail", 4));  // a hole first, filled afterwards
  ASSERT_TRUE(f.WriteAt(0, "head", 4));
  EXPECT_FALSE(plat::FileExists(path));
  char back[8] = {};
  ASSERT_TRUE(f.ReadAt(0, back, 8));
  EXPECT_EQ(std::string(back, 8), "headtail");
  // Bytes 6 to 9 are asked for and the file ends after byte 7: two are there, but a short read
  // counts as a failure.
  EXPECT_FALSE(f.ReadAt(6, back, 4)) << "past the end";
  ASSERT_TRUE(f.Commit());
  EXPECT_FALSE(f.WriteAt(0, "x", 1)) << "closed by Commit";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(path, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "headtail");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
  EXPECT_FALSE(plat::NewFile().Create((root_ / "no" / "such" / "dir").string()));
}

TEST_F(FilesTest, MappingRefusesMissingEmptyAndSpecialFiles) {
  plat::MappedFile f;
  EXPECT_FALSE(f.OpenReadOnly((root_ / "missing").string()));
  std::fclose(std::fopen((root_ / "empty").c_str(), "w"));
  EXPECT_FALSE(f.OpenReadOnly((root_ / "empty").string()));
  EXPECT_FALSE(f.OpenReadOnly(root_.string()));
  // A mapping of length 0 is not possible, so a size of zero is refused just as the empty file
  // above is.
  EXPECT_FALSE(f.CreateForWrite((root_ / "zero").string(), 0));
}

TEST_F(FilesTest, AMappedFileIsOpenedAgainOnlyWhileItsPathNamesIt) {
  const fs::path path = root_ / "data";
  auto write = [](const fs::path& p, const std::string& text) {
    return plat::WriteFileAtomic(p.string(), text.data(), text.size());
  };
  // Closes the descriptor it is given, so the caller must not use it again. A failed pread returns
  // -1, which would become a huge length as size_t; the max turns it into an empty string.
  auto contents = [](int fd) {
    char buffer[16] = {};
    const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
    close(fd);
    return std::string(buffer, size_t(std::max<ssize_t>(n, 0)));
  };
  ASSERT_TRUE(write(path, "mapped"));
  plat::MappedFile f;
  EXPECT_EQ(f.OpenMappedFile(), -1) << "nothing mapped";
  ASSERT_TRUE(f.OpenReadOnly(path.string()));
  int fd = f.OpenMappedFile();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(contents(fd), "mapped");

  // Moved along with the mapping, and closed with it.
  plat::MappedFile moved = std::move(f);
  EXPECT_EQ(f.OpenMappedFile(), -1);
  fd = moved.OpenMappedFile();
  ASSERT_GE(fd, 0);
  close(fd);

  // Another file under the path holds other bytes than the mapping.
  ASSERT_TRUE(write(path, "replaced"));
  // The atomic write put a new file under the path, so the path can still be opened but no longer
  // leads to the mapped file; the call returns -1 rather than a descriptor whose bytes differ from
  // data().
  EXPECT_EQ(moved.OpenMappedFile(), -1);
  fs::remove(path);
  EXPECT_EQ(moved.OpenMappedFile(), -1);
  // The mapping keeps the old file's contents alive after its name is gone.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.data()), moved.size()), "mapped");

  plat::MappedFile written;
  ASSERT_TRUE(written.CreateForWrite(path.string(), 4));
  EXPECT_EQ(written.OpenMappedFile(), -1) << "a mapping being written";
  moved.Close();
  EXPECT_EQ(moved.OpenMappedFile(), -1);
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndReadRespectsItsCap) {
  const std::string path = (root_ / "x.txt").string();
  ASSERT_TRUE(plat::WriteFileAtomic(path, "first", 5));
  ASSERT_TRUE(plat::WriteFileAtomic(path, "second!", 7));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(path, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second!");
  EXPECT_FALSE(plat::ReadWholeFile(path, bytes, 6));
  EXPECT_FALSE(plat::WriteFileAtomic((root_ / "no" / "such" / "dir").string(), "x", 1));
  // Just x.txt remains: neither the replacement nor the failed write left a temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

}  // namespace
