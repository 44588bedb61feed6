// Animated PNG files and PNG text chunks.
#include "platform/store/apng_codec.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/png_codec.h"
#include "support/temp_dir.h"

namespace {

using namespace platform;

// Blue holds the pixel's index, so a shifted or swapped pixel changes the result: a 5 by 3 image
// runs from 0 to 14. Alpha stays at 255.
PixelImage Solid(int w, int h, std::uint8_t r, std::uint8_t g) {
  PixelImage image{w, h, {}};
  for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {r, g, static_cast<std::uint8_t>(i), 255});
  return image;
}

// A run of pictures as a timelapse makes them: some identical to the one
// before, some changed in a small rectangle (touching a corner or an edge),
// one changed all over.
struct Film {
  std::vector<PixelImage> pictures;
  std::vector<int> delays;
};
PixelImage Painted(const PixelImage& before, int x0, int y0, int x1, int y1, std::uint8_t value) {
  PixelImage image = before;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) image.rgba[image.Offset(x, y)] = value;
  return image;
}
Film MakeFilm() {
  Film f;
  auto add = [&](PixelImage image, int delay) {
    f.pictures.push_back(std::move(image));
    f.delays.push_back(delay);
  };
  add(Solid(20, 14, 200, 30), 100);
  add(f.pictures.back(), 100);                             // identical
  add(Painted(f.pictures.back(), 3, 2, 7, 5, 9), 100);     // a small rectangle
  add(Painted(f.pictures.back(), 0, 0, 1, 1, 77), 100);    // the bottom-left pixel
  add(Painted(f.pictures.back(), 19, 13, 20, 14, 5), 100); // the top-right pixel
  add(f.pictures.back(), 100);                             // identical twice
  add(f.pictures.back(), 100);
  add(Solid(20, 14, 1, 2), 100);                           // all of it
  add(f.pictures.back(), 2000);                            // the end holds longer
  return f;
}
// The film as a player should show it: each picture unlike the one before,
// for the delays of it and the identical ones after it.
std::vector<ApngPicture> AsShown(const Film& f) {
  std::vector<ApngPicture> shown;
  for (std::size_t i = 0; i < f.pictures.size(); ++i) {
    if (!shown.empty() && shown.back().image.rgba == f.pictures[i].rgba)
      shown.back().delayMs += f.delays[i];
    else
      shown.push_back({f.pictures[i], f.delays[i]});
  }
  return shown;
}
std::vector<ApngFrame> FramesOf(const Film& f) {
  std::vector<ApngFrame> frames;
  for (std::size_t i = 0; i < f.pictures.size(); ++i) frames.push_back({&f.pictures[i], f.delays[i]});
  return frames;
}

// Each stored frame's rectangle, from its fcTL chunk: x, y (from the top), width, height, delay.
struct Stored {
  std::uint32_t x, y, w, h, delay;
  bool operator==(const Stored&) const = default;
};
std::vector<Stored> StoredFrames(const std::vector<std::uint8_t>& file) {
  auto u32 = [&](std::size_t at) {
    return std::uint32_t{file[at]} << 24 | std::uint32_t{file[at + 1]} << 16 | std::uint32_t{file[at + 2]} << 8 | file[at + 3];
  };
  std::vector<Stored> out;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = u32(at);
    const std::string type(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8);
    const std::size_t d = at + 8;
    if (type == "fcTL") {
      EXPECT_EQ(file[d + 24], 0) << "dispose none";
      EXPECT_EQ(file[d + 25], 0) << "blend source";
      EXPECT_EQ((u32(d + 20) & 0xFFFF), 1000u) << "delays in milliseconds";
      out.push_back({u32(d + 12), u32(d + 16), u32(d + 4), u32(d + 8), u32(d + 20) >> 16});
    }
    at += 12 + length;
  }
  return out;
}

TEST(Apng, IdenticalPicturesMergeAndLaterFramesHoldOnlyWhatChanged) {
  const Film film = MakeFilm();
  const std::vector<ApngFrame> frames = FramesOf(film);
  const auto file = EncodeApng(frames);
  ASSERT_TRUE(file);
  // PNG rows run from the top: the image's rows 2..4 from the bottom are rows 9..11 of 14.
  const std::vector<Stored> expected = {
      {0, 0, 20, 14, 200},   // the first picture and the one like it
      {3, 9, 4, 3, 100},     // the small rectangle
      {0, 13, 1, 1, 100},    // the bottom-left pixel
      {19, 0, 1, 1, 300},    // the top-right pixel, and twice the same after it
      {0, 0, 20, 14, 2100},  // the whole picture changed, then held
  };
  EXPECT_EQ(StoredFrames(*file), expected);
  const auto split = SplitApngFrames(*file);
  ASSERT_TRUE(split);
  ASSERT_EQ(split->size(), expected.size());
  const auto small = DecodePng((*split)[1]);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width, 4);
  EXPECT_EQ(small->height, 3);
  EXPECT_EQ(small->rgba[0], 9) << "the rectangle holds the new pixels";
}

// What a player shows at each moment: the given pictures, one for every
// stored frame, with the delays of the pictures it stands for.
TEST(Apng, ComposedFramesShowEveryPictureAsGiven) {
  const Film film = MakeFilm();
  const std::vector<ApngFrame> frames = FramesOf(film);
  const auto file = EncodeApng(frames);
  ASSERT_TRUE(file);
  const auto shown = DecodeApng(*file);
  ASSERT_TRUE(shown);
  const std::vector<ApngPicture> expected = AsShown(film);
  ASSERT_EQ(shown->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*shown)[i].image.rgba, expected[i].image.rgba) << "frame " << i;
    EXPECT_EQ((*shown)[i].delayMs, expected[i].delayMs) << "frame " << i;
  }
  // A plain decoder sees the first picture.
  EXPECT_EQ(DecodePng(*file)->rgba, film.pictures[0].rgba);
}

// An outside decoder plays the file to the same pixels; skipped where it is not installed.
TEST(Apng, AnOutsideDecoderShowsTheSamePictures) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  const Film film = MakeFilm();
  const std::vector<ApngFrame> frames = FramesOf(film);
  const auto file = EncodeApng(frames);
  ASSERT_TRUE(file);
  const std::vector<ApngPicture> shown = AsShown(film);
  testing_support::TempDir dir;
  const auto in = dir.path() / "film.png", out = dir.path() / "film.rgba";
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(file->data()), static_cast<long>(file->size()));
  const std::string command = "ffmpeg -v error -nostdin -i '" + in.string() +
                              "' -fps_mode passthrough -f rawvideo -pix_fmt rgba '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream raw(out, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(raw)), {});
  const std::size_t w = 20, h = 14, frameBytes = w * h * 4;
  ASSERT_EQ(bytes.size(), shown.size() * frameBytes) << "one picture a stored frame";
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // ffmpeg's rows run from the top.
    std::vector<std::uint8_t> upright;
    const auto& image = shown[i].image;
    for (int y = static_cast<int>(h) - 1; y >= 0; --y)
      upright.insert(upright.end(), image.rgba.begin() + static_cast<long>(image.Offset(0, y)),
                     image.rgba.begin() + static_cast<long>(image.Offset(0, y) + w * 4));
    EXPECT_TRUE(std::equal(upright.begin(), upright.end(), bytes.begin() + static_cast<long>(i * frameBytes)))
        << "frame " << i;
  }
}

TEST(Apng, RefusesWhatIsNotAnAnimation) {
  const PixelImage a = Solid(4, 4, 1, 2), small = Solid(2, 2, 1, 2);
  const ApngFrame mixed[] = {{&a, 100}, {&small, 100}};
  EXPECT_FALSE(EncodeApng(mixed)) << "frames of different sizes";
  EXPECT_FALSE(EncodeApng({}));
  const ApngFrame one[] = {{&a, 100}};
  auto file = *EncodeApng(one);
  // The signature takes 8 bytes and the IHDR chunk 25, so byte 40 is the last letter of the second
  // chunk's type, which the CRC covers together with the data.
  file[40] ^= 0x5A;  // inside a chunk: its CRC no longer holds
  EXPECT_FALSE(SplitApngFrames(file));
  const auto plain = EncodePng(a);
  ASSERT_TRUE(plain);
  const auto split = SplitApngFrames(*plain);
  ASSERT_TRUE(split);
  EXPECT_EQ(split->size(), 1u) << "a plain PNG is one frame";
}

// A frame whose rectangle does not lie inside the canvas is refused, not drawn
// outside it.
TEST(Apng, AFrameOutsideTheCanvasIsRefused) {
  const Film film = MakeFilm();
  const std::vector<ApngFrame> frames = FramesOf(film);
  const auto file = EncodeApng(frames);
  ASSERT_TRUE(file);
  // The second fcTL (the 4x3 rectangle at x 3): its x offset moved to 17, past the right edge.
  std::size_t at = 8, seen = 0;
  auto u32 = [&](std::size_t i) {
    return std::uint32_t{(*file)[i]} << 24 | std::uint32_t{(*file)[i + 1]} << 16 | std::uint32_t{(*file)[i + 2]} << 8 | (*file)[i + 3];
  };
  while (!(std::string(file->begin() + static_cast<long>(at) + 4, file->begin() + static_cast<long>(at) + 8) == "fcTL" && ++seen == 2))
    at += 12 + u32(at);
  for (std::uint32_t x : {16u, 17u}) {
    std::vector<std::uint8_t> moved = *file;
    moved[at + 8 + 15] = static_cast<std::uint8_t>(x);
    const std::uint32_t crc = libdeflate_crc32(0, moved.data() + at + 4, 4 + 26);
    for (int k = 0; k < 4; ++k) moved[at + 8 + 26 + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    EXPECT_EQ(DecodeApng(moved).has_value(), x == 16u) << "x offset " << x << " of a 4-wide rectangle on 20";
  }
}

TEST(PngText, ATextChunkTravelsWithThePixels) {
  const PixelImage a = Solid(3, 2, 5, 6);
  const auto png = EncodePng(a, {.text = {{"Tintora-Saved", "1735110000123"}, {"Other", "x"}}});
  ASSERT_TRUE(png);
  EXPECT_EQ(ReadPngText(*png, "Tintora-Saved"), "1735110000123");
  EXPECT_EQ(ReadPngText(*png, "Other"), "x");
  // A keyword that is not there gives an empty optional, not an empty string.
  EXPECT_FALSE(ReadPngText(*png, "Missing"));
  EXPECT_EQ(DecodePng(*png)->rgba, a.rgba);
  EXPECT_FALSE(ReadPngText(*EncodePng(a), "Tintora-Saved"));
  // PNG keywords are 1 to 79 bytes long, so the empty one and the one of 80 lie just outside
  // either end. The whole encoding is refused, rather than the chunk being dropped.
  EXPECT_FALSE(EncodePng(a, {.text = {{"", "no keyword"}}}));
  EXPECT_FALSE(EncodePng(a, {.text = {{std::string(80, 'k'), "keyword too long"}}}));
  // Forty bytes end seven bytes into the second chunk, before its type is complete, so the reader
  // has to stop at the cut without running past it.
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
