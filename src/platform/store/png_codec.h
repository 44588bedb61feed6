// PNG files in and out of CPU images.
//
// Decoding takes bytes from outside (stored artwork records, asset files) and
// checks them at the border: at most kPngMaxSide pixels a side and
// kPngMaxPixels pixels in all, checked from the header before the pixel
// buffer exists; bounded ancillary chunks; CRC and Adler-32 errors are fatal;
// the file must run to its IEND chunk. Every colour type and bit depth comes
// out as 8-bit RGBA (palettes and grey expanded, tRNS applied, 16-bit
// samples reduced to their high byte, no gamma applied).
//
// PNG files store the top row first while images here run from the bottom
// row, so both directions flip the row order.
//
// Encoding writes 8-bit RGBA, non-interlaced, one IDAT chunk, compressed with
// libdeflate. The default level and filter were chosen by measurement on a
// full-size colouring page (bench/png_bench.cpp). Painted pictures are runs
// of one colour, which deflate finds directly: with no row filter the files
// came out smaller (a 1080x1500 page 340 KB against 475 KB with Paeth, a
// glitter-covered one 1.24 MB against 1.71 MB) and decoded about three
// times faster (13.6 ms against 42.8 ms).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/pixel_image.h"

namespace platform {

inline constexpr int kPngMaxSide = 8192;
inline constexpr long long kPngMaxPixels = 32LL * 1024 * 1024;

// Width and height as a PNG header states them.
struct PngSize {
  int width = 0;
  int height = 0;
};

// Row filter of the encoder. Adaptive picks, for each row, the filter whose
// output has the smallest sum of absolute values (as signed bytes).
enum class PngFilter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4, Adaptive = 5 };

// Text chunks (tEXt) written before the pixels: a keyword of 1 to 79
// Latin-1 characters and its text. Pairs with a bad keyword are refused.
using PngTextChunks = std::vector<std::pair<std::string, std::string>>;
// Private ancillary chunks written before the pixels (type: four letters,
// the first two lower case; data: at most kPngMaxChunkBytes), which every
// PNG reader skips.
using PngPrivateChunks = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

struct PngEncodeOptions {
  // libdeflate level, 0 (stored) to 12; 0 in this field means the default.
  int level = 0;
  PngFilter filter = PngFilter::None;
  PngTextChunks text;
  PngPrivateChunks chunks;
};

// The largest chunk the decoder accepts (and the encoder writes).
inline constexpr std::size_t kPngMaxChunkBytes = 4u << 20;

inline constexpr int kPngDefaultLevel = 4;

// Decodes a PNG file into a bottom-up RGBA image. std::nullopt, with a log
// warning "png.too_large" or "png.invalid", when the bytes are refused.
std::optional<PixelImage> DecodePng(std::span<const std::uint8_t> file);

// Encodes bottom-up RGBA pixels as a PNG file whose first row is the top row.
// std::nullopt, with a log warning "png.encode_invalid", when the size is
// zero, over the limits above or does not match the pixel count.
std::optional<std::vector<std::uint8_t>> EncodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                                   PngEncodeOptions options = {});
inline std::optional<std::vector<std::uint8_t>> EncodePng(const PixelImage& image, PngEncodeOptions options = {}) {
  return EncodePng(image.width, image.height, image.rgba, options);
}

// The text of the first tEXt chunk with this keyword before the pixels,
// without decoding anything; std::nullopt when there is none, or the chunks
// up to it are not a valid PNG start (bad signature, CRC, or length).
std::optional<std::string> ReadPngText(std::span<const std::uint8_t> file, std::string_view keyword);

// The data of the first chunk of this type before the pixels; std::nullopt
// as for ReadPngText.
std::optional<std::vector<std::uint8_t>> ReadPngChunk(std::span<const std::uint8_t> file, std::string_view type);

// Whether the signature, IHDR and every chunk before the first IDAT are
// whole with their CRCs right, and an IDAT follows them (what ReadPngText
// and ReadPngChunk read), without decoding anything: false for a file
// damaged or cut short there. The pixels' own chunks are not checked.
bool PngChunksBeforePixelsIntact(std::span<const std::uint8_t> file);

// Whether `file` begins with the PNG signature (what anything else lacks);
// nothing after it is checked.
bool HasPngSignature(std::span<const std::uint8_t> file);

// Reads the size from the signature and IHDR chunk (CRC checked) without
// decoding anything; std::nullopt when they are not a valid PNG start. The
// size is not checked against the decoding limits.
std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> file);

}  // namespace platform
