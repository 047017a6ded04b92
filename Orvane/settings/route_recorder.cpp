/*
 * Turns a sequence of clicks and skips into a route table or map. Reset checks the geometry and
 * clears the state; RecordCell then advances one shared step counter, first through the data
 * points and, for full colour, through the lines. Finishing the points builds the table or map
 * from the cell numbers, and finishing the lines adds each row's line offset to that table. table_
 * is a complete route once the phase is PHASE_DONE.
 */
#include "settings/route_recorder.h"

#include <algorithm>
#include <utility>

namespace orvane {

namespace {
constexpr int kTableEntries = 2048;
constexpr int kMapPositions = 256;

void Put16(std::vector<uint8_t>& t, size_t entry, int value) {
  t[2 * entry] = uint8_t(value & 0xFF);
  t[2 * entry + 1] = uint8_t((value >> 8) & 0xFF);
}
int Get16(const std::vector<uint8_t>& t, size_t entry) { return t[2 * entry] | t[2 * entry + 1] << 8; }
}  // namespace

bool RouteRecorder::Reset(const RouteGeometry& g, bool singleDual) {
  // These ranges are checked first because h() and groups() divide by S + 1. A 64 x 32 module at
  // 1/16 gives 2048 entries and just fits; 64 x 33 pads to 48 rows, 3072 entries, and is refused.
  if (g.W < 1 || g.H < 1 || g.C < 0 || g.S < 0 || g.S > 15) return false;
  if (singleDual ? g.W * g.groups() > kMapPositions : g.W * g.h() > kTableEntries) return false;
  g_ = g;
  singleDual_ = singleDual;
  phase_ = PHASE_POINTS;
  step_ = 0;
  skips_ = 0;
  cells_.assign(size_t(g.rows() + 1) * size_t(g.W + 1), 0);
  lines_.assign(size_t(g.rows() + 1), 0);
  std::fill(table_.begin(), table_.end(), 0);
  return true;
}

bool RouteRecorder::Click(int row, int column) {
  if (row < 1 || row > g_.rows() || column < 1 || column > g_.W) return false;
  if (phase_ == PHASE_POINTS && cell(row, column) != 0) return false;
  if (phase_ == PHASE_LINES && line(row) != 0) return false;
  RecordCell(row, column);
  return true;
}

void RouteRecorder::RecordCell(int row, int column) {
  const int n = g_.scanLines();
  if (phase_ == PHASE_POINTS) {
    if (row > 0 && column > 0) {
      // Rows of one scan group share a point number: with 8 scan lines, row 11 gives first = 9 and
      // marks rows 9..16.
      const int first = n * ((row - 1) / n) + 1;
      for (int r = first; r < first + n && r <= g_.rows(); ++r) cells_[Index(r, column)] = step_ + 1;
    }
    ++step_;
    // points() counts the skipped columns too, so filled cells alone do not end the phase while
    // skips are outstanding.
    if (step_ < g_.points() || AnyEmptyCell()) return;
    skips_ = 0;
    step_ = -1;
    if (singleDual_) {
      BuildMap();
      phase_ = PHASE_DONE;
      return;
    }
    BuildPointTable();
    phase_ = PHASE_LINES;
    RecordCell(row, column);  // only starts the lines at step 0
    return;
  }
  if (phase_ == PHASE_LINES) {
    if (step_ >= 0 && row > 0 && column > 0) lines_[row] = step_ + 1;
    ++step_;
    if (step_ < g_.h()) return;
    ApplyLineOffsets(table_, false);
    phase_ = PHASE_DONE;
    step_ = -1;
  }
}

int RouteRecorder::skipLimit() const {
  if (phase_ == PHASE_POINTS) return g_.C * g_.h() / g_.scanLines();
  if (phase_ == PHASE_LINES) return g_.rowSkip();
  return 0;
}

bool RouteRecorder::Skip() {
  if (skips_ >= skipLimit()) return false;
  ++skips_;
  RecordCell(0, 0);
  return true;
}

void RouteRecorder::Back() {
  if (phase_ == PHASE_DONE) {
    --step_;
    return;
  }
  if (phase_ == PHASE_POINTS && step_ == 0) return;
  if (phase_ == PHASE_LINES && step_ == 0) {
    phase_ = PHASE_POINTS;
    // points() is one past the last step, so the decrement below lands on the last point and its
    // cells are cleared.
    step_ = g_.points();
  }
  --step_;
  bool matched = false;
  if (phase_ == PHASE_POINTS) {
    for (int r = 1; r <= g_.rows(); ++r)
      for (int c = 1; c <= g_.W; ++c)
        if (cells_[Index(r, c)] == step_ + 1) cells_[Index(r, c)] = 0, matched = true;
  } else {
    for (int r = 1; r <= g_.rows(); ++r)
      if (lines_[r] == step_ + 1) lines_[r] = 0, matched = true;
  }
  // A step that marked no cell or row was a skip, so it returns to the allowance.
  if (!matched) skips_ = std::max(0, skips_ - 1);
}

bool RouteRecorder::AnyEmptyCell() const {
  for (int r = 1; r <= g_.rows(); ++r)
    for (int c = 1; c <= g_.W; ++c)
      if (cells_[Index(r, c)] == 0) return true;
  return false;
}

void RouteRecorder::BuildMap() {
  std::vector<std::pair<int, int>> pairs;  // (position, number)
  for (int group = 1; group <= g_.groups(); ++group)
    for (int c = 1; c <= g_.W; ++c) pairs.emplace_back(int(pairs.size()), cells_[Index(group * g_.scanLines(), c)]);
  // Highest number first: numbers 1, 2, 3 at positions 0, 1, 2 give the map 2, 1, 0. Gaps left by
  // skips vanish, since order alone counts.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::fill(table_.begin(), table_.end(), 0);
  for (size_t i = 0; i < pairs.size(); ++i) table_[i] = uint8_t(pairs[i].first);
}

void RouteRecorder::BuildPointTable() {
  std::fill(table_.begin(), table_.end(), 0xFF);
  for (int r = 1; r <= g_.rows(); ++r)
    for (int c = 1; c <= g_.W; ++c) {
      const int number = cells_[Index(r, c)];
      Put16(table_, size_t(g_.W) * size_t(r - 1) + size_t(c - 1), number ? number - 1 : 0);
    }
}

void RouteRecorder::ApplyLineOffsets(std::vector<uint8_t>& target, bool ownRows) const {
  for (int r = 1; r <= g_.rows(); ++r) {
    const int lineNumber = ownRows ? r : lines_[r];
    // An unnumbered row takes (0 - 1) % n = -1: one line's points below.
    const int offset = ((lineNumber - 1) % g_.scanLines()) * g_.points();
    for (int c = 0; c < g_.W; ++c) {
      const size_t entry = size_t(g_.W) * size_t(r - 1) + size_t(c);
      Put16(target, entry, Get16(target, entry) + offset);
    }
  }
}

std::vector<uint8_t> RouteRecorder::PreviewTable() const {
  // A copy, because table_ must keep the bare points until the recorded line numbers are added.
  std::vector<uint8_t> preview = table_;
  ApplyLineOffsets(preview, true);
  return preview;
}

int RouteRecorder::LightValue() const {
  return (step_ & 0xFF) | (g_.scanLines() & 0xFF) << 8 | ((g_.H - 1) & 0xFFFF) << 16;
}

ZxRoute RouteRecorder::ZxFile() const {
  ZxRoute z{uint8_t(g_.W), uint8_t(g_.H), uint8_t(g_.C), uint8_t(g_.S), {}};
  for (size_t i = 0; i < z.table.size(); ++i) z.table[i] = uint16_t(Get16(table_, i));
  return z;
}

ZsRoute RouteRecorder::ZsFile() const {
  ZsRoute z{uint32_t(g_.S), uint32_t(g_.H), {}};
  std::copy_n(table_.begin(), z.map.size(), z.map.begin());
  return z;
}

}  // namespace orvane
