// CUpdateFontDialog: sends one of the six dot-matrix font libraries of the
// program folder ("Fonts/EN16.font" ...) to the controller of one screen.
// Each button sends its library at once; the library reports progress and
// the result to the notify target given with the screen (the main window's
// status bar). A library missing from the folder is named with the folder
// it belongs in, and nothing is sent. Not for USB-disk screens: the main window does not open it
// for them.
#pragma once

#include <QDialog>
#include <functional>

#include "tivrel.h"

class QPushButton;

namespace orvane {

struct ScreenRecord;

class CUpdateFontDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CUpdateFontDialog(QWidget* parent = nullptr);

  // The link record of the screen, reporting to notify as the main window's
  // sends do (WM_SEND_RESULT, WM_SEND_PROGRESS, parameter 0).
  void SetTargetScreen(const ScreenRecord& screen, KX_NOTIFY notify);
  // Library index 0..5: EN16, CN16, EN32, CN32, EN24, CN24.
  void SendFontFile(int index);

  // Notices (the styled message box); tests answer them.
  std::function<int(const QString& text, unsigned type)> messageBox;

  const CommTarget& target() const { return target_; }
  QPushButton* button(int id) const;
  // The library of index 0..5 ("Fonts/CN24.font"), in the program folder.
  static QString FontFilePath(int index);
  bool busy() const { return busy_; }

 public slots:
  // Refused while a library is on its way: the transfer runs inside the
  // button's click.
  void reject() override;

 private:
  CommTarget target_{};
  bool busy_ = false;
};

}  // namespace orvane
