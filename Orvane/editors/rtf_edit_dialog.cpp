/*
 * Edits one text item: its RTF file at textPath_ and its layout and effect values in item_. Text
 * and format changes make the editor emit textChanged, and OnTextChanged then writes the file and
 * calls apply_. Controls for the item's own values write into item_ and, except for the name, call
 * apply_ directly without saving the text. Cursor moves run the other way, from the text to the
 * controls. loading_ and colouring_ silence both the text and the cursor handler while the code
 * itself changes the document.
 */
#include "editors/rtf_edit_dialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "Common/rtf/rtf.h"
#include "core/gui_routines.h"
#include "core/lang.h"
#include "editors/editor_hooks.h"
#include "editors/rich_text_edit.h"
#include "model/area_payloads.h"
#include "model/text_field.h"
#include "render/text_frames.h"
#include "settings/settings_controls.h"
#include "widgets/color_picker.h"
#include "widgets/control_texts.h"
#include "widgets/skin_kits.h"
#include "widgets/value_popup.h"

namespace orvane {

namespace {

// A push-like check box.
QPushButton* PushBox(QWidget* parent, int id, const QRect& r, const QString& text) {
  auto* b = MakeControl<QPushButton>(parent, id, r);
  b->setCheckable(true);
  b->setText(text);
  return b;
}

// Line spacing in twentieths of a line above single spacing, from a block's
// proportional line height (5 percent a twentieth).
int LineSpacingOf(const QTextBlockFormat& f) {
  // The inverse of the formula in OnValueChanged: a height of 150 percent gives 150 / 5 - 20 = 10,
  // and 100 percent gives 0. Smaller heights also show as 0, as do other height types.
  if (f.lineHeightType() != QTextBlockFormat::ProportionalHeight) return 0;
  return std::max(0, qRound(f.lineHeight() / 5) - 20);
}

}  // namespace

// Builds the controls, fills them from item_ and the file, and only then connects them, so filling
// them does not write back into the item. width and height are the content size that the text is
// wrapped to; they are raised to at least 1. apply may be empty. colorType decides which effect
// controls are visible.
CRtfEditDialog::CRtfEditDialog(QWidget* parent, const QString& textPath, ImageWordItem& item, int width, int height,
                               std::function<void()> apply, int colorType)
    : QDialog(parent),
      textPath_(textPath),
      item_(item),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      apply_(std::move(apply)),
      colorType_(colorType) {
  setObjectName(QStringLiteral("CRtfEditDialog"));
  resize(760, 520);
  // Stays set until the controls are filled and connected. Meanwhile OnTextChanged saves nothing
  // and OnSelectionChanged shows nothing.
  loading_ = true;

  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("c221"));
  toolBar_->setGeometry(0, 0, 760, 56);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolBar_->setIconSize(QSize(32, 32));
  static const QStyle::StandardPixmap kIcons[9] = {
      QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton, QStyle::SP_DriveFDIcon,
      QStyle::SP_FileDialogContentsView, QStyle::SP_DialogDiscardButton, QStyle::SP_DialogApplyButton,
      QStyle::SP_TrashIcon, QStyle::SP_FileDialogListView, QStyle::SP_ArrowBack};
  // The commands have consecutive ids from ID_OPEN. kIcons here and kCaptions in LoadLangTexts
  // follow the same order, so a new command has to go into both at the same place.
  for (int i = 0; i < 9; ++i) {
    QAction* a = toolBar_->addAction(style()->standardIcon(kIcons[i]), QString());
    a->setObjectName(QStringLiteral("c%1").arg(ID_OPEN + i));
    connect(a, &QAction::triggered, this, [this, i] { OnCommand(ID_OPEN + i); });
  }

  const int y1 = 60, y2 = 92;
  labels_[0] = MakeControl<QLabel>(this, 1322, QRect(6, y1, 40, 26));
  font_ = MakeFontGroup(this, 1050, 1051, 1157, 1158, 1159);
  font_.face->setGeometry(46, y1, 160, 26);
  font_.face->view()->setMinimumWidth(180);
  font_.size->setGeometry(210, y1, 56, 26);
  for (int s : {26, 100}) font_.size->addItem(QString::number(s));
  font_.bold->setGeometry(270, y1, 26, 26);
  font_.italic->setGeometry(298, y1, 26, 26);
  font_.underline->setGeometry(326, y1, 26, 26);
  align_[0] = PushBox(this, 1160, QRect(358, y1, 44, 26), QStringLiteral("|<"));
  align_[1] = PushBox(this, 1161, QRect(404, y1, 44, 26), QStringLiteral("||"));
  align_[2] = PushBox(this, 1162, QRect(450, y1, 44, 26), QStringLiteral(">|"));
  vertical_ = PushBox(this, 1163, QRect(496, y1, 44, 26), QStringLiteral("="));
  rotate_ = PushBox(this, 1164, QRect(542, y1, 44, 26), QStringLiteral("R"));
  mongolian_ = MakeControl<QCheckBox>(this, 1096, QRect(590, y1, 100, 26));
  mongolian_->setText(QStringLiteral(u"蒙文排版"));
  textColour_ = MakeControl<CColorPicker>(this, 1177, QRect(6, y2, 40, 26));
  backColour_ = MakeControl<CColorPicker>(this, 1178, QRect(50, y2, 40, 26));
  zoomUp_ = MakeStepButton(this, 1445, QRect(96, y2, 26, 26), Qt::UpArrow);
  zoomDown_ = MakeStepButton(this, 1447, QRect(124, y2, 26, 26), Qt::DownArrow);
  zoomText_ = MakeControl<QLabel>(this, 1446, QRect(152, y2, 30, 26));
  offsetUp_ = MakeStepButton(this, 1448, QRect(184, y2, 26, 26), Qt::UpArrow);
  offsetDown_ = MakeStepButton(this, 1450, QRect(212, y2, 26, 26), Qt::DownArrow);
  offsetText_ = MakeControl<QLabel>(this, 1449, QRect(240, y2, 30, 26));
  charSpacing_ = MakeControl<QPushButton>(this, 1452, QRect(272, y2, 36, 26));
  lineSpacing_ = MakeControl<QPushButton>(this, 1454, QRect(310, y2, 36, 26));
  random_ = MakeControl<QPushButton>(this, 1451, QRect(348, y2, 30, 26));
  random_->setText(QStringLiteral("*"));
  labels_[2] = MakeControl<QLabel>(this, 1594, QRect(384, y2, 70, 26));
  labels_[2]->setMinimumWidth(70);
  fontEffects_ = MakeControl<QComboBox>(this, 1595, QRect(454, y2, 150, 26));
  fontEffects_->view()->setMinimumWidth(180);
  effectColour_ = MakeControl<CColorPicker>(this, 1596, QRect(608, y2, 40, 26));
  labels_[3] = MakeControl<QLabel>(this, 1597, QRect(330, 124, 110, 26));
  colourEffects_ = MakeControl<QComboBox>(this, 1598, QRect(440, 124, 150, 26));
  colourEffects_->view()->setMinimumWidth(180);
  labels_[1] = MakeControl<QLabel>(this, 1325, QRect(6, 124, 50, 26));
  name_ = MakeControl<QLineEdit>(this, 1005, QRect(58, 124, 260, 26));
  // The same limit as the left(32) applied when the item's name is shown below.
  name_->setMaxLength(32);
  edit_ = MakeControl<QTextEdit>(this, 1175, QRect(6, 156, 748, 358));
  // Replaces Qt's standard context menu with the one from RtfEditMenu, which is built anew for
  // each request.
  edit_->setContextMenuPolicy(Qt::CustomContextMenu);

  // The editor's default format, and its background black until the item's.
  QTextCharFormat start;
  start.setFontFamilies({g_langIndex == 1 ? QStringLiteral(u"宋体") : QStringLiteral("Arial")});
  start.setFontPointSize(12);
  start.setForeground(QColor(255, 0, 0));
  // Gives text typed into an empty document a face, size and colour to start with.
  edit_->setCurrentCharFormat(start);
  SetEditBackground(edit_, 0);

  mongolian_->setVisible(g_langIndex == 1);
  rotate_->setChecked(item_.RotateValue == 1);
  mongolian_->setChecked(item_.IsMengWen != 0);
  // Mongolian layout locks the rotate button but leaves RotateValue as it is, so the rotation is
  // still there when the box is cleared.
  rotate_->setEnabled(item_.IsMengWen == 0);
  rotate_->setVisible(item_.AddType == ADD_TYPE_RICH_TEXT);
  SetLayoutWidth();
  // A text that cannot be read, such as that of an item without a file yet, leaves an empty
  // editor.
  if (!LoadRichEditRtf(*edit_->document(), textPath_)) edit_->clear();
  font_.face->setCurrentText(start.fontFamilies().toStringList().value(0));
  font_.size->setCurrentText(QStringLiteral("12"));
  name_->setText(TextOf(item_.FileName).left(32));
  backColour_->SetColor(static_cast<common::ColorRef>(item_.BackColor), true);
  SetEditBackground(edit_, static_cast<common::ColorRef>(item_.BackColor));
  // Fills the two effect lists, so it has to run before their entries are selected below.
  LoadLangTexts();
  SelectListIndex(fontEffects_, item_.WordEffect);
  effectColour_->SetColor(static_cast<common::ColorRef>(item_.WordEffectColor), true);
  SelectListIndex(colourEffects_, item_.ColorEffect);
  vertical_->setChecked(item_.IsVertical != 0);
  zoomText_->setText(QString::number(item_.ZoomValue));
  offsetText_->setText(QString::number(item_.OffsetValue));
  charSpacing_->setText(QStringLiteral("0"));
  lineSpacing_->setText(QStringLiteral("0"));
  // Type 1 shows the font effects and the random button, types 2 and 3 add the colour effects, a
  // type above 3 shows only the random button, and 0 shows none of them.
  const bool some = colorType_ >= 1 && colorType_ <= 3, all = colorType_ == 2 || colorType_ == 3;
  for (QWidget* w : {static_cast<QWidget*>(labels_[2]), static_cast<QWidget*>(fontEffects_),
                     static_cast<QWidget*>(effectColour_)})
    w->setVisible(some);
  labels_[3]->setVisible(all);
  colourEffects_->setVisible(all);
  random_->setVisible(colorType_ >= 1);
  // The same red as the start format above, written as a ColorRef with red in the low byte.
  textColour_->SetColor(0x0000FF, true);

  connect(edit_, &QTextEdit::textChanged, this, &CRtfEditDialog::OnTextChanged);
  connect(edit_, &QTextEdit::cursorPositionChanged, this, &CRtfEditDialog::OnSelectionChanged);
  connect(edit_, &QTextEdit::customContextMenuRequested, this,
          [this](const QPoint& at) { RtfEditMenu(edit_)->exec(edit_->viewport()->mapToGlobal(at)); });
  // activated fires only when the operator picks an entry, so showing the selection's face or size
  // does not apply it again.
  connect(font_.face, &QComboBox::activated, this,
          [this](int i) { i >= 0 ? ApplyFace(edit_, font_.face->itemText(i)) : void(); });
  connect(font_.size, &QComboBox::activated, this,
          [this](int i) { i >= 0 ? ApplyPointSize(edit_, font_.size->itemText(i).toInt()) : void(); });
  // Covers sizes typed by hand; picked ones come through activated above.
  connect(font_.size, &QComboBox::editTextChanged, this, &CRtfEditDialog::OnSizeTyped);
  connect(font_.bold, &QAbstractButton::clicked, this, [this] { ToggleCharStyle(edit_, 1); });
  connect(font_.italic, &QAbstractButton::clicked, this, [this] { ToggleCharStyle(edit_, 2); });
  connect(font_.underline, &QAbstractButton::clicked, this, [this] { ToggleCharStyle(edit_, 4); });
  connect(align_[0], &QPushButton::clicked, this, [this] { OnAlign(Qt::AlignLeft); });
  connect(align_[1], &QPushButton::clicked, this, [this] { OnAlign(Qt::AlignHCenter); });
  connect(align_[2], &QPushButton::clicked, this, [this] { OnAlign(Qt::AlignRight); });
  connect(textColour_, &CColorPicker::colorCommand, this, [this] { ApplyTextColour(edit_, textColour_->m_crColor); });
  connect(vertical_, &QPushButton::clicked, this, [this] {
    item_.IsVertical = vertical_->isChecked() ? 1 : 0;
    ItemChanged();
  });
  // Rotation swaps the side the text wraps to, so the layout width is set anew before the item is
  // applied.
  connect(rotate_, &QPushButton::clicked, this, [this] {
    item_.RotateValue = rotate_->isChecked() ? 1 : 0;
    SetLayoutWidth();
    ItemChanged();
  });
  connect(mongolian_, &QCheckBox::clicked, this, [this] {
    item_.IsMengWen = mongolian_->isChecked() ? 1 : 0;
    rotate_->setEnabled(item_.IsMengWen == 0);
    SetLayoutWidth();
    ItemChanged();
  });
  connect(backColour_, &CColorPicker::colorCommand, this, [this] {
    SetEditBackground(edit_, backColour_->m_crColor);
    item_.BackColor = static_cast<int32_t>(backColour_->m_crColor);
    ItemChanged();
  });
  // Shared by the four zoom and offset buttons: changes the item's field, shows the result and
  // applies it. Each connection keeps its own copy, because this local is gone once the
  // constructor returns.
  const auto step = [this](int32_t& field, QLabel* text, int delta) {
    field += delta;
    text->setText(QString::number(field));
    ItemChanged();
  };
  connect(zoomUp_, &QToolButton::clicked, this, [this, step] { step(item_.ZoomValue, zoomText_, 1); });
  connect(zoomDown_, &QToolButton::clicked, this, [this, step] { step(item_.ZoomValue, zoomText_, -1); });
  connect(offsetUp_, &QToolButton::clicked, this, [this, step] { step(item_.OffsetValue, offsetText_, 1); });
  connect(offsetDown_, &QToolButton::clicked, this, [this, step] { step(item_.OffsetValue, offsetText_, -1); });
  connect(charSpacing_, &QPushButton::clicked, this, [this] { OnSpacingButton(charSpacing_, 0); });
  connect(lineSpacing_, &QPushButton::clicked, this, [this] { OnSpacingButton(lineSpacing_, 1); });
  connect(random_, &QPushButton::clicked, this, &CRtfEditDialog::OnRandom);
  // An index of -1 is stored as 0, the first entry.
  connect(fontEffects_, &QComboBox::activated, this, [this](int i) {
    item_.WordEffect = std::max(0, i);
    ItemChanged();
  });
  connect(effectColour_, &CColorPicker::colorCommand, this, [this] {
    item_.WordEffectColor = static_cast<int32_t>(effectColour_->m_crColor);
    ItemChanged();
  });
  connect(colourEffects_, &QComboBox::activated, this, [this](int i) {
    item_.ColorEffect = std::max(0, i);
    ItemChanged();
  });
  // The name goes straight into the item without ItemChanged, so typing it does not call apply_.
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { SetText(item_.FileName, text); });
  edit_->setFocus();
  loading_ = false;
  // Opening renders the item at once, as the shown colours did before.
  ItemChanged();
}

// Sets the texts of the current language. It refills the effect lists too, and the fill functions
// keep the chosen entries, so it can run again on a filled dialog.
void CRtfEditDialog::LoadLangTexts() {
  setWindowTitle(LangText(u"IDD_RTFEDIT_DIALOG", u"1000"));
  SetDlgItemLangText(labels_[0], u"IDD_RTFEDIT_DIALOG", u"1001");
  SetDlgItemLangText(labels_[1], u"IDD_RTFEDIT_DIALOG", u"1003");
  SetDlgItemLangText(labels_[2], u"PUBLIC", u"4000");
  SetDlgItemLangText(labels_[3], u"PUBLIC", u"4001");
  const std::pair<QWidget*, const char16_t*> tips[] = {
      {font_.bold, u"1005"},   {font_.italic, u"1006"},  {font_.underline, u"1007"}, {textColour_, u"1008"},
      {backColour_, u"1009"},  {align_[0], u"1010"},     {align_[2], u"1011"},       {align_[1], u"1012"},
      {vertical_, u"1013"},    {zoomUp_, u"1014"},       {zoomDown_, u"1015"},       {offsetUp_, u"1016"},
      {offsetDown_, u"1017"},  {charSpacing_, u"1004"},  {lineSpacing_, u"1002"}};
  for (const auto& [w, key] : tips) w->setToolTip(LangText(u"IDD_RTFEDIT_DIALOG", key));
  random_->setToolTip(LangText(u"NEW", u"1037"));
  static const char16_t* kCaptions[9] = {u"1018", u"1019", u"1020", u"1021", u"1022",
                                         u"1023", u"1024", u"1025", u"1026"};
  const QList<QAction*> actions = toolBar_->actions();
  for (int i = 0; i < 9 && i < actions.size(); ++i) {
    actions[i]->setText(LangText(u"IDD_RTFEDIT_DIALOG", kCaptions[i]));
    actions[i]->setToolTip(actions[i]->text().left(79));
  }
  FillFontEffectList(fontEffects_, false);
  FillColourEffectList(colourEffects_);
}

void CRtfEditDialog::SetLayoutWidth() {
  // The editor wraps where the renderer does: Mongolian and rotated text are
  // laid out across the content height.
  const bool across = item_.IsMengWen != 0 || item_.RotateValue == 1;
  edit_->setLineWrapMode(QTextEdit::FixedPixelWidth);
  // Content of 128 x 32 wraps at 132 for plain text and at 36 for rotated or Mongolian text. This
  // has to be repeated whenever either flag changes.
  edit_->setLineWrapColumnOrWidth((across ? height_ : width_) + 4);
}

void CRtfEditDialog::ItemChanged() {
  if (apply_) apply_();
}

// Runs for typing and for formatting alike. The file is written first, so that apply_ finds the
// new text on disk.
void CRtfEditDialog::OnTextChanged() {
  if (loading_ || colouring_) return;
  SaveTextFile(edit_, textPath_, saveReported_);
  ItemChanged();
}

// Keeps just one of the three buttons pressed. Other alignments, such as justified, leave the
// buttons as they were.
void CRtfEditDialog::ShowAlignment(Qt::Alignment align) {
  const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
  if (h != Qt::AlignLeft && h != Qt::AlignHCenter && h != Qt::AlignRight) return;
  align_[0]->setChecked(h == Qt::AlignLeft);
  align_[1]->setChecked(h == Qt::AlignHCenter);
  align_[2]->setChecked(h == Qt::AlignRight);
}

// Shows the format at the cursor after it moves. The values shown also serve as input:
// OnSpacingButton starts its popup from the number on the button.
void CRtfEditDialog::OnSelectionChanged() {
  if (loading_ || colouring_) return;
  // The controls show the selection's format; showing a colour never applies it.
  const QTextCursor c = edit_->textCursor();
  ShowCharFormat(font_, textColour_, charSpacing_, c.charFormat());
  ShowAlignment(c.blockFormat().alignment());
  lineSpacing_->setText(QString::number(LineSpacingOf(c.blockFormat())));
}

void CRtfEditDialog::OnAlign(Qt::Alignment align) {
  QTextBlockFormat f;
  f.setAlignment(align);
  // Only the alignment is set in f, so the paragraphs touched by the selection keep their line
  // spacing.
  edit_->textCursor().mergeBlockFormat(f);
  // A click on a checkable button toggles it, so clicking the pressed one would release it; this
  // presses it again.
  ShowAlignment(align);
}

// Text that is not a number converts to 0 and is ignored. A size found in the list is left to the
// activated handler.
void CRtfEditDialog::OnSizeTyped(const QString& text) {
  const int points = text.toInt();
  if (points > 0 && font_.size->findText(text) < 0) ApplyPointSize(edit_, points);
}

// mode is 0 for character and 1 for line spacing. It travels through the popup and comes back in
// OnValueChanged, which tells the two apart by it. The popup opens at the button's lower left
// corner.
void CRtfEditDialog::OnSpacingButton(QPushButton* button, int mode) {
  auto* popup = new CValueDialog();
  connect(popup, &CValueDialog::valueChanged, this, &CRtfEditDialog::OnValueChanged);
  const QPoint at = button->mapToGlobal(button->rect().bottomLeft());
  popup->ShowPopup(this, mode, button->text().toInt(), at.x(), at.y());
}

void CRtfEditDialog::OnValueChanged(int value, int mode) {
  if (mode == 0) {
    charSpacing_->setText(QString::number(value));
    // The value is in points and ApplySpacing takes twips: 3 becomes 60.
    ApplySpacing(edit_, value * 20);
    return;
  }
  lineSpacing_->setText(QString::number(value));
  QTextBlockFormat f;
  // A value of 10 gives (10 + 20) * 5 = 150 percent, and 0 gives single spacing at 100.
  // LineSpacingOf must be changed along with this formula.
  f.setLineHeight((value + 20) * 5, QTextBlockFormat::ProportionalHeight);
  edit_->textCursor().mergeBlockFormat(f);
}

// Keeps the handlers quiet during the colouring and then saves and applies once. colouring_ has to
// be cleared before the call, or OnTextChanged would return at once.
void CRtfEditDialog::OnRandom() {
  colouring_ = true;
  ApplyRandomColors(colorType_, edit_);
  colouring_ = false;
  OnTextChanged();
}

// Commands that change the text need no save of their own, since textChanged brings them to
// OnTextChanged. Save writes the file only and does not call apply_.
void CRtfEditDialog::OnCommand(int command) {
  switch (command) {
    case ID_OPEN: Open(); break;
    case ID_SAVE: SaveTextFile(edit_, textPath_, saveReported_); break;
    case ID_SAVE_AS: SaveAs(); break;
    case ID_COPY: edit_->copy(); break;
    case ID_CUT: edit_->cut(); break;
    case ID_PASTE: edit_->paste(); break;
    case ID_DELETE: edit_->textCursor().removeSelectedText(); break;
    case ID_SELECT_ALL: edit_->selectAll(); break;
    case ID_UNDO: edit_->undo(); break;
    default: break;
  }
}

// Brings another file's content into this document. textPath_ stays the same, so later saves still
// go to the item's own file and not to the one opened.
void CRtfEditDialog::Open() {
  const QString path = Hooks().openFileName(
      this, QStringLiteral(u"All File(*.rtf;*.txt) (*.txt *.rtf);;Rich Text Format(*.rtf) (*.rtf);;文本文档(*.txt) (*.txt)"));
  if (path.isEmpty()) return;
  // Files of other kinds, unreadable files and very large ones load nothing.
  const MediaKind kind = GetMediaKind(path);
  if ((kind != MEDIA_RTF && kind != MEDIA_TEXT) || QFileInfo(path).size() > kMaxOpenBytes) return;
  if (kind == MEDIA_RTF) {
    LoadRichEditRtf(*edit_->document(), path);
    return;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = f.read(kMaxOpenBytes + 1);
  const std::vector<uint8_t> data(bytes.begin(), bytes.end());
  const QString text = QString::fromStdU16String(DecodePlainText(data));
  // The new text takes the format found at the start of the old one.
  QTextCursor start(edit_->document());
  // A cursor reports the format of the character before it, so it has to stand after the first
  // character to give that character's format.
  start.movePosition(QTextCursor::NextCharacter);
  // An empty document has no first character, so the typing format is used. Either is read before
  // the old text is replaced.
  const QTextCharFormat format = edit_->document()->isEmpty() ? edit_->currentCharFormat() : start.charFormat();
  QTextCursor all(edit_->document());
  all.select(QTextCursor::Document);
  all.insertText(text, format);
}

// Writes a copy; the dialog goes on working with textPath_. The local flag lets a failure here be
// reported each time, even after an automatic save has already reported one.
void CRtfEditDialog::SaveAs() {
  QString path = Hooks().saveFileName(this, QStringLiteral("Rich Text Format(*.rtf) (*.rtf)"));
  if (path.isEmpty()) return;
  if (!path.endsWith(QStringLiteral(".rtf"))) path += QStringLiteral(".rtf");
  bool reported = false;
  SaveTextFile(edit_, path, reported);
}

// Qt also calls this for Escape and for closing the window. The text is saved here as well, so
// leaving the dialog does not discard edits, and changes already applied to the item stay.
void CRtfEditDialog::reject() {
  SaveTextFile(edit_, textPath_, saveReported_);
  QDialog::reject();
}

}  // namespace orvane
