// CUpdateDlg and CNoticeDialog: the updater's window (status, progress and
// three buttons, shown only when there is something to say), its tray icon
// and the notice of a newer version that pops up above the taskbar. The
// logic is UpdateMachine's; this file draws what its view says.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "core/update_machine.h"

class QMenu;
class QProgressBar;
class QPushButton;
class QSystemTrayIcon;
class QTextEdit;

namespace update {

// The tray icon: the system tray where there is one, else the window is
// minimised in its place so that it can never be lost.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // Shows the icon with its tooltip and a balloon; false when no tray exists.
  virtual bool Add(const QString& tip, const QString& balloonTitle, const QString& balloonText) = 0;
  virtual void Remove() = 0;
};
std::unique_ptr<TrayIcon> MakeSystemTrayIcon(QWidget* owner, std::function<void()> onDoubleClick);

// The application icon (drawn, not a file).
QPixmap UpdateIcon(int size);

class CNoticeDialog : public QDialog {
  Q_OBJECT
 public:
  CNoticeDialog(const QString& headline, const QString& message, QWidget* parent = nullptr);
  // Its place: the bottom right corner of the screen's available area, 3
  // pixels in from each edge.
  static QPoint Placement(const QRect& available, const QSize& size);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;

 private:
  QString headline_, extraLine_;
  QPoint dragFrom_;
  bool dragging_ = false;
};

class CUpdateDlg : public QWidget, public UpdateUi {
  Q_OBJECT
 public:
  explicit CUpdateDlg(QWidget* parent = nullptr);
  ~CUpdateDlg() override;

  void SetMachine(UpdateMachine* machine) { machine_ = machine; }
  void SetTrayIcon(std::unique_ptr<TrayIcon> tray) { tray_ = std::move(tray); }
  // The notice and the message can be replaced (tests).
  std::function<bool(const QString& headline, const QString& message)> runNotice;
  std::function<void(const QString& text, const QString& caption)> showMessage;

  void Refresh() override;
  void BringToFront() override;
  bool RunNotice(const QString& headline, const QString& message) override;
  void ShowMessage(const QString& text, const QString& caption) override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void changeEvent(QEvent*) override;
  void contextMenuEvent(QContextMenuEvent*) override {}

 private:
  UpdateMachine* machine_ = nullptr;
  std::unique_ptr<TrayIcon> tray_;
  bool trayShown_ = false;
  QPushButton* button1000_;
  QPushButton* button1001_;
  QPushButton* button1003_;
  QProgressBar* progress_;
};

}  // namespace update
