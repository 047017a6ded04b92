#include "send/usb_send_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <algorithm>
#include <array>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/result_texts.h"
#include "core/window_messages.h"
#include "model/project.h"
#include "model/screen_document.h"
#include "model/text_field.h"
#include "render/frame_refresh.h"
#include "send/disk_files.h"
#include "send/flash_record_wait.h"
#include "send/kx_calls.h"
#include "send/program_checks.h"
#include "send/removable_drives.h"
#include "send/send_icons.h"
#include "settings/basic_transfer.h"
#include "settings/power_dialogs.h"
#include "settings/route_files.h"
#include "widgets/make_control.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

UsbSendHooks DefaultHooks() {
  UsbSendHooks h;
  h.messageBox = [](const QString& text, unsigned type) { return ShowStyleMessageBox(text, type); };
  h.runDialog = [](QDialog& dialog) { return dialog.exec(); };
  return h;
}

constexpr const char* kDocumentName = "kx_disp_pgm.usb";
// The families' document folders; KX-M's document has its copy in KX-R.
constexpr std::array<const char*, 4> kDocumentFolders = {"KX-M", "KX-R", "KX-N", "KX-P"};

QString ZelmarPath(const QString& folder, const QString& file) {
  return QStringLiteral("zelmar/") + folder + u'/' + file;
}

// A route file's bytes as far as it goes: the magic, then four header bytes
// and the table; what a short file lacks stays zero. False when the file
// cannot be read or is no route file.
struct RouteTable {
  std::array<uint8_t, 4> header{};
  QByteArray table = QByteArray(4096, '\0');
};
bool ReadRouteTable(const QString& path, RouteTable& out) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.read(8 + 4096);
  if (bytes.size() < 4) return false;
  const uint32_t magic = uint8_t(bytes[0]) | uint32_t(uint8_t(bytes[1])) << 8 | uint32_t(uint8_t(bytes[2])) << 16 |
                         uint32_t(uint8_t(bytes[3])) << 24;
  if (magic != kZxMagic) return false;
  for (int i = 0; i < 4 && 4 + i < bytes.size(); ++i) out.header[i] = uint8_t(bytes[4 + i]);
  if (bytes.size() > 8) std::copy(bytes.begin() + 8, bytes.end(), out.table.begin());
  return true;
}

}  // namespace

UsbSendHooks& UsbSendSeams() {
  static UsbSendHooks hooks = DefaultHooks();
  return hooks;
}

void ResetUsbSendSeams() { UsbSendSeams() = DefaultHooks(); }

AllSettingsRecord UsbSettingsRecord(const ScreenRecord& s, const UsbExportOptions& o) {
  AllSettingsRecord r{};
  const bool single = s.LedType == 0;
  r.sectionMask = single ? SECTION_BASIC | SECTION_OEDA | SECTION_SCAN | SECTION_CUSTOM_SCAN | SECTION_TIMED_POWER |
                               SECTION_BRIGHTNESS
                         : SECTION_BASIC | SECTION_TIMED_POWER | SECTION_BRIGHTNESS | SECTION_FULL_COLOR |
                               SECTION_ADVANCED;
  if (o.adjustTime) r.sectionMask |= SECTION_TIME;
  if (s.LockState > 0) r.sectionMask |= SECTION_LOCK;
  r.sectionMask |= SECTION_LANGUAGE;

  PutScreenGeometry(s, r);
  r.routeValue = s.RouteValue;
  r.scanType = s.ScanType;
  r.dataHeight = s.DataHeight;

  const BrightnessTimeInfo& b = s.BrightnessTime;
  r.brightnessMode = b.IsTimeBrightness;
  if (b.IsTimeBrightness == 0) {
    r.brightness = s.BrightnessValue;
  } else {
    r.brightnessSchedule = {{b.TimeFlag1, b.TimeFlag2, b.TimeFlag3},
                            {b.StartHour1, b.StartHour2, b.StartHour3},
                            {b.StartMinute1, b.StartMinute2, b.StartMinute3},
                            {b.EndHour1, b.EndHour2, b.EndHour3},
                            {b.EndMinute1, b.EndMinute2, b.EndMinute3},
                            {b.BrightnessValue1, b.BrightnessValue2, b.BrightnessValue3}};
  }
  // A screen without timed power sends a cleared schedule, which switches
  // the controller's off.
  const OnOffTimeInfo& p = s.OnOffTime;
  if (p.IsTimeOnOff != 0) {
    r.powerSchedule = {{p.TimeFlag1, p.TimeFlag2, p.TimeFlag3},
                       {p.StartHour1, p.StartHour2, p.StartHour3},
                       {p.StartMinute1, p.StartMinute2, p.StartMinute3},
                       {p.EndHour1, p.EndHour2, p.EndHour3},
                       {p.EndMinute1, p.EndMinute2, p.EndMinute3}};
  }
  if (o.adjustTime) {
    const QDate d = o.clock.date();
    const QTime t = o.clock.time();
    r.timeYear = d.year(), r.timeMonth = d.month(), r.timeDay = d.day();
    r.timeHour = t.hour(), r.timeMinute = t.minute(), r.timeSecond = 0;
  }
  if (s.LockState > 0) {
    r.lockFlag = s.LockState == 2 ? 1 : 0;
    r.lockYear = s.Year, r.lockMonth = s.Month, r.lockDay = s.Day;
    r.lockHour = s.Hour, r.lockMinute = s.Minute, r.lockSecond = 0;
  }
  r.language = o.languageIndex == 1 || o.languageIndex == 3 ? 0 : 1;

  if (single) {
    r.hanXuCode = s.HanXu != 0 ? 6 : 0;
    r.redGreenExchange = s.RedGreenExchange;
    // A RouteValue without a map of its own (54, 55 and values outside the
    // table) sends the straight one rather than nothing.
    const DataLineChoice map = SelectDataLineMap(s.RouteValue);
    const DataLineMap& row = DataLineMapRow(map.row >= 0 && map.row < kDataLineMapRows ? map.row : 0);
    std::copy(row.begin(), row.end(), r.customScanTable);
    if (map.doubleSize) {
      r.width *= 2;
      r.height *= 2;
      r.colorType = 1;
    }
  } else {
    r.hanXuFlag = s.HanXu == 0 ? 1 : 0;
    r.rgbOrder = s.RGBSet;
    const bool fourLevel = s.LedColor == 0 && s.RouteValue == 254;
    r.fullColorParam3 = fourLevel ? 80 : 16;
    r.fullColorParam4 = fourLevel ? 2 : 0;
    r.clockRate = s.ClockRate;
    // The advanced tab takes a multiplier outside its list as 1x; so does the
    // controller's record.
    r.refreshRate = s.RefreshRate >= 0 && s.RefreshRate <= 3 ? 1 << s.RefreshRate : 1;
    r.grayLevel = s.GrayLevel + 1;
    r.grayMode = s.GrayMode + 1;
    r.hsBlanking = s.HSXiaoYin;
    r.oeBlanking = s.OEXiaoYin;
  }
  return r;
}

QString UsbRoutePath(const ScreenRecord& s) {
  if (s.ZouXianType == kUserRouteType) {
    return UserRoutePath(TextOf(s.RouterName), true);
  }
  return BuiltInRoutePath(s.RouteValue);
}

QString UsbDocumentFolder(int ledType) {
  return QString::fromLatin1(ledType == 0 ? "KX-M" : ledType == 1 ? "KX-N" : "KX-P");
}

QString UsbProgramDataFile(int ledType) {
  return ZelmarPath(UsbDocumentFolder(ledType),
                    QString::fromLatin1(ledType == 0 ? "kx_disp_dat.usb" : "kx_dat.usb"));
}

UsbExportResult WriteScreenToDisk(ScreenPrograms& programs, ProgramSet* set, const UsbExportOptions& o,
                                  const std::function<void()>& before) {
  const ScreenRecord& s = *programs.screen;
  const auto call = [&] {
    if (before) before();
  };
  // The set is freed on every way out, an exception's too.
  struct SetOwner {
    ProgramSet* set;
    ~SetOwner() {
      if (set) Kx().DeleteProgram(set);
    }
  } owner{set};
  const auto fail = [](intptr_t code) { return UsbExportResult{8, code}; };

  CommTarget target{};
  target.linkType = LINK_USB_DISK;
  if (o.mountPath.size() >= qsizetype(std::size(target.usbRoot))) return fail(KX_ERR_CREATE_FOLDER);
  for (qsizetype i = 0; i < o.mountPath.size(); ++i) target.usbRoot[i] = kxchar(o.mountPath[i].unicode());
  target.cardAddress = s.LedNumber;
  target.usbFamily = s.LedType;

  // The document is made first, straight onto the disk under a temporary
  // name, and synced on a thread of its own while the library writes its
  // files; it takes its name only once they are all written, and is
  // removed when one of them fails.
  const QString mount = o.mountPath;
  const QString folder = UsbDocumentFolder(s.LedType);
  const QString document = ZelmarPath(folder, QString::fromLatin1(kDocumentName));
  plat::StagedDiskFile staged;
  const bool documentStaged = disk::StageFile(staged, mount, document, [&](const plat::DiskWrite& write) {
    return WriteScreenDocument(programs, [&](std::string_view piece) { return write(piece.data(), piece.size()); }) ==
           1;
  });

  // The staged document goes (a step failed) or takes its name only once
  // its sync has ended; a large one on a slow disk may take a while, and the
  // window keeps its events meanwhile, as it does during the library's calls.
  const auto waitForDocument = [&] {
    while (!staged.WaitForSync(5)) PumpMessages();
  };
  const auto failStaged = [&](intptr_t code) {
    waitForDocument();
    return fail(code);
  };

  if (o.screenParams) {
    const AllSettingsRecord record = UsbSettingsRecord(s, o);
    int result = 0;
    call();
    Kx().SetLedAllSettingInfo(&target, &record, &result, 1, 0);
    if (result != 0) return failStaged(result);
    if (s.LedType > 0) {
      const QString path = UsbRoutePath(s);
      if (path.isEmpty() || !QFileInfo(path).isFile()) return failStaged(KX_ERR_FILE_NOT_FOUND);
      RouteTable route;
      // A file that is no route file sends no table; the export goes on.
      if (ReadRouteTable(path, route)) {
        LedSettingInfo info{};
        info.moduleWidth = route.header[0];
        info.moduleHeight = s.ModuleHeight;
        info.columnSkip = route.header[2];
        info.scanType = s.ScanType;
        info.dataHeight = s.DataHeight;
        info.routeValue = s.RouteValue;
        info.routeTable = reinterpret_cast<const unsigned char*>(route.table.constData());
        call();
        if (const int rc = Kx().SetFullColorScanLine(&target, &info)) return failStaged(rc);
      }
    }
    if (s.LedType == 1) {
      call();
      if (const int rc = Kx().SetGamma(&target, s.GrayLevel, s.GammaRed / 10.0f, s.GammaGreen / 10.0f,
                                       s.GammaBlue / 10.0f))
        return failStaged(rc);
    }
  }

  call();
  const int sent = Kx().Send(&target, owner.set);
  Kx().DeleteProgram(owner.set);
  owner.set = nullptr;
  if (sent != 0) return failStaged(sent);

  const qint64 size = std::max<qint64>(disk::FileSize(mount, UsbProgramDataFile(s.LedType)), 0);
  waitForDocument();
  // The second family folder gets a copy of the document.
  bool written = documentStaged && staged.Commit();
  if (written && s.LedType == 0)
    written = disk::CopyFile(mount, document, ZelmarPath(QStringLiteral("KX-R"), QString::fromLatin1(kDocumentName)));
  if (!written) return {8, KX_ERR_OPEN_FILE};
  for (const char* other : kDocumentFolders) {
    const QString name = QString::fromLatin1(other);
    if (name == folder || (s.LedType == 0 && name == u"KX-R")) continue;
    // Only a regular file is deleted; anything else of that name stays.
    disk::RemoveFile(mount, ZelmarPath(name, QString::fromLatin1(kDocumentName)));
  }
  return {7, static_cast<intptr_t>(static_cast<uint32_t>(size) / 1024 + 1)};
}

CUsbSendDialog::CUsbSendDialog(QWidget* parent)
    : SendPageBase(PAGE_USB_SEND, 1267, QPoint(4, 0), parent), LangTextsUser(LangTextsOrder::UsbSendDialog) {
  setObjectName(QStringLiteral("CUsbSendDialog"));
  resize(DialogRect(0, 0, 532, 340).size());

  // The controls stand on the skin panel under the title band; the rows
  // and columns take what their texts need, the values the rest.
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(48, kTitleBandHeight + 20, 48, 16);
  auto* form = new QGridLayout;
  page->addLayout(form);
  page->addStretch(1);
  form->setHorizontalSpacing(6);
  form->setVerticalSpacing(8);
  // Between a value and the next pair's label: wider than between a label
  // and its value, so that each value reads with its own label.
  constexpr int kPairGap = 28;
  form->setColumnMinimumWidth(2, kPairGap);
  form->setColumnStretch(1, 1);
  form->setColumnStretch(4, 1);

  form->addWidget(MakeControl<QLabel>(this, 1555, {}), 0, 0);
  screens_ = MakeControl<QComboBox>(this, 1268, {});
  screens_->setIconSize(QSize(24, 24));
  screens_->setMinimumWidth(240);
  form->addWidget(screens_, 0, 1, 1, 4);
  connect(screens_, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeScreen(); });

  auto* group = MakeControl<QLabel>(this, 1556, {});
  QFont bold = group->font();
  bold.setBold(true);
  group->setFont(bold);
  form->addWidget(group, 1, 0, 1, 5);
  struct Row {
    int label, value;
  };
  // Two pairs a row: label and value, then the next pair.
  const Row rows[] = {{1557, 1310}, {1558, 1309}, {1559, 1308}, {1560, 1307}, {1561, 1306},
                      {1564, 1311}, {1563, 1304}, {1562, 1305}, {1565, 1436}};
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    auto* label = MakeControl<QLabel>(this, rows[i].label, {});
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* value = MakeControl<QLabel>(this, rows[i].value, {});
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setWordWrap(true);  // a long scan mode takes two lines
    label->setBuddy(value);
    const int row = 2 + i / 2, column = i % 2 * 3;
    form->addWidget(label, row, column);
    form->addWidget(value, row, column + 1);
  }

  auto* choices = new QHBoxLayout;
  screenParams_ = MakeControl<QCheckBox>(this, 1324, {});
  timedPower_ = MakeControl<QCheckBox>(this, 1325, {});
  choices->addWidget(screenParams_);
  choices->addSpacing(kPairGap);
  choices->addWidget(timedPower_);
  choices->addStretch(1);
  form->addLayout(choices, 8, 0, 1, 5);
  connect(timedPower_, &QCheckBox::clicked, this, [this] { OnTimedPower(); });
  auto* clock = new QHBoxLayout;
  adjustTime_ = MakeControl<QCheckBox>(this, 1321, {});
  date_ = MakeControl<QDateEdit>(this, 1322, {});
  date_->setCalendarPopup(true);
  time_ = MakeControl<QTimeEdit>(this, 1323, {});
  time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  clock->addWidget(adjustTime_);
  clock->addWidget(date_);
  clock->addWidget(time_);
  clock->addStretch(1);
  form->addLayout(clock, 9, 0, 1, 5);

  form->setRowMinimumHeight(10, 16);
  form->addWidget(MakeControl<QLabel>(this, 1566, {}), 11, 0);
  auto* diskRow = new QHBoxLayout;
  disks_ = MakeControl<QComboBox>(this, 1270, {});
  disks_->setIconSize(QSize(24, 24));
  disks_->setMinimumWidth(240);
  refresher_ = new DriveListRefresher(disks_, this, SendIcon(418));
  // A long mount path is cut in the combo; its tip shows it whole.
  QPushButton* refresh = MakeButton(1303, QRect(0, 0, 28, 28));
  refresh->setIcon(SendIcon(468));
  refresh->setFixedSize(28, 28);
  connect(refresh, &QPushButton::clicked, this, [this] { FillDiskList(); });
  diskRow->addWidget(disks_, 1);
  diskRow->addWidget(refresh);
  form->addLayout(diskRow, 11, 1, 1, 4);

  hiddenBar_ = MakeControl<QSlider>(this, 1269, QRect(160, 430, 200, 24));
  hiddenBar_->setOrientation(Qt::Horizontal);
  hiddenBar_->setRange(0, 15);
  hiddenBar_->hide();

  QPushButton* exportButton = MakeButton(1302, {});
  exportButton->setMinimumSize(120, 34);
  auto* end = new QHBoxLayout;
  end->addStretch(1);
  end->addWidget(exportButton);
  page->addLayout(end);
  connect(exportButton, &QPushButton::clicked, this, [this] { ExportToDisk(); });
  AddTip(backButton(), QStringLiteral("PUBLIC"), QStringLiteral("1004"));
  LoadLangTexts();
}

CUsbSendDialog::~CUsbSendDialog() = default;

void CUsbSendDialog::LoadLangTexts() {
  static const struct {
    int id;
    const char16_t* section;
    const char16_t* key;
  } kTexts[] = {
      {1555, u"IDD_USBSEND_DIALOG", u"1000"},          {1556, u"IDD_USBIMPORT_DIALOG", u"1000"},
      {1557, u"IDD_LEDINFO_DIALOG", u"1000"},          {1558, u"IDD_COMMUNICATIONSET_DIALOG", u"1016"},
      {1559, u"IDD_COMMUNICATIONSET_DIALOG", u"1019"}, {1560, u"IDD_COMMUNICATIONSET_DIALOG", u"1020"},
      {1561, u"IDD_COMMUNICATIONSET_DIALOG", u"1021"}, {1562, u"IDD_BASICSET_DIALOG", u"1006"},
      {1563, u"IDD_BASICSET_DIALOG", u"1005"},         {1564, u"IDD_SEARCH_DIALOG", u"1012"},
      {1565, u"IDD_BRIGHTNESS_DIALOG", u"1001"},       {1566, u"IDD_UPDATECPU_DIALOG", u"1007"},
  };
  for (const auto& t : kTexts)
    if (auto* label = findChild<QLabel*>(QStringLiteral("c%1").arg(t.id))) label->setText(LangText(t.section, t.key));
  adjustTime_->setText(LangText(u"IDD_SEND_DIALOG", u"1007"));
  button(1302)->setText(LangText(u"IDD_USBSEND_DIALOG", u"1002"));
  screenParams_->setText(LangText(u"IDD_BASICSET_DIALOG", u"1015"));
  timedPower_->setText(LangText(u"IDD_TIMEONOFF_DIALOG", u"1000"));
  SetTitle(LangText(u"IDD_USBSEND_DIALOG", u"1001"), SendIcon(418).pixmap(32, 32));
  ReloadTips();
  OnSelchangeScreen();
}

ScreenRecord* CUsbSendDialog::ChosenScreen() const {
  const int index = screens_->currentIndex();
  if (index < 0) return nullptr;
  auto& list = g_screenList();
  if (index >= static_cast<int>(list.size())) return nullptr;
  return &*std::next(list.begin(), index);
}

void CUsbSendDialog::PreparePage() {
  {
    const QSignalBlocker quiet(screens_);
    screens_->clear();
    int chosen = 0, i = 0;
    for (const ScreenRecord& s : g_screenList()) {
      screens_->addItem(SendIcon(412), TextOf(s.LedName));
      if (s.LedNo == g_currentScreenNo()) chosen = i;
      ++i;
    }
    screens_->setCurrentIndex(screens_->count() > 0 ? chosen : -1);
  }
  FillDiskList();
  OnSelchangeScreen();
  const QDateTime now = QDateTime::currentDateTime();
  date_->setDate(now.date());
  time_->setTime(now.time());
  screenParams_->setChecked(true);
  adjustTime_->setChecked(true);
  // Nothing to export without a screen.
  button(1302)->setEnabled(screens_->count() > 0 && !busy_);
}

void CUsbSendDialog::FillDiskList() { refresher_->Fill(); }

void CUsbSendDialog::OnSelchangeScreen() {
  const ScreenRecord* s = ChosenScreen();
  if (!s) return;
  auto set = [this](int id, const QString& text) {
    if (auto* label = findChild<QLabel*>(QStringLiteral("c%1").arg(id))) label->setText(text);
  };
  const QStringList parts = TextOf(s->LedTypeStr).split(u'-');
  set(1310, parts.size() == 2 ? parts.front().trimmed() : QString());
  set(1309, QString::number(s->LedNumber));
  set(1308, QString::number(s->LedWidth));
  set(1307, QString::number(s->LedHeight));
  static const char16_t* const kColours[4] = {u"1017", u"1018", u"1019", u"1020"};
  set(1306, s->LedColor >= 0 && s->LedColor <= 3 ? LangText(u"IDD_BASICSET_DIALOG", kColours[s->LedColor]) : QString());
  set(1305, LangText(u"IDD_BASICSET_DIALOG", s->DA != 0 ? u"1024" : u"1023"));
  set(1304, LangText(u"IDD_BASICSET_DIALOG", s->OE != 0 ? u"1022" : u"1021"));
  set(1311, GetScanTypeText(s->RouteValue));
  // A value stands at its cell's reading start, beside its label, whatever
  // the direction of its own text (a number reads left to right).
  const Qt::Alignment start = Qt::AlignAbsolute | Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
  for (int id : {1310, 1309, 1308, 1307, 1306, 1305, 1304, 1311, 1436})
    if (auto* label = findChild<QLabel*>(QStringLiteral("c%1").arg(id))) label->setAlignment(start);
  set(1436, s->BrightnessTime.IsTimeBrightness != 0
                ? LangText(u"IDD_USBSEND_DIALOG", u"1003")
                : LangText(u"IDD_USBSEND_DIALOG", u"1004") + QString::number(s->BrightnessValue));
}

void CUsbSendDialog::OnTimedPower() {
  ScreenRecord* s = ChosenScreen();
  if (!s) return;
  if (!timedPower_->isChecked()) {
    s->OnOffTime.IsTimeOnOff = 0;
    return;
  }
  s->OnOffTime.IsTimeOnOff = 1;
  CTimeOnOffDialog dialog(this);
  dialog.LoadScreen(*s, 1);
  UsbSendSeams().runDialog(dialog);
  dialog.StoreInto(*s);  // whichever button closed it
  if (s->OnOffTime.IsTimeOnOff == 0) timedPower_->setChecked(false);
}

void CUsbSendDialog::SetBusy(bool busy) {
  busy_ = busy;
  button(1302)->setEnabled(!busy && screens_->count() > 0);
  backButton()->setEnabled(!busy);
}

void CUsbSendDialog::OnReturn() {
  if (busy_) return;  // the export's records live in the running call
  SendPageBase::OnReturn();
}

void CUsbSendDialog::ExportToDisk() {
  if (busy_) return;
  auto& box = UsbSendSeams().messageBox;
  const QString mount = ChosenMountPath(disks_);
  if (mount.isEmpty()) {
    box(LangText(u"IDD_UPDATECPU_DIALOG", u"1008"), MB_ICONINFORMATION);
    return;
  }
  // The controller reads no NTFS disk; a label that says NTFS is taken at
  // its word as well.
  if (disks_->currentData(Qt::ToolTipRole).toString().toUpper().contains(u"NTFS")) {
    box(LangText(u"NEW", u"1045"), MB_ICONINFORMATION);
    return;
  }
  ScreenRecord* screen = ChosenScreen();
  if (!screen) return;

  ScreenPrograms programs;
  CollectCheckedPrograms(*screen, programs, 0);
  QStringList flashItems;
  if (const int check = CheckScreenPrograms(programs, &flashItems)) {
    box(CheckResultText(check, flashItems), MB_ICONHAND);
    return;
  }
  UsbExportOptions options;
  options.mountPath = mount;
  options.screenParams = screenParams_->isChecked();
  options.adjustTime = adjustTime_->isChecked();
  options.clock = QDateTime(date_->date(), time_->time());
  options.languageIndex = g_langIndex;

  SetBusy(true);
  UpdateScreenFrameFiles(programs);
  // Flash content is recorded as the toolbar send records it, before the
  // export is reported as started: a screen whose recording fails is
  // refused with the items named, and nothing reaches the disk.
  flashItems = RecordFlashContent({&programs}, window());
  if (!flashItems.isEmpty()) {
    SetBusy(false);
    box(CheckResultText(CHECK_NO_FLASH_PLAYER, flashItems), MB_ICONHAND);
    return;
  }
  emit statusEvent(6, 0);
  refusals_.clear();
  UsbExportResult result;
  try {
    ProgramSet* set = BuildProgramData(programs, 0, &refusals_);
    if (options.screenParams) emit statusEvent(6, 0);
    result = WriteScreenToDisk(programs, set, options, [this] { repaint(); });
  } catch (const std::exception&) {
    result = {8, KX_ERR_OPEN_FILE};
  }
  SetBusy(false);
  emit statusEvent(result.status, result.value);
}

}  // namespace orvane
