#include "platform/gfx/graphics.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/graphics_context.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/pass_binding.h"
#include "platform/gfx/render_target.h"

namespace platform {

void Graphics::Blit(const TextureSource& src, RenderTarget* dst, Material* material, int pass) {
  GraphicsContext& gc = GraphicsContext::Get();
  // A plain copy between two images of one size is a framebuffer blit: the
  // same pixels as the copy pass (it samples texel centres), for a fraction
  // of its cost on a software renderer.
  if (!material && dst && src.width() == dst->width() && src.height() == dst->height() &&
      src.sourceId() != dst->sourceId()) {
    if (const unsigned srcFbo = gc.ReadFramebufferOf(src); srcFbo && dst->EnsureCreated()) {
      gc.CopyFramebuffer(srcFbo, {src.width(), src.height()}, dst->fbo(), {dst->width(), dst->height()}, false);
      return;
    }
  }
  Material* m = material ? material : gc.Builtin(BuiltinMaterial::Blit);
  if (!m) return;
  if (pass >= m->passCount()) {
    log::Warn("gfx.no_pass", "Graphics::Blit: " + m->name() + " has no pass " + std::to_string(pass));
    return;
  }
  // Sampling the texture being drawn into is undefined in GL: copy it aside.
  const TextureSource* source = &src;
  RenderTarget* aside = nullptr;
  if (dst && src.sourceId() == dst->sourceId()) {
    aside = RenderTarget::GetTemporary(dst->width(), dst->height(), false, dst->filter());
    if (!aside) return;
    CopyTexture(*dst, *aside);
    source = aside;
  }
  RenderTarget* previous = RenderTarget::Active();
  RenderTarget::SetActive(dst);
  // One triangle over the whole target; uv 0..1 across the visible part.
  const StreamVertex tri[3] = {
      {{-1, -1, 0}, {0, 0}, Color::White()},
      {{3, -1, 0}, {2, 0}, Color::White()},
      {{-1, 3, 0}, {0, 2}, Color::White()},
  };
  const Material::DrawContext ctx{Mat4::Identity(), Mat4::Identity(), source};
  const int first = pass < 0 ? 0 : pass;
  const int last = pass < 0 ? m->passCount() : pass + 1;
  for (int p = first; p < last; ++p) gc.DrawStream(*m, p, ctx, GL_TRIANGLES, tri, 3);
  RenderTarget::SetActive(previous);
  if (aside) RenderTarget::ReleaseTemporary(aside);
}

void Graphics::CopyTexture(const RenderTarget& src, RenderTarget& dst) {
  if (&src == &dst || !src.EnsureCreated() || !dst.EnsureCreated()) return;
  const bool same = src.width() == dst.width() && src.height() == dst.height();
  GraphicsContext::Get().CopyFramebuffer(src.fbo(), {src.width(), src.height()}, dst.fbo(), {dst.width(), dst.height()},
                                         !same);
}

void Graphics::Clear(Color color, bool depth) { GraphicsContext::Get().Clear(std::nullopt, color, depth); }

void Graphics::DrawQuad(const QuadDraw& q) {
  GraphicsContext& gc = GraphicsContext::Get();
  Material* m = q.material ? q.material : gc.Builtin(BuiltinMaterial::Quad);
  if (!m) return;
  const Vec2i size = RenderTarget::ActiveSize();
  if (size.x <= 0 || size.y <= 0) return;
  // A quad that covers no pixel centre of the target (a panel parked just
  // beyond the screen's edge) changes no pixel: it is not drawn.
  float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
  for (const Vec2& c : q.corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  if (maxX < 0.5f || maxY < 0.5f || minX > static_cast<float>(size.x) - 0.5f ||
      minY > static_cast<float>(size.y) - 0.5f)
    return;
  Rect uv = q.uv;
  const TextureSource* texture = q.texture ? q.texture : &gc.whiteTexture();
  // The engine's quads of UI images on the screen sample them from the
  // shared atlas, so that quads of different images draw with one binding.
  // Render targets (the paint layers) are drawn from the images themselves:
  // the atlas's coordinates round elsewhere, and a sample may come out one
  // step off.
  if (SpriteAtlas* atlas = q.atlas && !q.material && !RenderTarget::Active() ? gc.spriteAtlas() : nullptr)
    if (const std::optional<Rect> inAtlas = atlas->Find(*texture, uv)) {
      uv = *inAtlas;
      texture = atlas;
    }
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}};
  StreamVertex v[6];
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    const int c = kOrder[i];
    v[i] = {{q.corners[c].x, q.corners[c].y, 0}, uvs[c], q.color};
  }
  const Mat4 pixels = Mat4::Ortho(0, static_cast<float>(size.x), 0, static_cast<float>(size.y), -1, 1);
  const Material::DrawContext ctx{pixels, Mat4::Identity(), texture};
  std::optional<RectInt> scissor;
  if (q.scissor) {
    if (q.scissor->empty()) return;
    const Vec2i origin = RenderTarget::ActiveOrigin();
    scissor = RectInt{origin.x + q.scissor->x, origin.y + q.scissor->y, q.scissor->width, q.scissor->height};
  }
  gc.DrawStream(*m, q.pass, ctx, GL_TRIANGLES, v, 6, scissor);
}

void Graphics::DrawMesh(const Mesh& mesh, const Mat4& model, const Mat4& viewProjection, Material& material,
                        int pass) {
  if (mesh.triangles().empty()) return;
  GraphicsContext& gc = GraphicsContext::Get();
  const Material::DrawContext ctx{viewProjection * model, model, nullptr};
  const int first = pass < 0 ? 0 : pass;
  const int last = pass < 0 ? material.passCount() : std::min(pass + 1, material.passCount());
  thread_local PassBinding binding;
  for (int p = first; p < last; ++p) {
    if (!material.Resolve(p, ctx, binding)) continue;
    gc.DrawMesh(mesh, binding);
  }
}

void Graphics::SetSpriteAtlasOn(bool on) { GraphicsContext::Get().SetSpriteAtlasOn(on); }

std::uint64_t Graphics::DrawCallCount() { return DrawCallTotal(); }
std::uint64_t Graphics::ProgramSwitchCount() { return ProgramSwitchTotal(); }

Graphics::OverlayId Graphics::AddOverlay(int order, std::function<void()> draw) {
  return GraphicsContext::Get().AddOverlay(order, std::move(draw));
}

void Graphics::RemoveOverlay(OverlayId id) {
  if (GraphicsContext* gc = GraphicsContext::IfExists()) gc->RemoveOverlay(id);
}

void Graphics::RenderFrame() { GraphicsContext::Get().RenderFrame(); }

}  // namespace platform
