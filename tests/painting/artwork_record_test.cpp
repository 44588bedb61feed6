/*
 * Checks the text form in which a finished picture is kept: Base64 around an RGBA PNG, with
 * optional extras. Pixels start bottom row first, are encoded to a record, and are then read back
 * both by the matching decoder and by independent tools (libspng and the base64 command), so an
 * error shared by encoder and decoder would still show. The last tests feed in images whose pixels
 * are missing and records damaged at the Base64, PNG or header level, and expect a refusal, with a
 * particular log id where one is listed.
 */
#include "painting/artwork_record.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

#include "platform/core/log.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"

namespace {

using platform::PixelImage;

// A 3x2 image whose rows differ, so that a flip shows: bottom row red,
// green, blue; top row white, black, half-transparent grey.
PixelImage SmallArtwork() {
  PixelImage image{3, 2, {}};
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 64};
  return image;
}

// Bitwise CRC-32 as PNG uses it, with the reflected polynomial. Subtracting the low bit from 0u
// gives a mask of all ones or all zeros, so the polynomial is applied only when the bit shifted
// out is 1.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t crc = ~0u;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG integers are big-endian, so the highest byte goes first: 100000 is stored as 00 01 86 A0.
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

TEST(ArtworkRecord, KeyIsImageAndTheDecimalId) {
  EXPECT_EQ(tintora::ArtworkRecordKey(0), "image_0");
  EXPECT_EQ(tintora::ArtworkRecordKey(17), "image_17");
  EXPECT_EQ(tintora::ArtworkRecordKey(1234), "image_1234");
}

TEST(ArtworkRecord, PaddedBase64OfAnUprightRgbaPngThatRoundTrips) {
  const PixelImage art = SmallArtwork();
  const auto record = tintora::EncodeArtworkRecord(art);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->size() % 4, 0u);
  EXPECT_EQ(record->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);

  // Read by libspng directly: RGBA 8-bit, first row the picture's top row.
  const auto png = platform::Base64Decode(*record);
  ASSERT_TRUE(png);
  spng_ctx* ctx = spng_ctx_new(0);
  ASSERT_EQ(spng_set_png_buffer(ctx, png->data(), png->size()), 0);
  spng_ihdr ihdr{};
  ASSERT_EQ(spng_get_ihdr(ctx, &ihdr), 0);
  EXPECT_EQ(ihdr.width, 3u);
  EXPECT_EQ(ihdr.height, 2u);
  EXPECT_EQ(ihdr.color_type, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
  EXPECT_EQ(ihdr.bit_depth, 8);
  std::vector<std::uint8_t> rows(3 * 2 * 4);
  ASSERT_EQ(spng_decode_image(ctx, rows.data(), rows.size(), SPNG_FMT_RGBA8, 0), 0);
  spng_ctx_free(ctx);
  // The same pixels as SmallArtwork with its two rows swapped, because PNG stores the top row
  // first.
  const std::vector<std::uint8_t> top_first = {255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 64,
                                               255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
  EXPECT_EQ(rows, top_first);

  // Read by the command-line decoder as well.
  testing_support::TempDir dir;
  // The temporary stream is closed at the end of this statement, so the whole text is on disk
  // before the command opens the file.
  std::ofstream(dir / "record.b64") << *record;
  const std::string command = "base64 -d '" + (dir / "record.b64").string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::uint8_t> from_tool;
  // c is an int so that a byte of 0xFF stays distinct from EOF; a char could end the loop in the
  // middle of the PNG.
  for (int c; (c = std::fgetc(pipe)) != EOF;) from_tool.push_back(static_cast<std::uint8_t>(c));
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(from_tool, *png);

  const auto back = tintora::DecodeArtworkRecord(*record);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  // Equal to the input without any swap, so decoding must turn the rows back to bottom first.
  EXPECT_EQ(back->rgba, art.rgba);
}

// A page of the app's size, which the encoder cuts into strips compressed
// on several threads: the record's text through the command-line decoder
// is a PNG that libspng decodes to exactly the pixels, and its extras read
// back.
TEST(ArtworkRecord, AFullPageRecordDecodesExactlyThroughTheBase64Tool) {
  constexpr int kW = 1080, kH = 1331;
  PixelImage art{kW, kH, std::vector<std::uint8_t>(static_cast<std::size_t>(kW) * kH * 4)};
  std::uint32_t noise = 12345;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint8_t* p = &art.rgba[art.Offset(x, y)];
      // A small generator that wraps modulo 2^32, stepped once per pixel, so the page is identical
      // on every run.
      noise = noise * 1664525u + 1013904223u;
      // Glitter falls on about one pixel in 16 (top four bits zero), and only in every fourth
      // 90x70 tile along each diagonal, mixing noisy areas with flat ones.
      const bool glitter = (x / 90 + y / 70) % 4 == 0 && (noise >> 28) == 0;
      // Runs from 0 to 5 + 7 * 4 = 33. The casts below wrap what leaves the byte range: 255 - 11 *
      // 33 = -108 becomes 148.
      const int region = x / 200 + 7 * (y / 300);
      p[0] = static_cast<std::uint8_t>(glitter ? noise >> 8 : 37 * region);
      p[1] = static_cast<std::uint8_t>(glitter ? noise >> 16 : 255 - 11 * region);
      p[2] = static_cast<std::uint8_t>(x % 97 == 0 || y % 89 == 0 ? 0 : 90 + region);
      p[3] = 255;
    }
  const tintora::ArtworkExtras extras{.savedAtMs = 1735110000123, .strokes = {1, 2, 3, 4, 5}};
  const auto record = tintora::EncodeArtworkRecord(art, extras);
  ASSERT_TRUE(record);

  testing_support::TempDir dir;
  std::ofstream(dir / "record.b64") << *record;
  const std::string command = "base64 -d '" + (dir / "record.b64").string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::uint8_t> png;
  for (int c; (c = std::fgetc(pipe)) != EOF;) png.push_back(static_cast<std::uint8_t>(c));
  ASSERT_EQ(pclose(pipe), 0);

  spng_ctx* ctx = spng_ctx_new(0);
  // Makes a wrong checksum in a critical or an ancillary chunk a decoding error, so a badly joined
  // strip cannot pass unnoticed.
  spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  ASSERT_EQ(spng_set_png_buffer(ctx, png.data(), png.size()), 0);
  std::vector<std::uint8_t> rows(art.rgba.size());
  const int decoded = spng_decode_image(ctx, rows.data(), rows.size(), SPNG_FMT_RGBA8, 0);
  // Freed before the result is asserted, since a failing ASSERT returns from the test at once.
  spng_ctx_free(ctx);
  ASSERT_EQ(decoded, 0);
  const std::size_t row = static_cast<std::size_t>(kW) * 4;
  // Row y counts from the bottom, so y = 0 is compared with decoded row 1330, the last one in the
  // PNG.
  for (int y = 0; y < kH; ++y)
    ASSERT_EQ(std::memcmp(&rows[static_cast<std::size_t>(kH - 1 - y) * row], &art.rgba[art.Offset(0, y)], row), 0)
        << "row " << y << " from the bottom";

  const auto read = tintora::ReadArtworkExtras(*record);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->savedAtMs, extras.savedAtMs);
  EXPECT_EQ(read->strokes, extras.strokes);
}

TEST(ArtworkRecord, EncodingRefusesAnImageWithoutPixels) {
  EXPECT_FALSE(tintora::EncodeArtworkRecord(PixelImage{}));
  // 4x4 pixels need 64 bytes and only 10 are given, so the size must be checked against the
  // buffer.
  EXPECT_FALSE(tintora::EncodeArtworkRecord(PixelImage{4, 4, std::vector<std::uint8_t>(10)}));
}

TEST(ArtworkRecord, DamagedRecordsOpenNothing) {
  const auto good = tintora::EncodeArtworkRecord(SmallArtwork());
  ASSERT_TRUE(good);
  auto png = *platform::Base64Decode(*good);

  // A header that claims 100000 x 100000 pixels, its CRC made right again, so
  // that only the size limit stands in the way.
  auto huge = png;
  // The width follows the signature (8 bytes), chunk length (4) and type (4), at offset 16, and
  // the height is at 20. The checksum at 29 covers the 17 bytes from 12: the type and 13 bytes of
  // header data.
  Put32(&huge[16], 100000);
  Put32(&huge[20], 100000);
  Put32(&huge[29], Crc32(&huge[12], 17));
  // A PNG cut short before its end.
  const std::vector<std::uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));

  struct Case {
    const char* name;
    std::string record;
    const char* log_id;  // nullptr: refused without a warning
  };
  // Each record is broken at one layer, and the log id tells which layer refused it. Where the
  // good text has no padding, its last character is dropped instead, so the length is no longer a
  // multiple of 4 either way.
  const Case cases[] = {
      {"empty", "", nullptr},
      {"not Base64", "this is not base64!", "artwork.not_base64"},
      {"a line break inside", good->substr(0, 8) + "\n" + good->substr(8), "artwork.not_base64"},
      {"padding missing", good->substr(0, good->find('=') == std::string::npos ? good->size() - 1 : good->find('=')),
       "artwork.not_base64"},
      {"Base64 of text, not a PNG", platform::Base64Encode(std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}),
       "png.invalid"},
      {"a PNG cut short", platform::Base64Encode(cut), "png.invalid"},
      {"a PNG claiming 100000 x 100000", platform::Base64Encode(huge), "png.too_large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, begun before decoding, so a warning from an earlier case cannot
    // satisfy this one.
    platform::log::Capture capture;
    EXPECT_FALSE(tintora::DecodeArtworkRecord(c.record));
    if (c.log_id) {
      EXPECT_TRUE(capture.Has(c.log_id));
    }
  }
}

}  // namespace
