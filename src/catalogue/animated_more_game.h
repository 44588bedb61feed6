// The main menu's animated more-games icon: it shows the icon of a promoted
// app picked at random, spins an image (a sunburst) behind it, and every
// `TimeBetween` seconds pops (the "Pressed" trigger of the Animator on the
// same object) and switches to another random app, which may be the same
// one. Its timer and angle carry on across hiding and showing.
//
// With no promoted app configured it shows no promotion: the spun image is
// hidden, `icon` keeps the picture the scene gave it, and nothing spins,
// changes or pops.
#pragma once

#include <random>

#include "platform/core/component.h"

namespace platform {
class Image;
}

namespace tintora {

class AnimatedMoreGame : public platform::Component {
 public:
  platform::Image* icon = nullptr;  // shows the current app's icon
  platform::Image* Sol = nullptr;   // spun around the screen axis behind the icon
  float Speed = 0.01f;              // degrees a second
  float TimeBetween = 5;            // seconds between icon changes
  float CurrentTime = 0;            // seconds since the last change
  float Rotation = 0;               // degrees; grows without bound

 protected:
  void Started() override;
  void Update() override;

 private:
  // Whether there is any promoted app to show.
  static bool HasGames();
  void ShowRandomIcon();

  std::mt19937 random_{std::random_device{}()};
};

}  // namespace tintora
