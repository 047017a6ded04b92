/*
 * Runs the pane that edits an area's list of text and table items: toolbar commands, the item
 * list, and the effect, speed and stay settings of the selected item. The items live in the area's
 * payload; the list widget mirrors them row by row, so list and widget must change together. A
 * change is written to the selected item, its frames are rendered where needed, the preview is
 * told, and the project is marked modified. Contents and rendered frames are kept in files named
 * by each item's GUID, which are removed with the item.
 */
#include "editors/image_word_pane.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/lang.h"
#include "core/window_messages.h"
#include "editors/editor_hooks.h"
#include "editors/grid_edit_dialog.h"
#include "editors/list_rows.h"
#include "editors/pane_controls.h"
#include "editors/rtf_edit_dialog.h"
#include "model/text_field.h"
#include "render/frame_refresh.h"
#include "render/table_file.h"
#include "settings/settings_controls.h"
#include "widgets/control_texts.h"
#include "widgets/pair_rows.h"
#include "widgets/style_message_box.h"

namespace orvane {

// Edit opens its editors through this hook, so a replacement can drive the editor without a modal
// loop. It must return only when editing is over, because Edit destroys the editor right
// afterwards.
std::function<void(QDialog&)> CImageWordDialog::runEditor = [](QDialog& editor) { editor.exec(); };
// Empty until somebody sets it, so Edit tests it before each call.
std::function<void(bool)> CImageWordDialog::enableFrameWindow;

namespace {

// The kinds whose content is an RTF file and which Edit opens in the rich text editor; a table has
// its own editor and file format.
bool IsTextKind(int32_t kind) {
  return kind == ADD_TYPE_RICH_TEXT || kind == ADD_TYPE_SINGLE_LINE || kind == ADD_TYPE_STATIC_TEXT;
}

// The picture of a kind (list and toolbar): a coloured square with a letter.
QIcon KindIcon(int32_t kind, int size) {
  static const struct {
    QChar letter;
    QColor colour;
  } kPictures[] = {{u'?', QColor(128, 128, 128)}, {u'T', QColor(40, 110, 200)}, {u'S', QColor(200, 70, 60)},
                   {u'G', QColor(60, 150, 80)},  {u'A', QColor(150, 90, 180)}};
  // The kind is the index into the pictures, and a kind outside 1 to 4 falls back to the last one:
  // 2 gives the "S" square, 9 the "A" square.
  const auto& p = kPictures[kind >= 1 && kind <= 4 ? kind : 4];
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter painter(&pm);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(p.colour);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
  painter.setPen(Qt::white);
  QFont f = painter.font();
  f.setBold(true);
  f.setPixelSize(size * 2 / 3);
  painter.setFont(f);
  painter.drawText(pm.rect(), Qt::AlignCenter, QString(p.letter));
  return QIcon(pm);
}

// Depends on the GUID and the kind alone, so renaming an item leaves its content file where it is.
// Both must be set before the path is asked for.
QString ContentPath(const ImageWordItem& item) {
  return GuidFilePath(AppDir::UserData, TextOf(item.guid), item.AddType == ADD_TYPE_TABLE ? u".kxg" : u".rtf");
}

QString FramePath(const ImageWordItem& item) { return GuidFilePath(AppDir::Temp, TextOf(item.guid), u".pak"); }

// Deletes the item's content file and frame file where they exist; items
// that are files keep theirs. A GUID that names no file deletes nothing.
void DeleteItemFiles(const ImageWordItem& item) {
  // The test takes the kinds as one unbroken range with rich text lowest and static text highest.
  // A new kind with files of its own must fall inside it, or its files stay behind.
  if (item.AddType < ADD_TYPE_RICH_TEXT || item.AddType > ADD_TYPE_STATIC_TEXT) return;
  for (const QString& path : {ContentPath(item), FramePath(item)})
    if (!path.isEmpty()) QFile::remove(path);
}

}  // namespace

CImageWordDialog::CImageWordDialog(QWidget* parent, Project& project)
    : AreaPane(parent, project, LangTextsOrder::ImageWordDialog, "CImageWordDialog") {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("c198"));
  toolBar_->setIconSize(QSize(24, 24));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Only the first four entries are read, for the buttons that add an item; the other four buttons
  // take their icons from kOthers.
  const int32_t kinds[8] = {ADD_TYPE_RICH_TEXT, ADD_TYPE_STATIC_TEXT, ADD_TYPE_SINGLE_LINE, ADD_TYPE_TABLE, 0, 0, 0, 0};
  static const QStyle::StandardPixmap kOthers[4] = {QStyle::SP_FileDialogDetailedView, QStyle::SP_TrashIcon,
                                                     QStyle::SP_DialogResetButton, QStyle::SP_BrowserReload};
  for (int i = 0; i < 8; ++i) {
    QAction* a = toolBar_->addAction(i < 4 ? KindIcon(kinds[i], 32) : style()->standardIcon(kOthers[i - 4]), QString());
    // Button i sends ID_ADD_TEXT + i, so the eight command ids must be consecutive and in the
    // order of kinds, kOthers and the captions in LoadLangTexts.
    a->setObjectName(QStringLiteral("c%1").arg(ID_ADD_TEXT + i));
    connect(a, &QAction::triggered, this, [this, i] { OnCommand(ID_ADD_TEXT + i); });
  }
  list_ = MakeControl<QListWidget>(this, 1193, QRect());
  list_->setIconSize(QSize(16, 16));
  up_ = MakeControl<QToolButton>(this, 1114, QRect());
  up_->setArrowType(Qt::UpArrow);
  down_ = MakeControl<QToolButton>(this, 1115, QRect());
  down_->setArrowType(Qt::DownArrow);
  labels_[0] = MakeControl<QLabel>(this, 1501, QRect());
  effects_ = MakeControl<QComboBox>(this, 1223, QRect());
  labels_[1] = MakeControl<QLabel>(this, 1502, QRect());
  speeds_ = MakeControl<QComboBox>(this, 1224, QRect());
  labels_[2] = MakeControl<QLabel>(this, 1503, QRect());
  stay_ = MakeNumberEdit(this, 1225, 3);
  stay_->setAlignment(Qt::AlignCenter);
  stay_->setFixedWidth(44);
  stayArrows_ = UpDown(this, 1226, QRect(0, 0, 16, 24), [this](int d) { OnStayArrow(d); });
  auto* range = new QLabel(QStringLiteral("(1-255)"), this);
  headToTail_ = MakeControl<QCheckBox>(this, 1439, QRect());
  headToTail_->hide();
  up_->setFixedSize(26, 26);
  down_->setFixedSize(26, 26);
  stayArrows_->setFixedSize(16, 24);
  // The toolbar over the page list; beside the list its arrows, then the
  // page's settings, each label against its value.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 0, 4, 4);
  column->setSpacing(4);
  column->addWidget(toolBar_);
  auto* row = new QHBoxLayout;
  column->addLayout(row, 1);
  row->addWidget(list_, 1);
  auto* arrows = new QVBoxLayout;
  arrows->addWidget(up_);
  arrows->addWidget(down_);
  arrows->addStretch(1);
  row->addLayout(arrows);
  auto* settings = new PairRows;
  settings->setContentsMargins(4, 0, 0, 0);
  settings->AddPair(labels_[0], {effects_}, PairRows::kEndsRow);
  settings->AddPair(labels_[1], {speeds_}, PairRows::kEndsRow);
  settings->AddPair(labels_[2], {stay_, stayArrows_, range}, PairRows::kEndsRow);
  settings->AddPair(nullptr, {headToTail_}, PairRows::kWhole);
  auto* right = new QVBoxLayout;
  right->addLayout(settings);
  right->addStretch(1);
  row->addLayout(right);

  connect(list_, &QListWidget::currentRowChanged, this, &CImageWordDialog::OnSelection);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Edit(); });
  connect(up_, &QToolButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QToolButton::clicked, this, [this] { Move(1); });
  // These settings use signals that Qt emits for user input only (activated, textEdited, clicked).
  // Rules can therefore fill the controls from an item without the handlers writing back to it.
  connect(effects_, &QComboBox::activated, this, &CImageWordDialog::OnEffect);
  connect(speeds_, &QComboBox::activated, this, &CImageWordDialog::OnSpeed);
  connect(stay_, &QLineEdit::textEdited, this, &CImageWordDialog::OnStayTyped);
  connect(headToTail_, &QCheckBox::clicked, this, &CImageWordDialog::OnHeadToTail);
  // Comes last because it sets texts on the labels, arrows and toolbar actions and fills both
  // combo boxes, which must all exist by then.
  LoadLangTexts();
}

void CImageWordDialog::LoadLangTexts() {
  SetDlgItemLangText(labels_[0], u"IDD_IMAGEWORD_DIALOG", u"1000");
  SetDlgItemLangText(labels_[1], u"IDD_IMAGEWORD_DIALOG", u"1001");
  SetDlgItemLangText(labels_[2], u"IDD_IMAGEWORD_DIALOG", u"1002");
  SetDlgItemLangText(headToTail_, u"IDD_IMAGEWORD_DIALOG", u"1012");
  up_->setToolTip(LangText(u"IDD_MAIN_DIALOG", u"1016"));
  down_->setToolTip(LangText(u"IDD_MAIN_DIALOG", u"1017"));
  static const char16_t* kCaptions[8] = {u"1007", u"1008", u"1009", u"1010", u"1003", u"1004", u"1005", u"1006"};
  const QList<QAction*> actions = toolBar_->actions();
  // Captions under the pictures fit only the two Chinese languages; the
  // others have the text as the tooltip only.
  const bool captions = g_langIndex == 1 || g_langIndex == 3;
  for (int i = 0; i < 8 && i < actions.size(); ++i) {
    const QString text = LangText(u"IDD_IMAGEWORD_DIALOG", kCaptions[i]);
    actions[i]->setText(captions ? text : QString());
    actions[i]->setToolTip(text);
  }
  toolBar_->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  FillSpeedList(speeds_);
  FillEffectList(effects_);
  // Both combo boxes have just been filled again, so the selected item's effect and speed are
  // chosen in them anew.
  if (const ImageWordItem* item = selectedItem()) Rules(*item);
}

// Returns the area's own list, not a copy, so changes through it go straight into the project. It
// is null without an area, for an area of another type, or when the payload holds something else;
// callers test for that.
std::list<ImageWordItem>* CImageWordDialog::items() const {
  AreaRecord* a = area();
  return a && a->AreaType == AREA_TYPE_IMAGE_WORD ? std::get_if<std::list<ImageWordItem>>(&a->Payload) : nullptr;
}

ImageWordItem* CImageWordDialog::selectedItem() const { return SelectedRowItem(items(), list_); }

void CImageWordDialog::LoadPane() {
  std::list<ImageWordItem>* list = items();
  if (!list) return;
  {
    // Without the blocker, clearing the list could change the current row and run OnSelection
    // while widget and items do not match yet.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const ImageWordItem& item : *list)
      list_->addItem(new QListWidgetItem(KindIcon(item.AddType, 16), TextOf(item.FileName)));
  }
  if (list_->count() > 0) {
    list_->setCurrentRow(0);
    // setCurrentRow emits nothing if the row is current already, so the selection is applied here
    // in any case. A repeated run is cheap, as it renders only stale frames.
    OnSelection();
  } else {
    emit previewCommand(PCMD_RERENDER_AREA, -2);
  }
}

// Copies the item's values into the controls and sets which of them can be used; it never changes
// the item. Call it whenever the selection or the effect changes.
void CImageWordDialog::Rules(const ImageWordItem& item) {
  SelectListIndex(effects_, item.InStyle);
  SelectListIndex(speeds_, item.InSpeed);
  stay_->setText(QString::number(item.DelayTime));
  headToTail_->setChecked(item.IsLeftMove != 0);
  // The head-to-tail choice is offered only for a single-line item with effect 6; the item's flag
  // keeps its value while the box is hidden.
  headToTail_->setVisible(item.InStyle == 6 && item.AddType == ADD_TYPE_SINGLE_LINE);
  // A continuous effect has no use for a stay time, so the field and its arrows are disabled
  // together.
  stay_->setEnabled(!IsContinuousEffect(item.InStyle));
  stayArrows_->setEnabled(!IsContinuousEffect(item.InStyle));
}

// With no item selected, as after the last one is deleted, nothing happens and the controls keep
// what they showed.
void CImageWordDialog::OnSelection() {
  const ImageWordItem* item = selectedItem();
  if (!item) return;
  Rules(*item);
  ApplyArea(true);
}

// Brings frames and preview in line with the selected item. With onlyWhenStale true, existing
// frames are kept if their size and background still fit; pass false after a change that this
// check cannot see, such as the text or the effect.
void CImageWordDialog::ApplyArea(bool onlyWhenStale) {
  ImageWordItem* item = selectedItem();
  if (!item) return;
  const bool still = item->AddType == ADD_TYPE_STATIC_TEXT;
  effects_->setEnabled(!still);
  speeds_->setEnabled(!still);
  // The order matters: the preview first gets -2 in place of a row, then the frame file may be
  // rewritten, and only then is the row announced, when its frames are ready.
  emit previewCommand(PCMD_RERENDER_AREA, -2);
  RenderItemFrames(*item, AreaRenderSize(*area()), onlyWhenStale);
  emit previewCommand(PCMD_RERENDER_AREA, list_->currentRow());
}

void CImageWordDialog::OnCommand(int command) {
  switch (command) {
    case ID_ADD_TEXT: Add(ADD_TYPE_RICH_TEXT); break;
    case ID_ADD_STATIC: Add(ADD_TYPE_STATIC_TEXT); break;
    case ID_ADD_SUBTITLE: Add(ADD_TYPE_SINGLE_LINE); break;
    case ID_ADD_TABLE: Add(ADD_TYPE_TABLE); break;
    case ID_EDIT: Edit(); break;
    case ID_DELETE: Delete(); break;
    case ID_CLEAR: Clear(); break;
    case ID_SAME: SameAttributes(); break;
    default: break;
  }
}

void CImageWordDialog::Add(int32_t kind) {
  std::list<ImageWordItem>* list = items();
  if (!list) return;
  static const char16_t* kNameKeys[5] = {u"", u"1007", u"1009", u"1010", u"1008"};
  ImageWordItem item;
  item.AddType = kind;
  // The number is the list's size before the item is added, plus one: with two items the new name
  // ends in 3. Names can repeat, since deleting the first of three and adding another gives 3
  // again; the files go by GUID, so this does no harm.
  SetText(item.FileName, LangText(u"IDD_IMAGEWORD_DIALOG", kNameKeys[kind]) + QString::number(list->size() + 1));
  SetText(item.guid, CreateGuidString());
  item.FileType = kind == ADD_TYPE_TABLE ? 0 : MEDIA_RTF;
  item.InSpeed = kind == ADD_TYPE_STATIC_TEXT ? 0 : 3;
  item.DelayTime = kind == ADD_TYPE_SINGLE_LINE ? 1 : 3;
  // A single-line item starts with effect 6 and the left-move flag set, so its head-to-tail box is
  // visible and checked from the start.
  item.InStyle = kind == ADD_TYPE_SINGLE_LINE ? 6 : 0;
  item.IsLeftMove = kind == ADD_TYPE_SINGLE_LINE ? 1 : 0;
  item.WordEffectColor = kind == ADD_TYPE_TABLE ? 0 : 0x0000FFFF;
  item.LineColor = kind == ADD_TYPE_TABLE ? 0x000000FF : 0;
  // The list holds a copy. The local item serves below only for its path and name, and later edits
  // must go to the list's element.
  list->push_back(item);
  const QSize size = AreaRenderSize(*area());
  CreateFolderPath(AppDirPath(AppDir::UserData));
  if (kind == ADD_TYPE_TABLE)
    WriteDefaultTableFile(size.height(), ContentPath(item), size.width());
  else
    WriteNamedRtf(ContentPath(item), TextOf(item.FileName), QStringLiteral(u"宋体"));
  MarkModified();
  {
    // Signals are held back while the row is added and selected, so that OnSelection runs just
    // once, below, when the content file and the row both exist.
    const QSignalBlocker block(list_);
    list_->addItem(new QListWidgetItem(KindIcon(kind, 16), TextOf(item.FileName)));
    list_->setCurrentRow(list_->count() - 1);
  }
  list_->setFocus();
  OnSelection();
  // The editor opens at once on the new item. The item is already in the list and the project is
  // marked, so it stays however the editor is closed.
  Edit();
}

// The editors work directly on the list's element while they run. A std::list does not move its
// elements, so the pointer stays good as long as this item is not erased, which is why the frame
// window is disabled meanwhile.
void CImageWordDialog::Edit() {
  ImageWordItem* item = selectedItem();
  if (!item) return;
  const QSize size = AreaRenderSize(*area());
  // The editor can call this while still open to show the saved state; it forces a new rendering
  // because a changed text does not make the frames look stale.
  const auto apply = [this] { ApplyArea(false); };
  std::unique_ptr<QDialog> editor;
  if (IsTextKind(item->AddType)) {
    // An area without an owner screen is edited with LED colour 0.
    const ScreenRecord* screen = area()->OwnerScreen;
    editor = std::make_unique<CRtfEditDialog>(this, ContentPath(*item), *item, size.width(), size.height(), apply,
                                              screen ? screen->LedColor : 0);
  } else if (item->AddType == ADD_TYPE_TABLE) {
    editor = std::make_unique<CGridEditDialog>(item, size.width(), size.height(), apply, this);
  }
  if (editor) {
    if (enableFrameWindow) enableFrameWindow(false);
    runEditor(*editor);
    if (enableFrameWindow) enableFrameWindow(true);
    // The editor is destroyed before the item is read again and rendered. Its name may have been
    // changed there, so the row's text is refreshed next.
    editor.reset();
    if (QListWidgetItem* entry = list_->currentItem()) entry->setText(TextOf(item->FileName));
    MarkModified();
  }
  ApplyArea(false);
}

// The preview leaves the item first, then the files go while the item still holds the GUID that
// names them, and only then is the item erased. OnSelection shows whichever item is selected
// afterwards, or does nothing if none is left.
void CImageWordDialog::Delete() {
  std::list<ImageWordItem>* list = items();
  const int row = list_->currentRow();
  if (!list || !selectedItem()) return;
  emit previewCommand(PCMD_RERENDER_AREA, -2);
  DeleteItemFiles(*selectedItem());
  EraseRow(*list, list_, row);
  OnSelection();
  MarkModified();
}

void CImageWordDialog::Clear() {
  std::list<ImageWordItem>* list = items();
  if (!list || list_->count() == 0) return;
  // Cancel leaves everything as it was; the question is not asked for an empty list.
  if (Hooks().messageBox(LangText(u"IDD_IMAGEWORD_DIALOG", u"1011"), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
    return;
  emit previewCommand(PCMD_RERENDER_AREA, -2);
  for (const ImageWordItem& item : *list) DeleteItemFiles(item);
  list->clear();
  // Signals stay blocked to the end of the method, so emptying the widget does not run
  // OnSelection. The preview keeps the -2 it got above.
  const QSignalBlocker block(list_);
  list_->clear();
  MarkModified();
}

// Copies the selected item's effects, speeds and stay time to the other items. A static text takes
// the stay time only, and the left-move flag is not copied to any item.
void CImageWordDialog::SameAttributes() {
  std::list<ImageWordItem>* list = items();
  const ImageWordItem* source = selectedItem();
  if (!list || !source) return;
  for (ImageWordItem& other : *list) {
    if (&other == source) continue;
    if (other.AddType == ADD_TYPE_STATIC_TEXT) {
      other.DelayTime = source->DelayTime;
    } else {
      // The frames of a new effect differ (a strip instead of pages), but the
      // stale check only sees size and background: the old frame file goes,
      // so that the preview and the send render it anew.
      if (other.InStyle != source->InStyle) {
        const QString pak = FramePath(other);
        if (!pak.isEmpty()) QFile::remove(pak);
      }
      other.InStyle = source->InStyle;
      other.InSpeed = source->InSpeed;
      other.DelayTime = source->DelayTime;
      other.OutStyle = source->OutStyle;
      other.OutSpeed = source->OutSpeed;
    }
    MarkModified();
  }
}

// A delta of -1 moves the selected item up and 1 moves it down, in the item list and the widget
// together; the project is marked only if MoveRow reports a move.
void CImageWordDialog::Move(int delta) {
  std::list<ImageWordItem>* list = items();
  if (list && MoveRow(*list, list_, delta)) MarkModified();
}

void CImageWordDialog::Edited(bool onlyWhenStale) {
  ApplyArea(onlyWhenStale);
  MarkModified();
}

void CImageWordDialog::OnEffect(int index) {
  ImageWordItem* item = selectedItem();
  if (!item || index < 0) return;
  item->InStyle = index;
  // The new effect may show or hide the head-to-tail box and enable or disable the stay time, so
  // the rules are applied again before rendering.
  Rules(*item);
  Edited(false);
}

void CImageWordDialog::OnSpeed(int index) {
  ImageWordItem* item = selectedItem();
  if (!item || index < 0) return;
  item->InSpeed = index;
  // A speed change keeps the frames that still fit, but the preview is sent the row again and so
  // takes notice of the new value.
  Edited(true);
}

void CImageWordDialog::OnStayTyped() {
  ImageWordItem* item = selectedItem();
  if (!item) return;
  const std::optional<int> value = TypedStayTime(stay_, false);
  // Text that gives no valid stay time is ignored while typing: the item keeps its last value and
  // the field is left alone, so the user can finish the number.
  if (!value) return;
  item->DelayTime = *value;
  Edited(true);
}

void CImageWordDialog::OnStayArrow(int delta) {
  ImageWordItem* item = selectedItem();
  if (!item) return;
  item->DelayTime = StepStayTime(item->DelayTime, delta);
  // setText does not emit textEdited, so OnStayTyped does not run and apply the same value a
  // second time.
  stay_->setText(QString::number(item->DelayTime));
  Edited(true);
}

void CImageWordDialog::OnHeadToTail() {
  ImageWordItem* item = selectedItem();
  if (!item) return;
  item->IsLeftMove = headToTail_->isChecked() ? 1 : 0;
  // The stale check does not look at this flag, so the frames are rendered anew regardless.
  Edited(false);
}

AreaPane* MakeImageWordPane(QWidget* parent, Project& project) { return new CImageWordDialog(parent, project); }

}  // namespace orvane
