/*
 * Builds, binds, reads back and frees the GL objects behind offscreen drawing. The names are made
 * lazily: glId, fbo, the pixel reads and RebindActive go through EnsureCreated, which returns at
 * once when fbo_ is set. Creating storage disturbs the framebuffer binding, so it ends in
 * RebindActive, which may itself call EnsureCreated on the active target. The active target and
 * the count of live storage are shared by all targets.
 */
#include "platform/gfx/render_target.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/graphics_context.h"

namespace platform {
namespace {
int g_liveTargets = 0;
// Not owned; null stands for the screen. The destructor clears it, so it does not outlive its
// target.
RenderTarget* g_active = nullptr;

// Both ends are allowed: 1 and 8192 pass, 0 and 8193 are logged and refused.
bool SizeOk(int w, int h) {
  if (w >= 1 && h >= 1 && w <= RenderTarget::kMaxSide && h <= RenderTarget::kMaxSide) return true;
  log::Error("gfx.target_size", "RenderTarget: size " + std::to_string(w) + "x" + std::to_string(h) +
                                    " is not within 1.." + std::to_string(RenderTarget::kMaxSide) + " a side");
  return false;
}
}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::Create(const RenderTargetDesc& desc) {
  if (!SizeOk(desc.width, desc.height)) return nullptr;
  return std::unique_ptr<RenderTarget>(new RenderTarget(desc));
}

RenderTarget::RenderTarget(const RenderTargetDesc& desc)
    : TextureSource(desc.width, desc.height, desc.filter, desc.wrap, false), depth_(desc.depth) {}

RenderTarget::~RenderTarget() {
  // Must come before Release, which would otherwise rebind this target as the active one and build
  // new storage for an object being destroyed.
  if (g_active == this) SetActive(nullptr);
  Release();
}

int RenderTarget::LiveCount() { return g_liveTargets; }

// Returns 0 when GL refuses the storage, because EnsureCreated zeroes the names on failure.
unsigned RenderTarget::glId() const {
  EnsureCreated();
  return tex_;
}

unsigned RenderTarget::fbo() const {
  EnsureCreated();
  return fbo_;
}

bool RenderTarget::EnsureCreated() const {
  if (fbo_) return true;
  glGenTextures(1, &tex_);
  ApplySampling(tex_);
  // Acts on the bound texture, so it relies on ApplySampling leaving tex_ bound.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
  if (depth_) {
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  }
  ++g_liveTargets;
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::Error("gfx.target_incomplete", "RenderTarget: framebuffer " + std::to_string(width_) + "x" +
                                            std::to_string(height_) + " incomplete (status " +
                                            std::to_string(status) + ")");
    // Undoes everything made above, so the next call finds fbo_ at 0 and tries again.
    --g_liveTargets;
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &tex_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    fbo_ = tex_ = depthBuffer_ = 0;
    // RebindActive would call EnsureCreated on this same target, fail again and recurse without
    // end, so framebuffer 0 is bound directly.
    if (g_active == this) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
      RebindActive();
    }
    return false;
  }
  NoteContentChange();
  // New storage starts transparent black, as on every GPU.
  glViewport(0, 0, width_, height_);
  // A scissor box or colour mask left by earlier draws would limit glClear too, and leave parts of
  // the new texture undefined.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | (depth_ ? GL_DEPTH_BUFFER_BIT : 0));
  RebindActive();
  return true;
}

void RenderTarget::Release() {
  if (!fbo_) return;
  NoteContentChange();
  --g_liveTargets;
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &tex_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  fbo_ = tex_ = depthBuffer_ = 0;
  // Deleting the bound framebuffer makes GL fall back to framebuffer 0. For the active target,
  // RebindActive makes new storage at once.
  if (g_active == this) RebindActive();
}

bool RenderTarget::Resize(int width, int height) {
  if (width == width_ && height == height_) return true;
  // Checked before Release, so a refused size leaves the old contents in place.
  if (!SizeOk(width, height)) return false;
  Release();
  width_ = width;
  height_ = height;
  if (g_active == this) RebindActive();
  return true;
}

void RenderTarget::SetDepth(bool depth) {
  if (depth == depth_) return;
  Release();
  depth_ = depth;
}

void RenderTarget::SamplingChanged() {
  // Without a texture there is nothing to update: EnsureCreated applies the sampling when it makes
  // one.
  if (!tex_) return;
  ApplySampling(tex_);
  NoteContentChange();
}

void RenderTarget::SetActive(RenderTarget* target) {
  g_active = target;
  RebindActive();
}

RenderTarget* RenderTarget::Active() { return g_active; }

Vec2i RenderTarget::ActiveSize() {
  if (g_active) return {g_active->width(), g_active->height()};
  if (Engine::Exists())
    if (Window* w = Engine::Current().window()) return w->size();
  return {0, 0};
}

Vec2i RenderTarget::ActiveOrigin() {
  if (g_active) return {0, 0};
  if (Engine::Exists())
    if (Window* w = Engine::Current().window()) return w->areaOrigin();
  return {0, 0};
}

void RenderTarget::ApplyViewport() {
  const Vec2i origin = ActiveOrigin(), size = ActiveSize();
  glViewport(origin.x, origin.y, size.x, size.y);
}

void RenderTarget::RebindActive() {
  // Falls back to framebuffer 0 when no target is active or GL refuses its storage. First use
  // nests one level: EnsureCreated builds the target, calls back here with fbo_ set, then returns.
  const unsigned fb = g_active && g_active->EnsureCreated() ? g_active->fbo_ : 0;
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  ApplyViewport();
}

RenderTarget* RenderTarget::GetTemporary(int width, int height, bool depth, FilterMode filter) {
  return GraphicsContext::Get().GetTemporary(width, height, depth, filter);
}

void RenderTarget::ReleaseTemporary(RenderTarget* target) {
  if (target) GraphicsContext::Get().ReleaseTemporary(target);
}

void RenderTarget::FlushTemporaries() {
  if (GraphicsContext* ctx = GraphicsContext::IfExists()) ctx->FlushTemporaries(true);
}

PixelImage RenderTarget::ReadPixels() const {
  PixelImage image{width_, height_, {}};
  // On failure the image keeps its width and height but holds no bytes.
  if (!EnsureCreated()) return image;
  image.rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  ReadInto(image.rgba.data());
  return image;
}

bool RenderTarget::ReadPixels(std::span<Color32> into) const {
  return ReadPixels(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(into.data()), into.size_bytes()));
}

bool RenderTarget::ReadPixels(std::span<std::uint8_t> rgba) const {
  // The size is tested first, so a wrong buffer creates no storage. A 2x3 target needs 2 * 3 * 4 =
  // 24 bytes.
  if (rgba.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4 || !EnsureCreated())
    return false;
  ReadInto(rgba.data());
  return true;
}

// Only the read binding changes. On llvmpipe, reading a page-sized target
// that is also bound for drawing took 20-35 ms in the app, against under
// a millisecond for this read into touched memory.
void RenderTarget::ReadInto(void* rgba) const {
  if (GraphicsContext* gc = GraphicsContext::IfExists()) gc->FlushRecording();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // Pack state is global to the context, so both values are set here. RGBA rows are multiples of 4
  // bytes, so alignment 4 adds no padding; row length 0 means rows of width_ pixels.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Binding GL_FRAMEBUFFER sets the read and the draw binding, so this also replaces the read
  // binding made above.
  RebindActive();
}

}  // namespace platform
