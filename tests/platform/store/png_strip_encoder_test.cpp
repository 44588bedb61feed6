#include "platform/store/png_strip_encoder.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/png_codec.h"

namespace {

using platform::EncodePngStrips;
using platform::PixelImage;
using platform::PngFilter;
using Bytes = std::vector<std::uint8_t>;

// A picture as painted pictures are: regions of flat colour with outlines,
// noise in part of it (glitter), and rows near the bottom that repeat rows
// near the top, so that a strip finds its matches in the rows of the strip
// before it.
PixelImage Painted(int w, int h, unsigned seed) {
  PixelImage img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &img.rgba[img.Offset(x, y)];
      const int region = (x * 3 / w) + 3 * (y * 3 / h);
      const bool outline = x % 17 == 0 || y % 13 == 0;
      const bool glitter = region == 4 && (x + y) % 3 == 0;
      p[0] = outline ? 0 : static_cast<std::uint8_t>(glitter ? rng() : 40 * region);
      p[1] = outline ? 0 : static_cast<std::uint8_t>(glitter ? rng() : 255 - 25 * region);
      p[2] = outline ? 0 : static_cast<std::uint8_t>(x ^ y);
      p[3] = static_cast<std::uint8_t>(outline ? 255 : 128 + region);
    }
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h / 4; ++y) std::memcpy(&img.rgba[img.Offset(0, y)], &img.rgba[img.Offset(0, h - 1 - y)], row);
  return img;
}

struct Decoded {
  int w = 0, h = 0;
  Bytes rgba;  // top row first
};

// Decodes with libspng itself, every check on (CRCs, Adler-32).
Decoded DecodeWithSpng(const Bytes& png) {
  Decoded d;
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  spng_set_png_buffer(ctx, png.data(), png.size());
  spng_ihdr ihdr{};
  std::size_t size = 0;
  if (spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
    d.rgba.resize(size);
    if (spng_decode_image(ctx, d.rgba.data(), size, SPNG_FMT_RGBA8, 0) == 0 && spng_decode_chunks(ctx) == 0) {
      d.w = static_cast<int>(ihdr.width);
      d.h = static_cast<int>(ihdr.height);
    } else {
      d.rgba.clear();
    }
  }
  spng_ctx_free(ctx);
  return d;
}

Bytes TopRowFirst(const PixelImage& img) {
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  Bytes out;
  for (int y = img.height - 1; y >= 0; --y)
    out.insert(out.end(), img.rgba.begin() + static_cast<long>(y * row), img.rgba.begin() + static_cast<long>((y + 1) * row));
  return out;
}

struct Chunk {
  std::string type;
  Bytes data;
};
std::vector<Chunk> Chunks(const Bytes& png) {
  std::vector<Chunk> out;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t n = (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
                            (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
    out.push_back({std::string(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8)),
                   Bytes(png.begin() + static_cast<long>(at + 8), png.begin() + static_cast<long>(at + 8 + n))});
    at += 12 + n;
  }
  return out;
}

// The IDAT data inflated by zlib: one stream that ends exactly where the
// chunk does; empty when it does not.
Bytes InflateIdat(const Bytes& png) {
  for (const Chunk& c : Chunks(png)) {
    if (c.type != "IDAT") continue;
    Bytes out(1 << 24);
    uLongf n = out.size();
    uLong used = c.data.size();
    if (uncompress2(out.data(), &n, c.data.data(), &used) != Z_OK || used != c.data.size()) return {};
    out.resize(n);
    return out;
  }
  return {};
}

// Cut into strips on several threads, the file decodes to exactly the
// pixels: one row, fewer rows than strips, odd widths, cuts that fall on
// repeated rows (matches into the strip before), filters that look at the
// row above the cut, zlib's fastest and its default level.
TEST(PngStripEncoder, DecodesToExactlyThePixels) {
  struct Case {
    int w, h, strips;
    PngFilter filter;
    int level;
  };
  const Case cases[] = {
      {1, 1, 0, PngFilter::None, 1},         // one pixel
      {64, 1, 4, PngFilter::None, 1},        // one row, more strips asked for
      {5, 3, 8, PngFilter::Paeth, 1},        // fewer rows than strips: one row a strip
      {37, 23, 4, PngFilter::None, 6},       // odd width, uneven strips
      {37, 23, 4, PngFilter::Up, 1},
      {301, 257, 0, PngFilter::None, 1},     // strips chosen by size
      {301, 257, 7, PngFilter::Average, 1},
      {301, 257, 7, PngFilter::Adaptive, 6},
      {1080, 1500, 0, PngFilter::None, 1},   // a full page, as finishing writes it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " strips " + std::to_string(c.strips) +
                 " filter " + std::to_string(static_cast<int>(c.filter)) + " level " + std::to_string(c.level));
    const PixelImage img = Painted(c.w, c.h, static_cast<unsigned>(c.w + c.h));
    const auto png = EncodePngStrips(img, {.level = c.level, .filter = c.filter, .strips = c.strips});
    ASSERT_TRUE(png);
    const Decoded d = DecodeWithSpng(*png);
    EXPECT_EQ(d.w, c.w);
    EXPECT_EQ(d.h, c.h);
    EXPECT_TRUE(d.rgba == TopRowFirst(img));

    // One zlib stream (its Adler-32 checked by zlib too), one filter byte a
    // row: the chosen filter's, or for Adaptive whatever it picked.
    const Bytes rows = InflateIdat(*png);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.h) * (static_cast<std::size_t>(c.w) * 4 + 1));
    if (c.filter != PngFilter::Adaptive) {
      for (int r = 0; r < c.h; ++r) {
        ASSERT_EQ(rows[static_cast<std::size_t>(r) * (static_cast<std::size_t>(c.w) * 4 + 1)],
                  static_cast<std::uint8_t>(c.filter))
            << "row " << r;
      }
    }
  }
}

// The same strips on one thread or on many give the same bytes, so a record
// does not depend on the machine's cores; and the cuts are really there.
TEST(PngStripEncoder, TheBytesDependOnTheStripsOnlyNotTheThreads) {
  const PixelImage img = Painted(301, 257, 3);
  const auto one = EncodePngStrips(img, {.strips = 6, .threads = 1});
  const auto many = EncodePngStrips(img, {.strips = 6, .threads = 6});
  const auto whole = EncodePngStrips(img, {.strips = 1});
  ASSERT_TRUE(one && many && whole);
  EXPECT_EQ(*one, *many);
  EXPECT_NE(*one, *whole);
}

// Beside the compressed pixels the file is the one EncodePng writes: the
// same chunks in the same order (the header, the text, the private chunk).
TEST(PngStripEncoder, WritesTheChunksEncodePngWrites) {
  const PixelImage img = Painted(40, 30, 9);
  const platform::PngTextChunks text = {{"Tintora-Saved", "1735110000123"}, {"Other", "x"}};
  const platform::PngPrivateChunks chunks = {{"stRk", Bytes{1, 2, 3, 0, 255}}};
  const auto ours = EncodePngStrips(img, {.strips = 3, .text = text, .chunks = chunks});
  const auto plain = platform::EncodePng(img, {.text = text, .chunks = chunks});
  ASSERT_TRUE(ours && plain);
  const auto a = Chunks(*ours), b = Chunks(*plain);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].type, b[i].type);
    if (a[i].type != "IDAT") {
      EXPECT_EQ(a[i].data, b[i].data) << a[i].type;
    }
  }
  EXPECT_EQ(platform::ReadPngText(*ours, "Tintora-Saved"), "1735110000123");
  EXPECT_EQ(platform::ReadPngChunk(*ours, "stRk"), chunks[0].second);
  EXPECT_EQ(platform::DecodePng(*ours)->rgba, img.rgba);
}

TEST(PngStripEncoder, RefusesWhatEncodePngRefuses) {
  struct Case {
    const char* why;
    int w, h;
    std::size_t bytes;
    platform::PngTextChunks text;
    platform::PngPrivateChunks chunks;
  };
  const Case cases[] = {
      {"zero width", 0, 4, 0, {}, {}},
      {"fewer bytes than pixels", 4, 4, 4 * 4 * 4 - 1, {}, {}},
      {"over the side limit", platform::kPngMaxSide + 1, 1, (platform::kPngMaxSide + 1) * 4, {}, {}},
      {"an empty keyword", 4, 4, 64, {{"", "no keyword"}}, {}},
      {"a public chunk type", 4, 4, 64, {}, {{"IDAT", {}}}},
  };
  for (const Case& c : cases) {
    platform::log::Capture cap;
    const Bytes pixels(c.bytes, 0x80);
    EXPECT_FALSE(EncodePngStrips(c.w, c.h, pixels, {.text = c.text, .chunks = c.chunks})) << c.why;
    EXPECT_TRUE(cap.Has("png.encode_invalid")) << c.why;
  }
}

}  // namespace
