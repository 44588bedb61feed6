// The row rasteriser of a stroke segment: which rows of the working box the
// segment covers, and which columns of each. The stroke shader decides the
// painted pixels; this only decides where the stroke pass is drawn.
//
// For a segment starting at texel position `from` with working box `data`
// (PaintData::SetData of the segment, its brush radius and the picture size),
// with x0, y0 the pixel under `from`:
//   - rows run from min(y0, floor(stY)) to max(y0, ceil(endY) - 1): every row
//     from the box's lowest up to the last one below endY, and the start row;
//   - the start row covers columns min(x0, floor(stX) + 1) to
//     max(x0, ceil(endX) - 1); every other row starts at the same column S and
//     ends at max(S, ceil(endX) - 1);
//   - when the start column lies beyond that end (x0 == endX, a segment with
//     no margin ending on a whole column), every other row has a second run,
//     the start column alone;
//   - each run StartX..EndX of row Y is drawn reaching one column past the
//     run on each side (columns StartX - 1 .. EndX + 1 of row Y), alike
//     neighbouring rows together as one rectangle (PaintSurface).
// Runs are handed on in the order the rows are reached from the start row:
// the start row, then for d = 1, 2, ... the rows y0 - d and y0 + d that are
// covered, first their main runs, then their start-column runs.
//
// A start outside the picture (x == w from u == 1, or a row outside 0..h-1) is
// moved to the nearest pixel of the picture, so no run ever continues into
// the next or the previous row.
#pragma once

#include <algorithm>
#include <cstdint>

#include "painting/flood_fill_range.h"
#include "painting/paint_data.h"
#include "painting/texture_dimensions.h"

namespace tintora {

// The rows and columns one segment covers; see the overview.
struct RowCoverage {
  std::int32_t start_row = 0;
  std::int32_t first_row = 0;
  std::int32_t last_row = -1;  // empty when last_row < first_row
  FloodFillRange start_run;    // the run of the start row
  std::int32_t end_x = -1;     // last column of the main run of every other row
  std::int32_t lone_x = -1;    // the start column where other rows have it as a second run, else -1

  constexpr bool Empty() const { return last_row < first_row; }
  constexpr bool Covers(std::int32_t y) const { return y >= first_row && y <= last_row; }
  // The main run of row y (first_row <= y <= last_row).
  constexpr FloodFillRange RunOf(std::int32_t y) const {
    return y == start_row ? start_run : FloodFillRange(start_run.StartX, end_x, y);
  }
};

// The coverage of the segment whose working box is `data`, starting at
// data.from. Empty for a picture of no pixels or a position or box that is
// not finite.
RowCoverage CoverRows(const PaintData& data, TextureDimensions dims);

// Hands each covered run to sink(FloodFillRange), in the order of the overview.
template <class Sink>
void ForEachRowRun(const RowCoverage& cover, Sink&& sink) {
  if (cover.Empty()) return;
  sink(cover.start_run);
  for (std::int32_t d = 1;; ++d) {
    const std::int32_t below = cover.start_row - d;
    const std::int32_t above = cover.start_row + d;
    const bool has_below = cover.Covers(below);
    const bool has_above = cover.Covers(above);
    if (!has_below && !has_above) return;
    if (has_below) sink(cover.RunOf(below));
    if (has_above) sink(cover.RunOf(above));
    if (cover.lone_x >= 0) {
      if (has_below) sink(FloodFillRange(cover.lone_x, cover.lone_x, below));
      if (has_above) sink(FloodFillRange(cover.lone_x, cover.lone_x, above));
    }
  }
}

}  // namespace tintora
