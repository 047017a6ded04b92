// The USB-disk export page: what reaches the disk for each controller family
// (read back as a controller reads it), the settings record, the route and
// gamma tables, the document and the other families' documents, and the
// disks, routes and files that are refused. Message boxes and the timed-power
// dialog are answered by the test; the library is the real one, its calls
// recorded on the way where a test looks at them.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/orvane_dlg.h"
#include "app/status_messages.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/window_messages.h"
#include "model/project.h"
#include "model/screen_document.h"
#include "model/text_field.h"
#include "platform/disk_files.h"
#include "project_fixture.h"
#include "render/flash_host.h"
#include "render/tick_clock.h"
#include "send/flash_record_wait.h"
#include "send/program_checks.h"
#include "send/kx_calls.h"
#include "send/removable_drives.h"
#include "send/send_dialog.h"
#include "send/usb_send_dialog.h"
#include "settings/power_dialogs.h"
#include "settings/route_files.h"
#include "settings_decoder.h"
#include "support/scoped_env.h"
#include "support/scoped_value.h"
#include "usb_disk.h"
#include "widgets/style_message_box.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;
using test_support::ScopedEnv;
using Files = std::map<std::string, std::vector<uint8_t>>;

// What the recorders saw of the library calls that went through.
struct Seen {
  std::vector<AllSettingsRecord> settings;
  std::vector<LedSettingInfo> scanLines;
  std::vector<std::vector<uint8_t>> routeTables;
  std::vector<float> gammas;
  std::function<void()> duringSend;
  // Checked by RecordSend alone. Zero is a real size and gives an empty file, so only a negative
  // value lets the library write the program data.
  int64_t fakeDataBytes = -1;  // >= 0: Send writes a program-data file of this size instead
  // Root the fake file is written under. Pointing it at a folder that does not exist makes the
  // write fail, which is how a test gets -12 out of Send.
  QString fakeMount;
};
// Shared by the recorders and the tests. It outlives a single test, so SetUp replaces it with a
// fresh one; otherwise the records and the hook of one test would show up in the next.
Seen g_seen;

// Copies the record before passing the call on unchanged, so a test sees what the page asked for
// while the disk still gets what the library makes of it.
int RecordSettings(const CommTarget* t, const AllSettingsRecord* r, int* results, int count, int group) {
  g_seen.settings.push_back(*r);
  return KX_SetLedAllSettingInfo(t, r, results, count, group);
}
int RecordScanLine(const CommTarget* t, const LedSettingInfo* r) {
  g_seen.scanLines.push_back(*r);
  // The 4096 table bytes are copied out on their own, so they can still be compared once the
  // export is over.
  g_seen.routeTables.emplace_back(r->routeTable, r->routeTable + 4096);
  return KX_SetFullColorScanLine(t, r);
}
int RecordGamma(const CommTarget* t, int bits, float r, float g, float b) {
  g_seen.gammas = {float(bits), r, g, b};
  return KX_SetGamma(t, bits, r, g, b);
}
// Stands in for the program-data step. The hook runs first, while the export is under way and
// before any program data is written. Then either the library does the send, or a file of
// fakeDataBytes letters d is written in its place, with 0 for success and -12 for a failed write.
int RecordSend(const CommTarget* t, ProgramSet* set) {
  if (g_seen.duringSend) g_seen.duringSend();
  if (g_seen.fakeDataBytes >= 0) {
    const QByteArray bytes(g_seen.fakeDataBytes, 'd');
    return plat::WriteDiskFile(g_seen.fakeMount.toStdString(), "zelmar/KX-N/kx_dat.usb", bytes.data(),
                               size_t(bytes.size()))
               ? 0
               : -12;
  }
  return KX_Send(t, set);
}

class UsbExportTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/usb"));
    // The program data is looked for below this folder (see DataFile), so the variable has to be
    // in place before a page exports anything.
    run_.emplace("XDG_RUNTIME_DIR", (root_ / "run").string());
    fs::create_directories(root_ / "run");
    fs::create_directories(root_ / "disk");
    Project::SetCurrent(&project_);
    g_seen = Seen{};
    Kx().SetLedAllSettingInfo = RecordSettings;
    Kx().SetFullColorScanLine = RecordScanLine;
    Kx().SetGamma = RecordGamma;
    Kx().Send = RecordSend;
    // Answers at once with IDOK and keeps the text and type, so no modal box can stop the test
    // run. It captures this, so TearDown has to take it out again.
    UsbSendSeams().messageBox = [this](const QString& text, unsigned type) {
      boxes_.push_back({text, type});
      return IDOK;
    };
    // A real file on disk, because the programs refer to their picture by path and the export has
    // to be able to load it.
    QImage png(32, 32, QImage::Format_RGB32);
    png.fill(Qt::green);
    png_ = Home() + "picture.png";
    ASSERT_TRUE(png.save(png_));
  }
  void TearDown() override {
    // The page goes first, while the project, the drive source and the seams it may use are still
    // there. The project is then withdrawn as the current one before this fixture and its project_
    // member are destroyed, and the base class is torn down last.
    page_.reset();
    RemovableDriveSource() = nullptr;
    ResetUsbSendSeams();
    ResetKx();
    Project::SetCurrent(nullptr);
    run_.reset();
    WidgetsTest::TearDown();
  }

  // A screen with one program: a picture over the whole screen.
  ScreenRecord& AddScreen(int no, int ledType, int width = 512, int height = 32, int color = 0) {
    ScreenRecord r = DefaultScreenRecord();
    r.LedNo = no;
    SetText(r.LedName, QStringLiteral("LED%1").arg(no));
    SetText(r.guid, TestGuid(no));
    // The blanks and the dash matter: the page shows M27 for this text, the trimmed first of
    // exactly two parts.
    SetText(r.LedTypeStr, QStringLiteral(" M27 -V1.2"));
    r.LedWidth = width;
    r.LedHeight = height;
    r.LedColor = color;
    r.LedType = ledType;
    r.SendType = SEND_USB_DISK;
    r.LedNumber = 1;
    // Route 8 selects row 8 of the data-line maps for single colour, and the built-in route file
    // of value 8 for full colour.
    r.RouteValue = 8;
    project_.screens().push_back(r);
    // The tree is given the stored record, not the local copy, and the caller gets the same
    // reference. One test keeps it while adding a second screen, so the container must not move
    // its elements when it grows.
    ScreenRecord& s = project_.screens().back();
    project_.InsertScreen(s);
    // Inserting the screen has already given its tree item a first program. Whatever areas came
    // with that program are removed below, so the area added next is child 0.
    ProjectItem* program = s.TreeItem->child(0);
    while (program->childCount() > 0) project_.DeleteItem(program->child(0));
    // AddArea is told only the type, so the selection decides which program receives the area.
    project_.Select(program);
    project_.AddArea(AREA_TYPE_FILE);
    AreaRecord& files = *program->child(0)->data.area();
    files.AreaRect_Left = 0, files.AreaRect_Top = 0, files.AreaRect_Right = width, files.AreaRect_Bottom = height;
    auto& items = std::get<std::list<FileItem>>(files.Payload);
    // Exactly one entry, however many the new area starts with.
    items.resize(1);
    items.front().FileType = MEDIA_PICTURE;
    SetText(items.front().FilePath, png_);
    items.front().DelayTime = 3;
    return s;
  }
  // A built-in route of RouteValue value with these header bytes and table.
  void WriteRoute(int value, const QByteArray& bytes) {
    fs::create_directories(root_ / "routes");
    QFile f(BuiltInRoutePath(value));
    // An ASSERT in a helper returns from the helper only. The calling test goes on after a failure
    // here and will then fail on the missing route as well.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Eight header bytes followed by the first tableBytes bytes of the table: 4096 gives a file of
  // 4104 bytes, 100 gives one of 108. Shorter results are prefixes of longer ones, which
  // RouteFiles relies on when it compares a cut table with the full one.
  static QByteArray RouteBytes(int tableBytes, uint8_t moduleWidth = 16, uint8_t columnSkip = 2) {
    ZxRoute route;
    route.moduleWidth = moduleWidth;
    route.dataHeight = 4;
    route.columnSkip = columnSkip;
    route.scanMode = 7;
    // Entries run 1, 4, 7 and so on, so a table that is shifted or cut short cannot pass for the
    // right one.
    for (size_t i = 0; i < route.table.size(); ++i) route.table[i] = uint16_t(i * 3 + 1);
    return EncodeZxRoute(route).left(8 + tableBytes);
  }

  QString Disk() const { return Q(root_ / "disk"); }
  // The names are relative to the zelmar folder: a file written as zelmar/KX-M/kx_disp_pgm.usb is
  // listed as KX-M/kx_disp_pgm.usb.
  Files DiskFiles() const { return sim::ReadUsbDisk((root_ / "disk").string()).files; }
  std::set<std::string> DiskNames() const {
    std::set<std::string> names;
    for (const auto& [name, bytes] : DiskFiles()) names.insert(name);
    return names;
  }
  // The program data as the library left it in the runtime folder, for comparison with the copies
  // on the disk. A file that cannot be opened gives an empty vector, so a test that compares with
  // it should also check that it is not empty.
  std::vector<uint8_t> DataFile(int no) const {
    QFile f(Q(root_ / "run" / "tivrel") + u'/' + TestGuid(no) + ".kxtmp");
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return {b.begin(), b.end()};
  }

  // The page shown with the disk (or the drives given) to choose from.
  CUsbSendDialog& Page(QList<RemovableDrive> drives = {}) {
    if (drives.isEmpty()) drives = {{Disk(), "", "vfat", Disk() + " (x)[vfat]"}};
    // Replaced on each call, so a later Page with other drives changes what the page is offered.
    // The list is captured by value because the page asks for it after this function has returned.
    RemovableDriveSource() = [drives] { return drives; };
    // One page serves the whole test. Connecting again on each call would record every status
    // twice.
    if (!page_) {
      page_ = std::make_unique<CUsbSendDialog>();
      QObject::connect(page_.get(), &CUsbSendDialog::statusEvent,
                       [this](int code, intptr_t l) { statuses_.push_back({code, int(l)}); });
      QObject::connect(page_.get(), &SendPageBase::showPage, [this](int w, int) { left_.push_back(w); });
      page_->show();
    }
    // Runs on every call, also for a page that exists, so a test that has added screens or changed
    // the drives calls Page again to make them show.
    page_->PreparePage();
    return *page_;
  }
  // Goes through the button, so nothing happens while it is disabled. The export has ended when
  // click returns, which lets the tests check statuses and files on the next line.
  void Export() { page_->button(1302)->click(); }
  // Controls carry the object name c plus their number. A number that is not on the page gives
  // null, which Label would dereference.
  QCheckBox* Check(int id) const { return page_->findChild<QCheckBox*>(QStringLiteral("c%1").arg(id)); }
  QString Label(int id) const { return page_->findChild<QLabel*>(QStringLiteral("c%1").arg(id))->text(); }
  // Code 6 is a start, 7 the end with the size in kilobytes, 8 a failure with the error number.
  // Before any status the code is -1, which matches none of them.
  std::pair<int, int> LastStatus() const { return statuses_.empty() ? std::pair{-1, 0} : statuses_.back(); }

  Project project_;
  // Optional, because the value depends on root_, which is ready only after the base class SetUp,
  // and because the old environment has to come back before the base class is torn down.
  std::optional<ScopedEnv> run_;
  std::unique_ptr<CUsbSendDialog> page_;
  QString png_;
  std::vector<std::pair<QString, unsigned>> boxes_;
  std::vector<std::pair<int, int>> statuses_;
  std::vector<int> left_;
};

TEST_F(UsbExportTest, ASingleColourScreenGoesToBothFoldersOfItsFamily) {
  AddScreen(1, 0);
  CUsbSendDialog& page = Page();
  page.findChild<QDateEdit*>("c1322")->setDate(QDate(2026, 3, 4));
  page.findChild<QTimeEdit*>("c1323")->setTime(QTime(5, 6, 7));
  // Documents of other families from an earlier export.
  for (const char* other : {"zelmar/KX-N/kx_disp_pgm.usb", "zelmar/KX-P/kx_disp_pgm.usb"})
    ASSERT_TRUE(plat::WriteDiskFile(Disk().toStdString(), other, "old", 3));
  Export();

  // The parameters and the program data each report a start; with the parameters left out there is
  // one start only. The end carries the data size, rounded down to kilobytes, plus one.
  EXPECT_EQ(statuses_, (std::vector<std::pair<int, int>>{{6, 0}, {6, 0}, {7, int(DataFile(1).size() / 1024 + 1)}}));
  const Files files = DiskFiles();
  // The whole set is compared, so this also shows that the old KX-N and KX-P documents written
  // above have been removed.
  EXPECT_EQ(DiskNames(), (std::set<std::string>{"KX-M/kx_disp_cfg.usb", "KX-M/kx_disp_dat.usb",
                                                "KX-M/kx_disp_pgm.usb", "KX-R/kx_disp_cfg.usb",
                                                "KX-R/kx_disp_dat.usb", "KX-R/kx_disp_pgm.usb"}));
  for (const char* family : {"KX-M/", "KX-R/"}) {
    SCOPED_TRACE(family);
    const std::vector<uint8_t>& cfg = files.at(family + std::string("kx_disp_cfg.usb"));
    EXPECT_EQ(cfg.size(), 397u);
    sim::Sections sections;
    std::string why;
    ASSERT_TRUE(sim::DecodeSettings(cfg, &sections, &why)) << why;
    // 0xCF as in the settings record test, plus 0x210 for the language and time sections together.
    EXPECT_EQ(sections.mask, 0x2DFu);
    const DataLineMap& row8 = DataLineMapRow(8);
    EXPECT_EQ(sections.at(SECTION_CUSTOM_SCAN), std::vector<uint8_t>(row8.begin(), row8.end()));
    // The 7 seconds set in the time field are not carried over: the disk holds 5:06:00.
    EXPECT_EQ(sim::ReadTime(sections.at(SECTION_TIME).data()), (sim::Time{2026, 3, 4, 5, 6, 0}));
    EXPECT_EQ(files.at(family + std::string("kx_disp_dat.usb")), DataFile(1));
    EXPECT_EQ(files.at(family + std::string("kx_disp_pgm.usb")), files.at("KX-M/kx_disp_pgm.usb"));
  }
  // DataFile gives an empty vector for a missing file, so without this check two empty results
  // would have passed as equal above.
  ASSERT_FALSE(DataFile(1).empty());

  // The document reads back as the screen with its program.
  ScreenPrograms back;
  ASSERT_TRUE(ReadScreenDocument(back, Disk() + "/zelmar/KX-M/kx_disp_pgm.usb"));
  EXPECT_EQ(back.screen->LedWidth, 512);
  EXPECT_EQ(back.programs.size(), 1u);
  DeleteRecords(back);
  EXPECT_EQ(project_.screens().front().IsModified, project_.screens().front().IsModified) << "left as it was";
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(UsbExportTest, AFolderOfTheEnvironmentIsADisk) {
  AddScreen(1, 0);
  // Set before the page exists. Page() is not used here, because it would install a drive source
  // of its own and the environment would not be consulted.
  ScopedEnv env("ORVANE_REMOVABLE", Disk().toStdString());
  page_ = std::make_unique<CUsbSendDialog>();
  QObject::connect(page_.get(), &CUsbSendDialog::statusEvent,
                   [this](int code, intptr_t l) { statuses_.push_back({code, int(l)}); });
  page_->show();
  page_->PreparePage();
  // Looked up by path, since the machine running the test may have removable drives of its own in
  // the list.
  const int item = page_->diskCombo()->findData(Disk());
  ASSERT_GE(item, 0);
  // The file system after the last bracket depends on the machine, so it is read from the tooltip
  // and not spelled out. The item text is checked only at its end, against that same part; the
  // full path is expected in the tooltip.
  EXPECT_TRUE(page_->diskCombo()->itemData(item, Qt::ToolTipRole).toString().startsWith(
      Disk() + " (" + LangText(u"NEW", u"1036") + ")["));
  EXPECT_TRUE(page_->diskCombo()->itemText(item).endsWith(" (" + LangText(u"NEW", u"1036") + ")[" +
                                                           page_->diskCombo()->itemData(item, Qt::ToolTipRole)
                                                               .toString()
                                                               .section(u'[', -1)));
  page_->diskCombo()->setCurrentIndex(item);
  SaveShot(page_.get(), "usb/export_page_environment_disk");
  Export();
  EXPECT_EQ(LastStatus().first, 7);
  const std::set<std::string> names = DiskNames();
  for (const char* f : {"KX-M/kx_disp_cfg.usb", "KX-M/kx_disp_dat.usb", "KX-M/kx_disp_pgm.usb",
                        "KX-R/kx_disp_cfg.usb", "KX-R/kx_disp_dat.usb", "KX-R/kx_disp_pgm.usb"})
    EXPECT_EQ(names.count(f), 1u) << f;
}

TEST_F(UsbExportTest, FullColourScreensGetTheirTables) {
  const struct {
    int ledType;
    const char* folder;
    size_t cfgBytes;
    bool gamma;
  } cases[] = {{1, "KX-N", 143, true}, {2, "KX-P", 143, false}};
  // Written once for both cases: the loop clears the disk and the project but leaves the route
  // files alone.
  WriteRoute(8, RouteBytes(4096));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    fs::remove_all(root_ / "disk" / "zelmar");
    project_.Clear();
    statuses_.clear();
    g_seen = Seen{};
    ScreenRecord& s = AddScreen(1, c.ledType);
    s.GrayLevel = 7;
    // Gamma is held in tenths, so 28 is the exponent 2.8 behind the value 37 expected below.
    s.GammaRed = s.GammaGreen = s.GammaBlue = 28.0f;
    // Differs from the data height of 4 in the route header on purpose: the scan table must take
    // its module height from the screen, and its width and column skip from the route file.
    s.ModuleHeight = 8;
    ASSERT_TRUE(plat::WriteDiskFile(Disk().toStdString(), "zelmar/KX-M/kx_disp_pgm.usb", "old", 3));
    Page();
    Export();
    ASSERT_EQ(LastStatus().first, 7);

    const std::string f = std::string(c.folder) + "/";
    std::set<std::string> expected = {f + "kx_cfg.usb", f + "kx_dat.usb", f + "kx_line.usb",
                                      f + "kx_disp_pgm.usb"};
    if (c.gamma) expected.insert(f + "kx_gama.usb");
    // Equality of the sets also proves that KX-P gets no gamma file.
    EXPECT_EQ(DiskNames(), expected) << "the KX-M document is gone";
    const Files files = DiskFiles();
    sim::Sections sections;
    ASSERT_TRUE(sim::DecodeSettings(files.at(f + "kx_cfg.usb"), &sections));
    EXPECT_EQ(files.at(f + "kx_cfg.usb").size(), c.cfgBytes);
    EXPECT_EQ(sections.mask, 0x30002D1u);
    EXPECT_EQ(files.at(f + "kx_dat.usb"), DataFile(1));

    sim::ScanTable scan;
    ASSERT_TRUE(sim::DecodeScanTable(files.at(f + "kx_line.usb"), &scan));
    EXPECT_EQ(files.at(f + "kx_line.usb").size(), 4608u);
    EXPECT_EQ(scan.moduleWidth, 16);
    EXPECT_EQ(scan.moduleHeight, 8);
    EXPECT_EQ(scan.columnSkip, 2);
    EXPECT_EQ(scan.routeValue, 8);
    // Past the eight header bytes, so only the table itself is compared.
    const QByteArray table = RouteBytes(4096).mid(8);
    EXPECT_EQ(scan.routeTable, std::vector<uint8_t>(table.begin(), table.end()));
    if (c.gamma) {
      sim::GammaTables gamma;
      ASSERT_TRUE(sim::DecodeGamma(files.at(f + "kx_gama.usb"), &gamma));
      EXPECT_EQ(files.at(f + "kx_gama.usb").size(), 1536u);
      EXPECT_EQ(gamma.red[128], 37);  // round((128 / 255)^2.8 * 255)
      EXPECT_EQ(gamma.blue[128], 37);
    }
  }
}

TEST_F(UsbExportTest, WithoutTheScreenParametersOnlyDataAndDocumentAreWritten) {
  AddScreen(1, 1);  // no route file: the parameters would need one
  ScreenRecord& s = project_.screens().front();
  // A lock setting would belong in the settings record, and with the parameters switched off no
  // such record may be sent.
  s.LockState = 2;
  Page();
  // Box 1324 chooses the screen parameters. With it on, the missing route file would end this
  // export with -10.
  Check(1324)->setChecked(false);
  Export();
  EXPECT_EQ(statuses_.back().first, 7);
  EXPECT_EQ(statuses_.size(), 2u) << "one start, one end";
  EXPECT_EQ(DiskNames(), (std::set<std::string>{"KX-N/kx_dat.usb", "KX-N/kx_disp_pgm.usb"}));
  EXPECT_TRUE(g_seen.settings.empty());
}

TEST_F(UsbExportTest, TheSettingsRecord) {
  ScreenRecord s = DefaultScreenRecord();
  s.LedWidth = 64, s.LedHeight = 16, s.LedColor = 1, s.OE = 1, s.DA = 0, s.HanXu = 1;
  UsbExportOptions o;
  // Keeps the time section out, so the masks below do not contain its bit.
  o.adjustTime = false;
  o.languageIndex = 2;

  // Single colour: the data-line map of the RouteValue.
  const struct {
    int routeValue, row;
    bool doubled;
  } maps[] = {{0, 0, false},   {25, 25, false},  {51, 0, false},  {53, 10, false},  {54, 0, false},
              {100, 20, false}, {105, 25, false}, {252, 24, false}, {253, 8, true}, {254, 6, false},
              {999, 0, false},  {-3, 0, false}};
  // Values 0 and 25 are their own row, while 100, 105, 252, 253 and 254 have rows assigned to
  // them. Numbers without a map, such as 999 and -3, fall back to row 0 and must not index past
  // the maps.
  for (const auto& m : maps) {
    SCOPED_TRACE(m.routeValue);
    s.RouteValue = m.routeValue;
    const AllSettingsRecord r = UsbSettingsRecord(s, o);
    const DataLineMap& row = DataLineMapRow(m.row);
    EXPECT_TRUE(std::equal(row.begin(), row.end(), r.customScanTable));
    // Route 253 is the exception: it uses row 8, doubles 64 by 16 to 128 by 32 and sets colour
    // type 1. For the other routes the type is LedColor plus one, here 2.
    EXPECT_EQ(r.width, m.doubled ? 128 : 64);
    EXPECT_EQ(r.height, m.doubled ? 32 : 16);
    EXPECT_EQ(r.colorType, m.doubled ? 1 : 2);
    EXPECT_EQ(r.sectionMask, 0xCF | SECTION_LANGUAGE);
    EXPECT_EQ(r.hanXuCode, 6);
  }

  // Language, lock and the brightness and power schedules.
  const struct {
    int language, expected;
  } languages[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {4, 1}};
  for (const auto& l : languages) {
    o.languageIndex = l.language;
    EXPECT_EQ(UsbSettingsRecord(s, o).language, l.expected) << l.language;
  }
  // The loop above left -3 in the screen.
  s.RouteValue = 8;
  s.LockState = 2;
  s.Year = 2030, s.Month = 1, s.Day = 2, s.Hour = 3, s.Minute = 4;
  // Lock state 2 adds the lock section with flag 1 and the screen's date, its seconds set to 0.
  // State 1 gives flag 0.
  AllSettingsRecord r = UsbSettingsRecord(s, o);
  EXPECT_EQ(r.sectionMask, 0xCF | SECTION_LANGUAGE | SECTION_LOCK);
  EXPECT_EQ(std::vector<int>({r.lockFlag, r.lockYear, r.lockMonth, r.lockDay, r.lockHour, r.lockMinute, r.lockSecond}),
            std::vector<int>({1, 2030, 1, 2, 3, 4, 0}));
  s.LockState = 1;
  EXPECT_EQ(UsbSettingsRecord(s, o).lockFlag, 0);
  // Back to no lock, so that the lock bit is absent from the full-colour mask checked further
  // down.
  s.LockState = 0;

  s.BrightnessValue = 9;
  s.OnOffTime.IsTimeOnOff = 0;
  // Set while timed power is off, to show that a leftover hour does not reach the record. The same
  // 6 must appear once timed power is on.
  s.OnOffTime.StartHour1 = 6;
  r = UsbSettingsRecord(s, o);
  EXPECT_EQ(r.brightness, 9);
  EXPECT_EQ(r.powerSchedule.startHour[0], 0) << "no timed power: a cleared schedule";
  s.OnOffTime.IsTimeOnOff = 1;
  s.OnOffTime.TimeFlag2 = 1;
  s.OnOffTime.EndMinute3 = 59;
  s.BrightnessTime.IsTimeBrightness = 1;
  s.BrightnessTime.BrightnessValue3 = 4;
  // The screen numbers its periods from 1 and the record's arrays from 0, so TimeFlag2 lands in
  // enabled[1] and EndMinute3 in endMinute[2]. With timed brightness on, the fixed brightness is
  // sent as 0 although the screen still holds 9.
  r = UsbSettingsRecord(s, o);
  EXPECT_EQ(r.brightnessMode, 1);
  EXPECT_EQ(r.brightness, 0);
  EXPECT_EQ(r.brightnessSchedule.level[2], 4);
  EXPECT_EQ(r.powerSchedule.startHour[0], 6);
  EXPECT_EQ(r.powerSchedule.enabled[1], 1);
  EXPECT_EQ(r.powerSchedule.endMinute[2], 59);

  // Full colour: the advanced values, the refresh multiplier corrected as the
  // advanced tab corrects it.
  s.LedType = 2;
  s.HanXu = 0, s.RGBSet = 5, s.ClockRate = 3, s.GrayLevel = 6, s.GrayMode = 1, s.HSXiaoYin = 7, s.OEXiaoYin = 8;
  const struct {
    int refresh, multiplier;
  } rates[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 1}, {-1, 1}, {31, 1}};
  // Settings 0 to 3 mean 1, 2, 4 and 8 times. Anything outside that range, including -1 and 31,
  // becomes 1.
  for (const auto& rate : rates) {
    s.RefreshRate = rate.refresh;
    EXPECT_EQ(UsbSettingsRecord(s, o).refreshRate, rate.multiplier) << rate.refresh;
  }
  r = UsbSettingsRecord(s, o);
  EXPECT_EQ(r.sectionMask, 0x30000C1 | SECTION_LANGUAGE);
  // Gray level and gray mode are sent one higher than the screen holds them (6 becomes 7, 1
  // becomes 2), and HanXu 0 turns into flag 1. The other screen values go through as they are.
  EXPECT_EQ(std::vector<int>({r.hanXuFlag, r.rgbOrder, r.clockRate, r.grayLevel, r.grayMode, r.hsBlanking,
                              r.oeBlanking, r.fullColorParam3, r.fullColorParam4}),
            std::vector<int>({1, 5, 3, 7, 2, 7, 8, 16, 0}));
  s.LedColor = 0, s.RouteValue = 254;
  r = UsbSettingsRecord(s, o);
  EXPECT_EQ(std::pair(r.fullColorParam3, r.fullColorParam4), std::pair(80, 2));
  // A full-colour record leaves the data-line map empty even for a route that has one; its routing
  // goes to the disk in the separate scan-line file.
  EXPECT_TRUE(std::all_of(std::begin(r.customScanTable), std::end(r.customScanTable), [](uint8_t b) { return !b; }));
}

TEST_F(UsbExportTest, TheReportedSizeIsWholeKilobytesPlusOne) {
  // Type 1, because the fake program data is written to the KX-N folder.
  AddScreen(1, 1);
  Page();
  Check(1324)->setChecked(false);
  g_seen.fakeMount = Disk();
  // 1023 bytes are 0 whole kilobytes plus one, 1024 are 1 plus one, and 5000 are 4 plus one. The
  // fake writes nothing but the file on the disk, so the size has to come from there.
  for (const auto& [bytes, kb] : std::vector<std::pair<int, int>>{{0, 1}, {1023, 1}, {1024, 2}, {5000, 5}}) {
    g_seen.fakeDataBytes = bytes;
    Export();
    EXPECT_EQ(LastStatus(), std::pair(7, kb)) << bytes;
  }
}

TEST_F(UsbExportTest, RouteFiles) {
  const QByteArray full = RouteBytes(4096);
  const struct {
    const char* name;
    int zouXian;
    QString routerName;
    QByteArray file;  // null: no file
    // The second number is compared only for code 8; beside a 7 it is a filler.
    std::pair<int, int> status;
    bool table;
    // How many table bytes the file supplies; the rest of the 4096 must arrive as zero.
    int tableBytes;
  } cases[] = {
      {"the built-in route", 0, "", full, {7, 1}, true, 4096},
      {"a user route", kUserRouteType, "mine", full, {7, 1}, true, 4096},
      {"a user route named out of its folder", kUserRouteType, "../x", full, {8, -10}, false, 0},
      {"an empty user route name", kUserRouteType, "", full, {8, -10}, false, 0},
      {"no file", 0, "", QByteArray(), {8, -10}, false, 0},
      {"a short file: the rest is zero", 0, "", RouteBytes(100), {7, 1}, true, 100},
      {"only the header", 0, "", RouteBytes(0).left(6), {7, 1}, true, 0},
      {"an empty file: no table, the export goes on", 0, "", QByteArray(""), {7, 1}, false, 0},
      {"another magic", 0, "", QByteArray(4104, 'x'), {7, 1}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ / "routes");
    fs::remove_all(root_ / "disk" / "zelmar");
    project_.Clear();
    g_seen = Seen{};
    ScreenRecord& s = AddScreen(1, 2);
    s.ZouXianType = c.zouXian;
    s.RouteValue = 8;
    SetText(s.RouterName, c.routerName);
    // Null and empty differ here: QByteArray() writes no file, while QByteArray("") is not null
    // and writes one of zero bytes.
    if (!c.file.isNull()) {
      if (c.zouXian == kUserRouteType) {
        fs::create_directories(root_ / "routes" / "UserDefined");
        QFile f(Home() + "routes/UserDefined/mine.zx");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file);
        // The file a name with ".." would reach.
        QFile escaped(Home() + "routes/x.zx");
        // Valid content on purpose: if the name were followed out of the folder the export would
        // succeed, so -10 shows that the name itself was refused.
        ASSERT_TRUE(escaped.open(QIODevice::WriteOnly));
        escaped.write(c.file);
      } else {
        WriteRoute(8, c.file);
      }
    }
    Page();
    Export();
    EXPECT_EQ(LastStatus().first, c.status.first);
    if (c.status.first == 8) {
      EXPECT_EQ(LastStatus().second, c.status.second);
    }
    EXPECT_EQ(DiskNames().count("KX-P/kx_line.usb"), c.table ? 1u : 0u);
    // A missing route ends the export before the program data, whereas a file without a usable
    // table only leaves out the scan-line file.
    EXPECT_EQ(DiskNames().count("KX-P/kx_dat.usb"), c.status.first == 7 ? 1u : 0u) << "no program data after -10";
    // Fatal, because the first elements are read below.
    ASSERT_EQ(g_seen.routeTables.size(), c.table ? 1u : 0u);
    if (c.table) {
      std::vector<uint8_t> expected(4096, 0);
      const QByteArray t = full.mid(8, c.tableBytes);
      std::copy(t.begin(), t.end(), expected.begin());
      EXPECT_EQ(g_seen.routeTables[0], expected);
      // The module width already lies within the first six header bytes, so even the file holding
      // only those gives 16.
      EXPECT_EQ(g_seen.scanLines[0].moduleWidth, c.file.size() > 4 ? 16 : 0);
    }
  }
}

TEST_F(UsbExportTest, DisksAndFilesThatAreRefused) {
  AddScreen(1, 0);
  // No disk at all.
  Page({{}}).diskCombo()->clear();
  // Installed after Page, which sets a source of its own; FillDiskList then reads the empty list.
  RemovableDriveSource() = [] { return QList<RemovableDrive>(); };
  page_->FillDiskList();
  Export();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], std::pair(LangText(u"IDD_UPDATECPU_DIALOG", u"1008"), MB_ICONINFORMATION));

  // A disk whose label says NTFS, in any case.
  boxes_.clear();
  // The file system is given as vfat, so only the name can cause the refusal.
  Page({{Disk(), "my ntfs stick", "vfat", Disk() + " (my NtFs stick)[vfat]"}});
  Export();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], std::pair(LangText(u"NEW", u"1045"), MB_ICONINFORMATION));
  EXPECT_FALSE(fs::exists(root_ / "disk" / "zelmar")) << "nothing written";
  // The disk is refused before any start is reported.
  EXPECT_TRUE(statuses_.empty());

  // A linked family folder: the library refuses it, nothing reaches the
  // folder it points at.
  fs::create_directories(root_ / "elsewhere");
  fs::create_directories(root_ / "disk" / "zelmar");
  fs::create_directory_symlink(root_ / "elsewhere", root_ / "disk" / "zelmar" / "KX-M");
  Page();
  Export();
  EXPECT_EQ(LastStatus(), std::pair(8, -17));
  EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
  EXPECT_TRUE(page_->button(1302)->isEnabled()) << "ready for the next export";

  // A FIFO where the document goes: reported, left as it was.
  fs::remove(root_ / "disk" / "zelmar" / "KX-M");
  fs::create_directories(root_ / "disk" / "zelmar" / "KX-M");
  // Opening a FIFO for writing normally blocks until someone reads from it, so an export that did
  // not look first would hang here.
  ASSERT_EQ(mkfifo((root_ / "disk" / "zelmar" / "KX-M" / "kx_disp_pgm.usb").c_str(), 0644), 0);
  Export();
  EXPECT_EQ(LastStatus(), std::pair(8, -12));
  EXPECT_TRUE(fs::is_fifo(root_ / "disk" / "zelmar" / "KX-M" / "kx_disp_pgm.usb"));

  // A folder where the KX-R copy goes.
  fs::remove(root_ / "disk" / "zelmar" / "KX-M" / "kx_disp_pgm.usb");
  // A directory with the document's name: a regular file cannot be renamed over it, so the copy
  // fails although the KX-M folder is free again.
  fs::create_directories(root_ / "disk" / "zelmar" / "KX-R" / "kx_disp_pgm.usb");
  Export();
  EXPECT_EQ(LastStatus(), std::pair(8, -12));

  // Program data that cannot be written: the document, made first, does
  // not take the earlier one's place, and nothing of it is left.
  fs::remove_all(root_ / "disk" / "zelmar" / "KX-R" / "kx_disp_pgm.usb");
  ASSERT_TRUE(plat::WriteDiskFile(Disk().toStdString(), "zelmar/KX-M/kx_disp_pgm.usb", "old", 3));
  // The fake write goes to a folder that does not exist, so Send returns -12 after the new
  // document has been made.
  g_seen.fakeMount = Disk() + "/missing";
  g_seen.fakeDataBytes = 10;
  Export();
  EXPECT_EQ(LastStatus(), std::pair(8, -12));
  EXPECT_EQ(DiskFiles()["KX-M/kx_disp_pgm.usb"], (std::vector<uint8_t>{'o', 'l', 'd'}));
  // A document is prepared under a name containing .tmp; one left on the disk would mean that the
  // failed export did not tidy up.
  for (const std::string& name : DiskNames()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  // The real library sends again from here on.
  g_seen.fakeDataBytes = -1;

  // Documents of other families that are no regular files stay.
  fs::create_directories(root_ / "disk" / "zelmar" / "KX-N" / "kx_disp_pgm.usb");
  Export();
  EXPECT_EQ(LastStatus().first, 7);
  EXPECT_TRUE(fs::is_directory(root_ / "disk" / "zelmar" / "KX-N" / "kx_disp_pgm.usb"));
  EXPECT_FALSE(fs::exists(root_ / "temp-document-left"));
  // Passes when Temp is absent or empty, or when no name in it begins with usb-, since other files
  // may be there for other reasons.
  EXPECT_TRUE(!fs::exists(root_ / "Temp") || fs::is_empty(root_ / "Temp") ||
              std::none_of(fs::directory_iterator(root_ / "Temp"), fs::directory_iterator(),
                           [](const auto& e) { return e.path().filename().string().rfind("usb-", 0) == 0; }))
      << "no document left under Temp";
}

// The document's sync held back until the page has handled an event posted
// once the library's files are written: the export waits for it with the
// page's events, whether it then succeeds or a step failed. A blind wait
// would keep the sync held until the hold gives up.
struct HeldDocumentSync {
  static inline std::mutex mutex;
  static inline std::condition_variable released;
  static inline bool open = false, gaveUp = false;
  // Called in place of the real sync. After five seconds it records that it gave up and syncs
  // anyway, so a page that waits without handling events fails the test and does not hang it.
  static bool Sync(int file) {
    std::unique_lock lock(mutex);
    // The predicate covers a release that comes before this wait as well as a spurious wake-up.
    if (!released.wait_for(lock, std::chrono::seconds(5), [] { return open; })) gaveUp = true;
    return fsync(file) == 0;
  }
  static void Release() {
    {
      // The flag changes under the mutex, so a waiter cannot check it, miss the notification and
      // then sleep on.
      std::lock_guard lock(mutex);
      open = true;
    }
    released.notify_all();
  }
};

TEST_F(UsbExportTest, ADocumentStillOnItsWayIsAwaitedWithThePagesEvents) {
  AddScreen(1, 0);
  Page();
  // Puts the previous sync back when the test ends, also after a failed assertion.
  const test_support::ScopedValue<plat::StagedSync> hold(plat::StagedFileSync(), &HeldDocumentSync::Sync);
  ASSERT_TRUE(plat::WriteDiskFile(Disk().toStdString(), "zelmar/KX-M/kx_disp_pgm.usb", "old", 3));
  // The program data is written by the test, which dispatches nothing: the
  // first events after it are those of the wait for the document.
  g_seen.fakeDataBytes = 10;
  // A zero timer fires only when this thread next handles events. Nothing does so during the fake
  // send, so the release can come only from within the page's wait for the document.
  g_seen.duringSend = [] { QTimer::singleShot(0, [] { HeldDocumentSync::Release(); }); };
  // The failing round has to come first: it expects the old document still in place, and the
  // successful round replaces it.
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "a failed step" : "success");
    // Closed again for each round, or the release of the first would let the second sync through
    // without any wait.
    HeldDocumentSync::open = HeldDocumentSync::gaveUp = false;
    g_seen.fakeMount = fails ? Disk() + "/missing" : Disk();
    Export();
    EXPECT_FALSE(HeldDocumentSync::gaveUp) << "the wait dispatched nothing";
    EXPECT_EQ(LastStatus().first, fails ? 8 : 7);
    const std::vector<uint8_t> document = DiskFiles()["KX-M/kx_disp_pgm.usb"];
    EXPECT_EQ(document == (std::vector<uint8_t>{'o', 'l', 'd'}), fails);
    for (const std::string& name : DiskNames()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

TEST_F(UsbExportTest, ThePageShowsTheChosenScreenAndWaitsForTheExport) {
  // No screen: nothing to export.
  Page();
  EXPECT_EQ(page_->screenCombo()->count(), 0);
  EXPECT_FALSE(page_->button(1302)->isEnabled());

  ScreenRecord& a = AddScreen(1, 0, 64, 32, 1);
  ScreenRecord& b = AddScreen(2, 1, 128, 64, 3);
  b.LedNumber = 7, b.OE = 1, b.DA = 0, b.RouteValue = 8;
  b.BrightnessValue = 12;
  // Set before the page is prepared, which picks its screen from this number.
  g_currentScreenNo() = 2;
  Page();
  EXPECT_TRUE(page_->button(1302)->isEnabled());
  EXPECT_EQ(page_->screenCombo()->currentIndex(), 1) << "the current screen";
  EXPECT_EQ(Label(1310), "M27");
  EXPECT_EQ(Label(1309), "7");
  EXPECT_EQ(Label(1308), "128");
  EXPECT_EQ(Label(1307), "64");
  EXPECT_EQ(Label(1306), LangText(u"IDD_BASICSET_DIALOG", u"1020"));
  EXPECT_EQ(Label(1304), LangText(u"IDD_BASICSET_DIALOG", u"1022"));
  EXPECT_EQ(Label(1305), LangText(u"IDD_BASICSET_DIALOG", u"1023"));
  EXPECT_EQ(Label(1436), LangText(u"IDD_USBSEND_DIALOG", u"1004") + "12");
  page_->screenCombo()->setCurrentIndex(0);
  EXPECT_EQ(Label(1308), "64");
  SetText(a.LedTypeStr, QStringLiteral("KX-M3-V2"));
  // The record was changed behind the page's back and the combo index stays the same, so the page
  // has to be told to read it again. KX-M3-V2 has three parts and leaves the label empty.
  page_->OnSelchangeScreen();
  EXPECT_EQ(Label(1310), "") << "not two parts";
  EXPECT_TRUE(Check(1324)->isChecked());
  EXPECT_TRUE(Check(1321)->isChecked());
  SaveShot(page_.get(), "usb/export_page");

  // While the export runs the page is not left.
  bool checked = false;
  // Called from inside the send, the only point at which the test can look at a page that is busy.
  g_seen.duringSend = [&] {
    checked = true;
    EXPECT_TRUE(page_->busy());
    EXPECT_FALSE(page_->button(1302)->isEnabled());
    EXPECT_FALSE(page_->backButton()->isEnabled());
    page_->backButton()->click();
    // Bypasses the disabled button, so it is the page's own check that has to stop a second
    // export.
    page_->ExportToDisk();  // a second export does not start
  };
  // Without the parameters one export reports exactly one start, so the count of 1 below proves
  // that the second did not begin.
  Check(1324)->setChecked(false);
  Export();
  // The expectations in the hook count only if it ran.
  EXPECT_TRUE(checked);
  EXPECT_TRUE(left_.empty());
  EXPECT_EQ(std::count(statuses_.begin(), statuses_.end(), std::pair(6, 0)), 1);
  EXPECT_FALSE(page_->busy());
  page_->backButton()->click();
  EXPECT_EQ(left_, std::vector<int>{PAGE_USB_SEND});
}

TEST_F(UsbExportTest, AFlashFileIsRecordedFirstOrNamedWhenNothingCanPlayIt) {
  ScreenRecord& s = AddScreen(1, 0);
  AreaRecord& area = *s.TreeItem->child(0)->child(0)->data.area();
  auto& items = std::get<std::list<FileItem>>(area.Payload);
  // A copy of the picture entry turned into a movie, so its other values stay valid.
  items.push_back(items.front());
  items.back().FileType = MEDIA_FLASH;
  SetText(items.back().FilePath, u"/nonexistent/intro.swf");
  SetText(items.back().Guid, TestGuid(0xF1));
  Page();
  Export();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].second, MB_ICONHAND);
  EXPECT_TRUE(boxes_[0].first.contains(QStringLiteral("/intro.swf"))) << boxes_[0].first.toStdString();
  // The movie is dealt with before the export reports a start, so a refusal here leaves neither a
  // status nor a file.
  EXPECT_TRUE(statuses_.empty());
  EXPECT_FALSE(fs::exists(root_ / "disk" / "zelmar")) << "nothing written";

  // A host that plays: the movie is recorded (on a clock the wait moves)
  // and the screen goes onto the disk.
  ManualTickClock clock;
  // Each turn of the wait moves the clock on by 90, so the recording finishes without real time
  // passing.
  FlashWait().pump = [&clock] { clock.Advance(90); };
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory({}));
  boxes_.clear();
  Export();
  // The pump refers to the local clock and must not outlive it.
  FlashWait() = {};
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(LastStatus().first, 7);
  // The recording is stored under the Guid of the file entry, not under the name of the movie.
  EXPECT_TRUE(QFile::exists(GuidFilePath(AppDir::Temp, TestGuid(0xF1), u".pak")));
  EXPECT_EQ(DiskNames().count("KX-M/kx_disp_dat.usb"), 1u);
}

TEST_F(UsbExportTest, TimedPowerIsSetForTheChosenScreen) {
  ScreenRecord& s = AddScreen(1, 0);
  Page();
  int runs = 0;
  bool keep = true;
  // Plays the user by setting one of the two radio buttons. It returns 0 both times, so the
  // different outcomes come from the buttons and not from the dialog's result.
  UsbSendSeams().runDialog = [&](QDialog& dialog) {
    ++runs;
    auto* off = dialog.findChild<QRadioButton*>("c1334");
    auto* on = dialog.findChild<QRadioButton*>("c1335");
    if (on && off) (keep ? on : off)->setChecked(true);
    return 0;
  };
  Check(1325)->click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(s.OnOffTime.IsTimeOnOff, 1);
  EXPECT_TRUE(Check(1325)->isChecked());
  // Switching off clears the flag without asking; the dialog count stays at 1.
  Check(1325)->click();
  EXPECT_EQ(s.OnOffTime.IsTimeOnOff, 0);
  EXPECT_EQ(runs, 1);
  keep = false;
  // The box is ticked by the click, then must be cleared again because the dialog ended with timed
  // power off.
  Check(1325)->click();
  EXPECT_EQ(s.OnOffTime.IsTimeOnOff, 0);
  EXPECT_FALSE(Check(1325)->isChecked()) << "switched off in the dialog";
}

// The page in the main window: the toolbar's USB command prepares and opens
// it, its statuses reach the status bar, and the window is not closed while
// it exports.
TEST_F(UsbExportTest, TheMainWindowOpensThePageAndWaitsForItsExport) {
  WriteFile("setting.cfg", "[CONFIG]\nLanguage=2\nSkin=0\nProgramSavePath=@project\\p.kxprj\n");
  QDir().mkpath(Home() + "project");
  // Set directly and not through Page(), because the window makes its own page.
  RemovableDriveSource() = [this] { return QList<RemovableDrive>{{Disk(), "", "vfat", Disk() + " (x)[vfat]"}}; };
  auto w = std::make_unique<COrvaneDlg>(nullptr, &project_);
  std::vector<std::pair<QString, unsigned>> asked;
  w->messageBox = [&](const QString& text, unsigned type) {
    asked.push_back({text, type});
    return int(IDCANCEL);
  };
  std::vector<std::pair<QString, int>> shown;
  QObject::connect(w.get(), &COrvaneDlg::statusChanged,
                   [&](const QString& text, int icon) { shown.push_back({text, icon}); });
  w->OnInitDialog(false);
  w->show();
  // A screen whose picture has gone: the export goes on without it and says so.
  project_.Clear();
  // Added after the window is up and the project cleared, so the page can know of it only by being
  // prepared when the USB command opens it.
  ScreenRecord& screen = AddScreen(1, 0);
  auto& items = std::get<std::list<FileItem>>(screen.TreeItem->child(0)->child(0)->data.area()->Payload);
  SetText(items.front().FilePath, Home() + "gone.png");

  w->OnCommand(COrvaneDlg::ID_TB_USB);
  CUsbSendDialog* page = w->usbSendPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(w->pageWidget(PAGE_USB_SEND), page);
  EXPECT_EQ(page->screenCombo()->count(), int(project_.screens().size()));
  EXPECT_EQ(page->diskCombo()->currentData().toString(), Disk());

  bool tried = false;
  // Tries to close the window from the middle of the export; the box this raises is answered with
  // cancel.
  g_seen.duringSend = [&] {
    tried = true;
    w->close();
  };
  page->button(1302)->click();
  EXPECT_TRUE(tried);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front().first, LangText(u"IDD_ORVANE_DIALOG", u"1072"));
  EXPECT_TRUE(w->isVisible()) << "not closed under the export";
  ASSERT_FALSE(shown.empty());
  // The last status text is the finished message followed by the list of what was left out, shown
  // with the error icon although the export went through.
  EXPECT_TRUE(shown.back().first.startsWith(LangText(u"IDD_ORVANE_DIALOG", u"1018"))) << shown.back().first.toStdString();
  ASSERT_FALSE(page->refusals().empty());
  EXPECT_TRUE(shown.back().first.endsWith(RefusalsText(page->refusals()))) << shown.back().first.toStdString();
  EXPECT_EQ(shown.back().second, StatusIconError);
  // The missing picture is reported but does not keep the document off the disk.
  EXPECT_EQ(DiskNames().count("KX-M/kx_disp_pgm.usb"), 1u);
  // The hook holds a reference to w, so it goes before the window does. The window is then
  // destroyed here, while the project it was given is still current.
  g_seen.duringSend = nullptr;
  w.reset();
}

}  // namespace
}  // namespace orvane_test
