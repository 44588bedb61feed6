// The plain data an animator plays, as a scene file describes it: short
// keyframed clips of an element's scale, rotation, colour or anchored
// position; bool and trigger parameters; states that each play a clip; and
// transitions from one state (or from any state) to another when all their
// conditions hold and, if given, once the state has played to its exit time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class AnimatedProperty {
  Scale,             // the transform's local scale: x, y, z
  Rotation,          // the transform's local Euler angles in degrees: x, y, z
  Color,             // the element's graphic colour: r, g, b, a
  AnchoredPosition,  // the layout rectangle's anchored position: x, y
};

// One key: a time in seconds from the clip's start and a value (the
// property's components in order; unused ones are ignored).
struct AnimationKey {
  float time = 0;
  Vec4 value;
};

// Keys of one property of one object; values between keys are linear.
struct AnimationTrack {
  std::string path;  // child path from the animator's object ("" for itself)
  AnimatedProperty property = AnimatedProperty::Scale;
  std::vector<AnimationKey> keys;  // ascending times
};

struct AnimationClip {
  std::string name;
  std::vector<AnimationTrack> tracks;
  bool loop = false;
  // The time of the last key of any track.
  float length() const;
};

struct AnimatorParameter {
  enum class Type { Bool, Trigger };
  std::string name;
  Type type = Type::Trigger;
  bool defaultValue = false;  // bools only
};

// Holds when the parameter has this value; a trigger holds while it is set
// (and is used up by the transition it lets through).
struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

struct AnimatorTransition {
  std::string from;  // "" : from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // Fraction of the state's clip (1 = its end) that must have played first.
  std::optional<float> exitTime;
  // For transitions from any state: may re-enter the state it is in.
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  std::string clip;  // "" : plays nothing (every property at its default)
  float speed = 1;
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::string defaultState;  // "" : the first state
  std::vector<AnimatorTransition> transitions;

  // Why the controller cannot be played (an unknown state, clip or
  // parameter, keys out of order, a transition with neither condition nor
  // exit time), or nothing when it is sound.
  std::optional<std::string> Validate() const;
};

}  // namespace platform
