// Leak soak of the real paint screen (the Main scene file, every app type
// registered, a preference store in a temporary data folder) on a headless
// 270x480 window: three pictures opened (five openings), 500 brush strokes,
// 200 undos, 20 finishes and 20 clears, all as injected pointer input
// (strokes on the paint quad, taps on the top bar's buttons and the share
// panel's close button).
//
// The live texture and render-target counts after the soak must equal their
// values before it, and after the scene is left their values before the
// scene was loaded; resident memory at the end must stay within a small
// margin of its value halfway through. The window is small so that the
// screen passes stay cheap; the paint layers are 916x1384 whatever the
// window (the drawing area is sized in canvas units), so every stroke,
// snapshot and finish works at the app's real size.
//
// Pictures are opened as a person opens them: the menu's play button, a
// thumbnail of the catalogue, and the paint screen's Home button between
// pictures, each screen change behind the fade.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/component_types.h"
#include "catalogue/game_manager.h"
#include "catalogue/disable_panel.h"
#include "painting/draw_manager.h"
#include "painting/texture_store.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_files.h"
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"
#include "sound/sound_manager.h"
#include "support/app_pointer.h"
#include "support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#define TINTORA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TINTORA_UNDER_ASAN 1
#endif
#endif

namespace {

using platform::Vec2;

constexpr int kWindowW = 270, kWindowH = 480;
constexpr double kFrameSeconds = 0.05;
// Frames for the top bar to slide back after a stroke (0.2 s) with room.
constexpr int kBarFrames = 5;
// Frames from a tap to its click action (0.1 s) and the panel it opens.
constexpr int kClickFrames = 3;
// Frames of a screen change: the click, the fade in and out (2 s), with room.
constexpr int kFadeFrames = 46;
// Frames until the menu's buttons show (3.5 s), with room.
constexpr int kIntroFrames = 75;
// Resident memory may grow this much from the middle of the soak to its end.
// Each figure is the lowest of four checkpoints taken at the same point of a
// round (after a finish and a clear), with the allocator's free pages handed
// back first, so that it shows memory in use rather than freed memory malloc
// keeps. Both halves come after every picture has been drawn once (a
// picture's GL copy is made when it is first shown: 6.2 MiB each). One
// leaked layer-sized texture is 6.2 MiB of pixels and as much again in the
// driver's copy; the second half has 250 strokes, 100 undos and 10
// finishes, so a leak of one layer per finish, or of 128 KiB per stroke, is
// beyond the margin. Below it lies what the driver holds for a while and
// then frees: runs of 3000 strokes showed plateaus of up to 25 MiB and no
// trend.
[[maybe_unused]] constexpr long kRssMarginKiB = 32 * 1024;  // unused under AddressSanitizer

long SettledResidentKiB() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Counts {
  int textures = 0, targets = 0;
  friend bool operator==(const Counts&, const Counts&) = default;
};

Counts LiveCounts() { return {platform::Texture::LiveCount(), platform::RenderTarget::LiveCount()}; }

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << c.textures << " textures, " << c.targets << " render targets";
}

class LeakSoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = platform::PreferenceStore::Open(platform::DataFolder::PreferenceFile(dir_.path()));
    ASSERT_TRUE(store_);
    tintora::SoundManager::SetPreferences(store_.get());
    tintora::TextureStore::SetStore(store_.get());
    engine_ = std::make_unique<platform::Engine>(platform::EngineDesc{
        .window = platform::WindowDesc{.width = kWindowW, .height = kWindowH, .headless = true, .resizable = false},
        .fixedDt = kFrameSeconds});
    tintora::RegisterAllTypes();
    platform::RegisterSceneFiles(engine_->scenes(), platform::ComponentRegistry::Default(),
                                 platform::SceneFilesDesc{.onError = [this](const platform::SceneLoadResult& r) {
                                   sceneFailure_ = r.Message();
                                 }});
    engine_->scenes().Register("Empty", [](platform::Scene&) {});
  }

  void TearDown() override {
    engine_.reset();
    tintora::TextureStore::SetStore(nullptr);
    tintora::SoundManager::SetPreferences(nullptr);
  }

  platform::Engine& engine() { return *engine_; }
  void Frames(int n) { engine_->Frames(n); }

  void Pointer(platform::PointerEvent::Kind kind, Vec2 at) { testing_support::Pointer(*engine_, kind, at); }

  // A brush stroke from `from` through two more points, a frame an event.
  void Stroke(Vec2 from, Vec2 mid, Vec2 to) {
    using K = platform::PointerEvent::Kind;
    Pointer(K::Down, from);
    Pointer(K::Move, mid);
    Pointer(K::Move, to);
    Pointer(K::Up, to);
  }

  // Down and up on the centre of a scene object, then the click delay.
  void Tap(const std::string& path) { testing_support::TapObject(*engine_, path, kClickFrames); }

  testing_support::TempDir dir_;
  std::unique_ptr<platform::PreferenceStore> store_;
  std::unique_ptr<platform::Engine> engine_;
  std::optional<std::string> sceneFailure_;
};

TEST_F(LeakSoakTest, PaintingUndoingFinishingAndClearingKeepTheGpuObjectsAndMemoryFlat) {
  const auto started = std::chrono::steady_clock::now();
  // The graphics layer's own 1x1 textures are made with its first frame and
  // live as long as the engine: render one before counting.
  ASSERT_TRUE(engine().scenes().LoadScene("Empty"));
  Frames(1);
  platform::Graphics::RenderFrame();
  const Counts beforeScene = LiveCounts();
  ASSERT_TRUE(engine().scenes().LoadScene("Main"));
  Frames(kIntroFrames);
  ASSERT_FALSE(sceneFailure_) << *sceneFailure_;
  ASSERT_NE(tintora::GameManager::instance, nullptr);
  Tap("Canvas/MainPanel/Play");
  Frames(kFadeFrames);
  auto thumbnail = [](int id) { return "Canvas/GroupImagePanel/Scroll/Viewport/Content/Item" + std::to_string(id); };
  Tap(thumbnail(0));
  Frames(kFadeFrames);
  tintora::DrawManager* dm = tintora::DrawManager::instance;
  ASSERT_NE(dm, nullptr);
  ASSERT_TRUE(dm->Drawing()) << "picture 0 did not open";
  // The drawing area: the screen's width less the brush-size panel's strip.
  ASSERT_EQ(dm->surface().dimensions(), (tintora::TextureDimensions{916, 1384}));
  platform::SceneObject* sharePanel = engine().scenes().active().Find("Canvas/SharePanel");
  ASSERT_NE(sharePanel, nullptr);

  // Strokes land inside the drawing area (screen rows 88..433 and columns
  // 0..228 at this size; the brush-size panel stands to its right).
  std::mt19937 random(20240611);
  std::uniform_real_distribution<float> xs(20, 220), ys(90, 410), step(-40, 40);
  auto point = [&] { return Vec2{xs(random), ys(random)}; };
  auto near = [&](Vec2 p) {
    return Vec2{std::clamp(p.x + step(random), 20.f, 220.f), std::clamp(p.y + step(random), 90.f, 410.f)};
  };
  int strokes = 0, undos = 0, finishes = 0, clears = 0, opened = 1, painted = 0;
  Counts peak;
  auto notePeak = [&] {
    const Counts now = LiveCounts();
    peak.textures = std::max(peak.textures, now.textures);
    peak.targets = std::max(peak.targets, now.targets);
  };
  auto paint = [&] {
    const int before = dm->UndoCount();
    const Vec2 a = point(), b = near(a), c = near(b);
    Stroke(a, b, c);
    ++strokes;
    // Each stroke on the picture takes a snapshot (the stack keeps ten).
    if (dm->UndoCount() == std::min(before + 1, tintora::DrawManager::kMaxUndo)) ++painted;
    notePeak();
  };
  auto undo = [&] {
    const int before = dm->UndoCount();
    Tap("Canvas/PaintPanel/TopBar/Undo");
    ++undos;
    EXPECT_EQ(dm->UndoCount(), std::max(0, before - 1)) << "undo " << undos;
    notePeak();
  };
  auto finishAndClear = [&] {
    Tap("Canvas/PaintPanel/TopBar/Finish");
    ++finishes;
    notePeak();
    ASSERT_TRUE(sharePanel->activeSelf()) << "finish " << finishes << " did not show the share panel";
    Tap("Canvas/SharePanel/Card/Close");
    ASSERT_FALSE(sharePanel->activeInHierarchy()) << "the share panel did not close";
    // The bin is an undo step, unless the page is blank already.
    const int before = dm->UndoCount();
    const bool blank = dm->surface().blank();
    Tap("Canvas/PaintPanel/TopBar/Trash");
    ++clears;
    EXPECT_EQ(dm->UndoCount(), blank ? before : std::min(before + 1, tintora::DrawManager::kMaxUndo));
    notePeak();
  };
  auto open = [&](int id) {
    const std::vector<platform::Color32> outline(dm->OrigiPixels_().begin(), dm->OrigiPixels_().end());
    Tap("Canvas/PaintPanel/TopBar/Home");
    Frames(kFadeFrames);
    Tap(thumbnail(id));
    Frames(kFadeFrames);
    ++opened;
    EXPECT_EQ(tintora::GameManager::instance->SelectedImageID(), id);
    EXPECT_EQ(dm->UndoCount(), 0);
    EXPECT_FALSE(std::equal(outline.begin(), outline.end(), dm->OrigiPixels_().begin(), dm->OrigiPixels_().end()))
        << "picture " << id << " did not replace the outline copy";
    notePeak();
  };

  // Warm-up: one of everything, so that the share texture of the last finish
  // and the driver's first-use allocations are part of the baseline.
  paint();
  Frames(kBarFrames);
  undo();
  paint();
  Frames(kBarFrames);
  finishAndClear();
  // Each picture finished once: its thumbnail keeps a copy of its artwork
  // from then on, one texture a picture.
  for (int id : {1, 2, 0}) {
    open(id);
    paint();
    Frames(kBarFrames);
    finishAndClear();
  }
  // The undo stack full, as the soak keeps it: a clear is one of its steps
  // and leaves the snapshots in place.
  for (int k = 0; k < tintora::DrawManager::kMaxUndo; ++k) paint();
  Frames(kBarFrames);
  finishAndClear();
  opened = 1;
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  Frames(40);  // stroke effects expire after 1.5 s, pooled targets after two frames
  platform::RenderTarget::FlushTemporaries();
  const Counts baseline = LiveCounts();
  peak = baseline;
  const long rssWarm = SettledResidentKiB();
  long rssMiddle = std::numeric_limits<long>::max(), rssEnd = std::numeric_limits<long>::max();

  // 100 rounds of five strokes and two undos; a finish and a clear every
  // fifth round; every twentieth round opens the next of pictures 0, 1, 2.
  strokes = undos = finishes = clears = painted = 0;
  for (int round = 0; round < 100; ++round) {
    if (round > 0 && round % 20 == 0) open(round / 20 % 3);
    for (int s = 0; s < 5; ++s) paint();
    Frames(kBarFrames);
    undo();
    undo();
    if (round % 5 == 4) {
      finishAndClear();
      if (round >= 40 && round < 60) rssMiddle = std::min(rssMiddle, SettledResidentKiB());
      if (round >= 80) rssEnd = std::min(rssEnd, SettledResidentKiB());
    }
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_EQ(strokes, 500);
  EXPECT_EQ(undos, 200);
  EXPECT_EQ(finishes, 20);
  EXPECT_EQ(clears, 20);
  EXPECT_EQ(opened, 5);  // pictures 0, 1, 2, 0, 1
  // Nearly every stroke starts on a region of the picture, not an outline.
  EXPECT_GT(painted, 400);

  Frames(40);
  platform::RenderTarget::FlushTemporaries();
  const Counts after = LiveCounts();
  EXPECT_EQ(after, baseline) << "peak " << peak;

  ASSERT_TRUE(engine().scenes().LoadScene("Empty"));
  Frames(3);
  platform::RenderTarget::FlushTemporaries();
  const Counts left = LiveCounts();
  EXPECT_EQ(left, beforeScene);

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "leak soak: live textures/render targets before the scene %d/%d, baseline %d/%d, peak %d/%d, "
      "after %d/%d, scene left %d/%d; %d of %d strokes painted; resident memory warm %ld KiB, "
      "middle %ld KiB, end %ld KiB; %.1f s\n",
      beforeScene.textures, beforeScene.targets, baseline.textures, baseline.targets, peak.textures, peak.targets,
      after.textures, after.targets, left.textures, left.targets, painted, strokes, rssWarm, rssMiddle, rssEnd,
      seconds);

#ifdef TINTORA_UNDER_ASAN
  std::printf("leak soak: resident memory not checked under AddressSanitizer (its allocator holds freed memory)\n");
#else
  EXPECT_LE(rssEnd, rssMiddle + kRssMarginKiB) << "resident memory grew from the middle of the soak to its end";
#endif
}

}  // namespace
