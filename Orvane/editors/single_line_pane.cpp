/*
 * Edits one single-line text area, with its rich text held in a file and its play settings in the
 * area's record. LoadPane fills the editor and controls from both. After that, control handlers
 * write to the record and end in Edited, while changes to the text or its formatting reach
 * OnTextChanged, which saves the file first; both ways then render through ApplyArea and mark the
 * project modified. The handlers look the record up again on each call and do nothing without one.
 * Two flags, loading_ and colouring_, silence the editor's signals while code rather than the user
 * changes the document.
 */
#include "editors/single_line_pane.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QToolButton>
#include <optional>

#include "Common/rtf/rtf.h"
#include "core/app_paths.h"
#include "core/window_messages.h"
#include "editors/rich_text_edit.h"
#include "model/text_field.h"
#include "render/frame_refresh.h"
#include "render/text_frames.h"
#include "settings/settings_controls.h"
#include "widgets/color_picker.h"
#include "widgets/control_texts.h"
#include "widgets/skin_kits.h"
#include "widgets/value_popup.h"

namespace orvane {

// Start values are set before the signals are connected, so filling the controls here runs no
// handler. LoadLangTexts comes last because it needs every control to exist.
CSingleLineDialog::CSingleLineDialog(QWidget* parent, Project& project)
    : AreaPane(parent, project, LangTextsOrder::SingleLineDialog, "CSingleLineDialog") {
  labels_[0] = MakeControl<QLabel>(this, 1529, QRect(4, 4, 40, 24));
  font_ = MakeFontGroup(this, 1195, 1196, 1103, 1097, 1098);
  font_.face->setGeometry(44, 4, 150, 24);
  font_.face->view()->setMinimumWidth(180);
  font_.size->setGeometry(198, 4, 54, 24);
  // These two sizes join the list that MakeFontGroup set up. OnSizeTyped looks in the same list to
  // tell a typed size from a listed one.
  for (int s : {26, 100}) font_.size->addItem(QString::number(s));
  font_.bold->setGeometry(256, 4, 24, 24);
  font_.italic->setGeometry(282, 4, 24, 24);
  font_.underline->setGeometry(308, 4, 24, 24);
  textColour_ = MakeControl<CColorPicker>(this, 1104, QRect(338, 4, 36, 24));
  backColour_ = MakeControl<CColorPicker>(this, 1105, QRect(378, 4, 36, 24));
  spacing_ = MakeControl<QPushButton>(this, 1445, QRect(418, 4, 36, 24));
  random_ = MakeControl<QPushButton>(this, 1615, QRect(458, 4, 30, 24));
  random_->setText(QStringLiteral("*"));

  edit_ = MakeControl<QTextEdit>(this, 1102, QRect(4, 32, 510, 78));
  // Without wrapping, a long paragraph stays on one line and scrolls sideways, as suits a
  // single-line area.
  edit_->setLineWrapMode(QTextEdit::NoWrap);
  edit_->setAcceptRichText(true);
  edit_->setContextMenuPolicy(Qt::CustomContextMenu);
  SetEditBackground(edit_, 0);

  zoomUp_ = MakeStepButton(this, 1440, QRect(4, 116, 24, 24), Qt::UpArrow);
  zoomDown_ = MakeStepButton(this, 1441, QRect(30, 116, 24, 24), Qt::DownArrow);
  zoomText_ = MakeControl<QLabel>(this, 1443, QRect(58, 116, 36, 24));
  offsetUp_ = MakeStepButton(this, 1003, QRect(100, 116, 24, 24), Qt::UpArrow);
  offsetDown_ = MakeStepButton(this, 1442, QRect(126, 116, 24, 24), Qt::DownArrow);
  offsetText_ = MakeControl<QLabel>(this, 1444, QRect(154, 116, 36, 24));
  labels_[4] = MakeControl<QLabel>(this, 1533, QRect(200, 116, 80, 24));
  fontEffects_ = MakeControl<QComboBox>(this, 1201, QRect(282, 116, 150, 24));
  fontEffects_->view()->setMinimumWidth(180);
  effectColour_ = MakeControl<CColorPicker>(this, 1593, QRect(436, 116, 36, 24));

  labels_[1] = MakeControl<QLabel>(this, 1530, QRect(4, 148, 60, 24));
  effects_ = MakeControl<QComboBox>(this, 1197, QRect(66, 148, 180, 24));
  effects_->view()->setMinimumWidth(200);
  labels_[2] = MakeControl<QLabel>(this, 1531, QRect(256, 148, 60, 24));
  speeds_ = MakeControl<QComboBox>(this, 1198, QRect(318, 148, 110, 24));

  labels_[3] = MakeControl<QLabel>(this, 1532, QRect(4, 180, 110, 24));
  stay_ = MakeNumberEdit(this, 1199, 3);
  stay_->setGeometry(116, 180, 44, 24);
  stayArrows_ = UpDown(this, 1200, QRect(160, 180, 16, 24), [this](int d) { OnStayArrow(d); });
  stayRange_ = new QLabel(QStringLiteral("(1-255)"), this);
  stayRange_->setGeometry(180, 180, 56, 24);
  headToTail_ = MakeControl<QCheckBox>(this, 1096, QRect(240, 180, 110, 24));
  // The label covers x 256 to 336, inside the 240 to 350 of headToTail_ on the same row, so
  // showing it would overlap that box.
  labels_[5] = MakeControl<QLabel>(this, 1534, QRect(256, 180, 80, 24));
  labels_[5]->hide();  // the colour-effect list goes without its label
  colourEffects_ = MakeControl<QComboBox>(this, 1202, QRect(356, 180, 150, 24));
  colourEffects_->view()->setMinimumWidth(180);

  // A ColorRef keeps red in its low byte, so 0x0000FF is the same red as the QColor(255, 0, 0) of
  // the start format below.
  textColour_->SetColor(0x0000FF, true);
  font_.face->setCurrentText(g_langIndex == 1 ? QStringLiteral(u"宋体") : QStringLiteral("Arial"));
  font_.size->setCurrentText(QStringLiteral("12"));
  QTextCharFormat start;
  start.setFontFamilies({font_.face->currentText()});
  start.setFontPointSize(12);
  start.setForeground(QColor(255, 0, 0));
  edit_->setCurrentCharFormat(start);

  // Qt emits textChanged for applied formatting as well as for typing. That is why the face, size,
  // style, colour and spacing handlers only change the document and leave saving and rendering to
  // OnTextChanged.
  connect(edit_, &QTextEdit::textChanged, this, &CSingleLineDialog::OnTextChanged);
  connect(edit_, &QTextEdit::cursorPositionChanged, this, &CSingleLineDialog::OnSelectionChanged);
  connect(edit_, &QTextEdit::customContextMenuRequested, this,
          [this](const QPoint& at) { RtfEditMenu(edit_)->exec(edit_->viewport()->mapToGlobal(at)); });
  // activated, clicked and textEdited fire for user actions only, not for setText, setChecked or a
  // selection made by code. ShowValues relies on this to fill the controls without writing back to
  // the record.
  connect(font_.face, &QComboBox::activated, this, &CSingleLineDialog::OnFace);
  connect(font_.size, &QComboBox::activated, this, &CSingleLineDialog::OnSizeChosen);
  connect(font_.size, &QComboBox::editTextChanged, this, &CSingleLineDialog::OnSizeTyped);
  // The last argument is a style bit: 1 bold, 2 italic, 4 underline.
  connect(font_.bold, &QAbstractButton::clicked, this, [this] { ToggleCharStyle(edit_, 1); });
  connect(font_.italic, &QAbstractButton::clicked, this, [this] { ToggleCharStyle(edit_, 2); });
  connect(font_.underline, &QAbstractButton::clicked, this, [this] { ToggleCharStyle(edit_, 4); });
  connect(textColour_, &CColorPicker::colorCommand, this, &CSingleLineDialog::OnTextColour);
  connect(backColour_, &CColorPicker::colorCommand, this, &CSingleLineDialog::OnBackColour);
  connect(effectColour_, &CColorPicker::colorCommand, this, &CSingleLineDialog::OnEffectColour);
  connect(spacing_, &QPushButton::clicked, this, &CSingleLineDialog::OnSpacingButton);
  connect(random_, &QPushButton::clicked, this, &CSingleLineDialog::OnRandom);
  connect(zoomUp_, &QToolButton::clicked, this, [this] { OnZoom(1); });
  connect(zoomDown_, &QToolButton::clicked, this, [this] { OnZoom(-1); });
  connect(offsetUp_, &QToolButton::clicked, this, [this] { OnOffset(1); });
  connect(offsetDown_, &QToolButton::clicked, this, [this] { OnOffset(-1); });
  connect(effects_, &QComboBox::activated, this, &CSingleLineDialog::OnEffect);
  connect(speeds_, &QComboBox::activated, this, &CSingleLineDialog::OnSpeed);
  connect(stay_, &QLineEdit::textEdited, this, &CSingleLineDialog::OnStayTyped);
  connect(headToTail_, &QCheckBox::clicked, this, &CSingleLineDialog::OnHeadToTail);
  connect(fontEffects_, &QComboBox::activated, this, &CSingleLineDialog::OnFontEffect);
  connect(colourEffects_, &QComboBox::activated, this, &CSingleLineDialog::OnColourEffect);
  LoadLangTexts();
}

// Returns null when there is no area, when it is of another type, or when its payload holds
// another alternative. The pointer leads into the area's own payload, so use it at once and don't
// keep it.
SingleLineRecord* CSingleLineDialog::record() const {
  AreaRecord* a = area();
  return a && a->AreaType == AREA_TYPE_SINGLE_LINE ? std::get_if<SingleLineRecord>(&a->Payload) : nullptr;
}

QString CSingleLineDialog::textPath() const {
  const SingleLineRecord* r = record();
  return r ? GuidFilePath(AppDir::UserData, TextOf(r->guid), u".rtf") : QString();
}

// The lists are filled anew here, so ShowValues has to run last to select the record's entries
// again. With no record, as can be the case during construction, it leaves them alone.
void CSingleLineDialog::LoadLangTexts() {
  SetDlgItemLangText(labels_[0], u"IDD_RTFEDIT_DIALOG", u"1001");
  SetDlgItemLangText(labels_[1], u"IDD_IMAGEWORD_DIALOG", u"1000");
  SetDlgItemLangText(labels_[2], u"IDD_IMAGEWORD_DIALOG", u"1001");
  SetDlgItemLangText(labels_[3], u"IDD_IMAGEWORD_DIALOG", u"1002");
  SetDlgItemLangText(headToTail_, u"IDD_IMAGEWORD_DIALOG", u"1012");
  SetDlgItemLangText(labels_[4], u"PUBLIC", u"4000");
  SetDlgItemLangText(labels_[5], u"PUBLIC", u"4001");
  const std::pair<QWidget*, QString> tips[] = {
      {font_.bold, LangText(u"IDD_RTFEDIT_DIALOG", u"1005")},   {font_.italic, LangText(u"IDD_RTFEDIT_DIALOG", u"1006")},
      {font_.underline, LangText(u"IDD_RTFEDIT_DIALOG", u"1007")}, {textColour_, LangText(u"IDD_RTFEDIT_DIALOG", u"1008")},
      {backColour_, LangText(u"IDD_RTFEDIT_DIALOG", u"1009")},  {zoomUp_, LangText(u"IDD_RTFEDIT_DIALOG", u"1014")},
      {zoomDown_, LangText(u"IDD_RTFEDIT_DIALOG", u"1015")},    {offsetUp_, LangText(u"IDD_RTFEDIT_DIALOG", u"1016")},
      {offsetDown_, LangText(u"IDD_RTFEDIT_DIALOG", u"1017")},  {random_, LangText(u"NEW", u"1037")},
      {spacing_, LangText(u"IDD_RTFEDIT_DIALOG", u"1004")}};
  for (const auto& [w, tip] : tips) w->setToolTip(tip);
  FillSpeedList(speeds_);
  FillEffectList(effects_);
  FillFontEffectList(fontEffects_, true);
  FillColourEffectList(colourEffects_);
  ShowValues();
}

// Takes the index in the effect list. Hiding the box or disabling the stay time doesn't clear
// IsLeftMove or DelayTime; the record keeps them for when a fitting effect is chosen again.
void CSingleLineDialog::VisibilityRules(int effect) {
  headToTail_->setVisible(effect == 6 || effect == 7);
  stay_->setEnabled(!IsContinuousEffect(effect));
  stayArrows_->setEnabled(!IsContinuousEffect(effect));
}

// LedColor 1 shows the font-effect controls and the random button but not the colour-effect list;
// 2 and 3 show both. Other values, and an area with no owner screen (taken as 0), hide them all.
// The record's effects are not changed.
void CSingleLineDialog::ColourTypeRules() {
  const AreaRecord* a = area();
  const int type = a && a->OwnerScreen ? a->OwnerScreen->LedColor : 0;
  const bool some = type >= 1 && type <= 3, all = type == 2 || type == 3;
  for (QWidget* w : {static_cast<QWidget*>(labels_[4]), static_cast<QWidget*>(fontEffects_),
                     static_cast<QWidget*>(effectColour_), static_cast<QWidget*>(random_)})
    w->setVisible(some);
  colourEffects_->setVisible(all);
}

void CSingleLineDialog::ShowValues() {
  const SingleLineRecord* r = record();
  if (!r) return;
  SelectListIndex(effects_, r->InStyle);
  SelectListIndex(speeds_, r->InSpeed);
  stay_->setText(QString::number(r->DelayTime));
  headToTail_->setChecked(r->IsLeftMove != 0);
  SelectListIndex(fontEffects_, r->WordEffect);
  SelectListIndex(colourEffects_, r->ColorEffect);
  zoomText_->setText(QString::number(r->ZoomValue));
  offsetText_->setText(QString::number(r->OffsetValue));
  backColour_->SetColor(static_cast<common::ColorRef>(r->BackColor), true);
  effectColour_->SetColor(static_cast<common::ColorRef>(r->WordEffectColor), true);
  VisibilityRules(r->InStyle);
  ColourTypeRules();
}

void CSingleLineDialog::LoadPane() {
  SingleLineRecord* r = record();
  if (!r) return;
  // Loading the document emits textChanged and cursorPositionChanged. Without the flag, merely
  // showing an area would save its text again and mark the project modified.
  loading_ = true;
  saveReported_ = false;
  SetEditBackground(edit_, static_cast<common::ColorRef>(r->BackColor));
  spacing_->setText(QStringLiteral("0"));
  // A missing or unreadable text file shows an empty text; the first edit
  // writes the file.
  if (!LoadRichEditRtf(*edit_->document(), textPath())) edit_->clear();
  ShowValues();
  loading_ = false;
  // Renders only stale frames and, unlike Edited, doesn't mark the project modified, since nothing
  // was edited.
  ApplyArea(true);
}

void CSingleLineDialog::ApplyArea(bool onlyWhenStale) {
  AreaRecord* a = area();
  // A record implies an area, so this one check also covers the use of a below.
  if (!record()) return;
  // The blanking command (-2) must precede the rendering and the replay (0) must follow it. The
  // replay is sent even if the frames were current and nothing was rendered.
  emit previewCommand(PCMD_RERENDER_AREA, -2);
  RenderAreaFrames(*a, onlyWhenStale);
  emit previewCommand(PCMD_RERENDER_AREA, 0);
}

void CSingleLineDialog::OnTextChanged() {
  if (loading_ || colouring_ || !record()) return;
  // Save before rendering: RenderAreaFrames gets the area, not the editor, so it can see new text
  // only through the file.
  SaveTextFile(edit_, textPath(), saveReported_);
  ApplyArea(false);
  MarkModified();
}

void CSingleLineDialog::OnSelectionChanged() {
  if (loading_ || colouring_) return;
  // The controls show the selection's format; showing a colour never applies it.
  ShowCharFormat(font_, textColour_, spacing_, edit_->textCursor().charFormat());
}

void CSingleLineDialog::OnFace(int index) {
  if (index >= 0) ApplyFace(edit_, font_.face->itemText(index));
}

void CSingleLineDialog::OnSizeChosen(int index) {
  if (index >= 0) ApplyPointSize(edit_, font_.size->itemText(index).toInt());
}

void CSingleLineDialog::OnSizeTyped(const QString& text) {
  // Empty or non-numeric text converts to 0 and is ignored. A size in the list, such as 26, is
  // skipped too, as OnSizeChosen applies it when the entry is activated.
  const int points = text.toInt();
  if (points > 0 && font_.size->findText(text) < 0) ApplyPointSize(edit_, points);
}

void CSingleLineDialog::OnTextColour() { ApplyTextColour(edit_, textColour_->m_crColor); }

void CSingleLineDialog::OnBackColour() {
  SingleLineRecord* r = record();
  if (!r) return;
  SetEditBackground(edit_, backColour_->m_crColor);
  // Picking the same colour again neither renders nor marks the project modified.
  if (static_cast<common::ColorRef>(r->BackColor) == backColour_->m_crColor) return;
  r->BackColor = static_cast<int32_t>(backColour_->m_crColor);
  Edited(true);  // a new background makes the frame file stale
}

void CSingleLineDialog::OnEffectColour() {
  SingleLineRecord* r = record();
  if (!r || static_cast<common::ColorRef>(r->WordEffectColor) == effectColour_->m_crColor) return;
  r->WordEffectColor = static_cast<int32_t>(effectColour_->m_crColor);
  // The stale test covers only a missing file, size and background colour, so a new effect colour
  // has to force the rendering. The same holds for the other handlers that pass false.
  Edited(false);
}

void CSingleLineDialog::OnSpacingButton() {
  auto* popup = new CValueDialog();
  connect(popup, &CValueDialog::valueChanged, this, [this](int v) { OnValueChanged(v); });
  const QPoint at = spacing_->mapToGlobal(spacing_->rect().bottomLeft());
  // The popup opens at the button's lower left corner in screen coordinates and starts from the
  // number the button shows.
  popup->ShowPopup(this, 0, spacing_->text().toInt(), at.x(), at.y());
}

void CSingleLineDialog::OnValueChanged(int points) {
  spacing_->setText(QString::number(points));
  // ApplySpacing takes twentieths of a point: 3 points are passed as 60.
  ApplySpacing(edit_, points * 20);
}

void CSingleLineDialog::OnRandom() {
  const AreaRecord* a = area();
  if (!record()) return;
  // Recolouring can emit many change signals. The flag holds them back so that the text is saved
  // and rendered once, and it must be cleared before OnTextChanged, which would otherwise return
  // at once.
  colouring_ = true;
  ApplyRandomColors(a->OwnerScreen ? a->OwnerScreen->LedColor : 0, edit_);
  colouring_ = false;
  OnTextChanged();
}

void CSingleLineDialog::Edited(bool onlyWhenStale) {
  ApplyArea(onlyWhenStale);
  MarkModified();
}

void CSingleLineDialog::OnEffect(int index) {
  SingleLineRecord* r = record();
  if (!r || index < 0) return;
  r->InStyle = index;
  VisibilityRules(index);
  Edited(false);
}

void CSingleLineDialog::OnSpeed(int index) {
  SingleLineRecord* r = record();
  if (!r || index < 0) return;
  r->InSpeed = index;
  Edited(true);
}

void CSingleLineDialog::OnStayTyped() {
  SingleLineRecord* r = record();
  if (!r) return;
  const std::optional<int> value = TypedStayTime(stay_, true);
  // Typed text that gives no value leaves the record and the frames as they were.
  if (!value) return;
  r->DelayTime = *value;
  Edited(true);
}

void CSingleLineDialog::OnStayArrow(int delta) {
  SingleLineRecord* r = record();
  if (!r) return;
  // Steps from the record's value, not from the text in the box. The setText below emits no
  // textEdited, so OnStayTyped doesn't run for the same change.
  r->DelayTime = StepStayTime(r->DelayTime, delta);
  stay_->setText(QString::number(r->DelayTime));
  Edited(true);
}

void CSingleLineDialog::OnHeadToTail() {
  SingleLineRecord* r = record();
  if (!r) return;
  r->IsLeftMove = headToTail_->isChecked() ? 1 : 0;
  Edited(false);
}

void CSingleLineDialog::OnZoom(int delta) {
  SingleLineRecord* r = record();
  if (!r) return;
  // Counts on from the record's value with no limit here, so a down click at 0 gives -1. OnOffset
  // works the same way.
  r->ZoomValue += delta;
  zoomText_->setText(QString::number(r->ZoomValue));
  Edited(false);
}

void CSingleLineDialog::OnOffset(int delta) {
  SingleLineRecord* r = record();
  if (!r) return;
  r->OffsetValue += delta;
  offsetText_->setText(QString::number(r->OffsetValue));
  Edited(false);
}

void CSingleLineDialog::OnFontEffect(int index) {
  SingleLineRecord* r = record();
  if (!r || index < 0) return;
  r->WordEffect = index;
  Edited(false);
}

void CSingleLineDialog::OnColourEffect(int index) {
  SingleLineRecord* r = record();
  if (!r || index < 0) return;
  r->ColorEffect = index;
  Edited(false);
}

// Returned as the base type, so the caller drives the pane through virtual methods such as
// LoadPane without knowing this class.
AreaPane* MakeSingleLinePane(QWidget* parent, Project& project) { return new CSingleLineDialog(parent, project); }

}  // namespace orvane
