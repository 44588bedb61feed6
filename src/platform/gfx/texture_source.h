// The base of everything a shader can sample: textures and render targets.
// It holds the size and the sampling settings, and a registry id so that a
// material can refer to a texture weakly: once the texture is gone the
// material reads it as absent instead of following a dangling pointer.
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_types.h"

namespace platform {

using TextureSourceId = std::uint64_t;  // 0 names nothing

class TextureSource {
 public:
  virtual ~TextureSource();
  TextureSource(const TextureSource&) = delete;
  TextureSource& operator=(const TextureSource&) = delete;

  // The GL texture name (a render target creates its storage on demand).
  virtual unsigned glId() const = 0;
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filter() const { return filter_; }
  WrapMode wrap() const { return wrap_; }
  bool hasMipmaps() const { return mipmaps_; }
  void SetFilter(FilterMode filter);
  void SetWrap(WrapMode wrap);

  TextureSourceId sourceId() const { return id_; }
  // The live source with this id, or nullptr once it is destroyed.
  static TextureSource* Find(TextureSourceId id);

 protected:
  TextureSource(int width, int height, FilterMode filter, WrapMode wrap, bool mipmaps);
  // Writes filter and wrap into the GL texture `tex` (binds it to unit 0).
  void ApplySampling(unsigned tex) const;
  // Called after a sampling change; applies it when GL storage exists.
  virtual void SamplingChanged() = 0;

  int width_ = 0;
  int height_ = 0;
  FilterMode filter_;
  WrapMode wrap_;
  bool mipmaps_ = false;

 private:
  TextureSourceId id_ = 0;
};

}  // namespace platform
