// Ready-made tweens: a float, a two- or three-component vector or a colour's
// alpha through a getter and a setter, a scene object's local position and
// scale, and shakes. Each starts from the value the getter gives when the
// tween starts (after its delay) and ends on exactly `to`. The getter and
// setter are only called while `target` exists; pass the object or component
// that owns the value, so that the tween dies with it.
//
//   TweenFloat(button, [m] { return m->GetFloat("_EffectAmount"); },
//              [m](float v) { m->SetFloat("_EffectAmount", v); }, 1.f, 0.3f);
//   ShakeScale(item, {.duration = 0.3f, .strength = 0.4f, .vibrato = 10, .randomness = 90})
//       .SetDelay(0.2f).OnComplete([&] { item.transform.localScale = {1, 1, 1}; });
#pragma once

#include <functional>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/tween/shake.h"
#include "platform/tween/tween.h"

namespace platform {

class SceneObject;

Tween TweenFloat(Handle<Object> target, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration);
Tween TweenVec2(Handle<Object> target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                float duration);
Tween TweenVec3(Handle<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                float duration);
// Moves only the alpha; red, green and blue are read afresh at every step, so
// other changes to them are kept.
Tween TweenAlpha(Handle<Object> target, std::function<Color()> get, std::function<void(Color)> set, float to,
                 float duration);

// The object's transform, bound to the object.
Tween TweenLocalPosition(SceneObject& object, Vec3 to, float duration);
Tween TweenLocalScale(SceneObject& object, Vec3 to, float duration);

// Shakes a value around the one it has when the shake starts and puts that
// value back exactly at the end. Linear easing unless set otherwise (the
// easing then bends the walk along the path of shake.h).
Tween ShakeVec3(Handle<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                const ShakeDesc& desc);
Tween ShakeScale(SceneObject& object, const ShakeDesc& desc);

}  // namespace platform
