// Scene-file types of the paint camera's gestures and of the animated
// button: CameraDrag, CameraZoom, CameraZoomButton and AnimatedButton with
// their configured fields and the operations controls bind to.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tintora {

void RegisterCameraAndButtonTypes(platform::ComponentRegistry& registry);

}  // namespace tintora
