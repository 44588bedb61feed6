// Clips the drawing and the hit test of everything below this object to
// its screen rectangle (a scroll view's viewport carries one).
#pragma once

#include "platform/core/component.h"

namespace platform {

class RectMask2D : public Component {};

}  // namespace platform
