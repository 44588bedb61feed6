/*
 * Renders a label's string into a texture and draws it as a single quad. Paint first calls Refresh
 * with the canvas scale and rectangle width, then aligns, transforms and snaps the result. Refresh
 * compares its inputs with the made fields and keeps the old texture when they match, so a new
 * input that shapes the pixels must join both that test and the assignments after it.
 */
#include "platform/ui/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <vector>

#include "platform/gfx/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_painter.h"

namespace platform {

// Both are defined here because the header only declares Texture, and unique_ptr needs the
// complete type to delete it.
Text::Text() = default;
Text::~Text() = default;

void Text::Destroyed() {
  texture_.reset();
  Graphic::Destroyed();
}

void Text::Refresh(float pixelScale, float rectWidth) {
  const int size = static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelScale));
  // SDL_ttf takes a wrap width of 0 as breaking at newlines only, so a very narrow rectangle is
  // held at 1 to keep wrapping on.
  const int wrapPx = wrap ? std::max(1, static_cast<int>(std::floor(rectWidth * pixelScale))) : 0;
  // The enum runs in rows of three: LowerCenter is 7, so 7 % 3 = 1 is the centre column and 7 / 3
  // = 2 the bottom row.
  const int align = static_cast<int>(alignment) % 3;
  // Text without a texture fails this test, so a rendering that failed is tried again at the next
  // paint.
  if (text_ == madeText_ && font == madeFont_ && size == madeSize_ && wrapPx == madeWrap_ && align == madeAlign_ &&
      (texture_ || text_.empty()))
    return;
  madeText_ = text_;
  madeFont_ = font;
  madeSize_ = size;
  madeWrap_ = wrapPx;
  madeAlign_ = align;
  pixelScale_ = pixelScale;
  // Dropped before the early returns below, so that none of them leaves the previous string on
  // show.
  texture_.reset();
  if (text_.empty() || size <= 0) return;

  TTF_Font* f = FontCache::Get().Font(font, size);
  if (!f) return;
  TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT : align == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, text_.c_str(), SDL_Color{255, 255, 255, 255},
                                                         static_cast<Uint32>(wrapPx));
  if (!rendered) return;
  // Bytes R, G, B, A in memory, whatever the machine's byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return;
  ++renders_;
  auto tex = Texture::Create({.width = rgba->w, .height = rgba->h});
  if (tex) {
    // SDL rows run from the top; texture rows from the bottom.
    std::vector<Color32> px(static_cast<std::size_t>(rgba->w) * rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
      // Rows are found by pitch, since a surface row may be padded beyond its width.
      const auto* row = static_cast<const Color32*>(static_cast<const void*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch));
      // In a surface 20 rows high, row 0 is copied to row 19.
      std::copy(row, row + rgba->w, px.begin() + static_cast<std::ptrdiff_t>(rgba->h - 1 - y) * rgba->w);
    }
    tex->SetPixels(px);
    tex->Apply();
    texture_ = std::move(tex);
  }
  SDL_FreeSurface(rgba);
}

void Text::Paint(UiPainter& painter) {
  RectTransform& rt = rectTransform();
  const Rect r = rt.rect();
  const Canvas* c = rt.canvas();
  const float k = c ? c->ScaleFactor() : 1;
  Refresh(k, r.width);
  if (!texture_) return;
  // Dividing by the scale stored with the texture gives canvas units: 210 pixels made at 1.5 are
  // 140 units wide.
  const float w = static_cast<float>(texture_->width()) / pixelScale_;
  const float h = static_cast<float>(texture_->height()) / pixelScale_;
  const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) / 2 : r.xMax() - w;
  const float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) / 2 : r.y;
  const Mat4 m = rt.WorldMatrix();
  std::array<Vec2, 4> corners;
  const Vec2 local[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
  for (int i = 0; i < 4; ++i) {
    const Vec3 v = m.TransformPoint({local[i].x, local[i].y, 0});
    corners[i] = {v.x, v.y};
  }
  // Whole target pixels keep the glyphs sharp.
  const Vec2 snap{std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y};
  // One shift for all four corners keeps the quad's shape; a first corner at (10.3, 20.6) moves
  // everything by (-0.3, 0.4).
  for (Vec2& p : corners) p = p + snap;
  painter.Quad(corners, {0, 0, 1, 1}, drawColor(), texture_.get(), materialForRendering(), true);
}

}  // namespace platform
