#include "platform/gfx/sprite_atlas.h"

#include <algorithm>

#include "platform/gfx/gl_api.h"
#include "platform/gfx/graphics_context.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"

namespace platform {

SpriteAtlas::SpriteAtlas(const Texture& white)
    : TextureSource(kSide, kSide, FilterMode::Bilinear, WrapMode::Clamp, false) {
  glGenTextures(1, &tex_);
  ApplySampling(tex_);
  // Storage the driver need not touch until written: only the places
  // copied into take memory.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kSide, kSide);
  glGenFramebuffers(1, &fbo_);
  // The white, as a 3x3 block: every sample of its middle texel reads white.
  int x = 0, y = 0;
  Place(3, 3, x, y);
  const std::vector<std::uint8_t> block(3 * 3 * 4, 255);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 3, 3, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
  white_ = white.sourceId();
  entries_[white_] = {x + 1, y + 1, 1, 1, white.pixelVersion(), true};
  NoteContentChange();
}

SpriteAtlas::~SpriteAtlas() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &tex_);
}

const Texture* SpriteAtlas::Eligible(const TextureSource& t) {
  if (t.filter() != FilterMode::Bilinear || t.wrap() != WrapMode::Clamp || t.hasMipmaps()) return nullptr;
  if (t.width() <= 0 || t.height() <= 0 || t.width() > kMaxImageSide || t.height() > kMaxImageSide) return nullptr;
  const auto* tex = dynamic_cast<const Texture*>(&t);
  return tex && tex->uploaded() ? tex : nullptr;
}

std::optional<Rect> SpriteAtlas::Find(const TextureSource& texture, const Rect& uv) {
  // Past the image's edge its own texture clamps; the atlas would read the
  // image beside it.
  if (uv.x < 0 || uv.y < 0 || uv.xMax() > 1 || uv.yMax() > 1) return std::nullopt;
  const TextureSourceId id = texture.sourceId();
  const auto it = entries_.find(id);
  if (it != entries_.end() && it->second.white) {
    // One colour: any sample in the block reads it.
    const float c = (static_cast<float>(it->second.x) + 0.5f) / kSide;
    return Rect{c, c, 0, 0};
  }
  const Texture* tex = Eligible(texture);
  if (!tex) return std::nullopt;
  if (it == entries_.end() || it->second.version != tex->pixelVersion()) {
    if (!refused_.contains(id) && std::find(noted_.begin(), noted_.end(), id) == noted_.end()) noted_.push_back(id);
    return std::nullopt;
  }
  // The image's texel (u * width) at the same place in its copy.
  const Entry& e = it->second;
  const float side = kSide, w = static_cast<float>(e.width), h = static_cast<float>(e.height);
  return Rect{(static_cast<float>(e.x) + uv.x * w) / side, (static_cast<float>(e.y) + uv.y * h) / side,
              uv.width * w / side, uv.height * h / side};
}

bool SpriteAtlas::Place(int w, int h, int& x, int& y) {
  // The lowest shelf the height fits without wasting more than a quarter.
  for (Shelf& s : shelves_)
    if (h <= s.height && h * 4 >= s.height * 3 && s.used + w <= kSide) {
      x = s.used, y = s.y;
      s.used += w;
      return true;
    }
  if (nextShelf_ + h > kSide || w > kSide) return false;
  shelves_.push_back({nextShelf_, h, w});
  x = 0, y = nextShelf_;
  nextShelf_ += h;
  return true;
}

bool SpriteAtlas::ReclaimIfMostlyGone() {
  long long gone = 0, all = 0;
  for (const auto& [id, e] : entries_) {
    const long long area = static_cast<long long>(e.width + 2) * (e.height + 2);
    all += area;
    if (!TextureSource::Find(id)) gone += area;
  }
  if (gone * 2 < all) return false;
  const Entry white = entries_[white_];
  entries_.clear();
  refused_.clear();
  shelves_.clear();
  nextShelf_ = 0;
  int x = 0, y = 0;
  Place(3, 3, x, y);  // where the white already is
  entries_[white_] = white;
  return true;
}

void SpriteAtlas::CopyIn(TextureSourceId id, unsigned readFbo) {
  TextureSource* source = TextureSource::Find(id);
  const Texture* tex = source ? Eligible(*source) : nullptr;
  if (!tex || !readFbo) return;
  const int w = tex->width(), h = tex->height();
  int x = 0, y = 0;
  auto old = entries_.find(id);
  if (old != entries_.end() && old->second.width == w && old->second.height == h) {
    x = old->second.x - 1, y = old->second.y - 1;  // new pixels in the same place
  } else if (!Place(w + 2, h + 2, x, y) && !(ReclaimIfMostlyGone() && Place(w + 2, h + 2, x, y))) {
    refused_.insert(id);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The image, then its edge rows and columns and corners once more around it.
  struct Span {
    int from, size, to;
  };
  const Span xs[3] = {{0, w, x + 1}, {0, 1, x}, {w - 1, 1, x + 1 + w}};
  const Span ys[3] = {{0, h, y + 1}, {0, 1, y}, {h - 1, 1, y + 1 + h}};
  for (const Span& sx : xs)
    for (const Span& sy : ys)
      glBlitFramebuffer(sx.from, sy.from, sx.from + sx.size, sy.from + sy.size, sx.to, sy.to, sx.to + sx.size,
                        sy.to + sy.size, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  RenderTarget::RebindActive();
  entries_[id] = {x + 1, y + 1, w, h, tex->pixelVersion(), false};
  NoteContentChange();
}

}  // namespace platform
