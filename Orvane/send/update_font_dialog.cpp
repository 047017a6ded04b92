#include "send/update_font_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_paths.h"
#include "core/lang.h"
#include "core/window_messages.h"
#include "model/current_screen.h"
#include "send/kx_calls.h"
#include "send/send_page_base.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

struct Library {
  int button;
  int index;
  const char16_t* file;
  const char16_t* key;
};
// In the order the buttons stand, top down.
constexpr Library kLibraries[6] = {
    {1642, 0, u"EN16.font", u"1000"}, {1643, 1, u"CN16.font", u"1001"}, {1646, 4, u"EN24.font", u"1004"},
    {1647, 5, u"CN24.font", u"1005"}, {1644, 2, u"EN32.font", u"1002"}, {1645, 3, u"CN32.font", u"1003"},
};

}  // namespace

CUpdateFontDialog::CUpdateFontDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CUpdateFontDialog"));
  setWindowTitle(LangText(u"IDD_SEND_DIALOG", u"1012"));
  messageBox = [](const QString& text, unsigned type) { return ShowStyleMessageBox(text, type); };
  // The buttons stack at the width of the longest text; Close ends the list,
  // a way out that needs no title bar.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(DialogX(10), DialogY(8), DialogX(10), DialogY(4));
  column->setSpacing(DialogY(4));
  for (int i = 0; i < 6; ++i) {
    const Library& l = kLibraries[i];
    auto* b = new QPushButton(LangText(u"IDD_UPDATEFONT_DIALOG", l.key), this);
    b->setObjectName(QStringLiteral("c%1").arg(l.button));
    b->setMinimumSize(DialogX(136), DialogY(26));
    column->addWidget(b);
    const int index = l.index;
    connect(b, &QPushButton::clicked, this, [this, index] { SendFontFile(index); });
  }
  auto* close = new QPushButton(LangText(u"PUBLIC", u"4062"), this);
  close->setObjectName(QStringLiteral("c2"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  column->addSpacing(DialogY(4));
  column->addWidget(close, 0, Qt::AlignRight);
  column->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* CUpdateFontDialog::button(int id) const {
  return findChild<QPushButton*>(QStringLiteral("c%1").arg(id));
}

QString CUpdateFontDialog::FontFilePath(int index) {
  for (const Library& l : kLibraries)
    if (l.index == index) return AppFilePath(AppDir::Fonts, {QStringView(l.file)});
  return QString();
}

void CUpdateFontDialog::SetTargetScreen(const ScreenRecord& screen, KX_NOTIFY notify) {
  target_ = CommTarget{};
  FillCommTarget(screen, target_);
  target_.notifyWindow = notify;
  target_.resultMessage = WM_SEND_RESULT;
  target_.progressMessage = WM_SEND_PROGRESS;
  target_.messageParam = 0;
}

void CUpdateFontDialog::SendFontFile(int index) {
  const QString path = FontFilePath(index);
  if (path.isEmpty()) return;
  if (!QFileInfo(path).isFile()) {
    // The libraries come with the controller, not with the program: the
    // operator learns which file to put where.
    messageBox(LangText(u"IDD_UPDATEFONT_DIALOG", u"1006")
                   .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(QFileInfo(path).absolutePath())),
               MB_ICONEXCLAMATION);
    return;
  }
  for (const Library& l : kLibraries) button(l.button)->setEnabled(false);
  busy_ = true;
  const std::u16string text = path.toStdU16String();
  int result = 0;
  // The call dispatches events while it waits; the result reaches the
  // notify target, not this dialog.
  Kx().MultiSendFont(&target_, text.c_str(), &result, 1, 0);
  Tivrel_DispatchMessages();  // the result may still wait in the queue
  busy_ = false;
  for (const Library& l : kLibraries) button(l.button)->setEnabled(true);
}

void CUpdateFontDialog::reject() {
  if (!busy_) QDialog::reject();
}

}  // namespace orvane
