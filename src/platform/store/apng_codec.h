// Animated PNG (APNG) files: a run of pictures shown one after the other,
// readable by browsers and image viewers, and by any PNG decoder as its
// first picture. A picture identical to the one before is not written
// again: the frame before shows for both delays. After the first (the
// whole canvas), a frame holds only the rectangle that changed since the
// picture before, drawn in its place (dispose none, blend source), so that
// each picture shown is exactly the one given. Each frame is compressed as
// EncodePng compresses a picture.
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

// The pictures an APNG file shows, each composed on the canvas from the
// frames up to it (their regions, blend and dispose operations), with how
// long it shows; a plain PNG is one picture. std::nullopt when the file is
// not a valid APNG or a frame lies outside the canvas.
struct ApngPicture {
  PixelImage image;  // bottom-up RGBA, the canvas's size
  int delayMs = 0;
};
std::optional<std::vector<ApngPicture>> DecodeApng(std::span<const std::uint8_t> file);

// The frames of an APNG file as stored, each as a PNG file of its own (its
// rectangle only) that DecodePng reads (the file's first picture alone for a
// plain PNG); std::nullopt when the chunks are not a valid APNG (CRC, order,
// sequence numbers, sizes).
std::optional<std::vector<std::vector<std::uint8_t>>> SplitApngFrames(std::span<const std::uint8_t> file);

}  // namespace platform
