// COrvaneDlg's commands that reach a controller, and the messages that
// report on them: the device commands and the screen dialogs of the Common
// commands menu, the toolbar's send to the current screen, the message part
// of the status bar (WM_STATUS_EVENT, WM_SEND_PROGRESS, WM_SEND_RESULT), and
// full-screen play (WM_TOGGLE_PLAY).
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

#include "app/orvane_dlg.h"
#include "app/status_messages.h"
#include "core/result_texts.h"
#include "model/current_screen.h"
#include "model/text_field.h"
#include "model/program_records.h"
#include "model/project.h"
#include "render/frame_refresh.h"
#include "send/kx_calls.h"
#include "send/program_building.h"
#include "send/flash_record_wait.h"
#include "send/program_checks.h"
#include "send/update_font_dialog.h"
#include "settings/brightness_dialogs.h"
#include "settings/power_dialogs.h"
#include "settings/test_dialog.h"
#include "widgets/loading_overlay.h"
#include "widgets/style_message_box.h"

namespace orvane {
namespace {

// Icons 497 (a tick on green) and 498 (a cross on red), 16 x 16.
QPixmap StatusIconPixmap(int icon) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const bool ok = icon == StatusIconOk;
  p.setPen(Qt::NoPen);
  p.setBrush(ok ? QColor(0x2e, 0x9a, 0x3e) : QColor(0xc8, 0x2a, 0x2a));
  p.drawEllipse(1, 1, 14, 14);
  p.setPen(QPen(Qt::white, 2));
  if (ok) {
    p.drawLine(4, 8, 7, 11);
    p.drawLine(7, 11, 12, 5);
  } else {
    p.drawLine(5, 5, 11, 11);
    p.drawLine(11, 5, 5, 11);
  }
  return pixmap;
}

// Where a link record reaches its controller, as the operator set it up.
QString TargetAddressText(const CommTarget& t) {
  switch (t.linkType) {
    case LINK_TCP: return QString::fromUtf16(t.ipAddress) + QStringLiteral(":10000");
    case LINK_UDP: return QStringLiteral("255.255.255.255:9999 (UDP)");
    case LINK_SERIAL: return QStringLiteral("COM%1 (%2 bps)").arg(t.serialPort).arg(t.baudRate);
    default: return QString();
  }
}

}  // namespace

void COrvaneDlg::ShowStatus(const QString& text, int icon) {
  parts_[2]->setText(text);
  parts_[2]->setToolTip(text);  // a long text is cut at the part's edge
  statusIcon_ = icon;
  statusIconLabel_->setPixmap(StatusIconPixmap(icon));
  emit statusChanged(text, icon);
}

void COrvaneDlg::OnStatusEvent(int code, intptr_t lParam) {
  const StatusMessage m = StatusEventMessage(code, lParam);
  ShowStatus(m.text, m.icon);
}

void COrvaneDlg::OnSendProgress(intptr_t percent) {
  if (percent == g_lastProgress) return;
  progress_->setValue(static_cast<int>(percent));
  parts_[2]->setText(SendProgressText(percent));
  g_lastProgress = static_cast<int>(percent);
  emit statusChanged(parts_[2]->text(), statusIcon_);
}

void COrvaneDlg::OnSendResult(intptr_t lParam) {
  if (sending_ && lParam != 0 && lParam != SEND_STATUS_GENERATING && lParam != SEND_STATUS_SENDING)
    sendFailure_ = static_cast<int>(lParam);
  StatusMessage m = SendResultMessage(lParam);
  if (lParam == 0) {
    progress_->setValue(0);
    if (sendRefusals_ > 0) {
      m.text += u' ' + LangText(u"IDD_ORVANE_DIALOG", u"1071")
                           .arg(sendRefusals_)
                           .arg(GetResultText(firstRefusalCode_));
      m.icon = StatusIconError;
    }
  }
  ShowStatus(m.text, m.icon);
}

void COrvaneDlg::OnNotify(void* context, unsigned message, uintptr_t, intptr_t lParam) {
  auto* self = static_cast<COrvaneDlg*>(context);
  if (message == WM_SEND_PROGRESS)
    self->OnSendProgress(lParam);
  else if (message == WM_SEND_RESULT)
    self->OnSendResult(lParam);
}

void COrvaneDlg::RunDeviceCommand(int startCode) {
  const ScreenRecord* screen = GetCurrentScreen();
  if (!screen || screen->SendType == SEND_USB_DISK) return;
  CommTarget target{};
  FillCommTarget(*screen, target);
  OnStatusEvent(startCode, 0);
  // The call dispatches messages while it waits.
  const int rc = startCode == 15 ? Kx().AdjustTime(&target) : Kx().PowerOnOff(&target, startCode == 18 ? 0 : 1);
  OnStatusEvent(rc == 0 ? startCode + 1 : startCode + 2, rc);
}

void COrvaneDlg::RunFontDialog() {
  const ScreenRecord* screen = GetCurrentScreen();
  if (!screen || screen->SendType == SEND_USB_DISK) return;
  CUpdateFontDialog dialog(this);
  dialog.messageBox = messageBox;
  dialog.SetTargetScreen(*screen, notify_);
  runDialog(dialog);
}

void COrvaneDlg::RunScreenDialog(int id) {
  ScreenRecord* screen = GetCurrentScreen();
  if (!screen) return;
  switch (id) {
    case ID_BRIGHTNESS: {
      CTimeBrightnessSetDialog dialog(screen, this);
      connect(&dialog, &CTimeBrightnessSetDialog::statusEvent, this, &COrvaneDlg::OnStatusEvent);
      runDialog(dialog);
      return;
    }
    case ID_TIMED_POWER: {
      CTimeOnOffDialog dialog(this);
      connect(&dialog, &CTimeOnOffDialog::statusEvent, this, &COrvaneDlg::OnStatusEvent);
      dialog.LoadScreen(*screen, 0);
      runDialog(dialog);
      dialog.StoreInto(*screen);  // whichever button closed it
      return;
    }
    case ID_SCREEN_TEST: {
      if (screen->SendType == SEND_USB_DISK) return;
      CTestDialog dialog(this);
      connect(&dialog, &CTestDialog::statusEvent, this, &COrvaneDlg::OnStatusEvent);
      dialog.SetTargetScreen(*screen);
      runDialog(dialog);
      return;
    }
    default: return;
  }
}

void COrvaneDlg::SendToCurrentScreen() {
  if (sending_) return;  // one send at a time; the running one keeps its messages
  OnStatusEvent(-250, 0);
  ScreenRecord* screen = GetCurrentScreen();
  if (!screen) return;
  if (screen->SendType == SEND_USB_DISK) {
    openUsbExport();
    return;
  }
  ScreenPrograms programs;
  CollectCheckedPrograms(*screen, programs, 0);
  // A send that stops before anything is built says why in the message part
  // too, with the error icon, instead of the cleared part's empty text.
  auto refuse = [this](const QString& why) {
    ShowStatus(why, StatusIconError);
    messageBox(why, MB_ICONHAND);
  };
  QStringList flashItems;
  if (const int check = CheckScreenPrograms(programs, &flashItems)) {
    refuse(CheckResultText(check, flashItems));
    return;
  }
  UpdateScreenFrameFiles(programs);
  flashItems = RecordFlashContent({&programs}, this);
  if (!flashItems.isEmpty()) {
    refuse(CheckResultText(CHECK_NO_FLASH_PLAYER, flashItems));
    return;
  }
  BuildRefusals refusals;
  ProgramSet* set = BuildProgramData(programs, 0, &refusals);
  sendRefusals_ = static_cast<int>(refusals.size());
  firstRefusalCode_ = refusals.empty() ? 0 : refusals.front().code;

  CommTarget target{};
  target.linkType = -1;  // a SendType outside the known ones names no link: the library refuses it
  FillCommTarget(*screen, target);
  target.notifyWindow = notify_;
  target.resultMessage = WM_SEND_RESULT;
  target.progressMessage = WM_SEND_PROGRESS;
  target.messageParam = 0;

  sending_ = true;
  sendFailure_ = 0;
  setEnabled(false);
  CLoadingDialog overlay;
  overlay.cancelled = [] { Kx().CancelSend(); };
  overlay.ShowLoading(QString(), true, this);
  overlay.setEnabled(true);  // its Cancel works while the window waits
  Kx().Send(&target, set);   // the result arrives as WM_SEND_RESULT
  screen->IsModified = Kx().IsProgramChanged(set);
  Kx().DeleteProgram(set);
  setEnabled(true);
  activateWindow();
  overlay.DestroyWindow();
  sending_ = false;
  if (sendFailure_ != 0) {
    // The status bar is easily missed: a failed send says where it went.
    messageBox(LangText(u"IDD_ORVANE_DIALOG", u"1090")
                   .arg(TextOf(screen->LedName), TargetAddressText(target), GetResultText(sendFailure_)),
               MB_ICONHAND);
  }
}

void COrvaneDlg::OnTogglePlay(int wParam) {
  if (!g_isPlaying) {
    project_.BuildPreviewPlaylist(wParam != 0 ? 1 : 0);
    UpdatePreviewFrameFiles(project_);
    hide();
    emit framePlay(0);
    emit project_.previewCommand(PCMD_PLAY_LIST, 0);
  } else {
    show();
    emit framePlay(1);
    emit project_.previewCommand(PCMD_PLAY_LIST, 1);
  }
  g_isPlaying = g_isPlaying ? 0 : 1;
}

}  // namespace orvane
