// The base of every component a camera draws: mesh renderers here, the
// canvases of the UI layer elsewhere. A camera draws the enabled renderers
// whose object's layer is in its culling mask, by ascending sortingOrder,
// then far to near (larger world z first: cameras look along +z).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Camera;

// What a renderer needs to draw for one camera. The camera's target is
// active while Draw runs.
struct CameraView {
  const Camera* camera = nullptr;
  Mat4 view;
  Mat4 projection;
  Mat4 viewProjection;  // projection * view
  Vec2i targetSize;     // pixels
};

class Renderer : public Component {
 public:
  ~Renderer() override;
  int sortingOrder = 0;
  // The layer of the object (0..31).
  int layer() const;
  // Draws this renderer for one camera.
  virtual void Draw(const CameraView& view) = 0;

  // Every renderer that exists (active or not), in creation order.
  static const std::vector<Renderer*>& All();

 protected:
  Renderer();
};

}  // namespace platform
