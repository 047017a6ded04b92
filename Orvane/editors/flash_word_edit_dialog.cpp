/*
 * Binds a form of controls to one word-art item and writes each edit into that item as it is made.
 * The constructor builds the controls, fills in texts and values, and connects the signals last,
 * so that filling is not taken for editing. Edits of the look are stored, marked and replayed at
 * once; typed text and spacing are stored at once but replayed through one shared single-shot
 * timer. IsChanged on the item carries the news that its recording is out of date.
 */
#include "editors/flash_word_edit_dialog.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "core/lang.h"
#include "model/area_payloads.h"
#include "model/text_field.h"
#include "render/swf_dialog.h"
#include "settings/settings_controls.h"
#include "widgets/color_picker.h"
#include "widgets/control_texts.h"
#include "widgets/skin_kits.h"

namespace orvane {

namespace {

constexpr char16_t kSection[] = u"IDD_FLASHWORDEDIT_DIALOG";
constexpr char16_t kDefaultFace[] = u"宋体";

// The limit is symmetric, so negative spacing, which draws letters closer, is allowed as far as
// positive.
int ClampSpacing(int value) { return std::clamp(value, -kMaxWordArtSpacing, kMaxWordArtSpacing); }

}  // namespace

// The item is held by reference and must outlive the dialog. An empty apply is accepted: edits are
// then stored without a replay.
CFlashWordEditDialog::CFlashWordEditDialog(QWidget* parent, FlashWordItem& item, std::function<void()> apply)
    : QDialog(parent), item_(item), apply_(std::move(apply)) {
  setObjectName(QStringLiteral("CFlashWordEditDialog"));
  setFixedSize(420, 316);
  replay_ = new QTimer(this);
  replay_->setObjectName(QStringLiteral("replayTimer"));
  replay_->setSingleShot(true);

  const int x = 92;
  labels_[0] = MakeControl<QLabel>(this, 1495, QRect(12, 12, 78, 24));
  name_ = MakeControl<QLineEdit>(this, 1281, QRect(x, 12, 316, 24));
  text_ = MakeControl<QPlainTextEdit>(this, 1282, QRect(12, 44, 396, 84));
  labels_[1] = MakeControl<QLabel>(this, 1496, QRect(12, 138, 78, 26));
  font_ = MakeFontGroup(this, 1274, 1275, 1276, 1277, 0);
  // The editor offers bold and the second style only.
  delete font_.underline;
  // The pointer is cleared because the button behind it is gone.
  font_.underline = nullptr;
  font_.face->setGeometry(x, 138, 150, 26);
  font_.face->view()->setMinimumWidth(180);
  font_.size->setGeometry(x + 154, 138, 58, 26);
  // Inserting at the index of "28" pushes that entry down by one, so the list stays in ascending
  // order; 100 then goes to the end.
  font_.size->insertItem(font_.size->findText(QStringLiteral("28")), QStringLiteral("26"));
  font_.size->addItem(QStringLiteral("100"));
  font_.bold->setGeometry(x + 216, 138, 26, 26);
  font_.italic->setGeometry(x + 246, 138, 26, 26);
  colour_ = MakeControl<CColorPicker>(this, 1278, QRect(x + 276, 138, 40, 26));
  // With auto-default off, a focused button leaves Enter to the dialog, which closes on it,
  // instead of taking it as a click.
  for (QPushButton* b : std::initializer_list<QPushButton*>{font_.bold, font_.italic, colour_}) b->setAutoDefault(false);
  labels_[2] = MakeControl<QLabel>(this, 1497, QRect(12, 172, 78, 26));
  effects_ = MakeControl<QComboBox>(this, 1279, QRect(x, 172, 200, 26));
  effects_->view()->setMinimumWidth(200);
  labels_[3] = MakeControl<QLabel>(this, 1498, QRect(12, 206, 78, 26));
  speeds_ = MakeControl<QComboBox>(this, 1280, QRect(x, 206, 120, 26));
  labels_[4] = MakeControl<QLabel>(this, 1499, QRect(12, 240, 78, 26));
  spacing_ = MakeControl<QLineEdit>(this, 1648, QRect(x, 240, 52, 26));
  spacing_->setAlignment(Qt::AlignCenter);
  // Accepts an empty field and a lone "-" so that a negative number can be typed; it limits the
  // digits only, and OnSpacingTyped applies the range.
  spacing_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,4}")), spacing_));
  spacingArrows_ = UpDown(this, 1081, QRect(x + 52, 240, 16, 26), [this](int d) { OnSpacingArrow(d); });
  labels_[5] = MakeControl<QLabel>(this, 1500, QRect(12, 274, 78, 26));
  dwell_ = MakeControl<QComboBox>(this, 1649, QRect(x, 274, 80, 26));
  // Entry i stands for i + 1 seconds, so a stored DelayTime of 0 shows as "1s" and 9 as "10s".
  for (int s = 1; s <= kDwellCount; ++s) dwell_->addItem(QStringLiteral("%1s").arg(s));

  LoadLangTexts();
  Load();

  connect(replay_, &QTimer::timeout, this, [this] {
    // Should timeout be raised while the pause still runs, the stop keeps that pause from
    // replaying a second time.
    replay_->stop();
    if (apply_) apply_();
  });
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!loading_) item_.FileName = t;
  });
  connect(text_, &QPlainTextEdit::textChanged, this, &CFlashWordEditDialog::OnText);
  connect(font_.face, &QComboBox::activated, this, &CFlashWordEditDialog::OnFace);
  connect(font_.size, &QComboBox::activated, this, [this](int i) { OnSize(font_.size->itemText(i)); });
  // Choosing an entry can raise both this signal and activated; the second call finds the size
  // already stored and does nothing.
  connect(font_.size, &QComboBox::editTextChanged, this, &CFlashWordEditDialog::OnSize);
  connect(font_.bold, &QAbstractButton::clicked, this,
          [this](bool on) { Changed(item_.FontProp_FontBold, int32_t{on ? 1 : 0}); });
  connect(font_.italic, &QAbstractButton::clicked, this,
          [this](bool on) { Changed(item_.FontProp_FontItalic, int32_t{on ? 1 : 0}); });
  connect(colour_, &CColorPicker::colorCommand, this, &CFlashWordEditDialog::OnColour);
  connect(effects_, &QComboBox::activated, this, [this](int i) {
    if (i >= 0) Changed(item_.PlayStyle, int32_t{i});
  });
  connect(speeds_, &QComboBox::activated, this, [this](int i) {
    if (i >= 0) item_.Speed = i;
  });
  // Unlike the other lists, choosing the entry that is already current marks and replays the item
  // again.
  connect(dwell_, &QComboBox::activated, this, [this](int i) {
    if (i < 0) return;
    item_.DelayTime = i;
    item_.IsChanged = 1;
    if (apply_) apply_();
  });
  // textEdited comes from the operator's typing only, so the setText calls in the spacing handlers
  // do not lead back here.
  connect(spacing_, &QLineEdit::textEdited, this, &CFlashWordEditDialog::OnSpacingTyped);
}

// Enter is taken before QDialog sees it, since the base class would look for a default button to
// press. Escape and the rest go on to the base class.
void CFlashWordEditDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    accept();
  else
    QDialog::keyPressEvent(event);
}

void CFlashWordEditDialog::LoadLangTexts() {
  setWindowTitle(LangText(u"IDD_FLASHWORD_DIALOG", u"1004"));
  static const char16_t* kLabelKeys[5] = {u"1000", u"1001", u"1002", u"1003", u"1007"};
  for (int i = 0; i < 5; ++i) SetDlgItemLangText(labels_[i], kSection, kLabelKeys[i]);
  // The sixth label takes its text from another dialog's section, which is why the loop above
  // stops at five.
  SetDlgItemLangText(labels_[5], u"IDD_FILE_DIALOG", u"1002");
  font_.bold->setToolTip(LangText(kSection, u"1004"));
  font_.italic->setToolTip(LangText(kSection, u"1005"));
  colour_->setToolTip(LangText(kSection, u"1006"));
  QStringList effects;
  // Effect i has the text key 2000 + i, so the position in the list is the PlayStyle value itself.
  for (int i = 0; i < kWordArtEffectCount; ++i) effects << LangText(kSection, QString::number(2000 + i));
  RefillList(effects_, effects);
  FillSpeedList(speeds_);
}

// Fills the controls from the item. Only an out-of-range spacing or stay time is corrected in the
// item on the way, and neither correction sets IsChanged.
void CFlashWordEditDialog::Load() {
  loading_ = true;
  name_->setText(item_.FileName);
  text_->setPlainText(item_.ShowStr);
  font_.face->setCurrentText(TextOf(item_.FontProp_FontName));
  font_.size->setCurrentText(QString::number(item_.FontProp_FontSize));
  font_.bold->setChecked(item_.FontProp_FontBold != 0);
  font_.italic->setChecked(item_.FontProp_FontItalic != 0);
  colour_->SetColor(static_cast<ColorRef>(item_.FontProp_FontColor), true);
  SelectListIndex(effects_, item_.PlayStyle);
  SelectListIndex(speeds_, item_.Speed);
  // The clamped value is stored before it is shown, so the field and the item start out equal.
  item_.FontDistance = ClampSpacing(item_.FontDistance);
  spacing_->setText(QString::number(item_.FontDistance));
  if (item_.DelayTime < 0 || item_.DelayTime >= kDwellCount) item_.DelayTime = 1;
  dwell_->setCurrentIndex(item_.DelayTime);
  loading_ = false;
}

// Both parameters deduce T, so callers convert their value to the field's exact type. An equal
// value returns early, which spares a new recording and a replay.
template <typename T>
void CFlashWordEditDialog::Changed(T& field, T value) {
  if (loading_ || field == value) return;
  field = value;
  item_.IsChanged = 1;
  if (apply_) apply_();
}

// Text and spacing share this timer, and the latest call decides the pause: a spacing change 1 s
// after a text change replays 0.5 s later, not after the remaining second.
void CFlashWordEditDialog::ReplaySoon(int pauseMs) {
  replay_->stop();
  replay_->start(pauseMs);
}

// The face is stored in a character array, so it is compared and copied as text here instead of
// going through Changed. An empty entry stands for the default face.
void CFlashWordEditDialog::OnFace(int index) {
  if (loading_ || index < 0) return;
  QString face = font_.face->itemText(index);
  if (face.isEmpty()) face = QString::fromUtf16(kDefaultFace);
  if (face == TextOf(item_.FontProp_FontName)) return;
  SetText(item_.FontProp_FontName, face);
  item_.IsChanged = 1;
  if (apply_) apply_();
}

void CFlashWordEditDialog::OnSize(const QString& text) { Changed(item_.FontProp_FontSize, int32_t{FontSizeValue(text)}); }

void CFlashWordEditDialog::OnColour() { Changed(item_.FontProp_FontColor, static_cast<int32_t>(colour_->m_crColor)); }

void CFlashWordEditDialog::OnText() {
  if (loading_) return;
  item_.ShowStr = text_->toPlainText();
  item_.IsChanged = 1;
  ReplaySoon(kTextPauseMs);
}

// A number outside the range is replaced in the field at once, so the field never keeps a complete
// number that differs from the stored one.
void CFlashWordEditDialog::OnSpacingTyped(const QString& text) {
  bool ok = false;
  const int typed = text.toInt(&ok);
  // A lone "-" or an empty field is a number on its way; the spacing keeps
  // its value until the field holds one.
  if (!ok) return;
  const int value = ClampSpacing(typed);
  if (value != typed) spacing_->setText(QString::number(value));
  SetSpacing(value);
}

// Steps from the stored spacing, not from the field, so an arrow still works while the field is
// empty or holds a lone "-".
void CFlashWordEditDialog::OnSpacingArrow(int delta) {
  const int value = ClampSpacing(item_.FontDistance + delta);
  spacing_->setText(QString::number(value));
  SetSpacing(value);
}

void CFlashWordEditDialog::SetSpacing(int value) {
  // The spacing is part of what the recording shows, so a change must be
  // recorded again like any other change of the look.
  if (value != item_.FontDistance) item_.IsChanged = 1;
  item_.FontDistance = value;
  ReplaySoon(kSpacingPauseMs);
}

}  // namespace orvane
