/*
 * Manages an element's shared material and its private copy.
 */
#include "platform/gfx/material.h"
#include "platform/ui/graphic.h"

namespace platform {

// Defined here because the unique_ptr member needs the complete Material type, which the header
// only declares.
Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::SetMaterial(Material* shared) {
  if (shared == sharedMaterial_) return;
  sharedMaterial_ = shared;
  // The private copy came from the old material, so parameters set on it are lost.
  instance_.reset();
}

Material* Graphic::materialInstance() {
  if (!instance_ && sharedMaterial_) instance_ = sharedMaterial_->Clone();
  return instance_.get();
}

Material* Graphic::materialForRendering() const { return instance_ ? instance_.get() : sharedMaterial_; }

void Graphic::Destroyed() { instance_.reset(); }

}  // namespace platform
