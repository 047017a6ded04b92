/*
 * Finds the Flash content of a screen that needs recording, starts a recorder for each piece and
 * steps the recorders until they stop. CollectFlashJobs fills three job lists,
 * StartFlashRecordings turns them into three recorder lists, and StepFlashRecordings empties the
 * slots of those lists one by one. All state is in the FlashRecordJobs passed along, except the
 * word-art maker, which is shared and must be installed before recordings start. Slot numbers tie
 * each recorder to its GUID and, for word art, to its item, so those lists have to grow together.
 */
#include "render/flash_record_jobs.h"

#include "core/gui_routines.h"
#include "model/screen_record.h"
#include "model/text_field.h"
#include "render/background_player.h"
#include "render/frame_refresh.h"
#include "render/swf.h"

namespace orvane {
namespace {

// A function-local static is built on first use, so a maker can be installed even while other
// static objects are still being set up.
WordArtRecorderMaker& InstalledWordArtMaker() {
  static WordArtRecorderMaker maker;
  return maker;
}

void AddFileJob(FlashRecordJobs& jobs, QSize size, const QString& path, int delayTime, const QString& guid) {
  jobs.fileJobs.push_back(FileJob{size.width(), size.height(), path, delayTime, guid});
}

void CollectArea(FlashRecordJobs& jobs, AreaRecord& area) {
  const QSize size = AreaRenderSize(area);
  if (area.AreaType == AREA_TYPE_FLASH_WORD) {
    if (auto* items = std::get_if<std::list<FlashWordItem>>(&area.Payload))
      for (FlashWordItem& item : *items)
        if (item.IsChanged) jobs.flashWordJobs.push_back(FlashWordJob{size.width(), size.height(), &item});
  } else if (area.AreaType == AREA_TYPE_FILE) {
    if (const auto* items = std::get_if<std::list<FileItem>>(&area.Payload))
      for (const FileItem& item : *items)
        if (item.FileType == MEDIA_FLASH)
          AddFileJob(jobs, size, TextOf(item.FilePath), item.DelayTime, TextOf(item.Guid));
  }
  if (!area.IsUseBack) return;
  for (const BackgroundItem& item : area.BackgroundItems) {
    // This test comes first so that a Flash background not marked for recording is left out,
    // rather than being taken for a Flash file below.
    if (IsFlashBackground(item)) {
      if (item.NeedsRecording) jobs.backgroundJobs.push_back(BackgroundJob{size.width(), size.height(), &item});
    } else if (item.FileType == MEDIA_FLASH) {
      AddFileJob(jobs, size, TextOf(item.FilePath), item.DelayTime, TextOf(item.guid));
    }
  }
}

// Keeps a recorder that has started in its list, with the GUID of what it
// records; one that has not is a failed recording of that item.
void Started(FlashRecordJobs& jobs, std::vector<std::unique_ptr<FlashRecorder>>& list, std::vector<QString>& guids,
             std::unique_ptr<FlashRecorder> recorder, const QString& guid) {
  // A null recorder stands for one that could not start; a recorder that failed at once is
  // destroyed on return.
  if (!recorder || recorder->IsRecordFailed()) {
    jobs.failedGuids.append(guid);
    return;
  }
  list.push_back(std::move(recorder));
  guids.push_back(guid);
  ++jobs.PendingCount;
}

}  // namespace

int FlashBackgroundNumber(const BackgroundItem& item) {
  const BackgroundSource source = ResolveBackground(item);
  return source.kind == BackgroundSource::Flash ? source.number : -1;
}

bool IsFlashBackground(const BackgroundItem& item) {
  return ResolveBackground(item).kind == BackgroundSource::Flash;
}

void SetWordArtRecorderMaker(WordArtRecorderMaker maker) { InstalledWordArtMaker() = std::move(maker); }

void InitFlashRecordJobs(FlashRecordJobs& jobs) { jobs = FlashRecordJobs{}; }

void CollectFlashJobs(FlashRecordJobs& jobs, const ScreenPrograms& screen) {
  if (!screen.screen || !screen.screen->IsModified) return;
  for (const ProgramAreas& program : screen.programs)
    for (AreaRecord* area : program.areas)
      if (area) CollectArea(jobs, *area);
}

// The job lists are left filled, so a second call on the same jobs would start everything again.
int StartFlashRecordings(FlashRecordJobs& jobs) {
  const WordArtRecorderMaker& maker = InstalledWordArtMaker();
  for (const FlashWordJob& job : jobs.flashWordJobs) {
    const size_t before = jobs.flashWordRecorders.size();
    // With no maker installed, each word-art job ends up in failedGuids.
    Started(jobs, jobs.flashWordRecorders, jobs.flashWordGuids,
            maker ? maker(*job.item, job.width, job.height) : nullptr, TextOf(job.item->guid));
    // The item is added only if its recorder was kept. If the second of three jobs fails, the
    // recorders are first and third, and so are the items; adding all three would clear the second
    // item's mark when the third finished.
    if (jobs.flashWordRecorders.size() > before) jobs.flashWordItems.push_back(job.item);
  }
  for (const BackgroundJob& job : jobs.backgroundJobs) {
    auto recorder = std::make_unique<CBackSwfImage>();
    const BackgroundItem& item = *job.item;
    const QString guid = TextOf(item.guid);
    if (!recorder->Open(FlashBackgroundNumber(item), guid, job.width, job.height, static_cast<uint32_t>(item.BackColor),
                        item.PictureIndex, true))
      recorder.reset();
    Started(jobs, jobs.backgroundRecorders, jobs.backgroundGuids, std::move(recorder), guid);
  }
  for (const FileJob& job : jobs.fileJobs) {
    auto recorder = std::make_unique<CSwf>();
    if (!recorder->StartRecording(job.FilePath, job.Guid, job.width, job.height, job.DelayTime)) recorder.reset();
    Started(jobs, jobs.fileRecorders, jobs.fileGuids, std::move(recorder), job.Guid);
  }
  return 1;
}

int PrepareFlashRecordings(const ScreenPrograms& screen, FlashRecordJobs& jobs) {
  CollectFlashJobs(jobs, screen);
  return StartFlashRecordings(jobs);
}

// Word-art items are written through their pointers here, so they must stay in place until their
// recorders have stopped.
void StepFlashRecordings(FlashRecordJobs& jobs, const std::function<void()>& pump) {
  const std::pair<std::vector<std::unique_ptr<FlashRecorder>>*, const std::vector<QString>*> lists[] = {
      {&jobs.flashWordRecorders, &jobs.flashWordGuids},
      {&jobs.backgroundRecorders, &jobs.backgroundGuids},
      {&jobs.fileRecorders, &jobs.fileGuids}};
  for (const auto& [list, guids] : lists) {
    for (size_t slot = 0; slot < list->size(); ++slot) {
      std::unique_ptr<FlashRecorder>& recorder = (*list)[slot];
      if (recorder) {
        recorder->Step();
        if (recorder->IsStopped()) {
          if (list == &jobs.flashWordRecorders && recorder->IsRecordDone() && slot < jobs.flashWordItems.size())
            jobs.flashWordItems[slot]->IsChanged = 0;
          // The recorder has stopped without being done, so it failed; a word-art item then keeps
          // its changed mark and will be collected again.
          if (!recorder->IsRecordDone() && slot < guids->size()) jobs.failedGuids.append((*guids)[slot]);
          // The slot is emptied but not erased, because erasing would shift later recorders away
          // from their GUIDs and items.
          recorder.reset();
          --jobs.PendingCount;
        }
      }
      if (pump) pump();
    }
  }
}

// Recorders still running are destroyed without being listed as failed, and their word-art items
// stay marked as changed.
void FreeFlashRecordJobs(FlashRecordJobs& jobs) { jobs = FlashRecordJobs{}; }

}  // namespace orvane
