// The wait for the Flash recordings before a build: the busy overlay over the
// main window, which stays disabled while the recorders run, and the checks
// that follow. Every recorder ends by its deadline (render/flash_recorder.h),
// so the wait ends too and the main window is enabled again.
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "model/program_records.h"
#include "render/flash_record_jobs.h"

class QWidget;

namespace orvane {

// What the wait does between two recorders: dispatch the window messages.
// Tests move their tick clock here instead of waiting.
struct FlashWaitSeam {
  std::function<void()> pump;  // unset: process the queued events and yield a moment
};
FlashWaitSeam& FlashWait();

// Returns once PendingCount is 0 (at once when nothing runs). mainWindow
// (may be null) is disabled meanwhile and made active again afterwards.
int WaitFlashRecordings(FlashRecordJobs& jobs, QWidget* mainWindow);

// The whole round for the screens about to be built: collect, start, wait,
// free. Returns the Flash items that still lack a complete frame file (a
// recording that could not start or failed), as "program/area/item"; the
// build must not go on while any is listed.
QStringList RecordFlashContent(const std::vector<const ScreenPrograms*>& screens, QWidget* mainWindow);

}  // namespace orvane
