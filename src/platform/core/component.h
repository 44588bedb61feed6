// The base of every scene component. The engine calls its lifecycle hooks,
// only while its object is active in the hierarchy, in this order:
//   Created   once, the first time its object is active (sets `instance`s)
//   Enabled   each time it becomes active and enabled
//   Started   once, before its first Update
//   Update, LateUpdate, Gui   every frame
//   Disabled  each time it stops being active and enabled
//   Destroyed once, when it or its object is destroyed (if Created ran)
// and, on live components, ApplicationPause when the app goes to the
// background (the window minimised) and comes back, and ApplicationQuit
// once when the app closes, before any scene is torn down.
// A component also owns its delayed calls (by name) and its routines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {

class SceneObject;
class Engine;

// Names a started routine, for StopRoutine.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& object() const { return *object_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Calls `fn` once `delay` seconds of scaled time from now, under `name`.
  void Invoke(std::string name, float delay, std::function<void()> fn);
  // Calls `fn` after `delay` seconds, then every `rate` seconds.
  void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
  // Cancels every pending call with this name.
  void CancelInvoke(std::string_view name);
  // Cancels all of this component's pending calls.
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Runs the routine up to its first wait now, then once a frame. A routine
  // can only start while the object is active (otherwise it is dropped with
  // a warning); it stops when the object is hidden or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  Component() = default;

  virtual void Created() {}
  virtual void Enabled() {}
  virtual void Started() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void Gui() {}
  virtual void Disabled() {}
  virtual void Destroyed() {}
  virtual void ApplicationPause(bool paused) { (void)paused; }
  virtual void ApplicationQuit() {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Lifecycle;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;   // Created has run
  bool live_ = false;      // Enabled has run and Disabled has not since
  bool started_ = false;   // Started has run
  bool destroying_ = false;
};

}  // namespace platform
