// Transition: the entry effect of an item in the preview. It composes the
// item's new picture over what the area showed, one step per preview tick,
// in 3 x speed steps, through the step routine of its DisplayEffect.
//
// Effects 2 to 9 (the moves) work from a copy of the old picture taken when
// the transition starts; every other effect draws over the target's current
// picture and leaves what it does not cover. Effects 35 to 38 copy the whole
// new picture at every step. EFFECT_RANDOM (1) picks one of 2 to 38 from the
// transition generator. User-interface thread only.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>

#include "render/display_effect.h"

namespace orvane {

// The generator behind EFFECT_RANDOM: any uniform 32-bit source. By default
// a generator seeded with the time at the first use; an empty function
// restores it.
using TransitionRandom = std::function<uint32_t()>;
void SetTransitionRandom(TransitionRandom random);
// One of 2..38 from the generator.
int RandomEffect();

// What one step draws: the picture of an effect 2..38 at step p of steps
// (1 <= p <= steps) on target, from the old picture (effects 2..9) and the
// new one, all of the same size. False (nothing drawn) for other effects.
bool DrawTransitionStep(int effect, QImage& target, const QImage& oldPicture, const QImage& newPicture, int p,
                        int steps);

class Transition {
 public:
  Transition() = default;
  Transition(const Transition&) = delete;
  Transition& operator=(const Transition&) = delete;

  // CreateTransition: steps = 3 x speed (at least 1), the old picture a copy
  // of target, effect 1 replaced by a random one. False when the effect has
  // no step routine (0, or above 38). target and newPicture must outlive the
  // transition.
  bool Create(QImage* target, const QImage* newPicture, int speed, int effect);
  // StepTransition: 1 after drawing the next step, 0 once all steps are done
  // (nothing drawn).
  int Step();

  int effect() const { return effect_; }
  int steps() const { return steps_; }
  int counter() const { return counter_; }

 private:
  QImage* target_ = nullptr;
  const QImage* newPicture_ = nullptr;
  QImage old_;
  int steps_ = 0;
  int counter_ = 0;
  int effect_ = 0;
};

}  // namespace orvane
