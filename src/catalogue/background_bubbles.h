// A soft moving background: a few translucent shapes (bubbles, stars)
// drifting upwards behind the catalogue, swaying a little, each coming back
// at the bottom once it has left at the top. The shapes are images made as
// children of this object at start, from `shapes` and `colors`.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace platform {
class RectTransform;
}

namespace tintora {

class BackgroundBubbles : public platform::Component {
 public:
  std::vector<platform::Sprite> shapes;
  std::vector<platform::Color> colors;
  int count = 14;
  platform::Vec2 sizeRange{50, 150};   // canvas units across
  platform::Vec2 speedRange{25, 70};   // canvas units a second, upwards
  float sway = 30;                     // canvas units to each side

 protected:
  void Started() override;
  void Update() override;

 private:
  struct Shape {
    platform::RectTransform* rect = nullptr;
    float x = 0, y = 0, speed = 0, phase = 0;
  };
  std::vector<Shape> shapes_;
  std::uint32_t seed_ = 0x9E3779B9u;
  float time_ = 0;
  float Next();
};

}  // namespace tintora
