#include "render/item_player.h"

#include <algorithm>

#include "Common/draw/raster.h"
#include "Common/framefile.h"
#include "core/gui_routines.h"
#include "model/current_screen.h"
#include "render/player_media.h"
#include "render/still_pictures.h"
#include "render/tick_clock.h"
#include "render/transitions.h"

namespace orvane {

namespace raster = common::raster;

ItemPlayer::ItemPlayer() = default;
ItemPlayer::~ItemPlayer() = default;

bool ItemPlayer::Open(QImage* target, const QString& path, int kind, int width, int height, int effect, int speed,
                      int stayTime, uint32_t colour, int start) {
  if (!target || width < 1 || height < 1) return false;
  itemPicture_ = QImage(width, height, QImage::Format_RGB32);
  if (itemPicture_.isNull()) return false;
  itemPicture_.fill(Qt::black);
  state_ = STATE_START;
  stayTime_ = IsContinuousEffect(effect) ? 0 : std::clamp(stayTime, 0, kMaxStayTime);
  kind_ = kind;
  const ScreenRecord* screen = GetCurrentScreen();
  const int ledColor = screen ? screen->LedColor : 3;
  switch (kind) {
    case MEDIA_FRAMES:
      frames_ = std::make_unique<common::FrameFileReader>();
      if (frames_->Open(path, common::FrameFileUse::Pages) != common::FrameFileStatus::Ok) return false;
      break;
    case MEDIA_PICTURE:
      picture_ = std::make_unique<CPictures>();
      if (!picture_->Load(path, width, height, ledColor)) return false;
      break;
    case MEDIA_VIDEO:
    case MEDIA_FLASH:
    case MEDIA_GIF:
      medium_ = OpenMedium(MediumRequest{kind, path, width, height, stayTime, colour, start, ledColor});
      if (!medium_) return false;
      break;
    default:
      return false;
  }
  effect_ = effect;
  target_ = target;
  width_ = width;
  height_ = height;
  speed_ = speed;
  return true;
}

// The next page of the frame file, stretched over the picture.
bool ItemPlayer::DrawNextPage(QImage& to) {
  if (!frames_->ReadNextFrame()) return false;
  const QImage page = frames_->FrameImage().convertToFormat(QImage::Format_RGB32);
  raster::StretchNearest(to, QRect(0, 0, width_, height_), page, page.rect());
  return true;
}

// The first picture into the item picture, for the transition to bring in.
bool ItemPlayer::DrawFirst() {
  switch (kind_) {
    case MEDIA_FRAMES: return DrawNextPage(itemPicture_);
    case MEDIA_PICTURE: picture_->Draw(width_, height_, itemPicture_); return true;
    default: medium_->DrawFirst(itemPicture_); return true;
  }
}

// The picture fully shown: at once, or at the end of its transition.
// False when a page cannot be read (the file changed under the reader):
// the item ends there.
bool ItemPlayer::ShowAtOnce(bool afterTransition) {
  switch (kind_) {
    case MEDIA_FRAMES:
      if (afterTransition)
        raster::Copy(*target_, {0, 0}, itemPicture_, itemPicture_.rect());
      else if (!DrawNextPage(*target_))
        return false;
      pageStart_ = GetTickCount();
      break;
    case MEDIA_PICTURE:
      picture_->Draw(width_, height_, *target_);
      picture_->StartStay(stayTime_);
      break;
    default:
      medium_->Play();
      break;
  }
  state_ = STATE_SHOWING;
  return true;
}

// One step while showing: 1 go on, 0 the item has ended. nextPage is set
// when a frame file's page has had its time and another page follows.
int ItemPlayer::StepShowing(bool& nextPage) {
  nextPage = false;
  switch (kind_) {
    case MEDIA_FRAMES: {
      const uint32_t pageTime = static_cast<uint32_t>(stayTime_) * 100u;
      if (GetTickCount() - pageStart_ < pageTime) return 1;
      if (frames_->done()) return 0;
      nextPage = true;
      return 1;
    }
    case MEDIA_PICTURE:
      return picture_->StayOver() ? 0 : 1;
    default:
      medium_->Draw(*target_);
      return medium_->IsFinished() ? 0 : 1;
  }
}

int ItemPlayer::Step() {
  if (!target_) return 0;
  // A frame file of pages without stay time shows them all within one call;
  // each round reads a page, so the loop ends with the file.
  for (;;) {
    if (state_ == STATE_START) {
      if (effect_ != EFFECT_SHOW_AT_ONCE) {
        if (!DrawFirst()) return 0;
        transition_ = std::make_unique<Transition>();
        if (!transition_->Create(target_, &itemPicture_, speed_, effect_)) return 0;
        state_ = STATE_TRANSITION;
      } else if (!ShowAtOnce(false)) {
        return 0;
      }
    }
    if (state_ == STATE_TRANSITION) {
      if (medium_) medium_->DrawDuringTransition(itemPicture_);
      if (transition_->Step()) return 1;
      transition_.reset();
      if (!ShowAtOnce(true)) return 0;
    }
    bool nextPage = false;
    if (!StepShowing(nextPage)) return 0;
    if (!nextPage) return 1;
    state_ = STATE_START;
  }
}

}  // namespace orvane
