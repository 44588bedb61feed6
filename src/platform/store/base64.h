// Base64 text for binary records kept in the preference store: the standard
// alphabet (A-Z a-z 0-9 + /), completed with "=" to a multiple of four
// characters, no line breaks.
//
// The decoder is strict, because its input is stored data that may have been
// damaged or edited: it accepts exactly the text the encoder writes and
// nothing else. Whitespace, line breaks, the URL-safe characters "-" and "_",
// a length that is not a multiple of four, "=" anywhere but at the end, and
// a last character whose unused low bits are not zero ("Zh==" for "f") are
// all refused. Each byte string therefore has exactly one accepted text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Length of the Base64 text of `byte_count` bytes.
constexpr std::size_t Base64EncodedSize(std::size_t byte_count) { return (byte_count + 2) / 3 * 4; }

// Encodes bytes as padded Base64 text.
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Decodes padded Base64 text; std::nullopt when the text is not exactly what
// Base64Encode would write for some byte string. "" decodes to no bytes.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace platform
