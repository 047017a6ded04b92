// CLedCommunicationParamSetDialog: the modal dialog that changes how a
// controller itself is reached: its addresses and MAC (network), its card
// address and baud rate (serial), or the Wi-Fi networks it joins and opens
// (WiFi), sent in one communication command. The opener presets it
// (SetCurrentParams, the link record, the Wi-Fi texts) and reads the new
// values after OK. The Wi-Fi passwords live only in the edits and, for the
// length of the call, in the record; they are wiped after every Set and when
// the dialog closes, and never logged.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "model/screen_record.h"

#include "tivrel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace orvane {

// What the dialog opens with for a controller found by a search (the
// search page and the screen settings' communication page). Addresses that are not four numbers 0..255 give 0.
struct FoundParams {
  int32_t ip = 0, mask = 0, gateway = 0;
  QString mac;
  int cardIndex = 0;  // the screen number - 1, never below 0
  int baudIndex = 0;  // 9600 0, 57600 1, 115200 2, any other 0
  int mode = 0;       // 2 (Wi-Fi) for a name beginning with "W", else 0
};
FoundParams FoundParamsOf(const LedSettingInfo& found);

class CLedCommunicationParamSetDialog : public QDialog {
  Q_OBJECT
 public:
  enum Mode { MODE_NETWORK = 0, MODE_SERIAL = 1, MODE_WIFI = 2 };

  explicit CLedCommunicationParamSetDialog(QWidget* parent = nullptr);
  ~CLedCommunicationParamSetDialog() override;

  // ip, mask, gateway with the first number in the highest byte; the card
  // index is the card address - 1; the baud index 0 9600, 1 57600, 2 115200.
  void SetCurrentParams(int32_t ip, int32_t mask, int32_t gateway, const QString& mac, int cardIndex, int baudIndex,
                        int mode);
  void SetCurrentParams(const FoundParams& p) {
    SetCurrentParams(p.ip, p.mask, p.gateway, p.mac, p.cardIndex, p.baudIndex, p.mode);
  }
  void SetWifiTexts(const QString& routerSsid, const QString& routerPassword, const QString& apSsid,
                    const QString& apPassword);
  CommTarget& target() { return target_; }

  // After OK: the values sent.
  int32_t newIp() const { return ip_; }
  int32_t newMask() const { return mask_; }
  int32_t newGateway() const { return gateway_; }
  const QString& newIpText() const { return newIpText_; }
  const QString& newMaskText() const { return newMaskText_; }
  const QString& newGatewayText() const { return newGatewayText_; }
  const QString& newMacText() const { return mac_; }
  int cardIndex() const { return cardIndex_; }
  int baudIndex() const { return baudIndex_; }
  // The record of the last Set, its Wi-Fi passwords wiped.
  const LedSettingInfo& record() const { return record_; }

  // Button 1330.
  void OnSet();

 signals:
  void statusEvent(int code, int lParam);  // WM_STATUS_EVENT to the main window

 protected:
  void done(int result) override;

 private:
  void ReadControls();
  void WipeSecrets();
  QLineEdit* AddressEdit(int id, int row);

  CommTarget target_{};
  LedSettingInfo record_{};
  int mode_ = MODE_NETWORK;
  int32_t ip_ = 0, mask_ = 0, gateway_ = 0;
  QString mac_, newIpText_, newMaskText_, newGatewayText_;
  int cardIndex_ = 0, baudIndex_ = 0;
  QTabBar* tab_;
  QLabel* addressLabels_[4];
  QLineEdit* addresses_[3];
  QLineEdit* macEdit_;
  QLabel* cardLabel_;
  QComboBox* card_;
  QLabel* baudLabel_;
  QComboBox* baud_;
  QWidget* wifiGroup_;
  QCheckBox* routerCheck_;
  QCheckBox* apCheck_;
  QLineEdit* routerSsid_;
  QLineEdit* routerPassword_;
  QLineEdit* apSsid_;
  QLineEdit* apPassword_;
  QPushButton* set_;
};

// The screen's own controller communication parameters (the window's
// command and the communication tab's button): nothing for a USB-disk
// screen; a serial screen starts from fixed addresses, a network or WiFi
// screen from its controller's answer (a failed query shows the link-test
// failure and ends). After OK the screen takes the new IP (network, WiFi)
// or card address and baud rate (serial). False when nothing changed.
bool ModifyScreenCommParams(QWidget* parent, ScreenRecord& screen, const std::function<void(int, int)>& status);

}  // namespace orvane
