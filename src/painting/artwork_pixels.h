// The finished artwork from the read-back layers: channel by channel the
// darker of the paint and the outline, so every line of the picture lies on
// top of the paint, opaque.
//
// These are the values of the final pass ("painting/final") drawn at the
// layers' own size: each texel is sampled at its centre, and the minimum of
// two 8-bit values converts back to 8 bits unchanged. A software GL pays a
// whole fragment pass over the page for it, about as long as a frame at
// phone sizes; here it is one pass over the bytes, so finishing holds the
// main loop for the read-back and little else.
#pragma once

#include <cstdint>
#include <span>

#include "platform/store/pixel_image.h"

namespace tintora {

// Turns `paint` into the artwork, with `outline` of the same size. False
// (and `paint` unchanged) when the sizes differ.
bool DarkerOfEach(platform::PixelImage& paint, const platform::PixelImage& outline);
// The same, the other way round: the darker of each is symmetric, so
// `outline` may take the artwork from the paint's bytes (of the same size).
bool DarkerOfEach(platform::PixelImage& outline, std::span<const std::uint8_t> paint);

}  // namespace tintora
