// A key that presses the AnimatedButton on its object: the desktop
// keyboard's way to buttons of the paint screen (Ctrl+Z undo, "+" and "-"
// zoom). The key acts only while the button is shown, usable and on top at
// its centre, so a panel or the screen fade over it takes the key just as it
// would take a tap. The press shows the button's press animation and runs
// its click action at once.
#pragma once

#include "platform/core/component.h"
#include "platform/core/input.h"

namespace tintora {

class KeyShortcut : public platform::Component {
 public:
  platform::Key key = platform::Key::Undo;

  // The button can be pressed now (shown, usable, nothing over it).
  bool Reachable() const;

 protected:
  void Update() override;
};

}  // namespace tintora
