#include "platform/store/png_codec.h"

#include <libdeflate.h>
#include <spng.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/log.h"

namespace platform {
namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Ancillary chunks (text, ICC profiles, Exif) are not used; these bounds only
// keep a hostile file from making the decoder hold much memory for them.
constexpr std::size_t kMaxChunkBytes = kPngMaxChunkBytes;
constexpr std::size_t kMaxChunkCacheBytes = 8u << 20;

std::uint32_t ReadU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void PutU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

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
  for (std::size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = pixels + top * row_bytes;
    std::uint8_t* b = pixels + bottom * row_bytes;
    std::memcpy(scratch.data(), a, row_bytes);
    std::memcpy(a, b, row_bytes);
    std::memcpy(b, scratch.data(), row_bytes);
  }
}

struct SpngDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// [SECTION] Row filters. Four bytes a pixel; `prev` is the row above in the
// file (all zeros for the first row). The loops take no branch that depends
// on earlier output, so the compiler can vectorise them.

constexpr std::size_t kBpp = 4;

void FilterNone(const std::uint8_t* row, const std::uint8_t*, std::size_t n, std::uint8_t* out) {
  std::memcpy(out, row, n);
}

void FilterSub(const std::uint8_t* row, const std::uint8_t*, std::size_t n, std::uint8_t* out) {
  for (std::size_t i = 0; i < kBpp; ++i) out[i] = row[i];
  for (std::size_t i = kBpp; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - row[i - kBpp]);
}

void FilterUp(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::uint8_t* out) {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - prev[i]);
}

void FilterAverage(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::uint8_t* out) {
  for (std::size_t i = 0; i < kBpp; ++i) out[i] = static_cast<std::uint8_t>(row[i] - (prev[i] >> 1));
  for (std::size_t i = kBpp; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(row[i] - ((row[i - kBpp] + prev[i]) >> 1));
}

void FilterPaeth(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::uint8_t* out) {
  // With a = c = 0 the Paeth predictor of the first pixel is the byte above.
  for (std::size_t i = 0; i < kBpp; ++i) out[i] = static_cast<std::uint8_t>(row[i] - prev[i]);
  for (std::size_t i = kBpp; i < n; ++i) {
    const int a = row[i - kBpp], b = prev[i], c = prev[i - kBpp];
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const int pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
    out[i] = static_cast<std::uint8_t>(row[i] - pred);
  }
}

using FilterFn = void (*)(const std::uint8_t*, const std::uint8_t*, std::size_t, std::uint8_t*);
constexpr FilterFn kFilters[5] = {FilterNone, FilterSub, FilterUp, FilterAverage, FilterPaeth};

std::uint64_t SignedSum(const std::uint8_t* p, std::size_t n) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(p[i])));
  return sum;
}

// Writes height rows of (filter byte + row) into `out`, top row first.
void FilterImage(int width, int height, const std::uint8_t* rgba, PngFilter filter, std::uint8_t* out) {
  const std::size_t row_bytes = static_cast<std::size_t>(width) * kBpp;
  const std::vector<std::uint8_t> zeros(row_bytes, 0);
  std::vector<std::uint8_t> trial;
  if (filter == PngFilter::Adaptive) trial.resize(row_bytes * 5);

  for (int file_row = 0; file_row < height; ++file_row) {
    const int source_row = height - 1 - file_row;
    const std::uint8_t* row = rgba + static_cast<std::size_t>(source_row) * row_bytes;
    const std::uint8_t* prev = file_row == 0 ? zeros.data() : row + row_bytes;
    std::uint8_t* dst = out + static_cast<std::size_t>(file_row) * (row_bytes + 1);

    if (filter != PngFilter::Adaptive) {
      dst[0] = static_cast<std::uint8_t>(filter);
      kFilters[static_cast<int>(filter)](row, prev, row_bytes, dst + 1);
      continue;
    }
    int best = 0;
    std::uint64_t best_sum = ~std::uint64_t{0};
    for (int f = 0; f < 5; ++f) {
      std::uint8_t* t = trial.data() + static_cast<std::size_t>(f) * row_bytes;
      kFilters[f](row, prev, row_bytes, t);
      const std::uint64_t sum = SignedSum(t, row_bytes);
      if (sum < best_sum) {
        best_sum = sum;
        best = f;
      }
    }
    dst[0] = static_cast<std::uint8_t>(best);
    std::memcpy(dst + 1, trial.data() + static_cast<std::size_t>(best) * row_bytes, row_bytes);
  }
}

// Appends one chunk header (length and type) at `p`; the caller writes the
// data after it and then FinishChunk.
std::uint8_t* BeginChunk(std::uint8_t* p, const char type[4], std::uint32_t length) {
  PutU32(p, length);
  std::memcpy(p + 4, type, 4);
  return p + 8;
}

// Writes the CRC of type and data; `chunk` points at the length field.
std::uint8_t* FinishChunk(std::uint8_t* chunk, std::uint32_t length) {
  const std::uint32_t crc = libdeflate_crc32(0, chunk + 4, 4 + static_cast<std::size_t>(length));
  std::uint8_t* end = chunk + 8 + length;
  PutU32(end, crc);
  return end + 4;
}

}  // namespace

std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> file) {
  // Signature (8), IHDR length and type (8), IHDR data (13), CRC (4).
  if (file.size() < 33) return std::nullopt;
  const std::uint8_t* p = file.data();
  if (std::memcmp(p, kSignature, 8) != 0) return std::nullopt;
  if (ReadU32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
  if (libdeflate_crc32(0, p + 12, 17) != ReadU32(p + 29)) return std::nullopt;
  const std::uint32_t w = ReadU32(p + 16), h = ReadU32(p + 20);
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
  auto fail = [](int code) {
    log::Warn(code == SPNG_EUSER_WIDTH || code == SPNG_EUSER_HEIGHT ? "png.too_large" : "png.invalid",
              std::string("PNG refused: ") + spng_strerror(code));
    return std::nullopt;
  };

  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  spng_set_image_limits(ctx.get(), kPngMaxSide, kPngMaxSide);
  spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCacheBytes);
  if (int r = spng_set_png_buffer(ctx.get(), file.data(), file.size())) return fail(r);

  spng_ihdr ihdr{};
  if (int r = spng_get_ihdr(ctx.get(), &ihdr)) return fail(r);
  if (!WithinLimits(ihdr.width, ihdr.height)) {
    log::Warn("png.too_large", "PNG refused: " + SizeText(ihdr.width, ihdr.height) + " is over the limit");
    return std::nullopt;
  }

  std::size_t bytes = 0;
  if (int r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes)) return fail(r);
  PixelImage image;
  image.width = static_cast<int>(ihdr.width);
  image.height = static_cast<int>(ihdr.height);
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
  if (file.size() < sizeof kIend || !std::equal(std::begin(kIend), std::end(kIend), file.end() - sizeof kIend)) {
    log::Warn("png.invalid", "PNG refused: the file does not end with a whole IEND chunk");
    return std::nullopt;
  }

  FlipRows(image.rgba.data(), static_cast<std::size_t>(image.width) * 4, static_cast<std::size_t>(image.height));
  return image;
}

namespace {

// Calls `fn(type, data)` for each chunk after IHDR up to the pixels, CRCs
// checked, until it returns true; false when the chunks are broken or none matched.
template <class Fn>
bool ScanChunksBeforePixels(std::span<const std::uint8_t> file, Fn&& fn) {
  if (!ReadPngSize(file)) return false;
  std::size_t at = 33;
  while (at + 12 <= file.size()) {
    const std::uint32_t length = ReadU32(file.data() + at);
    if (length > kMaxChunkBytes || at + 12 + length > file.size()) return false;
    const std::uint8_t* type = file.data() + at + 4;
    const std::uint8_t* data = type + 4;
    if (libdeflate_crc32(0, type, 4 + static_cast<std::size_t>(length)) != ReadU32(data + length)) return false;
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return false;
    if (fn(std::string_view(reinterpret_cast<const char*>(type), 4), std::span<const std::uint8_t>(data, length)))
      return true;
    at += 12 + static_cast<std::size_t>(length);
  }
  return false;
}

bool IsPrivateAncillary(const std::string& type) {
  if (type.size() != 4) return false;
  for (char c : type)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return std::islower(static_cast<unsigned char>(type[0])) && std::islower(static_cast<unsigned char>(type[1])) &&
         std::isupper(static_cast<unsigned char>(type[2]));
}

}  // namespace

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
    found.emplace(data.begin(), data.end());
    return true;
  });
  return found;
}

std::optional<std::vector<std::uint8_t>> EncodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                                   PngEncodeOptions options) {
  if (!WithinLimits(width, height) ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    log::Warn("png.encode_invalid", "PNG not written: " + SizeText(width, height) + " with " +
                                        std::to_string(rgba.size()) + " bytes of pixels");
    return std::nullopt;
  }
  const int level = options.level == 0 ? kPngDefaultLevel : std::clamp(options.level, 0, 12);
  const auto filter = static_cast<int>(options.filter) <= 5 ? options.filter : PngFilter::None;

  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> filtered((row_bytes + 1) * static_cast<std::size_t>(height));
  FilterImage(width, height, rgba.data(), filter, filtered.data());

  std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(level));
  if (!compressor) {
    log::Warn("png.encode_invalid", "PNG not written: out of memory for the compressor");
    return std::nullopt;
  }
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filtered.size());
  std::size_t textBytes = 0;
  for (const auto& [keyword, value] : options.text) {
    if (keyword.empty() || keyword.size() > 79 || keyword.find('\0') != std::string::npos ||
        value.find('\0') != std::string::npos || value.size() > kMaxChunkBytes) {
      log::Warn("png.encode_invalid", "PNG not written: a text chunk needs a keyword of 1 to 79 characters");
      return std::nullopt;
    }
    textBytes += 12 + keyword.size() + 1 + value.size();
  }
  for (const auto& [type, data] : options.chunks) {
    if (!IsPrivateAncillary(type) || data.size() > kMaxChunkBytes) {
      log::Warn("png.encode_invalid", "PNG not written: \"" + type + "\" is not a private ancillary chunk within the limit");
      return std::nullopt;
    }
    textBytes += 12 + data.size();
  }

  // Signature, IHDR (25), text chunks, IDAT header (8), data, IDAT CRC (4), IEND (12).
  std::vector<std::uint8_t> png(8 + 25 + textBytes + 8 + bound + 4 + 12);
  std::uint8_t* p = png.data();
  std::memcpy(p, kSignature, 8);
  p += 8;

  std::uint8_t* ihdr = p;
  std::uint8_t* d = BeginChunk(ihdr, "IHDR", 13);
  PutU32(d, static_cast<std::uint32_t>(width));
  PutU32(d + 4, static_cast<std::uint32_t>(height));
  d[8] = 8;   // bit depth
  d[9] = 6;   // colour type: RGBA
  d[10] = 0;  // deflate
  d[11] = 0;  // adaptive filtering
  d[12] = 0;  // not interlaced
  p = FinishChunk(ihdr, 13);

  for (const auto& [keyword, value] : options.text) {
    const auto length = static_cast<std::uint32_t>(keyword.size() + 1 + value.size());
    std::uint8_t* chunk = p;
    std::uint8_t* t = BeginChunk(chunk, "tEXt", length);
    std::memcpy(t, keyword.data(), keyword.size());
    t[keyword.size()] = 0;
    std::memcpy(t + keyword.size() + 1, value.data(), value.size());
    p = FinishChunk(chunk, length);
  }
  for (const auto& [type, data] : options.chunks) {
    const auto length = static_cast<std::uint32_t>(data.size());
    std::uint8_t* chunk = p;
    std::uint8_t* t = BeginChunk(chunk, type.c_str(), length);
    if (length) std::memcpy(t, data.data(), length);
    p = FinishChunk(chunk, length);
  }

  std::uint8_t* idat = p;
  std::uint8_t* data = BeginChunk(idat, "IDAT", 0);
  const std::size_t packed =
      libdeflate_zlib_compress(compressor.get(), filtered.data(), filtered.size(), data, bound);
  if (packed == 0 || packed > 0x7FFFFFFFu) {
    log::Warn("png.encode_invalid", "PNG not written: the compressed pixels do not fit one chunk");
    return std::nullopt;
  }
  PutU32(idat, static_cast<std::uint32_t>(packed));
  p = FinishChunk(idat, static_cast<std::uint32_t>(packed));

  p = FinishChunk(BeginChunk(p, "IEND", 0) - 8, 0);
  png.resize(static_cast<std::size_t>(p - png.data()));
  return png;
}

}  // namespace platform
