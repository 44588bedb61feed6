/*
 * Draws a burst of stars that fly outwards, spin, shrink and fade. Started rolls each star's
 * direction, speed, spin and colour once; Update only adds up the age, and Draw computes every
 * position from that age. Drawing runs through an overlay callback registered while the component
 * is enabled.
 */
#include "catalogue/records/tap_sparkle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/texture.h"

namespace tintora {

namespace {

// Draws the tap effect over the UI canvases.
constexpr int kOverlayOrder = 1000;
constexpr int kStarTexture = 32;

// A soft white four-pointed star with a round glow, alpha only in its shape.
std::unique_ptr<platform::Texture> MakeStarTexture() {
  auto tex = platform::Texture::Create({.width = kStarTexture, .height = kStarTexture});
  if (!tex) return nullptr;
  const float c = (kStarTexture - 1) * 0.5f;
  for (int y = 0; y < kStarTexture; ++y) {
    for (int x = 0; x < kStarTexture; ++x) {
      const float dx = std::abs(x - c) / c, dy = std::abs(y - c) / c;
      // The product term cuts away the diagonals and leaves rays along the axes: at dx = 1, dy = 0
      // the value is 0.45, while at dx = dy = 0.25 it is already below 0 and clamped.
      const float rays = std::max(0.f, 1.f - dx * dy * 12.f - (dx + dy) * 0.55f);
      // The glow reaches 0 at a distance of 0.625 from the centre.
      const float glow = std::max(0.f, 1.f - std::sqrt(dx * dx + dy * dy) * 1.6f);
      const float a = std::clamp(std::max(rays, glow * 0.8f), 0.f, 1.f);
      tex->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255.f + 0.5f)});
    }
  }
  tex->Apply();
  return tex;
}

}  // namespace

TapSparkle::TapSparkle() = default;
TapSparkle::~TapSparkle() {
  if (overlay_) platform::Graphics::RemoveOverlay(overlay_);
}

void TapSparkle::Enabled() {
  // The callback captures this, so the overlay must be removed before the object goes.
  if (!overlay_) overlay_ = platform::Graphics::AddOverlay(kOverlayOrder, [this] { Draw(); });
}

void TapSparkle::Disabled() {
  if (overlay_) platform::Graphics::RemoveOverlay(overlay_);
  // Zero means not registered: Enabled can then register again, and the destructor does not remove
  // the overlay twice.
  overlay_ = 0;
}

void TapSparkle::Started() {
  // Evenly spread directions with a little jitter from a hash of the
  // object's id, so two bursts side by side do not look stamped.
  std::uint32_t seed = object().id().index * 2654435761u + 12345u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits over 2^24 give a value from 0 up to, but not including, 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  stars_.clear();
  for (int i = 0; i < count; ++i) {
    // Jitter covers at most 0.6 of a star's slot, so neighbours keep their order: with a count of
    // 8, star 1 lies between 45 and 72 degrees.
    const float angle = (static_cast<float>(i) + next() * 0.6f) / static_cast<float>(count) * 2.f *
                        std::numbers::pi_v<float>;
    stars_.push_back({{std::cos(angle), std::sin(angle)},
                      0.55f + 0.45f * next(),
                      (next() - 0.5f) * 720.f,
                      colors.empty() ? platform::Color::White() : colors[static_cast<std::size_t>(i) % colors.size()]});
  }
}

void TapSparkle::Update() { age_ += platform::Engine::Current().clock().deltaTime(); }

void TapSparkle::Draw() {
  // This also keeps a duration of 0 from reaching the division below.
  if (stars_.empty() || age_ >= duration) return;
  if (!texture_) texture_ = MakeStarTexture();
  if (!texture_) return;
  const platform::Vec3 world = object().WorldPosition();
  platform::Vec2 centre{world.x, world.y};
  if (const platform::Camera* cam = platform::Camera::main()) {
    const platform::Vec3 s = cam->WorldToScreenPoint(world);
    centre = {s.x, s.y};
  }
  const float t = std::clamp(age_ / duration, 0.f, 1.f);
  // Halfway through, at t = 0.5, a star has already covered 0.75 of its way.
  const float out = 1.f - (1.f - t) * (1.f - t);  // fast start, soft stop
  for (const Star& star : stars_) {
    const platform::Vec2 p = centre + star.direction * (spread * star.speed * out);
    const float half = starSize * 0.5f * (1.f - 0.6f * t) * (0.7f + 0.3f * star.speed);
    const float a = star.spin * age_ * std::numbers::pi_v<float> / 180.f;
    // v is u turned by 90 degrees, so the four corners form a rotated square around p.
    const platform::Vec2 u{std::cos(a) * half, std::sin(a) * half}, v{-u.y, u.x};
    platform::Color c = star.color;
    // Fades late: 75% of the alpha is left at half time, none at the end.
    c.a *= 1.f - t * t;
    platform::Graphics::DrawQuad({.corners = {p - u - v, p - u + v, p + u + v, p + u - v},
                                  .color = c,
                                  .texture = texture_.get()});
  }
}

}  // namespace tintora
