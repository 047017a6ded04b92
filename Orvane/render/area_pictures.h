// The preview's pictures of the three area kinds whose real content only
// the controller produces: a timer (the time to or since a target, in the
// area's units and labels), a sensor reading (a fixed sample value with its
// unit, since the PC has no sensor) and a dynamic area (a row of "9" that
// shows how many digits of the area's font fit). The area player keeps a
// state record per area and calls the renderer at every step; 0 ends the
// area's one-second cycle.
//
// The timer's now comes from LocalNow, the cycles from GetTickCount, the text
// through a GlyphEngine at 96 dpi. User-interface thread only.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <cstdint>

#include "Common/draw/glyph_engine.h"
#include "tivrel.h"

namespace orvane {

struct TimerAreaState {
  int32_t Width = 0;
  int32_t Height = 0;
  uint32_t BackColor = 0;  // COLORREF
  const ::TimerAreaParams* Params = nullptr;
  int32_t LastSecond = -1;
  uint32_t TimeBase = 0;
};

struct SensorAreaState {
  int32_t Width = 0;
  int32_t Height = 0;
  const ::SensorAreaParams* Params = nullptr;
  uint32_t TimeBase = 0;
};

struct DynamicAreaState {
  const ::DynamicAreaParams* Params = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  uint32_t TimeBase = 0;
};

// The counter of a timer at now: units switched on, largest first, each a
// larger switched-off unit absorbs, with the labels of the area's set. Empty
// when the target is no date or time.
QString TimerCounterText(const ::TimerAreaParams& params, const QDateTime& now);

// The sample reading of a sensor area: its value text and unit.
struct SensorReading {
  QString value;
  QString unit;
};
SensorReading SensorSample(const ::SensorAreaParams& params);

// Redraws the timer when the second of the PC clock changed; 0 when it
// redrew and more than 1000 ms have passed since TimeBase, else 1.
int DrawTimerArea(QImage& picture, TimerAreaState& state, const common::GlyphEngine& engine = common::QtGlyphEngine());
// Redraw at every call; 1 while no more than 1000 ms have passed since
// TimeBase, then 0.
int DrawSensorArea(const SensorAreaState& state, QImage& picture,
                   const common::GlyphEngine& engine = common::QtGlyphEngine());
int DrawDynamicArea(const DynamicAreaState& state, QImage& picture,
                    const common::GlyphEngine& engine = common::QtGlyphEngine());

}  // namespace orvane
