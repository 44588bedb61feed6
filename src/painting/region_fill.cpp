#include "painting/region_fill.h"

#include <bit>
#include <cstring>

#include "painting/texel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tintora {
namespace {

constexpr std::uint64_t kAll = ~std::uint64_t{0};

// Bits 0..b of a word.
constexpr std::uint64_t BitsUpTo(int b) { return b == 63 ? kAll : (std::uint64_t{2} << b) - 1; }

// Pixels not yet in the region that may join it.
inline std::uint64_t Open(const std::uint64_t* fillable, const std::uint64_t* visited, int k) {
  return fillable[k] & ~visited[k];
}

// The leftmost column of the open run through column c.
int RunStart(const std::uint64_t* f, const std::uint64_t* v, int c) {
  int k = c >> 6;
  std::uint64_t closed = ~Open(f, v, k) & BitsUpTo(c & 63);
  while (closed == 0) {
    if (--k < 0) return 0;
    closed = ~Open(f, v, k);
  }
  return k * 64 + 64 - std::countl_zero(closed);
}

// The rightmost column of the open run through column c.
int RunEnd(const std::uint64_t* f, const std::uint64_t* v, int c, int words, int width) {
  int k = c >> 6;
  std::uint64_t closed = ~Open(f, v, k) & (kAll << (c & 63));
  while (closed == 0) {
    if (++k == words) return width - 1;
    closed = ~Open(f, v, k);
  }
  return k * 64 + std::countr_zero(closed) - 1;
}

void SetBits(std::uint64_t* v, int l, int r) {
  const int kl = l >> 6;
  const int kr = r >> 6;
  const std::uint64_t ml = kAll << (l & 63);
  const std::uint64_t mr = BitsUpTo(r & 63);
  if (kl == kr) {
    v[kl] |= ml & mr;
    return;
  }
  v[kl] |= ml;
  for (int k = kl + 1; k < kr; ++k) v[k] = kAll;
  v[kr] |= mr;
}

// Writes n (1..64) mask bytes from the bits of one word.
inline void ExpandWord(std::uint8_t* dst, std::uint64_t bits, int n) {
  if (bits == 0) {
    std::memset(dst, 0, static_cast<std::size_t>(n));
    return;
  }
  if (bits == kAll) {
    std::memset(dst, 0xFF, 64);
    return;
  }
#if defined(__SSE2__)
  if (n == 64) {
    // Sixteen bits at a time: each byte of a half takes the bit of its place.
    const __m128i select = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
    constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
    for (int q = 0; q < 4; ++q) {
      const std::uint64_t lo = (bits >> (16 * q)) & 0xFF, hi = (bits >> (16 * q + 8)) & 0xFF;
      const __m128i spread = _mm_set_epi64x(static_cast<long long>(hi * kEveryByte), static_cast<long long>(lo * kEveryByte));
      const __m128i px = _mm_cmpeq_epi8(_mm_and_si128(spread, select), select);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * q), px);
    }
    return;
  }
#endif
  for (int i = 0; i < n; ++i) dst[i] = ((bits >> i) & 1u) ? 0xFF : 0;
}

}  // namespace

void RegionFill::Prepare(TextureDimensions dims) {
  if (dims == dims_) return;
  dims_ = dims;
  words_per_row_ = (dims.w + 63) / 64;
  visited_.assign(static_cast<std::size_t>(words_per_row_) * static_cast<std::size_t>(dims.h), 0);
  mask_.assign(static_cast<std::size_t>(dims.PixelCount()), 0);
  box_ = {};
  changed_ = dims.w > 0 ? PixelBox{0, 0, dims.w - 1, dims.h - 1} : PixelBox{};
}

PixelBox RegionFill::FillMask(const FillableMap& map, platform::Vec2 from) {
  const auto pixel = PixelUnder(from, map.Dimensions());
  return pixel ? Fill(map, pixel->x, pixel->y) : Fill(map, -1, -1);
}

PixelBox RegionFill::Fill(const FillableMap& map, int x, int y) {
  const TextureDimensions dims = map.Dimensions();
  const bool resized = dims != dims_;
  Prepare(dims);
  const PixelBox previous = box_;
  box_ = {};
  stack_.clear();

  if (!map.Empty() && x >= 0 && y >= 0 && x < dims.w && y < dims.h) {
    if (x == 0) {
      // Runs never step left into column 0, so only the vertical run of
      // column-0 pixels through the touch joins, each reaching rightward.
      if (map.Column0Fillable(y)) {
        int lo = y, hi = y;
        while (lo > 0 && map.Column0Fillable(lo - 1)) --lo;
        while (hi < dims.h - 1 && map.Column0Fillable(hi + 1)) ++hi;
        box_ = {0, lo, 0, hi};
        for (int row = lo; row <= hi; ++row) visited_[static_cast<std::size_t>(row) * words_per_row_] |= 1u;
        if (dims.w > 1) {
          for (int row = lo; row <= hi; ++row) Seed(map, row, 1);
        }
      }
    } else if (map.Fillable(x, y)) {
      Seed(map, y, x);
    }
    Drain(map);
  }

  const PixelBox rewrite = Union(previous, box_);
  WriteMask(rewrite);
  changed_ = resized && dims.w > 0 ? PixelBox{0, 0, dims.w - 1, dims.h - 1} : rewrite;
  return box_;
}

void RegionFill::Seed(const FillableMap& map, int y, int x) {
  const std::uint64_t* f = map.Row(y);
  std::uint64_t* v = visited_.data() + static_cast<std::size_t>(y) * words_per_row_;
  if (!((Open(f, v, x >> 6) >> (x & 63)) & 1u)) return;
  const int l = RunStart(f, v, x);
  const int r = RunEnd(f, v, x, words_per_row_, dims_.w);
  SetBits(v, l, r);
  stack_.push_back({y, l, r, 0, -1, 0});
  box_ = Union(box_, PixelBox{l, y, r, y});
}

// Takes runs off the stack until none is left. Toward the row a run came
// from, only the columns beyond its parent run can hold anything new. Away
// from it, a run that continues unchanged on the next row (a corridor) is
// followed in place, without a trip through the stack.
void RegionFill::Drain(const FillableMap& map) {
  const int h = dims_.h;
  while (!stack_.empty()) {
    Span s = stack_.back();
    stack_.pop_back();
    if (s.dir == 0) {
      if (s.y > 0) ScanRow(map, s.y - 1, s.x0, s.x1, s, -1);
      if (s.y < h - 1) ScanRow(map, s.y + 1, s.x0, s.x1, s, 1);
      continue;
    }
    const int back = s.y - s.dir;
    if (back >= 0 && back < h) {
      if (s.x0 < s.px0) ScanRow(map, back, s.x0, s.px0 - 1, s, -s.dir);
      if (s.x1 > s.px1) ScanRow(map, back, s.px1 + 1, s.x1, s, -s.dir);
    }
    // Rows walked through hold the same run as the one before them, so they
    // have nothing beyond their parent to look at on the way back; the row
    // after the last of them gets the full scan, its parent run being the
    // same columns as s.
    const int next = Walk(map, s) + s.dir;
    if (next >= 0 && next < h) ScanRow(map, next, s.x0, s.x1, s, s.dir);
  }
}

// Follows run s away from its parent through every following row that holds
// exactly the same open run (within one word) with nothing open on either
// side of it, adding those rows; returns the last row added, s.y when none.
int RegionFill::Walk(const FillableMap& map, const Span& s) {
  const int k = s.x0 >> 6;
  if (k != s.x1 >> 6) return s.y;
  const std::uint64_t run = (kAll << (s.x0 & 63)) & BitsUpTo(s.x1 & 63);
  const std::uint64_t wide = run | (run << 1) | (run >> 1);
  const bool left_across = (s.x0 & 63) == 0 && s.x0 > 0;
  const bool right_across = (s.x1 & 63) == 63 && s.x1 + 1 < dims_.w;
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(s.dir) * words_per_row_;
  const std::uint64_t* f = map.Row(s.y) + k;
  std::uint64_t* v = visited_.data() + static_cast<std::size_t>(s.y) * words_per_row_ + k;
  int y = s.y;
  for (;;) {
    const int ny = y + s.dir;
    if (ny < 0 || ny >= dims_.h) break;
    f += step;
    v += step;
    if (((*f & ~*v) & wide) != run) break;
    if (left_across && ((f[-1] & ~v[-1]) >> 63)) break;
    if (right_across && ((f[1] & ~v[1]) & 1u)) break;
    *v |= run;
    y = ny;
  }
  box_.min_y = std::min(box_.min_y, y);
  box_.max_y = std::max(box_.max_y, y);
  return y;
}

// Adds every open run of row y that touches columns x0..x1, each with
// `parent` as the run it came from. The region's box is not empty here: a
// run was seeded before any row is scanned.
void RegionFill::ScanRow(const FillableMap& map, int y, int x0, int x1, const Span& parent, int dir) {
  const std::uint64_t* f = map.Row(y);
  std::uint64_t* v = visited_.data() + static_cast<std::size_t>(y) * words_per_row_;
  const int last_word = x1 >> 6;
  PixelBox box = box_;
  int pos = x0;
  while (pos <= x1) {
    int k = pos >> 6;
    std::uint64_t open = Open(f, v, k) & (kAll << (pos & 63));
    while (open == 0 && ++k <= last_word) open = Open(f, v, k);
    if (open == 0) break;
    const int c = k * 64 + std::countr_zero(open);
    if (c > x1) break;
    // Only a run at x0 can reach further left: for a later run the scan has
    // already found the column before it closed.
    const int l = c == x0 ? RunStart(f, v, c) : c;
    const int r = RunEnd(f, v, c, words_per_row_, dims_.w);
    SetBits(v, l, r);
    stack_.push_back({y, l, r, parent.x0, parent.x1, dir});
    box.min_x = std::min(box.min_x, l);
    box.max_x = std::max(box.max_x, r);
    box.min_y = std::min(box.min_y, y);
    box.max_y = std::max(box.max_y, y);
    pos = r + 2;
  }
  box_ = box;
}

// Rewrites the mask inside `rewrite` from the visited bits, clearing the bits
// on the way so that they are all zero for the next fill.
void RegionFill::WriteMask(PixelBox rewrite) {
  if (rewrite.Empty()) return;
  const int k0 = rewrite.min_x >> 6;
  const int k1 = rewrite.max_x >> 6;
  for (int y = rewrite.min_y; y <= rewrite.max_y; ++y) {
    std::uint64_t* v = visited_.data() + static_cast<std::size_t>(y) * words_per_row_;
    std::uint8_t* row = mask_.data() + static_cast<std::size_t>(y) * dims_.w;
    for (int k = k0; k <= k1; ++k) {
      const int n = std::min(64, dims_.w - k * 64);
      ExpandWord(row + static_cast<std::size_t>(k) * 64, v[k], n);
      v[k] = 0;
    }
  }
}

}  // namespace tintora
