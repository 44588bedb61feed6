// Animated PNG files and PNG text chunks.
#include "platform/store/apng_codec.h"

#include <gtest/gtest.h>

#include "platform/store/png_codec.h"

namespace {

using namespace platform;

PixelImage Solid(int w, int h, std::uint8_t r, std::uint8_t g) {
  PixelImage image{w, h, {}};
  for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {r, g, static_cast<std::uint8_t>(i), 255});
  return image;
}

TEST(Apng, FramesComeBackEachDecodableAlone) {
  const PixelImage a = Solid(5, 3, 255, 0), b = Solid(5, 3, 0, 255), c = Solid(5, 3, 9, 9);
  const ApngFrame frames[] = {{&a, 100}, {&b, 250}, {&c, 3000}};
  const auto file = EncodeApng(frames);
  ASSERT_TRUE(file);
  const auto split = SplitApngFrames(*file);
  ASSERT_TRUE(split);
  ASSERT_EQ(split->size(), 3u);
  const PixelImage* expected[] = {&a, &b, &c};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto image = DecodePng((*split)[i]);
    ASSERT_TRUE(image) << "frame " << i;
    EXPECT_EQ(image->rgba, expected[i]->rgba) << "frame " << i;
  }
  // A plain decoder sees the first frame as the picture.
  EXPECT_EQ(DecodePng(*file)->rgba, a.rgba);
}

TEST(Apng, RefusesWhatIsNotAnAnimation) {
  const PixelImage a = Solid(4, 4, 1, 2), small = Solid(2, 2, 1, 2);
  const ApngFrame mixed[] = {{&a, 100}, {&small, 100}};
  EXPECT_FALSE(EncodeApng(mixed)) << "frames of different sizes";
  EXPECT_FALSE(EncodeApng({}));
  const ApngFrame one[] = {{&a, 100}};
  auto file = *EncodeApng(one);
  file[40] ^= 0x5A;  // inside a chunk: its CRC no longer holds
  EXPECT_FALSE(SplitApngFrames(file));
  const auto plain = EncodePng(a);
  ASSERT_TRUE(plain);
  const auto split = SplitApngFrames(*plain);
  ASSERT_TRUE(split);
  EXPECT_EQ(split->size(), 1u) << "a plain PNG is one frame";
}

TEST(PngText, ATextChunkTravelsWithThePixels) {
  const PixelImage a = Solid(3, 2, 5, 6);
  const auto png = EncodePng(a, {.text = {{"Tintora-Saved", "1735110000123"}, {"Other", "x"}}});
  ASSERT_TRUE(png);
  EXPECT_EQ(ReadPngText(*png, "Tintora-Saved"), "1735110000123");
  EXPECT_EQ(ReadPngText(*png, "Other"), "x");
  EXPECT_FALSE(ReadPngText(*png, "Missing"));
  EXPECT_EQ(DecodePng(*png)->rgba, a.rgba);
  EXPECT_FALSE(ReadPngText(*EncodePng(a), "Tintora-Saved"));
  EXPECT_FALSE(EncodePng(a, {.text = {{"", "no keyword"}}}));
  EXPECT_FALSE(EncodePng(a, {.text = {{std::string(80, 'k'), "keyword too long"}}}));
  std::vector<std::uint8_t> cut(png->begin(), png->begin() + 40);
  EXPECT_FALSE(ReadPngText(cut, "Tintora-Saved"));
}

TEST(PngText, TheChunksBeforeThePixelsAreWholeOrTheFileIsDamaged) {
  const std::vector<std::uint8_t> strokes{1, 2, 3, 4, 5, 6, 7, 8};
  const auto png = EncodePng(Solid(3, 2, 5, 6), {.text = {{"Tintora-Saved", "1735110000123"}}, .chunks = {{"stRk", strokes}}});
  ASSERT_TRUE(png);
  // Signature and IHDR (33 bytes), the tEXt chunk (12 + 27), then stRk.
  const std::size_t text = 33, strk = text + 12 + 27;
  ASSERT_EQ(std::string(png->begin() + static_cast<long>(strk) + 4, png->begin() + static_cast<long>(strk) + 8), "stRk");
  auto changed = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> b = *png;
    b[at] = value;
    return b;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    bool intact, strokesRead;
  };
  const Case cases[] = {
      {"as written", *png, true, true},
      {"a bad CRC in the pixels, after the chunks", changed(png->size() - 20, png->at(png->size() - 20) ^ 0x5A), true, true},
      {"a byte of the strokes changed", changed(strk + 9, 0x77), false, false},
      {"a bad CRC in the header", changed(20, png->at(20) ^ 1), false, false},
      {"a chunk claiming 4 GB", changed(strk, 0xFF), false, false},
      {"cut before the pixels", std::vector<std::uint8_t>(png->begin(), png->begin() + static_cast<long>(strk) + 12 + 8),
       false, true},
      {"no bytes", {}, false, false},
      {"not a PNG", {'h', 'e', 'l', 'l', 'o'}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::PngChunksBeforePixelsIntact(c.file), c.intact);
    EXPECT_EQ(platform::ReadPngChunk(c.file, "stRk").has_value(), c.strokesRead);
  }
}

}  // namespace
