/*
 * Edits the current screen's logo items in place while a temporary area, put alone into the
 * project's current areas, carries a copy for the preview. PreparePage sets this up; Release
 * undoes it when the page is hidden, destroyed or prepared again, and stores the rectangle in the
 * screen. Changes to an item end in ApplyArea, which renders a text item's frames if needed and
 * calls Play to renew the copy. OnSet guards Deliver, which checks and renders the logo and builds
 * its program set before the settings and then the set are sent. List rows and logo items must
 * stay in the same order, because an item is found by its row.
 */
#include "logo/logo_set_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

#include "core/window_messages.h"
#include "editors/editor_hooks.h"
#include "editors/pane_controls.h"
#include "editors/rtf_edit_dialog.h"
#include "logo/logo_items.h"
#include "model/current_screen.h"
#include "model/project.h"
#include "model/text_field.h"
#include "send/disk_files.h"
#include "send/kx_calls.h"
#include "send/program_building.h"
#include "send/program_checks.h"
#include "send/removable_drives.h"
#include "send/send_icons.h"
#include "settings/settings_controls.h"
#include "widgets/control_texts.h"
#include "widgets/skin_draw.h"
#include "widgets/style_message_box.h"

namespace orvane {

// exec() returns when the editor closes. A replacement must also be done with the editor when it
// returns, because EditTextItem keeps it on the stack and destroys it right after.
std::function<void(QDialog&)> CLogoSetDialog::runEditor = [](QDialog& editor) { editor.exec(); };

namespace {

// PCMD_PLAY's start index that sets the preview playing the current areas'
// first alone until PCMD_STOP_PLAY.
constexpr int kEnterLogo = -3;

enum LogoIcon { ICON_TEXT = 1, ICON_PICTURE, ICON_ADD_PICTURES, ICON_ADD_TEXT };

// The pictures of the list and of the item buttons.
QIcon MakeLogoIcon(int kind, int size) {
  QPixmap pm(size, size);
  // A new pixmap has undefined pixels, so it is cleared before anything is painted.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Nearly all measures below are fractions of the size, so the drawing scales with it.
  const qreal s = size;
  switch (kind) {
    case ICON_TEXT:
    case ICON_ADD_TEXT: {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 110, 200));
      p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s / 6, s / 6);
      QFont f = p.font();
      f.setBold(true);
      f.setPixelSize(size * 2 / 3);
      p.setFont(f);
      p.setPen(Qt::white);
      p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("T"));
      break;
    }
    default: {
      p.setPen(QPen(QColor(60, 120, 60), s / 16));
      p.setBrush(QColor(210, 235, 250));
      p.drawRect(QRectF(s * 0.06, s * 0.14, s * 0.88, s * 0.72));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(240, 190, 40));
      p.drawEllipse(QRectF(s * 0.62, s * 0.22, s * 0.18, s * 0.18));
      p.setBrush(QColor(60, 150, 80));
      p.drawPolygon(QPolygonF({QPointF(s * 0.1, s * 0.82), QPointF(s * 0.4, s * 0.4), QPointF(s * 0.7, s * 0.82)}));
      break;
    }
  }
  if (kind == ICON_ADD_PICTURES || kind == ICON_ADD_TEXT) {
    // A green plus in the lower right corner: the buttons add.
    p.setPen(QPen(QColor(30, 160, 60), s / 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.78, s * 0.62), QPointF(s * 0.78, s * 0.94));
    p.drawLine(QPointF(s * 0.62, s * 0.78), QPointF(s * 0.94, s * 0.78));
  }
  return QIcon(pm);
}

QToolButton* ItemButton(QWidget* parent, int id, const QRect& r, const QIcon& icon) {
  auto* b = MakeControl<QToolButton>(parent, id, r);
  b->setIcon(icon);
  b->setIconSize(QSize(24, 24));
  b->setAutoRaise(true);
  // The background under the pointer: COLORREF 0xF7E6C6.
  b->setStyleSheet(QStringLiteral("QToolButton:hover { background: #c6e6f7; }"));
  return b;
}

// Writes v into the edit when it shows something else, the caret at its end.
void WriteBack(QLineEdit* edit, int v) {
  const QString text = QString::number(v);
  // Leaving equal text alone keeps the caret where the operator is typing. A setText here does not
  // start the typing handlers again, because they listen to textEdited, which Qt emits for user
  // edits only.
  if (edit->text() == text) return;
  edit->setText(text);
  edit->setCursorPosition(static_cast<int>(text.size()));
}

QLabel* Label(QWidget* parent, int id, const QRect& r, const QString& text = QString()) {
  auto* label = MakeControl<QLabel>(parent, id, r);
  label->setText(text);
  return label;
}

}  // namespace

CLogoSetDialog::CLogoSetDialog(QWidget* parent, Project& project)
    : SendPageBase(PAGE_LOGO, 1005, QPoint(3, 1), parent),
      LangTextsUser(LangTextsOrder::LogoSetDialog),
      project_(project) {
  setObjectName(QStringLiteral("CLogoSetDialog"));
  labels_[0] = Label(this, 1385, QRect(170, 64, 60, 24), QStringLiteral("X:"));
  labels_[1] = Label(this, 1387, QRect(400, 64, 60, 24), QStringLiteral("Y:"));
  labels_[2] = Label(this, 1389, QRect(170, 96, 80, 24));
  labels_[3] = Label(this, 1391, QRect(400, 96, 80, 24));
  static const int kEdits[4] = {1386, 1388, 1390, 1392};
  static const int kArrows[4] = {1081, 1082, 1083, 1084};
  for (int i = 0; i < 4; ++i) {
    // Even indexes go in the left column and the first two in the upper row, so i = 2 (width)
    // lands at 250, 96. QRect::right() is 319 for that edit, hence the + 1 that puts the arrows at
    // 320.
    const QRect r(i % 2 ? 480 : 250, i < 2 ? 64 : 96, 70, 24);
    edits_[i] = MakeNumberEdit(this, kEdits[i], 5);
    edits_[i]->setGeometry(r);
    UpDown(this, kArrows[i], QRect(r.right() + 1, r.top(), 16, r.height()),
           [this, i](int a) { OnPositionArrow(i, a); });
  }
  connect(edits_[0], &QLineEdit::textEdited, this, [this] { OnOriginTyped(false); });
  connect(edits_[1], &QLineEdit::textEdited, this, [this] { OnOriginTyped(true); });
  connect(edits_[2], &QLineEdit::textEdited, this, [this] { OnExtentTyped(false); });
  connect(edits_[3], &QLineEdit::textEdited, this, [this] { OnExtentTyped(true); });

  labels_[4] = Label(this, 1393, QRect(170, 132, 200, 22));
  list_ = MakeControl<QListWidget>(this, 1063, QRect(170, 156, 360, 176));
  list_->setIconSize(QSize(24, 24));
  add_[0] = ItemButton(this, 1394, QRect(540, 156, 40, 36), MakeLogoIcon(ICON_ADD_PICTURES, 24));
  add_[1] = ItemButton(this, 1395, QRect(540, 198, 40, 36), MakeLogoIcon(ICON_ADD_TEXT, 24));
  delete_ = ItemButton(this, 1003, QRect(540, 240, 40, 36), style()->standardIcon(QStyle::SP_TrashIcon));
  AddTip(add_[0], QStringLiteral("IDD_LOGOSET_DIALOG"), QStringLiteral("1003"));
  AddTip(add_[1], QStringLiteral("IDD_LOGOSET_DIALOG"), QStringLiteral("1004"));
  AddTip(delete_, QStringLiteral("IDD_BACK_DIALOG"), QStringLiteral("1004"));
  connect(add_[0], &QToolButton::clicked, this, &CLogoSetDialog::OnAddPictures);
  connect(add_[1], &QToolButton::clicked, this, &CLogoSetDialog::OnAddText);
  connect(delete_, &QToolButton::clicked, this, &CLogoSetDialog::OnDeleteItem);
  connect(list_, &QListWidget::currentRowChanged, this, &CLogoSetDialog::OnSelChangeItem);
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* entry) { EditTextItem(list_->row(entry)); });

  labels_[5] = Label(this, 1567, QRect(170, 344, 150, 24));
  dwell_ = MakeNumberEdit(this, 1568, 3);
  dwell_->setGeometry(322, 344, 50, 24);
  UpDown(this, 1569, QRect(373, 344, 16, 24), [this](int a) { OnDwellArrow(a); });
  Label(this, 1580, QRect(396, 344, 70, 24), QStringLiteral("(1-255)"));
  connect(dwell_, &QLineEdit::textEdited, this, &CLogoSetDialog::OnDwellTyped);

  atStart_ = MakeControl<QCheckBox>(this, 1096, QRect(170, 378, 440, 24));
  noProgram_ = MakeControl<QCheckBox>(this, 1097, QRect(170, 404, 440, 24));
  // clicked comes from the operator, not from setChecked, so PreparePage can show the stored
  // switches without writing them back. The same holds for the next box.
  connect(atStart_, &QCheckBox::clicked, this, [this](bool on) {
    if (screen_) screen_->IsShowLogoStart = on ? 1 : 0;
  });
  connect(noProgram_, &QCheckBox::clicked, this, [this](bool on) {
    if (screen_) screen_->IsShowLogoNoProgram = on ? 1 : 0;
  });

  // The disk chooser of a screen reached by USB disk: its list is read again
  // every two seconds while it shows.
  usbBox_ = new QWidget(this);
  usbBox_->setGeometry(160, 436, 380, 100);
  diskLabel_ = Label(usbBox_, 1571, QRect(10, 2, 100, 28));
  disks_ = MakeControl<QComboBox>(usbBox_, 1570, QRect(112, 2, 260, 28));
  disks_->setIconSize(QSize(24, 24));
  note_ = Label(usbBox_, 1572, QRect(10, 36, 362, 60));
  note_->setWordWrap(true);
  note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  refresher_ = new DriveListRefresher(disks_, usbBox_, SendIcon(418));

  set_ = MakeButton(1396, QRect(560, 490, 100, 32));
  connect(set_, &QPushButton::clicked, this, &CLogoSetDialog::OnSet);

  // Each start() begins the second anew, so a run of size changes leads to a single rendering
  // after the last one.
  sizeTimer_.setSingleShot(true);
  connect(&sizeTimer_, &QTimer::timeout, this, [this] { OnTimer(TIMER_SIZE); });
  // Comes last because it writes into the controls made above. No screen is known yet, so the
  // title waits for PreparePage.
  LoadLangTexts();
}

// A page destroyed while it shows (its window closing at once) still gives
// the editor its areas back: the temporary area goes with the page.
CLogoSetDialog::~CLogoSetDialog() { Release(); }

void CLogoSetDialog::LoadLangTexts() {
  SetDlgItemLangText(labels_[2], u"IDD_AREASET_DIALOG", u"1001");
  SetDlgItemLangText(labels_[3], u"IDD_AREASET_DIALOG", u"1002");
  SetDlgItemLangText(labels_[4], u"IDD_LOGOSET_DIALOG", u"1002");
  SetDlgItemLangText(labels_[5], u"IDD_FILE_DIALOG", u"1002");
  SetDlgItemLangText(atStart_, u"IDD_LOGOSET_DIALOG", u"1005");
  SetDlgItemLangText(noProgram_, u"IDD_LOGOSET_DIALOG", u"1006");
  SetDlgItemLangText(diskLabel_, u"IDD_UPDATECPU_DIALOG", u"1007");
  SetDlgItemLangText(note_, u"IDD_LOGOSET_DIALOG", u"1007");
  // The text also ends other captions, after a blank that a button needs not.
  set_->setText(LangText(u"IDD_BRIGHTNESS_DIALOG", u"1002").trimmed());
  ReloadTips();
  if (screen_) {
    title_ = LangText(u"IDD_LOGOSET_DIALOG", u"1000") + QStringLiteral(" - ") + TextOf(screen_->LedName);
    SetTitle(title_);
  }
}

// Points at the screen's own list, so a change through it is a change to the project's data at
// once.
std::list<ImageWordItem>* CLogoSetDialog::items() const { return screen_ ? &screen_->LogoItems : nullptr; }

// The pointer stays valid while other items are added or removed, as std::list does not move its
// elements, but not once this item is erased.
ImageWordItem* CLogoSetDialog::selectedItem() const {
  std::list<ImageWordItem>* list = items();
  const int row = list_->currentRow();
  if (!list || row < 0 || row >= static_cast<int>(list->size())) return nullptr;
  return &*std::next(list->begin(), row);
}

// The size that text frames are rendered for, at least one pixel each way even if the edges meet
// or cross.
QSize CLogoSetDialog::LogoSize() const {
  if (!area_) return QSize(1, 1);
  return QSize(std::max(1, area_->AreaRect_Right - area_->AreaRect_Left),
               std::max(1, area_->AreaRect_Bottom - area_->AreaRect_Top));
}

void CLogoSetDialog::Play(int lParam) {
  // The preview lets go of its player first: the copy below replaces the
  // items it plays.
  emit previewCommand(PCMD_PLAY, lParam);
  if (area_ && screen_) area_->Payload = screen_->LogoItems;
}

// ---------------------------------------------------------------- showing and leaving

void CLogoSetDialog::PreparePage() {
  // Preparing twice without leaving would otherwise save the temporary area as if it were the
  // editor's, and the real list of areas would be lost.
  if (area_) Release();
  screen_ = GetCurrentScreen();
  if (!screen_) return;
  LoadLangTexts();
  // Must come before the area copies the four edges, so that the preview and the edits start from
  // a rectangle inside the screen.
  FitLogoRect(*screen_);
  program_ = std::make_unique<ProgramRecord>();
  program_->ProgramCheck = 1;
  program_->OwnerScreen = screen_;
  area_ = std::make_unique<AreaRecord>();
  area_->AreaType = AREA_TYPE_IMAGE_WORD;
  area_->OwnerProgram = program_.get();
  area_->OwnerScreen = screen_;
  area_->AreaRect_Left = screen_->LogoLeft;
  area_->AreaRect_Top = screen_->LogoTop;
  area_->AreaRect_Right = screen_->LogoRight;
  area_->AreaRect_Bottom = screen_->LogoBottom;
  area_->Payload = screen_->LogoItems;
  ShowRect();
  atStart_->setChecked(screen_->IsShowLogoStart != 0);
  noProgram_->setChecked(screen_->IsShowLogoNoProgram != 0);
  usbBox_->setVisible(screen_->SendType == SEND_USB_DISK);
  {
    // Clearing the list can change the current row, and the handler would then apply an item while
    // rows and items do not match.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const ImageWordItem& item : screen_->LogoItems) AddEntry(item);
  }
  std::list<AreaRecord*>& current = project_.currentAreas();
  // The list is saved before it is replaced; Release puts this copy back.
  savedAreas_ = current;
  current.assign(1, area_.get());
  Play(kEnterLogo);
  // Selecting the first row also shows its dwell time, renders its frames if it is a stale text,
  // and plays it.
  if (list_->count() > 0) SelectRow(0);
}

void CLogoSetDialog::Release() {
  // area_ marks whether the page holds the preview, so a second call, such as the destructor's
  // after a hide, does nothing.
  if (!area_) return;
  // A size typed within the last second is still stored below, but its waiting rendering is
  // dropped.
  sizeTimer_.stop();
  if (screen_) {
    screen_->LogoLeft = area_->AreaRect_Left;
    screen_->LogoTop = area_->AreaRect_Top;
    screen_->LogoRight = area_->AreaRect_Right;
    screen_->LogoBottom = area_->AreaRect_Bottom;
  }
  // The current areas get their old pointers back and the preview is told to stop while the
  // temporary area still exists. Freed earlier, it would leave a dangling pointer in the project's
  // list. The area goes before the program it points to.
  project_.currentAreas() = savedAreas_;
  savedAreas_.clear();
  emit previewCommand(PCMD_STOP_PLAY, 0);
  area_.reset();
  program_.reset();
}

void CLogoSetDialog::hideEvent(QHideEvent* event) {
  SendPageBase::hideEvent(event);
  // A minimised main window hides nothing for good.
  if (!event->spontaneous()) Release();
}

void CLogoSetDialog::OnReturn() {
  // Hiding the page runs Release, which would free the program and area that Deliver passes on by
  // pointer.
  if (!setting_) SendPageBase::OnReturn();
}

void CLogoSetDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSkinPanel(QString(), true, false, p, QRect(QPoint(120, 40), QPoint(680, 540)));
  DrawSkinTitleBar(title_, this, nullptr, p);
}

// ---------------------------------------------------------------- position and size

void CLogoSetDialog::ShowRect() {
  // Refreshes the edits from the area and changes nothing else: setText does not emit textEdited,
  // so no clamp or rendering follows.
  if (!area_) return;
  const QSize size(area_->AreaRect_Right - area_->AreaRect_Left, area_->AreaRect_Bottom - area_->AreaRect_Top);
  const int values[4] = {area_->AreaRect_Left, area_->AreaRect_Top, size.width(), size.height()};
  for (int i = 0; i < 4; ++i) edits_[i]->setText(QString::number(values[i]));
}

void CLogoSetDialog::OnLoadPane() { ShowRect(); }

// The references lead into area_, so assigning to low or high moves the logo itself. Callers check
// area_ and screen_ first, as both are used here unchecked.
CLogoSetDialog::Axis CLogoSetDialog::AxisOf(bool vertical) const {
  if (vertical) return {area_->AreaRect_Top, area_->AreaRect_Bottom, screen_->LedHeight};
  return {area_->AreaRect_Left, area_->AreaRect_Right, screen_->LedWidth};
}

void CLogoSetDialog::OnOriginTyped(bool vertical) {
  QLineEdit* edit = edits_[vertical ? 1 : 0];
  const std::optional<qint64> typed = NumberOf(edit);
  if (!area_ || !screen_ || !typed) return;
  const Axis a = AxisOf(vertical);
  // Taken before low is assigned, since low refers to the area's own edge. With edges 10 and 50 on
  // a screen of 128, typing 100 keeps the extent of 40 and gives 88 and 128. The size does not
  // change, so no frames need rendering.
  const int extent = a.high - a.low;
  a.low = ClampLogoOrigin(static_cast<int>(*typed), extent, a.screen);
  a.high = a.low + extent;
  WriteBack(edit, a.low);
}

void CLogoSetDialog::OnExtentTyped(bool vertical) {
  QLineEdit* edit = edits_[vertical ? 3 : 2];
  const std::optional<qint64> typed = NumberOf(edit);
  if (!area_ || !screen_ || !typed) return;
  const Axis a = AxisOf(vertical);
  const LogoSpan s = ClampLogoExtent(a.low, static_cast<int>(*typed), a.screen);
  // The other edit is touched only when the clamp moved the origin. With top 20 and a screen
  // height of 64, typing height 60 moves the top to 4 and the bottom to 64.
  if (s.origin != a.low) WriteBack(edits_[vertical ? 1 : 0], s.origin);
  WriteBack(edit, s.extent);
  a.low = s.origin;
  a.high = s.origin + s.extent;
  // Rendering waits until typing pauses for a second, so that a size such as 128 is not also
  // rendered as 1 and 12.
  sizeTimer_.start(1000);
}

void CLogoSetDialog::OnPositionArrow(int edit, int arrow) {
  if (!area_) return;
  // An edit without a number counts as 0, so the up arrow (+1) makes it 1.
  const int value = static_cast<int>(NumberOf(edits_[edit]).value_or(0)) + arrow;
  edits_[edit]->setText(QString::number(value));
  // The unclamped value was put into the edit because these handlers read it from there. They are
  // called directly since setText does not trigger them.
  if (edit < 2)
    OnOriginTyped(edit == 1);
  else
    OnExtentTyped(edit == 3);
  // Shows the stored rectangle again, so a value that a handler did not take does not stay in the
  // edit.
  ShowRect();
}

void CLogoSetDialog::OnTimer(int id) {
  if (id == TIMER_DISKS) {
    refresher_->Refresh();
  } else if (id == TIMER_SIZE) {
    // Needed when this is called directly with the timer still running; otherwise the same size
    // would be applied a second time.
    sizeTimer_.stop();
    ApplyArea(true);
  }
}

// ---------------------------------------------------------------- items

void CLogoSetDialog::AddEntry(const ImageWordItem& item) {
  // The list as parent appends the entry and owns it, so this must be called in the order of the
  // logo items.
  new QListWidgetItem(MakeLogoIcon(item.AddType == kLogoText ? ICON_TEXT : ICON_PICTURE, 24), TextOf(item.FileName),
                      list_);
}

void CLogoSetDialog::SelectRow(int row) {
  {
    // With the signal blocked and the handler called by hand, it runs exactly once, even when the
    // row was already current and Qt would report no change.
    const QSignalBlocker block(list_);
    list_->setCurrentRow(row);
  }
  OnSelChangeItem();
}

void CLogoSetDialog::OnSelChangeItem() {
  const ImageWordItem* item = selectedItem();
  // Row -1, as after the last item is deleted, ends here without any play command.
  if (!item) return;
  dwell_->setText(QString::number(item->DelayTime));
  ApplyArea(true);
}

void CLogoSetDialog::OnAddPictures() {
  std::list<ImageWordItem>* list = items();
  if (!list) return;
  const QStringList paths =
      Hooks().openFileNames(this, QStringLiteral("Picture File (*.bmp *.jpg *.jpeg *.png *.tif *.tiff);;BMP (*.bmp);;"
                                                 "JPEG (*.jpg *.jpeg);;PNG (*.png);;TIFF (*.tif *.tiff)"));
  if (paths.isEmpty()) return;
  QStringList refused;
  int added = 0;
  for (const QString& chosen : paths) {
    const QString path = QDir::cleanPath(chosen);
    // A path that its field cannot hold whole would name another file.
    if (path.size() >= static_cast<qsizetype>(sizeof(ImageWordItem::FileName) / sizeof(char16_t)) ||
        !QImageReader(path).canRead()) {
      // Unusable files are collected for one message at the end and do not stop the others from
      // being added.
      refused << path;
      continue;
    }
    list->push_back(NewLogoPicture(path));
    AddEntry(list->back());
    ++added;
  }
  if (!refused.isEmpty())
    Hooks().messageBox(LangText(u"IDD_LOGOSET_DIALOG", u"1010") + QStringLiteral("\n") + refused.join(u'\n'),
                       MB_ICONEXCLAMATION);
  if (added == 0) return;
  list_->setFocus();
  // Selects the last picture added, which also brings the new items into the area's copy.
  SelectRow(list_->count() - 1);
}

void CLogoSetDialog::OnAddText() {
  std::list<ImageWordItem>* list = items();
  if (!list) return;
  // The number is the count plus one, so names can repeat: after deleting the first of three, the
  // next text is "Logo 3" again. The files do not clash, as they are named by GUID.
  const ImageWordItem item = NewLogoText(static_cast<int>(list->size()) + 1);
  // The file is written before the item joins the list, so a failure leaves both lists as they
  // were.
  if (!WriteLogoText(item)) {
    Hooks().messageBox(LangText(u"IDD_LOGOSET_DIALOG", u"1009"), MB_ICONEXCLAMATION);
    return;
  }
  list->push_back(item);
  AddEntry(item);
  list_->setFocus();
  // The row has to be current before the editor opens, because the editor's callback applies the
  // current row.
  SelectRow(list_->count() - 1);
  EditTextItem(list_->count() - 1);
}

void CLogoSetDialog::EditTextItem(int index) {
  std::list<ImageWordItem>* list = items();
  if (!list || index < 0 || index >= static_cast<int>(list->size())) return;
  // The editor works on the screen's own item, not on a copy; the reference holds while it is open
  // unless this item is erased.
  ImageWordItem& item = *std::next(list->begin(), index);
  const QString path = LogoTextPath(item);
  if (item.AddType != kLogoText || path.isEmpty()) return;
  const QSize size = LogoSize();
  {
    // The callback passes false because an edited text needs new frames even when the size is
    // unchanged. The inner block destroys the editor before the name is read again and the row
    // reselected.
    CRtfEditDialog editor(
        this, path, item, size.width(), size.height(), [this] { ApplyArea(false); }, 0);
    runEditor(editor);
  }
  if (QListWidgetItem* entry = list_->item(index)) entry->setText(TextOf(item.FileName));
  SelectRow(index);
}

void CLogoSetDialog::OnDeleteItem() {
  std::list<ImageWordItem>* list = items();
  const int row = list_->currentRow();
  if (!list || !selectedItem()) return;
  // The preview drops its player before the item and its files go.
  Play(-2);
  const auto at = std::next(list->begin(), row);
  // Both paths come from the item's GUID, so the files are deleted before the item is erased.
  DeleteLogoItemFiles(*at);
  list->erase(at);
  // takeItem hands the entry over to the caller, who must delete it.
  delete list_->takeItem(row);
  // Renews the area's copy without the erased item. When the list is now empty, nothing after this
  // would do so.
  Play(-2);
  // Deleting row 2 selects row 1, deleting row 0 selects the new row 0, and an emptied list gives
  // -1.
  const int next = row > 0 ? row - 1 : list_->count() > 0 ? 0 : -1;
  SelectRow(next);
}

void CLogoSetDialog::OnDwellTyped() {
  ImageWordItem* item = selectedItem();
  if (!item) return;
  const std::optional<int> value = TypedStayTime(dwell_, false);
  // Text that gives no usable time leaves the stored one as it was.
  if (!value) return;
  item->DelayTime = *value;
  ApplyArea(true);
}

void CLogoSetDialog::OnDwellArrow(int arrow) {
  ImageWordItem* item = selectedItem();
  if (!item) return;
  // Steps from the stored time, not from the text in the edit, so a half-typed number is replaced.
  item->DelayTime = StepLogoDwell(item->DelayTime, arrow);
  dwell_->setText(QString::number(item->DelayTime));
  ApplyArea(true);
}

void CLogoSetDialog::ApplyArea(bool onlyWhenStale) {
  ImageWordItem* item = selectedItem();
  if (!item || !area_) return;
  const int index = list_->currentRow();
  if (item->AddType == kLogoText) {
    // The player has to let go before the frames it may be showing are rendered again.
    Play(-2);
    if (RenderLogoFrames(*item, LogoSize(), onlyWhenStale) == LogoFrames::Failed)
      Hooks().messageBox(LangText(u"IDD_LOGOSET_DIALOG", u"1009"), MB_ICONEXCLAMATION);
  }
  // Runs for pictures and after a failed rendering too, so the area's copy takes a changed dwell
  // time or page count in any case.
  Play(index);
}

// ---------------------------------------------------------------- Set

bool CLogoSetDialog::FramesReady() {
  // Stops at the first failure and names that item. New page counts go into the screen's items and
  // not into the area's copy, so Deliver has to call Play afterwards.
  for (ImageWordItem& item : screen_->LogoItems)
    if (RenderLogoFrames(item, LogoSize(), true) == LogoFrames::Failed) {
      Hooks().messageBox(LangText(u"IDD_LOGOSET_DIALOG", u"1009") + QStringLiteral("\n") + TextOf(item.FileName),
                         MB_ICONEXCLAMATION);
      return false;
    }
  return true;
}

void CLogoSetDialog::OnSet() {
  if (!screen_ || !area_ || setting_) return;
  DisabledWhile setOff(set_);
  DisabledWhile backOff(backButton());
  // While this is set, a second Set returns at once and OnReturn keeps the page open.
  setting_ = true;
  Deliver();
  setting_ = false;
}

void CLogoSetDialog::Deliver() {
  ScreenRecord& screen = *screen_;
  ScreenPrograms logo;
  logo.screen = &screen;
  // One program with one area, both lent by pointer; the page keeps owning them and must outlive
  // the build.
  logo.programs.push_back({program_.get(), {area_.get()}});
  // Set before the checks, so the screen stays marked even when the delivery is then refused.
  screen.IsModified = 1;
  // An empty logo is no error: the two switches are still sent, without a program set.
  const bool empty = CheckScreenPrograms(logo) == CHECK_AREA_EMPTY;
  const bool usb = screen.SendType == SEND_USB_DISK;
  const QString mount = usb ? ChosenMountPath(disks_) : QString();
  // A mount path that the link record cannot hold whole would name another
  // folder.
  if (usb &&
      (mount.isEmpty() || mount.size() >= static_cast<qsizetype>(sizeof(CommTarget::usbRoot) / sizeof(kxchar)))) {
    Hooks().messageBox(LangText(u"IDD_UPDATECPU_DIALOG", u"1008"), MB_ICONINFORMATION);
    return;
  }
  // A logo whose text could not be drawn is not delivered by halves.
  if (!empty && !FramesReady()) return;
  // The payload takes the frame counts just rendered.
  Play(list_->currentRow() >= 0 ? list_->currentRow() : -2);

  AllSettingsRecord record{};
  CommTarget target{};
  // Filled from the screen first; the USB branch then overrides the link type and adds the folder
  // and family.
  FillCommTarget(screen, target);
  if (usb) {
    // From here each path ends with one closing event: 7 or 8 for a USB disk, -2 or -1 otherwise.
    emit statusEvent(6, 0);
    record.sectionMask = SECTION_BASIC | SECTION_LOGO;
    record.width = screen.LedWidth;
    record.height = screen.LedHeight;
    record.colorType = screen.LedColor + 1;
    target.linkType = LINK_USB_DISK;
    PutKxText(target.usbRoot, mount);
    target.usbFamily = screen.LedType;
  } else {
    record.sectionMask = SECTION_LOGO;
    emit statusEvent(-3, 0);
  }
  record.logoAtStart = atStart_->isChecked() ? 1 : 0;
  record.logoWhenNoProgram = noProgram_->isChecked() ? 1 : 0;

  // The logo program is built before anything reaches the controller: a
  // build that refuses (or drops an item) sends nothing, not even the
  // switches, which would then show a logo the controller never got.
  int result = 0;
  ProgramSet* set = nullptr;
  if (!empty) {
    BuildRefusals refusals;
    // No set gives the first refusal's code, or KX_ERR_INVALID_HANDLE when none was recorded. A
    // set with refusals also counts as failed; it is not sent but is still deleted below.
    set = BuildProgramData(logo, 2, &refusals);
    if (!set)
      result = refusals.empty() ? KX_ERR_INVALID_HANDLE : refusals.front().code;
    else if (!refusals.empty())
      result = refusals.front().code;
  }
  if (result == 0) {
    // Primed with an error, so a call that returns 0 without filling in a result is not taken for
    // success. A nonzero return code takes precedence over the result.
    result = KX_ERR_INVALID_ARGUMENT;
    const int rc = Kx().SetLedAllSettingInfo(&target, &record, &result, 1, 0);
    if (rc != 0) result = rc;
  }
  // The logo follows only when the settings were accepted.
  if (result == 0 && set) result = Kx().Send(&target, set);
  // Reached on success and failure alike, so the set is released once on every path.
  if (set) Kx().DeleteProgram(set);
  if (result != 0) {
    emit statusEvent(usb ? 8 : -1, result);
    return;
  }
  // The size is read from the disk after the sending, so it is that of the file as it now stands
  // there.
  if (usb)
    emit statusEvent(7, LogoDataKilobytes(disk::FileSize(mount, LogoDataFile(screen.LedType))));
  else
    emit statusEvent(-2, 0);
}

}  // namespace orvane
