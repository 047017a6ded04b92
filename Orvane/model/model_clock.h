// The clock of the project model: new programs take their date window from
// it, new timers their target, and loaded lock dates their year. It is the
// system's local time unless a test sets another.
#pragma once

#include <QDateTime>
#include <functional>

namespace orvane {

using LocalClock = std::function<QDateTime()>;

// The model's local date and time now.
QDateTime LocalNow();

// Replaces the clock; an empty function restores the system's.
void SetLocalClock(LocalClock clock);

}  // namespace orvane
