// Zooms the paint camera: a target orthographic size that two-finger
// pinches, the mouse wheel and the zoom buttons change, and that the camera
// eases towards late in every frame.
//
// Input is read only while the paint controller exists and its mode is
// Zoom; the zoom buttons' ZoomIn/ZoomOut switch the mode to Zoom, so the
// first step always comes from a button. The easing runs in both modes.
// Holding a zoom button stops the pan (OnZoom*Press / OnZoom*PressRelease,
// bound to the button's pointer down and up).
//
// The target size and the pinch state are shared with CameraDrag through
// static fields.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {
class Camera;
}

namespace tintora {

class CameraZoom : public platform::Component {
 public:
  // A two-finger zoom has happened since the drag last re-anchored.
  static inline bool zoomStartedBefore = false;
  // Two or more fingers are down.
  static inline bool isCameraZooming = false;
  // The paint camera it zooms.
  platform::Camera* targetCamera = nullptr;
  // Smallest and largest orthographic size.
  platform::Vec2 cameraScope{2, 5};
  // Smoothing rate of the zoom, per second.
  float speed = 5;
  // Screen positions of the first two touches of the pinch.
  platform::Vec2 firstTouchPosition, secondTouchPosition;
  // A pinch is in progress.
  bool twoTouchesOrMoreDetected = false;
  // Zoom input is processed.
  static inline bool isRunning = false;
  bool enableWheelZoom = true;
  // The target orthographic size.
  static inline float currentOrthographicSize = 0;
  // The camera's size when the component started.
  static inline float initialOrthographicSize = 0;
  // Pinch distances in screen pixels and their change this frame.
  float currentDistance = 0, initialDistance = 0, offset = 0;
  // World units of size per unit of input.
  static inline float factor = 0.01f;

  // Zoom amount the mouse wheel passes per frame of wheel movement.
  static constexpr float kWheelZoom = 1200;

  // The frame time one zoom step stands for: a step is factor × value ×
  // this, the change one frame of 60 a second would make.
  static constexpr float kStepSeconds = 1.f / 60;

  // Enter Zoom mode and lower (ZoomIn) or raise (ZoomOut) the target size
  // by one step, factor × value × kStepSeconds, at any frame rate; play the
  // zoom sound.
  void ZoomIn(float value);
  void ZoomOut(float value);
  // Pointer down / up on the zoom buttons: stop and restart the pan.
  void OnZoomInPress();
  void OnZoomOutPress();
  void OnZoomInPressRelease();
  void OnZoomOutPressRelease();
  // The target size back to the starting size (the paint panel hides).
  static void ResetZoom();

 protected:
  void Created() override;
  void Started() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void OnScreenTouches();
  void LerpToSize();
};

}  // namespace tintora
