// The row rasteriser of a stroke segment: which rows of the working box the
// segment's line primitives cover, and which columns each covers. The stroke
// shader decides the painted pixels; this only decides where lines are drawn.
//
// For a segment starting at texel position `from` with working box `data`
// (PaintData::SetData of the segment, its brush radius and the picture size),
// with x0, y0 the pixel under `from`:
//   - rows run from min(y0, floor(stY)) to max(y0, ceil(endY) - 1): every row
//     from the box's lowest up to the last one below endY, and the start row;
//   - the start row covers columns min(x0, floor(stX) + 1) to
//     max(x0, ceil(endX) - 1); every other row starts at the same column S and
//     ends at max(S, ceil(endX) - 1);
//   - each run StartX..EndX of row Y is drawn as one line from
//     (EndX + 1, Y + 1) to (StartX - 1, Y + 1) in the layer's pixel space, so
//     the line reaches one column past the run on each side.
// Runs are handed on in the order the rows are reached from the start row:
// y0, y0 - 1, y0 + 1, y0 - 2, y0 + 2, ... then the side with rows left.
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
  std::int32_t end_x = -1;     // last column of every other row

  constexpr bool Empty() const { return last_row < first_row; }
  // The run of row y (first_row <= y <= last_row).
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
  sink(cover.RunOf(cover.start_row));
  std::int32_t below = cover.start_row - 1;
  std::int32_t above = cover.start_row + 1;
  while (below >= cover.first_row || above <= cover.last_row) {
    if (below >= cover.first_row) sink(cover.RunOf(below--));
    if (above <= cover.last_row) sink(cover.RunOf(above++));
  }
}

}  // namespace tintora
