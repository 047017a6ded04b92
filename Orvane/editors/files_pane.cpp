/*
 * Edits the file list of an area. Items and list rows are kept in the same order, and the current
 * row picks the item that the setting controls show and change. Selecting a row shows the controls
 * for its kind of file, fills them under loading_ and asks for a new preview. Setting edits write
 * straight into the item, then update the preview and mark the screen. Code here that refills the
 * list or jumps to a row blocks the widget's signals and calls OnFileSelected itself when a row is
 * to be shown.
 */
#include "editors/files_pane.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileIconProvider>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <iterator>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/lang.h"
#include "core/window_messages.h"
#include "editors/back_pane.h"
#include "editors/editor_hooks.h"
#include "editors/list_rows.h"
#include "model/text_field.h"
#include "settings/settings_controls.h"
#include "widgets/control_texts.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

// In the order of tools_: index 0 is the back layer, 4 to 7 are add, delete, clear and apply to
// all; 1 to 3 are disabled by the constructor.
constexpr int kToolIds[8] = {32959, 32960, 32961, 32962, 32963, 32964, 32965, 32966};
// A path longer than this does not fit the record; cutting it would name
// another file.
constexpr int kMaxPathLength = 259;

QIcon FileIcon(const QString& path) {
  static const QFileIconProvider provider;
  return provider.icon(QFileInfo(path));
}

}  // namespace

CFilesDialog::CFilesDialog(QWidget* parent, Project& project)
    : ContentPane(parent, project, LangTextsOrder::FilesDialog, "CFilesDialog") {
  static const QStyle::StandardPixmap pictures[8] = {
      QStyle::SP_DesktopIcon,     QStyle::SP_CustomBase,      QStyle::SP_CustomBase,  QStyle::SP_CustomBase,
      QStyle::SP_FileDialogStart, QStyle::SP_TrashIcon,       QStyle::SP_DialogResetButton,
      QStyle::SP_DialogApplyButton};
  for (int i = 0, x = 2; i < 8; ++i) {
    tools_[i] = MakeControl<QToolButton>(this, kToolIds[i], QRect(x, 2, 55, 40));
    tools_[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    if (pictures[i] != QStyle::SP_CustomBase) tools_[i]->setIcon(style()->standardIcon(pictures[i]));
    // A gap after the add button, where the toolbar has its separator.
    x += i == 4 ? 63 : 56;
  }
  tools_[0]->setCheckable(true);
  for (int i = 1; i <= 3; ++i) tools_[i]->setEnabled(false);
  connect(tools_[0], &QToolButton::clicked, this, &CFilesDialog::OnBackLayer);
  connect(tools_[4], &QToolButton::clicked, this, &CFilesDialog::OnAddFiles);
  connect(tools_[5], &QToolButton::clicked, this, &CFilesDialog::OnDelete);
  connect(tools_[6], &QToolButton::clicked, this, &CFilesDialog::OnClear);
  connect(tools_[7], &QToolButton::clicked, this, &CFilesDialog::OnApplyToAll);

  list_ = MakeControl<QListWidget>(this, 1284, QRect(8, 46, 470, 108));
  connect(list_, &QListWidget::currentRowChanged, this, &CFilesDialog::OnFileSelected);
  for (int i = 0; i < 2; ++i) {
    auto* arrow = MakeControl<QToolButton>(this, 1285 + i, QRect(484, 60 + 40 * i, 26, 26));
    arrow->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
    arrow->setAutoRaise(true);
    connect(arrow, &QToolButton::clicked, this, [this, i] { OnMove(i == 0 ? -1 : 1); });
  }

  // The groups of exclusive kinds share places: the frame rate stands where
  // the effect does, the play time where the stay time does.
  effectLabel_ = Label(1493, QRect(8, 160, 60, 24));
  effects_ = MakeControl<QComboBox>(this, 1223, QRect(70, 160, 170, 24));
  effects_->view()->setMinimumWidth(200);
  rateLabel_ = Label(1495, QRect(8, 160, 60, 24));
  rates_ = MakeControl<QComboBox>(this, 1226, QRect(70, 160, 60, 24));
  // The record stores the list index, not the rate: index 8 is 20 frames per second. Inserting or
  // reordering rates would change what stored items mean.
  for (int fps : {1, 2, 3, 4, 5, 8, 10, 15, 20, 25, 30}) rates_->addItem(QString::number(fps));
  rateUnit_ = Label(1496, QRect(134, 160, 30, 24));
  rateUnit_->setText(QStringLiteral("F/S"));
  speedLabel_ = Label(1494, QRect(252, 160, 60, 24));
  speeds_ = MakeControl<QComboBox>(this, 1224, QRect(314, 160, 120, 24));
  // The labels stand against their values (mirrored right to left), so a
  // value reads with its own label, not with the next pair's.
  for (QLabel* label : {effectLabel_, rateLabel_, speedLabel_})
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  stayLabel_ = Label(1402, QRect(8, 188, 60, 24));
  stay_ = MakeNumberEdit(this, 1225, 3);
  stay_->setGeometry(70, 188, 50, 24);
  // The record is written first, then the edit through ShowText, whose blocked signals keep the
  // textChanged handler from storing the step a second time.
  stayArrows_ = UpDown(this, 1287, QRect(122, 188, 16, 24), [this](int step) {
    FileItem* item = selectedItem();
    if (!item) return;
    item->DelayTime = StepStayTime(item->DelayTime, step);
    ShowText(stay_, QString::number(item->DelayTime));
    SettingEdited();
  });
  stayRange_ = Label(1403, QRect(142, 188, 60, 24));
  stayRange_->setText(QStringLiteral("(1-255)"));
  playLabel_ = Label(1651, QRect(8, 188, 60, 24));
  playTimes_ = MakeControl<QComboBox>(this, 1652, QRect(70, 188, 60, 24));
  // Index i reads i + 1 seconds, and for Flash files DelayTime holds this index; for pictures it
  // holds the typed number itself.
  for (int s = 1; s <= 15; ++s) playTimes_->addItem(QStringLiteral("%1s").arg(s));

  // Ties a list to an int member of FileItem. Speeds and rates both write InSpeed, each with its
  // own scale of indexes; ShowGroups shows one of them at a time. activated comes from user picks,
  // so loading_ needs no test here.
  auto onPick = [this](QComboBox* list, int32_t FileItem::*field) {
    connect(list, &QComboBox::activated, this, [this, field](int index) {
      FileItem* item = selectedItem();
      if (!item || index < 0) return;
      item->*field = index;
      SettingEdited();
    });
  };
  onPick(effects_, &FileItem::InStyle);
  onPick(speeds_, &FileItem::InSpeed);
  onPick(rates_, &FileItem::InSpeed);
  onPick(playTimes_, &FileItem::DelayTime);
  connect(stay_, &QLineEdit::textChanged, this, [this] {
    FileItem* item = loading_ ? nullptr : selectedItem();
    if (!item) return;
    // The whole int range is asked for, so limiting is left to ClampStayTime. Text that gives no
    // number leaves the stored time as it was.
    const auto typed = ReadNumberEdit(stay_, INT32_MIN, INT32_MAX);
    if (!typed) return;
    const int stay = ClampStayTime(*typed);
    if (stay != *typed) ShowText(stay_, QString::number(stay));
    item->DelayTime = stay;
    SettingEdited();
  });
  LoadLangTexts();
  ShowGroups(MEDIA_PICTURE);
}

QString CFilesDialog::FileFilter(int ledColor) { return CBackDialog::FileFilter(ledColor); }

void CFilesDialog::LoadLangTexts() {
  constexpr QStringView section = u"IDD_FILE_DIALOG";
  SetDlgItemLangText(effectLabel_, section, u"1000");
  SetDlgItemLangText(speedLabel_, section, u"1001");
  SetDlgItemLangText(stayLabel_, section, u"1002");
  SetDlgItemLangText(rateLabel_, section, u"1008");
  SetDlgItemLangText(playLabel_, u"IDD_PROGRAM_DIALOG", u"1001");
  FillEffectList(effects_);
  FillSpeedList(speeds_);
  // No member keeps the arrows; they are found by object name, so ids 1285 and 1286 here must
  // match those the constructor gives.
  findChild<QWidget*>(QStringLiteral("c1285"))->setToolTip(LangText(u"IDD_MAIN_DIALOG", u"1016"));
  findChild<QWidget*>(QStringLiteral("c1286"))->setToolTip(LangText(u"IDD_MAIN_DIALOG", u"1017"));
  tools_[0]->setToolTip(LangText(section, u"1009"));
  // Captions under the buttons only in the languages whose words are short.
  const int language = g_langIndex;
  static const char16_t* const keys[4] = {u"1003", u"1004", u"1005", u"1006"};
  // The four keys belong to tools_[4] to tools_[7]. In the other languages the caption is set
  // empty, which also clears one left from an earlier language; the tool tip carries the text.
  for (int i = 0; i < 4; ++i) {
    const QString text = LangText(section, keys[i]);
    tools_[4 + i]->setToolTip(text);
    tools_[4 + i]->setText(language == 1 || language == 3 ? text : QString());
  }
}

FileItem* CFilesDialog::selectedItem() const { return SelectedRowItem(files(), list_); }

void CFilesDialog::LoadPane() {
  std::list<FileItem>* items = files();
  AreaRecord* a = area();
  if (!items || !a) return;
  loading_ = true;
  {
    // Signals stay blocked while rows change: currentRowChanged would run OnFileSelected, which
    // rerenders and also ends the loading state too early.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const FileItem& item : *items) list_->addItem(new QListWidgetItem(FileIcon(TextOf(item.FilePath)), TextOf(item.FilePath)));
  }
  tools_[0]->setChecked(a->IsBack != 0);
  loading_ = false;
  // With no items the preview is sent -2 in place of a row, and the setting controls stay as they
  // were.
  if (items->empty()) {
    emit previewCommand(PCMD_RERENDER_AREA, -2);
    return;
  }
  {
    const QSignalBlocker block(list_);
    list_->setCurrentRow(0);
  }
  OnFileSelected();
}

// Anything that is not video, Flash or GIF counts as a picture. GIF shows just the speed, Flash
// the speed and play time, video the frame rate, a picture the effect, speed and stay time.
void CFilesDialog::ShowGroups(int kind) {
  const bool video = kind == MEDIA_VIDEO, flash = kind == MEDIA_FLASH, gif = kind == MEDIA_GIF;
  const bool picture = !video && !flash && !gif;
  for (QWidget* w : {static_cast<QWidget*>(effectLabel_), static_cast<QWidget*>(effects_)}) w->setVisible(picture);
  for (QWidget* w : {static_cast<QWidget*>(speedLabel_), static_cast<QWidget*>(speeds_)}) w->setVisible(!video);
  for (QWidget* w : {static_cast<QWidget*>(stayLabel_), static_cast<QWidget*>(stay_), stayArrows_,
                     static_cast<QWidget*>(stayRange_)})
    w->setVisible(picture);
  for (QWidget* w : {static_cast<QWidget*>(rateLabel_), static_cast<QWidget*>(rates_), static_cast<QWidget*>(rateUnit_)})
    w->setVisible(video);
  for (QWidget* w : {static_cast<QWidget*>(playLabel_), static_cast<QWidget*>(playTimes_)}) w->setVisible(flash);
}

void CFilesDialog::OnFileSelected() {
  FileItem* item = selectedItem();
  if (!item) return;
  loading_ = true;
  ShowGroups(item->FileType);
  // GIF falls into the last branch as well and fills effect and stay controls that ShowGroups has
  // hidden.
  if (item->FileType == MEDIA_VIDEO) {
    SelectListIndex(rates_, item->InSpeed);
  } else if (item->FileType == MEDIA_FLASH) {
    SelectListIndex(speeds_, item->InSpeed);
    SelectListIndex(playTimes_, item->DelayTime);
  } else {
    SelectListIndex(effects_, item->InStyle);
    SelectListIndex(speeds_, item->InSpeed);
    ShowText(stay_, QString::number(item->DelayTime));
  }
  loading_ = false;
  emit previewCommand(PCMD_RERENDER_AREA, list_->currentRow());
}

void CFilesDialog::SettingEdited() {
  emit previewCommand(PCMD_RERENDER_AREA, list_->currentRow());
  MarkModified();
}

void CFilesDialog::OnBackLayer() {
  AreaRecord* a = area();
  if (!a) return;
  // The click has already flipped the checkable button; setting it again from the record makes the
  // two agree even if they differed before.
  a->IsBack = a->IsBack ? 0 : 1;
  tools_[0]->setChecked(a->IsBack != 0);
  // What the controller shows changes: the next send must build anew.
  MarkModified();
}

void CFilesDialog::OnAddFiles() {
  std::list<FileItem>* items = files();
  const ScreenRecord* screen = selectedScreen();
  if (!items || !screen) return;
  const QStringList chosen = Hooks().openFileNames(this, FileFilter(screen->LedColor));
  int added = 0;
  for (QString path : chosen) {
    path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    // A path of 259 characters passes, one of 260 is refused with a message, and the loop goes on
    // with the next file.
    if (path.size() > kMaxPathLength) {
      Hooks().messageBox(LangText(u"IDD_BACK_DIALOG", u"1040") + u'\n' + path, MB_OK | MB_ICONEXCLAMATION);
      continue;
    }
    FileItem item;
    item.FileType = GetMediaKind(path);
    SetText(item.FilePath, path);
    // The frame file in Temp is named after this Guid, so each item needs its own for
    // DeleteFrameFile to remove the right one.
    SetText(item.Guid, CreateGuidString());
    if (item.FileType == MEDIA_FLASH) {
      item.DelayTime = 4;  // 5 seconds
    } else if (item.FileType == MEDIA_VIDEO) {
      item.DelayTime = 3;
      item.InSpeed = 8;  // 20 frames per second
    } else {
      item.DelayTime = 3;
    }
    items->push_back(item);
    list_->addItem(new QListWidgetItem(FileIcon(path), path));
    ++added;
  }
  // After a cancel, or when no path was short enough, selection, preview and modified mark stay as
  // they were.
  if (added == 0) return;
  list_->setFocus();
  {
    const QSignalBlocker block(list_);
    list_->setCurrentRow(list_->count() - 1);
  }
  OnFileSelected();
  MarkModified();
}

void CFilesDialog::DeleteFrameFile(const FileItem& item) const {
  const QString pak = GuidFilePath(AppDir::Temp, TextOf(item.Guid), u".pak");
  if (!pak.isEmpty()) QFile::remove(pak);  // a missing file or a failed removal is no error
}

void CFilesDialog::OnDelete() {
  std::list<FileItem>* items = files();
  const int row = list_->currentRow();
  FileItem* item = selectedItem();
  if (!item) return;
  // The preview command goes out before the file and the item are removed. The Guid names the
  // file, so DeleteFrameFile must run before EraseRow.
  emit previewCommand(PCMD_RERENDER_AREA, -2);
  DeleteFrameFile(*item);
  EraseRow(*items, list_, row);
  // Shows the row that is now current; with no item selected it returns at once, and no further
  // preview command follows the -2.
  OnFileSelected();
  MarkModified();
}

void CFilesDialog::OnClear() {
  std::list<FileItem>* items = files();
  if (!items || items->empty()) return;
  if (Hooks().messageBox(LangText(u"IDD_FILE_DIALOG", u"1007"), 0x31) != IDOK) return;
  emit previewCommand(PCMD_RERENDER_AREA, -2);
  // The files go first, as clear() destroys the Guids that name them.
  for (const FileItem& item : *items) DeleteFrameFile(item);
  items->clear();
  {
    const QSignalBlocker block(list_);
    list_->clear();
  }
  MarkModified();
}

// GIF settings go to GIF items and the others to non-GIF items; a GIF passes on its speed alone.
// The source points into the same list, so it is skipped by address.
void CFilesDialog::OnApplyToAll() {
  std::list<FileItem>* items = files();
  const FileItem* source = selectedItem();
  if (!source) return;
  const bool gif = source->FileType == MEDIA_GIF;
  for (FileItem& other : *items) {
    if (&other == source || (other.FileType == MEDIA_GIF) != gif) continue;
    other.InSpeed = source->InSpeed;
    if (!gif) {
      other.InStyle = source->InStyle;
      other.OutStyle = source->OutStyle;
      other.OutSpeed = source->OutSpeed;
      other.DelayTime = source->DelayTime;
    }
    // Marked inside the loop, so a list with no other matching item leaves the screen unmodified.
    MarkModified();
  }
}

// delta is -1 for the up arrow and 1 for the down arrow; a false result from MoveRow leaves the
// screen unmarked.
void CFilesDialog::OnMove(int delta) {
  std::list<FileItem>* items = files();
  if (items && MoveRow(*items, list_, delta)) MarkModified();
}

AreaPane* MakeFilesPane(QWidget* parent, Project& project) { return new CFilesDialog(parent, project); }

}  // namespace orvane
