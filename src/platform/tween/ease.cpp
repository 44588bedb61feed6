/*
 * Maps linear progress to eased progress with one stateless formula per curve. Both ends are
 * settled before the switch, so the formulas see only 0 < t < 1 and rounding in sin or cos cannot
 * leave a finished animation short of 1.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace platform {

float EaseValue(Ease ease, float t, std::optional<float> parameter) {
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  // Zero, a negative number and NaN all count as not given, so passing 0 yields the default
  // overshoot, not a back curve without one.
  const bool given = parameter && *parameter > 0;
  constexpr float pi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InSine:
      return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
      return std::sin(t * pi / 2);
    case Ease::InOutSine:
      return (1 - std::cos(t * pi)) / 2;
    case Ease::InBack: {
      const float s = given ? *parameter : kDefaultOvershoot;
      return t * t * ((s + 1) * t - s);
    }
    case Ease::OutBack: {
      const float s = given ? *parameter : kDefaultOvershoot;
      const float u = t - 1;
      return 1 + u * u * ((s + 1) * u + s);
    }
    case Ease::InOutBack: {
      // The usual widening of the overshoot for the two halves.
      const float s = (given ? *parameter : kDefaultOvershoot) * 1.525f;
      if (t < 0.5f) {
        const float u = 2 * t;
        return u * u * ((s + 1) * u - s) / 2;
      }
      // Here u runs from -1 to 0. At t = 0.5 the result is (-(s + 1) + s + 2) / 2 = 0.5, where the
      // first half ends too, so the halves join for any s.
      const float u = 2 * t - 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::Flash: {
      const float n = given ? *parameter : kDefaultFlashes;
      return 1 - (1 - t) * std::fabs(std::cos(n * pi * t));
    }
  }
  return t;
}

}  // namespace platform
