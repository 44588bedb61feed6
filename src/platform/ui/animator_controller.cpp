/*
 * Measures clips and checks that a controller's names and key order hold together. Validate stops
 * at the first problem and returns it as text for a warning, so the animator can look things up by
 * name afterwards.
 */
#include "platform/ui/animator_controller.h"

#include <algorithm>

namespace platform {

// Tracks ending at 0.2 and 0.5 seconds give 0.5; the shorter one holds its last value meanwhile.
// Without keys the length is 0.
float AnimationClip::length() const {
  float t = 0;
  for (const auto& track : tracks)
    for (const auto& k : track.keys) t = std::max(t, k.time);
  return t;
}

std::optional<std::string> AnimatorController::Validate() const {
  auto hasState = [&](const std::string& n) {
    return std::any_of(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == n; });
  };
  auto hasClip = [&](const std::string& n) {
    return std::any_of(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == n; });
  };
  auto hasParameter = [&](const std::string& n) {
    return std::any_of(parameters.begin(), parameters.end(), [&](const AnimatorParameter& p) { return p.name == n; });
  };
  if (states.empty()) return "the controller has no states";
  if (!defaultState.empty() && !hasState(defaultState)) return "unknown default state \"" + defaultState + "\"";
  for (const auto& s : states)
    if (!s.clip.empty() && !hasClip(s.clip)) return "state \"" + s.name + "\" plays unknown clip \"" + s.clip + "\"";
  // Sampling searches the keys in ascending order. Equal times pass, which allows a sudden jump.
  for (const auto& c : clips)
    for (const auto& t : c.tracks)
      for (std::size_t i = 1; i < t.keys.size(); ++i)
        if (t.keys[i].time < t.keys[i - 1].time) return "clip \"" + c.name + "\" has keys out of time order";
  for (const auto& t : transitions) {
    const std::string name = "transition " + (t.from.empty() ? std::string("any state") : t.from) + " -> " + t.to;
    if (!t.from.empty() && !hasState(t.from)) return name + ": unknown state \"" + t.from + "\"";
    if (!hasState(t.to)) return name + ": unknown state \"" + t.to + "\"";
    // With neither, the transition would be taken at the first step that looks at it.
    if (t.conditions.empty() && !t.exitTime) return name + ": needs a condition or an exit time";
    for (const auto& c : t.conditions)
      if (!hasParameter(c.parameter)) return name + ": unknown parameter \"" + c.parameter + "\"";
  }
  return std::nullopt;
}

}  // namespace platform
