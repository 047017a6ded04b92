/*
 * Edits an area whose text lives in a file of its own and whose font, colour, effect, speed and
 * stay time live in the area's record. LoadPane fills the controls from both; after that each
 * handler stores its one change at once and calls Edited, which renders the frames and marks the
 * project modified. The loading_ flag keeps the filling of the text box from being taken for an
 * edit.
 */
#include "editors/neima_pane.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <optional>

#include "core/app_paths.h"
#include "core/lang.h"
#include "core/window_messages.h"
#include "editors/editor_hooks.h"
#include "editors/pane_controls.h"
#include "model/text_field.h"
#include "render/frame_refresh.h"
#include "render/text_frames.h"
#include "settings/settings_controls.h"
#include "widgets/color_picker.h"
#include "widgets/control_texts.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

// Text files larger than this are not shown (the renderer refuses them too).
constexpr qint64 kMaxTextBytes = 16 << 20;

}  // namespace

CNeiMaDialog::CNeiMaDialog(QWidget* parent, Project& project)
    : AreaPane(parent, project, LangTextsOrder::NeiMaDialog, "CNeiMaDialog") {
  labels_[0] = MakeControl<QLabel>(this, 1659, QRect(4, 4, 60, 24));
  sizes_ = MakeControl<QComboBox>(this, 1660, QRect(66, 4, 110, 24));
  // The order matters: FontSize holds the index in this list, so 1 means 24 pixels.
  sizes_->addItems({QStringLiteral("16 Pixel"), QStringLiteral("24 Pixel"), QStringLiteral("32 Pixel")});
  colour_ = MakeControl<CColorPicker>(this, 1661, QRect(182, 4, 36, 24));
  text_ = MakeControl<QPlainTextEdit>(this, 1662, QRect(4, 32, 510, 116));
  QPalette p = text_->palette();
  p.setColor(QPalette::Base, Qt::black);
  p.setColor(QPalette::Text, Qt::red);
  text_->setPalette(p);
  labels_[1] = MakeControl<QLabel>(this, 1663, QRect(4, 154, 60, 24));
  effects_ = MakeControl<QComboBox>(this, 1664, QRect(66, 154, 180, 24));
  labels_[2] = MakeControl<QLabel>(this, 1665, QRect(256, 154, 60, 24));
  speeds_ = MakeControl<QComboBox>(this, 1666, QRect(318, 154, 110, 24));
  labels_[3] = MakeControl<QLabel>(this, 1667, QRect(4, 186, 110, 24));
  stay_ = MakeNumberEdit(this, 1668, 3);
  stay_->setGeometry(116, 186, 44, 24);
  stayArrows_ = UpDown(this, 1669, QRect(160, 186, 16, 24), [this](int d) { OnStayArrow(d); });
  auto* range = new QLabel(QStringLiteral("(1-255)"), this);
  range->setGeometry(180, 186, 56, 24);

  // activated and textEdited come only from the user, so LoadPane can fill the lists and the stay
  // time without causing an edit. textChanged also comes from setPlainText, which is why OnText
  // checks loading_.
  connect(sizes_, &QComboBox::activated, this, &CNeiMaDialog::OnSize);
  connect(colour_, &CColorPicker::colorCommand, this, &CNeiMaDialog::OnColour);
  connect(text_, &QPlainTextEdit::textChanged, this, &CNeiMaDialog::OnText);
  connect(effects_, &QComboBox::activated, this, &CNeiMaDialog::OnEffect);
  connect(speeds_, &QComboBox::activated, this, &CNeiMaDialog::OnSpeed);
  connect(stay_, &QLineEdit::textEdited, this, &CNeiMaDialog::OnStayTyped);
  LoadLangTexts();
}

NeiMaRecord* CNeiMaDialog::record() const {
  AreaRecord* a = area();
  // Null without an area or for an area of another kind. The handlers ask anew on each call and do
  // nothing on null, so the pane keeps no pointer to a record.
  return a && a->AreaType == AREA_TYPE_NEIMA ? std::get_if<NeiMaRecord>(&a->Payload) : nullptr;
}

QString CNeiMaDialog::textPath() const {
  const NeiMaRecord* r = record();
  return r ? GuidFilePath(AppDir::UserData, TextOf(r->guid), u".txt") : QString();
}

void CNeiMaDialog::LoadLangTexts() {
  SetDlgItemLangText(labels_[0], u"IDD_RTFEDIT_DIALOG", u"1001");
  SetDlgItemLangText(labels_[1], u"IDD_IMAGEWORD_DIALOG", u"1000");
  SetDlgItemLangText(labels_[2], u"IDD_IMAGEWORD_DIALOG", u"1001");
  SetDlgItemLangText(labels_[3], u"IDD_IMAGEWORD_DIALOG", u"1002");
  FillEffectList(effects_);
  FillSpeedList(speeds_);
}

void CNeiMaDialog::ShowFont() {
  const NeiMaRecord* r = record();
  if (!r) return;
  const NeiMaFont font = NeiMaFontOf(*r);
  QFont f(font.face);
  // 12, 18 or 24 points: the controller font's 16, 24 or 32 pixels at 96 dots per inch.
  f.setPointSize(font.points);
  text_->setFont(f);
  QPalette p = text_->palette();
  // A ColorRef has red in its lowest byte and QColor's RGB value has it in the third, so 0x0000FF
  // has to become 0xFF0000 to show red.
  p.setColor(QPalette::Text, QColor(common::RgbFromColorRef(font.colour)));
  text_->setPalette(p);
}

void CNeiMaDialog::LoadPane() {
  NeiMaRecord* r = record();
  if (!r) return;
  loading_ = true;
  saveReported_ = false;
  // A missing or unreadable file shows an empty text; the first edit writes it.
  QString text;
  QFile f(textPath());
  // The size is checked before reading, so a larger file is never taken into memory; exactly 16 x
  // 1048576 = 16777216 bytes still passes. A missing file has size 0 and fails at open.
  if (f.size() <= kMaxTextBytes && f.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = f.readAll();
    text = QString::fromStdU16String(DecodePlainText(std::vector<uint8_t>(bytes.begin(), bytes.end())));
  }
  text_->setPlainText(text);
  SelectListIndex(sizes_, r->FontSize);
  colour_->SetColor(static_cast<common::ColorRef>(r->FontColor), true);
  SelectListIndex(effects_, r->InStyle);
  SelectListIndex(speeds_, r->PlaySpeed);
  stay_->setText(QString::number(r->DelayTime));
  ShowFont();
  loading_ = false;
  // Called directly and not through Edited, because showing an area must not mark the project
  // modified.
  ApplyArea(true);
}

void CNeiMaDialog::ApplyArea(bool onlyWhenStale) {
  AreaRecord* a = area();
  if (!record()) return;
  emit previewCommand(PCMD_RERENDER_AREA, -2);
  // record() is null whenever the area is, so the check above covers a as well. The two preview
  // commands must enclose the rendering.
  RenderAreaFrames(*a, onlyWhenStale);
  emit previewCommand(PCMD_RERENDER_AREA, 0);
}

void CNeiMaDialog::Edited(bool onlyWhenStale) {
  // Size, colour and text change the picture itself and pass false, which asks for a new
  // rendering. Effect, speed and stay time pass true, so frames that are still current can be
  // kept.
  ApplyArea(onlyWhenStale);
  MarkModified();
}

void CNeiMaDialog::OnSize(int index) {
  NeiMaRecord* r = record();
  if (!r || index < 0) return;
  r->FontSize = index;
  ShowFont();
  Edited(false);
}

void CNeiMaDialog::OnColour() {
  NeiMaRecord* r = record();
  // Picking the same colour again ends here, without a rendering or a modified mark.
  if (!r || static_cast<common::ColorRef>(r->FontColor) == colour_->m_crColor) return;
  r->FontColor = static_cast<int32_t>(colour_->m_crColor);
  ShowFont();
  Edited(false);
}

void CNeiMaDialog::OnText() {
  if (loading_ || !record()) return;
  // The whole text is written at each change, before Edited renders. A failed save still goes on
  // to Edited, but only the first one since LoadPane shows the message, not one per keystroke.
  if (!WriteNeiMaText(textPath(), text_->toPlainText()) && !saveReported_) {
    saveReported_ = true;
    Hooks().messageBox(LangText(u"IDD_RTFEDIT_DIALOG", u"3000").arg(QDir::toNativeSeparators(textPath())),
                       MB_OK | MB_ICONEXCLAMATION);
  }
  Edited(false);
}

void CNeiMaDialog::OnEffect(int index) {
  NeiMaRecord* r = record();
  if (!r || index < 0) return;
  r->InStyle = index;
  Edited(true);
}

void CNeiMaDialog::OnSpeed(int index) {
  NeiMaRecord* r = record();
  if (!r || index < 0) return;
  r->PlaySpeed = index;
  Edited(true);
}

void CNeiMaDialog::OnStayTyped() {
  NeiMaRecord* r = record();
  if (!r) return;
  const std::optional<int> value = TypedStayTime(stay_, true);
  // An entry that gives no value leaves the record at its last stay time and renders nothing.
  if (!value) return;
  r->DelayTime = *value;
  Edited(true);
}

void CNeiMaDialog::OnStayArrow(int delta) {
  NeiMaRecord* r = record();
  if (!r) return;
  r->DelayTime = StepStayTime(r->DelayTime, delta);
  // setText does not send textEdited, so OnStayTyped is not run for the same change.
  stay_->setText(QString::number(r->DelayTime));
  Edited(true);
}

AreaPane* MakeNeiMaPane(QWidget* parent, Project& project) { return new CNeiMaDialog(parent, project); }

}  // namespace orvane
