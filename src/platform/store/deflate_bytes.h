// Bytes packed small with deflate, for data the app keeps beside its
// pictures (the strokes of a timelapse): the packed form starts with the
// unpacked length (four bytes, big-endian) so that unpacking knows its size
// up front and can refuse anything larger than the caller allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

std::vector<std::uint8_t> DeflateBytes(std::span<const std::uint8_t> bytes);
// The unpacked length that packed data claims (its first four bytes);
// std::nullopt when it is shorter than that.
std::optional<std::size_t> InflatedSize(std::span<const std::uint8_t> packed);
// std::nullopt when the data is not what DeflateBytes wrote, would unpack
// to more than `maxBytes`, or claims more than deflate can pack into its
// size (about 1032 bytes for each packed byte), so that a short lie never
// costs a large buffer.
std::optional<std::vector<std::uint8_t>> InflateBytes(std::span<const std::uint8_t> packed, std::size_t maxBytes);

}  // namespace platform
