/*
 * Shows the IPv4 settings of the machine's adapters and applies edited ones by running the
 * system's ip program. Choosing an adapter copies its row into the fields; Set hands the texts to
 * AdapterCommands, which checks them and builds argument lists without running anything, and the
 * runner then executes these in order. The combo box and rows_ share their indexes, so both are
 * filled together. Refusals, failures and success are reported through the settings seam's message
 * box.
 */
#include "settings/adapter_dialog.h"

#include <net/if.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <bit>

#include "core/lang.h"
#include "platform/net.h"
#include "settings/schedule_controls.h"
#include "settings/settings_controls.h"
#include "settings/settings_hooks.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

QString Text(QStringView key) { return LangText(u"IDD_LOCALIPSET_DIALOG", key); }

bool Parse(const QString& text, uint32_t* v) { return plat::ParseIPv4(text.toStdString(), v); }

QString Dotted(uint32_t v) { return QString::fromStdString(plat::FormatIPv4(v)); }

// Interface names as the kernel allows them, and never an option.
bool UsableInterfaceName(const QString& name) {
  // One character plus up to 14 makes 15, the longest name that fits IFNAMSIZ with its terminating
  // zero. The first class omits the hyphen.
  static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9_.:@][A-Za-z0-9_.:@-]{0,14}$"));
  return kName.match(name).hasMatch();
}

}  // namespace

// Tries fixed paths instead of searching PATH; the empty result is what Available reports as a
// missing program.
QString SystemIpRunner::ProgramPath() {
  for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"}) {
    const QFileInfo f(QString::fromLatin1(path));
    if (f.isFile() && f.isExecutable()) return f.absoluteFilePath();
  }
  return {};
}

bool SystemIpRunner::Available(QString* why) {
  if (!ProgramPath().isEmpty()) return true;
  if (why) *why = Text(u"1011");
  return false;
}

bool SystemIpRunner::InterfaceExists(const QString& name) { return if_nametoindex(name.toLocal8Bit().constData()) != 0; }

// Blocks the caller for up to 5 seconds to start and 15 to finish. The result is the exit code, or
// -1 when the program did not start, ran too long or crashed. The arguments go over as a list, so
// no shell interprets them.
int SystemIpRunner::Run(const QStringList& args, QString* error) {
  QProcess p;
  p.setProgram(ProgramPath());
  p.setArguments(args);
  p.start();
  if (!p.waitForStarted(5000) || !p.waitForFinished(15000)) {
    p.kill();
    // Gives the killed process a moment to end before p is destroyed.
    p.waitForFinished(1000);
    if (error) *error = p.errorString();
    return -1;
  }
  if (error) *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// An empty list means refusal, with refusalKey naming the text to show; otherwise the commands
// must run in the order given.
std::vector<QStringList> AdapterCommands(const QString& name, const QString& address, const QString& mask,
                                         const QString& gateway, QString* refusalKey) {
  auto refuse = [&](const char16_t* key) {
    if (refusalKey) *refusalKey = QString::fromUtf16(key);
    return std::vector<QStringList>{};
  };
  if (!UsableInterfaceName(name)) return refuse(u"1013");
  uint32_t a = 0, m = 0, g = 0;
  if (!Parse(mask, &m) || ((~m) & (~m + 1)) != 0) return refuse(u"1007");
  const int prefix = std::popcount(m);
  if (prefix < 1 || prefix > 30) return refuse(u"1007");
  if (!Parse(address, &a) || (a & ~m) == 0 || (a | m) == 0xFFFFFFFFu) return refuse(u"1008");
  if (!Parse(gateway, &g) || (g != 0 && ((g & m) != (a & m) || g == a))) return refuse(u"1009");
  std::vector<QStringList> commands = {
      {"-4", "addr", "flush", "dev", name},
      {"-4", "addr", "add", QStringLiteral("%1/%2").arg(Dotted(a)).arg(prefix), "dev", name}};
  // The route comes last because the kernel accepts a gateway only once an address on the
  // interface makes it reachable. With replace, an existing default route is no error.
  if (g != 0) commands.push_back({"-4", "route", "replace", "default", "via", Dotted(g), "dev", name});
  return commands;
}

QString MacText(const uint8_t (&mac)[6]) {
  return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

CLocalIPSetDialog::CLocalIPSetDialog(IpRunner* runner, QWidget* parent) : QDialog(parent), runner_(runner) {
  // Only a runner created here goes into own_, which the destructor deletes; one passed in remains
  // the caller's and must outlive the dialog.
  if (!runner_) runner_ = own_ = new SystemIpRunner;
  setObjectName(QStringLiteral("CLocalIPSetDialog"));
  setWindowTitle(Text(u"1014"));
  MakeControl<QLabel>(this, 1515, QRect(20, 16, 110, 26))->setText(Text(u"1000"));
  list_ = MakeControl<QComboBox>(this, 1301, QRect(134, 16, 250, 26));
  const QStringView labels[4] = {u"1001", u"1002", u"1003", u"1004"};
  // Rows are 34 pixels apart, so the fourth label lands at 54 + 34 * 3 = 156, level with the
  // read-only field below the three edits.
  for (int i = 0; i < 4; ++i) MakeControl<QLabel>(this, 1516 + i, QRect(20, 54 + 34 * i, 110, 26))->setText(Text(labels[i]));
  for (int i = 0; i < 3; ++i) edits_[i] = MakeControl<QLineEdit>(this, 1237 + i, QRect(134, 54 + 34 * i, 250, 26));
  mac_ = MakeControl<QLineEdit>(this, 1079, QRect(134, 156, 250, 26));
  mac_->setReadOnly(true);
  set_ = MakeControl<QPushButton>(this, 1, QRect(200, 200, 88, 28));
  set_->setText(Text(u"1005"));
  set_->setDefault(true);
  auto* cancel = MakeControl<QPushButton>(this, 2, QRect(296, 200, 88, 28));
  cancel->setText(LangText(u"PUBLIC", u"1001"));
  connect(list_, &QComboBox::currentIndexChanged, this, &CLocalIPSetDialog::OnAdapterChanged);
  connect(set_, &QPushButton::clicked, this, &CLocalIPSetDialog::OnSet);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(404, 270);
  // Follows setFixedSize because it reads width(): 404 - 60 = 344. paintEvent must pass the same
  // offset and edge, or window and painted balloon would disagree.
  MakeBalloonWindow(this, width() - 60, Qt::BottomEdge);
  if (parent) {
    const QRect m = parent->window()->frameGeometry();
    move(m.right() - width() - 40, m.bottom() - height() - 80);
  }
  LoadAdapters(plat::AdapterRows());
}

CLocalIPSetDialog::~CLocalIPSetDialog() { delete own_; }

void CLocalIPSetDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintBalloon(p, rect(), width() - 60, Qt::BottomEdge);
}

void CLocalIPSetDialog::LoadAdapters(const std::vector<plat::AdapterRow>& rows) {
  rows_ = rows;
  // Clearing and adding items change the current index; blocked signals keep OnAdapterChanged from
  // running on a half-filled list, hence the explicit call at the end.
  const QSignalBlocker block(list_);
  list_->clear();
  for (const plat::AdapterRow& r : rows_)
    list_->addItem(QStringLiteral("%1 (%2)").arg(QString::fromStdString(r.name), Dotted(r.address)));
  // An empty list has nothing to change: no Set with zero addresses.
  set_->setEnabled(!rows_.empty());
  for (QLineEdit* e : edits_) e->clear();
  mac_->clear();
  if (!rows_.empty()) {
    list_->setCurrentIndex(0);
    OnAdapterChanged(0);
  }
}

void CLocalIPSetDialog::OnAdapterChanged(int index) {
  // The combo box reports -1 when it has no current item.
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  const plat::AdapterRow& r = rows_[index];
  edits_[0]->setText(Dotted(r.address));
  edits_[1]->setText(Dotted(r.netmask));
  edits_[2]->setText(Dotted(r.gateway));
  mac_->setText(MacText(r.mac));
}

void CLocalIPSetDialog::OnSet() {
  const int index = list_->currentIndex();
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  const QString name = QString::fromStdString(rows_[index].name);
  auto tell = [](const QString& text, unsigned type) { SettingsSeams().messageBox(text, type); };
  QString key;
  const std::vector<QStringList> commands =
      AdapterCommands(name, edits_[0]->text().trimmed(), edits_[1]->text().trimmed(), edits_[2]->text().trimmed(), &key);
  if (commands.empty()) return tell(Text(key), MB_ICONHAND);
  QString why;
  if (!runner_->Available(&why)) return tell(why, MB_ICONHAND);
  // The adapter may have disappeared since the list was loaded, so it is looked up again before
  // the first command changes anything.
  if (!runner_->InterfaceExists(name)) return tell(Text(u"1010").arg(name), MB_ICONHAND);
  // Set stays disabled while the commands run, and both the failure and the success path enable it
  // again.
  set_->setEnabled(false);
  for (const QStringList& args : commands) {
    QString error;
    // Stops at the first failure, since each later command builds on the ones before it.
    if (runner_->Run(args, &error) != 0) {
      set_->setEnabled(true);
      return tell(Text(u"1012").arg(error), MB_ICONHAND);
    }
  }
  set_->setEnabled(true);
  tell(Text(u"1006"), MB_ICONINFORMATION);
}

}  // namespace orvane
