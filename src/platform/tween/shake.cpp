/*
 * Builds the whole run of shake points up front from the caller's random generator, then only
 * interpolates between them. Offset draws no random numbers, so the same t gives the same offset.
 */
#include "platform/tween/shake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Normalised(Vec3 v) {
  const float n = v.Length();
  return n > 1e-6f ? v * (1 / n) : Vec3{1, 0, 0};
}

Vec3 RandomDirection(std::mt19937& random, bool planar) {
  // Redraws until the point falls inside the unit ball (the disc when planar), since scaling the
  // cube's corners too would favour diagonals. Very short vectors are redrawn to keep the division
  // well behaved.
  std::uniform_real_distribution<float> unit(-1, 1);
  for (;;) {
    Vec3 v{unit(random), unit(random), planar ? 0.f : unit(random)};
    const float n = v.Length();
    if (n > 0.05f && n <= 1) return v * (1 / n);
  }
}

}  // namespace

ShakePath::ShakePath(const ShakeDesc& desc, std::mt19937& random) {
  const int count = std::max(2, static_cast<int>(std::lround(std::max(0, desc.vibrato) * std::max(0.f, desc.duration))));
  const float maxTurn = Clamp(desc.randomness, 0, 180) * kDegToRad;
  std::uniform_real_distribution<float> turn(0, 1);
  Vec3 direction = RandomDirection(random, desc.planar);
  points_.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    if (k > 0) {
      // Back the other way, turned towards a random side by up to maxTurn.
      const Vec3 back = direction * -1.f;
      const Vec3 side = RandomDirection(random, desc.planar);
      // Removes the part of side that lies along back, which relies on back having unit length.
      // When side is nearly parallel to back, too little remains to give a direction and the point
      // goes straight back.
      const Vec3 across = side - back * Dot(side, back);
      const float angle = maxTurn * turn(random);
      direction = across.Length() > 1e-4f
                      ? Normalised(back * std::cos(angle) + Normalised(across) * std::sin(angle))
                      : back;
    }
    const float scale = desc.fadeOut ? static_cast<float>(count - k) / static_cast<float>(count) : 1.f;
    points_.push_back(direction * (desc.strength * scale));
  }
}

Vec3 ShakePath::Offset(float t) const {
  if (points_.empty() || !(t > 0) || t >= 1) return {};
  // Segments: rest -> p0 -> ... -> p(n-1) -> rest, evenly spaced.
  const std::size_t segments = points_.size() + 1;
  // With 3 points there are 4 segments: t = 0.625 gives at = 2.5, so i = 2 and f = 0.5, halfway
  // from points_[1] to points_[2].
  const float at = t * static_cast<float>(segments);
  const std::size_t i = std::min(static_cast<std::size_t>(at), segments - 1);
  const float f = at - static_cast<float>(i);
  const Vec3 from = i == 0 ? Vec3{} : points_[i - 1];
  const Vec3 to = i < points_.size() ? points_[i] : Vec3{};
  return from + (to - from) * f;
}

}  // namespace platform
