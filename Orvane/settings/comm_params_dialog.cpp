/*
 * Changes how a controller itself is reached, in one of three modes: network, serial or Wi-Fi.
 * ModifyScreenCommParams takes the mode from the screen's send type, queries the controller unless
 * the link is serial, presets the dialog and copies the result into the screen after OK.
 * SetCurrentParams fixes the mode and so the visible controls; OnSet reads them into members,
 * fills record_ for that mode and sends it to target_. The opener must fill target() before the
 * user can press Set. FoundParamsOf derives the same presets from a search result.
 */
#include "settings/comm_params_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>

#include "core/lang.h"
#include "model/current_screen.h"
#include "settings/screen_edits.h"
#include "settings/settings_controls.h"
#include "settings/settings_hooks.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

void WipeEdit(QLineEdit* e) {
  e->setText(QString(e->text().size(), u' '));
  e->clear();
}
}  // namespace

// Builds the controls of all modes once; SetCurrentParams later shows or hides them. The card and
// baud rows share y 50 and 82 with the first two address rows, so the two sets must not be visible
// together.
CLedCommunicationParamSetDialog::CLedCommunicationParamSetDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CLedCommunicationParamSetDialog"));
  setWindowTitle(LangText(u"IDD_LEDCOMMUNICATIONPARAMSET_DIALOG", u"1007"));
  tab_ = new QTabBar(this);
  tab_->setObjectName(QStringLiteral("c1602"));
  tab_->setGeometry(10, 8, 360, 28);
  const QString labels[4] = {LangText(u"IDD_LEDCOMMUNICATIONPARAMSET_DIALOG", u"1000"),
                             LangText(u"IDD_LEDCOMMUNICATIONPARAMSET_DIALOG", u"1001"),
                             LangText(u"IDD_LEDCOMMUNICATIONPARAMSET_DIALOG", u"1002"),
                             LangText(u"IDD_LEDCOMMUNICATIONPARAMSET_DIALOG", u"1003")};
  for (int i = 0; i < 4; ++i) {
    addressLabels_[i] = new QLabel(labels[i], this);
    addressLabels_[i]->setObjectName(QStringLiteral("c%1").arg(1504 + i));
    addressLabels_[i]->setGeometry(20, 50 + 32 * i, 110, 24);
  }
  for (int i = 0; i < 3; ++i) addresses_[i] = AddressEdit(1325 + i, i);
  macEdit_ = AddressEdit(1328, 3);
  macEdit_->setMaxLength(17);  // the record holds 17 characters and the zero
  cardLabel_ = new QLabel(LangText(u"IDD_BASICSET_DIALOG", u"1001"), this);
  cardLabel_->setObjectName(QStringLiteral("c1600"));
  cardLabel_->setGeometry(20, 50, 110, 24);
  card_ = new QComboBox(this);
  card_->setObjectName(QStringLiteral("c1329"));
  card_->setGeometry(135, 50, 120, 24);
  // Item i stands for card address i + 1, so code that fills the record from the index adds 1. The
  // 255 items are the reason for the clamp to 0..254 in SetCurrentParams.
  for (int i = 1; i <= 255; ++i) card_->addItem(QString::number(i));
  baudLabel_ = new QLabel(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1004"), this);
  baudLabel_->setObjectName(QStringLiteral("c1601"));
  baudLabel_->setGeometry(20, 82, 110, 24);
  baud_ = new QComboBox(this);
  baud_->setObjectName(QStringLiteral("c1150"));
  baud_->setGeometry(135, 82, 120, 24);
  baud_->addItems({QStringLiteral("9600"), QStringLiteral("57600"), QStringLiteral("115200")});

  auto* group = new QGroupBox(QStringLiteral("Wifi"), this);
  group->setObjectName(QStringLiteral("c1672"));
  group->setGeometry(10, 180, 360, 100);
  wifiGroup_ = group;
  // The pointers come in by reference because the members are still unset, and they must be
  // assigned before the connects use them.
  auto row = [group](QCheckBox*& check, int checkId, const QString& text, QLineEdit*& ssid, int ssidId,
                     QLineEdit*& password, int passwordId, int labelId, int y, int limit) {
    check = new QCheckBox(text, group);
    check->setObjectName(QStringLiteral("c%1").arg(checkId));
    check->setGeometry(8, y, 110, 24);
    ssid = new QLineEdit(group);
    ssid->setObjectName(QStringLiteral("c%1").arg(ssidId));
    ssid->setGeometry(118, y, 100, 24);
    ssid->setMaxLength(limit);
    ssid->setEnabled(false);
    auto* label = new QLabel(QStringLiteral("PW:"), group);
    label->setObjectName(QStringLiteral("c%1").arg(labelId));
    label->setGeometry(224, y, 30, 24);
    password = new QLineEdit(group);
    password->setObjectName(QStringLiteral("c%1").arg(passwordId));
    password->setGeometry(254, y, 96, 24);
    password->setEchoMode(QLineEdit::Password);
    password->setMaxLength(limit);
    password->setEnabled(false);
    QObject::connect(check, &QCheckBox::toggled, ssid, &QWidget::setEnabled);
    QObject::connect(check, &QCheckBox::toggled, password, &QWidget::setEnabled);
  };
  row(routerCheck_, 1096, QStringLiteral("SSID:"), routerSsid_, 1673, routerPassword_, 1080, 1674, 28, 31);
  row(apCheck_, 1097, QStringLiteral("AP SSID:"), apSsid_, 1081, apPassword_, 1082, 1675, 62, 15);

  set_ = new QPushButton(LangText(u"IDD_LEDCOMMUNICATIONPARAMSET_DIALOG", u"1006"), this);
  set_->setObjectName(QStringLiteral("c1330"));
  set_->setDefault(true);
  connect(set_, &QPushButton::clicked, this, &CLedCommunicationParamSetDialog::OnSet);
  // Gives the dialog a valid network layout with zero addresses, so the mode, the window size and
  // the Set button's place are defined before the opener presets anything.
  SetCurrentParams(0, 0, 0, QString(), 0, 0, MODE_NETWORK);
}

// The edits are children that live until the base class destructor runs, so they can still be
// wiped here. This covers a dialog destroyed without passing through done.
CLedCommunicationParamSetDialog::~CLedCommunicationParamSetDialog() { WipeSecrets(); }

QLineEdit* CLedCommunicationParamSetDialog::AddressEdit(int id, int row) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QStringLiteral("c%1").arg(id));
  e->setGeometry(135, 50 + 32 * row, 200, 24);
  return e;
}

// Out-of-range input is replaced, not refused: card index 300 becomes 254, baud index 7 becomes 0
// and an unknown mode becomes network. The record gets the current addresses here and the new ones
// in OnSet.
void CLedCommunicationParamSetDialog::SetCurrentParams(int32_t ip, int32_t mask, int32_t gateway, const QString& mac,
                                                       int cardIndex, int baudIndex, int mode) {
  ip_ = ip, mask_ = mask, gateway_ = gateway, mac_ = mac.left(17);
  cardIndex_ = std::clamp(cardIndex, 0, 254);
  baudIndex_ = baudIndex >= 0 && baudIndex <= 2 ? baudIndex : 0;
  mode_ = mode >= MODE_NETWORK && mode <= MODE_WIFI ? mode : MODE_NETWORK;
  PutKxText(record_.ipAddress, IpText(ip));
  PutKxText(record_.subnetMask, IpText(mask));
  PutKxText(record_.gateway, IpText(gateway));
  PutKxText(record_.macAddress, mac_);
  addresses_[0]->setText(IpText(ip));
  addresses_[1]->setText(IpText(mask));
  addresses_[2]->setText(IpText(gateway));
  macEdit_->setText(mac_);
  card_->setCurrentIndex(cardIndex_);
  baud_->setCurrentIndex(baudIndex_);

  while (tab_->count()) tab_->removeTab(0);
  // Each caption is one text, worded in the language's own order.
  tab_->addTab(mode_ == MODE_SERIAL ? LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1032")
                                    : LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1031"));
  const bool serial = mode_ == MODE_SERIAL;
  for (QWidget* w : {static_cast<QWidget*>(addressLabels_[0]), static_cast<QWidget*>(addressLabels_[1]),
                     static_cast<QWidget*>(addressLabels_[2]), static_cast<QWidget*>(addressLabels_[3]),
                     static_cast<QWidget*>(addresses_[0]), static_cast<QWidget*>(addresses_[1]),
                     static_cast<QWidget*>(addresses_[2]), static_cast<QWidget*>(macEdit_)})
    w->setVisible(!serial);
  for (QWidget* w : {static_cast<QWidget*>(cardLabel_), static_cast<QWidget*>(card_),
                     static_cast<QWidget*>(baudLabel_), static_cast<QWidget*>(baud_)})
    w->setVisible(serial);
  wifiGroup_->setVisible(mode_ == MODE_WIFI);
  // Without the Wi-Fi group the window is 100 pixels lower.
  const int bottom = mode_ == MODE_WIFI ? 290 : 190;
  set_->setGeometry(150, bottom, 80, 28);
  setFixedSize(380, bottom + 40);
}

// The boxes stay as they are, so the texts read from the controller show in disabled edits and are
// sent only after the user ticks the row.
void CLedCommunicationParamSetDialog::SetWifiTexts(const QString& routerSsid, const QString& routerPassword,
                                                   const QString& apSsid, const QString& apPassword) {
  routerSsid_->setText(routerSsid);
  routerPassword_->setText(routerPassword);
  apSsid_->setText(apSsid);
  apPassword_->setText(apPassword);
}

void CLedCommunicationParamSetDialog::ReadControls() {
  // An address that does not read as four numbers goes to the library as
  // typed, which refuses it (-8) before anything is sent.
  QString* texts[3] = {&newIpText_, &newMaskText_, &newGatewayText_};
  int32_t* values[3] = {&ip_, &mask_, &gateway_};
  for (int i = 0; i < 3; ++i) {
    *texts[i] = addresses_[i]->text().trimmed();
    int32_t v = 0;
    // A valid address updates both the number and the text, the latter rewritten in IpText's form.
    // An invalid one leaves the number at its previous value, so the two may then differ.
    if (ParseIp(*texts[i], &v)) *values[i] = v, *texts[i] = IpText(v);
  }
  mac_ = macEdit_->text().trimmed().left(17);
  cardIndex_ = card_->currentIndex();
  baudIndex_ = baud_->currentIndex();
}

// Closes the dialog only on success. After a failure it stays open with the edits untouched, so
// the user can correct a value and press Set again.
void CLedCommunicationParamSetDialog::OnSet() {
  ReadControls();
  auto writeAddresses = [this] {
    PutKxText(record_.newIpAddress, newIpText_);
    PutKxText(record_.newSubnetMask, newMaskText_);
    PutKxText(record_.newGateway, newGatewayText_);
    PutKxText(record_.newMacAddress, mac_);
  };
  switch (mode_) {
    case MODE_SERIAL:
      record_.sectionMask = NET_SERIAL;
      record_.cardAddress = cardIndex_ + 1;
      record_.serialExtra = 0;
      record_.baudRate = BaudOfIndex(baudIndex_);
      break;
    case MODE_WIFI: {
      // Cleared first, because record_ outlives a failed Set and bits from that attempt must not
      // be sent again. With only the AP box ticked the mask ends as NET_WIFI_AP | NET_ADDRESSES.
      record_.sectionMask = 0;
      const QString text = LangText(u"IDD_LEDCOMMUNICATIONPARAMSET_DIALOG", u"1008");
      // Both checks come before any text is copied, so a return here leaves no password in the
      // record. Only a ticked row needs a name; an empty password passes.
      if (routerCheck_->isChecked() && routerSsid_->text().isEmpty()) {
        SettingsSeams().messageBox(text, MB_ICONINFORMATION);
        return;
      }
      if (apCheck_->isChecked() && apSsid_->text().isEmpty()) {
        SettingsSeams().messageBox(text, MB_ICONINFORMATION);
        return;
      }
      if (routerCheck_->isChecked()) {
        record_.sectionMask |= NET_WIFI_ROUTER;
        PutKxText(record_.wifiSsid, routerSsid_->text());
        PutKxText(record_.wifiPassword, routerPassword_->text());
      }
      if (apCheck_->isChecked()) {
        record_.sectionMask |= NET_WIFI_AP;
        PutKxText(record_.apSsid, apSsid_->text());
        PutKxText(record_.apPassword, apPassword_->text());
      }
      record_.sectionMask |= NET_ADDRESSES;
      writeAddresses();
      break;
    }
    default:
      record_.sectionMask = NET_ADDRESSES;
      writeAddresses();
      break;
  }
  // Emitted only after the checks have passed, so code 9 is followed by 10 on success or by 11
  // with the call's return code.
  emit statusEvent(9, 0);
  const int rc = SettingsSeams().setCommunication(target_, record_);
  // Wiped before the result is looked at, so success and failure both leave the record without
  // passwords. The edits keep theirs for another try.
  WipeKxText(record_.wifiPassword);
  WipeKxText(record_.apPassword);
  if (rc == 0) {
    emit statusEvent(10, 0);
    accept();
  } else {
    emit statusEvent(11, rc);
  }
}

void CLedCommunicationParamSetDialog::WipeSecrets() {
  WipeKxText(record_.wifiPassword);
  WipeKxText(record_.apPassword);
  WipeEdit(routerPassword_);
  WipeEdit(apPassword_);
}

// QDialog routes accept, reject and the window's close button through done, so one override covers
// these ways out.
void CLedCommunicationParamSetDialog::done(int result) {
  WipeSecrets();
  QDialog::done(result);
}

bool ModifyScreenCommParams(QWidget* parent, ScreenRecord& screen, const std::function<void(int, int)>& status) {
  if (screen.SendType == SEND_USB_DISK) return false;
  CLedCommunicationParamSetDialog dialog(parent);
  FillCommTarget(screen, dialog.target());
  const int mode = screen.SendType == SEND_SERIAL ? CLedCommunicationParamSetDialog::MODE_SERIAL
                   : screen.SendType == SEND_WIFI ? CLedCommunicationParamSetDialog::MODE_WIFI
                                                  : CLedCommunicationParamSetDialog::MODE_NETWORK;
  QString ip = QStringLiteral("192.168.1.99"), mask = QStringLiteral("255.255.255.0");
  QString gateway = QStringLiteral("192.168.1.1"), mac = QStringLiteral("ff-ff-ff-ff-ff-ff");
  LedSettingInfo reply{};
  // A serial link is not queried: the fixed addresses above only fill controls that stay hidden in
  // that mode.
  if (mode != CLedCommunicationParamSetDialog::MODE_SERIAL) {
    reply.sectionMask = mode == CLedCommunicationParamSetDialog::MODE_WIFI
                            ? QUERY_NETWORK | QUERY_WIFI_ROUTER | QUERY_WIFI_AP
                            : QUERY_NETWORK;
    if (SettingsSeams().getSettings(dialog.target(), reply) != 0) {
      SettingsSeams().messageBox(LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1028"), MB_ICONHAND);
      return false;
    }
    ip = KxText(reply.ipAddress), mask = KxText(reply.subnetMask), gateway = KxText(reply.gateway);
    mac = KxText(reply.macAddress);
  }
  int32_t v[3] = {};
  ParseIp(ip, &v[0]);
  ParseIp(mask, &v[1]);
  ParseIp(gateway, &v[2]);
  // LedNumber counts from 1 and the card index from 0. A negative BaudIndex becomes 0, the 9600
  // entry.
  dialog.SetCurrentParams(v[0], v[1], v[2], mac, screen.LedNumber - 1, std::max(BaudIndex(screen.Bps), 0), mode);
  if (mode == CLedCommunicationParamSetDialog::MODE_WIFI) {
    dialog.SetWifiTexts(KxText(reply.wifiSsid), KxText(reply.wifiPassword), KxText(reply.apSsid),
                        KxText(reply.apPassword));
    WipeKxText(reply.wifiPassword);
    WipeKxText(reply.apPassword);
  }
  QObject::connect(&dialog, &CLedCommunicationParamSetDialog::statusEvent, status);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Only the card number and rate, or only the IP, go back into the screen; a new mask, gateway or
  // MAC is not stored there. LedNumber 5 opens as index 4 and, left alone, comes back as 5.
  if (mode == CLedCommunicationParamSetDialog::MODE_SERIAL) {
    screen.LedNumber = dialog.cardIndex() + 1;
    screen.Bps = BaudOfIndex(dialog.baudIndex());
  } else {
    screen.LedIp = dialog.newIp();
  }
  return true;
}

namespace {
int32_t AddressOf(const QString& text) {
  int32_t v = 0;
  return ParseIp(text, &v) ? v : 0;
}
}  // namespace

FoundParams FoundParamsOf(const LedSettingInfo& r) {
  FoundParams p;
  p.ip = AddressOf(KxText(r.ipAddress));
  p.mask = AddressOf(KxText(r.subnetMask));
  p.gateway = AddressOf(KxText(r.gateway));
  p.mac = KxText(r.macAddress);
  // Card address 1 gives index 0, and so does 0, which would otherwise give -1.
  p.cardIndex = std::max(r.cardAddress - 1, 0);
  p.baudIndex = std::max(BaudIndex(r.baudRate), 0);
  const QString name = KxText(r.name);
  // The empty test must come first, since front() needs a character. toUpper makes names starting
  // with w and W both give Wi-Fi mode; serial is never chosen here.
  p.mode = !name.isEmpty() && name.front().toUpper() == u'W' ? CLedCommunicationParamSetDialog::MODE_WIFI
                                                             : CLedCommunicationParamSetDialog::MODE_NETWORK;
  return p;
}

}  // namespace orvane
