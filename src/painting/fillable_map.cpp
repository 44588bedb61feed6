/*
 * Reduces an RGBA picture to one bit a pixel, so that region fills can test 64 columns at a time.
 * The float threshold first becomes an integer limit, which the constructor, the single-pixel test
 * and both row scanners share, so they agree on every pixel. Whole words go through SSE2 where
 * available, and the scalar scanner takes the rest of each row.
 */
#include "painting/fillable_map.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tintora {
namespace {

// Bit i of the result is set when pixel i of the n (at most 64) pixels at
// `p` has a red, green or blue value of at least `limit` (1..255).
std::uint64_t FillableBitsScalar(const std::uint8_t* p, int n, int limit) {
  std::uint64_t bits = 0;
  for (int i = 0; i < n; ++i, p += 4) {
    if (p[0] >= limit || p[1] >= limit || p[2] >= limit) bits |= std::uint64_t{1} << i;
  }
  return bits;
}

#if defined(__SSE2__)
// The same for exactly 64 pixels, four at a time.
std::uint64_t FillableBits64(const std::uint8_t* p, __m128i limit, __m128i rgb) {
  const __m128i zero = _mm_setzero_si128();
  std::uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    // SSE2 has no unsigned byte >=, so the maximum is compared with v: at limit 31, 200 stays 200
    // and passes, while 12 becomes 31 and fails.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    // 0xFF in each byte that is >= limit, alpha bytes dropped.
    const __m128i at_least = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, limit), v), rgb);
    const __m128i dark = _mm_cmpeq_epi32(at_least, zero);
    // Inverting also sets the upper bits, so the mask keeps just the four pixel bits.
    const unsigned four = ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(dark))) & 0xFu;
    bits |= std::uint64_t{four} << (4 * i);
  }
  return bits;
}
#endif

}  // namespace

int DarkChannelLimit(float tolerance) {
  // A threshold of 30.5 gives 31: channel 30 is dark, 31 is not.
  int limit = 0;
  while (limit < 256 && static_cast<float>(limit) < tolerance) ++limit;
  return limit;
}

bool IsFillablePixel(const std::uint8_t* rgba, float tolerance) {
  const int limit = DarkChannelLimit(tolerance);
  return rgba[0] >= limit || rgba[1] >= limit || rgba[2] >= limit;
}

FillableMap::FillableMap(std::span<const std::uint8_t> rgba, TextureDimensions dims, float tolerance) {
  if (dims.w < 1 || dims.h < 1 || dims.w > kMaxTextureSide || dims.h > kMaxTextureSide ||
      rgba.size() != static_cast<std::size_t>(dims.PixelCount()) * 4) {
    // dims_ stays zero here, so Empty() holds.
    return;
  }
  dims_ = dims;
  words_per_row_ = (dims.w + 63) / 64;
  bits_.assign(static_cast<std::size_t>(words_per_row_) * dims.h, 0);
  column0_.assign(static_cast<std::size_t>(dims.h), 0);

  const int limit = DarkChannelLimit(tolerance);
  // This must come before the SSE2 setup, since 256 would wrap to 0 in a byte and make every pixel
  // fillable.
  if (limit == 256) return;  // every pixel is dark
  const int full_words = dims.w / 64;
  const int tail = dims.w % 64;
  // A width of 70 gives two words, one full, a tail of 6 and mask 0x3F.
  const std::uint64_t tail_mask = tail ? (std::uint64_t{1} << tail) - 1 : 0;
#if defined(__SSE2__)
  const __m128i limit_v = _mm_set1_epi8(static_cast<char>(limit));
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
#endif
  for (int y = 0; y < dims.h; ++y) {
    const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(y) * dims.w * 4;
    std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * words_per_row_;
    if (limit == 0) {
      for (int k = 0; k < full_words; ++k) row[k] = ~std::uint64_t{0};
      if (tail) row[full_words] = tail_mask;
    } else {
      for (int k = 0; k < full_words; ++k) {
#if defined(__SSE2__)
        row[k] = FillableBits64(src + 256 * k, limit_v, rgb);
#else
        row[k] = FillableBitsScalar(src + 256 * k, 64, limit);
#endif
      }
      if (tail) row[full_words] = FillableBitsScalar(src + 256 * full_words, tail, limit);
    }
    // Column 0 has to be saved before its bit is cleared.
    column0_[static_cast<std::size_t>(y)] = row[0] & 1u;
    row[0] &= ~std::uint64_t{1};
  }
}

}  // namespace tintora
