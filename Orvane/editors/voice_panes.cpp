/*
 * Builds the editing panes for voice and dynamic areas and ties their controls to the area's
 * record in both directions. The constructors create the controls and connect handlers that write
 * a user's change into the record and then report it through Edited(), while LoadPane() copies the
 * record back into the controls. Both directions share loading_: it is true while a pane is being
 * filled, and the handlers then do nothing. The record is looked up afresh at each use, so every
 * path has to cope with there being none.
 */
#include "editors/voice_panes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <cstdint>

#include "core/lang.h"
#include "model/text_field.h"
#include "settings/settings_controls.h"
#include "widgets/color_picker.h"
#include "widgets/control_texts.h"

namespace orvane {

namespace {

// Play count and interval: any text that is not a number is 0.
int32_t NumberOrZero(const QLineEdit* edit) { return static_cast<int32_t>(NumberOf(edit).value_or(0)); }

}  // namespace

QString CVoiceDialog::SpeechTagHelp() {
  static const char16_t* const lines[10] = {
      u"* 设置语速:[s?] ? 为语速值，取值：0～10",
      u"* 设置语调:[t?] ? 为语调值，取值：0～10",
      u"* 设置音量:[v?] ? 为音量值，取值：0～10",
      u"* 合成风格:[f?] ? 为0：一字一顿 为1：正常合成",
      u"* 发音人物:[m?] ? 为3：女声一，51：男声一，52：男声二，53：女声二，54：童声，55：女声三",
      u"* 数字处理:[n?] ? 为0：自动，为1：当作号码，为2：当作数值",
      u"* 合成停顿:[p?] ? 为无符号整数，表示停顿的毫秒数",
      u"* 提示策略:[x?] ? 为0：不用提示音，为1：使用提示音",
      u"* 一的读法:[y?] ? 为0:1作为号码时读幺，为1:1作为号码时读一",
      u"* 恢复默认:[d]    所有设置（除发音人设置、语种设置外）恢复为默认值",
  };
  QStringList texts;
  for (const char16_t* line : lines) texts << QString::fromUtf16(line);
  // The break goes between lines only: ten lines get nine breaks and none at the end.
  return texts.join(QStringLiteral("\r\n"));
}

CVoiceDialog::CVoiceDialog(QWidget* parent, Project& project)
    : ContentPane(parent, project, LangTextsOrder::VoiceDialog, "CVoiceDialog") {
  text_ = MakeControl<QPlainTextEdit>(this, 1655, QRect(8, 8, 502, 150));
  connect(text_, &QPlainTextEdit::textChanged, this, [this] {
    // Null in two cases, a pane being filled and no record to edit; either way nothing is written
    // or marked.
    VoiceAreaParams* v = loading_ ? nullptr : voice();
    if (!v) return;
    v->VoiceStr = text_->toPlainText();
    Edited();
  });
  countLabel_ = Label(1656, QRect(8, 166, 80, 24));
  count_ = MakeNumberEdit(this, 1080, 9);
  count_->setGeometry(90, 166, 80, 24);
  intervalLabel_ = Label(1657, QRect(200, 166, 80, 24));
  interval_ = MakeNumberEdit(this, 1081, 9);
  interval_->setGeometry(282, 166, 80, 24);
  // One handler serves both edits. It captures edit by value, since the loop variable is gone by
  // the time the signal fires, and compares it with count_ to choose the field.
  for (QLineEdit* edit : {count_, interval_})
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
      VoiceAreaParams* v = loading_ ? nullptr : voice();
      if (!v) return;
      (edit == count_ ? v->PlayCount : v->DelayTime) = NumberOrZero(edit);
      Edited();
    });
  auto* help = Label(1658, QRect(8, 198, 502, 196));
  help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  help->setWordWrap(true);
  help->setText(SpeechTagHelp());
  // Must come after both labels exist, because it writes to them. Called from a constructor, it
  // runs this class's own version, not a further subclass's.
  LoadLangTexts();
}

void CVoiceDialog::LoadLangTexts() {
  // Both texts have the id 1002; only the dialog name tells them apart.
  SetDlgItemLangText(countLabel_, u"IDD_PROGRAM_DIALOG", u"1002");
  SetDlgItemLangText(intervalLabel_, u"IDD_IMAGEWORD_DIALOG", u"1002");
}

void CVoiceDialog::LoadPane() {
  VoiceAreaParams* v = voice();
  if (!v) return;
  // Nothing between here and the reset may return early, or the handlers would stay silent and
  // later edits would be lost.
  loading_ = true;
  ShowText(count_, QString::number(v->PlayCount));
  ShowText(interval_, QString::number(v->DelayTime));
  {
    // setPlainText() emits textChanged; the blocker holds it back for this block only and restores
    // the earlier state at the brace.
    const QSignalBlocker block(text_);
    text_->setPlainText(v->VoiceStr);
  }
  loading_ = false;
}

CDynamicDialog::CDynamicDialog(QWidget* parent, Project& project)
    : ContentPane(parent, project, LangTextsOrder::VoiceDialog, "CDynamicDialog") {
  Label(0, QRect(8, 8, 60, 24))->setText(QStringLiteral("字体:"));
  // The row gets a function rather than a pointer to the record, so each call sees the current
  // one, or nullopt when there is none.
  font_ = FontRow({1055, 1635, 1636, 1637, 1638}, QPoint(70, 8), [this]() -> std::optional<FontFields> {
    DynamicAreaParams* d = dynamic();
    if (!d) return std::nullopt;
    return FontFieldsOf(d->FontProp_FontName, d->FontProp_FontSize, d->FontProp_FontBold, d->FontProp_FontItalic,
                        d->FontProp_FontUnderLine);
  });
  colour_ = ColourButton(1631, QRect(376, 8, 40, 24), [this]() -> int32_t* {
    DynamicAreaParams* d = dynamic();
    return d ? &d->FontProp_FontColor : nullptr;
  });
  Label(0, QRect(8, 40, 60, 24))->setText(QStringLiteral("ID:"));
  id_ = MakeNumberEdit(this, 1079, 9);
  id_->setGeometry(70, 40, 80, 24);
  connect(id_, &QLineEdit::textChanged, this, [this] {
    DynamicAreaParams* d = loading_ ? nullptr : dynamic();
    if (!d) return;
    Edited();
    // Text that gives no number leaves Id at its last value, unlike the voice pane's numbers,
    // which fall to 0.
    if (const auto n = ReadNumberEdit(id_, INT32_MIN, INT32_MAX)) d->Id = *n;
  });
  Label(0, QRect(8, 72, 60, 24))->setText(QStringLiteral("对齐方式:"));
  static const char16_t* const alignTexts[3] = {u"左对齐", u"居中", u"右对齐"};
  for (int i = 0; i < 3; ++i) {
    // The index sets the control id, the place and the stored value together: i = 2 gives id 1050,
    // x = 230 and nAlign 2, so the order of alignTexts must not change.
    align_[i] = MakeControl<QRadioButton>(this, 1048 + i, QRect(70 + 80 * i, 72, 78, 24));
    align_[i]->setText(QString::fromUtf16(alignTexts[i]));
    // clicked, unlike toggled, is not emitted when code checks a button or when a neighbour loses
    // its check, so one choice writes once.
    connect(align_[i], &QRadioButton::clicked, this, [this, i] {
      DynamicAreaParams* d = loading_ ? nullptr : dynamic();
      if (!d) return;
      d->nAlign = i;
      Edited();
    });
  }
}

void CDynamicDialog::LoadPane() {
  DynamicAreaParams* d = dynamic();
  if (!d) return;
  loading_ = true;
  // Put right in the record without marking: no edit was made.
  if (d->FontProp_FontSize < 0) d->FontProp_FontSize = 9;
  // Comes after the size correction, so a stored size of -1 shows as 9; 0 is passed on as it is.
  ShowFont(font_, FontFieldsOf(d->FontProp_FontName, d->FontProp_FontSize, d->FontProp_FontBold,
                               d->FontProp_FontItalic, d->FontProp_FontUnderLine));
  ShowColour(colour_, d->FontProp_FontColor);
  ShowText(id_, QString::number(d->Id));
  ShowRadios(align_, 3, d->nAlign);
  loading_ = false;
}

// The constructors put no record values into the controls; a new pane shows them only once
// LoadPane() has run.
AreaPane* MakeVoicePane(QWidget* parent, Project& project) { return new CVoiceDialog(parent, project); }
AreaPane* MakeDynamicPane(QWidget* parent, Project& project) { return new CDynamicDialog(parent, project); }

}  // namespace orvane
