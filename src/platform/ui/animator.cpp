/*
 * Runs a state machine over keyframed clips and writes the sampled values into scene objects.
 * While the component is enabled, a frame hook calls Step, which binds on first use, advances the
 * time, takes a transition if one is open and ends in Apply. Bind records each animated property's
 * value before the first write; Apply and RestoreDefaults fall back on those records, so they must
 * be taken while the objects still show their own values. Parameters, bindings and tracks are
 * linked by index into the controller, so replacing it means resetting them all.
 */
#include "platform/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// Null when the path leads nowhere; Bind then leaves the track unbound.
SceneObject* Resolve(SceneObject& root, const std::string& path) { return path.empty() ? &root : root.Find(path); }

Vec4 Read(SceneObject& o, AnimatedProperty p) {
  switch (p) {
    case AnimatedProperty::Scale: {
      const Vec3 s = o.transform.localScale;
      return {s.x, s.y, s.z, 0};
    }
    case AnimatedProperty::Rotation: {
      const Vec3 r = o.transform.localEulerAngles;
      return {r.x, r.y, r.z, 0};
    }
    case AnimatedProperty::Color:
      // Without a Graphic the default is white, and Write ignores the property, so such a track
      // has no effect.
      if (const Graphic* g = o.GetComponent<Graphic>()) return {g->color.r, g->color.g, g->color.b, g->color.a};
      return {1, 1, 1, 1};
    case AnimatedProperty::AnchoredPosition:
      if (const RectTransform* rt = o.GetComponent<RectTransform>()) return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0, 0};
      return {};
  }
  return {};
}

void Write(SceneObject& o, AnimatedProperty p, Vec4 v) {
  switch (p) {
    case AnimatedProperty::Scale: o.transform.localScale = {v.x, v.y, v.z}; break;
    case AnimatedProperty::Rotation: o.transform.localEulerAngles = {v.x, v.y, v.z}; break;
    case AnimatedProperty::Color:
      if (Graphic* g = o.GetComponent<Graphic>()) g->color = {v.x, v.y, v.z, v.w};
      break;
    case AnimatedProperty::AnchoredPosition:
      if (RectTransform* rt = o.GetComponent<RectTransform>()) rt->anchoredPosition = {v.x, v.y};
      break;
  }
}

// Clamps outside the keys and interpolates between them. With x = 1 at 0 s and 0.9 at 0.2 s, t =
// 0.1 gives u = 0.5 and x = 0.95. Needs ascending times.
Vec4 Sample(const std::vector<AnimationKey>& keys, float t) {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].time) {
      const AnimationKey& a = keys[i - 1];
      const AnimationKey& b = keys[i];
      const float span = b.time - a.time;
      // The test keeps two keys at the same time from dividing by zero.
      const float u = span > 0 ? (t - a.time) / span : 1;
      return {Lerp(a.value.x, b.value.x, u), Lerp(a.value.y, b.value.y, u), Lerp(a.value.z, b.value.z, u),
              Lerp(a.value.w, b.value.w, u)};
    }
  return keys.back().value;
}

}  // namespace

bool Animator::SetController(AnimatorController controller) {
  // A refused controller leaves the one being played, its state and its bindings untouched.
  if (auto why = controller.Validate()) {
    log::Warn("ui.animator_invalid", "animator on \"" + object().Path() + "\": " + *why);
    return false;
  }
  // Must come before the bindings are dropped: the next Bind reads the objects again, and a scale
  // left at 0.9 by the old clip would otherwise be recorded as the default.
  if (bound_) RestoreDefaults();
  controller_ = std::move(controller);
  bindings_.clear();
  bound_ = false;
  ResetState();
  return true;
}

void Animator::ResetState() {
  // One slot per parameter, so an index from FindParameter is valid here too. Triggers start unset
  // whatever their defaultValue.
  values_.assign(controller_.parameters.size(), false);
  for (std::size_t i = 0; i < controller_.parameters.size(); ++i)
    if (controller_.parameters[i].type == AnimatorParameter::Type::Bool) values_[i] = controller_.parameters[i].defaultValue;
  // -1 means nothing to play and makes Step return at once. An empty or unknown default name gives
  // -1 from FindState, which max turns into state 0.
  state_ = controller_.states.empty() ? -1 : std::max(0, FindState(controller_.defaultState));
  time_ = 0;
}

int Animator::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < controller_.parameters.size(); ++i)
    if (controller_.parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < controller_.states.size(); ++i)
    if (controller_.states[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = FindParameter(name);
  if (i >= 0 && controller_.parameters[i].type == AnimatorParameter::Type::Bool) values_[i] = value;
  // A transition may now go through; the next step looks.
  if (Engine::Exists()) Engine::Current().RequestFrame();
}

bool Animator::GetBool(std::string_view name) const {
  const int i = FindParameter(name);
  // Also answers for a trigger: true while it is set and not yet used up.
  return i >= 0 && values_[i];
}

void Animator::SetTrigger(std::string_view name) {
  const int i = FindParameter(name);
  if (i >= 0 && controller_.parameters[i].type == AnimatorParameter::Type::Trigger) values_[i] = true;
  if (Engine::Exists()) Engine::Current().RequestFrame();
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = FindParameter(name);
  // No frame is requested, since clearing a trigger cannot make a condition hold.
  if (i >= 0 && controller_.parameters[i].type == AnimatorParameter::Type::Trigger) values_[i] = false;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return state_ >= 0 ? controller_.states[state_].name : none;
}

// The pointer refers to an element of controller_.clips; Apply relies on that to work out the
// clip's index.
const AnimationClip* Animator::ClipOf(int state) const {
  if (state < 0) return nullptr;
  const std::string& name = controller_.states[state].clip;
  for (const auto& c : controller_.clips)
    if (c.name == name) return &c;
  return nullptr;
}

float Animator::normalizedTime() const {
  const AnimationClip* clip = ClipOf(state_);
  const float len = clip ? clip->length() : 0;
  // Not wrapped for loops: 1.25 s into a 0.5 s clip gives 2.5, so an exit time can lie several
  // rounds ahead. Without a clip, or with one of zero length, the result is 1 and exit times up to
  // 1 are already met.
  return len > 0 ? time_ / len : 1;
}

void Animator::Enabled() {
  // The hook captures this, so Disabled has to remove it.
  hook_ = Engine::Current().AddHook(FramePhase::Animate, [this] {
    Engine& e = Engine::Current();
    const Clock& c = e.clock();
    if (ambient) {
      const float dt = updateMode == UpdateMode::UnscaledTime ? e.ambientUnscaledDeltaTime() : e.ambientDeltaTime();
      // A frame that brings no ambient time is skipped unless the engine runs at full rate.
      if (dt > 0 || e.fullRate()) Step(dt);
      if (Moving()) e.RequestAmbientFrame();
      return;
    }
    Step(updateMode == UpdateMode::UnscaledTime ? c.unscaledDeltaTime() : c.deltaTime());
    // Once nothing moves by itself no more frames are requested from here; SetBool and SetTrigger
    // request one when a parameter may change that.
    if (Moving()) e.RequestFrame();
  });
}

void Animator::Disabled() {
  if (hook_) Engine::Current().RemoveHook(hook_);
  hook_ = 0;
  // The bindings are kept, so enabling again reuses the defaults first recorded instead of reading
  // new ones.
  if (bound_) RestoreDefaults();
  ResetState();
}

// Resolves every track's path once and gives each distinct pair of object and property one
// binding. If clip 0 animates a scale and clip 1 the same scale plus a colour, there are two
// bindings and trackBinding_ is {{0}, {0, 1}}.
void Animator::Bind() {
  bindings_.clear();
  trackBinding_.assign(controller_.clips.size(), {});
  for (std::size_t ci = 0; ci < controller_.clips.size(); ++ci)
    for (const auto& track : controller_.clips[ci].tracks) {
      int index = -1;
      if (SceneObject* target = Resolve(object(), track.path)) {
        for (std::size_t i = 0; i < bindings_.size() && index < 0; ++i)
          if (bindings_[i].target.Get() == target && bindings_[i].property == track.property) index = static_cast<int>(i);
        if (index < 0) {
          index = static_cast<int>(bindings_.size());
          bindings_.push_back({Handle<SceneObject>(target), track.property, Read(*target, track.property)});
        }
      } else {
        log::Warn("ui.animator_path", "animator on \"" + object().Path() + "\": no object \"" + track.path + "\"");
      }
      // Pushed even when -1, to keep the list parallel to the clip's tracks.
      trackBinding_[ci].push_back(index);
    }
  bound_ = true;
}

void Animator::RestoreDefaults() {
  for (const Binding& b : bindings_)
    if (SceneObject* o = b.target.Get()) Write(*o, b.property, b.defaultValue);
}

// An empty list holds, which leaves the exit time alone to decide; an unknown parameter blocks the
// transition. For a trigger the condition's value is not looked at.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const int i = FindParameter(c.parameter);
    if (i < 0) return false;
    const bool v = values_[i];
    if (controller_.parameters[i].type == AnimatorParameter::Type::Trigger ? !v : v != c.value) return false;
  }
  return true;
}

bool Animator::Moving() const {
  // At zero speed the time stands still, so neither the clip nor an exit time can progress.
  if (state_ < 0 || speed * controller_.states[state_].speed == 0) return false;
  if (const AnimationClip* clip = ClipOf(state_); clip && clip->length() > 0 && (clip->loop || time_ < clip->length()))
    return true;
  const std::string& current = controller_.states[state_].name;
  for (const auto& t : controller_.transitions) {
    const bool anyState = t.from.empty();
    if (!anyState && t.from != current) continue;
    if (anyState && t.to == current && !t.canTransitionToSelf) continue;
    // Counts just when the conditions already hold, so that waiting is enough to open the
    // transition.
    if (t.exitTime && normalizedTime() < *t.exitTime && ConditionsHold(t)) return true;
  }
  return false;
}

// Clears the triggers named by the taken transition; others stay set and may open a later one.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const auto& c : t.conditions) {
    const int i = FindParameter(c.parameter);
    if (i >= 0 && controller_.parameters[i].type == AnimatorParameter::Type::Trigger) values_[i] = false;
  }
}

void Animator::Step(float dt) {
  if (state_ < 0) return;
  // Has to precede Apply, whose first write would hide the original values.
  if (!bound_) Bind();
  time_ += dt * speed * controller_.states[state_].speed;

  // Transitions from any state are looked at first, then the current state's.
  const AnimatorTransition* taken = nullptr;
  const std::string& current = controller_.states[state_].name;
  for (int pass = 0; pass < 2 && !taken; ++pass)
    for (const auto& t : controller_.transitions) {
      const bool anyState = t.from.empty();
      if (pass == 0 ? !anyState : (anyState || t.from != current)) continue;
      if (anyState && t.to == current && !t.canTransitionToSelf) continue;
      // With a 0.5 s clip and an exit time of 0.8, the transition opens at 0.4 s.
      if (t.exitTime && normalizedTime() < *t.exitTime) continue;
      if (!ConditionsHold(t)) continue;
      taken = &t;
      break;
    }
  if (taken) {
    ConsumeTriggers(*taken);
    state_ = FindState(taken->to);
    // Time beyond the exit point is not carried over: the new clip is shown from 0 in this same
    // step.
    time_ = 0;
  }
  Apply();
}

void Animator::Apply() {
  const AnimationClip* clip = ClipOf(state_);
  float t = time_;
  // Wraps a copy, 1.3 s in a 0.5 s loop becoming 0.3, because normalizedTime needs the full time_.
  // A clip that does not loop runs past its end and Sample holds the last key.
  if (clip && clip->loop && clip->length() > 0) t = std::fmod(time_, clip->length());
  // Each bound property gets the current clip's value, or its default.
  std::vector<const AnimationTrack*>& source = sources_;
  // Cleared on every call, so no track pointer from an earlier clip or controller is used.
  source.assign(bindings_.size(), nullptr);
  if (clip) {
    const auto ci = static_cast<std::size_t>(clip - controller_.clips.data());
    for (std::size_t k = 0; k < clip->tracks.size(); ++k)
      if (const int b = trackBinding_[ci][k]; b >= 0) source[b] = &clip->tracks[k];
  }
  for (std::size_t i = 0; i < bindings_.size(); ++i)
    if (SceneObject* target = bindings_[i].target.Get())
      Write(*target, bindings_[i].property, source[i] ? Sample(source[i]->keys, t) : bindings_[i].defaultValue);
}

}  // namespace platform
