#include "send/flash_record_wait.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include "core/lang.h"
#include "send/program_checks.h"
#include "widgets/loading_overlay.h"

namespace orvane {

FlashWaitSeam& FlashWait() {
  static FlashWaitSeam seam;
  return seam;
}

namespace {

void Pump() {
  if (const auto& pump = FlashWait().pump) {
    pump();
    return;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // The recorders tick every 66 or 90 ms; a short pause keeps the wait from
  // spinning a core meanwhile.
  QThread::msleep(2);
}

}  // namespace

int WaitFlashRecordings(FlashRecordJobs& jobs, QWidget* mainWindow) {
  if (jobs.PendingCount <= 0) return 1;
  CLoadingDialog overlay;
  if (mainWindow) mainWindow->setEnabled(false);
  overlay.ShowLoading(LangText(u"IDD_ORVANE_DIALOG", u"1008"), false, mainWindow);
  while (jobs.PendingCount > 0) StepFlashRecordings(jobs, Pump);
  overlay.DestroyWindow();
  if (mainWindow) {
    mainWindow->setEnabled(true);
    mainWindow->activateWindow();
  }
  return 1;
}

QStringList RecordFlashContent(const std::vector<const ScreenPrograms*>& screens, QWidget* mainWindow) {
  FlashRecordJobs jobs;
  InitFlashRecordJobs(jobs);
  for (const ScreenPrograms* screen : screens) CollectFlashJobs(jobs, *screen);
  StartFlashRecordings(jobs);
  WaitFlashRecordings(jobs, mainWindow);
  // A recording that did not complete leaves the item's older frame file, if
  // any: the item counts as having none.
  const QStringList failed = jobs.failedGuids;
  FreeFlashRecordJobs(jobs);
  QStringList missing;
  for (const ScreenPrograms* screen : screens) missing += FlashItemsWithoutFrames(*screen, failed);
  return missing;
}

}  // namespace orvane
