#include "platform/gfx/graphics_context.h"

#include "platform/gfx/screen_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/pass_binding.h"

namespace platform {
namespace {

GraphicsContext* g_context = nullptr;
std::uint64_t g_drawCalls = 0;
std::uint64_t g_content = 0;

// The order of the recording's hooks: before and after every other hook of
// the Render phase; the recording reaches GL before the GUI draws over it.
constexpr int kRecordingStarts = -1'000'000;
constexpr int kRecordingEnds = 1'000'000;
// The vertex attribute of StreamVertex::slot (a_slot in the shaders).
constexpr GLuint kSlotAttribute = 5;
#if !defined(__EMSCRIPTEN__)
// The longest wait for the GPU to finish a frame; a driver slower than
// this (a hung one) lets the next frame go ahead rather than freezing.
constexpr GLuint64 kFrameWaitNanoseconds = 2'000'000'000;
#endif

// Lives inside the engine hooks; the engine drops its hooks before its GL
// context, so the graphics state is freed while GL still works.
struct ContextOwner {
  ~ContextOwner() {
    delete g_context;
    g_context = nullptr;
  }
};

// The framebuffer pixels that triangles placed at mvp times their positions
// may touch, a pixel wider on every side than their extent (within the
// scissor, when one is set); none when a vertex lies behind the eye.
std::optional<RectInt> PixelBounds(const Mat4& mvp, const RectInt& viewport, const StreamVertex* v, std::size_t n,
                                   const std::optional<RectInt>& scissor) {
  const auto& m = mvp.m;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3& p = v[i].position;
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (!(w > 1e-6f)) return std::nullopt;
    const float x = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w;
    const float y = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w;
    const float px = static_cast<float>(viewport.x) + (x + 1) * 0.5f * static_cast<float>(viewport.width);
    const float py = static_cast<float>(viewport.y) + (y + 1) * 0.5f * static_cast<float>(viewport.height);
    if (!std::isfinite(px) || !std::isfinite(py)) return std::nullopt;
    if (i == 0 || px < x0) x0 = px;
    if (i == 0 || px > x1) x1 = px;
    if (i == 0 || py < y0) y0 = py;
    if (i == 0 || py > y1) y1 = py;
  }
  constexpr float kLimit = 1 << 24;
  if (x0 < -kLimit || y0 < -kLimit || x1 > kLimit || y1 > kLimit) return std::nullopt;
  RectInt r{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
  r.width = static_cast<int>(std::ceil(x1)) + 1 - r.x;
  r.height = static_cast<int>(std::ceil(y1)) + 1 - r.y;
  if (scissor) {
    const int ax = std::max(r.x, scissor->x), ay = std::max(r.y, scissor->y);
    const int bx = std::min(r.x + r.width, scissor->x + scissor->width);
    const int by = std::min(r.y + r.height, scissor->y + scissor->height);
    r = {ax, ay, std::max(0, bx - ax), std::max(0, by - ay)};
  }
  return r;
}

std::unique_ptr<Texture> Solid(Color32 c) {
  auto t = Texture::Create({.width = 1, .height = 1, .filter = FilterMode::Point});
  t->SetPixel(0, 0, c);
  t->Apply();
  return t;
}

}  // namespace

void CountDrawCall() { ++g_drawCalls; }
std::uint64_t DrawCallTotal() { return g_drawCalls; }
void NoteContentChange() {
  if (!g_context || !g_context->recording()) ++g_content;
}
std::uint64_t ContentGeneration() { return g_content; }

GraphicsContext& GraphicsContext::Get() {
  if (g_context) return *g_context;
  if (!Engine::Exists() || !Engine::Current().window()) {
    std::fprintf(stderr,
                 "platform::Graphics: no GL context. Create the platform::Engine with a window "
                 "(EngineDesc::window, headless in tests) before drawing.\n");
    std::abort();
  }
  g_context = new GraphicsContext();
  log::Debug("GL: " + GlVersion());
  auto owner = std::make_shared<ContextOwner>();
  Engine& engine = Engine::Current();
  engine.AddHook(FramePhase::Render, [owner] { g_context->BeginRecording(); }, kRecordingStarts);
  engine.AddHook(FramePhase::Render, [owner] { g_context->RenderFrame(); });
  engine.AddHook(FramePhase::Render, [owner] { g_context->EndRecording(); }, kRecordingEnds);
  engine.AddHook(FramePhase::Present, [owner] { g_context->Present(); });
  engine.AddHook(FramePhase::EndOfFrame, [owner] { g_context->FlushTemporaries(false); });
  return *g_context;
}

GraphicsContext* GraphicsContext::IfExists() { return g_context; }

GraphicsContext::GraphicsContext() {
  white_ = Solid({255, 255, 255, 255});
  black_ = Solid({0, 0, 0, 255});
  clear_ = Solid({0, 0, 0, 0});
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(StreamVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, color)));
  glEnableVertexAttribArray(kSlotAttribute);
  glVertexAttribPointer(kSlotAttribute, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, slot)));
  glBindVertexArray(0);
}

GraphicsContext::~GraphicsContext() {
  if (lastFrameDone_) glDeleteSync(static_cast<GLsync>(lastFrameDone_));
  RenderTarget::SetActive(nullptr);
  temporaries_.clear();
  atlas_.reset();
  for (auto& b : builtins_) b.reset();
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  if (readFbo_) glDeleteFramebuffers(1, &readFbo_);
}

Material* GraphicsContext::Builtin(BuiltinMaterial which) {
  const auto i = static_cast<std::size_t>(which);
  if (!builtinTried_[i]) {
    builtinTried_[i] = true;
    static const char* const names[] = {"engine/blit", "engine/quad", "engine/vertex_color", "engine/quad_batch"};
    builtins_[i] = Material::Load(names[i]);
  }
  return builtins_[i].get();
}

SpriteAtlas* GraphicsContext::spriteAtlas() {
  if (!atlasOn_) return nullptr;
  if (!atlas_) atlas_ = std::make_unique<SpriteAtlas>(*white_);
  return atlas_.get();
}

void GraphicsContext::SetSpriteAtlasOn(bool on) {
  atlasOn_ = on;
  if (!on) atlas_.reset();
}

FrameRecording::Target GraphicsContext::ActiveTarget() const {
  const RenderTarget* active = RenderTarget::Active();
  const Vec2i origin = RenderTarget::ActiveOrigin(), size = RenderTarget::ActiveSize();
  return {active ? active->fbo() : 0u, RectInt{origin.x, origin.y, size.x, size.y}};
}

void GraphicsContext::DrawStream(const Material& material, int pass, const Material::DrawContext& ctx,
                                 unsigned glMode, const StreamVertex* vertices, std::size_t count,
                                 const std::optional<RectInt>& scissor) {
  if (count == 0) return;
  if (recording()) {
    thread_local PassBinding binding;
    if (!material.Resolve(pass, ctx, binding)) return;
    const FrameRecording::Target target = ActiveTarget();
    std::optional<RectInt> bounds;
    if (binding.placesByMvp) {
      bounds = PixelBounds(ctx.mvp, target.viewport, vertices, count, scissor);
      // Triangles wholly outside the viewport (a panel slid off the screen)
      // or the scissor leave every pixel as it is: such a draw is not
      // recorded at all, so it neither costs a draw call nor keeps later
      // draws from joining earlier ones.
      if (bounds && RectInt::Intersect(*bounds, target.viewport).empty()) return;
    }
    recording_.AddStream(target, scissor, binding, glMode, vertices, count, bounds);
    return;
  }
  if (!material.Bind(pass, ctx)) return;
  RenderTarget::ApplyViewport();
  if (scissor) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor->x, scissor->y, scissor->width, scissor->height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage of just this draw's size, so the driver need not wait for
  // the last draw (and keeps no larger buffer alive for it meanwhile).
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(StreamVertex)), vertices, GL_STREAM_DRAW);
  glVertexAttrib3f(3, 0, 0, -1);
  glVertexAttrib4f(4, 1, 0, 0, -1);
  glDrawArrays(glMode, 0, static_cast<GLsizei>(count));
  CountDrawCall();
  glBindVertexArray(0);
  if (scissor) glDisable(GL_SCISSOR_TEST);
  NoteContentChange();
}

void GraphicsContext::DrawMesh(const Mesh& mesh, const PassBinding& binding) {
  if (recording()) {
    recording_.AddMesh(ActiveTarget(), binding, mesh);
    return;
  }
  RenderTarget::ApplyViewport();
  glDisable(GL_SCISSOR_TEST);
  ApplyPassBinding(binding, nullptr);
  mesh.DrawNow();
  CountDrawCall();
  NoteContentChange();
}

void GraphicsContext::Clear(const std::optional<RectInt>& scissor, std::optional<Color> color, bool depth) {
  if (recording()) {
    recording_.AddClear(ActiveTarget(), scissor, color, depth);
    return;
  }
  RenderTarget::RebindActive();
  if (scissor) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor->x, scissor->y, scissor->width, scissor->height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  GLbitfield bits = 0;
  if (color) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color->r, color->g, color->b, color->a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
  if (scissor) glDisable(GL_SCISSOR_TEST);
  NoteContentChange();
}

void GraphicsContext::ClearScreen(const std::optional<RectInt>& scissor, std::optional<Color> color, bool depth) {
  RenderTarget* before = RenderTarget::Active();
  if (before) RenderTarget::SetActive(nullptr);
  Clear(scissor, color, depth);
  if (before) RenderTarget::SetActive(before);
}

void GraphicsContext::CopyFramebuffer(unsigned srcFbo, Vec2i srcSize, unsigned dstFbo, Vec2i dstSize, bool linear) {
  if (recording()) {
    recording_.AddCopy(srcFbo, srcSize, {dstFbo, RectInt{0, 0, dstSize.x, dstSize.y}}, dstSize, linear);
    return;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, srcFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dstFbo);
  glBlitFramebuffer(0, 0, srcSize.x, srcSize.y, 0, 0, dstSize.x, dstSize.y, GL_COLOR_BUFFER_BIT,
                    linear ? GL_LINEAR : GL_NEAREST);
  // A texture lent to the read framebuffer is given back (an attachment
  // would keep its storage alive once the texture is deleted).
  if (srcFbo == readFbo_) glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  RenderTarget::RebindActive();
  NoteContentChange();
}

unsigned GraphicsContext::ReadFramebufferOf(const TextureSource& source) {
  if (const auto* target = dynamic_cast<const RenderTarget*>(&source)) return target->EnsureCreated() ? target->fbo() : 0;
  if (recording()) return 0;
  if (!readFbo_) glGenFramebuffers(1, &readFbo_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source.glId(), 0);
  const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  return complete ? readFbo_ : 0;
}

void GraphicsContext::FlushRecording() {
  if (!recording()) return;
  recording_.Flush(vao_, vbo_);
  RenderTarget::RebindActive();
  if (Engine::Exists()) Engine::Current().MarkFrameChanged();
}

void GraphicsContext::SetUpQuadBatching() {
  batchingSet_ = true;
  Material* quad = Builtin(BuiltinMaterial::Quad);
  Material* batch = Builtin(BuiltinMaterial::QuadBatch);
  if (!quad || !batch) return;
  const Material::DrawContext ctx{Mat4::Identity(), Mat4::Identity(), &whiteTexture()};
  PassBinding q, b;
  if (!quad->Resolve(0, ctx, q) || !batch->Resolve(0, ctx, b)) return;
  // The batch's u_MVP and its samplers in slot order.
  PassBinding slots;
  slots.program = b.program;
  slots.state = b.state;
  slots.placesByMvp = b.placesByMvp;
  const GLint mvp = glGetUniformLocation(b.program, "u_MVP");
  slots.uniforms.push_back({mvp, GL_FLOAT_MAT4, {}});
  for (int i = 0; i < FrameRecording::kBatchSlots; ++i) {
    const GLint at = glGetUniformLocation(b.program, ("_Tex" + std::to_string(i)).c_str());
    if (at < 0) return;
    slots.samplers.push_back({at, whiteTexture().glId(), 0});
  }
  if (mvp < 0 || q.uniforms.size() != 1 || q.samplers.size() != 1) return;
  recording_.SetQuadBatching(q.program, slots);
}

void GraphicsContext::BeginRecording() {
  if (!batchingSet_) SetUpQuadBatching();
  // The images the last frames drew on their own go into the atlas now,
  // before this frame's draws are recorded (and may read them there).
  if (atlas_ && atlas_->hasNoted())
    atlas_->CopyNoted([this](TextureSourceId id) {
      const TextureSource* source = TextureSource::Find(id);
      return source ? ReadFramebufferOf(*source) : 0u;
    });
  recording_.Begin();
}

void GraphicsContext::EndRecording() {
  recording_.End();
  recordedContent_ = g_content;
  if (!presentedOnce_ || g_content != presentedContent_ || !recording_.SameAsSubmitted())
    Engine::Current().MarkFrameChanged();
}

void GraphicsContext::Present() {
  // One frame in flight at most: the frame presented last is finished
  // before this one is handed over (the work of this frame before its draws
  // overlapped it). A driver that queues frames (llvmpipe does) would let
  // the queue grow whenever the app draws faster than the GPU rasterises,
  // and the first call that must wait for the GPU (a read-back, a texture
  // drawn into and then sampled) would then wait for all of them at once.
#if defined(__EMSCRIPTEN__)
  // A page's frames are handed to the browser, which paces them itself;
  // WebGL allows no wait on the GPU at all.
  recording_.Submit(vao_, vbo_);
#else
  if (lastFrameDone_) {
    auto* done = static_cast<GLsync>(lastFrameDone_);
    glClientWaitSync(done, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
    glDeleteSync(done);
    lastFrameDone_ = nullptr;
  }
  recording_.Submit(vao_, vbo_);
  lastFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
  RenderTarget::RebindActive();
  presentedContent_ = recordedContent_;
  presentedOnce_ = true;
}

RenderTarget* GraphicsContext::GetTemporary(int width, int height, bool depth, FilterMode filter) {
  for (Temporary& t : temporaries_)
    if (!t.inUse && t.target->width() == width && t.target->height() == height && t.depth == depth) {
      t.inUse = true;
      t.idleFrames = 0;
      t.target->SetFilter(filter);
      return t.target.get();
    }
  auto rt = RenderTarget::Create({.width = width, .height = height, .depth = depth, .filter = filter});
  if (!rt) return nullptr;
  temporaries_.push_back({std::move(rt), depth, true, 0});
  return temporaries_.back().target.get();
}

void GraphicsContext::ReleaseTemporary(RenderTarget* target) {
  for (Temporary& t : temporaries_)
    if (t.target.get() == target) {
      t.inUse = false;
      t.idleFrames = 0;
      return;
    }
  log::Warn("gfx.not_temporary", "RenderTarget::ReleaseTemporary: the target did not come from GetTemporary");
}

void GraphicsContext::FlushTemporaries(bool all) {
  for (Temporary& t : temporaries_)
    if (!t.inUse) ++t.idleFrames;
  std::erase_if(temporaries_, [all](const Temporary& t) { return !t.inUse && (all || t.idleFrames > 2); });
}

GraphicsContext::OverlayId GraphicsContext::AddOverlay(int order, std::function<void()> draw) {
  overlays_.push_back({nextOverlay_, order, std::move(draw)});
  std::stable_sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  return nextOverlay_++;
}

void GraphicsContext::RemoveOverlay(OverlayId id) {
  for (Overlay& o : overlays_)
    if (o.id == id) o.draw = nullptr;
}

void GraphicsContext::RenderFrame() {
  Camera::RenderAll();
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (!overlays_[i].draw) continue;
    auto draw = overlays_[i].draw;  // an overlay may add or remove overlays
    RenderTarget::SetActive(nullptr);
    draw();
  }
  std::erase_if(overlays_, [](const Overlay& o) { return !o.draw; });
  RenderTarget::SetActive(nullptr);
}

}  // namespace platform
