// Runs the back key each frame: in the frame the key goes down, finds the
// back buttons of every shown object (both scenes), writes their number to
// the log and presses the first one that is switched on.
#pragma once

#include "platform/core/component.h"

namespace tintora {

class BackKeyDispatch : public platform::Component {
 public:
  // The dispatch itself, for whichever component runs it each frame.
  static void Run();

 protected:
  void Update() override { Run(); }
};

}  // namespace tintora
