// DisplayEffect: how an item enters (InStyle and OutStyle of the area
// records). The text renderers lay out the continuous moves 6 and 7 as one
// wide strip and 8 and 9 as one tall strip; the preview's transitions draw
// 2 to 38; EFFECT_RANDOM stands for one of those picked at random.
#pragma once

#include <cstdint>

namespace orvane {

enum DisplayEffect : int32_t {
  EFFECT_SHOW_AT_ONCE = 0,
  EFFECT_RANDOM = 1,
  EFFECT_MOVE_LEFT = 2,
  EFFECT_MOVE_RIGHT = 3,
  EFFECT_MOVE_UP = 4,
  EFFECT_MOVE_DOWN = 5,
  EFFECT_SCROLL_LEFT = 6,
  EFFECT_SCROLL_RIGHT = 7,
  EFFECT_SCROLL_UP = 8,
  EFFECT_SCROLL_DOWN = 9,
  EFFECT_BLINK = 10,
  EFFECT_LASER_UP = 11,
  EFFECT_LASER_DOWN = 12,
  EFFECT_LASER_LEFT = 13,
  EFFECT_LASER_RIGHT = 14,
  EFFECT_CROSS_CURTAIN_H = 15,
  EFFECT_CROSS_CURTAIN_V = 16,
  EFFECT_CUT_IN_H = 17,
  EFFECT_CUT_IN_V = 18,
  EFFECT_COVER_LEFT = 19,
  EFFECT_COVER_RIGHT = 20,
  EFFECT_COVER_UP = 21,
  EFFECT_COVER_DOWN = 22,
  EFFECT_BLINDS_RIGHTWARD = 23,
  EFFECT_BLINDS_LEFTWARD = 24,
  EFFECT_BLINDS_UPWARD = 25,
  EFFECT_BLINDS_DOWNWARD = 26,
  EFFECT_SPLIT_OPEN_H = 27,
  EFFECT_SPLIT_OPEN_V = 28,
  EFFECT_CLOSE_H = 29,
  EFFECT_CLOSE_V = 30,
  EFFECT_STRETCH_LEFT = 31,
  EFFECT_STRETCH_RIGHT = 32,
  EFFECT_STRETCH_UP = 33,
  EFFECT_STRETCH_DOWN = 34,
  EFFECT_SCATTER_STRETCH_LEFT = 35,
  EFFECT_SCATTER_STRETCH_RIGHT = 36,
  EFFECT_BUBBLES = 37,
  EFFECT_SNOW = 38,
};

// The effects that move the picture in without a stay time.
inline bool IsContinuousEffect(int effect) { return effect >= EFFECT_SCROLL_LEFT && effect <= EFFECT_SCROLL_DOWN; }

}  // namespace orvane
