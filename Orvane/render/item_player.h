// ItemPlayer: plays one media item of an area in the preview (the pages of
// a frame file, a video, a Flash movie, an animated GIF or a still picture):
// brings its first picture in with the item's entry effect, keeps it for its
// stay time or for as long as the medium plays, and reports when the item
// has ended so that the area player can open the next one. The item has no
// exit transition. User-interface thread only.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

namespace common {
class FrameFileReader;
}

namespace orvane {

class CPictures;
class PlayedMedium;
class Transition;

// The longest stay in tenths of a second (about 24 days: half the range of
// the millisecond tick count, so that an elapsed time is always measured).
inline constexpr int kMaxStayTime = 0x7FFFFFFF / 100;

class ItemPlayer {
 public:
  enum State { STATE_START = 0, STATE_TRANSITION = 1, STATE_SHOWING = 2 };

  ItemPlayer();   // InitItemPlayer
  ~ItemPlayer();  // DestroyItemPlayer
  ItemPlayer(const ItemPlayer&) = delete;
  ItemPlayer& operator=(const ItemPlayer&) = delete;

  // OpenItemPlayer: target is the area's picture (it must outlive the
  // player); kind a MediaKind 0..4; width x height the area picture's size;
  // speed the transition speed (3 x speed steps); stayTime in tenths of a
  // second, held to 0..kMaxStayTime (0 is used for the continuous effects
  // 6..9, except for a video's range); colour the item's background
  // (COLORREF); start a GIF's tile flag or a video's start in tenths of a
  // second. False, and nothing shown, for
  // a file that cannot be opened, a frame file with a bad header, a medium
  // whose player is missing or fails, and any other kind.
  bool Open(QImage* target, const QString& path, int kind, int width, int height, int effect, int speed,
            int stayTime, uint32_t colour, int start);
  // StepItemPlayer: 1 while the item plays, 0 when it has ended (or its
  // entry effect has no step routine).
  int Step();

  int state() const { return state_; }
  int kind() const { return kind_; }
  int stayTime() const { return stayTime_; }
  const QImage& itemPicture() const { return itemPicture_; }

 private:
  bool DrawFirst();
  bool ShowAtOnce(bool afterTransition);
  int StepShowing(bool& nextPage);
  bool DrawNextPage(QImage& to);

  std::unique_ptr<common::FrameFileReader> frames_;
  std::unique_ptr<CPictures> picture_;
  std::unique_ptr<PlayedMedium> medium_;
  int effect_ = 0;
  int speed_ = 0;
  int stayTime_ = 0;
  int kind_ = -1;
  int state_ = STATE_START;
  QImage* target_ = nullptr;
  QImage itemPicture_;
  std::unique_ptr<Transition> transition_;
  int width_ = 0;
  int height_ = 0;
  uint32_t pageStart_ = 0;
};

}  // namespace orvane
