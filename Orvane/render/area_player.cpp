#include "render/area_player.h"

#include <algorithm>
#include <iterator>

#include "Common/draw/background_effect.h"
#include "Common/draw/led_colours.h"
#include "Common/draw/raster.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/current_screen.h"
#include "model/text_field.h"
#include "render/background_player.h"
#include "render/item_player.h"
#include "render/player_media.h"
#include "render/text_scroller.h"
#include "render/transitions.h"

namespace orvane {

namespace raster = common::raster;

namespace {

enum class StepKind { None, Background, Subtitle, PictureText, FlashWord, File, NeiMa, Clock };

StepKind SelectAreaStep(const AreaRecord& area, bool background) {
  if (background) return StepKind::Background;
  switch (area.AreaType) {
    case AREA_TYPE_SINGLE_LINE: return StepKind::Subtitle;
    case AREA_TYPE_IMAGE_WORD: return StepKind::PictureText;
    case AREA_TYPE_FLASH_WORD: return StepKind::FlashWord;
    case AREA_TYPE_FILE: return StepKind::File;
    case AREA_TYPE_NEIMA: return StepKind::NeiMa;
    case AREA_TYPE_DIGITAL_CLOCK:
    case AREA_TYPE_CLOCK:
    case AREA_TYPE_TIME:
    case AREA_TYPE_TEMPERATURE:
    case AREA_TYPE_DYNAMIC: return StepKind::Clock;
    default: return StepKind::None;  // voice areas draw nothing
  }
}

template <typename T>
const T* PayloadOf(const AreaRecord& area) {
  return std::get_if<T>(&area.Payload);
}

template <typename T>
const T* EntryAt(const std::list<T>* list, int index) {
  if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
  return &*std::next(list->begin(), index);
}

// A record's DelayTime (seconds) as a stay in tenths of a second; values
// no project could mean are held within what the tick clock can count.
int StayOfDelay(int delayTime) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{delayTime} * 10, 0, kMaxStayTime));
}

// The strip of a single-line text or item: "Temp/<guid>.pak".
QString RenderedFile(const char16_t (&guid)[64]) { return GuidFilePath(AppDir::Temp, TextOf(guid), u".pak"); }

}  // namespace

struct AreaPlayer::State {
  const AreaRecord* area = nullptr;
  int startIndex = START_ALL;
  QImage* target = nullptr;
  bool background = false;
  bool transparent = true;
  StepKind step = StepKind::None;
  int doneCount = 0;
  int endCount = -1;
  int current = -1;
  QImage picture;
  // The inner size of the area when the player was made: a player whose area
  // has been resized since shows its picture as it is until it is made anew.
  QSize madeFor;
  std::unique_ptr<ItemPlayer> item;
  std::unique_ptr<TextScroller> scroller;
  std::unique_ptr<PlayedMedium> medium;  // a Flash background or word art
  std::unique_ptr<common::BackgroundEffect> drawn;
  std::unique_ptr<AreaBorder> border;
  std::unique_ptr<AreaClock> clock;  // the clock kinds

  bool EntryOpen() const { return item || scroller || medium || drawn; }
  void CloseEntry() {
    item.reset();
    scroller.reset();
    medium.reset();
    drawn.reset();
  }

  QRect AreaRect() const {
    return QRect(QPoint(area->AreaRect_Left, area->AreaRect_Top),
                 QSize(area->AreaRect_Right - area->AreaRect_Left, area->AreaRect_Bottom - area->AreaRect_Top));
  }

  // The colour type of the screen the area is shown on (the current screen
  // for an area of none, such as the boot logo's; full colour without one).
  int ColourType() const {
    const ScreenRecord* screen = area->OwnerScreen ? area->OwnerScreen : GetCurrentScreen();
    return screen ? screen->LedColor + 1 : 4;
  }

  void CopyTo(const QRect& dst) {
    // What reaches the canvas is what the controller will show.
    common::ReduceToColourType(picture, ColourType());
    if (AreaPictureSize(*area) != madeFor) {
      // Frames made for the old size are never stretched over the new one.
      const QRect shown(dst.topLeft(), picture.size().boundedTo(dst.size()));
      if (transparent) {
        raster::KeyBlit(*target, shown, picture, QRect(QPoint(0, 0), shown.size()));
      } else {
        raster::Fill(*target, dst, 0);
        raster::Copy(*target, shown.topLeft(), picture, QRect(QPoint(0, 0), shown.size()));
      }
      return;
    }
    if (transparent)
      raster::KeyBlit(*target, dst, picture, picture.rect());
    else
      raster::StretchNearest(*target, dst, picture, picture.rect());
  }

  void DrawBorder() {
    if (border) border->Draw(*target, AreaRect());
  }

  // The picture into the area's inner rectangle, then the border. The
  // inset is BorderWidth whether or not the border is shown.
  void CopyInset() {
    const int bw = area->BorderWidth;
    CopyTo(AreaRect().adjusted(bw, bw, -bw, -bw));
    DrawBorder();
  }

  // The picture over the whole area, border zone included.
  void CopyWhole() {
    CopyTo(AreaRect());
    DrawBorder();
  }

  bool OpenItem(const QString& path, int kind, int effect, int speedIndex, int delayTime, uint32_t colour,
                int start = 0) {
    item = std::make_unique<ItemPlayer>();
    if (item->Open(&picture, path, kind, picture.width(), picture.height(), effect,
                   TransitionSpeedOfIndex(speedIndex), StayOfDelay(delayTime), colour, start))
      return true;
    item.reset();
    return false;
  }

  bool OpenScroller(const char16_t (&guid)[64], int stripWidth, int speedIndex, int inStyle) {
    scroller = std::make_unique<TextScroller>();
    if (scroller->Open(&picture, RenderedFile(guid), picture.width(), picture.height(),
                       ScrollSpeedOfIndex(speedIndex), ScrollPasses(stripWidth, picture.width()),
                       inStyle != EFFECT_SCROLL_LEFT))
      return true;
    scroller.reset();
    return false;
  }

  // Steps the open entry: 1 it drew into the picture, 0 it has finished.
  int StepEntry() {
    if (drawn) {
      picture.fill(Qt::black);
      return common::StepBackgroundEffect(*drawn, picture);
    }
    if (item) return item->Step();
    if (scroller) return scroller->Step(picture.width(), picture.height());
    if (medium) {
      if (medium->IsFinished()) return 0;
      medium->Draw(picture);
      return 1;
    }
    return 0;
  }

  bool OpenBackground(const BackgroundItem& entry);
  bool OpenListEntry(int index);
  int ListSize() const;
  int StepList();
  int StepSingle();
  int StepClock();
};

bool AreaPlayer::State::OpenBackground(const BackgroundItem& entry) {
  const BackgroundSource source = ResolveBackground(entry);
  switch (source.kind) {
    case BackgroundSource::Flash:
      medium = OpenFlashBackground(FlashBackgroundRequest{picture.width(), picture.height(),
                                                          static_cast<uint32_t>(entry.BackColor), entry.PictureIndex,
                                                          source.number, TextOf(entry.guid)});
      if (medium) medium->Play();
      return medium != nullptr;
    case BackgroundSource::Gif:
      return OpenItem(source.path, MEDIA_GIF, EFFECT_SHOW_AT_ONCE, -1, entry.DelayTime, 0, entry.DrawType);
    case BackgroundSource::Drawn:
      drawn = std::make_unique<common::BackgroundEffect>();
      common::SetupBackgroundEffect(*drawn, source.number, picture.width(), picture.height(), entry.PictureIndex,
                                    entry.BackColor, common::EffectStepForSpeed(entry.Speed));
      return true;
    case BackgroundSource::File:
      return OpenItem(source.path, source.mediaKind, EFFECT_SHOW_AT_ONCE, -1, entry.DelayTime, 0);
    case BackgroundSource::None:
      return false;
  }
  return false;
}

namespace {

// A payload that is not the list of the area's kind (a damaged project)
// counts as an empty list.
template <typename T>
int SizeOf(const T* list) {
  return list ? static_cast<int>(list->size()) : 0;
}

}  // namespace

int AreaPlayer::State::ListSize() const {
  if (background) return static_cast<int>(area->BackgroundItems.size());
  switch (step) {
    case StepKind::PictureText: return SizeOf(PayloadOf<std::list<ImageWordItem>>(*area));
    case StepKind::FlashWord: return SizeOf(PayloadOf<std::list<FlashWordItem>>(*area));
    case StepKind::File: return SizeOf(PayloadOf<std::list<FileItem>>(*area));
    default: return 0;
  }
}

bool AreaPlayer::State::OpenListEntry(int index) {
  if (background) {
    const BackgroundItem* entry = EntryAt(&area->BackgroundItems, index);
    return entry && OpenBackground(*entry);
  }
  switch (step) {
    case StepKind::PictureText: {
      const ImageWordItem* entry = EntryAt(PayloadOf<std::list<ImageWordItem>>(*area), index);
      if (!entry) return false;
      if (entry->AddType == ADD_TYPE_SINGLE_LINE &&
          (entry->InStyle == EFFECT_SCROLL_LEFT || entry->InStyle == EFFECT_SCROLL_RIGHT))
        return OpenScroller(entry->guid, entry->PageCount, entry->InSpeed, entry->InStyle);
      const int type = entry->FileType;
      const bool rendered = type == MEDIA_FRAMES || type == MEDIA_TEXT || type == MEDIA_RTF || type == MEDIA_DOC;
      const QString path = rendered ? RenderedFile(entry->guid) : TextOf(entry->FileName);
      return OpenItem(path, type <= MEDIA_PICTURE ? type : MEDIA_FRAMES, entry->InStyle, entry->InSpeed,
                      entry->DelayTime, 0);
    }
    case StepKind::FlashWord: {
      const FlashWordItem* entry = EntryAt(PayloadOf<std::list<FlashWordItem>>(*area), index);
      if (!entry) return false;
      medium = OpenWordArt(WordArtRequest{entry, picture.width(), picture.height()});
      if (medium) medium->Play();
      return medium != nullptr;
    }
    case StepKind::File: {
      const FileItem* entry = EntryAt(PayloadOf<std::list<FileItem>>(*area), index);
      return entry && OpenItem(TextOf(entry->FilePath), entry->FileType, entry->InStyle, entry->InSpeed,
                               entry->DelayTime, 0);
    }
    default:
      return false;
  }
}

// The list kinds: background, picture-text, word art, files.
int AreaPlayer::State::StepList() {
  if (startIndex == STATIC_START) {
    CopyWhole();
    return background ? 0 : 1;
  }
  const int size = ListSize();
  if (endCount == -1) {
    // A start index past the list (an area edited under a running player)
    // ends the area like an empty list.
    if (startIndex >= 0 && startIndex < size) {
      endCount = 1;
      current = startIndex;
    } else {
      endCount = startIndex >= 0 ? 0 : size;
      current = 0;
    }
    if (endCount == 0) {
      CopyWhole();
      return 0;
    }
  }
  // Every round that does not return finishes one entry, so the walk ends
  // after at most the list's size.
  while (doneCount < endCount) {
    if (!EntryOpen()) {
      if (current >= ListSize()) break;
      if (!OpenListEntry(current)) {
        CloseEntry();
        ++current;
        ++doneCount;
        continue;
      }
    }
    if (StepEntry()) {
      CopyInset();
      return 1;
    }
    CloseEntry();
    ++current;
    ++doneCount;
  }
  doneCount = endCount;
  return 0;
}

// Single-line and internal-code areas: one rendered file.
int AreaPlayer::State::StepSingle() {
  if (startIndex == STATIC_START) {
    CopyWhole();
    return 1;
  }
  if (endCount == -1) {
    endCount = 1;
    bool opened = false;
    if (const auto* text = PayloadOf<SingleLineRecord>(*area)) {
      if (text->InStyle == EFFECT_SCROLL_LEFT || text->InStyle == EFFECT_SCROLL_RIGHT)
        opened = OpenScroller(text->guid, text->PageCount, text->InSpeed, text->InStyle);
      else
        opened = OpenItem(RenderedFile(text->guid), MEDIA_FRAMES, text->InStyle, text->InSpeed, text->DelayTime,
                          static_cast<uint32_t>(text->BackColor));
    } else if (const auto* code = PayloadOf<NeiMaRecord>(*area)) {
      opened = OpenItem(RenderedFile(code->guid), MEDIA_FRAMES, code->InStyle, code->PlaySpeed, code->DelayTime, 0);
    }
    if (!opened) return 0;
  }
  if (!EntryOpen()) return 0;
  if (!StepEntry()) {
    CloseEntry();
    return 0;
  }
  CopyInset();
  return 1;
}

// The clock kinds: drawn at every step; a finished cycle is reported with
// nothing copied, except that a player that opens nothing never ends.
int AreaPlayer::State::StepClock() {
  const bool going = clock->Draw(picture);
  if (!going && startIndex != STATIC_START) return 0;
  CopyInset();
  return 1;
}

QSize AreaPictureSize(const AreaRecord& area) {
  const int64_t w = int64_t{area.AreaRect_Right} - area.AreaRect_Left - 2 * int64_t{area.BorderWidth};
  const int64_t h = int64_t{area.AreaRect_Bottom} - area.AreaRect_Top - 2 * int64_t{area.BorderWidth};
  return QSize(w > 0 ? static_cast<int>(std::min<int64_t>(w, 0xFFFF)) : 1,
               h > 0 ? static_cast<int>(std::min<int64_t>(h, 0xFFFF)) : 1);
}

int TransitionSpeedOfIndex(int speedIndex) { return std::clamp(speedIndex, 0, 31) * 5 + 5; }

AreaPlayer::AreaPlayer(const AreaRecord* area, int startIndex, QImage* target, bool background)
    : s_(std::make_unique<State>()) {
  s_->area = target && target->depth() == 32 ? area : nullptr;
  s_->startIndex = startIndex;
  s_->target = target;
  s_->background = background;
  s_->madeFor = area ? AreaPictureSize(*area) : QSize(1, 1);
  s_->picture = QImage(s_->madeFor, QImage::Format_RGB32);
  s_->picture.fill(Qt::black);
  if (!s_->area) return;
  s_->step = SelectAreaStep(*area, background);
  if (s_->step == StepKind::Clock) {
    s_->clock = MakeAreaClock(*area, s_->picture.width(), s_->picture.height());
    // Until the kind's renderer is installed the area has no step routine.
    if (!s_->clock) s_->step = StepKind::None;
  }
  if (area->IsUseBorder && !background) {
    s_->border = MakeAreaBorder(BorderRequest{s_->AreaRect(), area->BorderType, area->BorderValue,
                                              area->BorderStyle, static_cast<uint32_t>(area->BorderColor),
                                              area->BorderSpeed});
  }
}

AreaPlayer::~AreaPlayer() = default;

bool AreaPlayer::HasStep() const { return s_->area && s_->step != StepKind::None; }

int AreaPlayer::Step() {
  if (!s_->area) return 0;
  switch (s_->step) {
    case StepKind::Subtitle:
    case StepKind::NeiMa:
      return s_->StepSingle();
    case StepKind::Background:
    case StepKind::PictureText:
    case StepKind::FlashWord:
    case StepKind::File:
      return s_->StepList();
    case StepKind::Clock:
      return s_->StepClock();
    case StepKind::None:
      return 0;
  }
  return 0;
}

void AreaPlayer::ResetClock() {
  if (s_->clock) {
    s_->clock->Restart();
    return;
  }
  s_->CloseEntry();
  s_->current = -1;
  s_->endCount = -1;
  s_->doneCount = 0;
}

void AreaPlayer::SetTransparent(bool transparent) {
  s_->transparent = transparent;
  if (s_->border) s_->border->transparent = transparent;
}

bool AreaPlayer::transparent() const { return s_->transparent; }
const AreaRecord* AreaPlayer::area() const { return s_->area; }

void AreaPlayer::ReleaseArea() {
  s_->CloseEntry();
  s_->border.reset();
  s_->clock.reset();
  s_->area = nullptr;
}

int AreaPlayer::startIndex() const { return s_->startIndex; }
bool AreaPlayer::isBackground() const { return s_->background; }
const QImage& AreaPlayer::picture() const { return s_->picture; }

}  // namespace orvane
