// AreaPlayer: plays one area of a program in the preview, one step per
// preview tick, onto a target picture (the preview canvas or a program
// player's work picture).
//
// The player keeps a picture of the area's inner rectangle (the area less
// BorderWidth on every side, at least 1 x 1), opens the area's entries one
// after another (pages and pictures through item players, moving single-line
// strips through the text scroller), and copies its picture into the area's
// inner rectangle of the target every step, with black as the transparent
// colour or opaque, then draws the area's border over it. A background
// player plays the area's background list instead of its content.
//
// The area rectangle is read at every copy, so a moved area is followed; a
// new size needs a new player. The player never frees the area record; the
// owner must call ReleaseArea (or destroy the player) before the record is
// freed. User-interface thread only.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

#include "model/program_records.h"

namespace orvane {

// Start index of a player that opens nothing and only shows its picture.
inline constexpr int STATIC_START = -2;
// Start index that plays every entry of the list once, in order.
inline constexpr int START_ALL = -1;

class AreaPlayer {
 public:
  // CreateAreaPlayer: startIndex STATIC_START, START_ALL or the index of
  // the one entry to play; target (Format_RGB32) must outlive the player and
  // keep its size; background: play the area's background list. A missing
  // target, or one of another depth, gives a player that draws nothing.
  AreaPlayer(const AreaRecord* area, int startIndex, QImage* target, bool background);
  // DestroyAreaPlayer: frees everything the player opened.
  ~AreaPlayer();
  AreaPlayer(const AreaPlayer&) = delete;
  AreaPlayer& operator=(const AreaPlayer&) = delete;

  // False for kinds without a step routine (voice areas, and the clock
  // kinds until their renderers are installed); callers skip their steps.
  bool HasStep() const;
  // The area's step routine: 1 while the area plays (its picture was copied
  // to the target this step), 0 when its list or its one-second cycle has
  // ended, when it has no step routine, and after ReleaseArea.
  int Step();
  // ResetAreaClock: the next step starts the list (or the cycle) again.
  void ResetClock();

  // 1: copy with black as the transparent colour (the default); 0: opaque.
  // Applies to the player's copy and to its border.
  void SetTransparent(bool transparent);
  bool transparent() const;

  // The record played, null after ReleaseArea.
  const AreaRecord* area() const;
  // The owner is about to free the record (the area, its program or its
  // screen is deleted): everything open is closed and the record is
  // forgotten. Later steps draw nothing and return 0.
  void ReleaseArea();

  int startIndex() const;
  bool isBackground() const;
  // The player's own picture (the area's inner size).
  const QImage& picture() const;

  struct State;

 private:
  std::unique_ptr<State> s_;
};

// The inner size of an area: its size less 2 x BorderWidth, each side at
// least 1.
QSize AreaPictureSize(const AreaRecord& area);

// The transition speed of a speed index (0 fastest .. 31 slowest, clamped):
// index x 5 + 5.
int TransitionSpeedOfIndex(int speedIndex);

}  // namespace orvane
