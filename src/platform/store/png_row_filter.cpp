/*
 * Turns one RGBA row into its PNG form, the filter byte and then the predicted differences. A
 * fixed filter goes straight from the kFilters table to the output, while Adaptive runs all five
 * into scratch rows, scores each with SignedSum and copies the winner. The scratch buffer belongs
 * to the object and is overwritten by each Adaptive call, so threads must not share one
 * PngRowFilter.
 */
#include "platform/store/png_row_filter.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The loops take no branch that depends on earlier output, so the compiler
// can vectorise them.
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

// The sum of left and above is taken as int, so it keeps its ninth bit: 200 and 100 give 150. A
// row byte of 10 then stores 10 - 150 = -140, which wraps to 116.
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
    // Ties go to a, then b, then c; a decoder breaks them in the same order, so changing it would
    // corrupt pixels. With a = 50, b = 60, c = 55 the distances are 5, 5 and 0, and c is chosen.
    const int pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
    out[i] = static_cast<std::uint8_t>(row[i] - pred);
  }
}

using FilterFn = void (*)(const std::uint8_t*, const std::uint8_t*, std::size_t, std::uint8_t*);
// The index is also the filter byte written to the file, so the order must not change.
constexpr FilterFn kFilters[5] = {FilterNone, FilterSub, FilterUp, FilterAverage, FilterPaeth};

// Bytes count by their distance from zero modulo 256: 1, 255 and 128 add 1 + 1 + 128 = 130.
std::uint64_t SignedSum(const std::uint8_t* p, std::size_t n) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(p[i])));
  return sum;
}

}  // namespace

PngRowFilter::PngRowFilter(PngFilter filter, std::size_t row_bytes)
    : filter_(static_cast<int>(filter) <= 5 ? filter : PngFilter::None), n_(row_bytes) {
  if (filter_ == PngFilter::Adaptive) scratch_.resize(row_bytes * 5);
}

void PngRowFilter::Filter(const std::uint8_t* row, const std::uint8_t* prev, std::uint8_t* out) {
  if (filter_ != PngFilter::Adaptive) {
    out[0] = static_cast<std::uint8_t>(filter_);
    kFilters[static_cast<int>(filter_)](row, prev, n_, out + 1);
    return;
  }
  int best = 0;
  std::uint64_t best_sum = ~std::uint64_t{0};
  for (int f = 0; f < 5; ++f) {
    std::uint8_t* t = scratch_.data() + static_cast<std::size_t>(f) * n_;
    kFilters[f](row, prev, n_, t);
    const std::uint64_t sum = SignedSum(t, n_);
    // Strictly less, so on a tie the lower filter number stays.
    if (sum < best_sum) {
      best_sum = sum;
      best = f;
    }
  }
  out[0] = static_cast<std::uint8_t>(best);
  std::memcpy(out + 1, scratch_.data() + static_cast<std::size_t>(best) * n_, n_);
}

}  // namespace platform
