// The painting engine on llvmpipe at 1080x1500, driven as the app drives it:
// a DrawManager configured in code on a headless 1080x1500 window (drawing
// area the whole window, paint quad under the main camera), touches injected
// as pointer events and run through Engine::Frame.
//
// What a frame's DrawManager work costs is taken between two frame hooks:
// from BeforeInput (after glFinish, so nothing earlier is still drawing) to
// Animate (after glFinish, so the GPU has finished what Update issued). That
// window holds input, the scheduled calls and every component's Update; the
// same window of an idle frame run just before (same pointer state, nothing
// to paint) is subtracted, leaving the DrawManager's part.
//
//   touch-down    region fill under the finger, the mask uploaded with its
//                 mip levels regenerated, the undo snapshot and the first dab
//                 (brush radius 12; and with the fill tool, a dab over every
//                 row), on a page whose one region is the whole picture
//   segment       a held pointer moved 40 texels: brush radius 12, and the
//                 fill tool's segment over every row of the picture
//   undo          the snapshot a touch-down takes (a push onto a full undo
//                 stack) and Undo
//   finishing     Valide: the final pass, read back, PNG, Base64, store write
//   part          the mask upload alone, with its mip levels regenerated and
//                 without, which shows where a touch-down's time goes
//
// Peers: a full-target copy of the whole 1080x1500 layer (the full-target
// pass, as Graphics::Blit draws it) for the stroke work, the plain texture
// copy (Graphics::CopyTexture, a framebuffer blit) for undo, and libpng's
// default-level encode of the finished pixels for Valide.
#include <benchmark/benchmark.h>
#include <png.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/records/selection.h"
#include "compare.h"
#include "libpng_encode.h"
#include "temp_folder.h"
#include "painted_page.h"
#include "painting/draw_manager.h"
#include "painting/snapshot_stack.h"
#include "painting/texture_store.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh_renderer.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/store/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"

namespace {

using platform::Vec2;
using Clock = std::chrono::steady_clock;

constexpr int kW = 1080, kH = 1500;
// The touch point, in the page's one region; texel (x, y) is under screen
// point (x, y) because the drawing area is the whole window.
constexpr Vec2 kTouch{540, 750};
constexpr float kSegment = 40;  // texels a held move travels
constexpr int kBrushRadius = 12;

using bench::TempFolder;

// White with a black frame two pixels wide: one region, the whole page.
std::vector<platform::Color32> FramedPage() {
  std::vector<platform::Color32> px(static_cast<std::size_t>(kW) * kH, {255, 255, 255, 255});
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (x < 2 || y < 2 || x >= kW - 2 || y >= kH - 2) px[static_cast<std::size_t>(y) * kW + x] = {0, 0, 0, 255};
  return px;
}

struct PaintScreen {
  platform::Engine engine{{.window = platform::WindowDesc{.width = kW, .height = kH, .headless = true, .resizable = false},
                           .fixedDt = 1.0 / 60}};
  TempFolder dir;
  std::unique_ptr<platform::PreferenceStore> store = platform::PreferenceStore::Open(dir.path / "prefs.db");
  std::shared_ptr<platform::Material> stroke = platform::Material::Load("painting/stroke");
  std::shared_ptr<platform::Material> final = platform::Material::Load("painting/final");
  std::shared_ptr<platform::Material> quadMaterial = platform::Material::Load("painting/paint_quad");
  std::unique_ptr<platform::Texture> picture = platform::Texture::Create({.width = kW, .height = kH});
  std::unique_ptr<platform::Texture> painted = platform::Texture::Create({.width = kW, .height = kH});
  // Two full-size targets for the peers' copies.
  std::unique_ptr<platform::RenderTarget> a = platform::RenderTarget::Create({.width = kW, .height = kH, .depth = false});
  std::unique_ptr<platform::RenderTarget> b = platform::RenderTarget::Create({.width = kW, .height = kH, .depth = false});
  tintora::DrawManager* dm = nullptr;

  // The frame window (see the top of the file), in seconds.
  Clock::time_point windowStart;
  double window = 0;

  PaintScreen() {
    if (!store || !stroke || !final || !quadMaterial) {
      std::fprintf(stderr, "paint_bench: the store or a painting material did not load\n");
      std::exit(1);
    }
    tintora::TextureStore::SetStore(store.get());
    platform::Scene& scene = engine.scenes().active();

    auto& game = scene.CreateObject("GameManager").AddComponent<tintora::Selection>();
    game.Select(5, nullptr);

    // The main camera only places the quad and casts the touches: it draws
    // nothing, so a frame's rendering stays out of the way of the figures.
    auto& cam = scene.CreateObject("MainCamera").AddComponent<platform::Camera>();
    cam.object().transform.localPosition = {0, 0, -10};
    cam.mainCamera = true;
    cam.cullingMask = 0;
    cam.clearFlags = platform::CameraClearFlags::Nothing;

    platform::Canvas& canvas = platform::CreateCanvas(scene, "Canvas");
    auto& area = platform::AddRectChild(canvas.object(), "Area", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    platform::SceneObject& quad = scene.CreateObject("Quad");
    quad.AddComponent<platform::MeshRenderer>().material = quadMaterial.get();

    platform::SceneObject& panel = scene.CreateObject("PaintPanel");
    panel.SetActive(false);
    dm = &panel.AddComponent<tintora::DrawManager>();
    dm->CustomSize_ = area.GetComponent<platform::RectTransform>();
    dm->RenderMesh = &quad;
    dm->blitMaterial_ = stroke;
    dm->FinalMaterial_ = final;
    dm->Tollerance_ = 100;
    dm->Setup();
    if (dm->surface().dimensions() != tintora::TextureDimensions{kW, kH}) {
      std::fprintf(stderr, "paint_bench: the paint layers are %dx%d, not %dx%d\n", dm->surface().dimensions().w,
                   dm->surface().dimensions().h, kW, kH);
      std::exit(1);
    }
    panel.SetActive(true);

    // The outline layer as the picture camera would leave it.
    picture->SetPixels(FramedPage());
    picture->Apply();
    platform::Graphics::Blit(*picture, dm->surface().outlineLayer());
    dm->Play();

    const auto page = bench::PaintedPage(kW, kH);
    std::memcpy(painted->pixels().data(), page.data(), page.size());
    painted->Apply();
    platform::Graphics::Blit(*painted, a.get());
    platform::Graphics::Blit(*a, b.get());

    engine.AddHook(platform::FramePhase::BeforeInput, [this] {
      glFinish();
      windowStart = Clock::now();
    });
    engine.AddHook(platform::FramePhase::Animate, [this] {
      glFinish();
      window = std::chrono::duration<double>(Clock::now() - windowStart).count();
    });
    engine.Frames(30);  // the panel's opening fades and slides are over
    glFinish();
  }

  ~PaintScreen() { tintora::TextureStore::SetStore(nullptr); }

  // One frame with `event` queued (none: idle); returns its window.
  double Frame(const platform::PointerEvent* event = nullptr) {
    if (event) engine.input().Queue(*event);
    engine.Frame();
    return window;
  }
  double Pointer(platform::PointerEvent::Kind kind, Vec2 at) {
    const platform::PointerEvent e{kind, 0, at};
    return Frame(&e);
  }
  // The DrawManager's part of a frame with `kind` at `at`: its window less
  // an idle frame's just before.
  double Timed(platform::PointerEvent::Kind kind, Vec2 at) {
    const double idle = Frame();
    const double busy = Pointer(kind, at);
    return std::max(0.0, busy - idle);
  }

  void BrushTool() {
    dm->Brush();
    dm->SetBrushSize(kBrushRadius);
  }
  void FillTool() { dm->Fill(); }
  // The blank picture, no snapshots, no finger down.
  void Reset() {
    dm->Clear();
    Pointer(platform::PointerEvent::Kind::Up, kTouch);
    engine.Frames(2);
    glFinish();
  }
};
PaintScreen* g = nullptr;

// [SECTION] touch-down and segments

void TouchDown(benchmark::State& state, bool fillTool) {
  g->Reset();
  fillTool ? g->FillTool() : g->BrushTool();
  for (auto _ : state) {
    state.SetIterationTime(g->Timed(platform::PointerEvent::Kind::Down, kTouch));
    g->Pointer(platform::PointerEvent::Kind::Up, kTouch);
  }
  g->Reset();
}
void BM_TouchDownBrush(benchmark::State& state) { TouchDown(state, false); }
void BM_TouchDownFillTool(benchmark::State& state) { TouchDown(state, true); }

// A held pointer going back and forth between two points 40 texels apart.
void Segment(benchmark::State& state, bool fillTool) {
  g->Reset();
  fillTool ? g->FillTool() : g->BrushTool();
  g->Pointer(platform::PointerEvent::Kind::Down, kTouch);
  bool out = false;
  for (auto _ : state) {
    out = !out;
    const Vec2 to = out ? Vec2{kTouch.x + kSegment, kTouch.y} : kTouch;
    state.SetIterationTime(g->Timed(platform::PointerEvent::Kind::Move, to));
  }
  g->Reset();
}
void BM_SegmentBrush(benchmark::State& state) { Segment(state, false); }
void BM_SegmentFillTool(benchmark::State& state) { Segment(state, true); }

void BM_FullTargetCopy(benchmark::State& state) {
  for (auto _ : state) {
    platform::Graphics::Blit(*g->a, g->b.get());
    glFinish();
  }
}

// A part of the touch-down alone: a full-size mask texture uploaded and its
// mip levels regenerated, as FillMask's Apply does; and the upload alone,
// without mip levels, to show what the regeneration costs.
void MaskUpload(benchmark::State& state, bool mipmaps) {
  auto mask = platform::Texture::Create({.width = kW, .height = kH, .mipmaps = mipmaps});
  std::memcpy(mask->pixels().data(), g->painted->pixels().data(), g->painted->pixels().size_bytes());
  for (auto _ : state) {
    mask->Apply();
    glFinish();
  }
}
void BM_MaskUpload(benchmark::State& state) { MaskUpload(state, true); }
void BM_MaskUploadNoMips(benchmark::State& state) { MaskUpload(state, false); }

// [SECTION] undo

// The snapshot a touch-down takes of the paint layer, alone: the page's
// undo stack is full in a long session, so each push reuses the oldest
// snapshot's storage.
void BM_SaveUndo(benchmark::State& state) {
  g->Reset();
  tintora::SnapshotStack undo(tintora::PaintSurface::kMaxUndo);
  for (int k = 0; k < undo.capacity(); ++k) undo.Push(*g->dm->surface().paintLayer());
  glFinish();
  for (auto _ : state) {
    undo.Push(*g->dm->surface().paintLayer());
    glFinish();
  }
  g->Reset();
}

void BM_Undo(benchmark::State& state) {
  g->Reset();
  g->BrushTool();
  for (auto _ : state) {
    g->Pointer(platform::PointerEvent::Kind::Down, kTouch);  // one snapshot
    g->Pointer(platform::PointerEvent::Kind::Up, kTouch);
    glFinish();
    const auto t0 = Clock::now();
    g->dm->Undo();
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  g->Reset();
}

void BM_TextureCopy(benchmark::State& state) {
  for (auto _ : state) {
    platform::Graphics::CopyTexture(*g->a, *g->b);
    glFinish();
  }
}

// [SECTION] finishing

void BM_Valide(benchmark::State& state) {
  g->Reset();
  platform::Graphics::Blit(*g->painted, g->dm->surface().paintLayer());
  glFinish();
  for (auto _ : state) {
    g->dm->Valide();
    glFinish();
  }
  if (!g->store->FindString("image_5")) state.SkipWithError("Valide stored no record");
  g->Reset();
}

// libpng at its default level on the pixels Valide produced (top row first,
// as a PNG stores them).
void BM_LibpngEncodeDefault(benchmark::State& state) {
  g->Reset();
  platform::Graphics::Blit(*g->painted, g->dm->surface().paintLayer());
  g->dm->Valide();
  const auto px = g->dm->ShareTexture()->bytes();
  const auto rows = bench::PngRows(px.data(), kW, kH, false);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto out = bench::LibpngEncode(rows, kW, kH);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  g->Reset();
}

}  // namespace

int main(int argc, char** argv) {
  PaintScreen surface;
  g = &surface;
  using benchmark::kMillisecond;
  auto manual = [](const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)->Unit(kMillisecond)->UseManualTime();
  };
  auto real = [](const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)->Unit(kMillisecond)->UseRealTime();
  };
  manual("paint/touch_down/brush", BM_TouchDownBrush);
  manual("paint/touch_down/fill_tool", BM_TouchDownFillTool);
  manual("paint/segment/brush12_40", BM_SegmentBrush);
  manual("paint/segment/fill_tool_40", BM_SegmentFillTool);
  real("paint/full_target_copy", BM_FullTargetCopy);
  real("paint/part/mask_upload_mips", BM_MaskUpload);
  real("paint/part/mask_upload_no_mips", BM_MaskUploadNoMips);
  manual("undo/save_undo", BM_SaveUndo);
  manual("undo/undo", BM_Undo);
  real("undo/texture_copy", BM_TextureCopy);
  real("finish/valide", BM_Valide);
  real("finish/libpng_default_encode", BM_LibpngEncodeDefault);

  const std::string copy = "paint/full_target_copy/real_time";
  bench::Compare("touch_down_1080", "paint/touch_down/brush/manual_time", copy);
  bench::Compare("touch_down_1080_fill_tool", "paint/touch_down/fill_tool/manual_time", copy);
  bench::Compare("mask_upload_1080_mips_vs_no_mips", "paint/part/mask_upload_mips/real_time",
                 "paint/part/mask_upload_no_mips/real_time");
  bench::Compare("stroke_brush12_40_vs_copy", "paint/segment/brush12_40/manual_time", copy);
  bench::Compare("stroke_fill_mode_vs_copy", "paint/segment/fill_tool_40/manual_time", copy);
  bench::Compare("undo_save_vs_texture_copy", "undo/save_undo/manual_time", "undo/texture_copy/real_time");
  bench::Compare("undo_restore_vs_texture_copy", "undo/undo/manual_time", "undo/texture_copy/real_time");
  bench::Compare("valide_1080_vs_libpng6", "finish/valide/real_time", "finish/libpng_default_encode/real_time");
  const int code = bench::RunAndCompare(argc, argv);
  g = nullptr;
  return code;
}
