// The paint screen of the real app at 1080x1920 on llvmpipe, driven as a
// person drives it: the Main scene built from its file, picture 0 opened
// from the catalogue, tools chosen with their buttons, and touches on the
// picture run through whole engine frames (AppScene). Nothing here reaches
// into the painting engine's state.
//
// Each touch is timed twice, from the same iterations:
//   part   the touch's own work: from the frame's start to the start of its
//          rendering (input, delayed calls, every component's Update, the
//          tweens), with the GPU work it issued finished (glFinish at both ends)
//   frame  the whole frame that carries the touch, rendering included, until
//          the GPU is done
//
//   touch-down   the brush's touch-down in the picture's largest region (the
//                background): the undo snapshot, the region fill, the mask
//                upload and the first dab
//   fill tap     the fill tool's tap, its touch-down frame
//   segment      a held finger moved 40 pixels, with the brush (radius 12) and
//                with the fill tool
//   finishing    the finish button on the real clock: the longest frame
//                from the finger's lift until the panel says the picture was
//                kept (reading the artwork back, showing it on the share
//                panel; encoding and storing run on worker threads), and
//                the time from the start of the frame that finishes (the
//                one in which the finish button's click runs: it reads the
//                artwork back and starts the encode) until the new record
//                is in the store, as the main thread reads it; held against
//                libpng's default-level encode of the same artwork
//   UI frame     a frame of the paint screen while its top bar slides: GL
//                draw calls, held against the number of UI elements it draws,
//                and the whole frame's time
//
// Peer of the touches: the framebuffer blit of a render target of the paint
// layers' size (Graphics::CopyTexture), the cheapest full copy of a layer.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app_scene.h"
#include "compare.h"
#include "libpng_encode.h"
#include "temp_folder.h"
#include "painting/animated_button.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_raycast.h"

namespace {

using platform::Vec2;
using Kind = platform::TouchEvent::Kind;

constexpr float kSegment = 40;  // screen pixels (one a texel: the layers are the screen's width)
constexpr int kSettleFrames = 40;

struct Paint {
  bench::AppScene app{{}};
  Vec2 touch;  // in the background region, near the drawing area's top-left corner
  std::unique_ptr<platform::RenderTarget> a, b;
  int layerW = 0, layerH = 0;
  bench::Clock::time_point partStart;
  double part = 0;

  Paint() {
    app.OpenPicture(0);
    const platform::Rect area = app.ScreenRect("Canvas/PaintPanel/DrawingArea");
    layerW = static_cast<int>(area.width);
    layerH = static_cast<int>(area.height);
    touch = {area.x + 24, area.yMax() - 24};
    a = platform::RenderTarget::Create({.width = layerW, .height = layerH});
    b = platform::RenderTarget::Create({.width = layerW, .height = layerH});
    platform::Graphics::CopyTexture(*a, *b);
    app.engine().AddHook(platform::FramePhase::BeforeInput, [this] {
      glFinish();
      partStart = bench::Clock::now();
    });
    app.engine().AddHook(platform::FramePhase::Animate, [this] {
      glFinish();
      part = bench::Ms(bench::Clock::now() - partStart);
    });
    std::printf("paint_bench: paint layers %dx%d, touch at (%.0f, %.0f)\n", layerW, layerH, touch.x, touch.y);
  }

  // The touch's frame: its part and the whole frame, in milliseconds.
  std::pair<double, double> Timed(Kind kind, Vec2 at) {
    app.Touch(kind, at);
    const double whole = app.TimedFrame();
    return {part, whole};
  }
  void Settle() { app.Frames(kSettleFrames); }
  void Tool(const char* name) {
    app.Tap(std::string("Canvas/PaintPanel/BottomBar/") + name);
    Settle();
  }
};
Paint* g = nullptr;

// [SECTION] touches

void TouchDown(benchmark::State& state, const char* tool, bool whole) {
  g->Tool(tool);
  for (auto _ : state) {
    const auto [part, frame] = g->Timed(Kind::Down, g->touch);
    state.SetIterationTime((whole ? frame : part) / 1e3);
    g->app.Touch(Kind::Up, g->touch);
    g->app.Frame();
    g->Settle();
  }
}
void BM_TouchDownBrushPart(benchmark::State& s) { TouchDown(s, "Brush", false); }
void BM_TouchDownBrushFrame(benchmark::State& s) { TouchDown(s, "Brush", true); }
void BM_FillTapFrame(benchmark::State& s) { TouchDown(s, "Fill", true); }
void BM_FillTapPart(benchmark::State& s) { TouchDown(s, "Fill", false); }

// Ten touch-downs on the page 0.1 s apart (six frames), the tool switched
// between them, brush and fill in turn, as a quick child does: the tool's
// button tapped, a frame, the page touched down, up, a frame. The slowest
// touch-down of the ten (its part of the frame, or the whole frame) is the
// figure: the next undo snapshot's storage has no rest to be made in.
void TouchRapid(benchmark::State& state, bool whole) {
  const platform::Rect area = g->app.ScreenRect("Canvas/PaintPanel/DrawingArea");
  const Vec2 points[2] = {g->touch, {area.xMax() - 24, area.yMax() - 24}};
  for (auto _ : state) {
    double slowest = 0;
    for (int i = 0; i < 10; ++i) {
      g->app.Tap(std::string("Canvas/PaintPanel/BottomBar/") + (i % 2 == 0 ? "Brush" : "Fill"));
      g->app.Frame();
      const auto [part, frame] = g->Timed(Kind::Down, points[i % 2]);
      slowest = std::max(slowest, whole ? frame : part);
      g->app.Touch(Kind::Up, points[i % 2]);
      g->app.Frame();
      g->app.Frame();
    }
    state.SetIterationTime(slowest / 1e3);
    g->Settle();
  }
}
void BM_TouchRapidPart(benchmark::State& s) { TouchRapid(s, false); }
void BM_TouchRapidFrame(benchmark::State& s) { TouchRapid(s, true); }

// A held finger going back and forth between two points 40 pixels apart.
void Segment(benchmark::State& state, const char* tool, bool whole) {
  g->Tool(tool);
  g->app.Touch(Kind::Down, g->touch);
  g->app.Frame();
  bool out = false;
  for (auto _ : state) {
    out = !out;
    const Vec2 to = out ? Vec2{g->touch.x + kSegment, g->touch.y} : g->touch;
    const auto [part, frame] = g->Timed(Kind::Move, to);
    state.SetIterationTime((whole ? frame : part) / 1e3);
  }
  g->app.Touch(Kind::Up, g->touch);
  g->app.Frame();
  g->Settle();
}
void BM_SegmentBrushPart(benchmark::State& s) { Segment(s, "Brush", false); }
void BM_SegmentFillPart(benchmark::State& s) { Segment(s, "Fill", false); }
void BM_SegmentFillFrame(benchmark::State& s) { Segment(s, "Fill", true); }

void BM_LayerBlit(benchmark::State& state) {
  for (auto _ : state) {
    platform::Graphics::CopyTexture(*g->a, *g->b);
    glFinish();
  }
}

// [SECTION] finishing

struct Finishing {
  double held = 0;     // the longest frame from the lift until the picture shows as kept
  double durable = 0;  // from the start of the frame in which the finish's click runs until the record is stored
};

// One finish: a fill of the background in one of two colours (so that each
// record differs from the last), the finish button, the frames until the
// stored record changes, and the share panel closed again.
Finishing FinishOnce(int colour) {
  bench::AppScene& app = g->app;
  platform::SceneObject* swatches = app.Find("Canvas/PaintPanel/BottomBar/Palette/Viewport/FillParent");
  if (!swatches || swatches->childCount() < 2) bench::Fail("the fill palette has fewer than two swatches");
  platform::SceneObject* swatch = swatches->child(static_cast<std::size_t>(colour));
  app.TapAt(swatch->GetComponent<platform::RectTransform>()->ScreenRect().center());
  app.TapAt(g->touch);
  g->Settle();
  const std::string key = "image_0";
  const std::optional<std::string> before = app.store().FindString(key);
  // The finish itself on the real clock, as a person finishes: on the
  // fixed clock of scripted runs the record is stored within the tap's
  // frame. Timed from the frame that takes the finger's lift.
  platform::Clock& clock = app.engine().clock();
  const std::optional<double> step = clock.fixedStep();
  const std::string finish = "Canvas/PaintPanel/TopBar/Finish";
  app.WaitFor(finish);
  const Vec2 at = app.OnScreen(finish)->center();
  clock.SetFixedStep(std::nullopt);
  app.Touch(Kind::Down, at);
  app.Frame();
  app.Touch(Kind::Up, at);
  // The frame in which the button's click action runs is the finish's own.
  auto* button = app.Find(finish)->GetComponent<tintora::AnimatedButton>();
  if (!button) bench::Fail("the finish button is not an AnimatedButton");
  bool clicked = false;
  const auto listener = button->onClick().AddListener([&] { clicked = true; });
  // The finish ends when the share panel says the picture was kept (the
  // thumbnail changes in the same frame); its frames until then count.
  platform::SceneObject* kept = app.Find("Canvas/SharePanel/Card/Title");
  if (!kept) bench::Fail("the share panel has no title");
  platform::SceneObject* panel = app.Find("Canvas/SharePanel");
  if (!panel) bench::Fail("there is no share panel");
  Finishing f;
  // The start of the frame in which the finish button's click runs: the
  // finish's own frame, where the record's encode starts.
  std::optional<bench::Clock::time_point> finishStart;
  bool durable = false;
  for (int i = 0; i < 6000; ++i) {
    glFinish();
    const auto t0 = bench::Clock::now();
    app.Frame();
    const double ms = bench::Ms(bench::Clock::now() - t0);
    f.held = std::max(f.held, ms);
    if (!finishStart && clicked) finishStart = t0;
    if (!durable && app.store().FindString(key) != before) {
      if (!finishStart) bench::Fail("the record changed before the finish button's click");
      f.durable = bench::Ms(bench::Clock::now() - *finishStart);
      durable = true;
    }
    if (durable && kept->activeSelf()) {
      if (!panel->activeSelf()) bench::Fail("the picture shows as kept without the share panel");
      button->onClick().RemoveListener(listener);
      clock.SetFixedStep(step);
      app.Tap("Canvas/SharePanel/Card/Close");
      g->Settle();
      return f;
    }
  }
  bench::Fail("finishing stored no new record and showed it kept within 6000 frames");
}

void BM_FinishHeld(benchmark::State& state) {
  g->Tool("Fill");
  int colour = 0;
  for (auto _ : state) state.SetIterationTime(FinishOnce(colour ^= 1).held / 1e3);
}
void BM_FinishDurable(benchmark::State& state) {
  g->Tool("Fill");
  int colour = 0;
  for (auto _ : state) state.SetIterationTime(FinishOnce(colour ^= 1).durable / 1e3);
}

// The artwork the last finish stored.
std::optional<platform::PixelImage> StoredArtwork() {
  const auto text = g->app.store().FindString("image_0");
  const auto png = text ? platform::Base64Decode(*text) : std::nullopt;
  return png ? platform::DecodePng(*png) : std::nullopt;
}

// libpng at its default level on the artwork the last finish stored.
void BM_LibpngEncodeArtwork(benchmark::State& state) {
  const std::optional<platform::PixelImage> image = StoredArtwork();
  if (!image) {
    state.SkipWithError("no stored artwork to encode");
    return;
  }
  const auto rows = bench::PngRows(image->rgba.data(), image->width, image->height, false);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto out = bench::LibpngEncode(rows, image->width, image->height);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The same encode, its file then written and synced, as a durable store
// of the artwork must be: the peer of "durable".
void BM_LibpngEncodeWriteSync(benchmark::State& state) {
  const std::optional<platform::PixelImage> image = StoredArtwork();
  if (!image) {
    state.SkipWithError("no stored artwork to encode");
    return;
  }
  const auto rows = bench::PngRows(image->rgba.data(), image->width, image->height, false);
  bench::TempFolder folder;
  const std::string file = (folder.path / "artwork.png").string();
  for (auto _ : state) {
    const auto out = bench::LibpngEncode(rows, image->width, image->height);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size()) || ::fsync(fd) != 0) {
      if (fd >= 0) ::close(fd);
      state.SkipWithError("the artwork's file could not be written");
      return;
    }
    ::close(fd);
  }
}

// [SECTION] a frame of a changing UI

// The UI elements the screen's canvases draw now (shown, not transparent).
int DrawnElements() {
  int n = 0;
  for (platform::Canvas* canvas : platform::Canvas::ActiveRootCanvases())
    platform::WalkCanvasGraphics(*canvas, [&](platform::Graphic& graphic, const platform::Rect&, bool) {
      if (graphic.drawColor().a > 0) ++n;
    });
  return n;
}

// Frames while the top bar slides away under a held finger: their GL draw
// calls (as the iteration time, in "milliseconds"), the elements drawn, and
// the whole frame's time (until the GPU is done), so that fewer draws are
// not bought with a slower frame.
enum class UiFigure { Draws, Elements, Time };
void ChangingUi(benchmark::State& state, UiFigure figure) {
  g->Tool("Brush");
  for (auto _ : state) {
    g->app.Touch(Kind::Down, g->touch);
    g->app.Frame();
    const auto before = platform::Graphics::DrawCallCount();
    const int drawn = DrawnElements();
    const double ms = g->app.TimedFrame();
    const auto draws = platform::Graphics::DrawCallCount() - before;
    const double value = figure == UiFigure::Draws ? static_cast<double>(draws)
                         : figure == UiFigure::Elements ? drawn
                                                        : ms;
    state.SetIterationTime(value / 1e3);
    g->app.Touch(Kind::Up, g->touch);
    g->app.Frame();
    g->Settle();
  }
}
void BM_ChangingUiDraws(benchmark::State& s) { ChangingUi(s, UiFigure::Draws); }
void BM_ChangingUiElements(benchmark::State& s) { ChangingUi(s, UiFigure::Elements); }
void BM_ChangingUiFrame(benchmark::State& s) { ChangingUi(s, UiFigure::Time); }

}  // namespace

int main(int argc, char** argv) {
  Paint paint;
  g = &paint;
  using benchmark::kMillisecond;
  auto manual = [](const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)->Unit(kMillisecond)->UseManualTime();
  };
  manual("paint/touch_down/brush/part", BM_TouchDownBrushPart);
  manual("paint/touch_down/brush/frame", BM_TouchDownBrushFrame);
  manual("paint/fill_tap/part", BM_FillTapPart);
  manual("paint/fill_tap/frame", BM_FillTapFrame);
  manual("paint/touch_rapid/slowest_down", BM_TouchRapidPart);
  manual("paint/touch_rapid/slowest_frame", BM_TouchRapidFrame);
  manual("paint/segment/brush12_40/part", BM_SegmentBrushPart);
  manual("paint/segment/fill_tool_40/part", BM_SegmentFillPart);
  manual("paint/segment/fill_tool_40/frame", BM_SegmentFillFrame);
  benchmark::RegisterBenchmark("paint/layer_blit", BM_LayerBlit)->Unit(kMillisecond)->UseRealTime();
  manual("paint/ui_frame/draws", BM_ChangingUiDraws);
  manual("paint/ui_frame/elements", BM_ChangingUiElements);
  manual("paint/ui_frame/frame", BM_ChangingUiFrame);
  manual("finish/main_loop_held", BM_FinishHeld);
  manual("finish/until_durable", BM_FinishDurable);
  benchmark::RegisterBenchmark("finish/libpng_default_encode", BM_LibpngEncodeArtwork)
      ->Unit(kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("finish/libpng_default_encode_written", BM_LibpngEncodeWriteSync)
      ->Unit(kMillisecond)
      ->UseRealTime();

  const std::string blit = "paint/layer_blit/real_time";
  bench::Compare("touch_down_brush_vs_blit", "paint/touch_down/brush/part/manual_time", blit);
  bench::Compare("touch_down_brush_frame_vs_blit", "paint/touch_down/brush/frame/manual_time", blit);
  bench::Compare("touch_down_fill_tap_vs_blit", "paint/fill_tap/part/manual_time", blit);
  bench::Compare("touch_down_fill_tap_frame_vs_blit", "paint/fill_tap/frame/manual_time", blit);
  bench::Compare("touch_rapid_down_vs_blit", "paint/touch_rapid/slowest_down/manual_time", blit);
  bench::Compare("touch_rapid_frame_vs_blit", "paint/touch_rapid/slowest_frame/manual_time", blit);
  bench::Compare("stroke_brush12_40_vs_blit", "paint/segment/brush12_40/part/manual_time", blit);
  bench::Compare("fill_mode_drag_segment_vs_blit", "paint/segment/fill_tool_40/part/manual_time", blit);
  bench::Compare("fill_mode_drag_frame_vs_blit", "paint/segment/fill_tool_40/frame/manual_time", blit);
  bench::Compare("idle_changing_ui_draws_vs_elements", "paint/ui_frame/draws/manual_time",
                 "paint/ui_frame/elements/manual_time");
  bench::Compare("changing_ui_frame_vs_blit", "paint/ui_frame/frame/manual_time", blit);
  const std::string libpng = "finish/libpng_default_encode/real_time";
  const std::string written = "finish/libpng_default_encode_written/real_time";
  // bench/run runs the finish again with the process held to a few
  // processors (TINTORA_BENCH_CORES=N under taskset): its lines are named
  // for them.
  const char* cores = std::getenv("TINTORA_BENCH_CORES");
  const std::string held = cores ? std::string("_") + cores + "_cores" : "";
  bench::Compare("finish_main_loop_vs_libpng6" + held, "finish/main_loop_held/manual_time", libpng);
  bench::Compare("finish_durable_vs_libpng6" + held, "finish/until_durable/manual_time", libpng);
  bench::Compare("finish_durable_vs_libpng6_written" + held, "finish/until_durable/manual_time", written);
  bench::ShowSize("artwork_libpng6", "finish/libpng_default_encode/real_time");
  const int code = bench::RunAndCompare(argc, argv);
  g = nullptr;
  return code;
}
