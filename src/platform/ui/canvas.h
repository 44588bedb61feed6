// A canvas: the root of a tree of UI elements. A screen canvas is drawn over
// everything after the cameras (a graphics overlay); a camera canvas is a
// renderer that only its own camera draws, into that camera's target (or the
// screen), laid out for the target's pixel size. Root canvases are drawn in ascending sortOrder (ties
// in the order they were enabled); inside a canvas, parents are drawn before
// their children and children in sibling order, so later siblings lie on top.
//
// The canvas object's layout rectangle covers the whole target: its size is
// the target's pixel size divided by the scale factor (from a CanvasScaler on
// the same object, else `scaleFactor`).
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/gfx/renderer.h"

namespace platform {

class Camera;
class RenderTarget;
class UiPainter;

class Canvas : public Renderer {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortOrder = 0;
  float scaleFactor = 1;  // without a CanvasScaler
  // Only canvases that take part in the hit test receive pointer events.
  bool receivesEvents = true;

  // The camera of a ScreenSpaceCamera canvas; it draws the canvas into its
  // target (or the screen when it has none).
  void SetCamera(Camera* camera);
  Camera* worldCamera() const;

  // No canvas above it in the hierarchy.
  bool isRootCanvas() const;
  // The pixel size of what the canvas is drawn into.
  Vec2 targetPixelSize() const;
  // Target pixels per canvas unit.
  float ScaleFactor() const;
  // The canvas size in canvas units.
  Vec2 size() const;
  // The canvas object's local space to target pixels.
  Mat4 CanvasToTarget() const;
  // A screen point in this canvas's target pixels; false when the canvas is
  // not on the screen (a camera canvas drawn into a texture).
  bool ScreenToTarget(Vec2 screen, Vec2& target) const;

  // Root canvases that are live, in drawing order (sortOrder, then enabling).
  static std::vector<Canvas*> ActiveRootCanvases();

  // The screen size: the window's drawable size, or when the engine has no
  // window the size set here (540×960 unless changed), for logic-only runs.
  static Vec2i ScreenSize();
  static void SetScreenSizeWithoutWindow(Vec2i size);

  // Draws the canvas tree with `painter` into the active target, in its pixels.
  void Paint(UiPainter& painter);
  // Draws the canvas into `target` now (nullptr: the screen), laid out for
  // that target's size, whatever its render mode; the active target is kept.
  void RenderInto(RenderTarget* target);
  // The camera's drawing of a ScreenSpaceCamera canvas (other cameras and
  // other modes draw nothing here).
  void Draw(const CameraView& view) override;

 protected:
  void Enabled() override;
  void Disabled() override;
  void LateUpdate() override;

 private:
  void RegisterDrawing();
  void UnregisterDrawing();
  Handle<Camera> camera_;
  // While RenderInto runs: the target drawn into.
  RenderTarget* renderingInto_ = nullptr;
  bool renderingIntoActive_ = false;
  unsigned long long enableSerial_ = 0;
  unsigned long long overlayId_ = 0;
  int registeredOrder_ = 0;
};

}  // namespace platform
