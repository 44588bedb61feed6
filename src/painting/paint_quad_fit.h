// Where the paint quad goes after the screen changed size: the paint layers
// keep the size Setup gave them, so the quad shows them undistorted, as
// large as the drawing area allows and centred in it.
#pragma once

#include "platform/core/math.h"

namespace tintora {

// The largest rectangle of `aspect` (width over height) inside `area`,
// centred in it; `area` itself when either is degenerate.
platform::Rect FitAspect(platform::Rect area, float aspect);

// Where a stored page of `stored` pixels goes on a page of `page` pixels so
// that the picture on it, of `aspect` and fitted to each page as the picture
// view fits it, lands on the picture of this page: one scale for both axes
// and the two pictures' rectangles on top of each other. The result may
// reach past the page (margins of the stored page that this one lacks).
// Without a known `aspect` the stored page covers this one, stretched.
platform::Rect PlaceStoredPage(platform::Vec2 stored, platform::Vec2 page, float aspect);

}  // namespace tintora
