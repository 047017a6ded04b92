/*
 * Reads a one-screen document back from a USB disk and puts it into the project, over the current
 * screen or as a new one. A read-back fills imported_ through a worker thread, and its parameters
 * are shown. Either import then copies the screen record, hands the program records to the project
 * and ends in Finish, which drops what the page still holds. busy_ bars leaving, a second read and
 * both imports while the worker runs. Disk access and message box go through replaceable hooks
 * only in part: the document parser and the box are hooks, the file search is not.
 */
#include "send/usb_import_dialog.h"

#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <cstring>

#include "core/gui_routines.h"
#include "core/result_texts.h"
#include "core/window_messages.h"
#include "model/project.h"
#include "model/screen_document.h"
#include "model/text_field.h"
#include "send/disk_files.h"
#include "send/removable_drives.h"
#include "send/send_icons.h"
#include "widgets/make_control.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

UsbImportHooks DefaultHooks() {
  UsbImportHooks h;
  h.messageBox = [](const QString& text, unsigned type) { return ShowStyleMessageBox(text, type); };
  h.readDocument = [](ScreenPrograms& programs, QByteArray bytes) {
    return ReadScreenDocument(programs, std::move(bytes));
  };
  return h;
}

ScreenRecord* CurrentScreen(Project& project) {
  for (ScreenRecord& s : project.screens())
    if (s.LedNo == project.currentScreenNo()) return &s;
  return nullptr;
}

// The imported records now belong to the project (or are freed): the page
// keeps neither.
void FreeImportedScreen(ScreenPrograms& imported, bool withPrograms) {
  // With withPrograms false only the screen record is deleted. Both imports copy that record, so
  // the original is still the page's to free, while the program records already hang in the
  // project's tree and must not be deleted here.
  if (withPrograms) {
    DeleteRecords(imported);
    return;
  }
  delete imported.screen;
  imported.screen = nullptr;
  imported.programs.clear();
}

}  // namespace

UsbImportHooks& UsbImportSeams() {
  // Built on the first call and handed out by reference, so a test can replace a single hook and
  // ResetUsbImportSeams puts both back.
  static UsbImportHooks hooks = DefaultHooks();
  return hooks;
}

void ResetUsbImportSeams() { UsbImportSeams() = DefaultHooks(); }

QString ReadDiskDocument(const QString& mountPath, QByteArray& bytes) {
  if (mountPath.isEmpty()) return {};
  for (const char* family : kImportFamilies) {
    const QString relative = QStringLiteral("zelmar/%1/kx_disp_pgm.usb").arg(QLatin1String(family));
    // A family whose file is absent, unreadable or over the limit does not end the search; the
    // next folder is tried. Only reading counts here: once a file is read, a later parsing failure
    // does not send the caller on to another family.
    if (disk::ReadFile(mountPath, relative, bytes, kMaxDocumentBytes)) return mountPath + u'/' + relative;
  }
  return {};
}

QString ImportModelText(const QString& ledTypeStr) {
  const QStringList parts = ledTypeStr.split(u'-');
  // "AB1-2048" gives "AB1"; "AB1" without a hyphen and "A-B-1" with two both give an empty text.
  return parts.size() == 2 ? parts.front().trimmed() : QString();
}

int ImportToCurrentScreen(Project& project, ScreenPrograms& imported) {
  ScreenRecord* screen = CurrentScreen(project);
  // All the tests come before RemovePrograms, so a refusal leaves both the project and the
  // imported set untouched.
  if (!screen || !imported.screen || !screen->TreeItem) return 0;
  ProjectItem* item = screen->TreeItem;
  project.RemovePrograms(item);

  // The new record is put together in a copy while the old one can still be read, then assigned in
  // place. The screen keeps its address in the project's list, and what is not carried over below
  // comes from the disk, the name included, hence ScreenRenamed afterwards.
  ScreenRecord copy = *imported.screen;
  copy.LogoLeft = screen->LogoLeft;
  copy.LogoTop = screen->LogoTop;
  copy.LogoRight = screen->LogoRight;
  copy.LogoBottom = screen->LogoBottom;
  copy.LogoItems = std::move(screen->LogoItems);
  copy.LedNo = screen->LedNo;
  copy.TreeItem = item;
  std::memcpy(copy.guid, screen->guid, sizeof copy.guid);
  copy.IsModified = 1;
  *screen = std::move(copy);
  project.ScreenRenamed(screen);

  project.HangPrograms(item, imported.programs);
  // The screen may be selected already; its panes must show the new record.
  if (project.selected() == item)
    emit project.selectionChanged(item);
  else
    project.Select(item);
  return 1;
}

int ImportAsNewScreen(Project& project, ScreenPrograms& imported) {
  if (!imported.screen) return 0;
  ScreenRecord& screen = project.screens().emplace_back(*imported.screen);
  int32_t highest = 1;
  // The appended copy still bears its number from the disk and is counted too. With project
  // screens 1 and 2 and an imported 5 the new number is 6; the start value of 1 makes 2 the lowest
  // number given.
  for (const ScreenRecord& s : project.screens()) highest = std::max(highest, s.LedNo);
  // The logo area is the top right corner, at most 64 by 32. A 128 by 64 screen gets left 128 - 64
  // = 64, right 128, bottom 32; a 48 by 16 screen gets its whole area.
  screen.LogoLeft = screen.LedWidth > 64 ? screen.LedWidth - 64 : 0;
  screen.LogoTop = 0;
  screen.LogoRight = screen.LedWidth;
  screen.LogoBottom = screen.LedHeight < 32 ? screen.LedHeight : 32;
  screen.LogoItems.clear();
  screen.IsShowLogoStart = 1;
  screen.IsShowLogoNoProgram = 1;
  screen.IsModified = 1;
  SetText(screen.guid, CreateGuidString());
  screen.LedNo = highest + 1;
  ProjectItem* item = project.AddScreenItem(screen);
  project.HangPrograms(item, imported.programs);
  project.Select(item);
  return 1;
}

// ---------------------------------------------------------------- the page

CUsbImportDialog::CUsbImportDialog(QWidget* parent, Project* project)
    : SendPageBase(PAGE_USB_IMPORT, 1296, QPoint(4, 0), parent),
      LangTextsUser(LangTextsOrder::UsbImportDialog),
      project_(project ? *project : Project::Current()) {
  setObjectName(QStringLiteral("CUsbImportDialog"));
  MakeControl<QLabel>(this, 1545, DialogRect(100, 46, 48, 10));
  disks_ = MakeControl<QComboBox>(this, 1300, DialogRect(150, 42, 196, 16));
  disks_->setIconSize(QSize(24, 24));
  disks_->setMinimumHeight(26);
  QPushButton* refresh = MakeButton(1297, DialogRect(350, 41, 20, 18));
  refresh->setIcon(SendIcon(468));
  refresh->setIconSize(QSize(20, 20));
  connect(refresh, &QPushButton::clicked, this, &CUsbImportDialog::FillDiskList);
  connect(MakeButton(1375, DialogRect(376, 41, 66, 18)), &QPushButton::clicked, this,
          &CUsbImportDialog::ReadBackFromDisk);

  MakeControl<QGroupBox>(this, 1546, DialogRect(94, 70, 348, 196));
  // The label order must match the order of texts in ShowImported, since both are joined only by
  // the index i.
  static const int kLabels[kInfoCount] = {1548, 1549, 1550, 1551, 1552, 1553, 1554, 1547};
  for (int i = 0; i < kInfoCount; ++i) {
    const int y = 88 + i * 21;
    auto* label = MakeControl<QLabel>(this, kLabels[i], DialogRect(112, y, 110, 12));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    infos_[i] = MakeControl<QLabel>(this, kFirstInfo + i, DialogRect(230, y, 196, 12));
  }
  connect(MakeButton(1003, DialogRect(196, 282, 120, 20)), &QPushButton::clicked, this,
          &CUsbImportDialog::OnImportToCurrent);
  connect(MakeButton(1384, DialogRect(322, 282, 120, 20)), &QPushButton::clicked, this,
          &CUsbImportDialog::OnImportToNew);

  // PreparePage fills the disk list through drives_, and LoadLangTexts looks the controls up by
  // name, so both calls come after everything is made.
  drives_ = new DriveListRefresher(disks_, this, SendIcon(418));
  LoadLangTexts();
  PreparePage();
}

CUsbImportDialog::~CUsbImportDialog() { FreeImportedScreen(imported_, true); }

QLabel* CUsbImportDialog::info(int id) const {
  const int i = id - kFirstInfo;
  // 1376 gives the first text and 1383 the last; 1384 is already the second import button and
  // gives null.
  return i >= 0 && i < kInfoCount ? infos_[i] : nullptr;
}

void CUsbImportDialog::LoadLangTexts() {
  struct Text {
    int id;
    const char16_t* section;
    const char16_t* key;
  };
  static const Text kTexts[] = {
      {1545, u"IDD_UPDATECPU_DIALOG", u"1007"},        {1548, u"IDD_LEDINFO_DIALOG", u"1000"},
      {1549, u"IDD_COMMUNICATIONSET_DIALOG", u"1016"}, {1550, u"IDD_COMMUNICATIONSET_DIALOG", u"1019"},
      {1551, u"IDD_COMMUNICATIONSET_DIALOG", u"1020"}, {1552, u"IDD_COMMUNICATIONSET_DIALOG", u"1021"},
      {1553, u"IDD_BASICSET_DIALOG", u"1005"},         {1554, u"IDD_BASICSET_DIALOG", u"1006"},
      {1547, u"IDD_SEARCH_DIALOG", u"1012"},
  };
  for (const Text& t : kTexts)
    findChild<QLabel*>(QStringLiteral("c%1").arg(t.id))->setText(LangText(t.section, t.key));
  findChild<QGroupBox*>(QStringLiteral("c1546"))->setTitle(LangText(u"IDD_USBIMPORT_DIALOG", u"1000"));
  button(1375)->setText(LangText(u"IDD_USBIMPORT_DIALOG", u"1001"));
  button(1003)->setText(LangText(u"IDD_USBIMPORT_DIALOG", u"1003"));
  button(1384)->setText(LangText(u"IDD_USBIMPORT_DIALOG", u"1004"));
  SetTitle(LangText(u"IDD_USBIMPORT_DIALOG", u"1005"), SendIcon(418).pixmap(32, 32));
  ReloadTips();
  // The enabled button tells that the held screen is the one on show. After PreparePage a screen
  // may still be held with its texts cleared, and a language change must not bring them back.
  if (imported_.screen && button(1003)->isEnabled()) ShowImported();
}

void CUsbImportDialog::PreparePage() {
  FillDiskList();
  for (QLabel* l : infos_) l->clear();
  button(1003)->setEnabled(false);
  button(1384)->setEnabled(false);
}

void CUsbImportDialog::FillDiskList() { drives_->Fill(); }

void CUsbImportDialog::OnReturn() {
  if (busy_) return;
  SendPageBase::OnReturn();
}

void CUsbImportDialog::SetWorking(bool working) {
  busy_ = working;
  backButton()->setEnabled(!working);
  // The two import buttons are not switched here; their handlers test busy_ themselves.
  for (int id : {1297, 1375}) button(id)->setEnabled(!working);
  disks_->setEnabled(!working);
}

void CUsbImportDialog::ReadBackFromDisk() {
  if (busy_) return;
  if (disks_->currentText().isEmpty()) {
    UsbImportSeams().messageBox(LangText(u"IDD_UPDATECPU_DIALOG", u"1008"), MB_ICONINFORMATION);
    return;
  }
  // Taken before the worker starts, so that the thread touches no widget.
  const QString mount = ChosenMountPath(disks_);

  // The disk may be slow and the document large (its media travel inside
  // it): the reading runs beside the page, which stays painted and refuses
  // to be left meanwhile.
  SetWorking(true);
  ScreenPrograms read;
  bool found = false, ok = false;
  const auto reader = UsbImportSeams().readDocument;
  // The worker writes into locals of this method by reference, so the method may not return before
  // the thread has ended. The finished signal reaches this loop as a queued call, so a thread that
  // ends before exec() still ends the wait.
  QEventLoop wait;
  QThread* worker = QThread::create([&] {
    QByteArray bytes;
    found = !ReadDiskDocument(mount, bytes).isEmpty();
    if (found) ok = reader(read, std::move(bytes));
  });
  connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
  worker->start();
  wait.exec();
  worker->wait();
  delete worker;
  SetWorking(false);

  if (!found || !ok || !read.screen) {
    // A document that is no screen document leaves the page as it was.
    DeleteRecords(read);
    emit statusEvent(30, 0);
    return;
  }
  // The earlier screen is freed only now that a new one is complete; after a failed read it stays
  // held and can still be imported.
  FreeImportedScreen(imported_, true);
  imported_ = std::move(read);
  ShowImported();
  button(1003)->setEnabled(true);
  button(1384)->setEnabled(true);
  emit statusEvent(31, 0);
}

void CUsbImportDialog::ShowImported() {
  const ScreenRecord& s = *imported_.screen;
  static const char16_t* const kColours[4] = {u"1017", u"1018", u"1019", u"1020"};
  const QString texts[kInfoCount] = {
      ImportModelText(TextOf(s.LedTypeStr)),
      QString::number(s.LedNumber),
      QString::number(s.LedWidth),
      QString::number(s.LedHeight),
      s.LedColor >= 0 && s.LedColor <= 3 ? LangText(u"IDD_BASICSET_DIALOG", kColours[s.LedColor]) : QString(),
      LangText(u"IDD_BASICSET_DIALOG", s.OE == 1 ? u"1022" : u"1021"),
      LangText(u"IDD_BASICSET_DIALOG", s.DA == 1 ? u"1024" : u"1023"),
      GetScanTypeText(s.RouteValue),
  };
  for (int i = 0; i < kInfoCount; ++i) infos_[i]->setText(texts[i]);
}

void CUsbImportDialog::OnImportToCurrent() {
  if (busy_ || !imported_.screen) return;
  // Without a current screen the project and the page stay as they are.
  if (!ImportToCurrentScreen(project_, imported_)) return;
  Finish(32);
}

void CUsbImportDialog::OnImportToNew() {
  if (busy_ || !imported_.screen) return;
  // Cannot return 0 here, as the screen was tested above.
  ImportAsNewScreen(project_, imported_);
  Finish(33);
}

void CUsbImportDialog::Finish(int statusCode) {
  // The size is read first because FreeImportedScreen deletes the record. The buttons go off with
  // it, so another import needs another read-back.
  const int width = imported_.screen->LedWidth, height = imported_.screen->LedHeight;
  emit project_.screenResized(width, height);
  FreeImportedScreen(imported_, false);
  button(1003)->setEnabled(false);
  button(1384)->setEnabled(false);
  emit statusEvent(statusCode, 0);
  emit showPage(PAGE_USB_IMPORT, 0);
}

}  // namespace orvane
