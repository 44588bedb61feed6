// Easing curves for value animation. Each maps the linear progress t of an
// animation (0 at its start, 1 at its end) to the eased progress: 0 at t = 0
// and exactly 1 at t = 1 for every curve. The back curves leave 0..1 on the
// way (they overshoot); the others stay inside it.
//
// Flash: a quick blink onto the target. With n flashes (the curve parameter,
// 2 by default) it is
//   e(t) = 1 - (1 - t) * |cos(n * pi * t)|
// so it reaches the target n times (at t = (2k + 1) / 2n), falls back between
// those moments by the share of the way still left (1 - t), and settles on
// the target at t = 1. With n = 2: 0, 1 at t = 0.25, 0.5 at t = 0.5, 1 at
// t = 0.75, a small dip, then 1.
#pragma once

#include <optional>

namespace platform {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default of every tween
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,  // pulls back below 0 before it goes, by the overshoot
  OutBack,  // passes the target by the overshoot and settles
  InOutBack,
  Flash,  // blinks onto the target; see above
};

// The overshoot of the back curves when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;
// The number of flashes of Flash when none is given.
inline constexpr float kDefaultFlashes = 2.f;

// The eased progress at linear progress t (clamped to 0..1). `parameter` is
// the overshoot of the back curves or the number of flashes of Flash; empty
// or not positive means the default. Other curves ignore it.
float EaseValue(Ease ease, float t, std::optional<float> parameter = std::nullopt);

}  // namespace platform
