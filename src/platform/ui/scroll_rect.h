// A scroll view: drags move its content inside the viewport along the
// enabled axes. When released the content glides on with its velocity
// (inertia, slowed by decelerationRate each second) and, with elastic edges,
// is pulled back inside the viewport with a spring of `elasticity` seconds;
// dragged past an edge it follows the pointer less and less (rubber band).
// Clamped movement never leaves the viewport. The physics run in the late
// update on unscaled time. onBeginDrag and onEndDrag report the user's
// drags; onValueChanged reports the normalised position when it moves.
// Clipping to the viewport comes from a RectMask2D on the viewport object.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/ui_event.h"

namespace platform {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // none: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;         // seconds the spring takes, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 1;      // canvas units per wheel step

  UiEvent<Vec2> onValueChanged;
  UiEvent<> onBeginDrag;
  UiEvent<> onEndDrag;

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  // Stops the gliding at once.
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  // 0 shows the left or bottom end of the content, 1 the right or top end.
  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 v);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

  // The viewport's layout rectangle (its own when none is set).
  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  // One step of the release physics over `dt` seconds (LateUpdate runs it).
  void Step(float dt);

 protected:
  void LateUpdate() override;
  void Disabled() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  // The content's bounds in the viewport's space, widened to the viewport
  // along an axis where the content is smaller (placed by its pivot).
  Bounds ContentBounds() const;
  // How far the content would have to move to be back inside, after moving by `delta`.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 position);
  float NormalizedPosition(int axis) const;
  void SetNormalized(int axis, float value);

  Vec2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  Vec2 pointerStartLocal_;
  Vec2 contentStartPosition_;
  Vec2 prevPosition_;
  Vec2 prevNormalized_{-1, -1};
};

// The rubber band: how far content dragged `overStretching` units past an
// edge of a view `viewSize` long actually moves.
float RubberDelta(float overStretching, float viewSize);
// A critically damped spring towards `target` (the usual smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace platform
