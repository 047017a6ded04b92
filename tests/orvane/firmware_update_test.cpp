// Firmware and FPGA images: the header reader, and the send page's chooser
// and its send to the checked rows, against controller simulators on
// loopback addresses. File choosers and message boxes are answered by the
// tests.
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
#include "send/send_dialog.h"
#include "send/update_cpu_dialog.h"
#include "send_page_support.h"
#include "support/scoped_env.h"
#include "tcp_simulator.h"
#include "widgets/style_message_box.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

constexpr uint16_t kUpdateCpu = 0xD500;
constexpr uint16_t kUpdateFpga = 0xD501;

QString UpdateKey(const char16_t* key) { return LangText(u"IDD_UPDATECPU_DIALOG", key); }

// A firmware image: the model padded to 8 bytes with pad, then a body.
std::string CpuImage(const std::string& model, char pad = ' ', size_t body = 300) {
  std::string bytes = model;
  bytes.resize(8, pad);
  for (size_t i = 0; i < body; ++i) bytes += char(i * 7 + 1);
  return bytes;
}

// An FPGA image of version major.minor with the marker (or another one).
std::string FpgaImage(int major, int minor, size_t size = 1000, const std::string& marker = "KXFPGA") {
  std::string head = marker + "ab" + char(minor) + char(major);
  for (char& c : head) c = char(uint8_t(c) ^ 0x5A);
  std::string bytes = head;
  for (size_t i = bytes.size(); i < size; ++i) bytes += char(i * 13 + 5);
  return bytes;
}

class FirmwareTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    Project::SetCurrent(&project_);
    ResetFirmwareSeams();
    ResetSendSeams();
    FirmwareSeams().messageBox = [this](const QString& text, unsigned type) {
      boxes_.push_back(text);
      types_.push_back(type);
      return answer_;
    };
    FirmwareSeams().openFileName = [this](QWidget*, const QString& filter) {
      filters_.push_back(filter);
      return chosen_;
    };
    SendSeams().messageBox = FirmwareSeams().messageBox;
  }
  void TearDown() override {
    page_.reset();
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
  std::map<int, QStringList> texts_;
  std::vector<QString> boxes_;
  std::vector<unsigned> types_;
  std::vector<QString> filters_;
  QString chosen_;
  int answer_ = IDOK;
};

TEST_F(FirmwareTest, TheHeaderGivesTheModelOrTheVersion) {
  const QString fpga = LangText(u"NEW", u"1046");
  ASSERT_FALSE(fpga.isEmpty());
  const struct {
    const char* name;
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
  ASSERT_EQ(mkfifo((Home() + "pipe.cpu").toLocal8Bit().constData(), 0600), 0);
  EXPECT_EQ(ReadFirmwareHeader(Home() + "pipe.cpu", choice), FirmwareRead::Refused);
}

TEST_F(FirmwareTest, TheChooserChecksTheFileAndKeepsTheLastGoodOne) {
  CUpdateCPUDialog dialog;
  dialog.show();
  dialog.button(1348)->click();  // no file yet
  EXPECT_EQ(boxes_, std::vector<QString>{UpdateKey(u"1005")});
  EXPECT_EQ(types_.back(), MB_ICONINFORMATION);
  EXPECT_TRUE(dialog.isVisible());

  chosen_ = Put("m27.cpu", CpuImage("M27"));
  dialog.button(1350)->click();
  EXPECT_EQ(filters_.back(), FirmwareFilter(false));
  EXPECT_EQ(dialog.findChild<QLineEdit*>("c1349")->text(), chosen_);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("c1080")->text(), "M27");
  SaveShot(&dialog, QStringLiteral("firmware/chooser"));

  const QString good = chosen_;
  chosen_ = Put("bad.bin", FpgaImage(1, 3, 1000, "NOTOUR"));
  dialog.button(1350)->click();
  EXPECT_EQ(boxes_.back(), UpdateKey(u"1004"));
  EXPECT_EQ(types_.back(), MB_ICONHAND);
  chosen_.clear();  // the chooser cancelled
  dialog.button(1350)->click();
  EXPECT_EQ(dialog.choice().path, good);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("c1080")->text(), "M27");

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
    std::string name, bytes;
    uint16_t command;
  } cases[] = {{"fw.cpu", cpu, kUpdateCpu}, {"image.bin", bin, kUpdateFpga}};
  CSendDialog& page = OpenSendPage(page_, texts_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    a.controller().Reset(), b.controller().Reset();
    chosen_ = Put(c.name, c.bytes);
    FirmwareSeams().runChooser = [](CUpdateCPUDialog& d) {
      d.button(1350)->click();
      d.button(1348)->click();
      return d.result();
    };
    page.button(1013)->click();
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
    d.button(1347)->click();
    return d.result();
  };
  page.button(1013)->click();
  FirmwareSeams().runChooser = [](CUpdateCPUDialog& d) {
    d.button(1350)->click();
    d.button(1348)->click();
    return d.result();
  };
  page.OnSelectNone();
  page.button(1013)->click();
  EXPECT_EQ(a.controller().PacketCount(), 0u);
}

// A firmware image made for another model than a controller reported asks
// first; an FPGA image, and a screen that never reported its model, do not.
TEST_F(FirmwareTest, AFirmwareForAnotherModelAsksBeforeAnythingIsSent) {
  sim::TcpSimulator a;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(a, &why)) << why;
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
    int answer;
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

}  // namespace
}  // namespace orvane_test
