// Saving and sharing on a headless 540x960 window with the GUI pass: a
// scene with the sound manager (real clips) and the share manager; the
// gallery, share sheet and permissions as scripted doubles (the storage
// permission granted); a fixed local time, 15:07:09 on 5 March 2024; a
// data folder in a temporary folder. Frames are 1/16 s of real and game time.
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/service.h"
#include "platform/gfx/texture.h"
#include "platform/imgui/imgui_pass.h"
#include "platform/services/gallery_bridge.h"
#include "platform/services/permissions.h"
#include "platform/services/share_sheet.h"
#include "sharing/share_manager.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace share_test {

// Seconds a frame: a power of two, so that sums of frames are exact and a
// wait ends on the frame its time comes.
inline constexpr double kFrame = 1.0 / 16;

// A local time (the day and month as written: 5, 3 for 5 March).
std::tm At(int hour, int minute, int second, int day = 5, int month = 3, int year = 2024);

struct PhoneScreen {
  platform::EngineDesc operator()() const {
    return {.window = platform::WindowDesc{.width = 540, .height = 960, .headless = true, .resizable = false},
            .fixedDt = kFrame};
  }
};

class ShareTest : public testing_support::OwnEngine<PhoneScreen> {
 protected:
  // One outcome of a save: OnImageSaved's message and the real time it came.
  struct Outcome {
    std::string message;
    double at;
  };

  void SetUp() override;
  void TearDown() override;

  tintora::ShareManager& share() { return *tintora::ShareManager::instance; }
  platform::ScriptedGallery& gallery() { return gallery_; }
  platform::RecordingShareSheet& sheet() { return sheet_; }
  platform::ScriptedPermissions& permissions() { return permissions_; }
  const std::filesystem::path& data() const { return data_; }
  std::filesystem::path myArt() const { return data_ / "My Art"; }
  // The names in a folder, sorted (none when it does not exist).
  static std::vector<std::string> FilesIn(const std::filesystem::path& folder);

  // A small artwork of distinct pixels.
  std::unique_ptr<platform::Texture> Artwork();
  // Runs frames; every one-shot sound that starts is noted.
  void Step(int frames);
  // Frames in `seconds`.
  static int FramesIn(double seconds) { return static_cast<int>(seconds / kFrame + 0.5); }
  // The clips of the one-shot sounds started so far ("photo_saved", "click").
  const std::vector<std::string>& sounds() const { return sounds_; }
  std::size_t SoundsOf(const std::string& clip) const;
  const std::vector<Outcome>& outcomes() const { return outcomes_; }
  double Now() { return engine().clock().realtimeSinceStartup(); }
  // The screen point (bottom-left origin) of a point given from the top-left.
  static platform::Vec2 FromTop(float x, float y) { return {x, 960 - y}; }
  // A left-button tap at a screen point, over four frames.
  void Tap(platform::Vec2 at);

 private:
  testing_support::TempDir dir_;
  std::filesystem::path data_;
  platform::ScriptedGallery gallery_;
  platform::RecordingShareSheet sheet_;
  platform::ScriptedPermissions permissions_;
  std::unique_ptr<platform::ServiceScope<platform::GalleryBridge>> galleryScope_;
  std::unique_ptr<platform::ServiceScope<platform::ShareSheet>> sheetScope_;
  std::unique_ptr<platform::ServiceScope<platform::Permissions>> permissionScope_;
  std::unique_ptr<platform::ImGuiPass> gui_;
  std::vector<std::string> sounds_;
  std::vector<platform::ObjectId> seen_;
  void NoteSounds();
  std::vector<Outcome> outcomes_;
  platform::UiEvent<std::string>::ListenerId listener_ = 0;
};

}  // namespace share_test
