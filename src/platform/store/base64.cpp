#include "platform/store/base64.h"

#include <array>
#include <bit>
#include <cstring>

namespace platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Encoding reads 12 bits at a time and writes the two characters for them
// with one table load: 4096 entries of two characters (8 KB, stays in L1).
using CharPair = std::array<char, 2>;

constexpr std::array<CharPair, 4096> MakePairTable() {
  std::array<CharPair, 4096> t{};
  for (int i = 0; i < 4096; ++i) t[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
  return t;
}

constexpr auto kPairs = MakePairTable();

// Decoding looks each of the four characters of a quantum up in its own
// table, where the six bits already sit at their place in the 24-bit group,
// so one quantum is four loads and three ORs. Characters outside the
// alphabet map to a value with the top byte set; the decoder ORs every
// looked-up value into one word and checks it once at the end.
constexpr std::uint32_t kBad = 0xFF000000u;

constexpr std::array<std::uint32_t, 256> MakeDecodeTable(int shift) {
  std::array<std::uint32_t, 256> t{};
  for (auto& v : t) v = kBad;
  for (std::uint32_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i << shift;
  return t;
}

constexpr auto kDec0 = MakeDecodeTable(18);
constexpr auto kDec1 = MakeDecodeTable(12);
constexpr auto kDec2 = MakeDecodeTable(6);
constexpr auto kDec3 = MakeDecodeTable(0);

inline std::uint64_t LoadBigEndian64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

inline void PutPair(char* out, std::uint32_t twelve_bits) { std::memcpy(out, kPairs[twelve_bits].data(), 2); }

inline std::uint32_t Quantum(const unsigned char* s) {
  return kDec0[s[0]] | kDec1[s[1]] | kDec2[s[2]] | kDec3[s[3]];
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string text(Base64EncodedSize(bytes.size()), '\0');
  const std::uint8_t* in = bytes.data();
  std::size_t left = bytes.size();
  char* out = text.data();

  // Six input bytes a step through one 64-bit load; the load reads two bytes
  // past the six, so this runs while at least eight are left.
  while (left >= 8) {
    const std::uint64_t v = LoadBigEndian64(in);
    PutPair(out + 0, static_cast<std::uint32_t>(v >> 52) & 0xFFF);
    PutPair(out + 2, static_cast<std::uint32_t>(v >> 40) & 0xFFF);
    PutPair(out + 4, static_cast<std::uint32_t>(v >> 28) & 0xFFF);
    PutPair(out + 6, static_cast<std::uint32_t>(v >> 16) & 0xFFF);
    in += 6;
    left -= 6;
    out += 8;
  }
  while (left >= 3) {
    const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    PutPair(out, v >> 12);
    PutPair(out + 2, v & 0xFFF);
    in += 3;
    left -= 3;
    out += 4;
  }
  if (left == 1) {
    const std::uint32_t v = std::uint32_t{in[0]} << 16;
    PutPair(out, v >> 12);
    out[2] = '=';
    out[3] = '=';
  } else if (left == 2) {
    const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8);
    PutPair(out, v >> 12);
    out[2] = kAlphabet[(v >> 6) & 63];
    out[3] = '=';
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  const std::size_t n = text.size();
  if (n % 4 != 0) return std::nullopt;
  if (n == 0) return std::vector<std::uint8_t>{};

  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t padding = s[n - 1] != '=' ? 0 : (s[n - 2] == '=' ? 2 : 1);
  const std::size_t full = n / 4 - (padding ? 1 : 0);  // quanta without "="
  std::vector<std::uint8_t> bytes(n / 4 * 3 - padding);
  std::uint8_t* out = bytes.data();

  std::uint32_t seen = 0;
  for (std::size_t q = 0; q < full; ++q, s += 4, out += 3) {
    const std::uint32_t v = Quantum(s);
    seen |= v;
    out[0] = static_cast<std::uint8_t>(v >> 16);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out[2] = static_cast<std::uint8_t>(v);
  }
  if (padding == 2) {
    // "xy==": one byte; the low four bits of y must be zero.
    const std::uint32_t v = kDec0[s[0]] | kDec1[s[1]];
    seen |= v | ((v & 0xFFFF) ? kBad : 0);
    out[0] = static_cast<std::uint8_t>(v >> 16);
  } else if (padding == 1) {
    // "xyz=": two bytes; the low two bits of z must be zero.
    const std::uint32_t v = kDec0[s[0]] | kDec1[s[1]] | kDec2[s[2]];
    seen |= v | ((v & 0xFF) ? kBad : 0);
    out[0] = static_cast<std::uint8_t>(v >> 16);
    out[1] = static_cast<std::uint8_t>(v >> 8);
  }
  if (seen & kBad) return std::nullopt;
  return bytes;
}

}  // namespace platform
