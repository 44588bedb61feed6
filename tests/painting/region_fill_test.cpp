/*
 * Checks the fast region fill in two ways: against small hand-drawn pictures with known masks, and
 * against the plain reference fill on random and shipped pictures. Characters become RGBA pixels,
 * a FillableMap is made from them with a tolerance, and RegionFill turns a touch into a one-byte
 * mask and a bounding box. Masks are compared as text where a person has to read the difference
 * and byte for byte elsewhere. Pictures are drawn top row first but stored bottom row first, and
 * the helpers do the turning.
 */
#include "painting/region_fill.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "painting/fillable_map.h"
#include "platform/store/png_codec.h"
#include "region_fill_reference.h"

namespace {

using platform::Vec2;
using tintora::FillableMap;
using tintora::PixelBox;
using tintora::RegionFill;
using tintora::TextureDimensions;
using tintora_test::ReferenceRegionFill;

struct Picture {
  TextureDimensions dims;
  std::vector<std::uint8_t> rgba;  // bottom row first
};

// A picture from rows written top row first, one character a pixel:
//   .  white            #  black            r  pure red (255, 0, 0)
//   o  transparent black (0, 0, 0, 0)       w  transparent white
//   g  grey (100, 100, 100)                 d  near-white (254, 254, 254)
Picture FromGrid(const std::vector<std::string>& rows) {
  Picture p;
  // The first row sets the width, so there must be at least one row and the others must be as
  // long.
  p.dims = {static_cast<int>(rows[0].size()), static_cast<int>(rows.size())};
  p.rgba.resize(static_cast<std::size_t>(p.dims.PixelCount()) * 4);
  for (int y = 0; y < p.dims.h; ++y) {
    // Turns the drawing over: in a picture of three rows, y 0 reads rows[2], the last one written.
    const std::string& row = rows[static_cast<std::size_t>(p.dims.h - 1 - y)];
    for (int x = 0; x < p.dims.w; ++x) {
      std::uint8_t px[4] = {255, 255, 255, 255};
      switch (row[static_cast<std::size_t>(x)]) {
        case '.': break;
        case '#': px[0] = px[1] = px[2] = 0; break;
        case 'r': px[1] = px[2] = 0; break;
        case 'o': px[0] = px[1] = px[2] = px[3] = 0; break;
        case 'w': px[3] = 0; break;
        case 'g': px[0] = px[1] = px[2] = 100; break;
        case 'd': px[0] = px[1] = px[2] = 254; break;
        default: ADD_FAILURE() << "unknown pixel " << row[static_cast<std::size_t>(x)];
      }
      std::copy(px, px + 4, p.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * p.dims.w + x) * 4);
    }
  }
  return p;
}

// The mask as rows top row first: X in the region, - elsewhere, ? for a
// pixel that is neither white nor transparent.
// A mask as rows of X (in the region), - (outside) and ? (neither), top row
// first: one byte a pixel (255, 0) or, for the reference, RGBA pixels
// (white, transparent).
std::vector<std::string> MaskGrid(std::span<const std::uint8_t> mask, TextureDimensions dims) {
  // The pixel layout is worked out from the size: for 6 pixels, 6 bytes mean one channel and 24
  // bytes mean four. The picture must have at least one pixel.
  const std::size_t channels = mask.size() / static_cast<std::size_t>(dims.PixelCount());
  std::vector<std::string> rows;
  for (int y = dims.h - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < dims.w; ++x) {
      const std::uint8_t* px = mask.data() + (static_cast<std::size_t>(y) * dims.w + x) * channels;
      const bool white = std::all_of(px, px + channels, [](std::uint8_t c) { return c == 255; });
      const bool clear = std::all_of(px, px + channels, [](std::uint8_t c) { return c == 0; });
      row += white ? 'X' : clear ? '-' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// The reference's RGBA mask as one byte a pixel; a pixel that is neither
// white nor transparent becomes 1, which no fill writes.
std::vector<std::uint8_t> SingleChannel(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> out(rgba.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t* px = &rgba[i * 4];
    const bool white = px[0] == 255 && px[1] == 255 && px[2] == 255 && px[3] == 255;
    const bool clear = px[0] == 0 && px[1] == 0 && px[2] == 0 && px[3] == 0;
    out[i] = white ? 255 : clear ? 0 : 1;
  }
  return out;
}

// The bounding box of the white pixels of a mask.
PixelBox BoxOfMask(std::span<const std::uint8_t> mask, TextureDimensions dims) {
  // Corners are inclusive, so a single white pixel at (2, 1) gives {2, 1, 2, 1}. A mask without
  // white gives the default box, which is what a fill with an empty region is compared with.
  PixelBox box;
  for (int y = 0; y < dims.h; ++y) {
    for (int x = 0; x < dims.w; ++x) {
      if (mask[static_cast<std::size_t>(y) * dims.w + x] == 255) box = Union(box, PixelBox{x, y, x, y});
    }
  }
  return box;
}

// [SECTION] Small fixtures

struct FillCase {
  const char* name;
  std::vector<std::string> picture;
  float tolerance;
  Vec2 touch;  // texel position, y up from the bottom row
  std::vector<std::string> expected;
};

// Touches count y from the bottom while the drawings start at the top, so {6.5, 0.5} in the 7 by 7
// staircase is its bottom right corner. Regions spread along rows and columns but not diagonally,
// which is why outline pixels that meet only at their corners still seal. Several cases fix the
// rule for column 0: it joins only when the touch is in that column, and then only as far as its
// unbroken run goes.
const FillCase kCases[] = {
    {"staircase outline seals its inside",
     {"...#...",
      "..#.#..",
      ".#...#.",
      "#.....#",
      ".#...#.",
      "..#.#..",
      "...#..."},
     128, {3.5f, 3.5f},
     {"-------",
      "---X---",
      "--XXX--",
      "-XXXXX-",
      "--XXX--",
      "---X---",
      "-------"}},
    {"outside of the staircase does not leak in",
     {"...#...",
      "..#.#..",
      ".#...#.",
      "#.....#",
      ".#...#.",
      "..#.#..",
      "...#..."},
     128, {6.5f, 0.5f},
     {"-------",
      "-------",
      "-------",
      "-------",
      "------X",
      "-----XX",
      "----XXX"}},
    {"pure red does not bound even at threshold 255, near-white does",
     {"..r.d..",
      "..r.d..",
      "..r.d.."},
     255, {1.5f, 1.5f},
     {"-XXX---",
      "-XXX---",
      "-XXX---"}},
    {"transparent black bounds, transparent white is fillable",
     {"..w.o..",
      "..w.o..",
      "..w.o.."},
     1, {1.5f, 0.5f},
     {"-XXX---",
      "-XXX---",
      "-XXX---"}},
    {"a channel equal to the threshold is not dark",
     {"..g..",
      "..g.."},
     100, {1.2f, 0.2f},
     {"-XXXX",
      "-XXXX"}},
    {"a channel just below the threshold is dark",
     {"..g..",
      "..g.."},
     100.5f, {1.2f, 0.2f},
     {"-X---",
      "-X---"}},
    {"threshold 0 makes every pixel fillable except column 0",
     {".#.#",
      "####",
      ".#.."},
     0, {2.5f, 1.5f},
     {"-XXX",
      "-XXX",
      "-XXX"}},
    {"threshold 0 touched in column 0 fills everything",
     {".#.#",
      "####",
      ".#.."},
     0, {0.5f, 1.5f},
     {"XXXX",
      "XXXX",
      "XXXX"}},
    {"touched away from the left border leaves column 0 out, column w-1 in",
     {"....",
      "....",
      "...."},
     128, {1.5f, 1.5f},
     {"-XXX",
      "-XXX",
      "-XXX"}},
    {"touched in column 0: only the unbroken column-0 run through the touch",
     {"....",
      "....",
      "#...",
      "...."},
     128, {0.0f, 3.0f},
     {"XXXX",
      "XXXX",
      "-XXX",
      "-XXX"}},
    {"rows 0 and h-1 join; one-pixel corridors are followed",
     {".#....",
      ".#.##.",
      ".#.#..",
      "...#.#"},
     128, {2.5f, 3.5f},
     {"--XXXX",
      "--X--X",
      "--X-XX",
      "-XX-X-"}},
    {"the touched pixel alone",
     {"###",
      "#.#",
      "###"},
     128, {1.5f, 1.5f},
     {"---",
      "-X-",
      "---"}},
    {"touch on an outline pixel gives an empty mask",
     {"..#..",
      "..#.."},
     128, {2.5f, 1.5f},
     {"-----",
      "-----"}},
    {"u == 1 (x == w) is outside, not the next row's column 0",
     {"....",
      "....",
      "...."},
     128, {4.0f, 1.0f},
     {"----",
      "----",
      "----"}},
    {"v == 1 (y == h) is outside",
     {"....",
      "...."},
     128, {1.0f, 2.0f},
     {"----",
      "----"}},
    {"a negative column is outside, not the previous row's last pixel",
     {"....",
      "...."},
     128, {-1.0f, 1.0f},
     {"----",
      "----"}},
};

// GoogleTest picks this overload up for failure messages and shows the case's name instead of the
// raw bytes of the struct.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class RegionFillCase : public testing::TestWithParam<FillCase> {};

// Each drawing is held against both fills, so an error in the reference cannot hide behind
// agreement between the two. The box is checked against the mask it came with, which catches a box
// that is too wide as well as one that is too narrow.
TEST_P(RegionFillCase, MaskAndBox) {
  const FillCase& c = GetParam();
  const Picture p = FromGrid(c.picture);
  const FillableMap map(p.rgba, p.dims, c.tolerance);
  RegionFill fill;
  const PixelBox box = fill.FillMask(map, c.touch);
  EXPECT_EQ(MaskGrid(fill.Mask(), p.dims), c.expected);
  EXPECT_EQ(box, BoxOfMask(fill.Mask(), p.dims));

  ReferenceRegionFill reference(p.rgba, p.dims, c.tolerance);
  reference.FillMask(c.touch, c.touch);
  EXPECT_EQ(MaskGrid(reference.MaskPixels(), p.dims), c.expected) << "reference";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RegionFillCase, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  // Test names may hold only letters, digits and underscores, so "u == 1 (x == w)" becomes
  // "u____1__x____w_". The names must still differ after this. The cast is needed because isalnum
  // is undefined for negative char values.
  for (const char* s = info.param.name; *s; ++s) name += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
  return name;
});

TEST(RegionFill, NextFillClearsThePreviousRegionAndReportsWhatChanged) {
  const Picture p = FromGrid({"..#...",
                              "..#...",
                              "..#..."});
  const FillableMap map(p.rgba, p.dims, 128);
  RegionFill fill;
  // The wall in column 2 cuts the picture in two, so a touch in column 4 fills columns 3 to 5 over
  // all three rows.
  EXPECT_EQ(fill.FillMask(map, {4.5f, 1.5f}), (PixelBox{3, 0, 5, 2}));
  // The left part yields column 1 alone, because the touch is not in column 0.
  EXPECT_EQ(fill.FillMask(map, {1.5f, 0.5f}), (PixelBox{1, 0, 1, 2}));
  EXPECT_EQ(MaskGrid(fill.Mask(), p.dims), (std::vector<std::string>{"-X----", "-X----", "-X----"}));
  // The changed box spans the region just cleared and the one just filled: columns 3 to 5 joined
  // with column 1 give 1 to 5. A caller that refreshed only the new region's box would keep
  // showing the old one.
  EXPECT_EQ(fill.ChangedBox(), (PixelBox{1, 0, 5, 2}));
  // An empty region still clears the last one.
  EXPECT_TRUE(fill.FillMask(map, {2.5f, 0.5f}).Empty());
  EXPECT_EQ(MaskGrid(fill.Mask(), p.dims), (std::vector<std::string>{"------", "------", "------"}));
}

// Neither NaN nor 1e30 has a defined conversion to int, so such positions must end as an empty
// region without being used as a pixel index.
TEST(RegionFill, RefusesPositionsThatAreNotNumbersAndMapsThatDoNotMatch) {
  const Picture p = FromGrid({"...", "..."});
  const FillableMap map(p.rgba, p.dims, 128);
  RegionFill fill;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(fill.FillMask(map, {nan, 1.f}).Empty());
  EXPECT_TRUE(fill.FillMask(map, {1e30f, 1.f}).Empty());
  // Eight bytes hold 2 pixels where the 3 by 2 picture needs 6. The map must come out empty, and a
  // fill on it must then return an empty box.
  const FillableMap short_pixels(std::span(p.rgba).first(8), p.dims, 128);
  EXPECT_TRUE(short_pixels.Empty());
  EXPECT_TRUE(fill.FillMask(short_pixels, {1.f, 1.f}).Empty());
}

// [SECTION] Fast against reference

// A random picture with outline strokes, blobs and noise, its channel values
// clustered around the threshold so that the strict comparisons matter.
Picture RandomPicture(std::mt19937& rng, TextureDimensions dims, float tolerance) {
  Picture p;
  p.dims = dims;
  p.rgba.resize(static_cast<std::size_t>(dims.PixelCount()) * 4);
  // The clamp and the limits in the list below keep the choices within a byte. Tolerance 100.5
  // gives t = 100, so 99 and 100 count as dark and 101 does not; tolerance 256 gives t = 255.
  const int t = static_cast<int>(std::clamp(tolerance, 0.f, 255.f));
  const int channel_choices[] = {0, 255, t, std::max(t - 1, 0), std::min(t + 1, 255), 128};
  auto channel = [&] { return static_cast<std::uint8_t>(channel_choices[rng() % 6]); };
  // The share of dark pixels is drawn once per picture, so some pictures are mostly open and
  // others are broken into small regions.
  std::bernoulli_distribution dark(std::uniform_real_distribution<double>(0.2, 0.6)(rng));
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    if (dark(rng)) {
      p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = 0;
      // Two channels stay 0 and one is drawn, so whether this pixel bounds the region hangs on a
      // single comparison.
      p.rgba[i + rng() % 3] = channel();
    } else {
      p.rgba[i] = channel();
      p.rgba[i + 1] = channel();
      p.rgba[i + 2] = channel();
    }
    // Alpha varies freely because it must not influence the mask.
    p.rgba[i + 3] = static_cast<std::uint8_t>(rng() % 2 ? 255 : rng() % 256);
  }
  // Open areas and long walls make large regions and serpentine shapes.
  const int strokes = static_cast<int>(rng() % 6);
  for (int s = 0; s < strokes; ++s) {
    const bool wall = rng() % 2;
    const int x0 = static_cast<int>(rng() % static_cast<unsigned>(dims.w));
    const int y0 = static_cast<int>(rng() % static_cast<unsigned>(dims.h));
    const int x1 = std::min(dims.w - 1, x0 + static_cast<int>(rng() % static_cast<unsigned>(dims.w)));
    // One stroke in four reaches the top row of the picture; the others are at most three rows
    // thick, y0 to y0 + 2. The minimum keeps both kinds inside the picture.
    const int y1 = std::min(dims.h - 1, y0 + static_cast<int>(rng() % 4 == 0 ? dims.h : 2));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const std::uint8_t v = wall ? 0 : 255;
        std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * dims.w + x) * 4];
        px[0] = px[1] = px[2] = v;
      }
    }
  }
  return p;
}

// Aims at the edges more often than an even spread would: zero, whole numbers up to and including
// `size`, which is already outside, and values up to 1.5 beyond either end. Values 4 and 5 of the
// draw both take the default, so a third of the coordinates are spread evenly over the picture.
float RandomCoordinate(std::mt19937& rng, int size) {
  switch (rng() % 6) {
    case 0: return static_cast<float>(rng() % static_cast<unsigned>(size + 1));  // whole, size included
    case 1: return 0.f;
    case 2: return static_cast<float>(size) - 0.25f;
    case 3: return std::uniform_real_distribution<float>(-1.5f, static_cast<float>(size) + 1.5f)(rng);
    default: return std::uniform_real_distribution<float>(0.f, static_cast<float>(size))(rng);
  }
}

TEST(RegionFillAgainstReference, RandomPicturesGiveIdenticalMasks) {
  // The fixed seed repeats the same run with a given standard library; the distributions may give
  // other values with another one.
  std::mt19937 rng(20240611);
  // Widths just below, at and just above 64 and 128 are mixed in, since any handling of a row in
  // blocks of 64 has its edges there.
  const int widths[] = {1, 2, 3, 63, 64, 65, 127, 128, 129};
  const float tolerances[] = {0.f, 1.f, 100.f, 100.5f, 127.5f, 255.f, 256.f};
  RegionFill fill;  // one workspace through pictures of changing sizes, as touches reuse it
  for (int n = 0; n < 400; ++n) {
    const TextureDimensions dims{rng() % 3 == 0 ? widths[rng() % 9] : 1 + static_cast<int>(rng() % 70),
                                 1 + static_cast<int>(rng() % 40)};
    const float tolerance = rng() % 4 == 0 ? std::uniform_real_distribution<float>(0.f, 256.f)(rng) : tolerances[rng() % 7];
    const Picture p = RandomPicture(rng, dims, tolerance);
    const FillableMap map(p.rgba, dims, tolerance);
    ReferenceRegionFill reference(p.rgba, dims, tolerance);
    for (int k = 0; k < 8; ++k) {
      // Braces evaluate their parts from left to right, so x is drawn before y and the sequence
      // stays fixed; function arguments would not promise that.
      const Vec2 from{RandomCoordinate(rng, dims.w), RandomCoordinate(rng, dims.h)};
      const Vec2 to{RandomCoordinate(rng, dims.w), RandomCoordinate(rng, dims.h)};
      // `to` goes to the reference alone. The fast fill has no such argument, so equal masks also
      // show that the second point does not change the result.
      reference.FillMask(from, to);
      const PixelBox box = fill.FillMask(map, from);
      const std::vector<std::uint8_t> expected = SingleChannel(reference.MaskPixels());
      // The four-iterator form also fails when the lengths differ. The first mismatch ends the
      // test, and the message names the picture number, size, tolerance and touch needed to find
      // it again.
      ASSERT_TRUE(std::equal(fill.Mask().begin(), fill.Mask().end(), expected.begin(), expected.end()))
          << "picture " << n << " " << dims.w << "x" << dims.h << " tolerance " << tolerance << " from " << from.x
          << "," << from.y;
      ASSERT_EQ(box, BoxOfMask(fill.Mask(), dims));
    }
  }
}

// Repeats the comparison on real drawings at three tolerances with twelve touches each, still with
// one RegionFill for all of them.
TEST(RegionFillAgainstReference, ShippedPicturesGiveIdenticalMasks) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TINTORA_ASSET_DIR) / "pictures")) {
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  }
  // With no picture found the loops below would run zero times and the test would pass without
  // comparing anything.
  ASSERT_FALSE(files.empty());
  // One generator serves all files, and the order of a directory listing is unspecified, so the
  // touches a file gets can differ between machines. The failure message therefore prints the
  // touch.
  std::mt19937 rng(7);
  RegionFill fill;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto image = platform::DecodePng(bytes);
    ASSERT_TRUE(image) << file;
    const TextureDimensions dims{image->width, image->height};
    for (const float tolerance : {60.f, 128.f, 200.f}) {
      const FillableMap map(image->rgba, dims, tolerance);
      ReferenceRegionFill reference(image->rgba, dims, tolerance);
      for (int k = 0; k < 12; ++k) {
        Vec2 from{std::uniform_real_distribution<float>(0.f, static_cast<float>(dims.w))(rng),
                  std::uniform_real_distribution<float>(0.f, static_cast<float>(dims.h))(rng)};
        // The first two touches are moved to the outermost columns, where the border rules differ
        // and random touches on a wide picture seldom land.
        if (k == 0) from.x = 0.5f;                                     // column 0
        if (k == 1) from.x = static_cast<float>(dims.w) - 0.5f;        // column w-1
        reference.FillMask(from, from);
        fill.FillMask(map, from);
        const std::vector<std::uint8_t> expected = SingleChannel(reference.MaskPixels());
        ASSERT_TRUE(std::equal(fill.Mask().begin(), fill.Mask().end(), expected.begin(), expected.end()))
            << file << " tolerance " << tolerance << " from " << from.x << "," << from.y;
      }
    }
  }
}

}  // namespace
