/*
 * Gives each source a fresh id and lists it in a process-wide map from construction to
 * destruction, so Find can turn an id back into a live pointer. A new filter or wrap is stored
 * first and then passed on through SamplingChanged, while ApplySampling translates the stored
 * settings into GL parameters.
 */
#include "platform/gfx/texture_source.h"

#include <unordered_map>

#include "platform/gfx/gl_api.h"

namespace platform {
namespace {
std::unordered_map<TextureSourceId, TextureSource*>& Registry() {
  // Built on first use, so a source constructed during static initialisation still finds the map
  // ready.
  static std::unordered_map<TextureSourceId, TextureSource*> registry;
  return registry;
}
// Only ever incremented, so the id of a destroyed source does not find a newer one.
TextureSourceId g_nextId = 1;
}  // namespace

TextureSource::TextureSource(int width, int height, FilterMode filter, WrapMode wrap, bool mipmaps)
    : width_(width), height_(height), filter_(filter), wrap_(wrap), mipmaps_(mipmaps), id_(g_nextId++) {
  Registry().emplace(id_, this);
}

TextureSource::~TextureSource() { Registry().erase(id_); }

TextureSource* TextureSource::Find(TextureSourceId id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second;
}

void TextureSource::SetFilter(FilterMode filter) {
  if (filter == filter_) return;
  filter_ = filter;
  SamplingChanged();
}

void TextureSource::SetWrap(WrapMode wrap) {
  if (wrap == wrap_) return;
  wrap_ = wrap;
  SamplingChanged();
}

void TextureSource::ApplySampling(unsigned tex) const {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  const bool point = filter_ == FilterMode::Point;
  GLint minFilter = point ? GL_NEAREST : GL_LINEAR;
  // Only the minifying filter has mipmap variants; GL rejects them for magnification.
  if (mipmaps_) minFilter = point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  const GLint wrapMode = wrap_ == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
}

}  // namespace platform
