/*
 * Collects pinch, wheel and button input into one static target size, which LateUpdate clamps and
 * eases the camera towards. Input never touches the camera directly. CameraDrag reads the same
 * target for its pan range and the pinch flags to hold back its drag, so changes to these statics
 * affect both components.
 */
#include "painting/camera_zoom.h"

#include <cmath>

#include "painting/camera_limits.h"
#include "painting/camera_drag.h"
#include "painting/draw_manager.h"
#include "painting/paint_controls.h"
#include "platform/core/engine.h"
#include "platform/gfx/camera.h"
#include "sound/sound_manager.h"

namespace tintora {

using platform::Engine;

void CameraZoom::Created() { DrawManager::ResetZoom = &CameraZoom::ResetZoom; }

void CameraZoom::Started() {
  isRunning = true;
  zoomStartedBefore = false;
  isCameraZooming = false;
  // Target and camera start equal, so nothing moves at first unless that size lies outside
  // cameraScope.
  if (targetCamera) currentOrthographicSize = initialOrthographicSize = targetCamera->orthographicSize;
}

void CameraZoom::Update() {
  if (!PaintControls::current || !isRunning || PaintControls::current->mode() != Mode::Zoom) return;
  OnScreenTouches();
  if (!enableWheelZoom) return;
  // Only the sign of the wheel counts; each frame with movement changes the target by 0.01 × 1200
  // / 60 = 0.2.
  const float wheel = Engine::Current().input().GetAxis("Mouse ScrollWheel");
  if (wheel > 0) ZoomIn(kWheelZoom);
  else if (wheel < 0) ZoomOut(kWheelZoom);
}

void CameraZoom::OnScreenTouches() {
  const platform::Input& input = Engine::Current().input();
  if (input.touchCount() <= 1) {
    twoTouchesOrMoreDetected = false;
    isCameraZooming = false;
    return;
  }
  // Lifting the fingers does not clear this flag; CameraDrag does, when the remaining finger first
  // moves.
  zoomStartedBefore = true;
  isCameraZooming = true;
  firstTouchPosition = input.GetTouch(0).position;
  secondTouchPosition = input.GetTouch(1).position;
  const platform::Vec2 d = secondTouchPosition - firstTouchPosition;
  currentDistance = std::sqrt(d.x * d.x + d.y * d.y);
  if (!twoTouchesOrMoreDetected) {
    // The first frame of a pinch only sets the reference distance, so the size does not jump.
    initialDistance = currentDistance;
    twoTouchesOrMoreDetected = true;
  }
  offset = initialDistance - currentDistance;
  if (offset != 0) {
    // Spreading from 200 to 300 pixels gives (200 - 300) × 0.01 = -1, a target one unit smaller.
    currentOrthographicSize += PinchSizeChange(initialDistance, currentDistance, factor);
    // Moving the reference along makes each frame add only its own change.
    initialDistance = currentDistance;
  }
}

// One call is one step, whatever the frame rate: a tap on a zoom button
// calls it once, and a wheel movement once in each frame it is seen.
void CameraZoom::ZoomIn(float value) {
  if (PaintControls::current) PaintControls::current->SetMode(Mode::Zoom);
  currentOrthographicSize -= factor * value * kStepSeconds;
  PlaySound(SoundManager::Sound::ZoomInOut);
}

void CameraZoom::ZoomOut(float value) {
  if (PaintControls::current) PaintControls::current->SetMode(Mode::Zoom);
  currentOrthographicSize += factor * value * kStepSeconds;
  PlaySound(SoundManager::Sound::ZoomInOut);
}

// This is the drag's flag, not the zoom's own isRunning, so zoom input goes on while a button is
// held.
void CameraZoom::OnZoomInPress() { CameraDrag::isRunning = false; }
void CameraZoom::OnZoomOutPress() { CameraDrag::isRunning = false; }
void CameraZoom::OnZoomInPressRelease() { CameraDrag::isRunning = true; }
void CameraZoom::OnZoomOutPressRelease() { CameraDrag::isRunning = true; }

void CameraZoom::ResetZoom() { currentOrthographicSize = initialOrthographicSize; }

void CameraZoom::LateUpdate() { LerpToSize(); }

void CameraZoom::LerpToSize() {
  if (!PaintControls::current || !targetCamera) return;
  // The clamped value is stored back, so input past a limit does not pile up and reversing takes
  // effect at once.
  currentOrthographicSize = platform::Clamp(currentOrthographicSize, cameraScope.x, cameraScope.y);
  const float t = SmoothingFactor(speed, Engine::Current().clock().smoothDeltaTime());
  // Since t is at most 1, a long frame lands on the target instead of passing it.
  targetCamera->orthographicSize += (currentOrthographicSize - targetCamera->orthographicSize) * t;
}

}  // namespace tintora
