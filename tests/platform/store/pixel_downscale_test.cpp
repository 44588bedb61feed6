// The area-averaging down-filter: each output pixel the coverage-weighted
// mean of its footprint, colours weighted by alpha.
#include "platform/store/pixel_downscale.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::DownscaleImage;
using platform::PixelImage;
using Px = std::array<std::uint8_t, 4>;

// An image from pixels listed bottom row first.
PixelImage Image(int w, int h, const std::vector<Px>& pixels) {
  PixelImage im{w, h, {}};
  for (const Px& p : pixels) im.rgba.insert(im.rgba.end(), p.begin(), p.end());
  return im;
}

std::vector<Px> Pixels(const PixelImage& im) {
  std::vector<Px> out;
  for (std::size_t i = 0; i + 3 < im.rgba.size(); i += 4) out.push_back({im.rgba[i], im.rgba[i + 1], im.rgba[i + 2], im.rgba[i + 3]});
  return out;
}

constexpr Px kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Px kClear{0, 0, 0, 0}, kClearRed{255, 0, 0, 0};

TEST(DownscaleImage, AveragesWhatEachOutputPixelCovers) {
  struct Case {
    const char* name;
    PixelImage in;
    int w, h;
    std::vector<Px> want;  // bottom row first
  };
  const Case cases[] = {
      // 2x2 blocks: the mean of four.
      {"halved",
       Image(4, 2, {kBlack, kWhite, kRed, kRed,  //
                    kWhite, kBlack, kRed, kBlue}),
       2, 1, {{128, 128, 128, 255}, {191, 0, 64, 255}}},
      // One-pixel stripes blend to grey instead of one stripe showing.
      {"stripes", Image(8, 1, {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack, kWhite}), 2, 1,
       {{128, 128, 128, 255}, {128, 128, 128, 255}}},
      // Three into two: the middle pixel lends half of itself to each side.
      {"fractional", Image(3, 1, {kBlack, kWhite, {30, 60, 90, 255}}), 2, 1, {{85, 85, 85, 255}, {105, 125, 145, 255}}},
      // Downward only along the axis asked for.
      {"one axis", Image(2, 2, {kRed, kBlue, kBlue, kRed}), 2, 1, {{128, 0, 128, 255}, {128, 0, 128, 255}}},
      // A transparent pixel lends no colour, only its transparency.
      {"alpha weighted", Image(2, 1, {kClearRed, kBlue}), 1, 1, {{0, 0, 255, 128}}},
      {"all transparent", Image(2, 2, {kClearRed, kClearRed, kClear, kClearRed}), 1, 1, {kClear}},
      // An image is never made larger: the size asked for is clamped.
      {"not enlarged", Image(2, 1, {kRed, kBlue}), 5, 3, {kRed, kBlue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelImage out = DownscaleImage(c.in, c.w, c.h);
    EXPECT_EQ(out.width, std::min(c.w, c.in.width));
    EXPECT_EQ(out.height, std::min(c.h, c.in.height));
    EXPECT_EQ(Pixels(out), c.want);
  }
}

// A page-sized flat colour stays exactly that colour at a thumbnail's size
// (the weights of an uneven ratio add up without drift), and the call
// gives the same bytes every time.
TEST(DownscaleImage, AFlatPageStaysExactAndTheResultIsRepeatable) {
  PixelImage page{1080, 1331, {}};
  for (int i = 0; i < page.width * page.height; ++i) page.rgba.insert(page.rgba.end(), {200, 17, 99, 255});
  const PixelImage small = DownscaleImage(page, 278, 392);
  ASSERT_EQ(small.rgba.size(), 278u * 392u * 4u);
  for (std::size_t i = 0; i < small.rgba.size(); i += 4)
    ASSERT_EQ((Px{small.rgba[i], small.rgba[i + 1], small.rgba[i + 2], small.rgba[i + 3]}), (Px{200, 17, 99, 255})) << i / 4;
  page.rgba[page.Offset(500, 700) + 1] = 255;
  EXPECT_EQ(DownscaleImage(page, 278, 392).rgba, DownscaleImage(page, 278, 392).rgba);
}

TEST(DownscaleImage, RefusesAnImageWhosePixelsDoNotMatchItsSize) {
  EXPECT_TRUE(DownscaleImage(PixelImage{}, 1, 1).rgba.empty());
  EXPECT_TRUE(DownscaleImage(PixelImage{4, 4, std::vector<std::uint8_t>(12)}, 2, 2).rgba.empty());
}

}  // namespace
