// Pans the paint camera with one finger or the mouse: a drag moves the
// camera opposite to the pointer so that the picture follows it, a release
// lets it glide on, and late in every frame the camera eases towards its
// target inside a range that grows with the zoom (empty at the starting
// size, which pins the camera at x = 0, y = 0).
//
// Input is read only while the paint controller exists and its mode is
// Zoom; a drag neither begins nor moves while the pointer is over a UI
// element, but a release there ends it. The easing and the clamp run in
// both modes. With fingers on the screen a drag follows the first finger
// and pauses while two or more are down; after a pinch the first move of
// the remaining finger starts a new drag from where it is. With a mouse
// (either button) every release ends the run.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {
class Camera;
}

namespace tintora {

class CameraDrag : public platform::Component {
 public:
  // The paint camera it moves (a root object; its position is set directly).
  platform::Camera* targetCamera = nullptr;
  // The pointer's world position at the latest sample and the one before.
  platform::Vec3 currentTouchPosition, previousTouchPosition;
  // Pointer minus camera position when the drag began; re-anchored at the limits.
  platform::Vec3 offset;
  // The pointer's world position when the drag began; re-anchored at the limits.
  platform::Vec3 firstTouchPosition;
  // The camera position computed this frame.
  platform::Vec3 targetCameraPosition;
  // Allowed camera y and x, (min, max).
  platform::Vec2 yClamp, xClamp;
  // Smoothing rate of the pan, per second.
  float speed = 10;
  // `speed` as it was when the component started.
  float maxSpeed = 10;
  // How far a released drag glides on, in multiples of its last movement.
  static constexpr float releaseFactor = 5.0f;
  // The unsmoothed camera target.
  float xMirrorPosition = 0, yMirrorPosition = 0;
  // The camera's orthographic size when the component started.
  float initialOrthographicSize = 0;
  // initialOrthographicSize minus the zoom's target size.
  float difference = 0;
  // A drag has begun and not been released.
  static inline bool touchBegan = false;
  // Pan input is processed; the zoom buttons switch it too.
  static inline bool isRunning = false;
  // Set by every drag begin; a mouse release then ends the run.
  bool rightClickBegan = false;

  // Lets the camera glide on by releaseFactor times the last movement, at
  // half the smoothing rate until the next drag begins.
  void TouchRelease();

 protected:
  void Started() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool IsPointerOverUIObject() const;
  // A release in a frame whose pointer is over the UI (a drag that ended on
  // the palette): it ends the drag as it would over the picture.
  void EndDragOverUi();
  void OnDragBegan();
  void OnSceeenTouch();
  void TouchBegan(platform::Vec2 screen);
  void TouchMoved(platform::Vec2 screen);
  void LerpToTouchPosition();
  platform::Vec3 PointerWorldPosition(platform::Vec2 screen) const;

  // The last pointer input came from fingers (see Update).
  bool fingers_ = false;
};

}  // namespace tintora
