// Plays an AnimatorController on a UI element (or any scene object): keeps
// its parameters, the current state and the time spent in it, takes
// transitions, and writes the current clip's values into the bound objects
// once a frame in the engine's animation phase. A property that some clip
// animates but the current one does not is held at the value it had when
// the animator first bound it, so leaving a "Pressed" state restores the
// scale. Disabling the animator restores those values and returns it to the
// default state with default parameters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/ui/animator_controller.h"

namespace platform {

class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };
  UpdateMode updateMode = UpdateMode::Normal;
  float speed = 1;
  // Its motion is ambient (a slow loop that goes on by itself): it steps at
  // the engine's ambient rate while nothing else moves (see Engine).
  bool ambient = false;

  // Takes the controller (a copy) and starts in its default state. A
  // controller that fails validation is refused with a warning
  // ("ui.animator_invalid").
  bool SetController(AnimatorController controller);
  bool hasController() const { return !controller_.states.empty(); }
  // The controller being played (empty without one).
  const AnimatorController& controller() const { return controller_; }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // The name of the state being played ("" without a controller).
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // Seconds played in the current state, and that as a fraction of its clip.
  float stateTime() const { return time_; }
  float normalizedTime() const;

  // Advances by `dt` seconds: takes at most one transition, then writes the
  // clip's values. The animation phase calls it every frame.
  void Step(float dt);

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  struct Binding {
    Handle<SceneObject> target;
    AnimatedProperty property;
    Vec4 defaultValue;
  };
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
  const AnimationClip* ClipOf(int state) const;
  void Bind();
  void Apply();
  void RestoreDefaults();
  void ResetState();
  bool ConditionsHold(const AnimatorTransition& t) const;
  // Whether the next steps change anything by themselves: the clip still
  // plays (or loops), or an exit time that would let a transition through
  // is still ahead.
  bool Moving() const;
  void ConsumeTriggers(const AnimatorTransition& t);

  AnimatorController controller_;
  std::vector<bool> values_;  // by parameter index
  int state_ = -1;
  float time_ = 0;
  std::vector<Binding> bindings_;
  std::vector<std::vector<int>> trackBinding_;  // [clip][track] -> binding, -1 unbound
  std::vector<const AnimationTrack*> sources_;  // per binding, reused every frame
  bool bound_ = false;
  std::uint64_t hook_ = 0;
};

}  // namespace platform
