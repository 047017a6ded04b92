/*
 * Edits the list of backgrounds behind the selected area. Rows of the list widget and the area's
 * BackgroundItems stand in the same order, and the row number is the only link between them, so
 * additions and deletions have to change both alike. Selecting a row copies the entry's values
 * into the index members and the drop-down lists; a choice in such a list goes back into the
 * selected entry through OnListChanged. When the code itself sets a row or a list index it blocks
 * the signals, so that showing an entry does not count as editing it. The adding commands run a
 * picker, call Append for each result and finish once with ShowAdded.
 */
#include "editors/back_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <iterator>

#include "core/gui_routines.h"
#include "editors/area_pane.h"
#include "editors/background_pickers.h"
#include "editors/editor_hooks.h"
#include "editors/pane_controls.h"
#include "model/text_field.h"
#include "render/background_player.h"
#include "widgets/skin_kits.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

// The kinds of content file; the other kinds are the preview's (BackgroundFileType).
constexpr int32_t BACK_VIDEO = MEDIA_VIDEO;
// A flash file chosen from disk and known by its path, unlike BACK_FLASH, a ready-made background
// known by its number.
constexpr int32_t BACK_FLASH_FILE = MEDIA_FLASH;

// The counts guard the text numbers built in LineText. Without the limit, figure 7 would give text
// 1033 of "NEW", which is the caption before the figure and not a figure's name.
constexpr int kFlashBackgroundCount = 22;
constexpr int kSimpleEffectCount = 12;
constexpr int kSimpleFigureCount = 7;
// FilePath holds 260 characters with the terminating zero.
constexpr int kMaxPathLength = 259;

// Buttons in the order of buttons_: control id and picture.
struct ButtonSpec {
  int id;
  int bitmap;
};
// The order is shared with the commands and tooltips below, and LoadPane hides the simple
// backgrounds button by its index, 2; a new button has to keep all of these in step.
constexpr ButtonSpec kButtons[6] = {{1288, 438}, {1296, 438}, {1294, 826}, {1289, 435}, {1290, 437}, {1291, 436}};

// The list lines' icons by index: ready-made backgrounds, simple
// backgrounds, files.
constexpr int kLineIcons[3] = {395, 661, 670};

// Gives an index into kLineIcons, not a picture number. Any kind not named here counts as a file.
int IconOf(int32_t fileType) {
  if (fileType == BACK_FLASH || fileType == BACK_GIF || fileType == BACK_BUILT_IN) return 0;
  return fileType == BACK_DRAWN ? 1 : 2;
}

QComboBox* MakeList(QWidget* parent, int id, const QRect& r) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QStringLiteral("c%1").arg(id));
  list->setGeometry(r);
  return list;
}

QLabel* MakeLabel(QWidget* parent, int id, const QRect& r) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("c%1").arg(id));
  label->setGeometry(r);
  return label;
}

// The chooser's filter from "text|patterns|text|patterns||".
QString ChooserFilter(const QString& pairs) {
  // "BMP(*.bmp)|*.bmp||" becomes "BMP(*.bmp) (*.bmp)". The closing bars leave an empty pair, which
  // is skipped. Qt wants blanks between patterns and ";;" between filters.
  const QStringList parts = pairs.split(u'|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    if (!parts[i].isEmpty()) filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
  return filters.join(QStringLiteral(";;"));
}

}  // namespace

CBackDialog::CBackDialog(QWidget* parent, Project& project)
    : PropertyPane(parent, project, LangTextsOrder::BackDialog, "CBackDialog") {
  switch_ = new QCheckBox(this);
  switch_->setObjectName(QStringLiteral("c1292"));
  switch_->setGeometry(8, 2, 300, 22);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("c1063"));
  list_->setGeometry(8, 26, 300, 78);
  list_->setIconSize(QSize(16, 16));
  auto* delegate = new SkinListDelegate(list_);
  delegate->setImageSize(QSize(16, 16));
  list_->setItemDelegate(delegate);

  for (int i = 0; i < 6; ++i) {
    auto* b = new CButtonST(this);
    b->setObjectName(QStringLiteral("c%1").arg(kButtons[i].id));
    b->setGeometry(318 + 32 * i, 24, 30, 30);
    const QIcon icon(BackPickFile(kButtons[i].bitmap, "png"));
    b->SetIcon(icon, icon);
    b->setIconSize(QSize(24, 24));
    // The common button colour of the pages, COLORREF 0xF7E6C6.
    b->SetBackColors(QColor(0xc6, 0xe6, 0xf7), QColor(0xc6, 0xe6, 0xf7));
    buttons_[i] = b;
  }
  speedLabel_ = MakeLabel(this, 1459, QRect(318, 60, 80, 22));
  speed_ = MakeList(this, 1293, QRect(400, 60, 108, 22));
  frameRateLabel_ = MakeLabel(this, 1460, QRect(318, 60, 80, 22));
  frameRate_ = MakeList(this, 1295, QRect(400, 60, 70, 22));
  framesPerSecond_ = MakeLabel(this, 1461, QRect(474, 60, 34, 22));
  framesPerSecond_->setText(QStringLiteral("F/S"));
  playTimeLabel_ = MakeLabel(this, 1654, QRect(318, 84, 80, 22));
  playTime_ = MakeList(this, 1653, QRect(400, 84, 108, 22));
  // Entries store the index in these lists, not the number shown: 20 frames per second is index 8,
  // and 5 seconds is index 4. Reordering either list would change what saved entries mean. They
  // are filled before the signals are connected, so nothing is written back yet.
  for (int fps : {1, 2, 3, 4, 5, 8, 10, 15, 20, 25}) frameRate_->addItem(QString::number(fps));
  for (int s = 1; s <= 15; ++s) playTime_->addItem(QStringLiteral("%1s").arg(s));
  // The frame rate stands on the same spot as the speed, so one of them has to be hidden;
  // ShowValueLists swaps them by the selected entry's kind.
  for (QWidget* w : {static_cast<QWidget*>(frameRate_), static_cast<QWidget*>(frameRateLabel_),
                     static_cast<QWidget*>(framesPerSecond_), static_cast<QWidget*>(playTime_),
                     static_cast<QWidget*>(playTimeLabel_)})
    w->hide();

  // clicked comes from the operator only, so setChecked in LoadPane does not mark the project as
  // modified.
  connect(switch_, &QCheckBox::clicked, this, &CBackDialog::OnSwitch);
  connect(list_, &QListWidget::currentRowChanged, this, &CBackDialog::OnSelectLine);
  // The speed and the play time belong to entries that are not videos, the
  // frame rate to videos; a video keeps its frame rate in Speed.
  connect(speed_, &QComboBox::currentIndexChanged, this,
          [this] { OnListChanged(speed_, &speedIndex_, false, &BackgroundItem::Speed); });
  connect(frameRate_, &QComboBox::currentIndexChanged, this,
          [this] { OnListChanged(frameRate_, &frameRateIndex_, true, &BackgroundItem::Speed); });
  connect(playTime_, &QComboBox::currentIndexChanged, this,
          [this] { OnListChanged(playTime_, &playTimeIndex_, false, &BackgroundItem::DelayTime); });
  void (CBackDialog::*commands[6])() = {&CBackDialog::OnAnimatedBackgrounds, &CBackDialog::OnFlashBackgrounds,
                                        &CBackDialog::OnSimpleBackground,    &CBackDialog::OnAddFiles,
                                        &CBackDialog::OnDelete,              &CBackDialog::OnDeleteAll};
  for (int i = 0; i < 6; ++i) connect(buttons_[i], &QPushButton::clicked, this, commands[i]);
  // Comes last because it writes to the controls made above.
  LoadLangTexts();
}

void CBackDialog::LoadLangTexts() {
  switch_->setText(LangText(u"IDD_BACK_DIALOG", u"1000"));
  speedLabel_->setText(LangText(u"IDD_BACK_DIALOG", u"1001"));
  frameRateLabel_->setText(LangText(u"IDD_FILE_DIALOG", u"1008"));
  playTimeLabel_->setText(LangText(u"IDD_PROGRAM_DIALOG", u"1001"));
  const QString readyMade = LangText(u"IDD_BACK_DIALOG", u"1002");
  buttons_[0]->setToolTip(readyMade + u'2');
  buttons_[1]->setToolTip(readyMade + u'1');
  buttons_[2]->setToolTip(LangText(u"NEW", u"1025"));
  buttons_[3]->setToolTip(LangText(u"IDD_BACK_DIALOG", u"1003"));
  buttons_[4]->setToolTip(LangText(u"IDD_BACK_DIALOG", u"1004"));
  buttons_[5]->setToolTip(LangText(u"IDD_BACK_DIALOG", u"1005"));
  {
    // Refilling the list changes its current index, and unblocked that would overwrite the
    // selected entry's speed. WriteControls puts the old index back afterwards.
    const QSignalBlocker block(speed_);
    FillSpeedList(speed_, u"IDD_BORDER_DIALOG", u"1011", u"1012");
  }
  WriteControls();
}

QString CBackDialog::FileFilter(int ledColor) {
  // Videos are offered only above LedColor 2. The first line is headed "*.*" there, but its
  // patterns still admit just the listed kinds.
  if (ledColor > 2)
    return ChooserFilter(QStringLiteral(
        "All Files(*.*)|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff;*.avi;*.wmv;*.asf;*.mp4;*.rmvb;*.rm;*.mov;*.mkv;"
        "*.mpeg;*.mpg;*.vob;*.flv;*.dat;*.swf|BMP(*.bmp)|*.bmp|JPEG(*.jpeg;*.jpg)|*.jpg;*.jpeg|PNG(*.png)|*.png|"
        "TIFF(*.tif;*.tiff)|*.tif;*.tiff|GIF(*.gif)|*.gif|Video Files(*.avi;*.wmv;*.asf;*.mp4;*.rmvb;*.rm;*.mov;"
        "*.mkv;*.mpeg;*.mpg;*.vob;*.flv;*.dat)|*.avi;*.wmv;*.asf;*.mp4;*.rmvb;*.rm;*.mov;*.mkv;*.mpeg;*.mpg;*.vob;"
        "*.flv;*.dat|flash(*.swf)|*.swf||"));
  return ChooserFilter(QStringLiteral(
      "All Files(*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff;*.swf)|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff;"
      "*.swf|BMP(*.bmp)|*.bmp|JPEG(*.jpeg;*.jpg)|*.jpg;*.jpeg|PNG(*.png)|*.png|TIFF(*.tif;*.tiff)|*.tif;*.tiff|"
      "GIF(*.gif)|*.gif|flash(*.swf)|*.swf||"));
}

// Ready-made kinds are named by number, files by their path. Flash background 3 reads text 1009 of
// "IDD_BACK_DIALOG"; a drawn one with effect 3 and figure 2 joins texts 2003 and 1028 of "NEW". A
// flash number out of range gives an empty line, which still has to be listed to keep the rows in
// step.
QString CBackDialog::LineText(const BackgroundItem& item) {
  const int v = item.BackVaule;
  switch (item.FileType) {
    case BACK_FLASH:
      return v >= 0 && v < kFlashBackgroundCount ? LangText(u"IDD_BACK_DIALOG", QString::number(1006 + v)) : QString();
    case BACK_GIF:
      return BackgroundCatalogueName(v, false);
    case BACK_BUILT_IN:
      return BackgroundCatalogueName(v, true);
    case BACK_DRAWN: {
      // A number that no list holds (a damaged project file) names nothing.
      const QString effect = v >= 0 && v < kSimpleEffectCount ? LangText(u"NEW", QString::number(2000 + v)) : QString();
      const int f = item.PictureIndex;
      const QString figure =
          f >= 0 && f < kSimpleFigureCount ? LangText(u"NEW", QString::number(1026 + f)) : QString();
      return LangText(u"NEW", u"1034") + QStringLiteral(" (") + LangText(u"IDD_BORDER_DIALOG", u"1004") + effect +
             QStringLiteral(" - ") + LangText(u"NEW", u"1033") + figure + u')';
    }
    default:
      return TextOf(item.FilePath);
  }
}

void CBackDialog::AddLine(const BackgroundItem& item, int icon) {
  // The item adds itself to the end of the list, which then owns it.
  new QListWidgetItem(QIcon(BackPickFile(kLineIcons[icon], "png")), LineText(item), list_);
}

void CBackDialog::LoadPane() {
  AreaRecord* area = selectedArea();
  if (!area) return;
  switch_->setChecked(area->IsUseBack != 0);
  {
    const QSignalBlocker block(list_);
    list_->clear();
    for (const BackgroundItem& item : area->BackgroundItems) AddLine(item, IconOf(item.FileType));
  }
  if (list_->count() > 0) {
    const QSignalBlocker block(list_);
    list_->setCurrentRow(0);
  }
  // Called directly because the row was set with signals blocked. With no entries it returns
  // early, and the value lists keep what they showed before.
  OnSelectLine();
  EnableControls(area->IsUseBack != 0);
  const ScreenRecord* screen = selectedScreen();
  buttons_[2]->setVisible(screen && screen->LedColor < 3);
  WriteControls();
}

// The row is checked against the entries as well as for -1, so a null result covers no area, no
// selection and a row without an entry. The pointer is good only until that entry is removed.
BackgroundItem* CBackDialog::SelectedEntry() const {
  AreaRecord* area = selectedArea();
  const int row = list_->currentRow();
  if (!area || row < 0 || row >= static_cast<int>(area->BackgroundItems.size())) return nullptr;
  return &*std::next(area->BackgroundItems.begin(), row);
}

// The switch itself is left out, since it must be able to turn the others on again.
void CBackDialog::EnableControls(bool on) {
  list_->setEnabled(on);
  for (CButtonST* b : buttons_) b->setEnabled(on);
  speed_->setEnabled(on);
  frameRate_->setEnabled(on);
  playTime_->setEnabled(on);
}

// A video shows the frame rate alone, a flash file the speed and the play time, and any other kind
// the speed alone.
void CBackDialog::ShowValueLists(int fileType) {
  const bool video = fileType == BACK_VIDEO;
  const bool flash = fileType == BACK_FLASH_FILE;
  frameRate_->setVisible(video);
  frameRateLabel_->setVisible(video);
  framesPerSecond_->setVisible(video);
  speed_->setVisible(!video);
  speedLabel_->setVisible(!video);
  playTime_->setVisible(flash);
  playTimeLabel_->setVisible(flash);
}

void CBackDialog::WriteControls() {
  // Without the blockers, each index set here would reach OnListChanged, which would store it in
  // the selected entry and mark the project as modified.
  const QSignalBlocker b1(speed_), b2(frameRate_), b3(playTime_);
  SelectListIndex(speed_, speedIndex_);
  SelectListIndex(frameRate_, frameRateIndex_);
  SelectListIndex(playTime_, playTimeIndex_);
}

// A video's Speed is an index into the frame rates, so it goes to its own member; speedIndex_ then
// still holds the speed of the last entry that was not a video.
void CBackDialog::OnSelectLine() {
  const BackgroundItem* entry = SelectedEntry();
  if (!entry) return;
  ShowValueLists(entry->FileType);
  if (entry->FileType == BACK_VIDEO) {
    frameRateIndex_ = entry->Speed;
  } else {
    speedIndex_ = entry->Speed;
    if (entry->FileType == BACK_FLASH_FILE) playTimeIndex_ = entry->DelayTime;
  }
  WriteControls();
}

void CBackDialog::OnSwitch() {
  AreaRecord* area = selectedArea();
  if (!area) return;
  EnableControls(switch_->isChecked());
  // Only the flag changes: the entries stay in the record while the background is off and are
  // there again when it is switched on.
  area->IsUseBack = switch_->isChecked() ? 1 : 0;
  MarkModified();
}

void CBackDialog::OnListChanged(QComboBox* list, int* value, bool videoEntry, int32_t BackgroundItem::*field) {
  *value = list->currentIndex();
  // The choice is remembered even with no entry selected, but stored only if the entry is of the
  // list's own kind: a frame rate must not land in a picture's Speed, as both use that field. An
  // index of -1, a list without a choice, is not stored either.
  BackgroundItem* entry = SelectedEntry();
  if (!entry || (entry->FileType == BACK_VIDEO) != videoEntry || *value < 0) return;
  entry->*field = *value;
  MarkModified();
}

void CBackDialog::OnDelete() {
  AreaRecord* area = selectedArea();
  // The row is read before anything is removed, because the same number has to address both the
  // entry and its line.
  const int row = list_->currentRow();
  if (!area || !SelectedEntry()) return;
  area->BackgroundItems.erase(std::next(area->BackgroundItems.begin(), row));
  {
    const QSignalBlocker block(list_);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete list_->takeItem(row);
    // Leaves no line selected, so pressing the button again deletes nothing until the operator
    // picks another line.
    list_->setCurrentRow(-1);
  }
  MarkModified();
}

void CBackDialog::OnDeleteAll() {
  AreaRecord* area = selectedArea();
  // An empty list returns before MarkModified, so the project is not marked for nothing.
  if (!area || area->BackgroundItems.empty()) return;
  area->BackgroundItems.clear();
  {
    const QSignalBlocker block(list_);
    list_->clear();
  }
  MarkModified();
}

// Takes the item by value, so the fresh guid goes into the copy that is stored. The selected area
// is not tested here: callers have to do that first. Marking and selecting are left to ShowAdded,
// once for a whole batch.
void CBackDialog::Append(BackgroundItem item, int icon) {
  AreaRecord* area = selectedArea();
  SetText(item.guid, CreateGuidString());
  area->BackgroundItems.push_back(item);
  AddLine(item, icon);
}

void CBackDialog::ShowAdded() {
  MarkModified();
  list_->setFocus();
  {
    const QSignalBlocker block(list_);
    // The last row is the newest entry, since Append adds at the end. OnSelectLine is then called
    // by hand, once the signals are free again.
    list_->setCurrentRow(list_->count() - 1);
  }
  OnSelectLine();
}

void CBackDialog::OnAddFiles() {
  AreaRecord* area = selectedArea();
  const ScreenRecord* screen = selectedScreen();
  if (!area || !screen) return;
  const QStringList files = Hooks().openFileNames(this, FileFilter(screen->LedColor));
  int added = 0;
  for (const QString& path : files) {
    // A path cut to fit would name another file: such a file is refused.
    if (path.size() > kMaxPathLength) {
      Hooks().messageBox(LangText(u"IDD_BACK_DIALOG", u"1040") + u'\n' + path, MB_OK | MB_ICONEXCLAMATION);
      // A refused file does not stop the rest; only files really added are counted.
      continue;
    }
    BackgroundItem item;
    SetText(item.FilePath, path);
    item.FileType = GetMediaKind(path);
    if (item.FileType == BACK_VIDEO) {
      item.Speed = 8;  // 20 frames per second
      item.DelayTime = 5;
    } else if (item.FileType == BACK_FLASH_FILE) {
      item.DelayTime = 4;  // 5 seconds
    } else {
      item.DelayTime = 5;
    }
    // Listed with the first icon until the pane is loaded again.
    Append(item, 0);
    ++added;
  }
  // With nothing chosen or everything refused, the project stays unmarked. It also ensures that
  // back() below is an entry added just now.
  if (added == 0) return;
  // Only the last file takes the speed shown.
  const int speed = speed_->currentIndex();
  BackgroundItem& last = area->BackgroundItems.back();
  // A video is left out because its Speed is a frame rate index, already set to 8 above.
  if (last.FileType != BACK_VIDEO && speed >= 0) last.Speed = speed;
  ShowAdded();
}

void CBackDialog::OnAnimatedBackgrounds() {
  const ScreenRecord* screen = selectedScreen();
  if (!selectedArea() || !screen) return;
  // One flag opens the picker and chooses the file type, so a number is stored with the kind it
  // was picked for. LineText looks the two kinds up differently, and a wrong kind would show
  // another name.
  const bool shortCatalogue = screen->LedColor < 2;
  CFullColorBackSelectDialog picker(this, shortCatalogue, screen->LedColor);
  if (picker.exec() != QDialog::Accepted || picker.Result().empty()) return;
  for (int number : picker.Result()) {
    BackgroundItem item;
    item.FileType = shortCatalogue ? BACK_BUILT_IN : BACK_GIF;
    item.BackVaule = number;
    item.DrawType = 1;
    item.DelayTime = 5;
    item.NeedsRecording = 1;
    Append(item, 0);
  }
  ShowAdded();
}

void CBackDialog::OnFlashBackgrounds() {
  if (!selectedArea()) return;
  CSwfBackSelectDialog picker(this);
  if (picker.exec() != QDialog::Accepted) return;
  int added = 0;
  for (int i = 0; i < CSwfBackSelectDialog::kTileCount; ++i) {
    // The dialog has closed, but its tiles live as long as the picker object, so ticks and colours
    // can still be read. The tile's index is the background number.
    if (!picker.Tile(i)->Ticked()) continue;
    BackgroundItem item;
    item.FileType = BACK_FLASH;
    item.BackVaule = i;
    item.BackColor = static_cast<int32_t>(picker.Tile(i)->Colour());
    item.DelayTime = 5;
    item.NeedsRecording = 1;
    Append(item, 0);
    ++added;
  }
  if (added == 0) return;
  ShowAdded();
}

void CBackDialog::OnSimpleBackground() {
  const ScreenRecord* screen = selectedScreen();
  if (!selectedArea() || !screen) return;
  CSimpleBackDialog picker(this, screen->LedColor);
  if (picker.exec() != QDialog::Accepted) return;
  BackgroundItem item;
  item.FileType = BACK_DRAWN;
  item.BackVaule = picker.m_nEffectIndex;
  item.PictureIndex = picker.m_nPatternIndex;
  item.BackColor = picker.m_nColorIndex;
  // The multicolour lines of the two- and three-colour lists.
  if (screen->LedColor == 1 && picker.m_nColorIndex == 3) item.BackColor = -1;
  // With LedColor 2, index 7 is stored as -2, and with LedColor 1, index 3 as -1; any other choice
  // keeps its list index as BackColor.
  if (screen->LedColor == 2 && picker.m_nColorIndex == 7) item.BackColor = -2;
  item.DelayTime = 5;
  item.NeedsRecording = 1;
  // Icon 1 is also what IconOf gives for BACK_DRAWN, so this line looks the same after the pane is
  // loaded again.
  Append(item, 1);
  ShowAdded();
}

PropertyPane* MakeBackPane(QWidget* parent, Project& project) { return new CBackDialog(parent, project); }

}  // namespace orvane
