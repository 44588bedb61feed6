/*
 * Packs bytes into a record of a four-byte length, highest byte first, followed by a zlib stream,
 * and unpacks it again. InflateBytes takes the length from InflatedSize, so it can bound and
 * allocate the output before decompressing.
 */
#include "platform/store/deflate_bytes.h"

#include <libdeflate.h>

#include <memory>

namespace platform {

namespace {
struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
constexpr int kLevel = 6;
// Deflate's best case: a match of 258 bytes coded in two bits.
constexpr std::size_t kMostBytesPerPackedByte = 1032;
}  // namespace

std::vector<std::uint8_t> DeflateBytes(std::span<const std::uint8_t> bytes) {
  std::unique_ptr<libdeflate_compressor, CompressorDeleter> c(libdeflate_alloc_compressor(kLevel));
  // The header holds 32 bits, so longer input is refused. Empty input still gets a header, which
  // leaves an empty result to mean failure.
  if (!c || bytes.size() > 0xFFFFFFFFu) return {};
  const std::size_t bound = libdeflate_zlib_compress_bound(c.get(), bytes.size());
  std::vector<std::uint8_t> out(4 + bound);
  const auto n = static_cast<std::uint32_t>(bytes.size());
  // 300 bytes are stored as 0, 0, 1, 44.
  out[0] = static_cast<std::uint8_t>(n >> 24);
  out[1] = static_cast<std::uint8_t>(n >> 16);
  out[2] = static_cast<std::uint8_t>(n >> 8);
  out[3] = static_cast<std::uint8_t>(n);
  const std::size_t packed = libdeflate_zlib_compress(c.get(), bytes.data(), bytes.size(), out.data() + 4, bound);
  if (packed == 0) return {};
  out.resize(4 + packed);
  return out;
}

// Reads the header alone, so the size is the record's claim until InflateBytes has unpacked the
// stream.
std::optional<std::size_t> InflatedSize(std::span<const std::uint8_t> packed) {
  if (packed.size() < 4) return std::nullopt;
  return (std::size_t{packed[0]} << 24) | (std::size_t{packed[1]} << 16) | (std::size_t{packed[2]} << 8) | packed[3];
}

std::optional<std::vector<std::uint8_t>> InflateBytes(std::span<const std::uint8_t> packed, std::size_t maxBytes) {
  const std::optional<std::size_t> claimed = InflatedSize(packed);
  if (!claimed) return std::nullopt;
  const std::size_t n = *claimed;
  // Checked before allocating: a 14-byte record has 10 stream bytes and may claim at most 10320.
  // The subtraction cannot wrap, as InflatedSize has ensured four bytes.
  if (n > maxBytes || n > (packed.size() - 4) * kMostBytesPerPackedByte) return std::nullopt;
  std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(libdeflate_alloc_decompressor());
  if (!d) return std::nullopt;
  std::vector<std::uint8_t> out(n);
  std::size_t actual = 0;
  // Given `actual`, libdeflate also accepts a stream shorter than `n`, hence the comparison.
  if (libdeflate_zlib_decompress(d.get(), packed.data() + 4, packed.size() - 4, out.data(), n, &actual) !=
          LIBDEFLATE_SUCCESS ||
      actual != n)
    return std::nullopt;
  return out;
}

}  // namespace platform
