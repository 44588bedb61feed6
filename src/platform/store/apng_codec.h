// Animated PNG (APNG) files: a run of full-size frames shown one after the
// other, readable by browsers and image viewers, and by any PNG decoder as
// its first frame. Each frame is compressed as EncodePng compresses a
// picture; every frame covers the whole canvas and replaces the one before
// (no blending), so a frame can be read back alone.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/store/pixel_image.h"

namespace platform {

struct ApngFrame {
  const PixelImage* image = nullptr;  // bottom-up RGBA, the animation's size
  int delayMs = 100;                  // how long it shows, 1 to 65535
};

// The frames as one APNG file that plays `plays` times (0: for ever).
// std::nullopt, with a log warning "png.encode_invalid", when there are no
// frames, their sizes differ, or one cannot be encoded.
std::optional<std::vector<std::uint8_t>> EncodeApng(std::span<const ApngFrame> frames, int plays = 0);

// The frames of an APNG file, each as a PNG file of its own that DecodePng
// reads (the file's first picture alone for a plain PNG); std::nullopt when
// the chunks are not a valid APNG (CRC, order, sequence numbers, sizes).
std::optional<std::vector<std::vector<std::uint8_t>>> SplitApngFrames(std::span<const std::uint8_t> file);

}  // namespace platform
