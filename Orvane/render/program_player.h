// ProgramPlayer, PlaylistPlayer and PreviewAreaList: the three players that
// drive area players for the preview window, one step per preview tick.
//
// - A ProgramPlayer plays one program as the screen would: every area with
//   its background under it on a work picture of the screen's size, copied
//   to the canvas each tick. It ends after the program's play time (stop
//   type 1) or, for a play-count program (stop type 0), once every area has
//   finished once; other stop types never end.
// - A PlaylistPlayer plays the programs of the project's preview playlist
//   one after another.
// - A PreviewAreaList keeps one area player per area of the program shown in
//   the editor (the project's current areas, in drawing order), draws them
//   opaque straight onto the canvas, lays a translucent blue over the area
//   under the pointer, and replaces, adds or drops single players as the
//   operator edits areas.
//
// Every player owns the area players it made; the records belong to the
// project. A player must not outlive the records it plays: the preview
// window drops players whose records the project is about to free
// (DropAreas, and freeing a program or playlist player). User-interface
// thread only.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "model/program_records.h"
#include "render/area_player.h"
#include "render/player_media.h"

namespace orvane {

using AreaPlayerPtr = std::unique_ptr<AreaPlayer>;

// One step of an area that runs in a loop: an area whose list or cycle has
// ended starts over at once and is stepped again, and is reset once more
// when that step ends too. Returns the first step's result; a player
// without a step routine is only reset.
int StepAreaInLoop(AreaPlayer& player);

class ProgramPlayer {
 public:
  // CreateProgramPlayer: the program of the entry on a work picture of its
  // screen's size; each finished frame goes to canvas. The entry must stay
  // in place while the player lives.
  ProgramPlayer(ProgramAreas& entry, QImage& canvas);
  ~ProgramPlayer();
  ProgramPlayer(const ProgramPlayer&) = delete;
  ProgramPlayer& operator=(const ProgramPlayer&) = delete;

  // StepProgramPlayer: 1 while the program plays, 0 when it has ended.
  int Step();
  // 1 when every area player has finished once (also with none).
  int AllAreasFinished() const;

  const ProgramAreas& entry() const { return entry_; }
  int playerCount() const { return static_cast<int>(players_.size()); }
  // True when the player plays this record.
  bool Plays(const void* record) const;

 private:
  ProgramAreas& entry_;
  QImage& canvas_;
  int width_ = 0, height_ = 0;
  QImage background_;
  QImage work_;
  int32_t playTime_ = 0;
  int32_t stopType_ = 0;
  uint32_t startTick_ = 0;
  std::vector<AreaPlayerPtr> players_;
  std::vector<int32_t> finished_;
  std::unique_ptr<AreaBorder> border_;
  QRect borderRect_;
};

class PlaylistPlayer {
 public:
  // InitPlaylistPlayer: from the first program of playlist, onto canvas.
  PlaylistPlayer(std::list<ProgramAreas>& playlist, QImage& canvas);
  ~PlaylistPlayer();
  PlaylistPlayer(const PlaylistPlayer&) = delete;
  PlaylistPlayer& operator=(const PlaylistPlayer&) = delete;

  // StepPlaylistPlayer: 1 while a program plays, 0 when the last program
  // has ended (or the playlist is empty).
  int Step();
  ProgramPlayer* current() const { return current_.get(); }

 private:
  std::list<ProgramAreas>& playlist_;
  QImage& canvas_;
  std::list<ProgramAreas>::iterator position_;
  std::unique_ptr<ProgramPlayer> current_;
};

class PreviewAreaList {
 public:
  // InitPreviewAreaList: empty, start index STATIC_START, not frozen.
  PreviewAreaList() = default;
  // FreePreviewAreaList.
  ~PreviewAreaList();
  PreviewAreaList(const PreviewAreaList&) = delete;
  PreviewAreaList& operator=(const PreviewAreaList&) = delete;

  // AttachPreviewAreaList: one opaque player per area of areas (their frame
  // files brought up to date first) on canvas, for the program. areas is
  // the project's current area list, which the list reorders and trims.
  int Attach(std::list<AreaRecord*>& areas, const ProgramRecord& program, QImage& canvas);
  // StepPreviewAreaList: every player draws its next frame; the hovered
  // area, unless it is the selected one, gets the blue highlight.
  int Step();
  // ReloadPreviewAreaList: the area at the loaded-count position goes to
  // the end of the area list, its player likewise; loaded count and hover
  // position become the number of players.
  void Reload();
  // ReplacePreviewAreaPlayer: the last area gets a new player at the start
  // index, kept for later re-creations; nothing while the loaded count is
  // below 1.
  void ReplacePlayer(int startIndex);
  // UpdatePreviewAreaPlayer: the last area's frame files brought up to date,
  // its screen marked modified, its player made anew at the kept index.
  void UpdatePlayer();
  // AppendPreviewAreaPlayer: a player for the new last area (STATIC_START).
  void AppendPlayer();
  // RemoveLastPreviewAreaPlayer: drops the last player and the last area.
  void RemoveLastPlayer();
  // Drops the players of the areas for which gone is true (their records
  // are about to be freed); the area list is left to its owner.
  template <typename Pred>
  void DropAreas(Pred gone);

  int loadedCount = 0;
  int hoverPosition = 0;
  int frozen = 0;
  int startIndex = STATIC_START;

  int playerCount() const { return static_cast<int>(players_.size()); }
  const AreaPlayer* player(int i) const { return players_[static_cast<size_t>(i)].get(); }
  const ProgramRecord* program() const { return program_; }

 private:
  AreaPlayerPtr MakePlayer(AreaRecord& area, int start);

  std::vector<AreaPlayerPtr> players_;
  std::list<AreaRecord*>* areas_ = nullptr;
  QImage* canvas_ = nullptr;
  const ProgramRecord* program_ = nullptr;
  std::unique_ptr<AreaBorder> border_;
  QRect borderRect_;
};

template <typename Pred>
void PreviewAreaList::DropAreas(Pred gone) {
  for (auto it = players_.begin(); it != players_.end();)
    it = gone((*it)->area()) ? players_.erase(it) : it + 1;
  if (loadedCount > playerCount()) loadedCount = playerCount();
}

}  // namespace orvane
