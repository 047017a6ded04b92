/*
 * Adapts the five clock-like area kinds to the AreaClock interface that the area player drives.
 * InstallAreaClocks registers one maker per kind; a maker checks the area's payload and builds an
 * object holding its own copy of the record and its renderer or state. The player then calls Draw
 * at each step until it returns false, and Restart moves TimeBase to now to begin the next cycle.
 */
#include "render/area_clocks.h"

#include <memory>
#include <variant>

#include "render/area_pictures.h"
#include "render/clock_image.h"
#include "render/digital_clock_image.h"
#include "render/player_media.h"
#include "render/tick_clock.h"

namespace orvane {
namespace {

// RemoveAreaClocks walks this list, so a kind added to InstallAreaClocks belongs here too;
// otherwise its maker would stay registered with its reference to the engine.
constexpr int kClockKinds[] = {AREA_TYPE_DIGITAL_CLOCK, AREA_TYPE_CLOCK, AREA_TYPE_TIME, AREA_TYPE_TEMPERATURE,
                               AREA_TYPE_DYNAMIC};

// Each keeps its own copy of the area's record: the player may outlive an
// edit of the area.
class DigitalClock : public AreaClock {
 public:
  DigitalClock(const DigitalClockRecord& params, int w, int h, const common::GlyphEngine& engine)
      : params_(params), image_(engine) {
    // The renderer gets the address of the member copy, not of the caller's record.
    image_.Init(w, h, &params_);
  }
  bool Draw(QImage& picture) override {
    image_.Draw(picture);
    // The picture is drawn even on the call that ends the cycle. The unsigned difference stays
    // right when the tick count wraps: from 0xFFFFFF00 to 0x00000100 is 512 ms.
    return static_cast<uint32_t>(GetTickCount() - image_.TimeBase) <= 1000;
  }
  void Restart() override { image_.TimeBase = GetTickCount(); }

 private:
  DigitalClockRecord params_;
  CDigitalClockImage image_;
};

class DialClock : public AreaClock {
 public:
  DialClock(const ::ClockAreaParams& params, int w, int h, const common::GlyphEngine& engine)
      : params_(params), image_(engine) {
    image_.Init(w, h, &params_);
  }
  bool Draw(QImage& picture) override { return image_.Draw(picture) != 0; }
  void Restart() override { image_.TimeBase = GetTickCount(); }

 private:
  ::ClockAreaParams params_;
  CClockImage image_;
};

// A timer, sensor or dynamic area: its record, its state and its renderer.
template <typename Params, typename State, auto Render>
class PictureClock : public AreaClock {
 public:
  PictureClock(const Params& params, int w, int h, const common::GlyphEngine& engine)
      : params_(params), engine_(engine) {
    // state_ points into this same object, so a copied or moved PictureClock would still refer to
    // the old one's record. The makers create it on the heap, where it stays put.
    state_.Params = &params_;
    state_.Width = w;
    state_.Height = h;
    state_.TimeBase = GetTickCount();
  }
  bool Draw(QImage& picture) override { return Render(state_, picture, engine_) != 0; }
  // Only the time base changes; a timer's LastSecond stays, so its picture is kept until the
  // second changes.
  void Restart() override { state_.TimeBase = GetTickCount(); }

 private:
  Params params_;
  State state_;
  const common::GlyphEngine& engine_;
};

// Puts the arguments into the order PictureClock calls with, as DrawTimerArea takes the picture
// first.
int RenderTimer(TimerAreaState& s, QImage& picture, const common::GlyphEngine& engine) {
  return DrawTimerArea(picture, s, engine);
}
int RenderSensor(SensorAreaState& s, QImage& picture, const common::GlyphEngine& engine) {
  return DrawSensorArea(s, picture, engine);
}
int RenderDynamic(DynamicAreaState& s, QImage& picture, const common::GlyphEngine& engine) {
  return DrawDynamicArea(s, picture, engine);
}

// The lambda refers to the engine itself, not to this function's parameter, so it stays valid
// after the return for as long as the engine lives.
template <typename Clock, typename Params>
AreaClockMaker MakerOf(const common::GlyphEngine& engine) {
  return [&engine](const AreaRecord& area, int w, int h) -> std::unique_ptr<AreaClock> {
    const auto* params = std::get_if<Params>(&area.Payload);
    // A payload of another type gives no clock, and the area player then treats the area as having
    // no step.
    if (!params) return nullptr;
    return std::make_unique<Clock>(*params, w, h, engine);
  };
}

}  // namespace

// Each area type is paired with the record type its payload must hold; a wrong pairing would still
// compile, but its maker would return null for that kind's areas.
void InstallAreaClocks(const common::GlyphEngine& engine) {
  SetAreaClockMaker(AREA_TYPE_DIGITAL_CLOCK, MakerOf<DigitalClock, DigitalClockRecord>(engine));
  SetAreaClockMaker(AREA_TYPE_CLOCK, MakerOf<DialClock, ::ClockAreaParams>(engine));
  SetAreaClockMaker(AREA_TYPE_TIME,
                    MakerOf<PictureClock<::TimerAreaParams, TimerAreaState, RenderTimer>, ::TimerAreaParams>(engine));
  SetAreaClockMaker(
      AREA_TYPE_TEMPERATURE,
      MakerOf<PictureClock<::SensorAreaParams, SensorAreaState, RenderSensor>, ::SensorAreaParams>(engine));
  SetAreaClockMaker(
      AREA_TYPE_DYNAMIC,
      MakerOf<PictureClock<::DynamicAreaParams, DynamicAreaState, RenderDynamic>, ::DynamicAreaParams>(engine));
}

void RemoveAreaClocks() {
  for (int kind : kClockKinds) SetAreaClockMaker(kind, {});
}

}  // namespace orvane
