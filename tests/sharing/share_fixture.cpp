/*
 * Sets up an engine with a small scene, a data folder inside the test's own directory, a fixed
 * clock and the fixture's own gallery, share sheet and permissions, then records what sharing
 * does. Stepping frames drives everything: the end-of-frame hook notes the clips being played, and
 * a listener stores each save message with its time. Tests tap, step, and then look at the
 * recorded sounds, outcomes and files. Teardown must undo the static state, since it outlives the
 * fixture.
 */
#include "share_fixture.h"

#include <algorithm>

#include "app/component_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/data_folder.h"
#include "sound/sound_manager.h"

namespace share_test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kScene = R"json({"objects": [
  {"name": "SoundManager", "components": [{"type": "SoundManager", "onClickSound": "audio/click.ogg",
    "PhotoSaved": "audio/photo_saved.ogg", "Close": "audio/close.ogg"}]},
  {"name": "ShareManager", "components": [{"type": "ShareManager"}]}
]})json";

}  // namespace

std::tm At(int hour, int minute, int second, int day, int month, int year) {
  std::tm t{};
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_mday = day;
  // std::tm counts months from 0 and years from 1900, so March 2024 is stored as 2 and 124. The
  // weekday and day of the year stay 0, as nothing normalizes the value.
  t.tm_mon = month - 1;
  t.tm_year = year - 1900;
  return t;
}

void ShareTest::SetUp() {
  OwnEngine::SetUp();
  // The scene text names its components by type, so the types are registered before it is loaded.
  tintora::RegisterAllTypes();
  data_ = dir_ / "data";
  fs::create_directories(data_);
  platform::DataFolder::SetPersistent(data_);
  tintora::ShareManager::LocalTime = [] { return At(15, 7, 9); };
  permissions_.granted = {tintora::ShareManager::kStoragePermission};
  galleryScope_ = std::make_unique<platform::ServiceScope<platform::GalleryBridge>>(gallery_);
  sheetScope_ = std::make_unique<platform::ServiceScope<platform::ShareSheet>>(sheet_);
  permissionScope_ = std::make_unique<platform::ServiceScope<platform::Permissions>>(permissions_);
  gui_ = std::make_unique<platform::ImGuiPass>(engine());
  engine().AddHook(platform::FramePhase::EndOfFrame, [this] { NoteSounds(); });
  listener_ = tintora::ShareManager::OnImageSaved.AddListener(
      [this](std::string message) { outcomes_.push_back({std::move(message), Now()}); });
  const platform::SceneLoadResult r =
      platform::LoadSceneText(kScene, "share.json", scene(), platform::ComponentRegistry::Default());
  ASSERT_TRUE(r.ok()) << r.Message();
  Step(1);
  ASSERT_NE(tintora::ShareManager::instance, nullptr);
  ASSERT_NE(tintora::SoundManager::instance, nullptr);
  tintora::SoundManager::instance->Setup();  // effects on
}

void ShareTest::TearDown() {
  // The listener captures this fixture, so it must be gone before the fixture is.
  tintora::ShareManager::OnImageSaved.RemoveListener(listener_);
  gui_.reset();
  OwnEngine::TearDown();
  // Released only after the engine is down, in the reverse order of their creation.
  permissionScope_.reset();
  sheetScope_.reset();
  galleryScope_.reset();
  tintora::ShareManager::LocalTime = nullptr;
  platform::DataFolder::SetPersistent({});
}

std::vector<std::string> ShareTest::FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that doesn't exist gives an empty list instead of an exception.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  // Directory order is unspecified; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<platform::Texture> ShareTest::Artwork() {
  auto t = platform::Texture::Create({.width = 6, .height = 4});
  // The largest values are 200 for red and 180 for green, so nothing wraps and each pixel has its
  // own colour.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      t->SetPixel(x, y, {static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(60 * y), 200, 255});
  t->Apply();
  return t;
}

void ShareTest::Step(int frames) { engine().Frames(frames); }

// At the end of each frame, before the players whose clip has ended go.
void ShareTest::NoteSounds() {
  for (std::size_t r = 0; r < scene().rootCount(); ++r) {
    platform::SceneObject* o = scene().root(r);
    if (o->name() != tintora::SoundManager::kOneShotName) continue;
    // A player can live for several frames; remembering its id counts it once.
    if (std::find(seen_.begin(), seen_.end(), o->id()) != seen_.end()) continue;
    seen_.push_back(o->id());
    if (auto* source = o->GetComponent<platform::AudioSource>(); source && source->clip)
      sounds_.push_back(source->clip->name());
  }
}

std::size_t ShareTest::SoundsOf(const std::string& clip) const {
  return static_cast<std::size_t>(std::count(sounds_.begin(), sounds_.end(), clip));
}

void ShareTest::Tap(platform::Vec2 at) {
  using platform::PointerEvent;
  // Move, press and release each get a frame of their own, with a second one after the release.
  engine().input().Queue(PointerEvent{.kind = PointerEvent::Kind::Move, .button = 0, .position = at});
  Step(1);
  engine().input().Queue(PointerEvent{.kind = PointerEvent::Kind::Down, .button = 0, .position = at});
  Step(1);
  engine().input().Queue(PointerEvent{.kind = PointerEvent::Kind::Up, .button = 0, .position = at});
  Step(2);
}

}  // namespace share_test
