/*
 * Shows the area's word-art list as rows of a list widget and keeps the two in step: row n stands
 * for the nth item, so every command changes both. Selecting a row sends its number to the
 * preview, and most commands end by doing so again. Row changes made by code are wrapped in signal
 * blockers and followed by one explicit call, so that the preview gets one request and not
 * several. Commands that change the content also mark the project as modified.
 */
#include "editors/flash_word_pane.h"

#include <QAction>
#include <QFile>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QToolButton>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/lang.h"
#include "core/window_messages.h"
#include "editors/editor_hooks.h"
#include "editors/flash_word_edit_dialog.h"
#include "editors/list_rows.h"
#include "model/text_field.h"
#include "widgets/fit_texts.h"
#include "widgets/make_control.h"
#include "widgets/style_message_box.h"

namespace orvane {

// Both hooks are static and so shared by every pane of this class. The default editor call blocks
// until the editor closes, and Edit relies on that.
std::function<void(QDialog&)> CFlashWordDialog::runEditor = [](QDialog& editor) { editor.exec(); };
std::function<void(bool)> CFlashWordDialog::enableFrameWindow;

namespace {

constexpr char16_t kSection[] = u"IDD_FLASHWORD_DIALOG";

// The picture of a word-art item: a slanted "A" in warm colours.
QIcon WordArtIcon(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter painter(&pm);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, size);
  fill.setColorAt(0, QColor(255, 200, 40));
  fill.setColorAt(1, QColor(220, 60, 30));
  QFont f = painter.font();
  f.setBold(true);
  f.setItalic(true);
  f.setPixelSize(size);
  QPainterPath path;
  path.addText(0, 0, f, QStringLiteral("A"));
  const QRectF box = path.boundingRect();
  // Centres the glyph by its drawn outline, whose left edge is not at 0. With size 32 and an
  // outline 20 wide starting at 1, the shift is 6 - 1 = 5, which puts the outline at 6 and leaves
  // 6 pixels on both sides.
  path.translate((size - box.width()) / 2 - box.left(), (size - box.height()) / 2 - box.top());
  painter.setPen(QPen(QColor(120, 30, 10), size / 16.0));
  painter.setBrush(fill);
  painter.drawPath(path);
  return QIcon(pm);
}

// Deletes the item's frame file where it exists; a GUID that names no file
// deletes nothing.
void DeleteFrameFile(const FlashWordItem& item) {
  const QString pak = GuidFilePath(AppDir::Temp, TextOf(item.guid), u".pak");
  if (!pak.isEmpty()) QFile::remove(pak);
}

}  // namespace

CFlashWordDialog::CFlashWordDialog(QWidget* parent, Project& project)
    : AreaPane(parent, project, LangTextsOrder::FlashWordDialog, "CFlashWordDialog") {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("c1212"));
  toolBar_->setGeometry(4, 0, 330, 54);
  toolBar_->setIconSize(QSize(32, 32));
  // The pictures stand in the order of the Command values, because button i sends ID_ADD + i: the
  // third one sends 32939, ID_DELETE.
  const QIcon icons[5] = {WordArtIcon(32), style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                          style()->standardIcon(QStyle::SP_TrashIcon),
                          style()->standardIcon(QStyle::SP_DialogResetButton),
                          style()->standardIcon(QStyle::SP_BrowserReload)};
  for (int i = 0; i < 5; ++i) {
    QAction* a = toolBar_->addAction(icons[i], QString());
    a->setObjectName(QStringLiteral("c%1").arg(ID_ADD + i));
    connect(a, &QAction::triggered, this, [this, i] { OnCommand(ID_ADD + i); });
    if (QWidget* button = toolBar_->widgetForAction(a)) button->setFixedWidth(55);
  }
  list_ = MakeControl<QListWidget>(this, 1063, QRect(4, 58, 300, 160));
  list_->setIconSize(QSize(16, 16));
  up_ = MakeControl<QToolButton>(this, 1217, QRect(308, 58, 26, 26));
  up_->setArrowType(Qt::UpArrow);
  down_ = MakeControl<QToolButton>(this, 1218, QRect(308, 88, 26, 26));
  down_->setArrowType(Qt::DownArrow);

  // Connected before any row exists; LoadPane blocks the list's signals while it fills the rows.
  connect(list_, &QListWidget::currentRowChanged, this, &CFlashWordDialog::OnSelection);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnCommand(ID_EDIT); });
  connect(up_, &QToolButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QToolButton::clicked, this, [this] { Move(1); });
  LoadLangTexts();
}

void CFlashWordDialog::LoadLangTexts() {
  up_->setToolTip(LangText(u"IDD_MAIN_DIALOG", u"1016"));
  down_->setToolTip(LangText(u"IDD_MAIN_DIALOG", u"1017"));
  // Captions under the pictures fit only the two Chinese languages; the
  // others have the text as the tooltip only.
  const bool captions = g_langIndex == 1 || g_langIndex == 3;
  const QList<QAction*> actions = toolBar_->actions();
  for (int i = 0; i < 5 && i < actions.size(); ++i) {
    // Text keys run from 1003 in the same order as the buttons.
    const QString text = LangText(kSection, QString::number(1003 + i));
    actions[i]->setText(captions ? text : QString());
    actions[i]->setToolTip(text);
  }
  toolBar_->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  // A button is 55 pixels wide, or as wide as its caption needs.
  FitToolButtons(toolBar_, 55);
}

// Gives null when there is no area, when the area is of another type, or when its payload holds
// something else. Callers test for null before they touch the list.
std::list<FlashWordItem>* CFlashWordDialog::items() const {
  AreaRecord* a = area();
  return a && a->AreaType == AREA_TYPE_FLASH_WORD ? std::get_if<std::list<FlashWordItem>>(&a->Payload) : nullptr;
}

FlashWordItem* CFlashWordDialog::selectedItem() const { return SelectedRowItem(items(), list_); }

// Rebuilds the rows and selects the first. Both steps are silent, and OnSelection then asks for
// one replay.
void CFlashWordDialog::LoadPane() {
  std::list<FlashWordItem>* list = items();
  if (!list) return;
  {
    const QSignalBlocker block(list_);
    list_->clear();
    for (const FlashWordItem& item : *list) list_->addItem(new QListWidgetItem(WordArtIcon(16), item.FileName));
  }
  if (list_->count() > 0) {
    {
      const QSignalBlocker block(list_);
      list_->setCurrentRow(0);
    }
    OnSelection();
  } else {
    // With no item to play, -2 goes out in place of a row number, as it does before items are
    // deleted.
    emit previewCommand(PCMD_RERENDER_AREA, -2);
  }
}

// Sends nothing when no row is selected, so an emptied list must be reported to the preview by
// other means.
void CFlashWordDialog::OnSelection() {
  if (selectedItem()) emit previewCommand(PCMD_RERENDER_AREA, list_->currentRow());
}

void CFlashWordDialog::ApplyArea() { OnSelection(); }

void CFlashWordDialog::OnCommand(int command) {
  switch (command) {
    case ID_ADD: Add(); break;
    case ID_EDIT: Edit(); break;
    case ID_DELETE: Delete(); break;
    case ID_CLEAR: Clear(); break;
    case ID_SAME: SameLook(); break;
    default: break;
  }
}

// Appends an item with default settings and opens the editor on it at once. The item stays however
// the editor is closed, and Edit marks the project as modified.
void CFlashWordDialog::Add() {
  std::list<FlashWordItem>* list = items();
  if (!list) return;
  FlashWordItem item;
  // The number is the new length of the list: with three items present the new one is number 4.
  // Names can repeat after a deletion; the frame file goes by the guid.
  item.FileName = LangText(kSection, u"1008").arg(list->size() + 1);
  item.ShowStr = item.FileName;
  SetText(item.guid, CreateGuidString());
  SetText(item.FontProp_FontName, u"宋体");
  item.FontProp_FontSize = 12;
  item.FontProp_FontColor = 255;
  item.IsChanged = 1;
  item.DelayTime = 2;
  // The item must be in the list before its row is selected, because the selection is resolved
  // through the row number.
  list->push_back(item);
  {
    const QSignalBlocker block(list_);
    list_->addItem(new QListWidgetItem(WordArtIcon(16), item.FileName));
    list_->setCurrentRow(list_->count() - 1);
  }
  list_->setFocus();
  OnSelection();
  OnCommand(ID_EDIT);
}

void CFlashWordDialog::Edit() {
  FlashWordItem* item = selectedItem();
  if (!item) return;
  if (enableFrameWindow) enableFrameWindow(false);
  {
    // The editor works on the list's own item, whose address stays fixed in a std::list. The inner
    // block destroys the editor, and a replay still waiting in its timer, before the frame window
    // is enabled again.
    CFlashWordEditDialog editor(this, *item, [this] { ApplyArea(); });
    runEditor(editor);
  }
  if (enableFrameWindow) enableFrameWindow(true);
  // The name may have been edited, and the row holds its own copy of it.
  if (QListWidgetItem* entry = list_->currentItem()) entry->setText(item->FileName);
  OnSelection();
  emit previewCommand(PCMD_RERENDER_AREA, list_->currentRow());
  MarkModified();
}

// The preview is sent -2 before the file and the item go, so that it is not left on an item that
// no longer exists. The following OnSelection plays the row that is selected afterwards, if there
// is one.
void CFlashWordDialog::Delete() {
  std::list<FlashWordItem>* list = items();
  const int row = list_->currentRow();
  if (!list || !selectedItem()) return;
  emit previewCommand(PCMD_RERENDER_AREA, -2);
  DeleteFrameFile(*selectedItem());
  EraseRow(*list, list_, row);
  OnSelection();
  MarkModified();
}

void CFlashWordDialog::Clear() {
  std::list<FlashWordItem>* list = items();
  if (!list || list_->count() == 0) return;
  // Anything but Cancel goes ahead, and the whole list is then gone without a way back.
  if (Hooks().messageBox(LangText(kSection, u"1009"), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) return;
  emit previewCommand(PCMD_RERENDER_AREA, -2);
  for (const FlashWordItem& item : *list) DeleteFrameFile(item);
  list->clear();
  // This blocker lasts to the end of the function, so emptying the rows raises no selection
  // change.
  const QSignalBlocker block(list_);
  list_->clear();
  MarkModified();
}

// Copies font, colour, spacing, effect and speed from the selected item to the others. Name, text,
// stay time and guid remain their own, and each receiver is marked for a new recording.
void CFlashWordDialog::SameLook() {
  std::list<FlashWordItem>* list = items();
  const FlashWordItem* source = selectedItem();
  if (!list || !source) return;
  for (FlashWordItem& other : *list) {
    if (&other == source) continue;
    std::copy(std::begin(source->FontProp_FontName), std::end(source->FontProp_FontName),
              std::begin(other.FontProp_FontName));
    other.FontProp_FontSize = source->FontProp_FontSize;
    other.FontProp_FontColor = source->FontProp_FontColor;
    other.FontProp_FontBold = source->FontProp_FontBold;
    other.FontProp_FontItalic = source->FontProp_FontItalic;
    other.FontProp_FontUnderLined = source->FontProp_FontUnderLined;
    other.FontDistance = source->FontDistance;
    other.PlayStyle = source->PlayStyle;
    other.Speed = source->Speed;
    other.IsChanged = 1;
    // Marked inside the loop, so a list with only the selected item leaves the project unmodified.
    MarkModified();
  }
}

void CFlashWordDialog::Move(int delta) {
  std::list<FlashWordItem>* list = items();
  // The project is marked only when MoveRow reports that something moved.
  if (list && MoveRow(*list, list_, delta)) MarkModified();
}

AreaPane* MakeFlashWordPane(QWidget* parent, Project& project) { return new CFlashWordDialog(parent, project); }

}  // namespace orvane
