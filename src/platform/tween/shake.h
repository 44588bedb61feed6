// The path of a shake: a run of offsets from the value at rest that a shake
// tween walks through and that ends back at rest.
//
// A shake of `duration` seconds visits round(vibrato * duration) points (at
// least 2), evenly spaced in time, moving in a straight line from one to the
// next, from rest at the start to rest at the end. Each point lies
// `strength` away from rest (with fadeOut, shrinking in even steps towards the
// end: point k of n at strength * (n - k) / n). Its direction is the opposite
// of the previous point's, turned by a random angle of up to `randomness`
// degrees (0: a straight back-and-forth; 180: any direction); the first
// direction is random.
#pragma once

#include <random>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct ShakeDesc {
  float duration = 1;    // seconds
  float strength = 1;    // largest distance from rest, in the value's units
  int vibrato = 10;      // shake points per second
  float randomness = 90;  // degrees, 0..180
  bool fadeOut = true;   // points shrink towards the end
  // Shake along x and y only (a UI element's scale); otherwise all three axes.
  bool planar = false;
};

class ShakePath {
 public:
  ShakePath() = default;
  ShakePath(const ShakeDesc& desc, std::mt19937& random);

  // The offset from rest at linear progress t in 0..1; zero at 0 and at 1.
  Vec3 Offset(float t) const;
  const std::vector<Vec3>& points() const { return points_; }

 private:
  std::vector<Vec3> points_;
};

}  // namespace platform
