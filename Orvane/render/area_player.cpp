#include "render/area_player.h"

#include <algorithm>

namespace orvane {

struct AreaPlayer::State {
  const AreaRecord* area = nullptr;
  int startIndex = START_ALL;
  QImage* target = nullptr;
  bool background = false;
  bool transparent = true;
  QImage picture;
};

QSize AreaPictureSize(const AreaRecord& area) {
  const int64_t w = int64_t{area.AreaRect_Right} - area.AreaRect_Left - 2 * int64_t{area.BorderWidth};
  const int64_t h = int64_t{area.AreaRect_Bottom} - area.AreaRect_Top - 2 * int64_t{area.BorderWidth};
  return QSize(w > 0 ? static_cast<int>(std::min<int64_t>(w, 0xFFFF)) : 1,
               h > 0 ? static_cast<int>(std::min<int64_t>(h, 0xFFFF)) : 1);
}

int TransitionSpeedOfIndex(int speedIndex) { return std::clamp(speedIndex, 0, 31) * 5 + 5; }

AreaPlayer::AreaPlayer(const AreaRecord* area, int startIndex, QImage* target, bool background)
    : s_(std::make_unique<State>()) {
  s_->area = area;
  s_->startIndex = startIndex;
  s_->target = target;
  s_->background = background;
  const QSize size = area ? AreaPictureSize(*area) : QSize(1, 1);
  s_->picture = QImage(size, QImage::Format_RGB32);
  s_->picture.fill(Qt::black);
}

AreaPlayer::~AreaPlayer() = default;

bool AreaPlayer::HasStep() const { return false; }
int AreaPlayer::Step() { return 0; }
void AreaPlayer::ResetClock() {}
void AreaPlayer::SetTransparent(bool transparent) { s_->transparent = transparent; }
bool AreaPlayer::transparent() const { return s_->transparent; }
const AreaRecord* AreaPlayer::area() const { return s_->area; }
void AreaPlayer::ReleaseArea() { s_->area = nullptr; }
int AreaPlayer::startIndex() const { return s_->startIndex; }
bool AreaPlayer::isBackground() const { return s_->background; }
const QImage& AreaPlayer::picture() const { return s_->picture; }

}  // namespace orvane
