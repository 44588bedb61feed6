#include "platform/gfx/graphics_context.h"

#include "platform/gfx/screen_fill.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/gl_api.h"

namespace platform {
namespace {

GraphicsContext* g_context = nullptr;
std::uint64_t g_drawCalls = 0;

// Lives inside the engine hooks; the engine drops its hooks before its GL
// context, so the graphics state is freed while GL still works.
struct ContextOwner {
  ~ContextOwner() {
    delete g_context;
    g_context = nullptr;
  }
};

std::unique_ptr<Texture> Solid(Color32 c) {
  auto t = Texture::Create({.width = 1, .height = 1, .filter = FilterMode::Point});
  t->SetPixel(0, 0, c);
  t->Apply();
  return t;
}

}  // namespace

void CountDrawCall() { ++g_drawCalls; }
std::uint64_t DrawCallTotal() { return g_drawCalls; }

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
  engine.AddHook(FramePhase::Render, [owner] { g_context->RenderFrame(); });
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
  glBindVertexArray(0);
}

GraphicsContext::~GraphicsContext() {
  RenderTarget::SetActive(nullptr);
  temporaries_.clear();
  for (auto& b : builtins_) b.reset();
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

Material* GraphicsContext::Builtin(BuiltinMaterial which) {
  const auto i = static_cast<std::size_t>(which);
  if (!builtinTried_[i]) {
    builtinTried_[i] = true;
    static const char* const names[] = {"engine/blit", "engine/quad", "engine/vertex_color"};
    builtins_[i] = Material::Load(names[i]);
  }
  return builtins_[i].get();
}

void GraphicsContext::DrawStream(const Material& material, int pass, const Material::DrawContext& ctx,
                                 unsigned glMode, const StreamVertex* vertices, std::size_t count) {
  if (count == 0 || !material.Bind(pass, ctx)) return;
  RenderTarget::ApplyViewport();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = count * sizeof(StreamVertex);
  if (bytes > vboBytes_) vboBytes_ = std::max(bytes, vboBytes_ * 2);
  // Orphan the old storage so the driver need not wait for the last draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
  glVertexAttrib3f(3, 0, 0, -1);
  glVertexAttrib4f(4, 1, 0, 0, -1);
  glDrawArrays(glMode, 0, static_cast<GLsizei>(count));
  CountDrawCall();
  glBindVertexArray(0);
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
