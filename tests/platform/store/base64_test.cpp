/*
 * Checks the Base64 encoder and decoder against each other and against fixed texts, so that an
 * error made the same way in both cannot hide. Round trips cover short lengths, byte patterns and
 * one large buffer. The refusal cases hold the decoder to a single spelling for each byte
 * sequence: full quanta, padding only at the end, no white space and no stray bits.
 */
#include "platform/store/base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using platform::Base64Decode;
using platform::Base64Encode;

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

struct Vector {
  const char* plain;
  const char* encoded;
};

// The test vectors of RFC 4648, section 10.
constexpr Vector kRfcVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, RfcVectorsBothWays) {
  for (const auto& v : kRfcVectors) {
    SCOPED_TRACE(v.plain);
    EXPECT_EQ(Base64Encode(Bytes(v.plain)), v.encoded);
    const auto decoded = Base64Decode(v.encoded);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, Bytes(v.plain));
  }
}

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
  // All 256 values at every position of a quantum, and lengths around the
  // encoder's 6-byte fast path and its tail.
  std::vector<std::uint8_t> all(256 * 3);
  // Seven is odd, so each run of 256 indexes takes every byte value once; i / 256 adds 0, 1 or 2,
  // so the three runs differ.
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  const std::string all_text = Base64Encode(all);
  // 768 bytes are 256 whole groups of three, which makes 1024 characters and no padding.
  EXPECT_EQ(all_text.size(), platform::Base64EncodedSize(all.size()));
  EXPECT_EQ(all_text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  EXPECT_EQ(Base64Decode(all_text), all);

  // A fixed seed gives the same bytes on each run, so a failing length can be repeated.
  std::mt19937 rng(7);
  for (std::size_t n = 0; n <= 40; ++n) {
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    const std::string text = Base64Encode(bytes);
    ASSERT_EQ(text.size() % 4, 0u) << n;
    EXPECT_EQ(Base64Decode(text), bytes) << n;
  }
}

TEST(Base64, KnownBinaryText) {
  // The high bits and the two last alphabet characters, "+" and "/".
  EXPECT_EQ(Base64Encode(std::vector<std::uint8_t>{0xFB, 0xFF, 0xBF}), "+/+/");
  // 00 10 83 splits into the six-bit values 0, 1, 2, 3 and 10 51 87 into 4 to 7, so the text reads
  // off the alphabet in order.
  EXPECT_EQ(Base64Encode(std::vector<std::uint8_t>{0x00, 0x10, 0x83, 0x10, 0x51, 0x87}), "ABCDEFGH");
  EXPECT_EQ(Base64Decode("+/+/"), (std::vector<std::uint8_t>{0xFB, 0xFF, 0xBF}));
}

TEST(Base64, RefusesAnythingTheEncoderWouldNotWrite) {
  struct Case {
    const char* why;
    std::string text;
  };
  // The last two cases are well formed except for leftover bits. "Zg==" is the byte "f"; "h"
  // differs from "g" only in the lowest of the four bits that no byte uses, so "Zh==" would be a
  // second spelling. "Zm9=" does the same to "Zm8=". The NUL case gives its length, as the string
  // would otherwise end at the NUL.
  const Case cases[] = {
      {"length 1", "Z"},
      {"length 2, padding left out", "Zg"},
      {"length 3, padding left out", "Zm8"},
      {"length 5", "Zm9vY"},
      {"line break at the end", "Zm9v\n"},
      {"line break inside", "Zm9v\nYmFy"},
      {"CR LF inside", "Zm9v\r\nYmFy"},
      {"space inside", "Zm9v YmFy"},
      {"leading space", " Zm9vYmE"},
      {"tab", "Zm9v\tYmE"},
      {"URL-safe minus", "Zm9-"},
      {"URL-safe underscore", "Zm9_"},
      {"other punctuation", "Zm9.Zm9v"},
      {"NUL byte", std::string("Zm\0v", 4)},
      {"byte over 127", "Zm9\xC3"},
      {"padding in the middle", "Zg==Zm9v"},
      {"padding in third place only", "Zm=v"},
      {"three padding characters", "Z==="},
      {"padding only", "===="},
      {"padding then data in last quantum", "Zm9v=m9v"},
      {"non-zero trailing bits after one byte", "Zh=="},
      {"non-zero trailing bits after two bytes", "Zm9="},
  };
  for (const auto& c : cases) EXPECT_FALSE(Base64Decode(c.text).has_value()) << c.why << ": " << c.text;
}

TEST(Base64, LargeBufferRoundTrips) {
  // The size of a real artwork record, so the fast paths run many times.
  std::vector<std::uint8_t> bytes(1'700'001);
  std::mt19937 rng(11);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  // The length divides by three but is odd, so the text has 2,266,668 characters without padding,
  // and 6-byte steps leave three bytes for the tail.
  const std::string text = Base64Encode(bytes);
  EXPECT_EQ(Base64Decode(text), bytes);

  // One bad character far from either end is still found.
  std::string damaged = text;
  // "*" is outside the alphabet, so no position could accept it.
  damaged[damaged.size() / 2] = '*';
  EXPECT_FALSE(Base64Decode(damaged).has_value());
}

}  // namespace
