// The mip levels below an RGBA image, made on the CPU (on any thread), so
// that a mipmapped texture need not have the GL make them on the main
// thread: on a software GL glGenerateMipmap renders every level, and the
// first time a session does so it also compiles its blit (about 100 ms).
//
// Each level is half the one above, rounded down and at least 1, down to
// 1x1. A texel is the bilinear sample of the level above at the texel's
// centre, with 8-bit weights rounded to the nearest 1/256 and each lerp
// rounded half up: the arithmetic of a linear blit. For even sides that is
// the mean of each 2x2 block (the pairs of a row first), exactly as llvmpipe
// makes the levels; across an odd side the sample points fall between
// texels, and a value may then differ from llvmpipe's by one step where a
// weight lies within float rounding of a half.
#pragma once

#include <vector>

#include "platform/store/pixel_image.h"

namespace platform {

// Levels 1, 2, ... of `image` (level 0 is the image itself); empty for a
// 1x1 image or one whose bytes do not match its size.
std::vector<PixelImage> MipLevelsBelow(const PixelImage& image);

// The level below `above` alone (`above` at least 2 texels on a side).
PixelImage HalfLevel(const PixelImage& above);

}  // namespace platform
