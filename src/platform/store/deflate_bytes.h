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
// std::nullopt when the data is not what DeflateBytes wrote or would
// unpack to more than `maxBytes`.
std::optional<std::vector<std::uint8_t>> InflateBytes(std::span<const std::uint8_t> packed, std::size_t maxBytes);

}  // namespace platform
