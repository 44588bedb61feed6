#include "painting/camera_drag.h"

#include "painting/camera_limits.h"
#include "painting/camera_zoom.h"
#include "painting/paint_controls.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/ui/ui_raycast.h"

namespace tintora {

using platform::Engine;
using platform::Input;
using platform::TouchPhase;
using platform::Vec2;
using platform::Vec3;

namespace {

bool InZoomMode() { return PaintControls::current && PaintControls::current->mode() == Mode::Zoom; }

}  // namespace

void CameraDrag::Started() {
  isRunning = false;
  touchBegan = false;
  rightClickBegan = false;
  maxSpeed = speed;
  if (targetCamera) initialOrthographicSize = targetCamera->orthographicSize;
}

bool CameraDrag::IsPointerOverUIObject() const {
  return !platform::RaycastAll(Engine::Current().input().mousePosition()).empty();
}

void CameraDrag::Update() {
  const Input& input = Engine::Current().input();
  // Fingers or a mouse, decided by the input itself rather than by whether
  // the machine has a touch screen: a laptop's touch screen and its mouse
  // both work, and scripted touches follow the finger rules. The choice
  // holds until a mouse button goes down with no finger on the screen, so
  // the frame after the last fingers lifted is not read as a mouse drag.
  if (input.touchCount() > 0) fingers_ = true;
  else if (input.GetMouseButtonDown(0) || input.GetMouseButtonDown(1)) fingers_ = false;

  if (!InZoomMode() || !targetCamera) return;
  if (IsPointerOverUIObject()) {
    // Nothing begins over the UI, but a release there still ends the drag:
    // without it the camera would go on following a mouse with no button
    // held once the pointer is back over the picture.
    EndDragOverUi();
    return;
  }

  const bool began = fingers_ ? input.GetMouseButtonDown(0) : input.GetMouseButtonDown(0) || input.GetMouseButtonDown(1);
  if (began) OnDragBegan();
  if (!isRunning) return;

  if (fingers_) {
    OnSceeenTouch();
    return;
  }
  if (input.GetMouseButtonUp(0) || input.GetMouseButtonUp(1)) {
    if (rightClickBegan) {
      isRunning = false;
      TouchRelease();
    } else if (touchBegan) {
      TouchRelease();
    }
  }
  if (touchBegan || rightClickBegan) TouchMoved(input.mousePosition());
}

void CameraDrag::EndDragOverUi() {
  const Input& input = Engine::Current().input();
  if (fingers_) {
    if (input.touchCount() != 1 || CameraZoom::isCameraZooming) return;
    if (input.GetTouch(0).phase == TouchPhase::Ended && !CameraZoom::zoomStartedBefore && touchBegan) TouchRelease();
    return;
  }
  if (!input.GetMouseButtonUp(0) && !input.GetMouseButtonUp(1)) return;
  if (rightClickBegan) {
    isRunning = false;
    TouchRelease();
  } else if (touchBegan) {
    TouchRelease();
  }
}

void CameraDrag::OnDragBegan() {
  isRunning = true;
  rightClickBegan = true;
  TouchBegan(Engine::Current().input().mousePosition());
}

void CameraDrag::OnSceeenTouch() {
  const Input& input = Engine::Current().input();
  if (input.touchCount() != 1 || CameraZoom::isCameraZooming) return;
  const platform::Touch touch = input.GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began: TouchBegan(touch.position); break;
    case TouchPhase::Moved:
      if (CameraZoom::zoomStartedBefore) {
        // The finger left after a pinch: start from where it is, so the
        // picture does not jump by what the pinch moved it.
        CameraZoom::zoomStartedBefore = false;
        TouchBegan(touch.position);
      } else {
        TouchMoved(touch.position);
      }
      break;
    case TouchPhase::Ended:
      if (!CameraZoom::zoomStartedBefore && touchBegan) TouchRelease();
      break;
    case TouchPhase::Stationary:
      // A resting finger has no last movement: lifted after a pause it must
      // not fling the picture by a movement made frames ago (the mouse
      // samples every frame and behaves the same).
      previousTouchPosition = currentTouchPosition;
      break;
    case TouchPhase::Canceled: break;
  }
}

Vec3 CameraDrag::PointerWorldPosition(Vec2 screen) const {
  // The pointer's offset from the main camera's centre, in the paint
  // camera's world units. Measured from the centre, not the world origin:
  // when the main camera is the paint camera itself (as the stroke ray cast
  // needs) its own movement would otherwise feed back into the drag and the
  // picture would trail the finger at half its speed.
  const platform::Camera* main = platform::Camera::main();
  if (!main) main = targetCamera;
  const Vec3 world = main->ScreenToWorldPoint({screen.x, screen.y, 0});
  const Vec3 centre = main->position();
  const float scale = main->orthographicSize != 0 ? targetCamera->orthographicSize / main->orthographicSize : 1.f;
  return Vec3{world.x - centre.x, world.y - centre.y, 0} * scale;
}

void CameraDrag::TouchBegan(Vec2 screen) {
  touchBegan = true;
  speed = maxSpeed;
  targetCameraPosition = targetCamera->position();
  const Vec3 w = PointerWorldPosition(screen);
  currentTouchPosition = previousTouchPosition = firstTouchPosition = w;
  offset = w - targetCameraPosition;
}

void CameraDrag::TouchMoved(Vec2 screen) {
  previousTouchPosition = currentTouchPosition;
  currentTouchPosition = PointerWorldPosition(screen);
}

void CameraDrag::TouchRelease() {
  currentTouchPosition.x += (currentTouchPosition.x - previousTouchPosition.x) * releaseFactor;
  currentTouchPosition.y += (currentTouchPosition.y - previousTouchPosition.y) * releaseFactor;
  speed = maxSpeed * 0.5f;
  touchBegan = false;
  rightClickBegan = false;
}

void CameraDrag::LateUpdate() {
  if (!PaintControls::current || !targetCamera) return;
  difference = initialOrthographicSize - CameraZoom::currentOrthographicSize;
  const PanRange range = PanLimits(initialOrthographicSize, CameraZoom::currentOrthographicSize, targetCamera->aspect());
  xClamp = range.x;
  yClamp = range.y;
  LerpToTouchPosition();
}

void CameraDrag::LerpToTouchPosition() {
  targetCameraPosition = targetCamera->position();
  const float t = SmoothingFactor(speed, Engine::Current().clock().smoothDeltaTime());

  DragAxis x{firstTouchPosition.x, currentTouchPosition.x, offset.x};
  const PanAxisStep sx = StepPanAxis(targetCameraPosition.x, x, xClamp, t);
  firstTouchPosition.x = x.first;
  offset.x = x.offset;
  xMirrorPosition = sx.mirror;

  DragAxis y{firstTouchPosition.y, currentTouchPosition.y, offset.y};
  const PanAxisStep sy = StepPanAxis(targetCameraPosition.y, y, yClamp, t);
  firstTouchPosition.y = y.first;
  offset.y = y.offset;
  yMirrorPosition = sy.mirror;

  targetCameraPosition.x = sx.position;
  targetCameraPosition.y = sy.position;
  platform::Transform& tr = targetCamera->object().transform;
  tr.localPosition = {targetCameraPosition.x, targetCameraPosition.y, tr.localPosition.z};
}

}  // namespace tintora
