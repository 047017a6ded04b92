// The Flash helpers kept between movies.
//
// The spare: starting a helper (its engine, page and runtime) takes
// seconds, so one helper is started ahead and greeted, with no movie yet,
// once something needs Flash (the first question whether Flash can play,
// which the preview, the word-art page, the pickers and the checks before a
// send ask), and again each time a movie has loaded in the one it gave. At
// most one; it has never played a movie; unused for its idle time (five
// minutes) it ends. Its greeting tells whether Flash plays here at all.
//
// The parked movies: a previewed movie whose player ends (the item's time
// is over) keeps its helper, movie and all, for a moment; when the same
// movie on the same stage with the same properties and calls is opened
// again (the next loop of the same item), it takes that helper and plays
// on at once, without a new helper's start and load. A parked movie not
// taken within a few seconds ends.
// User-interface thread only.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QSize>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "render/flash_helper_process.h"
#include "render/flash_host.h"

namespace orvane {

// The limits of the program's own helpers (the spare's, the factory's
// hosts'): the defaults, unless replaced (tests and benchmarks, with a
// stand-in helper). Replacing them ends the spare and the parked movies and
// forgets whether a helper has greeted.
const FlashHelperLimits& DefaultFlashHelperLimits();
void SetDefaultFlashHelperLimits(FlashHelperLimits limits);

// A request sent to a helper and not yet answered, with its time limit.
// The helper answers in order, so a request's time counts from the answer
// to the one before it.
struct FlashRequestSent {
  uint8_t kind = 0;
  int limitMs = 0;
  QDeadlineTimer due;  // set once it is the oldest unanswered
};

// ---- The spare

// Starts the spare when the helper is installed and there is none.
void StartSpareFlashHelper();
// The spare, when it runs what limits name and is alive; it has been
// greeted, or its greeting is on its way.
std::unique_ptr<FlashHelperProcess> TakeSpareFlashHelper(const FlashHelperLimits& limits);
// The spare's process id (0: none) and its end (tests, benchmarks).
qint64 SpareFlashHelperPid();
void EndSpareFlashHelper();
// How long an unused spare is kept; returns the time it replaces (tests).
int SetSpareFlashHelperIdleMs(int ms);

// Whether Flash plays here, without waiting: the helper and its runtime are
// installed and no helper has yet failed its greeting. Starts the spare.
bool FlashRuntimeAvailable();

// ---- The parked movies

struct ParkedFlashMovie {
  std::unique_ptr<FlashHelperProcess> helper;
  QByteArray key;  // what was opened, and how
  std::deque<FlashRequestSent> sent;
  uint32_t frameRate = 0;
  QSize stepWanted;  // the part of the stage that a frame on its way may take
  // The calls the movie has answered, in order, with their answers.
  std::vector<std::pair<QString, FlashCallResult>> calls;
};

void ParkFlashMovie(ParkedFlashMovie movie);
std::optional<ParkedFlashMovie> TakeParkedFlashMovie(const QByteArray& key);
// Their process ids (tests, benchmarks).
std::vector<qint64> ParkedFlashHelperPids();
void EndParkedFlashMovies();

}  // namespace orvane
