// Preloaded into an Orvane that start_bench starts: appends to the file that
// ORVANE_START_RECORD names the monotonic time (ns) at which the splash's
// event loop first runs ("splash"), at which the splash has ended
// ("splash-end") and at which the application's event loop, with the main
// window shown, first runs ("window"); there it ends that loop, as a closed
// window would, without the questions of a close.
#include <dlfcn.h>
#include <time.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

void Record(const char* what) {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  const char* path = std::getenv("ORVANE_START_RECORD");
  if (!path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s %lld\n", what, static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    std::fclose(f);
  }
}

template <typename F>
F Next(const char* symbol) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

// The first modal dialog of a start is the splash.
int QDialog::exec() {
  static bool first = true;
  const bool splash = first;
  first = false;
  if (splash) QTimer::singleShot(0, [] { Record("splash"); });
  static const auto real = Next<int (*)(QDialog*)>("_ZN7QDialog4execEv");
  const int result = real ? real(this) : 0;
  if (splash) Record("splash-end");
  return result;
}

int QApplication::exec() {
  QTimer::singleShot(0, [] {
    Record("window");
    QCoreApplication::exit(0);
  });
  static const auto real = Next<int (*)()>("_ZN12QApplication4execEv");
  return real ? real() : 0;
}
