// The USB-disk link: which files each command writes for each family, the
// disk's root, and disks that are read-only or full.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "link/cancel.h"
#include "link/usb_link.h"
#include "link_fixture.h"
#include "support/own_mounts.h"
#include "usb_disk.h"

using namespace link_test;
namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::vector<uint8_t>>;
using Folders = std::set<std::string>;

// Gives each test a directory of its own under the temporary path to stand in for the USB disk.
// The tests send commands to it through Write and then check both the result code and what
// sim::ReadUsbDisk finds. Across these tests -17 comes back when the root or a folder cannot be
// used, -12 when a file cannot be created or filled, and -40 when the command has no file for that
// family.
class UsbLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep parallel runs apart. A directory left under the same name
    // is removed first, because leftover folders would change the results.
    root_ = fs::temp_directory_path() / ("tivrel-usb-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // The root is copied one byte to one kxchar with no decoding, so it should be plain ASCII. The
  // copy stops one element short of the array, and t starts zeroed, so the text is always
  // terminated; a longer root is cut without notice.
  static CommTarget UsbTarget(const std::string& root, int family) {
    CommTarget t{};
    t.linkType = LINK_USB_DISK;
    t.usbFamily = family;
    for (size_t i = 0; i < root.size() && i + 1 < std::size(t.usbRoot); ++i) t.usbRoot[i] = kxchar(root[i]);
    return t;
  }
  // Sends without a reply buffer, so the return value and the disk's contents are all a test has
  // to judge by.
  static int Write(const CommTarget& t, uint16_t command, const std::vector<uint8_t>& payload) {
    return tivrel::SendCommand(nullptr, nullptr, &t, command, payload.data(), payload.size(), 0, 1);
  }

  fs::path root_;
};

TEST_F(UsbLinkTest, EachCommandAndFamilyWritesItsFiles) {
  using namespace tivrel;
  const Folders rm{"KX-R", "KX-M"}, n{"KX-N"}, p{"KX-P"};
  // Folders are listed for failing rows too, because they are made before the file is chosen or
  // opened: family 0 with CMD_UPDATE_FPGA returns -40 yet leaves KX-R and KX-M. Families 5 and -1
  // share KX-P with family 2, but the FPGA update tells them apart: 2 writes P-FPGA.bin and 5 gets
  // -40.
  const struct {
    uint16_t command;
    int family;
    int result;
    std::vector<std::string> files;  // each holds the payload
    Folders folders;                 // below "zelmar"
  } cases[] = {
      {CMD_SET_PARAMS, 0, 0, {"KX-R/kx_disp_cfg.usb", "KX-M/kx_disp_cfg.usb"}, rm},
      {CMD_SET_PARAMS, 1, 0, {"KX-N/kx_cfg.usb"}, n},
      {CMD_SET_PARAMS, 2, 0, {"KX-P/kx_cfg.usb"}, p},
      {CMD_SET_PARAMS, 5, 0, {"KX-P/kx_cfg.usb"}, p},
      {CMD_SEND_PROGRAM, 0, 0, {"KX-R/kx_disp_dat.usb", "KX-M/kx_disp_dat.usb"}, rm},
      {CMD_SEND_PROGRAM, 1, 0, {"KX-N/kx_dat.usb"}, n},
      {CMD_SEND_PROGRAM, 2, 0, {"KX-P/kx_dat.usb"}, p},
      {CMD_SEND_PROGRAM, -1, 0, {"KX-P/kx_dat.usb"}, p},
      {CMD_UPDATE_CPU, 0, 0, {"KX-R/R9.cpu", "KX-M/M27.cpu"}, rm},
      {CMD_UPDATE_CPU, 1, 0, {"KX-N/N5V.cpu"}, n},
      {CMD_UPDATE_CPU, 2, 0, {"KX-P/P.cpu"}, p},
      {CMD_UPDATE_FPGA, 0, -40, {}, rm},
      {CMD_UPDATE_FPGA, 1, 0, {"KX-N/N5V.bin"}, n},
      {CMD_UPDATE_FPGA, 2, 0, {"KX-P/P-FPGA.bin"}, p},
      {CMD_UPDATE_FPGA, 5, -40, {}, p},
      // The scan table of family 0 and the gamma tables of families 0 and 2
      // go to a folder that their family does not make: on a fresh disk the
      // file cannot be created.
      {CMD_SET_SCAN_TABLE, 0, -12, {}, rm},
      {CMD_SET_SCAN_TABLE, 1, 0, {"KX-N/kx_line.usb"}, n},
      {CMD_SET_SCAN_TABLE, 2, 0, {"KX-P/kx_line.usb"}, p},
      {CMD_SET_GAMMA, 0, -12, {}, rm},
      {CMD_SET_GAMMA, 1, 0, {"KX-N/kx_gama.usb"}, n},
      {CMD_SET_GAMMA, 2, -12, {}, p},
      {CMD_QUERY, 0, 0, {}, {}},
      {CMD_SET_NETWORK, 1, 0, {}, {}},
      {CMD_SEND_FONT, 1, 0, {}, {}},
      {CMD_SMART_SET, 2, 0, {}, {}},
  };
  const auto payload = Pattern(1536);
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "command 0x" << std::hex << c.command << std::dec << " family " << c.family);
    // A fresh disk for each row. On a shared one, KX-N or KX-P left by an earlier row would let
    // the -12 rows succeed.
    const fs::path disk = root_ / std::to_string(i++);
    fs::create_directories(disk);
    EXPECT_EQ(Write(UsbTarget(disk.string(), c.family), c.command, payload), c.result);
    const sim::UsbDiskContents found = sim::ReadUsbDisk(disk.string());
    Files expected;
    for (const auto& f : c.files) expected[f] = payload;
    // Comparing the whole map also catches a file that should not be there, not just a missing or
    // wrong one.
    EXPECT_EQ(found.files, expected);
    EXPECT_EQ(found.folders, c.folders);
    // Commands that have nothing to store on a disk return 0 and must not even make the top
    // folder.
    EXPECT_EQ(fs::exists(disk / "zelmar"), !c.folders.empty());
  }

  // With the other family's folder on the disk, those files are written.
  const fs::path disk = root_ / "shared";
  fs::create_directories(disk / "zelmar" / "KX-P");
  fs::create_directories(disk / "zelmar" / "KX-N");
  // Family 0's scan table goes to KX-P and family 2's gamma table to KX-N. The payloads differ in
  // length, 4608 and 1536 bytes, so swapped files would show.
  EXPECT_EQ(Write(UsbTarget(disk.string(), 0), CMD_SET_SCAN_TABLE, Pattern(4608)), 0);
  EXPECT_EQ(Write(UsbTarget(disk.string(), 2), CMD_SET_GAMMA, payload), 0);
  const Files files = sim::ReadUsbDisk(disk.string()).files;
  EXPECT_EQ(files, (Files{{"KX-P/kx_line.usb", Pattern(4608)}, {"KX-N/kx_gama.usb", payload}}));
}

TEST_F(UsbLinkTest, TheDisksRoot) {
  const struct {
    const char* name;
    std::string root;
    int result;
    bool written;
  } cases[] = {
      {"with a trailing slash", root_.string() + "/", 0, true},
      {"without one", root_.string(), 0, true},
      {"with a backslash for the last separator", root_.string() + "\\", 0, true},
      {"empty", "", -17, false},
      {"relative", "relative-disk", -17, false},
      {"a drive letter", "G:\\", -17, false},
      {"a disk that was taken out", (root_ / "gone").string(), -17, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous row's file, so the count of 1 or 0 below belongs to this row alone.
    fs::remove_all(root_ / "zelmar");
    EXPECT_EQ(Write(UsbTarget(c.root, 1), tivrel::CMD_SET_GAMMA, Pattern(100)), c.result);
    EXPECT_EQ(sim::ReadUsbDisk(root_.string()).files.size(), c.written ? 1u : 0u);
  }
  // Here a drive letter is just another relative name, so a link that accepted either root would
  // have made it in the working directory.
  EXPECT_FALSE(fs::exists("relative-disk"));
  EXPECT_FALSE(fs::exists("G:\\"));
  EXPECT_FALSE(fs::exists(root_ / "gone")) << "no mount path is made";

  // A file of the same name is replaced, and a zero-length payload makes an
  // empty file.
  EXPECT_EQ(Write(UsbTarget(root_.string(), 1), tivrel::CMD_SET_GAMMA, Pattern(7)), 0);
  EXPECT_EQ(sim::ReadUsbDisk(root_.string()).files["KX-N/kx_gama.usb"], Pattern(7));
  // An empty vector may hand over a null data pointer, so this covers a size of 0 with no bytes
  // behind it.
  EXPECT_EQ(Write(UsbTarget(root_.string(), 1), tivrel::CMD_SET_GAMMA, {}), 0);
  EXPECT_TRUE(sim::ReadUsbDisk(root_.string()).files["KX-N/kx_gama.usb"].empty());
}

// Whoever had the disk before may have left links where the folders go:
// nothing is written through them, and a FIFO takes no program.
TEST_F(UsbLinkTest, LinkedFoldersAndOddFilesAreRefused) {
  // Both lie below root_, so TearDown removes them. Anything that turns up in elsewhere can only
  // have come through a link.
  const fs::path disk = root_ / "disk", elsewhere = root_ / "elsewhere";
  fs::create_directories(elsewhere);
  const struct {
    const char* name;
    std::function<void()> prepare;
    int family;
  } cases[] = {
      {"a linked zelmar", [&] { fs::create_directory_symlink(elsewhere, disk / "zelmar"); }, 1},
      {"a linked KX-M",
       [&] {
         fs::create_directories(disk / "zelmar");
         // KX-M is the second of family 0's two folders, so a sound KX-R does not make up for a
         // linked KX-M.
         fs::create_directory_symlink(elsewhere, disk / "zelmar" / "KX-M");
       },
       0},
      {"a file for KX-N",
       [&] {
         fs::create_directories(disk / "zelmar");
         std::ofstream(disk / "zelmar" / "KX-N") << "x";
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all deletes a symbolic link itself and does not follow it, so elsewhere survives from
    // row to row.
    fs::remove_all(disk);
    fs::create_directories(disk);
    c.prepare();
    EXPECT_EQ(Write(UsbTarget(disk.string(), c.family), tivrel::CMD_SEND_PROGRAM, Pattern(100)), -17);
    EXPECT_TRUE(fs::is_empty(elsewhere));
  }

  fs::remove_all(disk);
  fs::create_directories(disk / "zelmar" / "KX-N");
  // A plain blocking open of a FIFO for writing waits until a reader appears, and there is none
  // here. The write has to fail with -12 instead of hanging, and the FIFO must not be replaced by
  // a regular file.
  ASSERT_EQ(mkfifo((disk / "zelmar" / "KX-N" / "kx_dat.usb").c_str(), 0644), 0);
  EXPECT_EQ(Write(UsbTarget(disk.string(), 1), tivrel::CMD_SEND_PROGRAM, Pattern(100)), -12);
  EXPECT_TRUE(fs::is_fifo(disk / "zelmar" / "KX-N" / "kx_dat.usb"));
}

TEST_F(UsbLinkTest, ReadOnlyAndFullDisks) {
  const fs::path readOnly = root_ / "read-only", small = root_ / "small";
  fs::create_directories(readOnly);
  fs::create_directories(small);
  std::string why;
  const bool ran = test_support::WithOwnMounts(
      [&] {
        ASSERT_EQ(mount("tmpfs", readOnly.c_str(), "tmpfs", MS_RDONLY, "size=64k"), 0) << std::strerror(errno);
        ASSERT_EQ(mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);

        // The result is -17 and not -12 because the folders already cannot be made, before any
        // file is opened.
        EXPECT_EQ(Write(UsbTarget(readOnly.string(), 1), tivrel::CMD_SEND_PROGRAM, Pattern(100)), -17);
        EXPECT_FALSE(fs::exists(readOnly / "zelmar"));

        // A program that fits, then one that fills the disk: the failed write
        // reports it and leaves neither a partial file nor a temporary one.
        const CommTarget t = UsbTarget(small.string(), 1);
        EXPECT_EQ(Write(t, tivrel::CMD_SEND_PROGRAM, Pattern(1000)), 0);
        // 256 * 1024 is 262144 bytes, four times the 65536 the disk holds, so the write runs out
        // of space however little is already used.
        EXPECT_EQ(Write(t, tivrel::CMD_SEND_PROGRAM, Pattern(256 * 1024)), -12);
        const sim::UsbDiskContents disk = sim::ReadUsbDisk(small.string());
        EXPECT_EQ(disk.files, (Files{{"KX-N/kx_dat.usb", Pattern(1000)}})) << "the earlier file stays as it was";
        // The same when the bytes are copied from a file that holds them (a
        // program's data file, on the computer's own disk).
        const std::vector<uint8_t> big = Pattern(256 * 1024);
        // root_ itself is outside the two small mounts, so the 64k limit does not apply to this
        // file.
        const fs::path dataFile = root_ / "program.dat";
        // The temporary stream closes at the end of the statement, which flushes all the bytes
        // before the file is opened for reading.
        std::ofstream(dataFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(big.data()), std::streamsize(big.size()));
        const int fd = open(dataFile.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(tivrel::SendCommandSince(tivrel::CancelGeneration(), nullptr, nullptr, &t, tivrel::CMD_SEND_PROGRAM,
                                           big.data(), big.size(), 0, 1, fd),
                  -12);
        close(fd);
        EXPECT_EQ(sim::ReadUsbDisk(small.string()).files, disk.files);
        // Counts the directory entries directly, so a leftover under any name is noticed; the one
        // entry is kx_dat.usb.
        EXPECT_EQ(std::distance(fs::directory_iterator(small / "zelmar" / "KX-N"), {}), 1) << "no temporary file";
        // The two files of family 0: the first fails, the second is not tried.
        EXPECT_EQ(Write(UsbTarget(small.string(), 0), tivrel::CMD_SEND_PROGRAM, Pattern(256 * 1024)), -12);
        // The one file is still KX-N/kx_dat.usb from the first write; family 0 has added none.
        EXPECT_EQ(sim::ReadUsbDisk(small.string()).files.size(), 1u);

        umount(readOnly.c_str());
        umount(small.c_str());
      },
      &why);
  // Without the mounts nothing above was checked. CI has to report that as a failure, while other
  // machines may skip; FAIL returns from the test, so the skip is not reached there.
  if (!ran) {
    if (std::getenv("CI")) FAIL() << why;
    GTEST_SKIP() << why;
  }
}

}  // namespace
