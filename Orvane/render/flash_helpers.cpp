#include "render/flash_helpers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include "render/flash_helper_process.h"
#include "render/flash_messages.h"
#include "render/flash_wire.h"

namespace orvane {
namespace {

// A parked movie is taken by the next loop of its item at once; the few
// seconds cover a slow turn of the preview.
constexpr int kParkedMs = 3000;
constexpr size_t kMaxParked = 4;

struct Spare {
  std::unique_ptr<FlashHelperProcess> helper;
  // Watches the spare's greeting and ends an unused spare; deleted with it.
  QObject* watch = nullptr;
  // Counts the spares, so that what watched an earlier one leaves the next alone.
  int generation = 0;
  int idleMs = 5 * 60 * 1000;
};

struct Parked {
  ParkedFlashMovie movie;
  QTimer* expiry = nullptr;
};

struct Helpers {
  Spare spare;
  std::deque<Parked> parked;
  // Set by the first spare that greets (or fails to).
  std::optional<bool> greets;
  bool hooked = false;
};

Helpers& TheHelpers() {
  static Helpers helpers;
  return helpers;
}

void DropSpare() {
  Spare& spare = TheHelpers().spare;
  // (Possibly from within one of its own timers.)
  if (spare.watch) spare.watch->deleteLater();
  spare.watch = nullptr;
  ++spare.generation;
  spare.helper.reset();
}

void DropParked(Parked& p) {
  delete p.expiry;
  p.expiry = nullptr;
  p.movie.helper.reset();
}

void DropAll() {
  DropSpare();
  for (Parked& p : TheHelpers().parked) DropParked(p);
  TheHelpers().parked.clear();
}

// The processes end before the application object does.
void Hook() {
  Helpers& h = TheHelpers();
  if (h.hooked) return;
  qAddPostRoutine(DropAll);
  h.hooked = true;
}

bool IsGreeting(const QByteArray& message) {
  FlashAnswer answer;
  return ParseFlashAnswer(message, &answer) && FlashAnswerFits(kFlashHello, answer);
}

// Reads the spare's greeting as it comes; a spare that answers anything
// else, ends or is too slow is dropped.
void CheckSpare(bool timedOut) {
  Helpers& h = TheHelpers();
  FlashHelperProcess* helper = h.spare.helper.get();
  // Reading the pipe may tell of the helper's end at once, which asks here
  // again: the outer call goes on.
  static bool checking = false;
  if (!helper || helper->greeted || checking) return;
  checking = true;
  bool error = false;
  const std::optional<QByteArray> message = helper->Next(&error);
  checking = false;
  if (message && IsGreeting(*message)) {
    helper->greeted = true;
    h.greets = true;
    return;
  }
  if (message || error || timedOut) {
    if (!h.greets) h.greets = false;
    DropSpare();
  }
}

FlashHelperLimits& TheDefaultLimits() {
  static FlashHelperLimits limits;
  return limits;
}

}  // namespace

const FlashHelperLimits& DefaultFlashHelperLimits() { return TheDefaultLimits(); }

void SetDefaultFlashHelperLimits(FlashHelperLimits limits) {
  DropAll();
  TheHelpers().greets.reset();
  TheDefaultLimits() = std::move(limits);
}

void StartSpareFlashHelper() {
  Helpers& h = TheHelpers();
  Spare& spare = h.spare;
  if ((spare.helper && spare.helper->pid() > 0) || !QCoreApplication::instance()) return;
  DropSpare();
  const FlashHelperLimits limits = DefaultFlashHelperLimits();
  auto helper = std::make_unique<FlashHelperProcess>();
  if (!helper->Start(limits) || !helper->Greet()) {
    if (!h.greets) h.greets = false;
    return;
  }
  Hook();
  spare.helper = std::move(helper);
  spare.watch = new QObject;
  const int generation = ++spare.generation;
  const auto mine = [generation] { return TheHelpers().spare.generation == generation; };
  QProcess* process = spare.helper->process();
  QObject::connect(process, &QProcess::readyReadStandardOutput, spare.watch, [mine] {
    if (mine()) CheckSpare(false);
  });
  QObject::connect(process, &QProcess::finished, spare.watch, [mine] {
    if (mine()) CheckSpare(false);
  });
  QTimer::singleShot(limits.greetingMs, spare.watch, [mine] {
    if (mine()) CheckSpare(true);
  });
  auto* idle = new QTimer(spare.watch);
  idle->setSingleShot(true);
  QObject::connect(idle, &QTimer::timeout, spare.watch, [mine] {
    if (mine()) DropSpare();
  });
  idle->start(spare.idleMs);
}

std::unique_ptr<FlashHelperProcess> TakeSpareFlashHelper(const FlashHelperLimits& limits) {
  Spare& spare = TheHelpers().spare;
  CheckSpare(false);
  if (!spare.helper || !spare.helper->Runs(limits) || spare.helper->pid() <= 0) return nullptr;
  std::unique_ptr<FlashHelperProcess> helper = std::move(spare.helper);
  DropSpare();
  return helper;
}

qint64 SpareFlashHelperPid() {
  const Spare& spare = TheHelpers().spare;
  return spare.helper ? spare.helper->pid() : 0;
}

void EndSpareFlashHelper() { DropSpare(); }

int SetSpareFlashHelperIdleMs(int ms) {
  Spare& spare = TheHelpers().spare;
  const int before = spare.idleMs;
  spare.idleMs = ms;
  if (spare.watch)
    if (auto* idle = spare.watch->findChild<QTimer*>()) idle->start(ms);
  return before;
}

bool FlashRuntimeAvailable() {
  Helpers& h = TheHelpers();
  if (h.greets == false) return false;
  if (!FlashHelperInstalled(DefaultFlashHelperLimits())) return false;
  StartSpareFlashHelper();
  return h.greets != false;
}

void ParkFlashMovie(ParkedFlashMovie movie) {
  Helpers& h = TheHelpers();
  if (!movie.helper || movie.helper->pid() <= 0 || !QCoreApplication::instance()) return;
  Hook();
  while (h.parked.size() >= kMaxParked) {
    DropParked(h.parked.front());
    h.parked.pop_front();
  }
  Parked p;
  p.movie = std::move(movie);
  p.expiry = new QTimer;
  p.expiry->setSingleShot(true);
  FlashHelperProcess* helper = p.movie.helper.get();
  QObject::connect(p.expiry, &QTimer::timeout, [helper] {
    auto& parked = TheHelpers().parked;
    for (auto it = parked.begin(); it != parked.end(); ++it)
      if (it->movie.helper.get() == helper) {
        it->expiry->deleteLater();
        it->expiry = nullptr;
        it->movie.helper.reset();
        parked.erase(it);
        return;
      }
  });
  p.expiry->start(kParkedMs);
  h.parked.push_back(std::move(p));
}

std::optional<ParkedFlashMovie> TakeParkedFlashMovie(const QByteArray& key) {
  auto& parked = TheHelpers().parked;
  for (auto it = parked.begin(); it != parked.end(); ++it) {
    if (it->movie.key != key || !it->movie.helper || it->movie.helper->pid() <= 0) continue;
    ParkedFlashMovie movie = std::move(it->movie);
    delete it->expiry;
    parked.erase(it);
    return movie;
  }
  return std::nullopt;
}

std::vector<qint64> ParkedFlashHelperPids() {
  std::vector<qint64> pids;
  for (const Parked& p : TheHelpers().parked)
    if (p.movie.helper) pids.push_back(p.movie.helper->pid());
  return pids;
}

void EndParkedFlashMovies() {
  for (Parked& p : TheHelpers().parked) DropParked(p);
  TheHelpers().parked.clear();
}

}  // namespace orvane
