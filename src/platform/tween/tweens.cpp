/*
 * Builds each tween as three callbacks over a getter and a setter, then hands them to the
 * TweenManager. The begin callback reads the starting value, apply writes a blend for the progress
 * it is given, and finish writes the closing value. The vector, alpha and transform versions all
 * reduce to one template, while shakes fill in their own callbacks around a stored rest value.
 */
#include "platform/tween/tweens.h"

#include <memory>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/tween/tween_manager.h"

namespace platform {
namespace {

Vec2 Mix(Vec2 a, Vec2 b, float p) { return {Lerp(a.x, b.x, p), Lerp(a.y, b.y, p)}; }
Vec3 Mix(Vec3 a, Vec3 b, float p) { return {Lerp(a.x, b.x, p), Lerp(a.y, b.y, p), Lerp(a.z, b.z, p)}; }
float Mix(float a, float b, float p) { return Lerp(a, b, p); }

// A tween of any value with a linear blend, from the getter's value at start to `to`.
template <class T>
Tween Between(Handle<Object> target, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
  // The start value is shared because begin writes it and apply reads it, and each callback is a
  // separate closure with its own captures. Until begin runs, or without a getter, it stays
  // value-initialised, 0 for a float.
  auto from = std::make_shared<T>();
  TweenDesc desc;
  desc.target = target;
  desc.duration = duration;
  desc.begin = [from, get] {
    if (get) *from = get();
  };
  desc.apply = [from, set, to](float p) {
    if (set) set(Mix(*from, to, p));
  };
  // Writes `to` itself instead of a blend at 1, so no rounding is left in the end value.
  desc.finish = [set, to] {
    if (set) set(to);
  };
  return TweenManager::Get().Start(std::move(desc));
}

// Looks the object up anew on each call. The callers below dereference the result unchecked, so
// they must bind the tween to the same handle.
Transform* TransformOf(const Handle<SceneObject>& h) {
  SceneObject* o = h.Get();
  return o ? &o->transform : nullptr;
}

}  // namespace

Tween TweenFloat(Handle<Object> target, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration) {
  return Between<float>(target, std::move(get), std::move(set), to, duration);
}

Tween TweenVec2(Handle<Object> target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                float duration) {
  return Between<Vec2>(target, std::move(get), std::move(set), to, duration);
}

Tween TweenVec3(Handle<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                float duration) {
  return Between<Vec3>(target, std::move(get), std::move(set), to, duration);
}

Tween TweenAlpha(Handle<Object> target, std::function<Color()> get, std::function<void(Color)> set, float to,
                 float duration) {
  // The lambdas below are never empty themselves, so Between could not tell that a getter or
  // setter is missing. Passing null keeps a tween that only takes its time and still completes.
  if (!get || !set) return Between<float>(target, nullptr, nullptr, to, duration);
  return Between<float>(
      target, [get] { return get().a; },
      [get, set](float a) {
        Color c = get();
        c.a = a;
        set(c);
      },
      to, duration);
}

Tween TweenLocalPosition(SceneObject& object, Vec3 to, float duration) {
  Handle<SceneObject> h(object);
  return TweenVec3(
      h, [h] { return TransformOf(h)->localPosition; }, [h](Vec3 v) { TransformOf(h)->localPosition = v; }, to,
      duration);
}

Tween TweenLocalScale(SceneObject& object, Vec3 to, float duration) {
  Handle<SceneObject> h(object);
  return TweenVec3(
      h, [h] { return TransformOf(h)->localScale; }, [h](Vec3 v) { TransformOf(h)->localScale = v; }, to, duration);
}

Tween ShakeVec3(Handle<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                const ShakeDesc& desc) {
  struct State {
    Vec3 rest;
    ShakePath path;
  };
  auto state = std::make_shared<State>();
  TweenDesc tween;
  tween.target = target;
  tween.duration = desc.duration;
  tween.ease = Ease::Linear;
  tween.begin = [state, get, desc] {
    if (get) state->rest = get();
    // The path is drawn when the shake begins, not when it is requested, so a delayed shake takes
    // its random numbers only after its delay.
    state->path = ShakePath(desc, TweenManager::Get().random());
  };
  tween.apply = [state, set](float p) {
    if (set) set(state->rest + state->path.Offset(p));
  };
  tween.finish = [state, set] {
    if (set) set(state->rest);
  };
  return TweenManager::Get().Start(std::move(tween));
}

Tween ShakeScale(SceneObject& object, const ShakeDesc& desc) {
  Handle<SceneObject> h(object);
  return ShakeVec3(
      h, [h] { return TransformOf(h)->localScale; }, [h](Vec3 v) { TransformOf(h)->localScale = v; }, desc);
}

}  // namespace platform
