/*
 * Turns PNG bytes into bottom-up RGBA images and back, and reads single chunks without decoding
 * pixels. Decoding checks the header itself, lets libspng decode under the same side limits,
 * checks the file's last bytes and flips the rows. The chunk readers share one scanner that starts
 * behind IHDR and stops at the first IDAT, each passing a callback that says when it has what it
 * wants. Encoding filters rows from the top down and has libdeflate compress them directly into
 * the final buffer, between the head and tail that the layout object writes.
 */
#include "platform/store/png_codec.h"

#include <libdeflate.h>
#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/store/png_file_layout.h"
#include "platform/store/png_row_filter.h"

namespace platform {
namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Ancillary chunks (text, ICC profiles, Exif) are not used; these bounds only
// keep a hostile file from making the decoder hold much memory for them.
constexpr std::size_t kMaxChunkBytes = kPngMaxChunkBytes;
// Limits the total held for such chunks, where the bound above limits each one.
constexpr std::size_t kMaxChunkCacheBytes = 8u << 20;

// PNG integers are big-endian, so the bytes 0, 0, 1, 44 give 300 whatever the machine's own byte
// order.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The sides are tested before the product, which therefore stays small. With 33,554,432 pixels
// allowed, 8192x4096 just fits, while 8192x4097 is refused although both sides are in range.
bool WithinLimits(long long width, long long height) {
  return width >= 1 && height >= 1 && width <= kPngMaxSide && height <= kPngMaxSide &&
         width * height <= kPngMaxPixels;
}

std::string SizeText(long long width, long long height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Reverses the row order in place: top-down <-> bottom-up.
void FlipRows(std::uint8_t* pixels, std::size_t row_bytes, std::size_t rows) {
  std::vector<std::uint8_t> scratch(row_bytes);
  // Needs at least one row, because `rows - 1` would wrap around at zero; DecodePng has checked
  // the height by then. With three rows, 0 and 2 change places and the middle one stays.
  for (std::size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = pixels + top * row_bytes;
    std::uint8_t* b = pixels + bottom * row_bytes;
    std::memcpy(scratch.data(), a, row_bytes);
    std::memcpy(a, b, row_bytes);
    std::memcpy(b, scratch.data(), row_bytes);
  }
}

// Frees the context on each of DecodePng's early returns.
struct SpngDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> file) {
  // The length is tested first, so that memcmp never reads past the end of a short file.
  return file.size() >= 8 && std::memcmp(file.data(), kSignature, 8) == 0;
}

std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> file) {
  // Signature (8), IHDR length and type (8), IHDR data (13), CRC (4).
  if (file.size() < 33 || !HasPngSignature(file)) return std::nullopt;
  const std::uint8_t* p = file.data();
  if (ReadU32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
  // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12,
  // with the stored CRC following at 29.
  if (libdeflate_crc32(0, p + 12, 17) != ReadU32(p + 29)) return std::nullopt;
  const std::uint32_t w = ReadU32(p + 16), h = ReadU32(p + 20);
  // PNG allows sides up to 2^31 - 1, which is also the largest value the casts to int below can
  // hold.
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return std::nullopt;
  return PngSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PixelImage> DecodePng(std::span<const std::uint8_t> file) {
  if (file.empty()) {
    log::Warn("png.invalid", "PNG refused: no bytes");
    return std::nullopt;
  }
  // The size is checked here from the header, before libspng sees the file,
  // so no claimed size can lead to a large allocation.
  if (const auto size = ReadPngSize(file); size && !WithinLimits(size->width, size->height)) {
    log::Warn("png.too_large", "PNG refused: " + SizeText(size->width, size->height) + " is over the limit of " +
                                   std::to_string(kPngMaxSide) + " pixels a side and " +
                                   std::to_string(kPngMaxPixels) + " pixels in all");
    return std::nullopt;
  }

  std::unique_ptr<spng_ctx, SpngDeleter> ctx(spng_ctx_new(0));
  if (!ctx) {
    log::Warn("png.invalid", "PNG refused: out of memory for the decoder");
    return std::nullopt;
  }
  // Gives libspng's side-limit errors the same log name as the size checks here, and every other
  // code "png.invalid".
  auto fail = [](int code) {
    log::Warn(code == SPNG_EUSER_WIDTH || code == SPNG_EUSER_HEIGHT ? "png.too_large" : "png.invalid",
              std::string("PNG refused: ") + spng_strerror(code));
    return std::nullopt;
  };

  // Both settings, for critical and for ancillary chunks, make a bad CRC an error instead of
  // something to skip over.
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  spng_set_image_limits(ctx.get(), kPngMaxSide, kPngMaxSide);
  spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCacheBytes);
  if (int r = spng_set_png_buffer(ctx.get(), file.data(), file.size())) return fail(r);

  spng_ihdr ihdr{};
  if (int r = spng_get_ihdr(ctx.get(), &ihdr)) return fail(r);
  // The limits given to libspng cover each side only, so 8192x8192 would pass them; the pixel
  // total has to be checked before the buffer is sized.
  if (!WithinLimits(ihdr.width, ihdr.height)) {
    log::Warn("png.too_large", "PNG refused: " + SizeText(ihdr.width, ihdr.height) + " is over the limit");
    return std::nullopt;
  }

  std::size_t bytes = 0;
  if (int r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes)) return fail(r);
  PixelImage image;
  image.width = static_cast<int>(ihdr.width);
  image.height = static_cast<int>(ihdr.height);
  // The buffer, the row flip and PixelImage::Offset all rely on four bytes per pixel with no
  // padding between rows.
  if (bytes != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    return fail(SPNG_EINTERNAL);
  image.rgba.resize(bytes);
  if (int r = spng_decode_image(ctx.get(), image.rgba.data(), bytes, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
    return fail(r);
  // Reads on to IEND, so that a file cut short after its pixel data or with
  // a bad CRC on its last chunks is refused too.
  if (int r = spng_decode_chunks(ctx.get())) return fail(r);
  // libspng stops at the IEND type without needing its CRC bytes; a file cut
  // inside them is still a truncated file.
  static constexpr std::uint8_t kIend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  // The comparison is with the file's very last 12 bytes, so a file with extra bytes after IEND is
  // refused as well.
  if (file.size() < sizeof kIend || !std::equal(std::begin(kIend), std::end(kIend), file.end() - sizeof kIend)) {
    log::Warn("png.invalid", "PNG refused: the file does not end with a whole IEND chunk");
    return std::nullopt;
  }

  FlipRows(image.rgba.data(), static_cast<std::size_t>(image.width) * 4, static_cast<std::size_t>(image.height));
  return image;
}

namespace {

// Calls `fn(type, data)` for each chunk after IHDR up to the first IDAT,
// CRCs checked, until it returns true.
enum class Scan { Found, NotFound, Broken };
// Found means that `fn` accepted a chunk, NotFound that an IDAT was reached first, and Broken that
// the data was damaged or ended before either. `fn` sees a chunk only after its CRC matched, and
// its spans point into `file`, so whatever is to be kept must be copied.
template <class Fn>
Scan ScanChunksBeforePixels(std::span<const std::uint8_t> file, Fn&& fn) {
  if (!ReadPngSize(file)) return Scan::Broken;
  std::size_t at = 33;
  // Each chunk takes 12 bytes besides its data: length, type and CRC. A chunk at 33 with 20 data
  // bytes has its type at 37, its data at 41 and its CRC at 61, and the next chunk starts at 65.
  while (at + 12 <= file.size()) {
    const std::uint32_t length = ReadU32(file.data() + at);
    // Both tests come before the CRC is computed, which reads `length` bytes of data and the four
    // after them.
    if (length > kMaxChunkBytes || at + 12 + length > file.size()) return Scan::Broken;
    const std::uint8_t* type = file.data() + at + 4;
    const std::uint8_t* data = type + 4;
    // The pixels are the decoder's to check.
    if (std::memcmp(type, "IDAT", 4) == 0) return Scan::NotFound;
    if (libdeflate_crc32(0, type, 4 + static_cast<std::size_t>(length)) != ReadU32(data + length)) return Scan::Broken;
    // IEND before any pixels is a file without an image.
    if (std::memcmp(type, "IEND", 4) == 0) return Scan::Broken;
    if (fn(std::string_view(reinterpret_cast<const char*>(type), 4), std::span<const std::uint8_t>(data, length)))
      return Scan::Found;
    at += 12 + static_cast<std::size_t>(length);
  }
  return Scan::Broken;
}

}  // namespace

// The scan's result can be ignored, as `found` is set only by a matching chunk. A tEXt body is the
// keyword, a zero byte and the text, so "Title\0Sun" gives "Sun" for "Title"; a body without the
// zero byte is passed over.
std::optional<std::string> ReadPngText(std::span<const std::uint8_t> file, std::string_view keyword) {
  std::optional<std::string> found;
  ScanChunksBeforePixels(file, [&](std::string_view type, std::span<const std::uint8_t> data) {
    if (type != "tEXt") return false;
    const std::string_view body(reinterpret_cast<const char*>(data.data()), data.size());
    const std::size_t nul = body.find('\0');
    if (nul == std::string_view::npos || body.substr(0, nul) != keyword) return false;
    found = std::string(body.substr(nul + 1));
    return true;
  });
  return found;
}

std::optional<std::vector<std::uint8_t>> ReadPngChunk(std::span<const std::uint8_t> file, std::string_view type) {
  std::optional<std::vector<std::uint8_t>> found;
  ScanChunksBeforePixels(file, [&](std::string_view t, std::span<const std::uint8_t> data) {
    if (t != type) return false;
    // A chunk without data still counts as found and gives an empty vector, which differs from
    // std::nullopt.
    found.emplace(data.begin(), data.end());
    return true;
  });
  return found;
}

bool PngChunksBeforePixelsIntact(std::span<const std::uint8_t> file) {
  // The callback accepts nothing, so the scan checks each chunk until it meets an IDAT or a fault.
  return ScanChunksBeforePixels(file, [](std::string_view, std::span<const std::uint8_t>) { return false; }) ==
         Scan::NotFound;
}

std::optional<std::vector<std::uint8_t>> EncodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                                   PngEncodeOptions options) {
  // Planning comes first because the loop below indexes `rgba` by width and height and relies on
  // the pixel count matching them.
  const std::optional<PngFileLayout> layout = PngFileLayout::Plan(width, height, rgba.size(), options.text, options.chunks);
  if (!layout) return std::nullopt;
  // 0 becomes kPngDefaultLevel, and a value above 12, such as 20, becomes 12.
  const int level = options.level == 0 ? kPngDefaultLevel : std::clamp(options.level, 0, 12);

  // Filter byte and row, top row first.
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> filtered((row_bytes + 1) * static_cast<std::size_t>(height));
  const std::vector<std::uint8_t> zeros(row_bytes, 0);
  PngRowFilter filter(options.filter, row_bytes);
  for (int file_row = 0; file_row < height; ++file_row) {
    // The last row in memory is the first in the file. With a height of 3, file row 1 is memory
    // row 1, and the row above it in the picture is memory row 2, hence `row + row_bytes`. The top
    // row has none above it and gets zeros, as PNG filtering requires.
    const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(height - 1 - file_row) * row_bytes;
    filter.Filter(row, file_row == 0 ? zeros.data() : row + row_bytes,
                  filtered.data() + static_cast<std::size_t>(file_row) * (row_bytes + 1));
  }

  std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(level));
  if (!compressor) {
    log::Warn("png.encode_invalid", "PNG not written: out of memory for the compressor");
    return std::nullopt;
  }
  // The bound is the most the compressed data can take, so the compressor can write straight into
  // the file buffer, behind the head, without a second copy.
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filtered.size());
  std::vector<std::uint8_t> png(layout->headBytes() + bound + PngFileLayout::kTailBytes);
  std::uint8_t* data = layout->WriteHead(png.data());
  const std::size_t packed = libdeflate_zlib_compress(compressor.get(), filtered.data(), filtered.size(), data, bound);
  const std::size_t size = layout->WriteTail(png.data(), packed);
  if (size == 0) return std::nullopt;
  // Cuts off what the bound reserved beyond the real compressed size.
  png.resize(size);
  return png;
}

}  // namespace platform
