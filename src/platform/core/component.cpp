/*
 * Forwards a component's requests to the engine and Lifecycle, passing itself as the owner so that
 * calls and routines of other components stay untouched. Delayed calls and routines need a live
 * Engine, since Engine::Current aborts without one.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/lifecycle.h"
#include "platform/core/scene_object.h"

namespace platform {

Component::~Component() = default;

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Set before Lifecycle runs, so hooks called from there already see the new value.
  enabled_ = on;
  if (on) Lifecycle::Activate(*this);
  else Lifecycle::Deactivate(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
  // A negative repeat marks a single call, which the engine drops once it has run.
  Engine::Current().Schedule(*this, std::move(name), delay, -1, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn) {
  Engine::Current().Schedule(*this, std::move(name), delay, rate, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { Engine::Current().CancelScheduled(*this, name, false); }
// The flag selects all of this component's calls, whatever their names.
void Component::CancelInvoke() { Engine::Current().CancelScheduled(*this, {}, true); }
bool Component::IsInvoking(std::string_view name) const { return Engine::Current().IsScheduled(*this, name); }

RoutineId Component::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { Engine::Current().StopRoutine(*this, id); }
void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this); }

}  // namespace platform
