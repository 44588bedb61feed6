// The tap effect's look: a burst of small four-pointed stars that fly out
// from the object's position, spin and fade within about half a second,
// drawn over the whole screen (above the UI) at the place the main camera
// shows that position. The object is destroyed by whoever made it.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/gfx/graphics.h"

namespace platform {
class Texture;
}

namespace tintora {

class TapSparkle : public platform::Component {
 public:
  TapSparkle();
  ~TapSparkle() override;

  int count = 10;            // stars in the burst
  float duration = 0.55f;    // seconds until the last star has faded
  float spread = 70;         // screen pixels a star travels
  float starSize = 26;       // screen pixels across at the start
  std::vector<platform::Color> colors{{1.f, 0.84f, 0.2f, 1.f}, {1.f, 0.45f, 0.7f, 1.f},
                                      {0.45f, 0.8f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}};

  // Seconds since the burst started (for tests).
  float age() const { return age_; }

 protected:
  void Enabled() override;
  void Started() override;
  void Update() override;
  void Disabled() override;

 private:
  struct Star {
    platform::Vec2 direction;
    float speed;
    float spin;
    platform::Color color;
  };
  void Draw();

  std::unique_ptr<platform::Texture> texture_;
  std::vector<Star> stars_;
  platform::Graphics::OverlayId overlay_ = 0;
  float age_ = 0;
};

}  // namespace tintora
