// TEMPORARY until gfx lands
#include "platform/ui/graphic.h"
namespace platform {
class Material {};
Graphic::Graphic() = default;
Graphic::~Graphic() = default;
void Graphic::SetMaterial(Material* m) { sharedMaterial_ = m; }
Material* Graphic::materialInstance() { return nullptr; }
Material* Graphic::materialForRendering() const { return sharedMaterial_; }
void Graphic::Destroyed() { instance_.reset(); }
}
