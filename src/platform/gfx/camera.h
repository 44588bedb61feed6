// An orthographic camera. It sits at its object's world position, looks
// along +z with +y up, and shows 2 * orthographicSize world units of height
// and aspect times that of width, where aspect is its output's width over
// height. It renders into its target render target, or the screen when it
// has none. Screen points are pixels of that output with (0, 0) at the
// bottom-left (as Input reports them); their z is the distance in front of
// the camera.
//
// Each frame the Render phase renders every enabled camera by ascending
// depth, then the overlays (Graphics::AddOverlay). Render() draws once on
// demand, enabled or not.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/gfx/gfx_types.h"
#include "platform/gfx/physics.h"
#include "platform/gfx/renderer.h"

namespace platform {

class RenderTarget;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera final : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 5;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;                     // lower renders first
  LayerMask cullingMask = kAllLayers;  // layers it draws
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor = Color::Black();
  RenderTarget* targetTexture = nullptr;  // not owned; nullptr: the screen
  bool mainCamera = false;                // preferred by Camera::main()

  // Pixel size of the output (the target, else the window's drawable size).
  Vec2i pixelSize() const;
  float aspect() const;
  Vec3 position() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  // Renders the renderers it sees into its output now.
  void Render() const;

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The ray from the near plane through a screen point, along +z.
  Ray ScreenPointToRay(Vec2 screen) const;

  // The enabled camera flagged mainCamera, else the enabled screen camera of
  // lowest depth; nullptr when there is none.
  static Camera* main();
  // Renders every enabled camera by ascending depth (the Render phase).
  static void RenderAll();

 protected:
  void Created() override;
};

}  // namespace platform
