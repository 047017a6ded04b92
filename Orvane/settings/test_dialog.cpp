/*
 * Lays out a column of pattern buttons from a table and sends the chosen pattern through the
 * ledTest hook. The outcome decides whether a pattern counts as showing, and closing the dialog
 * uses that flag to send a stop first. The target screen has to be set before a button is used,
 * since the call goes to whatever target_ holds.
 */
#include "settings/test_dialog.h"

#include <QPushButton>

#include "core/lang.h"
#include "model/current_screen.h"
#include "settings/schedule_controls.h"
#include "settings/settings_controls.h"
#include "settings/settings_hooks.h"
#include "widgets/control_texts.h"

namespace orvane {

namespace {

// Top to bottom: red, green, yellow, forward and backward slant, grid,
// cross, and apart from them stop.
struct PatternButton {
  // pattern is the number sent to the controller and does not follow the order of the ids: the
  // first button sends 5, the last 0.
  int id, pattern;
  const char16_t* key;
};
constexpr PatternButton kButtons[8] = {{1333, 5, u"1001"}, {1334, 6, u"1002"}, {1335, 7, u"1003"},
                                       {1336, 1, u"1004"}, {1337, 2, u"1005"}, {1338, 3, u"1006"},
                                       {1339, 4, u"1007"}, {1340, 0, u"1008"}};

}  // namespace

CTestDialog::CTestDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CTestDialog"));
  setWindowTitle(LangText(u"IDD_TEST_DIALOG", u"1000"));
  for (int i = 0; i < 8; ++i) {
    const PatternButton& b = kButtons[i];
    // Rows are 32 pixels apart; the last gets 14 more, so it starts at 14 + 224 + 14 = 252.
    buttons_[i] = MakeControl<QPushButton>(this, b.id, QRect(20, 14 + 32 * i + (i == 7 ? 14 : 0), 160, 28));
    buttons_[i]->setText(LangText(u"IDD_TEST_DIALOG", QStringView(b.key)));
    buttons_[i]->setAutoDefault(false);
    connect(buttons_[i], &QPushButton::clicked, this, [this, p = b.pattern] { RunTest(p); });
  }
  MakeCloseButton(this, QPoint(180, 292));
  setFixedSize(200, 334);
}

void CTestDialog::SetTargetScreen(const ScreenRecord& screen) { FillCommTarget(screen, target_); }

void CTestDialog::RunTest(int pattern) {
  for (QPushButton* b : buttons_) b->setEnabled(false);
  const auto report = [this](int code, int l) { emit statusEvent(code, l); };
  // The flag changes only when the call returns 0. After a failed stop it stays true, so closing
  // the dialog tries the stop again.
  if (ReportedCall(report, 12, 13, 14, [&] { return SettingsSeams().ledTest(target_, pattern); }) == 0)
    testing_ = pattern != 0;
  for (QPushButton* b : buttons_) b->setEnabled(true);
}

void CTestDialog::reject() {
  // Escape and the window's close button also come through here. The dialog closes whether or not
  // the stop succeeded.
  if (testing_) RunTest(0);
  QDialog::reject();
}

}  // namespace orvane
