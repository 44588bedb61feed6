/*
 * Checks that the rows a brush segment covers come out as the right horizontal runs, in the right
 * drawing order. Listed cases compare the runs with hand-written ones on a 10x6 picture, while a
 * random test turns the runs into line endpoints and compares them with those of a slower flood
 * fill kept here as reference. Both sides take their box from PaintData::SetData, so the random
 * test checks the walk over that box and the listed cases pin the box as well.
 */
#include "painting/row_rasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <random>
#include <vector>

namespace {

using platform::Vec2;
using tintora::CoverRows;
using tintora::FloodFillRange;
using tintora::ForEachRowRun;
using tintora::PaintData;
using tintora::SizeOf;
using tintora::TextureDimensions;

// One drawn line primitive, in the layer's pixel space.
struct DrawnLine {
  float from_x, from_y, to_x, to_y;
  // Exact float comparison is enough here, since both sides cast whole numbers from int.
  friend bool operator==(const DrawnLine&, const DrawnLine&) = default;
};

std::ostream& operator<<(std::ostream& os, const DrawnLine& l) {
  return os << "(" << l.from_x << "," << l.from_y << ")-(" << l.to_x << "," << l.to_y << ")";
}

// The lines the fast rasteriser asks for: each run StartX..EndX of row Y is
// a line from (EndX + 1, Y + 1) to (StartX - 1, Y + 1).
std::vector<DrawnLine> FastLines(Vec2 from, Vec2 to, float rad, TextureDimensions dims) {
  PaintData data;
  data.SetData(from, to, rad, SizeOf(dims));
  std::vector<DrawnLine> lines;
  ForEachRowRun(CoverRows(data, dims), [&](FloodFillRange run) {
    // The run {4, 7, 3} becomes (8,4)-(3,4), the same shape that ReferenceRows::FillLine records.
    lines.push_back({static_cast<float>(run.EndX + 1), static_cast<float>(run.Y + 1),
                     static_cast<float>(run.StartX - 1), static_cast<float>(run.Y + 1)});
  });
  return lines;
}

// A plain step-by-step row rasteriser with a visited flag per pixel and a
// first-in first-out queue of runs, the start pixel moved into the picture.
class ReferenceRows {
 public:
  ReferenceRows(TextureDimensions dims) : dims_(dims), state_(static_cast<std::size_t>(dims.PixelCount()), false) {}

  std::vector<DrawnLine> Line(Vec2 from, Vec2 to, float rad) {
    const int w = dims_.w;
    data_.SetData(from, to, rad, SizeOf(dims_));
    ranges_ = {};
    // Only flags inside the box are cleared, because the walk below stays within it. The indexing
    // relies on SetData keeping the box inside the picture.
    for (int i = static_cast<int>(std::trunc(data_.stX)); i < data_.endX; ++i) {
      for (int j = static_cast<int>(std::trunc(data_.stY)); j < data_.endY; ++j) state_[static_cast<std::size_t>(j * w + i)] = false;
    }
    lines_.clear();
    // A coordinate equal to the size, such as x = 10 at width 10, would index the next row, so it
    // is pulled back to column 9.
    const int x = std::clamp(static_cast<int>(std::trunc(from.x)), 0, w - 1);
    const int y = std::clamp(static_cast<int>(std::trunc(from.y)), 0, dims_.h - 1);
    FillLine(x, y);
    // First-in first-out order makes the fill spread outward, lower row first: from row 3 it goes
    // 2, 4, 1, 5.
    while (!ranges_.empty()) {
      const FloodFillRange r = ranges_.front();
      ranges_.pop();
      if (r.StartX > r.EndX) continue;
      for (int px = r.StartX; px <= r.EndX; ++px) {
        // Each bound is tested before the flag is read, which keeps the index in the picture at
        // the first and last rows. Every column is tried because one FillLine may leave part of
        // the neighbouring row unvisited.
        if (data_.stY < static_cast<float>(r.Y) && !state_[static_cast<std::size_t>((r.Y - 1) * w + px)]) FillLine(px, r.Y - 1);
        if (static_cast<float>(r.Y) < data_.endY - 1 && !state_[static_cast<std::size_t>((r.Y + 1) * w + px)])
          FillLine(px, r.Y + 1);
      }
    }
    return lines_;
  }

 private:
  // Walks left and right from (x, y), marking pixels until the box ends or the next pixel is
  // already marked. `left` and `right` end up one column outside the run, hence the +1 and -1 when
  // it is queued.
  void FillLine(int x, int y) {
    const int R = y * dims_.w;
    const int N = static_cast<int>(state_.size());
    int left = 0, right = 0;
    for (int l = x;; --l) {
      const int i = R + l;
      if (i < 0 || i >= N) { left = l; break; }
      state_[static_cast<std::size_t>(i)] = true;
      // With stX = 3.5 the walk stops at l = 4, since 3.5 >= 3, and the run starts at 4. This test
      // has to precede the flag lookup: at column 0 the pixel at i - 1 belongs to the row below,
      // or to no row at all.
      if (data_.stX >= static_cast<float>(l - 1)) { left = l - 1; break; }
      if (state_[static_cast<std::size_t>(i - 1)]) { left = l - 1; break; }
    }
    for (int r = x;; ++r) {
      const int i = R + r;
      if (i < 0 || i >= N) { right = r; break; }
      state_[static_cast<std::size_t>(i)] = true;
      // With endX = 7 a walk from column 3 stops at r = 6, since 7 <= 7, yet a walk starting on
      // column 7 still marks 7. That is how a row splits into 3..6 and 7..7 in the whole-column
      // case.
      if (data_.endX <= static_cast<float>(r + 1)) { right = r + 1; break; }
      if (state_[static_cast<std::size_t>(i + 1)]) { right = r + 1; break; }
    }
    lines_.push_back({static_cast<float>(right), static_cast<float>(y + 1), static_cast<float>(left),
                      static_cast<float>(y + 1)});
    ranges_.push(FloodFillRange(left + 1, right - 1, y));
  }

  TextureDimensions dims_;
  std::vector<bool> state_;
  PaintData data_;
  std::queue<FloodFillRange> ranges_;
  std::vector<DrawnLine> lines_;
};

struct RowCase {
  const char* name;
  Vec2 from, to;
  float rad;
  std::vector<FloodFillRange> runs;  // in the order they are drawn
};

// Rows are listed in drawing order, so a reordering fails as surely as a wrong column. In the fill
// case the runs start at column 1, and column 0 is reached only by the line's end at StartX - 1.
const RowCase kRowCases[] = {
    {"a dot widened by the radius", {5.5f, 3.5f}, {5.5f, 3.5f}, 2,
     {{4, 7, 3}, {4, 7, 2}, {4, 7, 4}, {4, 7, 1}, {4, 7, 5}}},
    {"the box is clamped to the top row", {5.5f, 5.5f}, {5.5f, 5.5f}, 2,
     {{4, 7, 5}, {4, 7, 4}, {4, 7, 3}}},
    {"a segment's box, start row first then outward", {2.5f, 1.5f}, {6.5f, 2.5f}, 1,
     {{2, 7, 1}, {2, 7, 0}, {2, 7, 2}, {2, 7, 3}}},
    {"at the right edge (u == 1) runs stay on their rows", {10.f, 2.f}, {10.f, 2.f}, 1.5f,
     {{9, 9, 2}, {9, 9, 1}, {9, 9, 3}, {9, 9, 0}}},
    {"at the top edge (v == 1) the top row is drawn", {3.f, 6.f}, {3.f, 6.f}, 0,
     {{3, 3, 5}}},
    {"no margin, ending on a whole column: other rows add that column alone", {7.f, 4.f}, {2.f, 1.f}, 0,
     {{3, 7, 4}, {3, 6, 3}, {7, 7, 3}, {3, 6, 2}, {7, 7, 2}, {3, 6, 1}, {7, 7, 1}}},
    {"fill mode covers every row, column 0 by the line only", {4.5f, 2.5f}, {4.5f, 2.5f}, 60,
     {{1, 9, 2}, {1, 9, 1}, {1, 9, 3}, {1, 9, 0}, {1, 9, 4}, {1, 9, 5}}},
};

// Found by gtest through argument lookup, so a failing case shows its name rather than the bytes
// of the struct.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class RowRasteriserCase : public testing::TestWithParam<RowCase> {};

TEST_P(RowRasteriserCase, Runs) {
  const RowCase& c = GetParam();
  const TextureDimensions dims{10, 6};
  PaintData data;
  data.SetData(c.from, c.to, c.rad, SizeOf(dims));
  std::vector<FloodFillRange> runs;
  ForEachRowRun(CoverRows(data, dims), [&](FloodFillRange r) { runs.push_back(r); });
  EXPECT_EQ(runs, c.runs);
  for (const FloodFillRange& r : runs) {
    EXPECT_GE(r.StartX, 0);
    EXPECT_LE(r.EndX, dims.w - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Segments, RowRasteriserCase, testing::ValuesIn(kRowCases));

TEST(RowRasteriser, NothingForAnEmptyPictureOrAPositionThatIsNotANumber) {
  PaintData data;
  data.SetData({NAN, 1}, {1, 1}, 2, {8, 8});
  EXPECT_TRUE(CoverRows(data, {8, 8}).Empty());
  data.SetData({1, 1}, {1, 1}, 2, {0, 0});
  EXPECT_TRUE(CoverRows(data, {0, 0}).Empty());
}

// About a quarter of the values are whole numbers from 0 to size inclusive, which hit the ties in
// the box comparisons. Another quarter may lie up to 2 outside the picture, and the rest fall
// inside it.
float RandomCoordinate(std::mt19937& rng, int size) {
  switch (rng() % 4) {
    case 0: return static_cast<float>(rng() % static_cast<unsigned>(size + 1));
    case 1: return std::uniform_real_distribution<float>(-2.f, static_cast<float>(size) + 2.f)(rng);
    default: return std::uniform_real_distribution<float>(0.f, static_cast<float>(size))(rng);
  }
}

TEST(RowRasteriserAgainstReference, RandomSegmentsDrawTheSameLinesInTheSameOrder) {
  std::mt19937 rng(99);
  for (int n = 0; n < 3000; ++n) {
    const TextureDimensions dims{1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 30)};
    // The whole array is built on each pass, so the generator advances equally whichever radius is
    // picked. The area w * h stands for fill mode's brush size.
    const float radii[] = {0.f, 0.5f, 1.f, 3.f, 12.f, static_cast<float>(dims.w * dims.h),
                           std::uniform_real_distribution<float>(0.f, 20.f)(rng)};
    const float rad = radii[rng() % 7];
    const Vec2 from{RandomCoordinate(rng, dims.w), RandomCoordinate(rng, dims.h)};
    // About one segment in three is a dot, with both ends at the same point.
    const Vec2 to = rng() % 3 == 0 ? from : Vec2{RandomCoordinate(rng, dims.w), RandomCoordinate(rng, dims.h)};
    ReferenceRows reference(dims);  // fresh flags: the result must not hang on earlier strokes
    ASSERT_EQ(FastLines(from, to, rad, dims), reference.Line(from, to, rad))
        << dims.w << "x" << dims.h << " from " << from.x << "," << from.y << " to " << to.x << "," << to.y
        << " rad " << rad;
  }
}

}  // namespace
