// Where the paint quad goes after the screen changed size: the paint layers
// keep the size Setup gave them, so the quad shows them undistorted, as
// large as the drawing area allows and centred in it.
#pragma once

#include "platform/core/math.h"

namespace tintora {

// The largest rectangle of `aspect` (width over height) inside `area`,
// centred in it; `area` itself when either is degenerate.
platform::Rect FitAspect(platform::Rect area, float aspect);

}  // namespace tintora
