#include "render/flash_record_jobs.h"

#include "core/gui_routines.h"
#include "model/screen_record.h"
#include "model/text_field.h"
#include "render/background_player.h"
#include "render/frame_refresh.h"
#include "render/swf.h"

namespace orvane {
namespace {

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
    if (IsFlashBackground(item)) {
      if (item.NeedsRecording) jobs.backgroundJobs.push_back(BackgroundJob{size.width(), size.height(), &item});
    } else if (item.FileType == MEDIA_FLASH) {
      AddFileJob(jobs, size, TextOf(item.FilePath), item.DelayTime, TextOf(item.guid));
    }
  }
}

bool Started(FlashRecordJobs& jobs, std::vector<std::unique_ptr<FlashRecorder>>& list,
             std::unique_ptr<FlashRecorder> recorder) {
  if (!recorder || recorder->IsRecordFailed()) return false;
  list.push_back(std::move(recorder));
  ++jobs.PendingCount;
  return true;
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

int StartFlashRecordings(FlashRecordJobs& jobs) {
  if (const WordArtRecorderMaker& maker = InstalledWordArtMaker())
    for (const FlashWordJob& job : jobs.flashWordJobs)
      if (Started(jobs, jobs.flashWordRecorders, maker(*job.item, job.width, job.height)))
        jobs.flashWordItems.push_back(job.item);
  for (const BackgroundJob& job : jobs.backgroundJobs) {
    auto recorder = std::make_unique<CBackSwfImage>();
    const BackgroundItem& item = *job.item;
    if (recorder->Open(FlashBackgroundNumber(item), TextOf(item.guid), job.width, job.height,
                       static_cast<uint32_t>(item.BackColor), item.PictureIndex, true))
      Started(jobs, jobs.backgroundRecorders, std::move(recorder));
  }
  for (const FileJob& job : jobs.fileJobs) {
    auto recorder = std::make_unique<CSwf>();
    if (recorder->StartRecording(job.FilePath, job.Guid, job.width, job.height, job.DelayTime))
      Started(jobs, jobs.fileRecorders, std::move(recorder));
  }
  return 1;
}

int PrepareFlashRecordings(const ScreenPrograms& screen, FlashRecordJobs& jobs) {
  CollectFlashJobs(jobs, screen);
  return StartFlashRecordings(jobs);
}

void StepFlashRecordings(FlashRecordJobs& jobs, const std::function<void()>& pump) {
  for (auto* list : {&jobs.flashWordRecorders, &jobs.backgroundRecorders, &jobs.fileRecorders}) {
    for (size_t slot = 0; slot < list->size(); ++slot) {
      std::unique_ptr<FlashRecorder>& recorder = (*list)[slot];
      if (recorder) {
        recorder->Step();
        if (recorder->IsStopped()) {
          if (list == &jobs.flashWordRecorders && recorder->IsRecordDone() && slot < jobs.flashWordItems.size())
            jobs.flashWordItems[slot]->IsChanged = 0;
          recorder.reset();
          --jobs.PendingCount;
        }
      }
      if (pump) pump();
    }
  }
}

void FreeFlashRecordJobs(FlashRecordJobs& jobs) { jobs = FlashRecordJobs{}; }

}  // namespace orvane
