// The artwork from the two read-back layers: the darker of each channel,
// opaque, for a page small enough for one pass and one large enough to go
// in bands, either way round.
#include "painting/artwork_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using platform::PixelImage;

// Fixed seeds give the same bytes on each run. Alpha is random too, so a result that merely kept
// an input's alpha would fail the opaque check.
PixelImage Noise(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  PixelImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)};
  for (auto& b : image.rgba) b = static_cast<std::uint8_t>(rng());
  return image;
}

std::vector<std::uint8_t> Expected(const PixelImage& a, const PixelImage& b) {
  std::vector<std::uint8_t> out(a.rgba.size());
  // Every fourth byte is alpha and is forced to 255; for the others, 200 against 90 gives 90.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = i % 4 == 3 ? 255 : std::min(a.rgba[i], b.rgba[i]);
  return out;
}

TEST(ArtworkPixelsTest, TheDarkerOfEachChannelOpaqueWhateverTheSize) {
  struct Case { int w, h; };
  for (const Case c : {Case{7, 3}, Case{1080, 1331}, Case{513, 511}}) {
    const PixelImage paint = Noise(c.w, c.h, 1), outline = Noise(c.w, c.h, 2);
    const std::vector<std::uint8_t> expected = Expected(paint, outline);
    // The result is written into the first argument, so each direction works on a fresh copy.
    PixelImage a = paint;
    ASSERT_TRUE(tintora::DarkerOfEach(a, outline));
    EXPECT_EQ(a.rgba, expected) << c.w << "x" << c.h;
    PixelImage b = outline;
    ASSERT_TRUE(tintora::DarkerOfEach(b, std::span<const std::uint8_t>(paint.rgba)));
    EXPECT_EQ(b.rgba, expected) << c.w << "x" << c.h << ", the other way round";
  }
}

TEST(ArtworkPixelsTest, LayersOfDifferentSizesAreRefusedAndLeftAsTheyWere) {
  // 4x5 and 5x4 both hold 20 pixels, or 80 bytes, so comparing byte counts alone would not tell
  // them apart.
  const PixelImage outline = Noise(4, 5, 3);
  PixelImage paint = Noise(5, 4, 4);
  const PixelImage before = paint;
  EXPECT_FALSE(tintora::DarkerOfEach(paint, outline));
  // A span carries no width or height; here its length, 16 bytes against 80, gives the mismatch
  // away.
  EXPECT_FALSE(tintora::DarkerOfEach(paint, std::span<const std::uint8_t>(outline.rgba).first(16)));
  EXPECT_EQ(paint.rgba, before.rgba);
}

}  // namespace
