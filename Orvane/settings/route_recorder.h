// What the routing editor records, without widgets: the grid of a module's
// pixels numbered step by step (data points, then for full colour the scan
// lines), the skips and back steps, and the route table or map that the
// numbers make. The editor's dialog shows this state and feeds it clicks.
//
// A route must fit its file: a full-colour table holds 2048 entries (W x h
// of them), a single/dual-colour map 256 positions (W x G); a geometry
// beyond that is refused at Reset, before anything is recorded.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

#include "settings/route_files.h"

namespace orvane {

enum RoutePhase { PHASE_POINTS = 0, PHASE_LINES = 1, PHASE_DONE = 2 };

// W module width, H data height, C column skip, S scan mode (scan lines - 1).
struct RouteGeometry {
  int W = 32, H = 16, C = 0, S = 15;
  int scanLines() const { return S + 1; }
  int rowSkip() const { return H % scanLines() ? scanLines() * (H / scanLines() + 1) - H : 0; }
  int h() const { return H + rowSkip(); }
  int groups() const { return h() / scanLines(); }
  int points() const { return (W + C) * h() / scanLines(); }
  int rows() const { return H % scanLines() ? scanLines() * (H / scanLines() + 1) : H; }
};

class RouteRecorder {
 public:
  RouteRecorder() { Reset(RouteGeometry{}, false); }  // a 32 x 16 module, 1/16 scan
  // A new recording; false (and nothing changes) when the geometry is not
  // one a route file can hold or has no cells.
  bool Reset(const RouteGeometry& geometry, bool singleDual);

  // The operator's click on data cell (row 1..R, column 1..W); false when
  // the cell is already numbered in this phase (or lies outside the grid).
  bool Click(int row, int column);
  // Numbers the cell (0, 0 advances without marking) and moves on.
  void RecordCell(int row, int column);
  // One skip within the phase's limit; false beyond it.
  bool Skip();
  void Back();

  const RouteGeometry& geometry() const { return g_; }
  bool singleDual() const { return singleDual_; }
  int phase() const { return phase_; }
  int step() const { return step_; }
  int skips() const { return skips_; }
  int skipLimit() const;
  // The number of a data cell, and the scan line of a row (0: none).
  int cell(int row, int column) const { return cells_[Index(row, column)]; }
  int line(int row) const { return lines_[row]; }

  // The route table (2048 16-bit entries, little-endian) or map (bytes).
  const std::vector<uint8_t>& table() const { return table_; }
  // The point table with each row's own line number as its offset, which
  // the controller shows while the lines are recorded.
  std::vector<uint8_t> PreviewTable() const;
  // The value of the smart-setting lighting step: byte 0 the step, byte 1
  // the scan lines, bytes 2..3 the data height less one.
  int LightValue() const;

  ZxRoute ZxFile() const;
  ZsRoute ZsFile() const;

 private:
  size_t Index(int row, int column) const { return size_t(row) * size_t(g_.W + 1) + size_t(column); }
  bool AnyEmptyCell() const;
  void BuildPointTable();
  void BuildMap();
  void ApplyLineOffsets(std::vector<uint8_t>& target, bool ownRows) const;

  RouteGeometry g_;
  bool singleDual_ = false;
  int phase_ = PHASE_POINTS;
  int step_ = 0;
  int skips_ = 0;
  std::vector<int> cells_;  // (R + 1) x (W + 1), row and column 0 unused
  std::vector<int> lines_;  // R + 1
  std::vector<uint8_t> table_ = std::vector<uint8_t>(4096, 0);
};

}  // namespace orvane
