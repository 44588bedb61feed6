/*
 * Enters five component types in the registry, tying the names of fields and methods to member
 * pointers. The strings are separate from the C++ identifiers: renaming a member can leave its
 * string alone, while changing a string breaks scene files that use it.
 */
#include "painting/camera_and_button_types.h"

#include "painting/animated_button.h"
#include "painting/camera_drag.h"
#include "painting/camera_zoom.h"
#include "painting/camera_zoom_button.h"
#include "painting/key_shortcut.h"
#include "platform/gfx/camera.h"
#include "platform/scene/component_registry.h"

namespace tintora {

void RegisterCameraAndButtonTypes(platform::ComponentRegistry& registry) {
  // CameraDrag::Started copies speed into maxSpeed, so a configured speed must be in place by
  // then; one set later lasts only until the next drag begins or is released.
  registry.Register<CameraDrag>("CameraDrag")
      .Field("targetCamera", &CameraDrag::targetCamera)
      .Field("speed", &CameraDrag::speed)
      .Method("TouchRelease", &CameraDrag::TouchRelease);

  // The target size is static and not listed here: CameraZoom::Started takes it from the camera.
  registry.Register<CameraZoom>("CameraZoom")
      .Field("targetCamera", &CameraZoom::targetCamera)
      .Field("cameraScope", &CameraZoom::cameraScope)
      .Field("speed", &CameraZoom::speed)
      .Field("enableWheelZoom", &CameraZoom::enableWheelZoom)
      .Method("ZoomIn", &CameraZoom::ZoomIn)
      .Method("ZoomOut", &CameraZoom::ZoomOut)
      .Method("OnZoomInPress", &CameraZoom::OnZoomInPress)
      .Method("OnZoomOutPress", &CameraZoom::OnZoomOutPress)
      .Method("OnZoomInPressRelease", &CameraZoom::OnZoomInPressRelease)
      .Method("OnZoomOutPressRelease", &CameraZoom::OnZoomOutPressRelease);

  // No methods are listed, because the pointer handlers fire these two events themselves.
  registry.Register<CameraZoomButton>("CameraZoomButton")
      .Field("onPress", &CameraZoomButton::onPress)
      .Field("onRelease", &CameraZoomButton::onRelease);

  registry.Register<AnimatedButton>("AnimatedButton")
      .Field("interactable", &AnimatedButton::interactable)
      .Field("selectable", &AnimatedButton::selectable)
      .Field("Idle", &AnimatedButton::Idle)
      .Field("isCloseButton", &AnimatedButton::isCloseButton)
      .Field("DisableSound", &AnimatedButton::DisableSound)
      .Field("m_OnClick", &AnimatedButton::m_OnClick)
      .Method("Press", &AnimatedButton::Press)
      .Method("CallAnimation", &AnimatedButton::CallAnimation);

  registry.Register<KeyShortcut>("KeyShortcut").Field("key", &KeyShortcut::key);
}

}  // namespace tintora
