/*
 * Keeps a list of existing renderers: the constructor appends each one and the destructor erases
 * it.
 */
#include "platform/gfx/renderer.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace platform {
namespace {
// Built on first use, so it exists before the first renderer registers.
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> all;
  return all;
}
}  // namespace

Renderer::Renderer() { Registry().push_back(this); }
Renderer::~Renderer() { std::erase(Registry(), this); }
int Renderer::layer() const { return object().layer; }
const std::vector<Renderer*>& Renderer::All() { return Registry(); }

}  // namespace platform
