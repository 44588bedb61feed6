// Packed bytes: what DeflateBytes packs comes back whole, and a packed
// length that lies is refused before a buffer of that size exists.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "allocation_probe.h"
#include "platform/store/deflate_bytes.h"

namespace {

using platform::DeflateBytes;
using platform::InflateBytes;

std::vector<std::uint8_t> Varied(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
  return v;
}

void SetClaim(std::vector<std::uint8_t>& packed, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) packed[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (24 - 8 * i));
}

TEST(DeflateBytes, WhatIsPackedComesBackWholeUpToTheCallersLimit) {
  // All zeros pack at close to deflate's best ratio, which the length check must still allow.
  for (const std::vector<std::uint8_t>& bytes :
       {std::vector<std::uint8_t>{}, Varied(1), Varied(100000), std::vector<std::uint8_t>(16u << 20, 0)}) {
    SCOPED_TRACE(bytes.size());
    const std::vector<std::uint8_t> packed = DeflateBytes(bytes);
    EXPECT_EQ(platform::InflatedSize(packed), bytes.size());
    EXPECT_EQ(InflateBytes(packed, bytes.size()), bytes);
    if (!bytes.empty()) EXPECT_FALSE(InflateBytes(packed, bytes.size() - 1)) << "one byte past the limit";
  }
}

TEST(DeflateBytes, ALyingLengthIsRefusedWithoutItsBuffer) {
  const std::vector<std::uint8_t> good = DeflateBytes(Varied(1000));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> packed;
  };
  std::vector<std::uint8_t> claims4GB = good, claimsMore = good, claimsLess = good, cut = good;
  SetClaim(claims4GB, 0xFFFFFFFFu);
  SetClaim(claimsMore, 1001);
  SetClaim(claimsLess, 999);
  cut.resize(cut.size() - 3);
  // 60 MB claimed by a few hundred bytes: more than deflate can pack into them.
  std::vector<std::uint8_t> claims60MB = good;
  SetClaim(claims60MB, 60u << 20);
  const Case cases[] = {
      {"shorter than its length", {0, 0, 1}},
      {"4 GB claimed", claims4GB},
      {"60 MB claimed by a few hundred bytes", claims60MB},
      {"a byte more than packed", claimsMore},
      {"a byte less than packed", claimsLess},
      {"the stream cut short", cut},
      {"not a deflate stream", {0, 0, 0, 40, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store_test::AllocationProbe probe;
    EXPECT_FALSE(InflateBytes(c.packed, 64u << 20));
    EXPECT_LT(probe.largest(), 1u << 20) << "no buffer of the claimed size";
  }
}

}  // namespace
