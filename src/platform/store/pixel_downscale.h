// Makes a smaller copy of an image by area averaging: each output pixel is
// the mean of the source pixels its footprint covers, partly covered ones
// weighted by how much of them it covers, so fine lines and glitter blend
// into their neighbours instead of flickering in and out as sampling single
// texels would. Colours are averaged weighted by their alpha, so transparent
// pixels lend no colour to the edge of what they border.
//
//   PixelImage thumb = DownscaleImage(artwork, 278, 392);
//
// The result depends only on the source and the size asked for: the same
// call on any thread, at any time, gives the same bytes.
#pragma once

#include "platform/store/pixel_image.h"

namespace platform {

// `image` made `width` x `height` (each side at least 1, and at most the
// source's: an image is never made larger). A source without pixels, or
// whose pixel count does not match its size, gives an empty image.
PixelImage DownscaleImage(const PixelImage& image, int width, int height);

}  // namespace platform
