/*
 * Drives area players one step per tick for three uses: one program on its own work picture, a
 * playlist of such programs, and the editor's areas drawn straight onto the canvas. In all three
 * the order of the player vector is the drawing order, and a border is drawn after the areas so
 * that it lies on top. A step result of 0 means ended; it travels up from area to program to
 * playlist, while the editor list restarts its areas and goes on. The editor list pairs its
 * players with the project's area list by position alone, so both must be reordered together.
 */
#include "render/program_player.h"

#include <algorithm>

#include "Common/draw/raster.h"
#include "render/frame_refresh.h"
#include "render/layout_overlay.h"
#include "render/tick_clock.h"

namespace orvane {

namespace raster = common::raster;

namespace {

AreaPlayerPtr NewPlayer(const AreaRecord& area, int start, QImage& target, bool background, bool opaque) {
  auto player = std::make_unique<AreaPlayer>(&area, start, &target, background);
  if (opaque) player->SetTransparent(false);
  return player;
}

// The program's border around the whole screen, when it has one (and a
// border painter is installed).
std::unique_ptr<AreaBorder> ProgramBorder(const ProgramRecord& program, const QRect& rect) {
  if (!program.IsUseBorder) return nullptr;
  BorderRequest request;
  request.rect = rect;
  request.type = program.BorderType;
  request.value = program.BorderValue;
  request.style = program.BorderStyle;
  request.colour = static_cast<uint32_t>(program.BorderColor);
  request.speed = program.BorderSpeed;
  return MakeAreaBorder(request);
}

QRect ScreenRect(const ProgramRecord* program) {
  const ScreenRecord* screen = program ? program->OwnerScreen : nullptr;
  return screen ? QRect(0, 0, std::max(0, screen->LedWidth), std::max(0, screen->LedHeight)) : QRect();
}

}  // namespace

// One retry, not a loop: the restarted area can still draw on this tick, while an area that ends
// on each step cannot hold the tick up.
int StepAreaInLoop(AreaPlayer& player) {
  const int result = player.Step();
  if (result == 0) {
    player.ResetClock();
    if (player.Step() == 0) player.ResetClock();
  }
  return result;
}

// ---------------------------------------------------------------- program

ProgramPlayer::ProgramPlayer(ProgramAreas& entry, QImage& canvas) : entry_(entry), canvas_(canvas) {
  const QRect screen = ScreenRect(entry.program);
  width_ = screen.width();
  height_ = screen.height();
  background_ = raster::BlackPicture(width_, height_);
  work_ = raster::BlackPicture(width_, height_);
  for (const AreaRecord* area : entry.areas) {
    // The background player goes in just before its area's own player, so it is stepped first and
    // lies beneath. Each is a player of its own: three areas, one of them with a background, make
    // four players.
    if (area->IsUseBack) players_.push_back(NewPlayer(*area, START_ALL, work_, true, false));
    players_.push_back(NewPlayer(*area, START_ALL, work_, false, false));
  }
  // One flag per player, not per area, so this must follow the loop; a background has to finish as
  // well before a play-count program ends.
  finished_.assign(players_.size(), 0);
  if (entry.program) {
    // A negative play time only comes from a damaged file: it ends at once.
    playTime_ = std::max(0, entry.program->PlayTime);
    stopType_ = entry.program->StopType;
    if (stopType_ == 1) startTick_ = GetTickCount();
    borderRect_ = screen;
    border_ = ProgramBorder(*entry.program, borderRect_);
  }
}

ProgramPlayer::~ProgramPlayer() = default;

int ProgramPlayer::AllAreasFinished() const {
  return std::all_of(finished_.begin(), finished_.end(), [](int32_t f) { return f != 0; }) ? 1 : 0;
}

bool ProgramPlayer::Plays(const void* record) const {
  if (record == entry_.program) return true;
  return std::any_of(players_.begin(), players_.end(), [record](const AreaPlayerPtr& p) { return p->area() == record; });
}

int ProgramPlayer::Step() {
  if (players_.empty()) return 0;
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x00000100
  // is 512 ms. A play time of 10 ends the program at 10000 ms, and one of 0 at the first step.
  if (stopType_ == 1 && GetTickCount() - startTick_ >= static_cast<uint32_t>(playTime_) * 1000u) return 0;
  // Wipes the last tick's picture, which would otherwise remain wherever no area draws now.
  raster::Copy(work_, QPoint(0, 0), background_, background_.rect());
  for (size_t i = 0; i < players_.size(); ++i) {
    AreaPlayer& player = *players_[i];
    if (stopType_ != 0) {
      StepAreaInLoop(player);
      continue;
    }
    if (player.Step() != 0) continue;
    // The flag is not cleared again, so a short area loops until the longest is done: if one ends
    // at tick 3 and the other at tick 10, the first restarts and the program ends at tick 10.
    finished_[i] = 1;
    // Nothing of this step reaches the canvas: the program has ended.
    if (AllAreasFinished()) return 0;
    player.ResetClock();
    if (player.Step() == 0) player.ResetClock();
  }
  if (border_) border_->Draw(work_, borderRect_);
  raster::Copy(canvas_, QPoint(0, 0), work_, work_.rect());
  return 1;
}

// ---------------------------------------------------------------- playlist

PlaylistPlayer::PlaylistPlayer(std::list<ProgramAreas>& playlist, QImage& canvas)
    : playlist_(playlist), canvas_(canvas), position_(playlist.begin()) {
  if (position_ != playlist_.end()) current_ = std::make_unique<ProgramPlayer>(*position_, canvas_);
}

PlaylistPlayer::~PlaylistPlayer() = default;

int PlaylistPlayer::Step() {
  if (!current_) return 0;
  // The next program is started and stepped within the same tick, so one that ends at once, such
  // as a program without areas, leaves no gap. Each round moves position_ on, which bounds the
  // loop; after the last program current_ stays null and later calls return 0.
  while (current_->Step() == 0) {
    current_.reset();
    if (++position_ == playlist_.end()) return 0;
    current_ = std::make_unique<ProgramPlayer>(*position_, canvas_);
  }
  return 1;
}

// ---------------------------------------------------------------- preview list

PreviewAreaList::~PreviewAreaList() = default;

AreaPlayerPtr PreviewAreaList::MakePlayer(AreaRecord& area, int start) {
  return NewPlayer(area, start, *canvas_, false, true);
}

int PreviewAreaList::Attach(std::list<AreaRecord*>& areas, const ProgramRecord& program, QImage& canvas) {
  areas_ = &areas;
  canvas_ = &canvas;
  program_ = &program;
  players_.clear();
  for (AreaRecord* area : areas) {
    // The frame files come first because the player is made from the record right after.
    UpdateAreaFrameFiles(*area);
    players_.push_back(MakePlayer(*area, START_ALL));
  }
  borderRect_ = ScreenRect(&program);
  border_ = ProgramBorder(program, borderRect_);
  return 1;
}

int PreviewAreaList::Step() {
  if (frozen || !canvas_) return 1;
  auto area = areas_->begin();
  for (size_t i = 0; i < players_.size(); ++i) {
    StepAreaInLoop(*players_[i]);
    const int position = static_cast<int>(i) + 1;
    if (area != areas_->end()) {
      const AreaRecord& a = **area;
      // Positions count from 1, so a hover position of 0 matches no area. The single source pixel
      // is blended over the area's whole rectangle.
      if (hoverPosition == position && hoverPosition != loadedCount)
        raster::AlphaBlend(*canvas_,
                           QRect(a.AreaRect_Left, a.AreaRect_Top, a.AreaRect_Right - a.AreaRect_Left,
                                 a.AreaRect_Bottom - a.AreaRect_Top),
                           HighlightPixel(), QRect(0, 0, 1, 1), kLabelAlpha);
      ++area;
    }
  }
  if (border_) border_->Draw(*canvas_, borderRect_);
  return 1;
}

void PreviewAreaList::Reload() {
  if (!areas_) return;
  const int k = loadedCount;
  // A position beyond either list names no area: nothing moves.
  if (k >= 1 && k <= static_cast<int>(areas_->size()) && k <= playerCount()) {
    auto area = std::next(areas_->begin(), k - 1);
    areas_->splice(areas_->end(), *areas_, area);
    auto player = players_.begin() + (k - 1);
    // Mirrors the splice above: with players A B C D and k = 2 the order becomes A C D B, so each
    // player keeps its area. The moved area is then the last one, which the replacing and updating
    // methods work on.
    std::rotate(player, player + 1, players_.end());
  }
  loadedCount = hoverPosition = playerCount();
}

void PreviewAreaList::ReplacePlayer(int start) {
  if (loadedCount < 1 || !areas_ || areas_->empty()) return;
  if (!players_.empty()) players_.pop_back();
  players_.push_back(MakePlayer(*areas_->back(), start));
  startIndex = start;
}

void PreviewAreaList::UpdatePlayer() {
  if (!areas_ || areas_->empty()) return;
  if (!players_.empty()) players_.pop_back();
  AreaRecord& area = *areas_->back();
  if (area.OwnerScreen) area.OwnerScreen->IsModified = 1;
  UpdateAreaFrameFiles(area);
  players_.push_back(MakePlayer(area, startIndex));
}

// The caller must have put the new area at the end of the list already, or the former last area
// would get a second player. The kept start index is left alone.
void PreviewAreaList::AppendPlayer() {
  if (!areas_ || areas_->empty()) return;
  players_.push_back(MakePlayer(*areas_->back(), STATIC_START));
}

// The player goes before the list entry. Only the pointer is taken from the list; the record
// itself is not freed here.
void PreviewAreaList::RemoveLastPlayer() {
  if (!players_.empty()) players_.pop_back();
  if (areas_ && !areas_->empty()) areas_->pop_back();
}

}  // namespace orvane
