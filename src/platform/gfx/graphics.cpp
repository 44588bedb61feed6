#include "platform/gfx/graphics.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/graphics_context.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_target.h"

namespace platform {

void Graphics::Blit(const TextureSource& src, RenderTarget* dst, Material* material, int pass) {
  GraphicsContext& gc = GraphicsContext::Get();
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
  glDisable(GL_SCISSOR_TEST);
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
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.fbo());
  const bool same = src.width() == dst.width() && src.height() == dst.height();
  glBlitFramebuffer(0, 0, src.width(), src.height(), 0, 0, dst.width(), dst.height(), GL_COLOR_BUFFER_BIT,
                    same ? GL_NEAREST : GL_LINEAR);
  RenderTarget::RebindActive();
}

void Graphics::Clear(Color color, bool depth) {
  RenderTarget::RebindActive();
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(color.r, color.g, color.b, color.a);
  GLbitfield bits = GL_COLOR_BUFFER_BIT;
  if (depth) {
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  glClear(bits);
}

void Graphics::DrawQuad(const QuadDraw& q) {
  GraphicsContext& gc = GraphicsContext::Get();
  Material* m = q.material ? q.material : gc.Builtin(BuiltinMaterial::Quad);
  if (!m) return;
  const Vec2i size = RenderTarget::ActiveSize();
  if (size.x <= 0 || size.y <= 0) return;
  const Rect& uv = q.uv;
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}};
  StreamVertex v[6];
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    const int c = kOrder[i];
    v[i] = {{q.corners[c].x, q.corners[c].y, 0}, uvs[c], q.color};
  }
  const Mat4 pixels = Mat4::Ortho(0, static_cast<float>(size.x), 0, static_cast<float>(size.y), -1, 1);
  const Material::DrawContext ctx{pixels, Mat4::Identity(), q.texture ? q.texture : &gc.whiteTexture()};
  if (q.scissor) {
    if (q.scissor->empty()) return;
    glEnable(GL_SCISSOR_TEST);
    const Vec2i origin = RenderTarget::ActiveOrigin();
    glScissor(origin.x + q.scissor->x, origin.y + q.scissor->y, q.scissor->width, q.scissor->height);
  }
  gc.DrawStream(*m, q.pass, ctx, GL_TRIANGLES, v, 6);
  if (q.scissor) glDisable(GL_SCISSOR_TEST);
}

void Graphics::DrawMesh(const Mesh& mesh, const Mat4& model, const Mat4& viewProjection, Material& material,
                        int pass) {
  if (mesh.triangles().empty()) return;
  RenderTarget::ApplyViewport();
  glDisable(GL_SCISSOR_TEST);
  const Material::DrawContext ctx{viewProjection * model, model, nullptr};
  const int first = pass < 0 ? 0 : pass;
  const int last = pass < 0 ? material.passCount() : std::min(pass + 1, material.passCount());
  for (int p = first; p < last; ++p) {
    if (!material.Bind(p, ctx)) continue;
    mesh.DrawNow();
    CountDrawCall();
  }
}

std::uint64_t Graphics::DrawCallCount() { return DrawCallTotal(); }

Graphics::OverlayId Graphics::AddOverlay(int order, std::function<void()> draw) {
  return GraphicsContext::Get().AddOverlay(order, std::move(draw));
}

void Graphics::RemoveOverlay(OverlayId id) {
  if (GraphicsContext* gc = GraphicsContext::IfExists()) gc->RemoveOverlay(id);
}

void Graphics::RenderFrame() { GraphicsContext::Get().RenderFrame(); }

}  // namespace platform
