#include "send/program_checks.h"

#include <QFileInfo>
#include <algorithm>
#include <iterator>

#include "Common/framefile.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/lang.h"
#include "model/project.h"
#include "model/text_field.h"
#include "render/flash_host.h"
#include "render/flash_record_jobs.h"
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

// The recording of the GUID's frame file is missing, unfinished or made for
// another size. A GUID that names no file is left to the build, which
// reports it.
template <size_t N>
bool FrameMissing(const char16_t (&guid)[N], QSize size) {
  const QString pak = GuidFilePath(AppDir::Temp, TextOf(guid), u".pak");
  if (pak.isEmpty()) return false;
  common::FrameFileReader reader;
  return reader.Open(pak) != common::FrameFileStatus::Ok || reader.header().width != size.width() ||
         reader.header().height != size.height();
}

// The program's number as the operator sees it: its place among its
// screen's programs in the project, else its place among the checked ones.
int ProgramPlace(const ProgramRecord* program, int checkedPlace) {
  const ProjectItem* item = program ? program->TreeItem : nullptr;
  const ProjectItem* screen = item ? item->parent() : nullptr;
  return screen ? screen->indexOf(item) + 1 : checkedPlace;
}

// How the operator finds an item: "program/area/item".
QString ItemName(const AreaRecord& a, const QString& item) {
  QString program;
  if (a.OwnerProgram) program = TextOf(a.OwnerProgram->ProgramName);
  return program + u'/' + TextOf(a.AreaName) + u'/' + item;
}

QString FileName(const QString& path) { return QFileInfo(QString(path).replace(u'\\', u'/')).fileName(); }

QString BackgroundName(const BackgroundItem& item) {
  const QString file = FileName(TextOf(item.FilePath));
  return file.isEmpty() ? LangText(u"IDD_ORVANE_DIALOG", u"1081").arg(item.BackVaule) : file;
}

// What makes a Flash item lack its recording: changes that recordings are
// still to pick up (the screen is modified and nothing has been recorded
// yet), a frame file that is missing or made for another size, or a
// recording that was asked for and did not complete.
struct Lacking {
  bool modified = false;
  const QStringList* unrecorded = nullptr;
  template <size_t N>
  bool Frames(const char16_t (&guid)[N], QSize size) const {
    return FrameMissing(guid, size) || (unrecorded && unrecorded->contains(TextOf(guid)));
  }
};

// Appends the names of the area's Flash items that lack their recording;
// stops at the first one without a list.
bool AreaFlashItems(const AreaRecord& a, const Lacking& lacking, QStringList* names) {
  const QSize size = AreaRenderSize(a);
  const bool modified = lacking.modified;
  bool any = false;
  auto found = [&](const QString& name) {
    any = true;
    if (names) names->append(ItemName(a, name));
    return !names;
  };
  if (const auto* items = std::get_if<std::list<FlashWordItem>>(&a.Payload);
      items && a.AreaType == AREA_TYPE_FLASH_WORD)
    for (const FlashWordItem& item : *items)
      if ((modified && item.IsChanged) || lacking.Frames(item.guid, size))
        if (found(item.FileName.isEmpty() ? item.ShowStr : item.FileName)) return true;
  if (const auto* items = std::get_if<std::list<FileItem>>(&a.Payload); items && a.AreaType == AREA_TYPE_FILE)
    for (const FileItem& item : *items)
      if (item.FileType == MEDIA_FLASH && (modified || lacking.Frames(item.Guid, size)))
        if (found(FileName(TextOf(item.FilePath)))) return true;
  if (a.IsUseBack)
    for (const BackgroundItem& item : a.BackgroundItems) {
      const bool flash = IsFlashBackground(item);
      if ((flash && ((modified && item.NeedsRecording) || lacking.Frames(item.guid, size))) ||
          (!flash && item.FileType == MEDIA_FLASH && (modified || lacking.Frames(item.guid, size))))
        if (found(BackgroundName(item))) return true;
    }
  return any;
}

bool ScreenFlashItems(const ScreenPrograms& screen, const Lacking& lacking, QStringList* names) {
  bool any = false;
  for (const ProgramAreas& program : screen.programs)
    for (const AreaRecord* area : program.areas)
      if (area && AreaFlashItems(*area, lacking, names)) {
        any = true;
        if (!names) return true;
      }
  return any;
}

Lacking BeforeRecording(const ScreenPrograms& screen) {
  return Lacking{screen.screen && screen.screen->IsModified, nullptr};
}

}  // namespace

bool ScreenNeedsRecording(const ScreenPrograms& screen) {
  return ScreenFlashItems(screen, BeforeRecording(screen), nullptr);
}

QStringList FlashItemsToRecord(const ScreenPrograms& screen) {
  QStringList names;
  ScreenFlashItems(screen, BeforeRecording(screen), &names);
  return names;
}

QStringList FlashItemsWithoutFrames(const ScreenPrograms& screen, const QStringList& unrecorded) {
  QStringList names;
  ScreenFlashItems(screen, Lacking{false, &unrecorded}, &names);
  return names;
}

QString CheckResultText(int result, const QStringList& details) {
  // The message box has room for a few lines only: the names replace the
  // general text.
  if (result == CHECK_AREAS_OVERLAP && details.size() == 3)
    return LangText(u"IDD_ORVANE_DIALOG", u"1082").arg(details[0], details[1], details[2]);
  if (result == CHECK_NO_FLASH_PLAYER && !details.isEmpty())
    return LangText(u"IDD_ORVANE_DIALOG", u"1080").arg(details.join(QStringLiteral(", ")));
  return LangText(u"IDD_ORVANE_DIALOG", CheckResultKey(result));
}

int CheckScreenPrograms(const ScreenPrograms& screen, QStringList* details) {
  if (details) details->clear();
  if (screen.programs.empty()) return CHECK_NO_PROGRAM;
  const bool fullColour = screen.screen && screen.screen->LedColor == 3;
  VideoSum video;
  int place = 0;
  for (const ProgramAreas& program : screen.programs) {
    ++place;
    if (program.areas.empty()) return CHECK_PROGRAM_EMPTY;
    for (auto a = program.areas.begin(); a != program.areas.end(); ++a) {
      if (!*a || (*a)->AreaType == AREA_TYPE_VOICE) continue;
      for (auto b = std::next(a); b != program.areas.end(); ++b)
        if (*b && (*b)->AreaType != AREA_TYPE_VOICE && Compared(**a, **b) && Intersect(**a, **b)) {
          if (details)
            *details = {QString::number(ProgramPlace(program.program, place)), TextOf((*a)->AreaName),
                        TextOf((*b)->AreaName)};
          return CHECK_AREAS_OVERLAP;
        }
      if (const int result = CheckArea(**a, fullColour, video)) return result;
    }
  }
  if (FlashHostCanPlay()) return CHECK_OK;
  const QStringList names = FlashItemsToRecord(screen);
  if (names.isEmpty()) return CHECK_OK;
  if (details) *details = names;
  return CHECK_NO_FLASH_PLAYER;
}

}  // namespace orvane
