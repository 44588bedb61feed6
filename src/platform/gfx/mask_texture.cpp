/*
 * Keeps a GL_R8 texture and copies clipped boxes of a caller's byte mask into it. Create checks
 * the sides before the constructor makes its first GL call. Uploads and sampling changes raise the
 * content generation, so a frame with unchanged commands is still drawn again.
 */
#include "platform/gfx/mask_texture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/graphics_context.h"
#include "platform/gfx/texture.h"

namespace platform {

std::unique_ptr<MaskTexture> MaskTexture::Create(int width, int height) {
  if (width < 1 || height < 1 || width > Texture::kMaxSide || height > Texture::kMaxSide) {
    log::Error("gfx.texture_size", "MaskTexture::Create: " + std::to_string(width) + "x" + std::to_string(height) +
                                       " is not within 1.." + std::to_string(Texture::kMaxSide) + " a side");
    return nullptr;
  }
  return std::unique_ptr<MaskTexture>(new MaskTexture(width, height));
}

MaskTexture::MaskTexture(int width, int height)
    : TextureSource(width, height, FilterMode::Point, WrapMode::Clamp, false) {
  glGenTextures(1, &tex_);
  ApplySampling(tex_);
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  // Rows are packed without padding. With alignment 4, a mask 5 wide would be read 8 bytes a row,
  // past the end of the vector.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

MaskTexture::~MaskTexture() { glDeleteTextures(1, &tex_); }

void MaskTexture::SamplingChanged() {
  ApplySampling(tex_);
  NoteContentChange();
}

bool MaskTexture::Upload(std::span<const std::uint8_t> bytes, RectInt box) {
  if (bytes.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) return false;
  const int x0 = std::max(0, box.x), y0 = std::max(0, box.y);
  const int x1 = std::min(width_, box.x + box.width), y1 = std::min(height_, box.y + box.height);
  // An empty box counts as success and leaves the content generation alone, so it causes no
  // redraw.
  if (x1 <= x0 || y1 <= y0) return true;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex_);
  // The box's rows are read out of the whole mask in place.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
  // In a mask 8 wide, a box at (2, 3) starts at byte 3 * 8 + 2 = 26, and its next row at 34.
  const std::uint8_t* first = bytes.data() + static_cast<std::size_t>(y0) * width_ + x0;
  glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RED, GL_UNSIGNED_BYTE, first);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // A frame that shows the mask is drawn anew.
  NoteContentChange();
  return true;
}

}  // namespace platform
