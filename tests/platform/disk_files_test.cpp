// Files on a removable disk: folder levels that are links, files or on
// another device are refused; writes go through a fresh temporary name; only
// regular files are read, copied and deleted; the search follows no link.
#include "platform/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <new>
#include <set>
#include <utility>

#include "support/scoped_value.h"
#include "temp_dir.h"

namespace plat_test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A missing file reads as an empty string, the same as an empty file, so a test that must tell the
// two apart also checks that the file exists.
std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Gives each test an empty disk_ that plays the mounted disk and an empty outside_ beside it,
// under the same root_. Links that the tests put on the disk lead to outside_, so a call that
// follows one leaves a trace there.
class DiskFilesTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    disk_ = root_ / "disk";
    outside_ = root_ / "outside";
    fs::create_directories(disk_);
    fs::create_directories(outside_);
  }
  std::string Disk() const { return disk_.string(); }
  // Missing folder levels in rel are made on the way, so a test can write into zelmar/KX-M without
  // calling MakeDiskFolders first. Refusals come back as false, which the tests check as well.
  bool Write(const std::string& rel, const std::string& text) {
    return plat::WriteDiskFile(Disk(), rel, text.data(), text.size());
  }
  // Names in a folder, temporaries included.
  std::set<std::string> Names(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  }

  fs::path disk_, outside_;
};

TEST_F(DiskFilesTest, FoldersAreMadeLevelByLevel) {
  EXPECT_TRUE(plat::MakeDiskFolders(Disk(), "zelmar/KX-M"));
  // A trailing slash on the mount path, backslashes between levels, a separator at the end and the
  // doubled slash of the next call are all accepted. zelmar is there already from the first call,
  // and an existing folder counts as success.
  EXPECT_TRUE(plat::MakeDiskFolders(Disk() + "/", "zelmar\\KX-R\\"));
  EXPECT_TRUE(plat::MakeDiskFolders(Disk(), "zelmar//KX-N"));
  EXPECT_TRUE(plat::IsDiskFolder(Disk(), "zelmar/KX-M"));
  EXPECT_FALSE(plat::IsDiskFolder(Disk(), "zelmar/KX-P"));
  EXPECT_EQ(Names(disk_ / "zelmar"), (std::set<std::string>{"KX-M", "KX-N", "KX-R"}));

  const struct {
    const char* why;
    std::string mount, relative;
  } refused[] = {
      {"a parent level", Disk(), "zelmar/../escape"},
      {"a current level", Disk(), "./zelmar"},
      {"an empty mount path", "", "zelmar"},
      {"a missing mount path", Disk() + "/missing", "zelmar"},
  };
  for (const auto& c : refused) EXPECT_FALSE(plat::MakeDiskFolders(c.mount, c.relative)) << c.why;
  EXPECT_FALSE(fs::exists(root_ / "escape"));
  // The mount path itself must exist already: only levels below it are made, so a missing disk
  // gets no folder in its place.
  EXPECT_FALSE(fs::exists(disk_ / "missing"));
}

TEST_F(DiskFilesTest, LinksAndFilesAmongTheLevelsAreRefused) {
  fs::create_directories(disk_ / "zelmar");
  fs::create_directory_symlink(outside_, disk_ / "zelmar" / "KX-M");
  fs::create_directory_symlink(outside_, disk_ / "linked-zelmar");
  std::ofstream(disk_ / "zelmar" / "KX-N") << "a file";
  fs::create_directory_symlink(disk_, root_ / "linked-disk");

  // The link is the last level, a middle level and the first level in turn; the last path has a
  // regular file where a folder should be. Each path must fail for making folders, writing and
  // removing alike.
  for (const char* rel : {"zelmar/KX-M", "zelmar/KX-M/deeper", "linked-zelmar/KX-R", "zelmar/KX-N"}) {
    EXPECT_FALSE(plat::MakeDiskFolders(Disk(), rel)) << rel;
    EXPECT_FALSE(Write(std::string(rel) + "/kx_disp_pgm.usb", "x")) << rel;
    // A level that is a link or a file is an error here, while a folder that is simply missing
    // counts as already removed, as a later test shows.
    EXPECT_FALSE(plat::RemoveDiskFile(Disk(), std::string(rel) + "/f")) << rel;
  }
  // The link leads to the real disk_, where the same call would succeed, so only the link in the
  // mount path can be the reason for the refusal.
  EXPECT_FALSE(plat::MakeDiskFolders((root_ / "linked-disk").string(), "zelmar")) << "a linked mount path";
  EXPECT_TRUE(fs::is_empty(outside_)) << "nothing written through a link";
}

TEST_F(DiskFilesTest, WritesReplaceWholeFilesOnly) {
  ASSERT_TRUE(Write("zelmar/KX-M/kx_disp_pgm.usb", "first"));
  ASSERT_TRUE(Write("zelmar/KX-M/kx_disp_pgm.usb", "second"));
  EXPECT_EQ(Slurp(disk_ / "zelmar/KX-M/kx_disp_pgm.usb"), "second");
  // A null pointer is accepted with size 0 and makes an empty file, checked by its size below.
  ASSERT_TRUE(plat::WriteDiskFile(Disk(), "empty.usb", nullptr, 0));
  EXPECT_FALSE(plat::DiskFolder(Disk(), "zelmar/KX-P", false).ok()) << "no folder made";
  EXPECT_FALSE(fs::exists(disk_ / "zelmar/KX-P"));
  EXPECT_EQ(fs::file_size(disk_ / "empty.usb"), 0u);

  // A link of the final name is replaced by the file, its target untouched.
  std::ofstream(outside_ / "target") << "outside";
  fs::create_symlink(outside_ / "target", disk_ / "zelmar/KX-M/kx_disp_dat.usb");
  // A write that opened the final name would go through the link and change outside_/target;
  // giving the name to a finished file replaces the link itself.
  ASSERT_TRUE(Write("zelmar/KX-M/kx_disp_dat.usb", "data"));
  EXPECT_FALSE(fs::is_symlink(disk_ / "zelmar/KX-M/kx_disp_dat.usb"));
  EXPECT_EQ(Slurp(outside_ / "target"), "outside");

  // A FIFO or a folder of the final name is refused and stays; no
  // temporary file is left behind.
  ASSERT_EQ(mkfifo((disk_ / "zelmar/KX-M/fifo.usb").c_str(), 0644), 0);
  fs::create_directories(disk_ / "zelmar/KX-M/folder.usb");
  EXPECT_FALSE(Write("zelmar/KX-M/fifo.usb", "x"));
  EXPECT_FALSE(Write("zelmar/KX-M/folder.usb", "x"));
  EXPECT_TRUE(fs::is_fifo(disk_ / "zelmar/KX-M/fifo.usb"));
  EXPECT_EQ(Names(disk_ / "zelmar/KX-M"),
            (std::set<std::string>{"kx_disp_pgm.usb", "kx_disp_dat.usb", "fifo.usb", "folder.usb"}));
  EXPECT_FALSE(Write("zelmar/KX-M/..", "x"));
  EXPECT_FALSE(Write("", "x"));
}

TEST_F(DiskFilesTest, AFolderHeldOpenTakesSeveralFilesButOnlyByTheirOwnNames) {
  const plat::DiskFolder folder(Disk(), "zelmar/KX-N", true);
  ASSERT_TRUE(folder.ok());
  ASSERT_TRUE(folder.WriteFile("kx_cfg.usb", "cfg", 3));
  ASSERT_TRUE(folder.WriteFile("kx_cfg.usb", "cfg2", 4));
  ASSERT_TRUE(folder.WriteFile("kx_dat.usb", "dat", 3));
  EXPECT_EQ(Slurp(disk_ / "zelmar/KX-N/kx_cfg.usb"), "cfg2");
  EXPECT_EQ(Slurp(disk_ / "zelmar/KX-N/kx_dat.usb"), "dat");
  // WriteFile takes a single name, not a path: a name with a separator is refused even where the
  // result would still lie below the folder, as deeper/kx_dat.usb would.
  for (const char* name : {"", "..", ".", "../escape", "deeper/kx_dat.usb"})
    EXPECT_FALSE(folder.WriteFile(name, "x", 1)) << name;
  EXPECT_EQ(Names(disk_ / "zelmar/KX-N"), (std::set<std::string>{"kx_cfg.usb", "kx_dat.usb"}));
  EXPECT_FALSE(fs::exists(disk_ / "zelmar/escape"));

  // Bytes that are also in an open file are taken from the file; where the
  // kernel cannot copy from it, from the memory; a file shorter than the
  // bytes fails and leaves the old file.
  std::ofstream(root_ / "same") << "same bytes";
  // In the second row both texts are 10 bytes, yet the file's "same bytes" ends up on the disk,
  // which shows that the descriptor was read and not the memory. In the last row 20 bytes are
  // asked for and the file has 10, so the call fails and cfg2 from the earlier write stays.
  struct Case {
    const char* source;
    std::string data;
    bool ok;
    std::string expected;
  } cases[] = {
      {"same", "same bytes", true, "same bytes"},
      {"same", "other text", true, "same bytes"},
      {"/proc/self/status", "from memory", true, "from memory"},
      {"same", "longer than the file", false, "cfg2"},
  };
  for (const Case& c : cases) {
    // Absolute sources are opened as they stand, others under root_. The temporary path behind
    // c_str() lives until open returns, since the whole call is one full expression.
    const int source = open(c.source[0] == '/' ? c.source : (root_ / c.source).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(source, 0) << c.source;
    EXPECT_EQ(folder.WriteFile("kx_cfg.usb", c.data.data(), c.data.size(), source), c.ok) << c.data;
    close(source);
    EXPECT_EQ(Slurp(disk_ / "zelmar/KX-N/kx_cfg.usb"), c.expected) << c.data;
    // Puts cfg2 back after a success, so that a following failure has known old contents to leave
    // in place.
    if (c.ok) {
      ASSERT_TRUE(folder.WriteFile("kx_cfg.usb", "cfg2", 4));
    }
  }
  EXPECT_EQ(Names(disk_ / "zelmar/KX-N"), (std::set<std::string>{"kx_cfg.usb", "kx_dat.usb"}));

  // A folder that is a link is not opened, made or not.
  fs::create_directory_symlink(outside_, disk_ / "zelmar" / "KX-M");
  for (bool create : {true, false}) EXPECT_FALSE(plat::DiskFolder(Disk(), "zelmar/KX-M", create).ok()) << create;
  EXPECT_FALSE(plat::DiskFolder(Disk(), "zelmar/..", true).ok());
  EXPECT_TRUE(fs::is_empty(outside_));
}

// The folder syncs that the calls make, with what the watched file held at
// each (empty: missing); the next answers given (true once they run out).
struct SyncWatch {
  // Static because Sync is installed as a plain function and is handed only the folder's
  // descriptor. The values last beyond a call, so the test has to empty syncs between checks.
  static inline std::vector<std::pair<std::string, std::string>> syncs;
  static inline std::vector<bool> answers;
  static inline fs::path watched;
  static bool Sync(int folder) {
    const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(folder));
    // The watched file is read during the sync, so the entry shows whether the change of names
    // came before it. A sync made too early would record the old contents or none.
    syncs.push_back({path.string(), fs::exists(watched) ? Slurp(watched) : std::string()});
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
};

TEST_F(DiskFilesTest, EveryChangeOfNamesIsOnTheDiskWhenTheCallReturns) {
  const test_support::ScopedValue<plat::FolderSync> watch(plat::DiskFolderSync(), &SyncWatch::Sync);
  using Syncs = std::vector<std::pair<std::string, std::string>>;
  // The folders as the kernel names them (the temporary folder's path may
  // lead through a link).
  const fs::path disk = fs::canonical(disk_);
  const std::string kxn = (disk / "zelmar/KX-N").string();
  SyncWatch::watched = disk_ / "zelmar/KX-N/kx_cfg.usb";
  // Returns the recorded syncs and leaves the list empty, so each check sees only the calls since
  // the one before.
  auto take = [] { return std::exchange(SyncWatch::syncs, {}); };

  // Folders made: each in the folder that holds it; folders already there: none.
  ASSERT_TRUE(plat::MakeDiskFolders(Disk(), "zelmar/KX-N"));
  // Making zelmar changes disk and making KX-N changes zelmar, so the syncs come in that order,
  // parent first. The second part is empty because kx_cfg.usb does not exist yet.
  EXPECT_EQ(take(), (Syncs{{disk.string(), ""}, {(disk / "zelmar").string(), ""}}));
  ASSERT_TRUE(plat::MakeDiskFolders(Disk(), "zelmar/KX-N"));
  EXPECT_EQ(take(), Syncs{});

  // A file: its folder once it has its name, whichever way it is written.
  ASSERT_TRUE(Write("zelmar/KX-N/kx_cfg.usb", "one"));
  EXPECT_EQ(take(), (Syncs{{kxn, "one"}}));
  ASSERT_TRUE(plat::DiskFolder(Disk(), "zelmar/KX-N", false).WriteFile("kx_cfg.usb", "two", 3));
  EXPECT_EQ(take(), (Syncs{{kxn, "two"}}));
  std::ofstream(root_ / "local") << "three";
  ASSERT_TRUE(plat::CopyIntoDisk((root_ / "local").string(), Disk(), "zelmar/KX-N/kx_cfg.usb"));
  EXPECT_EQ(take(), (Syncs{{kxn, "three"}}));
  {
    plat::StagedDiskFile staged;
    const auto four = [](const plat::DiskWrite& write) { return write("four", 4); };
    ASSERT_TRUE(staged.Stage(Disk(), "zelmar/KX-N/kx_cfg.usb", four));
    EXPECT_EQ(take(), Syncs{}) << "nothing named yet";
    ASSERT_TRUE(staged.Commit());
    EXPECT_EQ(take(), (Syncs{{kxn, "four"}}));
    const auto five = [](const plat::DiskWrite& write) { return write("five", 4); };
    ASSERT_TRUE(staged.Stage(Disk(), "zelmar/KX-N/kx_cfg.usb", five));
  }  // discarded
  EXPECT_EQ(take(), Syncs{});

  // A disk that cannot confirm the sync fails the call.
  SyncWatch::answers = {false};
  // False does not mean that the old file is still there: the record below holds "six", so the new
  // contents had the name before the sync failed.
  EXPECT_FALSE(Write("zelmar/KX-N/kx_cfg.usb", "six"));
  EXPECT_EQ(take(), (Syncs{{kxn, "six"}}));

  // Nothing to sync for a refused write or a file that was not there.
  fs::create_directory(disk_ / "zelmar/KX-N/folder");
  EXPECT_FALSE(Write("zelmar/KX-N/folder", "x"));
  EXPECT_TRUE(plat::RemoveDiskFile(Disk(), "zelmar/KX-N/missing"));
  EXPECT_EQ(take(), Syncs{});
  ASSERT_TRUE(plat::RemoveDiskFile(Disk(), "zelmar/KX-N/kx_cfg.usb"));
  // Empty contents here mean that the file was already gone when its folder was synced.
  EXPECT_EQ(take(), (Syncs{{kxn, ""}}));
  ASSERT_TRUE(Write("zelmar/KX-N/kx_cfg.usb", "seven"));
  SyncWatch::answers = {false};
  EXPECT_FALSE(plat::RemoveDiskFile(Disk(), "zelmar/KX-N/kx_cfg.usb"));
}

TEST_F(DiskFilesTest, AStagedFileTakesItsNameOnlyWhenCommitted) {
  // Builds the callback that Stage calls for the contents. It holds its own copy of text, so it
  // does not depend on the argument staying alive.
  const auto produce = [](const std::string& text) {
    return [text](const plat::DiskWrite& write) { return write(text.data(), text.size()); };
  };
  const fs::path doc = disk_ / "zelmar/KX-N/kx_disp_pgm.usb";
  ASSERT_TRUE(Write("zelmar/KX-N/kx_disp_pgm.usb", "old"));
  {
    plat::StagedDiskFile staged;
    ASSERT_TRUE(staged.Stage(Disk(), "zelmar/KX-N/kx_disp_pgm.usb", produce("new")));
    EXPECT_EQ(Slurp(doc), "old") << "not before the commit";
    EXPECT_EQ(Names(doc.parent_path()).size(), 2u) << "the staged file lies beside it";
    EXPECT_TRUE(staged.WaitForSync(10000));
    ASSERT_TRUE(staged.Commit());
    EXPECT_TRUE(staged.WaitForSync(0)) << "nothing staged any more";
    EXPECT_EQ(Slurp(doc), "new");
    EXPECT_FALSE(staged.Commit()) << "committed once";
  }
  {
    plat::StagedDiskFile staged;  // never committed: a later step failed
    ASSERT_TRUE(staged.Stage(Disk(), "zelmar/KX-N/kx_disp_pgm.usb", produce("newer")));
  }
  {
    plat::StagedDiskFile staged;
    // The producer writes its 4 bytes and then reports failure, so Stage has to drop a file that
    // already has contents and leave nothing for Commit.
    EXPECT_FALSE(staged.Stage(Disk(), "zelmar/KX-N/kx_disp_pgm.usb",
                              [](const plat::DiskWrite& write) { return write("part", 4) && false; }));
    EXPECT_FALSE(staged.Commit()) << "nothing staged";
  }
  {
    plat::StagedDiskFile staged;
    // An exception from the producer passes through Stage to the caller; the half-written
    // temporary still has to go, which the folder listing below checks.
    EXPECT_THROW(staged.Stage(Disk(), "zelmar/KX-N/kx_disp_pgm.usb",
                              [](const plat::DiskWrite& write) -> bool {
                                write("part", 4);
                                throw std::bad_alloc();
                              }),
                 std::bad_alloc);
  }
  EXPECT_EQ(Slurp(doc), "new");
  EXPECT_EQ(Names(doc.parent_path()), (std::set<std::string>{"kx_disp_pgm.usb"})) << "no temporary file left";

  // A FIFO put where the file goes while it is staged stays, and so does a
  // linked folder's target.
  fs::remove(doc);
  {
    plat::StagedDiskFile staged;
    ASSERT_TRUE(staged.Stage(Disk(), "zelmar/KX-N/kx_disp_pgm.usb", produce("new")));
    ASSERT_EQ(mkfifo(doc.c_str(), 0644), 0);
    // The name was free when Stage ran, so the refusal has to come from Commit. The temporary must
    // be gone while staged still lives, hence the listing inside the block.
    EXPECT_FALSE(staged.Commit());
    EXPECT_TRUE(fs::is_fifo(doc));
    EXPECT_EQ(Names(doc.parent_path()), (std::set<std::string>{"kx_disp_pgm.usb"}));
  }
  fs::create_directory_symlink(outside_, disk_ / "zelmar" / "KX-M");
  plat::StagedDiskFile linked;
  EXPECT_FALSE(linked.Stage(Disk(), "zelmar/KX-M/kx_disp_pgm.usb", produce("x")));
  EXPECT_TRUE(fs::is_empty(outside_));
}

TEST_F(DiskFilesTest, ReadSizeCopyAndRemoveTouchRegularFilesOnly) {
  ASSERT_TRUE(Write("zelmar/KX-M/kx_disp_pgm.usb", "document"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadDiskFile(Disk(), "zelmar/KX-M/kx_disp_pgm.usb", bytes));
  EXPECT_EQ(bytes, Bytes("document"));
  // The document is 8 bytes, so a limit of 7 makes the read fail instead of passing off the first
  // 7 bytes as a success.
  EXPECT_FALSE(plat::ReadDiskFile(Disk(), "zelmar/KX-M/kx_disp_pgm.usb", bytes, 7)) << "over the limit";
  EXPECT_EQ(plat::DiskFileSize(Disk(), "zelmar/KX-M/kx_disp_pgm.usb"), 8);
  EXPECT_EQ(plat::DiskFileSize(Disk(), "zelmar/KX-M/missing"), -1);

  ASSERT_TRUE(plat::CopyDiskFile(Disk(), "zelmar/KX-M/kx_disp_pgm.usb", "zelmar/KX-R/kx_disp_pgm.usb"));
  EXPECT_EQ(Slurp(disk_ / "zelmar/KX-R/kx_disp_pgm.usb"), "document");

  // A file of the computer's own goes on the disk the same way.
  std::ofstream(outside_ / "local") << "local document";
  ASSERT_TRUE(plat::CopyIntoDisk((outside_ / "local").string(), Disk(), "zelmar/KX-N/kx_disp_pgm.usb"));
  EXPECT_EQ(Slurp(disk_ / "zelmar/KX-N/kx_disp_pgm.usb"), "local document");
  // A file that the kernel cannot copy by itself is read through.
  ASSERT_TRUE(plat::CopyIntoDisk("/proc/self/status", Disk(), "zelmar/KX-N/status"));
  EXPECT_EQ(Slurp(disk_ / "zelmar/KX-N/status").rfind("Name:", 0), 0u);
  EXPECT_FALSE(plat::CopyIntoDisk((outside_ / "missing").string(), Disk(), "zelmar/KX-N/other"));
  EXPECT_FALSE(plat::CopyIntoDisk(outside_.string(), Disk(), "zelmar/KX-N/other")) << "a folder";
  EXPECT_FALSE(fs::exists(disk_ / "zelmar/KX-N/other"));

  ASSERT_EQ(mkfifo((disk_ / "zelmar/KX-M/fifo").c_str(), 0644), 0);
  std::ofstream(outside_ / "target") << "outside";
  fs::create_symlink(outside_ / "target", disk_ / "zelmar/KX-M/link");
  for (const char* name : {"fifo", "link"}) {
    const std::string rel = std::string("zelmar/KX-M/") + name;
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // refusal that came after such an open would hang the test.
    EXPECT_FALSE(plat::ReadDiskFile(Disk(), rel, bytes)) << name;
    EXPECT_EQ(plat::DiskFileSize(Disk(), rel), -1) << name;
    EXPECT_FALSE(plat::CopyDiskFile(Disk(), rel, "zelmar/copy")) << name;
    EXPECT_FALSE(plat::RemoveDiskFile(Disk(), rel)) << name;
    EXPECT_TRUE(fs::exists(fs::symlink_status(disk_ / rel))) << name;
  }
  EXPECT_FALSE(plat::RemoveDiskFile(Disk(), "zelmar/KX-M")) << "a folder";
  EXPECT_TRUE(plat::RemoveDiskFile(Disk(), "zelmar/KX-M/kx_disp_pgm.usb"));
  EXPECT_FALSE(fs::exists(disk_ / "zelmar/KX-M/kx_disp_pgm.usb"));
  // Removal asks only that the file be absent afterwards, so a missing file or folder counts as
  // success, while a link, FIFO or folder of that name fails.
  EXPECT_TRUE(plat::RemoveDiskFile(Disk(), "zelmar/KX-M/kx_disp_pgm.usb")) << "already gone";
  EXPECT_TRUE(plat::RemoveDiskFile(Disk(), "zelmar/KX-P/kx_disp_pgm.usb")) << "no such folder";
  EXPECT_EQ(Slurp(outside_ / "target"), "outside");
}

TEST_F(DiskFilesTest, TheSearchFollowsNoLink) {
  ASSERT_TRUE(Write("zelmar/KX-M/M27.cpu", "m"));
  ASSERT_TRUE(Write("zelmar/KX-N/deep/N5V.CPU", "n"));
  ASSERT_TRUE(Write("zelmar/KX-N/kx_dat.usb", "d"));
  std::ofstream(outside_ / "other.cpu") << "o";
  fs::create_directory_symlink(outside_, disk_ / "zelmar/KX-P");
  fs::create_symlink(outside_ / "other.cpu", disk_ / "zelmar/link.cpu");
  // The size test comes first because size() - 4 would wrap around for a shorter name and substr
  // would throw. With > rather than >= a bare ".cpu" does not count. Endings all in lower or all
  // in upper case match, ".Cpu" does not.
  const auto isCpu = [](const std::string& name) {
    return name.size() > 4 && (name.substr(name.size() - 4) == ".cpu" || name.substr(name.size() - 4) == ".CPU");
  };
  // The results are paths from the disk's root, the starting folder included, and are compared in
  // order. Neither link adds a result, though other.cpu and link.cpu both have a matching ending.
  EXPECT_EQ(plat::FindDiskFiles(Disk(), "zelmar", isCpu),
            (std::vector<std::string>{"zelmar/KX-M/M27.cpu", "zelmar/KX-N/deep/N5V.CPU"}));
  EXPECT_EQ(plat::FindDiskFiles(Disk(), "zelmar", isCpu, 1), (std::vector<std::string>{"zelmar/KX-M/M27.cpu"}));
  EXPECT_TRUE(plat::FindDiskFiles(Disk(), "zelmar/KX-P", isCpu).empty()) << "a linked start";
  EXPECT_TRUE(plat::FindDiskFiles(Disk(), "missing", isCpu).empty());
}

}  // namespace
}  // namespace plat_test
