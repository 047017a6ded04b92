// Display-effect codes: the value of an item's entry effect and of byte 0 of
// every page header. The controller plays the effect; the generator acts on
// the few codes that change how text is laid out or how speed is stored.
#pragma once

namespace tivrel {

enum DisplayEffectCode {
  EFFECT_CODE_SHOW_AT_ONCE = 1,
  EFFECT_CODE_CONTINUOUS_UP = 94,     // multi-line text as one tall strip
  EFFECT_CODE_CONTINUOUS_DOWN = 95,
  EFFECT_CODE_CONTINUOUS_RIGHT = 96,  // single-line text as one wide strip
  EFFECT_CODE_CONTINUOUS_LEFT = 97,
  EFFECT_CODE_RANDOM = 99,
  EFFECT_CODE_SIMPLE_BACKGROUND = 93,  // animated simple background
};

// Codes by the effect number 0..38 of callers that number effects in their
// own order (show at once, random, move left, right, up, down, continuous
// left, right, up, down, blink, laser, curtains, cut-ins, covers, blinds,
// split, close, stretch, scattered stretch, bubbles, snow).
inline constexpr int kQwEffectTable[39] = {1,  99, 2,  4,  3,  5,  97, 96, 94, 95, 6,  12, 13,
                                           14, 15, 16, 17, 61, 62, 50, 51, 52, 53, 8,  9,  10,
                                           11, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

}  // namespace tivrel
