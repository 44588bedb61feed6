// Raises onStart once, in the first frame update of its object after every
// component of the scene has started: lets a scene file make the calls that
// the app's flow makes once its screens are up ("SoundManager.Setup" in the
// showcase, which has no main flow of its own).
#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui_event.h"

namespace tintora {

class StartEvent : public platform::Component {
 public:
  platform::UiEvent<> onStart;
  bool raised() const { return raised_; }

 protected:
  void Update() override;

 private:
  bool raised_ = false;
};

}  // namespace tintora
