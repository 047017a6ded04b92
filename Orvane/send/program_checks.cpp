#include "send/program_checks.h"

#include <algorithm>
#include <iterator>

#include "Common/framefile.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/background_table.h"
#include "model/text_field.h"
#include "render/frame_refresh.h"
#include "send/video_estimate.h"

namespace orvane {

QString CheckResultKey(int result) {
  static const struct {
    int result;
    const char* key;
  } kKeys[] = {{CHECK_AREAS_OVERLAP, "1063"}, {CHECK_AREA_EMPTY, "1064"},      {CHECK_NO_PROGRAM, "1065"},
               {CHECK_PROGRAM_EMPTY, "1066"}, {CHECK_VIDEO_TOO_LARGE, "1068"}, {CHECK_NO_FLASH_PLAYER, "1070"}};
  for (const auto& k : kKeys)
    if (k.result == result) return QString::fromLatin1(k.key);
  return {};
}

FlashPlayerSeam& FlashPlayer() {
  static FlashPlayerSeam seam;
  return seam;
}

namespace {

bool IsBackgroundFileArea(const AreaRecord& a) { return a.AreaType == AREA_TYPE_FILE && a.IsBack; }

// A background file area lies under the others: it is compared only with
// an area that has a background of its own.
bool Compared(const AreaRecord& a, const AreaRecord& b) {
  const bool backA = IsBackgroundFileArea(a), backB = IsBackgroundFileArea(b);
  if (!backA && !backB) return true;
  if (backA && backB) return a.IsUseBack || b.IsUseBack;
  return backA ? b.IsUseBack != 0 : a.IsUseBack != 0;
}

bool Intersect(const AreaRecord& a, const AreaRecord& b) {
  return std::max(a.AreaRect_Left, b.AreaRect_Left) < std::min(a.AreaRect_Right, b.AreaRect_Right) &&
         std::max(a.AreaRect_Top, b.AreaRect_Top) < std::min(a.AreaRect_Bottom, b.AreaRect_Bottom);
}

bool HasNoContent(const AreaRecord& a) {
  switch (a.AreaType) {
    case AREA_TYPE_IMAGE_WORD: {
      const auto* items = std::get_if<std::list<ImageWordItem>>(&a.Payload);
      return !items || items->empty();
    }
    case AREA_TYPE_FLASH_WORD: {
      const auto* items = std::get_if<std::list<FlashWordItem>>(&a.Payload);
      return !items || items->empty();
    }
    case AREA_TYPE_FILE: {
      const auto* items = std::get_if<std::list<FileItem>>(&a.Payload);
      return !items || items->empty();
    }
    default: return false;
  }
}

// The running sum of the screen's raw video; true once it is above the limit.
class VideoSum {
 public:
  bool Add(const QString& path, int rateIndex, const AreaRecord& a) {
    const int64_t w = int64_t{a.AreaRect_Right} - a.AreaRect_Left, h = int64_t{a.AreaRect_Bottom} - a.AreaRect_Top;
    if (w > 0 && h > 0 && w <= INT32_MAX && h <= INT32_MAX)
      sum_ = std::min(sum_ + EstimateVideoBytes(path, rateIndex, int(w), int(h)), kVideoDataLimit + 1);
    return sum_ > kVideoDataLimit;
  }

 private:
  int64_t sum_ = 0;
};

int CheckArea(const AreaRecord& a, bool fullColour, VideoSum& video) {
  if (HasNoContent(a)) return CHECK_AREA_EMPTY;
  if (a.AreaType == AREA_TYPE_FILE && fullColour)
    if (const auto* items = std::get_if<std::list<FileItem>>(&a.Payload))
      for (const FileItem& item : *items)
        if (item.FileType == MEDIA_VIDEO && video.Add(TextOf(item.FilePath), item.InSpeed, a))
          return CHECK_VIDEO_TOO_LARGE;
  for (const BackgroundItem& item : a.BackgroundItems)
    if (item.FileType == MEDIA_VIDEO && video.Add(TextOf(item.FilePath), item.Speed, a)) return CHECK_VIDEO_TOO_LARGE;
  return CHECK_OK;
}

// A background that is a Flash movie: a Flash background (8), or a numbered
// (9) or built-in (11) background whose number names no GIF.
bool IsFlashBackground(const BackgroundItem& item) {
  switch (item.FileType) {
    case 8: return true;
    case 9: return item.BackVaule > kLastGifBackground;
    case 11: {
      const std::optional<int> n = BuiltInBackgroundNumber(item.BackVaule);
      return n && *n > kLastGifBackground;
    }
    default: return false;
  }
}

// The recording of the GUID's frame file is missing or made for another
// size. A GUID that names no file is left to the build, which reports it.
template <size_t N>
bool FrameMissing(const char16_t (&guid)[N], QSize size) {
  const QString pak = GuidFilePath(AppDir::Temp, TextOf(guid), u".pak");
  if (pak.isEmpty()) return false;
  common::FrameFileReader reader;
  return reader.Open(pak) != common::FrameFileStatus::Ok || reader.header().width != size.width() ||
         reader.header().height != size.height();
}

bool AreaNeedsRecording(const AreaRecord& a, bool modified) {
  const QSize size = AreaRenderSize(a);
  if (const auto* items = std::get_if<std::list<FlashWordItem>>(&a.Payload);
      items && a.AreaType == AREA_TYPE_FLASH_WORD)
    for (const FlashWordItem& item : *items)
      if ((modified && item.IsChanged) || FrameMissing(item.guid, size)) return true;
  if (const auto* items = std::get_if<std::list<FileItem>>(&a.Payload); items && a.AreaType == AREA_TYPE_FILE)
    for (const FileItem& item : *items)
      if (item.FileType == MEDIA_FLASH && (modified || FrameMissing(item.Guid, size))) return true;
  if (a.IsUseBack)
    for (const BackgroundItem& item : a.BackgroundItems) {
      if (IsFlashBackground(item) && ((modified && item.NeedsRecording) || FrameMissing(item.guid, size))) return true;
      if (!IsFlashBackground(item) && item.FileType == MEDIA_FLASH && (modified || FrameMissing(item.guid, size)))
        return true;
    }
  return false;
}

}  // namespace

bool ScreenNeedsRecording(const ScreenPrograms& screen) {
  const bool modified = screen.screen && screen.screen->IsModified;
  for (const ProgramAreas& program : screen.programs)
    for (const AreaRecord* area : program.areas)
      if (area && AreaNeedsRecording(*area, modified)) return true;
  return false;
}

int CheckScreenPrograms(const ScreenPrograms& screen) {
  if (screen.programs.empty()) return CHECK_NO_PROGRAM;
  const bool fullColour = screen.screen && screen.screen->LedColor == 3;
  VideoSum video;
  for (const ProgramAreas& program : screen.programs) {
    if (program.areas.empty()) return CHECK_PROGRAM_EMPTY;
    for (auto a = program.areas.begin(); a != program.areas.end(); ++a) {
      if (!*a || (*a)->AreaType == AREA_TYPE_VOICE) continue;
      for (auto b = std::next(a); b != program.areas.end(); ++b)
        if (*b && (*b)->AreaType != AREA_TYPE_VOICE && Compared(**a, **b) && Intersect(**a, **b))
          return CHECK_AREAS_OVERLAP;
      if (const int result = CheckArea(**a, fullColour, video)) return result;
    }
  }
  const FlashPlayerSeam& flash = FlashPlayer();
  if (ScreenNeedsRecording(screen) && !(flash.canPlay && flash.canPlay())) return CHECK_NO_FLASH_PLAYER;
  return CHECK_OK;
}

}  // namespace orvane
