// FlashRecordJobs: before the programs of a screen are built, every piece of
// Flash content that the build takes from a frame file is played once and
// recorded into it: changed word art, Flash files of file areas and Flash
// backgrounds (numbered ones, and Flash files used as backgrounds).
//
// The order is always: InitFlashRecordJobs; CollectFlashJobs for each screen
// (or PrepareFlashRecordings for one); StartFlashRecordings; the wait (the
// send page's WaitFlashRecordings, which steps the recorders with
// StepFlashRecordings under a busy overlay); the build; FreeFlashRecordJobs
// last. The jobs point into the project's records, which must not change
// before StartFlashRecordings has run.
//
// A recording that cannot start (no Flash runtime, a frame file that cannot
// be made, a missing word-art template) is not waited for, and one that
// fails stops; either way its frame file stays as it was, which may hold an
// earlier recording of the item as it was before it changed. Such items are
// listed in failedGuids, and the checks before the build name them, so that
// a build never takes an older recording for the item as it is now.
// User-interface thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "model/program_records.h"
#include "render/flash_recorder.h"

namespace orvane {

struct FlashWordJob {
  int width = 0;
  int height = 0;
  FlashWordItem* item = nullptr;  // its IsChanged is cleared once its frame file is complete
};

struct BackgroundJob {
  int width = 0;
  int height = 0;
  const BackgroundItem* item = nullptr;
};

// A copy, not a pointer.
struct FileJob {
  int width = 0;
  int height = 0;
  QString FilePath;
  int DelayTime = 0;
  QString Guid;
};

struct FlashRecordJobs {
  std::vector<FlashWordJob> flashWordJobs;
  std::vector<BackgroundJob> backgroundJobs;
  std::vector<FileJob> fileJobs;
  // Started recorders; a slot is emptied when its recorder has stopped.
  std::vector<std::unique_ptr<FlashRecorder>> flashWordRecorders;
  std::vector<std::unique_ptr<FlashRecorder>> backgroundRecorders;
  std::vector<std::unique_ptr<FlashRecorder>> fileRecorders;
  // The word-art item of each slot of flashWordRecorders.
  std::vector<FlashWordItem*> flashWordItems;
  // The GUID (frame file name) of each slot of the three recorder lists.
  std::vector<QString> flashWordGuids, backgroundGuids, fileGuids;
  // The items whose recording was asked for and did not complete.
  QStringList failedGuids;
  int PendingCount = 0;
};

void InitFlashRecordJobs(FlashRecordJobs& jobs);

// Appends the jobs of one screen: none when the screen is not modified;
// changed word art, every Flash file of a file area, and in areas with
// backgrounds each Flash background marked for recording and each Flash file
// used as a background.
void CollectFlashJobs(FlashRecordJobs& jobs, const ScreenPrograms& screen);

// Starts a recorder per job (word art, then backgrounds, then files); a
// recorder that cannot start is dropped, not counted, and its item's GUID
// goes to failedGuids. Returns 1.
int StartFlashRecordings(FlashRecordJobs& jobs);

// CollectFlashJobs then StartFlashRecordings. Returns 1.
int PrepareFlashRecordings(const ScreenPrograms& screen, FlashRecordJobs& jobs);

// One pass of the wait: steps each running recorder (word art, then
// backgrounds, then files), frees the ones that have stopped (done or failed)
// and counts them off PendingCount; calls pump after every slot. A word-art
// item whose recording is done (its frame file complete) is no longer
// changed: the next build records it only after it changes again. The GUID
// of a recording that failed goes to failedGuids.
void StepFlashRecordings(FlashRecordJobs& jobs, const std::function<void()>& pump);

// Frees the job lists and any recorder still present.
void FreeFlashRecordJobs(FlashRecordJobs& jobs);

// The background number that a Flash background entry records: BackVaule for
// kind 8, BackVaule + 52 for kind 9, the built-in table's number + 52 for
// kind 11; -1 for anything else (and for a built-in index out of range).
int FlashBackgroundNumber(const BackgroundItem& item);
// True for a background entry that is a Flash background (kind 8, kind 9
// above the GIF numbers, kind 11 whose table number is above them).
bool IsFlashBackground(const BackgroundItem& item);

// Word art is recorded by the word-art renderer, which installs its maker
// here: it returns null when the recording cannot start.
using WordArtRecorderMaker =
    std::function<std::unique_ptr<FlashRecorder>(const FlashWordItem& item, int width, int height)>;
void SetWordArtRecorderMaker(WordArtRecorderMaker maker);

}  // namespace orvane
