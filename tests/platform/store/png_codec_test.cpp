/*
 * Checks PNG encoding and decoding against two outside references: files assembled here byte by
 * byte with their own checksums, and libspng called directly. Hand-built files go into DecodePng,
 * while what EncodePng writes is read back through libspng for row order and through DecodePng for
 * exact pixels. Fixtures are written top row first, as a PNG file stores them, but PixelImage
 * holds the bottom row first, so each comparison has to use the order of the side it looks at. A
 * refused encode or decode must return no value and log a given id, and a refused decode must also
 * stay clear of large allocations.
 */
#include "platform/store/png_codec.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <random>
#include <string>
#include <vector>

#include "allocation_probe.h"
#include "platform/core/log.h"

namespace {

using platform::DecodePng;
using platform::EncodePng;
using platform::PixelImage;
using platform::PngFilter;
using Bytes = std::vector<std::uint8_t>;

// [SECTION] An independent PNG writer for fixtures: stored (uncompressed)
// deflate blocks and its own CRC-32 and Adler-32, so that the decoder is
// checked against files that owe nothing to our encoder or its libraries.

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
  // The sum is inverted on entry and again on return, so a start of 0 becomes all ones, and an
  // earlier result passed as crc continues that sum over further bytes.
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only when a 1 is shifted out, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Most significant byte first, the order PNG uses for lengths, sizes and CRCs and zlib for its
// Adler-32: 258 is written as 0, 0, 1, 2.
void Put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Wraps raw in a zlib stream without compressing it. With good_adler false only the trailing
// checksum is wrong, so a decoder gets through all the data before it can notice.
Bytes Zlib(const Bytes& raw, bool good_adler = true) {
  // The zlib header: deflate with a 32 KB window. The two bytes read as one number must be a
  // multiple of 31, and 0x7801 is 30721 = 31 * 991.
  Bytes z = {0x78, 0x01};
  std::size_t at = 0;
  // The body runs once even for empty input, because a deflate stream needs a final block; that
  // block then has length 0.
  do {
    // A stored block's length field has 16 bits, so longer data is split: 70000 bytes become
    // blocks of 65535 and 4465, and only the second is marked final.
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    z.push_back(at + n == raw.size() ? 1 : 0);  // BFINAL, BTYPE = stored
    // Unlike the big-endian fields from Put32, the block length goes low byte first. Its bitwise
    // complement follows, and an inflater rejects the block if the two disagree.
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    at += n;
  } while (at < raw.size());
  // Adler-32 over the uncompressed bytes, not the stream: a starts at 1 and sums the bytes, b sums
  // the successive values of a, both modulo 65521.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, ((b << 16) | a) ^ (good_adler ? 0u : 1u));
  return z;
}

// Builds a PNG by appending to bytes, which starts out as the 8-byte signature. Calls chain in
// file order and nothing checks that order or completeness, so a test can leave out IDAT or add a
// malformed one.
struct HandPng {
  Bytes bytes = {137, 80, 78, 71, 13, 10, 26, 10};

  HandPng& Chunk(const char type[5], const Bytes& data) {
    // The length counts the data alone, while the CRC below also covers the four type bytes. That
    // is why crc_from is taken after the length is written.
    Put32(bytes, static_cast<std::uint32_t>(data.size()));
    const std::size_t crc_from = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    Put32(bytes, Crc32(bytes.data() + crc_from, bytes.size() - crc_from));
    return *this;
  }
  HandPng& Ihdr(std::uint32_t w, std::uint32_t h, std::uint8_t depth, std::uint8_t colour, std::uint8_t interlace = 0) {
    Bytes d;
    Put32(d, w);
    Put32(d, h);
    // The two zeros are the compression and filter methods, for which PNG defines only the value
    // 0.
    d.insert(d.end(), {depth, colour, 0, 0, interlace});
    return Chunk("IHDR", d);
  }
  HandPng& Idat(const Bytes& scanlines, bool good_adler = true) { return Chunk("IDAT", Zlib(scanlines, good_adler)); }
  Bytes End() {
    Chunk("IEND", {});
    return bytes;
  }
};

// Each scanline with filter type None in front.
Bytes Scanlines(const std::vector<Bytes>& rows) {
  Bytes out;
  // Rows may differ in length. The Adam7 case relies on this to list the rows of successive
  // passes, two of one pixel and one of two.
  for (const auto& r : rows) {
    out.push_back(0);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

// [SECTION] Pixels

struct Px {
  std::uint8_t r, g, b, a;
};
// K is half transparent, so a lost or forced alpha value shows up in the tests that use it.
constexpr Px R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, W{255, 255, 255, 255}, K{0, 0, 0, 128};

Bytes Row(std::initializer_list<Px> px) {
  Bytes out;
  for (const Px& p : px) out.insert(out.end(), {p.r, p.g, p.b, p.a});
  return out;
}

// An image given as a grid written top row first, the way it reads on
// screen; stored bottom row first as PixelImage is.
PixelImage Grid(int w, std::vector<Bytes> rows_top_first) {
  PixelImage img;
  // The width is taken on trust: each row must hold w * 4 bytes, or the image's size and its
  // pixels disagree.
  img.width = w;
  img.height = static_cast<int>(rows_top_first.size());
  for (auto it = rows_top_first.rbegin(); it != rows_top_first.rend(); ++it)
    img.rgba.insert(img.rgba.end(), it->begin(), it->end());
  return img;
}

// A 2x3 picture whose three rows all differ.
const std::vector<Bytes> kTopFirst = {
    Row({R, R}),  // top
    Row({G, B}),
    Row({W, K}),  // bottom
};

// Depth 8 with colour type 6 is RGBA, so the rows of kTopFirst go into the file unchanged behind
// their filter bytes.
Bytes HandRgba2x3() {
  return HandPng().Ihdr(2, 3, 8, 6).Idat(Scanlines(kTopFirst)).End();
}

// Decodes with libspng directly, without flipping: rows top first.
Bytes DecodeTopFirst(const Bytes& png) {
  // The context reads from png's own buffer, so png has to stay alive until spng_ctx_free.
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, png.data(), png.size());
  std::size_t n = 0;
  spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &n);
  Bytes out(n);
  const int r = spng_decode_image(ctx, out.data(), n, SPNG_FMT_RGBA8, 0);
  spng_ctx_free(ctx);
  // A failed decode gives an empty result, which cannot equal the non-empty pixels the callers
  // compare it with.
  return r == 0 ? out : Bytes{};
}

// The seed fixes the picture, so a failing size can be reproduced.
PixelImage Noise(int w, int h, unsigned seed) {
  PixelImage img;
  img.width = w;
  img.height = h;
  // The cast comes first so that the whole product is computed in std::size_t and not in int.
  img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &img.rgba[img.Offset(x, y)];
      // Flat bands with noise in part of them, and every alpha value.
      const bool noisy = (x / 5 + y / 3) % 3 == 0;
      // The narrowing casts wrap modulo 256: at x = 30 the flat value x * 9 = 270 is stored as 14.
      p[0] = noisy ? static_cast<std::uint8_t>(rng()) : static_cast<std::uint8_t>(x * 9);
      p[1] = noisy ? static_cast<std::uint8_t>(rng()) : static_cast<std::uint8_t>(y * 5);
      p[2] = static_cast<std::uint8_t>(x ^ y);
      p[3] = static_cast<std::uint8_t>(x * 31 + y);
    }
  return img;
}

// [SECTION] Row order

TEST(PngCodec, DecodeTurnsTheTopFirstFileIntoBottomUpRows) {
  const auto img = DecodePng(HandRgba2x3());
  ASSERT_TRUE(img.has_value());
  ASSERT_EQ(img->width, 2);
  ASSERT_EQ(img->height, 3);
  // Bottom row first in memory.
  const Bytes expected = [] {
    // Spelled out in memory order rather than built with Grid, so a mistake in Grid's own flip
    // could not hide one in the decoder.
    Bytes b = Row({W, K});
    for (const Bytes& r : {Row({G, B}), Row({R, R})}) b.insert(b.end(), r.begin(), r.end());
    return b;
  }();
  EXPECT_EQ(img->rgba, expected);
}

TEST(PngCodec, EncodeWritesTheTopRowFirst) {
  const PixelImage img = Grid(2, kTopFirst);
  const Bytes file_order = Scanlines(kTopFirst);  // with filter bytes; compare without them below
  Bytes top_first;
  for (const auto& r : kTopFirst) top_first.insert(top_first.end(), r.begin(), r.end());

  // A filter changes only how the rows are stored, so each choice must decode to the same pixels.
  for (auto filter : {PngFilter::None, PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth,
                      PngFilter::Adaptive}) {
    SCOPED_TRACE(static_cast<int>(filter));
    const auto png = EncodePng(img, {.filter = filter});
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(DecodeTopFirst(*png), top_first);
  }
  // And the hand-made file is the same picture as ours.
  EXPECT_EQ(DecodeTopFirst(HandRgba2x3()), top_first);
}

// [SECTION] Round trips

TEST(PngCodec, EncodeThenDecodeIsPixelExact) {
  struct Size {
    int w, h;
  };
  // Single-pixel, single-row and single-column images have no left or upper neighbour for some or
  // all pixels, which is where filters need their edge rules.
  for (const Size s : {Size{1, 1}, Size{1, 40}, Size{40, 1}, Size{37, 23}, Size{300, 200}}) {
    const PixelImage img = Noise(s.w, s.h, static_cast<unsigned>(s.w * 1000 + s.h));
    for (auto filter : {PngFilter::None, PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth,
                        PngFilter::Adaptive}) {
      // 0, 1 and 12 must all be accepted; 12 is above zlib's own maximum of 9.
      for (int level : {0, 1, 12}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " filter " +
                     std::to_string(static_cast<int>(filter)) + " level " + std::to_string(level));
        const auto png = EncodePng(img, {.level = level, .filter = filter});
        ASSERT_TRUE(png.has_value());
        const auto back = DecodePng(*png);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->width, s.w);
        EXPECT_EQ(back->height, s.h);
        EXPECT_TRUE(back->rgba == img.rgba);
      }
    }
  }
}

TEST(PngCodec, EncodeRefusesImpossibleImages) {
  struct Case {
    const char* why;
    int w, h;
    std::size_t bytes;
  };
  // The zero-width and over-the-side-limit buffers have exactly the size their dimensions imply,
  // so only the dimensions can cause the refusal. The two 4 x 4 cases do the reverse: 64 bytes are
  // right, and 63 and 68 are given.
  const Case cases[] = {
      {"zero width", 0, 4, 0},
      {"negative height", 4, -1, 0},
      {"fewer bytes than pixels", 4, 4, 4 * 4 * 4 - 1},
      {"more bytes than pixels", 4, 4, 4 * 4 * 4 + 4},
      {"over the side limit", platform::kPngMaxSide + 1, 1, (platform::kPngMaxSide + 1) * 4},
  };
  for (const auto& c : cases) {
    platform::log::Capture cap;
    const Bytes pixels(c.bytes, 0x80);
    EXPECT_FALSE(EncodePng(c.w, c.h, pixels).has_value()) << c.why;
    EXPECT_TRUE(cap.Has("png.encode_invalid")) << c.why;
  }
}

// [SECTION] Every PNG kind comes out as RGBA8

TEST(PngCodec, DecodesEveryColourTypeToRgba8) {
  struct Case {
    const char* what;
    Bytes file;
    PixelImage expected;  // bottom-up
  };
  const Px grey40{0x40, 0x40, 0x40, 255}, grey_c0{0xC0, 0xC0, 0xC0, 255};
  // Samples below 8 bits are packed from the high bit down: 0b10100000 at 1 bit starts 1, 0, 1,
  // giving white, black, white, and the other five bits are padding. In a tRNS chunk for RGB each
  // sample takes two bytes, so 0, 4, 0, 5, 0, 6 names the colour (4, 5, 6) and clears the second
  // pixel. For a palette, tRNS may be shorter than PLTE: two alphas for three colours leave the
  // third opaque. Adam7 passes without pixels contribute no bytes.
  const Case cases[] = {
      {"grey 8-bit",
       HandPng().Ihdr(2, 2, 8, 0).Idat(Scanlines({{0x40, 0xC0}, {0xC0, 0x40}})).End(),
       Grid(2, {Row({grey40, grey_c0}), Row({grey_c0, grey40})})},
      {"grey 1-bit: black and white packed eight to a byte",
       HandPng().Ihdr(3, 1, 1, 0).Idat(Scanlines({{0b10100000}})).End(),
       Grid(3, {Row({{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}})})},
      {"grey with alpha 8-bit",
       HandPng().Ihdr(1, 2, 8, 4).Idat(Scanlines({{0x10, 0x20}, {0x30, 0x40}})).End(),
       Grid(1, {Row({{0x10, 0x10, 0x10, 0x20}}), Row({{0x30, 0x30, 0x30, 0x40}})})},
      {"RGB 8-bit gets opaque alpha",
       HandPng().Ihdr(2, 1, 8, 2).Idat(Scanlines({{1, 2, 3, 4, 5, 6}})).End(),
       Grid(2, {Row({{1, 2, 3, 255}, {4, 5, 6, 255}})})},
      {"RGB 8-bit with a transparent colour (tRNS)",
       HandPng().Ihdr(2, 1, 8, 2).Chunk("tRNS", {0, 4, 0, 5, 0, 6}).Idat(Scanlines({{1, 2, 3, 4, 5, 6}})).End(),
       Grid(2, {Row({{1, 2, 3, 255}, {4, 5, 6, 0}})})},
      {"palette 2-bit with tRNS",
       HandPng()
           .Ihdr(4, 1, 2, 3)
           .Chunk("PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255})
           .Chunk("tRNS", {255, 128})
           .Idat(Scanlines({{0b00011000}}))  // indices 0, 1, 2, 0
           .End(),
       Grid(4, {Row({{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {255, 0, 0, 255}})})},
      {"RGBA 16-bit keeps the high byte",
       HandPng().Ihdr(1, 1, 16, 6).Idat(Scanlines({{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}})).End(),
       Grid(1, {Row({{0x12, 0x56, 0x9A, 0xDE}})})},
      {"interlaced (Adam7) 2x2",
       // Pass 1 holds (0,0), pass 6 holds (1,0), pass 7 the whole second row.
       HandPng()
           .Ihdr(2, 2, 8, 6, 1)
           .Idat(Scanlines({Row({R}), Row({G}), Row({B, W})}))
           .End(),
       Grid(2, {Row({R, G}), Row({B, W})})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto img = DecodePng(c.file);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, c.expected.width);
    EXPECT_EQ(img->height, c.expected.height);
    EXPECT_EQ(img->rgba, c.expected.rgba);
  }
}

// [SECTION] Refused files

Bytes WithByteFlipped(Bytes b, std::size_t at) {
  // b is a copy, so the caller's file stays intact, and flipping one bit is sure to change the
  // byte.
  b.at(at) ^= 0x01;
  return b;
}

// Keeps the first n bytes; n must not exceed b.size().
Bytes Cut(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(n)); }

// A header claiming w x h followed by a few bytes of pixel data: a file that
// would make a careless decoder allocate w * h * 4 bytes.
Bytes Claiming(std::uint32_t w, std::uint32_t h) {
  // The chunk CRCs and the zlib checksum are correct here, so the header's size is reached without
  // an earlier error.
  return HandPng().Ihdr(w, h, 8, 6).Idat(Bytes(64, 0)).End();
}

TEST(PngCodec, RefusesBadFilesWithoutLargeAllocations) {
  const PixelImage page = Noise(64, 64, 3);
  const Bytes good = *EncodePng(page);
  const std::size_t n = good.size();
  // Offsets in our encoder's layout: signature 0-7, IHDR 8-32, IDAT from 33.
  constexpr std::size_t kIhdrCrc = 29, kIdatData = 41;

  // id is the log entry expected with the refusal. It separates files that are broken
  // (png.invalid) from headers that are well formed but over the limits (png.too_large).
  struct Case {
    const char* why;
    Bytes file;
    const char* id;
  };
  // The IHDR CRC sits at 8 + 4 + 4 + 13 = 29, after signature, length, type and data; IDAT's
  // length and type fill 33 to 40, so its data starts at 41. IEND is 12 bytes, so n - 12 removes
  // exactly that chunk. 6000 x 6000 has sides within the limit, but its 36000000 pixels exceed the
  // 33554432 allowed. PNG itself restricts sides to 1 through 2^31 - 1, hence png.invalid for zero
  // and for 0x80000000.
  const Case cases[] = {
      {"empty", {}, "png.invalid"},
      {"not a PNG at all", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}, "png.invalid"},
      {"signature only", Cut(good, 8), "png.invalid"},
      {"cut inside the signature", Cut(good, 5), "png.invalid"},
      {"cut inside IHDR", Cut(good, 20), "png.invalid"},
      {"cut after the IDAT header", Cut(good, kIdatData), "png.invalid"},
      {"cut in the middle of IDAT", Cut(good, n / 2), "png.invalid"},
      {"cut before IEND", Cut(good, n - 12), "png.invalid"},
      {"cut inside the IEND CRC", Cut(good, n - 1), "png.invalid"},
      {"bad IHDR CRC", WithByteFlipped(good, kIhdrCrc), "png.invalid"},
      {"bad IDAT CRC (data byte changed)", WithByteFlipped(good, kIdatData + 10), "png.invalid"},
      {"bad IEND CRC", WithByteFlipped(good, n - 1), "png.invalid"},
      {"bad zlib checksum under good CRCs",
       HandPng().Ihdr(2, 3, 8, 6).Idat(Scanlines(kTopFirst), false).End(), "png.invalid"},
      {"garbage deflate data under a good CRC",
       HandPng().Ihdr(2, 3, 8, 6).Chunk("IDAT", Bytes{0x78, 0x01, 0xFF, 0xEE, 0xDD, 0xCC, 0xBB}).End(),
       "png.invalid"},
      {"fewer rows than the header says", HandPng().Ihdr(2, 4, 8, 6).Idat(Scanlines(kTopFirst)).End(),
       "png.invalid"},
      {"no IDAT", HandPng().Ihdr(2, 3, 8, 6).End(), "png.invalid"},
      {"zero width", Claiming(0, 10), "png.invalid"},
      {"zero height", Claiming(10, 0), "png.invalid"},
      {"100000 x 100000 claimed", Claiming(100000, 100000), "png.too_large"},
      {"9000 x 10: over the side limit", Claiming(9000, 10), "png.too_large"},
      {"10 x 9000: over the side limit", Claiming(10, 9000), "png.too_large"},
      {"6000 x 6000: over the pixel limit", Claiming(6000, 6000), "png.too_large"},
      {"2^31 - 1 a side", Claiming(0x7FFFFFFF, 0x7FFFFFFF), "png.too_large"},
      {"width over 2^31", Claiming(0x80000000u, 1), "png.invalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Both observers are in place before DecodePng runs. The 1 MiB bound below is far less than
    // the 144000000 bytes that 6000 x 6000 would take as RGBA.
    platform::log::Capture cap;
    store_test::AllocationProbe probe;
    EXPECT_FALSE(DecodePng(c.file).has_value());
    EXPECT_TRUE(cap.Has(c.id));
    // Not seen under ThreadSanitizer, whose runtime keeps operator new.
    if (store_test::kAllocationProbeWorks) EXPECT_LT(probe.largest(), std::size_t{1} << 20);
  }

  // The untouched file decodes, so the cases above fail for their own reason.
  EXPECT_TRUE(DecodePng(good).has_value());
  // The hand-built writer needs the same control, since several refused cases come from it.
  EXPECT_TRUE(DecodePng(HandRgba2x3()).has_value());
}

TEST(PngCodec, AcceptsTheLargestAllowedSides) {
  // 8192 x 1 and 1 x 8192 are inside the limits; 8192 x 4096 is exactly the pixel limit.
  for (const auto& [w, h] : {std::pair{8192, 1}, std::pair{1, 8192}}) {
    const auto png = EncodePng(Noise(w, h, 5));
    ASSERT_TRUE(png.has_value());
    EXPECT_TRUE(DecodePng(*png).has_value()) << w << "x" << h;
  }
  // Compared at compile time only; a picture of that size would take 134217728 bytes of pixels.
  static_assert(8192LL * 4096 == platform::kPngMaxPixels);
}

TEST(PngCodec, ReadPngSizeReadsOnlyTheHeader) {
  const auto size = platform::ReadPngSize(HandRgba2x3());
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, 2);
  EXPECT_EQ(size->height, 3);

  // The header alone is enough, and a claimed size is reported as claimed.
  const Bytes huge = Claiming(100000, 7);
  // 33 bytes are the signature (8) and the whole IHDR chunk (25). The width of 100000 comes back
  // although DecodePng refuses such a file, so a size from here does not mean the picture will
  // decode.
  const auto claimed = platform::ReadPngSize(Cut(huge, 33));
  ASSERT_TRUE(claimed.has_value());
  EXPECT_EQ(claimed->width, 100000);

  // In turn: the last byte of the IHDR CRC missing, that CRC's first byte changed, a signature
  // byte changed, and a zero width under a correct CRC.
  EXPECT_FALSE(platform::ReadPngSize(Cut(HandRgba2x3(), 32)).has_value());
  EXPECT_FALSE(platform::ReadPngSize(WithByteFlipped(HandRgba2x3(), 29)).has_value());
  EXPECT_FALSE(platform::ReadPngSize(WithByteFlipped(HandRgba2x3(), 1)).has_value());
  EXPECT_FALSE(platform::ReadPngSize(Claiming(0, 3)).has_value());
}

}  // namespace
