// The list of removable drives: the kernel's removable mark, the folders of
// ORVANE_REMOVABLE, the item texts, and the combo that keeps itself filled.
#include <QComboBox>
#include <QWidget>

#include "fixture.h"
#include "send/removable_drives.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Gives the tests a language to take label texts from and a folder of their own, and undoes the
// drive source that some of them replace.
class UsbDrivesTest : public OrvaneTest {
 protected:
  void SetUp() override {
    OrvaneTest::SetUp();
    CopyLanguageFiles();
    SelectLanguage(2);
  }
  void TearDown() override {
    // The source outlives a test, and the tests set it to lambdas that refer to their local
    // variables. It must be cleared before the next test could call it.
    RemovableDriveSource() = nullptr;
    OrvaneTest::TearDown();
  }
  QString Folder(const char* name) const {
    fs::create_directories(root_ / name);
    return Q(root_ / name);
  }
};

TEST_F(UsbDrivesTest, FoldersOfTheEnvironmentAreListedWithoutALabel) {
  const QString a = Folder("disk-a"), b = Folder("disk-b");
  // Six entries: a, a missing folder, an empty one, a relative one, b with a slash at its end, and
  // a again. Only a and b are left, in that order.
  test_support::ScopedEnv env("ORVANE_REMOVABLE",
                              (a + ":" + Q(root_ / "missing") + "::relative:" + b + "/:" + a).toStdString());
  QList<RemovableDrive> drives;
  for (const RemovableDrive& d : ListRemovableDrives())
    if (d.mountPath.startsWith(Q(root_))) drives << d;
  ASSERT_EQ(drives.size(), 2) << "missing, relative and repeated folders are left out";
  const QString label = LangText(u"NEW", u"1036");
  ASSERT_FALSE(label.isEmpty());
  EXPECT_EQ(drives[0].mountPath, a);
  EXPECT_EQ(drives[1].mountPath, b) << "no trailing slash";
  for (const RemovableDrive& d : drives) {
    // The label itself stays empty; the word from the language file is put only into the text.
    EXPECT_TRUE(d.label.isEmpty());
    EXPECT_EQ(d.text, d.mountPath + " (" + label + ")[" + d.fileSystem + "]");
  }
  EXPECT_EQ(RemovableDriveText("/media/x", "STICK", "vfat"), "/media/x (STICK)[vfat]");
}

TEST_F(UsbDrivesTest, TheKernelsRemovableMark) {
  // A fake /sys: sdb removable with a partition sdb1, sda fixed.
  const fs::path sys = root_ / "sys";
  for (const char* disk : {"sda", "sdb"}) {
    // The partition is a folder inside its disk's folder, and only the disk gets a removable file.
    // For sdb1 the answer must therefore come from sdb.
    fs::create_directories(sys / "devices" / disk / (std::string(disk) + "1"));
    std::ofstream(sys / "devices" / disk / (std::string(disk) + "1") / "partition") << "1\n";
    fs::create_directories(sys / "block");
    fs::create_directory_symlink(sys / "devices" / disk, sys / "block" / disk);
    // The conversion to std::string makes this compare the letters; two char pointers would be
    // compared by address.
    std::ofstream(sys / "devices" / disk / "removable") << (disk == std::string("sdb") ? "1\n" : "0\n");
    fs::create_directories(sys / "class" / "block");
    fs::create_directory_symlink(sys / "devices" / disk, sys / "class" / "block" / disk);
    fs::create_directory_symlink(sys / "devices" / disk / (std::string(disk) + "1"),
                                 sys / "class" / "block" / (std::string(disk) + "1"));
  }
  // The last three must be false without an error: a device with no entry, a name that is no
  // device path, and an empty device name.
  const struct {
    const char* device;
    bool removable;
  } cases[] = {{"/dev/sdb1", true}, {"/dev/sdb", true}, {"/dev/sda1", false}, {"/dev/sda", false},
               {"/dev/sdz1", false}, {"tmpfs", false}, {"/dev/", false}};
  for (const auto& c : cases) EXPECT_EQ(IsRemovableBlockDevice(c.device, Q(sys)), c.removable) << c.device;
}

// A long mount path is shortened in its middle; the label and the file
// system always show, and the whole text is the item's tooltip.
TEST_F(UsbDrivesTest, ALongMountPathGivesWayToTheLabelAndTheFileSystem) {
  const QString path = "/media/operator/" + QString(60, u'x') + "/card";
  const RemovableDrive drive{path, "DISK", "exfat", path + " (DISK)[exfat]"};
  QWidget page;
  auto* combo = new QComboBox(&page);
  combo->setGeometry(0, 0, 330, 28);
  RemovableDriveSource() = [&] { return QList<RemovableDrive>{drive}; };
  // Declared after the page, so it is destroyed first, while the combo and the page still exist.
  DriveListRefresher refresher(combo, &page);
  refresher.Fill();
  const QString shown = combo->itemText(0);
  EXPECT_TRUE(shown.startsWith("/media/")) << shown.toStdString();
  EXPECT_TRUE(shown.contains(u'…')) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("/card (DISK)[exfat]")) << shown.toStdString();
  // The text must fit beside the icon with 48 pixels to spare; with a 16-pixel icon that leaves
  // 266 of the 330.
  EXPECT_LE(combo->fontMetrics().horizontalAdvance(shown), 330 - combo->iconSize().width() - 48);
  EXPECT_EQ(combo->itemData(0, Qt::ToolTipRole).toString(), drive.text);
  EXPECT_EQ(combo->toolTip(), drive.text);
  // The combo shows a shortened text that differs from drive.text, and this must not count as a
  // change.
  EXPECT_FALSE(refresher.Refresh()) << "the same drive is not filled again";
  const RemovableDrive shortOne{"/media/a", "A", "vfat", "/media/a (A)[vfat]"};
  EXPECT_EQ(DriveListText(shortOne, combo->fontMetrics(), 300), shortOne.text);
}

TEST_F(UsbDrivesTest, TheComboKeepsItsChoiceAndRefillsOnlyOnAChange) {
  QList<RemovableDrive> drives = {{"/media/a", "A", "vfat", "/media/a (A)[vfat]"},
                                  {"/media/b", "B", "exfat", "/media/b (B)[exfat]"}};
  // The list is captured by reference, so each edit below is what the next Refresh() finds.
  RemovableDriveSource() = [&] { return drives; };
  QWidget page;
  auto* combo = new QComboBox(&page);
  DriveListRefresher refresher(combo, &page);
  int fills = 0;
  QObject::connect(&refresher, &DriveListRefresher::filled, [&] { ++fills; });

  refresher.Fill();
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(ChosenMountPath(combo), "/media/a");
  combo->setCurrentIndex(1);
  EXPECT_FALSE(refresher.Refresh());
  EXPECT_EQ(fills, 1);

  // The chosen disk moves from index 1 to 2, so the choice has to be kept by mount path and not by
  // index.
  drives.prepend({"/media/c", "", "vfat", "/media/c (x)[vfat]"});
  EXPECT_TRUE(refresher.Refresh());
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(ChosenMountPath(combo), "/media/b") << "the chosen disk stays chosen";
  // The order is now c, a, b, so this removes the chosen disk and the choice falls back to the
  // first entry.
  drives.removeLast();
  EXPECT_TRUE(refresher.Refresh());
  EXPECT_EQ(ChosenMountPath(combo), "/media/c") << "gone: the first one";
  drives.clear();
  EXPECT_TRUE(refresher.Refresh());
  // An empty combo gives an empty path, which callers must expect.
  EXPECT_EQ(ChosenMountPath(combo), "");

  EXPECT_FALSE(refresher.running());
  page.show();
  EXPECT_TRUE(refresher.running()) << "the timer runs while the page is shown";
  page.hide();
  EXPECT_FALSE(refresher.running());
}

}  // namespace
}  // namespace orvane_test
