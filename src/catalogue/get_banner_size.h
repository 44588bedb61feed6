// The height of the advert banner in screen pixels, written by the advert
// manager when it asks for a banner and read by the layout; 0 until then.
#pragma once

namespace tintora {

struct GetBannerSize {
  static inline float adHeight = 0;
};

}  // namespace tintora
