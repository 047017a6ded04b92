/*
 * Asks for an access code before letting the user go on, and lets the user set or change that
 * code. CLockDialog reads the stored state each time instead of remembering it: with no code yet
 * it takes a new one twice, with a stored one it verifies the entry, and damaged data is only
 * reported. Success is announced through showPage with mode_ + 1, leaving with 0.
 * CChangeCodeDialog verifies the old code before it stores the new one, and both classes share
 * CheckNewCode and AccessVerifier's instance.
 */
#include "settings/gate_page.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "core/lang.h"
#include "core/window_messages.h"
#include "settings/access_code.h"
#include "settings/settings_controls.h"
#include "settings/settings_hooks.h"
#include "widgets/skin_draw.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

QLineEdit* CodeEdit(QWidget* parent, int id, const QRect& r, int pixelSize) {
  auto* e = MakeControl<QLineEdit>(parent, id, r);
  e->setEchoMode(QLineEdit::Password);
  e->setAlignment(Qt::AlignCenter);
  e->setMaxLength(kAccessCodeMax);
  QFont f = e->font();
  f.setPixelSize(pixelSize);
  f.setBold(true);
  e->setFont(f);
  return e;
}

// Overwrites what an edit held before emptying it.
void WipeEdit(QLineEdit* e) {
  e->setText(QString(e->text().size(), u' '));
  e->clear();
}

void Tell(QStringView key, unsigned type) { SettingsSeams().messageBox(LangText(u"IDD_LOCK_DIALOG", key), type); }

}  // namespace

// Reports the failure itself, so callers only wipe their edits. The code's own form is tested
// before the repetition, so a code that fails both gets message 1005.
bool CheckNewCode(const QString& code, const QString& again) {
  if (!IsAcceptableAccessCode(code)) return Tell(u"1005", MB_ICONHAND), false;
  if (code != again) return Tell(u"1004", MB_ICONHAND), false;
  return true;
}

CLockDialog::CLockDialog(QWidget* parent) : QWidget(parent), LangTextsUser(LangTextsOrder::LockDialog) {
  setObjectName(QStringLiteral("CLockDialog"));
  // The first-use text is a sentence: it wraps upward from the edit.
  label_ = MakeControl<QLabel>(this, 1520, QRect(180, 106, 440, 72));
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  code_ = CodeEdit(this, 1273, QRect(180, 182, 440, 48), 32);
  repeatLabel_ = MakeControl<QLabel>(this, 1274, QRect(180, 236, 440, 24));
  repeat_ = CodeEdit(this, 1275, QRect(180, 262, 440, 48), 32);
  ok_ = MakeControl<QPushButton>(this, 1271, QRect(500, 340, 120, 36));
  change_ = MakeControl<QPushButton>(this, 1276, QRect(180, 340, 160, 36));
  back_ = MakeControl<QPushButton>(this, 1272, QRect(4, 2, 48, 32));
  back_->setText(QStringLiteral("<"));
  connect(ok_, &QPushButton::clicked, this, &CLockDialog::OnConfirm);
  // The page is a plain QWidget without a dialog's default button, so Return has to be connected
  // for each edit.
  connect(code_, &QLineEdit::returnPressed, this, &CLockDialog::OnConfirm);
  connect(repeat_, &QLineEdit::returnPressed, this, &CLockDialog::OnConfirm);
  connect(change_, &QPushButton::clicked, this, &CLockDialog::OnChangeCode);
  connect(back_, &QPushButton::clicked, this, [this] { emit showPage(PAGE_LOCK, 0); });
  LoadLangTexts();
  PrepareGate();
}

// Damaged data does not count as first use, so the page then shows the normal entry and OnConfirm
// reports the damage instead of taking a new code.
bool CLockDialog::firstUse() const { return StoredAccessState() == AccessState::None; }

void CLockDialog::LoadLangTexts() {
  const bool first = firstUse();
  label_->setText(LangText(u"IDD_LOCK_DIALOG", first ? u"1003" : u"1000"));
  repeatLabel_->setText(LangText(u"IDD_LOCK_DIALOG", u"1009"));
  ok_->setText(LangText(u"PUBLIC", u"1000"));
  change_->setText(LangText(u"IDD_LOCK_DIALOG", u"1007"));
  back_->setToolTip(LangText(u"PUBLIC", u"1004"));
}

void CLockDialog::PrepareGate() {
  const bool first = firstUse();
  repeatLabel_->setVisible(first);
  repeat_->setVisible(first);
  change_->setVisible(!first);
  // The main label differs between first use and later, so the texts must follow the state just as
  // the visibility does.
  LoadLangTexts();
  WipeEdit(code_);
  WipeEdit(repeat_);
  code_->setFocus();
}

void CLockDialog::OnConfirm() {
  // Modes 0 to 2 are passed on as 1 to 3, since 0 is what Back and Escape send.
  if (mode_ < 0 || mode_ > 2) return;
  const QString code = code_->text();
  switch (StoredAccessState()) {
    case AccessState::Damaged:
      Tell(u"1006", MB_ICONHAND);
      WipeEdit(code_);
      return;
    case AccessState::None:
      if (!CheckNewCode(code, repeat_->text())) {
        WipeEdit(code_);
        WipeEdit(repeat_);
        return;
      }
      if (!StoreAccessCode(code)) {
        Tell(u"1010", MB_ICONHAND);
        return;
      }
      WipeEdit(repeat_);
      // A code is stored from here on, so the repeat edit goes and the change button appears
      // before the page is left.
      PrepareGate();
      emit showPage(PAGE_LOCK, mode_ + 1);
      return;
    case AccessState::Stored: {
      // The pause after failures keeps the page painted; no second code
      // may start meanwhile.
      setEnabled(false);
      const bool ok = AccessVerifier::Instance().Verify(code);
      setEnabled(true);
      if (ok) {
        emit showPage(PAGE_LOCK, mode_ + 1);
        return;
      }
      Tell(u"1001", MB_ICONHAND);
      WipeEdit(code_);
      code_->setFocus();
      return;
    }
  }
}

void CLockDialog::OnChangeCode() {
  CChangeCodeDialog dialog(this);
  dialog.exec();
  WipeEdit(code_);
}

void CLockDialog::keyPressEvent(QKeyEvent* event) {
  // QLineEdit leaves Escape unhandled, so a press in either edit arrives here and does the same as
  // Back.
  if (event->key() == Qt::Key_Escape) {
    emit showPage(PAGE_LOCK, 0);
    return;
  }
  QWidget::keyPressEvent(event);
}

void CLockDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSkinTitleBar(LangText(u"IDD_LOCK_DIALOG", u"1002"), this, nullptr, p);
  DrawSkinPanel(QString(), false, true, p, QRect(QPoint(148, 120), QPoint(648, 420)));
}

CChangeCodeDialog::CChangeCodeDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CChangeCodeDialog"));
  setWindowTitle(LangText(u"IDD_LOCK_DIALOG", u"1007"));
  const QStringView keys[3] = {u"1008", u"1011", u"1009"};
  // OnOK relies on this order of the edits: 0 is the current code, 1 the new one and 2 its
  // repetition.
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(LangText(u"IDD_LOCK_DIALOG", keys[i]), this);
    label->setGeometry(12, 12 + 36 * i, 150, 28);
    edits_[i] = CodeEdit(this, 1277 + i, QRect(166, 12 + 36 * i, 200, 28), 16);
  }
  auto* ok = MakeControl<QPushButton>(this, 1, QRect(176, 128, 90, 28));
  ok->setText(LangText(u"PUBLIC", u"1000"));
  ok->setDefault(true);
  auto* cancel = MakeControl<QPushButton>(this, 2, QRect(276, 128, 90, 28));
  cancel->setText(LangText(u"PUBLIC", u"1001"));
  connect(ok, &QPushButton::clicked, this, &CChangeCodeDialog::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(380, 168);
}

void CChangeCodeDialog::OnOK() {
  // Verify runs only when a code is stored. With none stored the user gets message 1001, as for a
  // wrong code, and with damaged data 1006.
  const bool right = StoredAccessState() == AccessState::Stored && AccessVerifier::Instance().Verify(edits_[0]->text());
  if (!right) {
    Tell(StoredAccessState() == AccessState::Damaged ? u"1006" : u"1001", MB_ICONHAND);
  } else if (CheckNewCode(edits_[1]->text(), edits_[2]->text())) {
    if (StoreAccessCode(edits_[1]->text())) {
      Tell(u"1012", MB_ICONINFORMATION);
      for (QLineEdit* e : edits_) WipeEdit(e);
      accept();
      return;
    }
    Tell(u"1010", MB_ICONHAND);
  }
  // Each failure ends here with the dialog open and all three edits empty, so the next try starts
  // from the beginning.
  for (QLineEdit* e : edits_) WipeEdit(e);
}

}  // namespace orvane
