// CLocalIPSetDialog: lists the PC's network adapters with their IPv4
// address, subnet mask, gateway and MAC, and gives one of them a new
// address, mask and gateway. The change runs the system's ip program by its
// absolute path with an argument vector (no shell, no file) after every
// address has been checked.
#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

#include "platform/adapters.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orvane {

// Runs the ip program; tests put recorders and namespaces in its place.
class IpRunner {
 public:
  virtual ~IpRunner() = default;
  // False with the reason when the program is not there.
  virtual bool Available(QString* why) = 0;
  virtual bool InterfaceExists(const QString& name) = 0;
  // The exit status (non-zero also when it could not run), its error output
  // in *error.
  virtual int Run(const QStringList& args, QString* error) = 0;
};

// The ip program of the system, found at a fixed absolute path.
class SystemIpRunner : public IpRunner {
 public:
  bool Available(QString* why) override;
  bool InterfaceExists(const QString& name) override;
  int Run(const QStringList& args, QString* error) override;
  static QString ProgramPath();  // empty when none is found
};

// The ip argument vectors that give the interface the address with the mask
// and (unless 0.0.0.0) the gateway; empty with the language key of the
// reason when a value is refused: a mask that is not contiguous or gives a
// prefix outside 1..30, an address that is the subnet's network or
// broadcast, a gateway outside the subnet or equal to the address.
std::vector<QStringList> AdapterCommands(const QString& interfaceName, const QString& address, const QString& mask,
                                         const QString& gateway, QString* refusalKey);

// "00-1A-2B-3C-4D-5E".
QString MacText(const uint8_t (&mac)[6]);

class CLocalIPSetDialog : public QDialog {
  Q_OBJECT
 public:
  // runner: the program runner (the system's when null); it outlives the
  // dialog. The rows are the PC's unless LoadAdapters gives others.
  explicit CLocalIPSetDialog(IpRunner* runner = nullptr, QWidget* parent = nullptr);
  ~CLocalIPSetDialog() override;

  void LoadAdapters(const std::vector<plat::AdapterRow>& rows);
  void OnAdapterChanged(int index);
  void OnSet();  // button 1

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  IpRunner* runner_;
  SystemIpRunner* own_ = nullptr;
  std::vector<plat::AdapterRow> rows_;
  QComboBox* list_;
  QLineEdit* edits_[3];
  QLineEdit* mac_;
  QPushButton* set_;
};

}  // namespace orvane
