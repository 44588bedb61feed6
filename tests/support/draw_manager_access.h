// States of the paint screen that no control reaches, for tests: no tool
// chosen yet, no picture opened yet, a finished artwork without painting.
#pragma once

#include <memory>

#include "painting/draw_manager.h"
#include "platform/gfx/texture.h"

namespace tintora {

struct DrawManagerTestAccess {
  static void SetDrawMode(DrawManager& d, DrawMode mode) { d.drawMode_ = mode; }
  static void SetDrawing(DrawManager& d, bool drawing) { d.Drawing_ = drawing; }
  static void SetShareTexture(DrawManager& d, std::unique_ptr<platform::Texture> artwork) {
    d.ShareTexture_ = std::move(artwork);
  }
};

}  // namespace tintora
