// The send page driven as an operator drives it, against the real library
// and controller simulators on loopback addresses: rows, their statuses and
// bars, the data that reaches the controllers, cancel, the shared send and
// the screen groups. Message boxes, the source picker and the group prompts
// are answered by the test.
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "core/gui_routines.h"
#include "core/app_paths.h"
#include "core/result_texts.h"
#include "core/window_messages.h"
#include "model/project.h"
#include "model/text_field.h"
#include "project_fixture.h"
#include "render/flash_host.h"
#include "render/tick_clock.h"
#include "send/flash_record_wait.h"
#include "send/kx_calls.h"
#include "send/led_select_dialog.h"
#include "send/screen_groups_dialogs.h"
#include "send/send_dialog.h"
#include "send_page_support.h"
#include "serial_simulator.h"
#include "support/scoped_env.h"
#include "tcp_simulator.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;
using test_support::ScopedEnv;

// Packets and transfers are picked out by this command, so other traffic between library and
// controller does not disturb the counts.
constexpr uint16_t kSendProgram = 0xDA00;

QString SendText(const char16_t* key) { return LangText(u"IDD_SEND_DIALOG", key); }

// Each test fills a project, opens the page on it, clicks its buttons by number and compares the
// rows with what the simulators received. A click on a send button returns only when the send is
// over, so results can be checked right after it.
class SendPageTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/send_page"));
    // The program-data files are written below this directory, in tivrel, where ProgramFile and
    // ProgramPath look for them. It lies under the test's own root, so runs do not share files.
    run_.emplace("XDG_RUNTIME_DIR", (root_ / "run").string());
    fs::create_directories(root_ / "run");
    Project::SetCurrent(&project_);
    // The reset comes before the message box is replaced, because it would drop the replacement.
    ResetSendSeams();
    // Answers at once, so no modal box holds up the test. Text and type are stored at the same
    // index of the two vectors.
    SendSeams().messageBox = [this](const QString& text, unsigned type) {
      boxes_.push_back(text);
      boxTypes_.push_back(type);
      return 1;
    };
    QImage png(32, 32, QImage::Format_RGB32);
    png.fill(Qt::red);
    png_ = Home() + "picture.png";
    ASSERT_TRUE(png.save(png_));
  }
  // The page goes first, while the project, the seams and the library are still there for it. The
  // environment variable is restored before the base class takes its part down.
  void TearDown() override {
    page_.reset();
    ResetSendSeams();
    ResetKx();
    Project::SetCurrent(nullptr);
    run_.reset();
    WidgetsTest::TearDown();
  }

  // A screen of the project with one program: a digital clock on the left
  // half and a file area with a PNG picture on the right.
  ScreenRecord& AddScreen(int no, int width = 64, int height = 32, int color = 2) {
    ScreenRecord r = DefaultScreenRecord();
    r.LedNo = no;
    SetText(r.LedName, QStringLiteral("LED%1").arg(no));
    // The guid comes from the number, and the program-data file is named after it, so every number
    // gets a file of its own.
    SetText(r.guid, TestGuid(no));
    r.LedWidth = width;
    r.LedHeight = height;
    r.LedColor = color;
    // Send type 0 with network type 0 gives a TCP link, as the table in SendLinkRecord shows.
    // Tests for other links change these fields afterwards.
    r.SendType = 0;
    r.NetworkType = 0;
    r.LedNumber = 1;
    r.LedIp = IpValue("127.0.0.1");
    project_.screens().push_back(r);
    // The record was copied into the project, so from here on the stored copy is used. That is the
    // one InsertScreen gives a tree item, and the one the caller gets back.
    ScreenRecord& s = project_.screens().back();
    project_.InsertScreen(s);
    // The loop below removes the areas a new program starts with. Tests rely on the result: child
    // 0 is the clock and child 1 the file area.
    ProjectItem* program = s.TreeItem->child(0);
    while (program->childCount() > 0) project_.DeleteItem(program->child(0));
    project_.Select(program);
    project_.AddArea(AREA_TYPE_DIGITAL_CLOCK);
    SetRect(*program->child(0)->data.area(), 0, 0, width / 2, height);
    // AddArea takes no target, so the program is selected again before the second area is added.
    project_.Select(program);
    project_.AddArea(AREA_TYPE_FILE);
    AreaRecord& files = *program->child(1)->data.area();
    // At a width of 64 the clock covers columns 0 to 32 and the files 32 to 64. They touch without
    // overlapping, so the screen passes the check before a send.
    SetRect(files, width / 2, 0, width, height);
    auto& items = std::get<std::list<FileItem>>(files.Payload);
    items.resize(1);
    items.front().FileType = MEDIA_PICTURE;
    SetText(items.front().FilePath, png_);
    items.front().DelayTime = 3;
    return s;
  }
  static void SetRect(AreaRecord& a, int l, int t, int r, int b) {
    a.AreaRect_Left = l, a.AreaRect_Top = t, a.AreaRect_Right = r, a.AreaRect_Bottom = b;
  }
  // Changes nothing but the address, so two simulators in one test are told apart by their
  // loopback addresses.
  static void Aim(ScreenRecord& s, const std::string& address) { s.LedIp = IpValue(address); }
  // The refusal of a screen whose file area lies over its clock, in its first program.
  static QString OverlapText(const ScreenRecord& s) {
    // The message takes the program's number, here 1, and then the names of the two areas in the
    // order of the tree.
    const ProjectItem* program = s.TreeItem->child(0);
    return LangText(u"IDD_ORVANE_DIALOG", u"1082")
        .arg(QStringLiteral("1"), TextOf(program->child(0)->data.area()->AreaName),
             TextOf(program->child(1)->data.area()->AreaName));
  }

  // Every status text the rows take, in order, per row, from this call on.
  CSendDialog& Page() { return OpenSendPage(page_, texts_); }
  // Reads the number the row's bar is drawn from: -1 for no bar, otherwise 0 to 100.
  int Bar(int row) const {
    return page_->screenList()->topLevelItem(row)->data(CSendDialog::COL_BAR, CSendDialog::kBarRole).toInt();
  }
  QString Status(int row) const { return SendRowStatus(*page_, row); }
  void Uncheck(int row) { page_->screenList()->topLevelItem(row)->setCheckState(0, Qt::Unchecked); }
  // Gives an empty array when the file cannot be opened. A test that compares contents should
  // therefore first check that it is not empty, or two missing things could match.
  QByteArray ProgramFile(int no) const {
    QFile f(QString::fromStdString((root_ / "run" / "tivrel").string()) + u'/' + TestGuid(no) + ".kxtmp");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString ProgramPath(int no) const {
    return QString::fromStdString((root_ / "run" / "tivrel").string()) + u'/' + TestGuid(no) + ".kxtmp";
  }

  Project project_;
  std::optional<ScopedEnv> run_;
  std::unique_ptr<CSendDialog> page_;
  QString png_;
  std::vector<QString> boxes_;
  std::vector<unsigned> boxTypes_;
  // The page's model connection writes here through a reference, so the page must go first, as
  // TearDown ensures. Calling Page() again adds another connection, which records nothing twice
  // because a text equal to the last one is skipped.
  std::map<int, QStringList> texts_;
};

// A percentage is shown as it is, with 120 cut to 100 and -5 giving no bar. A code fills the bar
// only when it is 0, the success; the codes for generating and sending and every error listed give
// 0.
TEST(SendRowBar, FollowsTheRowsLastStatus) {
  struct Case {
    RowStatus status;
    int bar;
  };
  const Case cases[] = {
      {{RowStatus::None, 0}, -1},
      {{RowStatus::Percent, 0}, 0},
      {{RowStatus::Percent, 57}, 57},
      {{RowStatus::Percent, 120}, 100},
      {{RowStatus::Percent, -5}, -1},
      {{RowStatus::Code, SEND_STATUS_GENERATING}, 0},
      {{RowStatus::Code, SEND_STATUS_SENDING}, 0},
      {{RowStatus::Code, 0}, 100},
      {{RowStatus::Code, KX_ERR_CONNECT}, 0},
      {{RowStatus::Code, KX_ERR_CANCELLED}, 0},
      {{RowStatus::Code, 0xDAA3}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(BarValue(c.status), c.bar) << c.status.kind << " " << c.status.value;
}

// Only the TCP rows carry the address, and they leave serial port and baud rate at 0. The UDP,
// serial and USB disk rows have an empty address and take both values from the screen.
TEST(SendLinkRecord, FollowsTheScreensLink) {
  ScreenRecord s;
  // The first byte, 192, sets the top bit, so the value is negative in the 32-bit field:
  // 0xC0000207. The text must still come out as 192.0.2.7.
  s.LedIp = IpValue("192.0.2.7");
  s.LedNumber = 9, s.Commport = 3, s.Bps = 57600;
  struct Case {
    int sendType, networkType, link;
    const char* ip;
    int port, baud;
  };
  const Case cases[] = {
      {0, 0, LINK_TCP, "192.0.2.7", 0, 0},     {3, 0, LINK_TCP, "192.0.2.7", 0, 0},
      {0, 1, LINK_UDP, "", 3, 57600},          {1, 0, LINK_SERIAL, "", 3, 57600},
      {2, 0, LINK_USB_DISK, "", 3, 57600},
  };
  for (const Case& c : cases) {
    s.SendType = c.sendType, s.NetworkType = c.networkType;
    // The window 77 and the parameter 4 must come back unchanged. The page finds the row a message
    // belongs to by that parameter.
    const CommTarget t = MakeCommTarget(s, 77, 4);
    EXPECT_EQ(t.linkType, c.link) << c.sendType;
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(t.ipAddress)), QString::fromLatin1(c.ip));
    EXPECT_EQ(t.serialPort, c.port);
    EXPECT_EQ(t.baudRate, c.baud);
    EXPECT_EQ(t.cardAddress, 9);
    EXPECT_EQ(t.notifyWindow, 77u);
    EXPECT_EQ(t.messageParam, 4u);
    EXPECT_EQ(t.resultMessage, unsigned(WM_SEND_RESULT));
    EXPECT_EQ(t.progressMessage, unsigned(WM_SEND_PROGRESS));
  }
}

TEST_F(SendPageTest, RowsShowEveryScreenChecked) {
  AddScreen(1);
  AddScreen(2, 512, 32, 3);
  CSendDialog& page = Page();
  QTreeWidget* list = page.screenList();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(1)->text(0), "2");
  EXPECT_EQ(list->topLevelItem(1)->text(1), "LED2");
  EXPECT_EQ(list->topLevelItem(1)->text(2), LangText(u"IDD_BASICSET_DIALOG", u"1020") + " 512*32");
  EXPECT_EQ(Bar(0), -1);
  // One row is unchecked by hand first, so the two links start from a mixed list and have to set
  // every row, not flip it.
  Uncheck(0);
  page.findChild<QLabel*>("c1352")->linkActivated("none");
  EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
  page.findChild<QLabel*>("c1351")->linkActivated("all");
  EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
  // Without groups the list holds a single entry, the one for all screens.
  EXPECT_EQ(page.groupList()->count(), 1);
  EXPECT_EQ(page.groupList()->item(0)->text(), SendText(u"1020"));
}

// Sends to one simulator and one address that refuses the connection, then follows the good row
// from its status texts through the packets to the file on disk. It runs once per language, since
// the statuses come from the language tables.
TEST_F(SendPageTest, SendsToTheReachableScreenAndReportsTheOther) {
  for (int language : {1, 2}) {
    SCOPED_TRACE(language);
    SelectLanguage(language);
    // The second language starts with an empty project and a new page; otherwise the screens of
    // the first round would still be listed.
    project_.Clear();
    page_.reset();
    sim::TcpSimulator a;
    sim::RefusingPort b;
    std::string why;
    ASSERT_TRUE(sim::StartOnFreeLoopback(a, &why)) << why;
    ASSERT_TRUE(sim::ReserveRefusingPort(b, &why)) << why;
    Aim(AddScreen(1), a.address());
    Aim(AddScreen(2), b.address);
    CSendDialog& page = Page();
    page.button(1101)->click();

    EXPECT_TRUE(boxes_.empty());
    // Four is the least a good row can show: generating, sending, one percentage and the final
    // text.
    ASSERT_GE(texts_[0].size(), 4);
    EXPECT_EQ(texts_[0][0], SendText(u"1022"));
    EXPECT_EQ(texts_[0][1], SendText(u"1023"));
    EXPECT_EQ(texts_[0].back(), SendText(u"1021"));
    // Starts below 0 so that a first text of 0% is accepted. From there each percentage must be
    // higher than the one before, up to the last entry, which is the final text.
    int last = -1;
    for (qsizetype i = 2; i + 1 < texts_[0].size(); ++i) {
      ASSERT_TRUE(texts_[0][i].endsWith(u'%')) << texts_[0][i].toStdString();
      const int p = texts_[0][i].chopped(1).toInt();
      EXPECT_GT(p, last);
      last = p;
    }
    EXPECT_EQ(Bar(0), 100);
    // The refused row goes from sending straight to its error and shows no percentage.
    EXPECT_EQ(texts_[1], QStringList({SendText(u"1022"), SendText(u"1023"),
                                      SendText(u"1024") + GetResultText(KX_ERR_CONNECT)}));
    EXPECT_EQ(Bar(1), 0);

    // The data reached the controller as the program-data file holds it.
    const QByteArray file = ProgramFile(1);
    ASSERT_FALSE(file.isEmpty());
    const auto packets = a.controller().Packets();
    // Counts the program blocks as they arrive, so a lost, repeated or swapped block shows up as a
    // wrong index.
    size_t expected = 0;
    for (const sim::Packet& p : packets) {
      if (p.command != kSendProgram) continue;
      EXPECT_EQ(p.cardAddress, 1);
      EXPECT_EQ(p.blockIndex, expected++);
      EXPECT_EQ(p.totalLength, uint32_t(file.size()));
    }
    // The size divided by the block size, rounded up: a file one byte longer than a block takes
    // two blocks.
    EXPECT_EQ(expected, (size_t(file.size()) + sim::kBlockData - 1) / sim::kBlockData);
    const auto transfers = a.controller().Transfers();
    ASSERT_EQ(std::count_if(transfers.begin(), transfers.end(), [](auto& t) { return t.command == kSendProgram; }), 1);
    const auto payload = a.controller().Payload(kSendProgram);
    ASSERT_TRUE(payload);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(payload->data()), qsizetype(payload->size())), file);
    EXPECT_EQ(project_.screens().front().IsModified, 0);

    if (language == 2) SaveShot(&page, QStringLiteral("send_page/after_send"));

    // A second send of the unchanged screen reuses its program data.
    const QDateTime made = QFileInfo(ProgramPath(1)).lastModified();
    // Clears what the simulator has recorded, so the payload read below can only come from the
    // second send.
    a.controller().Reset();
    Uncheck(1);
    page.button(1101)->click();
    EXPECT_EQ(Status(0), SendText(u"1021"));
    EXPECT_EQ(QFileInfo(ProgramPath(1)).lastModified(), made);
    const auto again = a.controller().Payload(kSendProgram);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *payload);
  }
}

// Two faults in turn, an error status and a lost reply. Both must leave the row with an error and
// an empty bar, and the page free for the next send.
TEST_F(SendPageTest, ControllerFaultsEndTheirRow) {
  sim::TcpSimulator a;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(a, &why)) << why;
  Aim(AddScreen(1), a.address());
  CSendDialog& page = Page();

  a.controller().AddFault({0, sim::FaultKind::Status, 0xDAA3});
  page.button(1101)->click();
  EXPECT_EQ(page.rowStatus(0).kind, RowStatus::Code);
  // The code is read from the row and not fixed in the test. What counts is that it is not 0 and
  // that the text shown belongs to it.
  const int code = page.rowStatus(0).value;
  EXPECT_NE(code, 0);
  EXPECT_EQ(Status(0), SendText(u"1024") + GetResultText(code));
  EXPECT_EQ(Bar(0), 0);

  // Clears the first fault, so the second send meets only the lost reply.
  a.controller().Reset();
  a.controller().AddFault({0, sim::FaultKind::LoseReply, 0});
  page.button(1101)->click();
  EXPECT_EQ(Bar(0), 0);
  EXPECT_NE(page.rowStatus(0).value, 0);
  // With the reply lost nothing more arrives from the controller, so the send has to end by
  // itself.
  EXPECT_FALSE(page.busy());
}

TEST_F(SendPageTest, CancelEndsEveryUnfinishedRowAndTheRowsStayMeanwhile) {
  sim::TcpSimulator a, b;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(a, &why)) << why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(b, &why)) << why;
  // Every reply is slowed, so both transfers are still running when the cancel comes.
  for (sim::TcpSimulator* s : {&a, &b})
    for (uint64_t i = 0; i < 64; ++i) s->controller().AddFault({i, sim::FaultKind::Slow, 200});
  Aim(AddScreen(1), a.address());
  Aim(AddScreen(2), b.address());
  Aim(AddScreen(3), b.address());
  CSendDialog& page = Page();
  Uncheck(2);
  // Lets the handler act only once, although dataChanged fires for every status. The check after
  // the send proves that the cancel was reached at all.
  bool checked = false;
  // Cancel once both transfers run: at the second row's first percentage,
  // from a timer inside the library's wait.
  QObject::connect(page.screenList()->model(), &QAbstractItemModel::dataChanged, &page, [&] {
    if (checked || !Status(1).endsWith(u'%')) return;
    checked = true;
    QTimer::singleShot(0, &page, [&] {
      EXPECT_TRUE(page.busy());
      EXPECT_FALSE(page.backButton()->isEnabled());
      EXPECT_FALSE(page.CanClose());
      // While a send runs, the send button carries the cancel text and a click on it cancels. The
      // shared send is disabled meanwhile.
      EXPECT_EQ(page.button(1101)->text(), LangText(u"PUBLIC", u"1001"));
      EXPECT_FALSE(page.button(1262)->isEnabled());
      page.FillGroupList();  // refused while the send runs
      EXPECT_EQ(page.screenList()->topLevelItemCount(), 3);
      page.OnSendMessage(WM_SEND_RESULT, 7, 0);  // names no row
      page.OnSendMessage(WM_SEND_RESULT, 2, 0);  // names a row outside the send
      EXPECT_EQ(Status(2), "");
      // This click runs inside the one below that started the send. That outer click returns once
      // the rows have ended.
      page.button(1101)->click();
    });
  });
  page.button(1101)->click();
  EXPECT_TRUE(checked);
  const QString cancelled = SendText(u"1024") + GetResultText(KX_ERR_CANCELLED);
  EXPECT_EQ(Status(0), cancelled);
  EXPECT_EQ(Status(1), cancelled);
  // The third row was not checked, so neither the send nor the cancel gives it a status.
  EXPECT_EQ(Status(2), "");
  EXPECT_FALSE(page.busy());
  EXPECT_TRUE(page.backButton()->isEnabled());
  EXPECT_EQ(page.button(1101)->text(), SendText(u"1015"));
}

// The first screen is fine, yet it must not go out either: every checked screen is examined before
// the first packet is sent.
TEST_F(SendPageTest, AFailedCheckShowsItsScreenAndSendsNothing) {
  sim::TcpSimulator a;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(a, &why)) << why;
  Aim(AddScreen(1), a.address());
  ScreenRecord& bad = AddScreen(2);
  Aim(bad, a.address());
  // The file area now starts at column 16 while the clock reaches to 32, so they overlap by 16
  // columns.
  SetRect(*bad.TreeItem->child(0)->child(1)->data.area(), 16, 0, 64, 32);  // over the clock
  Page().button(1101)->click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "LED2-" + OverlapText(bad));
  EXPECT_EQ(boxTypes_[0], 0x10u);
  EXPECT_EQ(a.controller().PacketCount(), 0u);
  EXPECT_EQ(Status(0), "");
}

// The same screen is tried twice with nothing to play the movie, once per send button, and then
// with a scripted host. Only the last try may reach the controller.
TEST_F(SendPageTest, AFlashFileIsRecordedFirstOrNamedWhenNothingCanPlayIt) {
  sim::TcpSimulator a;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(a, &why)) << why;
  ScreenRecord& s = AddScreen(1);
  Aim(s, a.address());
  AreaRecord& area = *s.TreeItem->child(0)->child(1)->data.area();
  auto& items = std::get<std::list<FileItem>>(area.Payload);
  // Copies the picture item and turns the copy into a Flash file. It gets its own guid because the
  // recording is stored under that name.
  items.push_back(items.front());
  items.back().FileType = MEDIA_FLASH;
  SetText(items.back().FilePath, u"/nonexistent/intro.swf");
  SetText(items.back().Guid, TestGuid(0xF1));
  // The shared send asks for a source. Naming the checked screen itself leads the second button to
  // the same refusal.
  SendSeams().pickSource = [&s](QWidget*, const BuiltShape&) { return &s; };
  for (int button : {1101, 1262}) {
    boxes_.clear();
    Page().button(button)->click();
    ASSERT_EQ(boxes_.size(), 1u) << button;
    EXPECT_EQ(boxes_[0], "LED1-" + LangText(u"IDD_ORVANE_DIALOG", u"1080")
                                       .arg(TextOf(area.OwnerProgram->ProgramName) + u'/' + TextOf(area.AreaName) +
                                            QStringLiteral("/intro.swf")));
    EXPECT_EQ(a.controller().PacketCount(), 0u);
    EXPECT_EQ(Status(0), "");
  }

  // A host that plays: the movie is recorded (on a clock the wait moves)
  // and the program goes out.
  ManualTickClock clock;
  // Each round of the wait moves the clock by hand, so the recording takes no real time.
  FlashWait().pump = [&clock] { clock.Advance(90); };
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory({}));
  boxes_.clear();
  Page().button(1101)->click();
  // The pump refers to the clock, a local of this test, so it is removed as soon as the send is
  // over.
  FlashWait() = {};
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(Status(0), SendText(u"1021"));
  EXPECT_TRUE(QFile::exists(GuidFilePath(AppDir::Temp, TestGuid(0xF1), u".pak")));
  EXPECT_TRUE(a.controller().Payload(kSendProgram));
}

// A screen set to USB disk cannot take part in a send from this page. The error stays in its own
// row, no box stops the rest, and the second screen is served.
TEST_F(SendPageTest, AUsbDiskRowFailsAndTheOthersAreSent) {
  sim::TcpSimulator a;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(a, &why)) << why;
  AddScreen(1).SendType = 2;
  Aim(AddScreen(2), a.address());
  Page().button(1101)->click();
  EXPECT_EQ(Status(0), SendText(u"1024") + GetResultText(KX_ERR_NO_GROUP_SEND));
  EXPECT_EQ(Status(1), SendText(u"1021"));
  EXPECT_TRUE(a.controller().Payload(kSendProgram));
}

TEST_F(SendPageTest, ASerialRowIsSentOverItsLine) {
  sim::SerialSimulator line;
  std::string why;
  ASSERT_TRUE(line.Start(&why)) << why;
  // Leads serial port 3 to the simulator's device. The number has to match the Commport set on the
  // screen below.
  ScopedEnv map("ORVANE_SERIAL_MAP", "3=" + line.devicePath());
  ScreenRecord& s = AddScreen(1);
  s.SendType = 1, s.Commport = 3, s.Bps = 115200;
  Page().button(1101)->click();
  EXPECT_EQ(Status(0), SendText(u"1021"));
  const auto payload = line.controller().Payload(kSendProgram);
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload->size(), size_t(ProgramFile(1).size()));
}

// The second item points to a picture that does not exist. The program is still sent: the row
// keeps its success text and full bar, with the reason for the left-out item added behind it.
TEST_F(SendPageTest, ARefusedItemIsNamedBesideTheSuccess) {
  sim::TcpSimulator a;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(a, &why)) << why;
  ScreenRecord& s = AddScreen(1);
  Aim(s, a.address());
  auto& items = std::get<std::list<FileItem>>(s.TreeItem->child(0)->child(1)->data.area()->Payload);
  items.push_back(items.front());
  SetText(items.back().FilePath, Home() + "missing.png");
  Page().button(1101)->click();
  EXPECT_EQ(Status(0), SendText(u"1021") + u' ' +
                           LangText(u"IDD_ORVANE_DIALOG", u"1071").arg(1).arg(GetResultText(KX_ERR_FILE_NOT_FOUND)));
  EXPECT_EQ(Bar(0), 100);
}

// Shapes are compared before a source is asked for. Different widths, no checked row and different
// colours each bring up a box.
TEST_F(SendPageTest, SharedSendNeedsCheckedScreensOfOneShape) {
  AddScreen(1, 512, 32);
  AddScreen(2, 256, 32);
  CSendDialog& page = Page();
  // Counts how often the picker is asked for; it has to stay 0 through all three refusals.
  int picked = 0;
  SendSeams().pickSource = [&](QWidget*, const BuiltShape&) { return ++picked, nullptr; };
  page.button(1262)->click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], LangText(u"NEW", u"1023"));
  EXPECT_EQ(boxTypes_[0], 0x40u);
  page.findChild<QLabel*>("c1352")->linkActivated("none");
  page.button(1262)->click();
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1], LangText(u"NEW", u"1022"));
  // A route-253 screen is built at twice its size in single colour.
  project_.screens().back().RouteValue = 253;
  project_.screens().back().LedColor = 0;
  project_.screens().back().LedHeight = 16;
  // The page must read the changed record again, and the refilled rows come back checked after the
  // link above had cleared them.
  page.FillGroupList();
  page.button(1262)->click();
  EXPECT_EQ(boxes_.size(), 3u);  // 512 x 32 colour 3 against 512 x 32 colour 1
  EXPECT_EQ(picked, 0);
}

TEST_F(SendPageTest, SharedSendSendsOneScreensProgramsToEveryCheckedScreen) {
  sim::TcpSimulator a, b;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(a, &why)) << why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(b, &why)) << why;
  Aim(AddScreen(1), a.address());
  Aim(AddScreen(2), b.address());
  ScreenRecord& source = AddScreen(3);
  CSendDialog& page = Page();
  // The source is not among the targets. It can be picked all the same, because the picker goes by
  // shape and not by the check marks.
  Uncheck(2);
  int listed = -1;
  // Builds the real picker without running it, chooses the third entry by index and returns its
  // screen. All three screens have the same shape, so all three are listed.
  SendSeams().pickSource = [&](QWidget* parent, const BuiltShape& shape) -> ScreenRecord* {
    CLedSelectDialog picker(shape, parent);
    listed = picker.combo()->count();
    picker.combo()->setCurrentIndex(2);
    SaveShot(&picker, QStringLiteral("send_page/source_picker"));
    return picker.chosen();
  };
  page.button(1262)->click();
  EXPECT_EQ(listed, 3);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(Status(0), SendText(u"1021"));
  EXPECT_EQ(Status(1), SendText(u"1021"));
  const auto pa = a.controller().Payload(kSendProgram), pb = b.controller().Payload(kSendProgram);
  ASSERT_TRUE(pa && pb);
  EXPECT_EQ(*pa, *pb);
  // What both controllers received is the file of screen 3, so the shared data is stored under the
  // source's guid and not under a target's.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(pa->data()), qsizetype(pa->size())), ProgramFile(3));
  // The source's data has been built and sent, so it counts as unmodified although it was not a
  // target itself.
  EXPECT_EQ(source.IsModified, 0);
}

TEST_F(SendPageTest, TheSourcePickerIsAWhiteBubbleNearTheLowerRightCorner) {
  // A COLORREF keeps blue in the high byte and a QImage pixel keeps red there, so the outline
  // 0xD5A554 is read back as 0x54A5D5.
  const QImage bubble = CBubbleDialog::DrawBubble(329, 184, {0xFFFFFF, 0xD5A554});
  EXPECT_EQ(bubble.pixel(0, 0) & 0xFFFFFF, 0x00FFFFu);  // the key (COLORREF 0xFFFF00, cyan), cut away
  EXPECT_EQ(bubble.pixel(160, 0) & 0xFFFFFF, 0x54A5D5u);  // the outline (COLORREF 0xD5A554)
  EXPECT_EQ(bubble.pixel(160, 80) & 0xFFFFFF, 0xFFFFFFu);  // the body
  EXPECT_EQ(bubble.pixel(328, 100) & 0xFFFFFF, 0x787878u);  // the shadow on the right
  // The last two numbers are the distances from the right and lower edges: 10 + 1000 - 200 - 329 =
  // 481 and 20 + 700 - 75 - 184 = 461.
  EXPECT_EQ(CBubbleDialog::BubblePlace(QRect(10, 20, 1000, 700), QSize(329, 184), 200, 75), QPoint(481, 461));
  AddScreen(1);
  // This is the built shape of the screen added above: colour 2 in the record gives 3, and 64 x 32
  // stays as it is.
  CLedSelectDialog picker(BuiltShape{3, 64, 32});
  EXPECT_EQ(picker.size(), QSize(329, 184));
  EXPECT_TRUE(picker.windowFlags() & Qt::FramelessWindowHint);
}

// The source is not checked in the list, but its programs are what would go out. Its overlap
// therefore stops the send, and the box names LED2 and not the target.
TEST_F(SendPageTest, SharedSendChecksTheSource) {
  AddScreen(1);
  ScreenRecord& source = AddScreen(2);
  SetRect(*source.TreeItem->child(0)->child(1)->data.area(), 16, 0, 64, 32);
  CSendDialog& page = Page();
  Uncheck(1);
  SendSeams().pickSource = [&](QWidget*, const BuiltShape&) { return &source; };
  page.button(1262)->click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "LED2-" + OverlapText(source));
  EXPECT_EQ(Status(0), "");
}

TEST_F(SendPageTest, GroupsFilterTheRows) {
  AddScreen(1);
  AddScreen(2);
  AddScreen(3);
  CSendDialog& page = Page();
  // An empty name and the same name twice are all accepted, so a group cannot be identified by its
  // name.
  std::vector<QString> names = {QString(), QStringLiteral("x"), QStringLiteral("x")};
  size_t asked = 0;
  SendSeams().addGroup = [&](QWidget*, QString& name) {
    name = names[asked++];
    return true;
  };
  for (int i = 0; i < 3; ++i) page.button(1098)->click();
  ASSERT_EQ(g_screenGroups().size(), 3u);
  // The entry for all screens comes first, so three groups make four rows and group i stands in
  // row i + 1. The newest one is selected, and it has no members yet.
  EXPECT_EQ(page.groupList()->count(), 4);
  EXPECT_EQ(page.groupList()->currentRow(), 3);
  EXPECT_EQ(page.screenList()->topLevelItemCount(), 0);
  // Members are shown in the order of the group, and 99, which no screen has, is skipped: the rows
  // are LED3 and LED1.
  g_screenGroups().back().members = {3, 99, 1};
  // The members were changed behind the page's back. Selecting another row and returning makes it
  // build the rows again.
  page.groupList()->setCurrentRow(2);
  page.groupList()->setCurrentRow(3);
  ASSERT_EQ(page.screenList()->topLevelItemCount(), 2);
  EXPECT_EQ(page.screenList()->topLevelItem(0)->text(1), "LED3");
  EXPECT_EQ(page.screenList()->topLevelItem(1)->text(1), "LED1");
  EXPECT_EQ(page.screenList()->topLevelItem(1)->checkState(0), Qt::Checked);
  // Deleting removes the entry by position; the all-screens entry stays.
  page.groupList()->setCurrentRow(2);
  page.button(1100)->click();
  EXPECT_EQ(g_screenGroups().size(), 2u);
  EXPECT_EQ(page.groupList()->count(), 3);
  EXPECT_EQ(page.groupList()->currentRow(), 0);
  // Row 0 is selected now, and deleting there must change nothing.
  page.button(1100)->click();
  EXPECT_EQ(g_screenGroups().size(), 2u);
  EXPECT_EQ(page.screenList()->topLevelItemCount(), 3);
}

// The proposed number is the count of groups plus one: with one group it is 2, whatever that group
// is called.
TEST_F(SendPageTest, TheNamePromptProposesTheNextNumber) {
  g_screenGroups().push_back({QStringLiteral("a"), {}});
  CAddGroupDialog prompt;
  EXPECT_EQ(prompt.findChild<QLineEdit*>("c1209")->text(), LangText(u"IDD_ADDGROUP_DIALOG", u"1002").arg(2));
  EXPECT_EQ(prompt.findChild<QLineEdit*>("c1209")->maxLength(), 64);
}

TEST_F(SendPageTest, TheGroupEditorSetsMembers) {
  AddScreen(1);
  AddScreen(2);
  {
    CGroupSetDialog none;  // no groups: the buttons do nothing
    none.findChild<QListWidget*>("c1063")->setCurrentRow(0);
    for (int id : {1202, 1203, 1204, 1205}) none.findChild<QPushButton*>(QStringLiteral("c%1").arg(id))->click();
    EXPECT_TRUE(g_screenGroups().empty());
    EXPECT_EQ(none.findChild<QListWidget*>("c1064")->count(), 0);
  }
  g_screenGroups().push_back({QStringLiteral("a"), {}});
  g_screenGroups().push_back({QStringLiteral("b"), {2}});
  CGroupSetDialog editor;
  auto* screens = editor.findChild<QListWidget*>("c1063");
  auto* members = editor.findChild<QListWidget*>("c1064");
  auto click = [&](int id) { editor.findChild<QPushButton*>(QStringLiteral("c%1").arg(id))->click(); };
  screens->setCurrentRow(1);
  // The second click tries to add LED2 again, and a screen already in the group is not added
  // twice.
  click(1202);
  click(1202);
  EXPECT_EQ(g_screenGroups().front().members, std::list<int32_t>({2}));
  // Adds all screens, and the members end up in the order of the screens: {2} becomes {1, 2}.
  click(1203);
  EXPECT_EQ(g_screenGroups().front().members, std::list<int32_t>({1, 2}));
  EXPECT_EQ(members->count(), 2);
  members->setCurrentRow(0);
  // Removes the selected member, here screen 1 in row 0, and the list shows LED2 in its place.
  click(1204);
  EXPECT_EQ(g_screenGroups().front().members, std::list<int32_t>({2}));
  EXPECT_EQ(members->item(0)->text(), "LED2");
  click(1205);
  EXPECT_TRUE(g_screenGroups().front().members.empty());
  // So far the editor worked on the first group. Choosing the second one must show its own single
  // member.
  editor.findChild<QComboBox*>("c1206")->setCurrentIndex(1);
  EXPECT_EQ(members->count(), 1);
  SaveShot(&editor, QStringLiteral("send_page/group_editor"));
  CAddGroupDialog prompt;
  SaveShot(&prompt, QStringLiteral("send_page/group_prompt"));
}

TEST_F(SendPageTest, ADeletedScreenLeavesEveryGroupAndGroupsAreSaved) {
  AddScreen(1);
  AddScreen(2);
  g_screenGroups().push_back({QStringLiteral("a"), {1, 2}});
  g_screenGroups().push_back({QString(), {2, 7, 2}});
  CSendDialog& page = Page();
  // In each group the first matching entry goes: {1, 2} becomes {1} and {2, 7, 2} becomes {7, 2}.
  page.OnRemoveScreenFromGroups(2);
  EXPECT_EQ(g_screenGroups().front().members, std::list<int32_t>({1}));
  EXPECT_EQ(g_screenGroups().back().members, std::list<int32_t>({7, 2}));

  // A copy is needed because Clear empties the global list. The empty name and member 7, which no
  // screen has, must both survive saving and loading.
  const std::list<ScreenGroup> kept = g_screenGroups();
  const QString path = Home() + "groups.kxprj";
  ASSERT_NE(project_.Save(path), 0);
  project_.Clear();
  EXPECT_TRUE(g_screenGroups().empty());
  ASSERT_NE(project_.Load(path), 0);
  EXPECT_EQ(g_screenGroups(), kept);
}

}  // namespace
}  // namespace orvane_test
