// Firmware and FPGA images: the header reader, the send page's chooser and
// its send to the checked rows, and the firmware page's copies onto a
// removable disk (a temporary folder named by ORVANE_REMOVABLE) and its
// upgrade through the library, against controller simulators on loopback
// addresses. File choosers and message boxes are answered by the tests.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/result_texts.h"
#include "model/project.h"
#include "model/text_field.h"
#include "project_fixture.h"
#include "send/firmware_file.h"
#include "send/kx_calls.h"
#include "send/removable_drives.h"
#include "send/send_dialog.h"
#include "send/update_cpu_dialog.h"
#include "send/update_dialog.h"
#include "send_page_support.h"
#include "support/scoped_env.h"
#include "tcp_simulator.h"
#include "widgets/style_message_box.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The commands under which a simulated controller is asked for the image it received.
constexpr uint16_t kUpdateCpu = 0xD500;
constexpr uint16_t kUpdateFpga = 0xD501;

// Expected texts are looked up in the language file like the dialog's own, so the comparisons hold
// for whichever language is selected.
QString UpdateKey(const char16_t* key) { return LangText(u"IDD_UPDATECPU_DIALOG", key); }

// A firmware image: the model padded to 8 bytes with pad, then a body.
std::string CpuImage(const std::string& model, char pad = ' ', size_t body = 300) {
  std::string bytes = model;
  // Pads a short model and would cut a long one at 8 bytes: "M27" gets five pad characters, and an
  // empty model becomes a header of pads alone.
  bytes.resize(8, pad);
  for (size_t i = 0; i < body; ++i) bytes += char(i * 7 + 1);
  return bytes;
}

// An FPGA image of version major.minor with the marker (or another one).
std::string FpgaImage(int major, int minor, size_t size = 1000, const std::string& marker = "KXFPGA") {
  // The head is ten bytes: the six of the marker, two fillers, then minor at offset 8 and major at
  // offset 9. An image cut to nine bytes therefore lacks its major version.
  std::string head = marker + "ab" + char(minor) + char(major);
  // The head alone is masked, the body stays plain. For version 1.3 the last two bytes become 0x59
  // and 0x5B.
  for (char& c : head) c = char(uint8_t(c) ^ 0x5A);
  std::string bytes = head;
  // Counts from the end of the head, so size is the length of the whole file, whereas body in
  // CpuImage comes on top of the header.
  for (size_t i = bytes.size(); i < size; ++i) bytes += char(i * 13 + 5);
  return bytes;
}

// Stands in for the operator. The seams write down each message box and file filter in boxes_,
// types_ and filters_, and answer with chosen_ and answer_, which a test sets before it clicks.
class FirmwareTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    Project::SetCurrent(&project_);
    // Both resets come before the handlers are installed; afterwards they would throw the new
    // handlers away.
    ResetFirmwareSeams();
    ResetSendSeams();
    FirmwareSeams().messageBox = [this](const QString& text, unsigned type) {
      boxes_.push_back(text);
      types_.push_back(type);
      return answer_;
    };
    FirmwareSeams().openFileName = [this](QWidget*, const QString& filter) {
      filters_.push_back(filter);
      // An empty chosen_ is what a cancelled file chooser returns.
      return chosen_;
    };
    // The send page gets the same handler, so the boxes of both seams land in one list in the
    // order they appear.
    SendSeams().messageBox = FirmwareSeams().messageBox;
  }
  void TearDown() override {
    // The pages go first, while the project and the seams they use are still in place. The seams
    // are reset next, because their handlers hold a pointer to this fixture.
    page_.reset();
    updatePage_.reset();
    ResetFirmwareSeams();
    ResetSendSeams();
    ResetKx();
    Project::SetCurrent(nullptr);
    WidgetsTest::TearDown();
  }

  // A file of the program folder, its path returned.
  QString Put(const std::string& name, const std::string& bytes) {
    WriteFile(fs::path("files") / name, bytes);
    return Home() + "files/" + QString::fromStdString(name);
  }
  // Returns the record stored in the project, so a test can still set its address or model
  // afterwards. However many screens are added, the first one stays the current screen.
  ScreenRecord& AddScreen(int no, int sendType = SEND_NETWORK, int family = 0) {
    ScreenRecord r = DefaultScreenRecord();
    r.LedNo = no;
    SetText(r.LedName, QStringLiteral("LED%1").arg(no));
    SetText(r.guid, TestGuid(no));
    r.SendType = sendType, r.NetworkType = 0, r.LedNumber = 1, r.LedType = family;
    project_.screens().push_back(r);
    project_.InsertScreen(project_.screens().back());
    g_currentScreenNo() = project_.screens().front().LedNo;
    return project_.screens().back();
  }

  Project project_;
  std::unique_ptr<CSendDialog> page_;
  std::unique_ptr<CUpdateDialog> updatePage_;
  std::map<int, QStringList> texts_;
  std::vector<QString> boxes_;
  std::vector<unsigned> types_;
  std::vector<QString> filters_;
  QString chosen_;
  int answer_ = IDOK;
};

TEST_F(FirmwareTest, TheHeaderGivesTheModelOrTheVersion) {
  const QString fpga = LangText(u"NEW", u"1046");
  // Without this check a missing text would make both sides of the version cases read " V1.3" and
  // pass.
  ASSERT_FALSE(fpga.isEmpty());
  const struct {
    const char* name;
    // The sizes mark the bounds: an FPGA image of 368640 bytes is read and one byte more is
    // refused, while a firmware file may be shorter than the 8 bytes of its header, as five.cpu
    // and three.cpu are.
    std::string bytes;
    FirmwareRead read;
    QString model;
    int isFpga;
  } cases[] = {
      {"blanks.cpu", CpuImage("M27"), FirmwareRead::Ok, "M27", 0},
      {"nul.cpu", CpuImage("KX-N5", '\0'), FirmwareRead::Ok, "KX-N5", 0},
      {"full.cpu", CpuImage("AB_cd-12"), FirmwareRead::Ok, "AB_cd-12", 0},
      {"five.cpu", "M27  ", FirmwareRead::Ok, "M27", 0},
      {"three.cpu", "P5V", FirmwareRead::Ok, "P5V", 0},
      {"CAPS.CPU", CpuImage("M3"), FirmwareRead::Ok, "M3", 0},
      {"v13.bin", FpgaImage(1, 3), FirmwareRead::Ok, fpga + " V1.3", 1},
      {"v20.BIN", FpgaImage(2, 0, 368640), FirmwareRead::Ok, fpga + " V2.0", 1},
      // Names that would lead a copy elsewhere, or name nothing.
      {"up.cpu", CpuImage("../x"), FirmwareRead::Refused, "", 0},
      {"slash.cpu", "a/b", FirmwareRead::Refused, "", 0},
      {"empty.cpu", "", FirmwareRead::Refused, "", 0},
      {"blank.cpu", CpuImage(""), FirmwareRead::Refused, "", 0},
      {"wide.cpu", CpuImage("\xD6\xD0\xCE\xC4"), FirmwareRead::Refused, "", 0},
      {"other.bin", FpgaImage(1, 3, 1000, "XXFPGA"), FirmwareRead::Refused, "", 0},
      {"short.bin", FpgaImage(1, 3).substr(0, 9), FirmwareRead::Refused, "", 0},
      {"big.bin", FpgaImage(1, 3, 368641), FirmwareRead::Refused, "", 0},
      {"notes.txt", CpuImage("M27"), FirmwareRead::OtherEnding, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled in beforehand, so that a refused file can be seen to leave the earlier choice as it
    // was.
    FirmwareChoice choice{"before", "kept", 0};
    const QString path = Put(c.name, c.bytes);
    EXPECT_EQ(ReadFirmwareHeader(path, choice), c.read);
    if (c.read == FirmwareRead::Ok) {
      EXPECT_EQ(choice.path, path);
      EXPECT_EQ(choice.model, c.model);
      EXPECT_EQ(choice.fpga, c.isFpga);
    } else {
      EXPECT_EQ(choice.path, "before");
      EXPECT_EQ(choice.model, "kept");
    }
  }
  // Neither a missing file nor a named pipe (whose reading would wait for a
  // writer) is an image.
  FirmwareChoice choice;
  EXPECT_EQ(ReadFirmwareHeader(Home() + "missing.cpu", choice), FirmwareRead::Refused);
  // Has to succeed, or the file would simply be missing and be refused for that reason instead.
  ASSERT_EQ(mkfifo((Home() + "pipe.cpu").toLocal8Bit().constData(), 0600), 0);
  EXPECT_EQ(ReadFirmwareHeader(Home() + "pipe.cpu", choice), FirmwareRead::Refused);
}

TEST_F(FirmwareTest, TheChooserChecksTheFileAndKeepsTheLastGoodOne) {
  CUpdateCPUDialog dialog;
  dialog.show();
  // Button 1348 confirms the dialog. Without a file it shows the message and the dialog stays
  // open.
  dialog.button(1348)->click();  // no file yet
  EXPECT_EQ(boxes_, std::vector<QString>{UpdateKey(u"1005")});
  EXPECT_EQ(types_.back(), MB_ICONINFORMATION);
  EXPECT_TRUE(dialog.isVisible());

  chosen_ = Put("m27.cpu", CpuImage("M27"));
  // Button 1350 asks the openFileName seam, which answers with chosen_.
  dialog.button(1350)->click();
  EXPECT_EQ(filters_.back(), FirmwareFilter(false));
  EXPECT_EQ(dialog.findChild<QLineEdit*>("c1349")->text(), chosen_);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("c1080")->text(), "M27");
  SaveShot(&dialog, QStringLiteral("firmware/chooser"));

  // chosen_ is about to be overwritten, and the path is needed to check that the dialog kept it.
  const QString good = chosen_;
  chosen_ = Put("bad.bin", FpgaImage(1, 3, 1000, "NOTOUR"));
  dialog.button(1350)->click();
  EXPECT_EQ(boxes_.back(), UpdateKey(u"1004"));
  EXPECT_EQ(types_.back(), MB_ICONHAND);
  chosen_.clear();  // the chooser cancelled
  dialog.button(1350)->click();
  EXPECT_EQ(dialog.choice().path, good);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("c1080")->text(), "M27");

  // The refused file and the cancelled chooser left the first choice standing, so the dialog can
  // now be confirmed.
  dialog.button(1348)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// What the send page's firmware button sends, to every checked row in one
// call; the chooser is driven as an operator would.
TEST_F(FirmwareTest, TheSendPageSendsTheImageToTheCheckedRows) {
  sim::TcpSimulator a, b;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(a, &why)) << why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(b, &why)) << why;
  AddScreen(1).LedIp = IpValue(a.address());
  AddScreen(2).LedIp = IpValue(b.address());
  const std::string cpu = CpuImage("M27", ' ', 3000), bin = FpgaImage(1, 3, 2000);
  const struct {
    // The simulators keep payloads by command, so an image sent under the wrong command is not
    // found below.
    std::string name, bytes;
    uint16_t command;
  } cases[] = {{"fw.cpu", cpu, kUpdateCpu}, {"image.bin", bin, kUpdateFpga}};
  // Opened after both screens were added, so that the page has a row for each of them.
  CSendDialog& page = OpenSendPage(page_, texts_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case sent; otherwise its packets could be taken for those of this
    // one.
    a.controller().Reset(), b.controller().Reset();
    chosen_ = Put(c.name, c.bytes);
    // Replaces the modal run of the chooser, which would wait for an operator. It works inside the
    // click on button 1013 below: pick the file, confirm, and return the dialog's result to the
    // page.
    FirmwareSeams().runChooser = [](CUpdateCPUDialog& d) {
      d.button(1350)->click();
      d.button(1348)->click();
      return d.result();
    };
    page.button(1013)->click();
    // The payloads are read as soon as click() returns, so the test counts on the send being over
    // by then.
    for (sim::TcpSimulator* s : {&a, &b}) {
      const auto payload = s->controller().Payload(c.command);
      ASSERT_TRUE(payload);
      EXPECT_EQ(std::string(payload->begin(), payload->end()), c.bytes);
    }
    EXPECT_EQ(SendRowStatus(page, 0), LangText(u"IDD_SEND_DIALOG", u"1021"));
    EXPECT_EQ(SendRowStatus(page, 1), LangText(u"IDD_SEND_DIALOG", u"1021"));
    EXPECT_TRUE(page.button(1013)->isEnabled());
  }

  // Cancel, and no checked row, send nothing.
  a.controller().Reset();
  FirmwareSeams().runChooser = [](CUpdateCPUDialog& d) {
    d.button(1350)->click();
    // The file is chosen first, so it is button 1347, the cancel, that stops the send and not a
    // lack of a file.
    d.button(1347)->click();
    return d.result();
  };
  page.button(1013)->click();
  FirmwareSeams().runChooser = [](CUpdateCPUDialog& d) {
    d.button(1350)->click();
    d.button(1348)->click();
    return d.result();
  };
  // The chooser is confirmed this time, which leaves the missing check marks as the one reason to
  // send nothing.
  page.OnSelectNone();
  page.button(1013)->click();
  // One count covers both attempts, as the controller was not reset between them.
  EXPECT_EQ(a.controller().PacketCount(), 0u);
}

// A firmware image made for another model than a controller reported asks
// first; an FPGA image, and a screen that never reported its model, do not.
TEST_F(FirmwareTest, AFirmwareForAnotherModelAsksBeforeAnythingIsSent) {
  sim::TcpSimulator a;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(a, &why)) << why;
  // The reference leads to the project's own record, so the loop can change the reported model
  // while the page is open.
  ScreenRecord& s = AddScreen(1);
  s.LedIp = IpValue(a.address());
  FirmwareSeams().runChooser = [](CUpdateCPUDialog& d) {
    d.button(1350)->click();
    d.button(1348)->click();
    return d.result();
  };
  const struct {
    const char* reported;
    std::string image;
    const char* name;
    // Cases that expect no question answer IDCANCEL: if the question came after all, the send
    // would stop and the check of sent would fail.
    int answer;
    // The image's model is looked for inside the reported name without regard to case, so "m27"
    // suits "KX-M27" while "M27" does not suit "KX-N5-2".
    bool asked, sent;
  } cases[] = {
      {"KX-N5-2", CpuImage("M27"), "m.cpu", IDCANCEL, true, false},
      {"KX-N5-2", CpuImage("M27"), "m.cpu", IDOK, true, true},
      {"KX-M27", CpuImage("m27"), "m.cpu", IDCANCEL, false, true},
      {"", CpuImage("M27"), "m.cpu", IDCANCEL, false, true},
      {"KX-N5-2", FpgaImage(1, 0), "f.bin", IDCANCEL, false, true},
  };
  CSendDialog& page = OpenSendPage(page_, texts_);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reported) + " " + c.name + " " + std::to_string(c.answer));
    a.controller().Reset();
    boxes_.clear();
    answer_ = c.answer;
    SetText(s.LedTypeStr, QString::fromLatin1(c.reported));
    chosen_ = Put(c.name, c.image);
    page.button(1013)->click();
    EXPECT_EQ(boxes_, c.asked ? std::vector<QString>{UpdateKey(u"1009")} : std::vector<QString>{});
    EXPECT_EQ(a.controller().PacketCount() > 0, c.sent);
  }
}

// The firmware page on a USB-disk screen: copies into the family's folders
// of the chosen disk, and the stale files there deleted.
class FirmwareDiskTest : public FirmwareTest {
 protected:
  void SetUp() override {
    FirmwareTest::SetUp();
    disk_.emplace("usb-disk");
    diskRoot_ = disk_->path();
    // Set once the folder exists; from here on the temporary folder is the one removable disk that
    // the page finds.
    removable_.emplace("ORVANE_REMOVABLE", diskRoot_.string());
  }
  void TearDown() override {
    // Taken down in reverse order: the page, which watches the disks, goes before the variable
    // that names the disk and before the folder itself.
    updatePage_.reset();
    removable_.reset();
    disk_.reset();
    FirmwareTest::TearDown();
  }
  CUpdateDialog& Page(int family) {
    // The screen is added before the page is prepared, since its send type and family decide what
    // the page shows. It becomes the current one only if the project was empty.
    AddScreen(1, SEND_USB_DISK, family);
    updatePage_ = std::make_unique<CUpdateDialog>();
    updatePage_->resize(800, 582);  // as the main window holds it
    // Connected before the page is prepared, so no report is missed. A copy reports
    // SEND_STATUS_SENDING first and its result afterwards.
    QObject::connect(updatePage_.get(), &CUpdateDialog::sendResult,
                     [this](intptr_t code) { reports_.push_back(int(code)); });
    updatePage_->PreparePage();
    updatePage_->show();
    return *updatePage_;
  }
  void Choose(CUpdateDialog& page, const std::string& name, const std::string& bytes) {
    chosen_ = Put(name, bytes);
    page.button(1406)->click();
  }
  void DiskFile(const std::string& relative, const std::string& bytes = "old") {
    fs::create_directories((diskRoot_ / relative).parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // next step reads the disk.
    std::ofstream(diskRoot_ / relative, std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string, so a comparison with an image fails instead of
  // stopping the test.
  std::string DiskRead(const std::string& relative) const {
    std::ifstream f(diskRoot_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  bool OnDisk(const std::string& relative) const { return fs::exists(fs::symlink_status(diskRoot_ / relative)); }
  std::vector<std::string> DiskFiles() const {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(diskRoot_))
      if (!e.is_directory()) files.push_back(fs::relative(e.path(), diskRoot_).string());
    // A directory walk has no fixed order; sorting makes the list comparable.
    std::sort(files.begin(), files.end());
    return files;
  }

  std::optional<test_support::TempFolder> disk_;
  fs::path diskRoot_;
  std::optional<test_support::ScopedEnv> removable_;
  std::vector<int> reports_;
};

TEST_F(FirmwareDiskTest, AKxmFirmwareGoesToBothFoldersAndTheirSettingsAndDataGo) {
  // Both folders get the same three files. The configuration and the data file have to go, the
  // program file has to stay.
  for (const char* f : {"KX-R", "KX-M"}) {
    DiskFile(std::string("zelmar/") + f + "/kx_disp_cfg.usb");
    DiskFile(std::string("zelmar/") + f + "/kx_disp_dat.usb");
    DiskFile(std::string("zelmar/") + f + "/kx_disp_pgm.usb");
  }
  CUpdateDialog& page = Page(0);
  ASSERT_EQ(page.diskList()->count(), 1);
  EXPECT_EQ(ChosenMountPath(page.diskList()), QString::fromStdString(diskRoot_.string()));
  EXPECT_TRUE(page.diskList()->isVisible());
  EXPECT_TRUE(page.diskRefresher()->running());
  const std::string image = CpuImage("M27", ' ', 5000);
  Choose(page, "fw.cpu", image);
  EXPECT_EQ(filters_.back(), FirmwareFilter(true)) << "a KX-M card takes no FPGA image";
  EXPECT_EQ(page.findChild<QLineEdit*>("c1408")->text(), "M27");
  SaveShot(&page, QStringLiteral("firmware/page_usb"));
  page.button(1412)->click();
  EXPECT_EQ(reports_, (std::vector<int>{SEND_STATUS_SENDING, 0})) << "a finished copy says so";
  // The copies are named after the model in the header, not after the chosen file: fw.cpu arrives
  // as M27.cpu.
  EXPECT_EQ(DiskFiles(), (std::vector<std::string>{"zelmar/KX-M/M27.cpu", "zelmar/KX-M/kx_disp_pgm.usb",
                                                   "zelmar/KX-R/M27.cpu", "zelmar/KX-R/kx_disp_pgm.usb"}));
  EXPECT_EQ(DiskRead("zelmar/KX-R/M27.cpu"), image);
  EXPECT_EQ(DiskRead("zelmar/KX-M/M27.cpu"), image);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(page.button(1412)->isEnabled());
}

TEST_F(FirmwareDiskTest, TheKxrCopyComesFirst) {
  // A folder where the KX-M copy belongs: that copy fails, the KX-R one is
  // there already.
  fs::create_directories(diskRoot_ / "zelmar/KX-M/M27.cpu");
  CUpdateDialog& page = Page(0);
  Choose(page, "fw.cpu", CpuImage("M27"));
  page.button(1412)->click();
  // The second copy cannot open a file where a folder stands. Its error is what gets reported, and
  // the finished first copy is not taken back.
  EXPECT_EQ(reports_, (std::vector<int>{SEND_STATUS_SENDING, KX_ERR_OPEN_FILE}));
  EXPECT_EQ(DiskRead("zelmar/KX-R/M27.cpu"), CpuImage("M27"));
  EXPECT_TRUE(page.button(1412)->isEnabled());
}

TEST_F(FirmwareDiskTest, AnImageForKxnOrKxpReplacesTheOtherKindAndTheCommandFiles) {
  const struct {
    int family;
    const char* folder;
    // Here copy is the name the image gets on the disk, after the model for firmware and fixed per
    // family for FPGA, and gone is the ending of the other kind, whose files are deleted.
    std::string name, image, copy, gone;
  } cases[] = {
      {1, "KX-N", "fpga.bin", FpgaImage(1, 3), "N5V.bin", ".cpu"},
      {1, "KX-N", "fw.cpu", CpuImage("N5"), "N5.cpu", ".bin"},
      {2, "KX-P", "fpga.bin", FpgaImage(2, 1), "P-FPGA.bin", ".cpu"},
      {2, "KX-P", "fw.cpu", CpuImage("P5"), "P5.cpu", ".bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.folder);
    // Each case starts without the files that the previous one left.
    fs::remove_all(diskRoot_ / "zelmar");
    const std::string folder = std::string("zelmar/") + c.folder + "/";
    for (const char* f : {"kx_cfg.usb", "kx_dat.usb", "kx_gama.usb", "kx_line.usb", "kx_disp_pgm.usb", "old.cpu",
                          "old.bin", "sub/deep/OLD.CPU", "sub/deep/old.BIN", "sub/notes.txt"})
      DiskFile(folder + f);
    // A file in another family's folder, which has to survive.
    DiskFile("zelmar/KX-M/other.cpu");
    reports_.clear();
    // Without this the previous case's screen would remain the first and so the current one, and
    // the page would work for the wrong family.
    project_.Clear();
    CUpdateDialog& page = Page(c.family);
    Choose(page, c.name, c.image);
    page.button(1412)->click();
    EXPECT_EQ(reports_, (std::vector<int>{SEND_STATUS_SENDING, 0}));
    EXPECT_EQ(DiskRead(folder + c.copy), c.image);
    std::vector<std::string> expected = {folder + c.copy, folder + "kx_disp_pgm.usb", folder + "sub/notes.txt",
                                         "zelmar/KX-M/other.cpu"};
    // Old files of the image's own kind stay, in subfolders too. For fpga.bin the ending .cpu is
    // gone, so old.bin and sub/deep/old.BIN are expected beside the new copy, while old.cpu and
    // sub/deep/OLD.CPU are not.
    for (const char* f : {"old.cpu", "old.bin", "sub/deep/OLD.CPU", "sub/deep/old.BIN"}) {
      const std::string file = folder + f;
      // Lower case serves the comparison alone, so that OLD.CPU counts as .cpu; the list keeps the
      // spelling on the disk.
      const std::string lower = QString::fromStdString(file).toLower().toStdString();
      if (!QString::fromStdString(lower).endsWith(QString::fromStdString(c.gone))) expected.push_back(file);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DiskFiles(), expected);
  }
}

TEST_F(FirmwareDiskTest, NothingIsWrittenWithoutADiskOrForAnFpgaImageOnKxm) {
  CUpdateDialog& page = Page(0);
  chosen_ = Put("typed.bin", FpgaImage(1, 3));  // typed into the chooser past its filter
  page.button(1406)->click();
  page.button(1412)->click();
  EXPECT_EQ(boxes_, std::vector<QString>{UpdateKey(u"1008")});

  boxes_.clear();
  // Takes the disk away from the page while its folder remains, so the last check can still look
  // into it. The list follows once it is filled again.
  removable_.reset();
  page.FillDiskList();
  EXPECT_EQ(page.diskList()->count(), 0);
  Choose(page, "fw.cpu", CpuImage("M27"));
  page.button(1412)->click();
  EXPECT_EQ(boxes_, std::vector<QString>{UpdateKey(u"1008")});
  EXPECT_TRUE(reports_.empty());
  // Covers both attempts: neither the FPGA image nor the firmware left a file behind.
  EXPECT_TRUE(DiskFiles().empty());
}

TEST_F(FirmwareDiskTest, AFamilyFolderThatLeadsElsewhereIsRefused) {
  test_support::TempFolder elsewhere("elsewhere");
  fs::create_directories(diskRoot_ / "zelmar");
  // The link points to an existing folder outside the disk, so a copy that simply followed it
  // would succeed there.
  fs::create_directory_symlink(elsewhere.path(), diskRoot_ / "zelmar/KX-N");
  CUpdateDialog& page = Page(1);
  Choose(page, "fw.cpu", CpuImage("N5"));
  page.button(1412)->click();
  EXPECT_EQ(reports_, (std::vector<int>{SEND_STATUS_SENDING, KX_ERR_CREATE_FOLDER}));
  // Nothing may have been written through the link.
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  EXPECT_TRUE(page.button(1412)->isEnabled());
}

TEST_F(FirmwareDiskTest, AFirmwareForAnotherModelAsksBeforeTheCopy) {
  CUpdateDialog& page = Page(1);
  // Set after the page was prepared, so the model has to be read when the copy is asked for. "N5"
  // does not occur in "KX-P5", hence the question.
  SetText(project_.screens().front().LedTypeStr, QStringLiteral("KX-P5"));
  Choose(page, "fw.cpu", CpuImage("N5"));
  answer_ = IDCANCEL;
  page.button(1412)->click();
  EXPECT_EQ(boxes_, std::vector<QString>{UpdateKey(u"1009")});
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(DiskFiles().empty());
}

TEST_F(FirmwareDiskTest, TheDiskControlsShowOnlyForAUsbDiskScreen) {
  CUpdateDialog& page = Page(1);
  EXPECT_TRUE(page.findChild<QWidget*>("c1409")->isVisible());
  EXPECT_TRUE(page.diskRefresher()->running());
  project_.screens().front().SendType = SEND_NETWORK;
  // A file is chosen before the page is prepared again, so that the emptied field and choice below
  // show the effect of PreparePage.
  Choose(page, "fw.cpu", CpuImage("N5"));
  page.PreparePage();
  EXPECT_TRUE(page.findChild<QLineEdit*>("c1405")->text().isEmpty()) << "prepared anew";
  EXPECT_TRUE(page.choice().path.isEmpty());
  for (int id : {1409, 1410, 1411}) EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("c%1").arg(id))->isVisible());
  EXPECT_FALSE(page.diskRefresher()->running());
  EXPECT_EQ(filters_.back(), FirmwareFilter(false));
  SaveShot(&page, QStringLiteral("firmware/page_network"));
  // Preparing the page dropped the file, so the click asks for one instead of starting an upgrade.
  page.button(1412)->click();
  EXPECT_EQ(boxes_.back(), UpdateKey(u"1005"));
}

}  // namespace
}  // namespace orvane_test
