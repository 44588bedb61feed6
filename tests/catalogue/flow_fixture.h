// The main flow on a logic-only engine: a small scene file with the menu,
// the catalogue (a grid filled from five records: 0 plain, 1 locked, 2 a
// link, 3 a locked link, 4 locked), the paint, share, video-offer and other
// panels, the settings drawer (200x900 at the bottom-left, sliding in from
// the left; SettingsOpenX 80) and its switch, the consent panel with its line
// for the choice in force (Canvas/GDPRPanel/Now; the panel covers the
// screen and catches taps), the fade overlay, back
// buttons on the catalogue, the paint screen and the video offer, and the
// share manager, which runs the back key; the privacy page (a close with its
// back button), the grown-up gate (question, four answers, a close whose
// back button stands over the catalogue's, the paint screen's and the
// privacy page's) in front of the ways out, rate us (a Rate button), a
// paint screen's promotion that is a button, and the toast overlay; a
// preference store in a temporary folder and a recording address opener. No painting engine: the paint panel is a plain
// panel here, with the promotion's icon and name. Three promoted apps (Zoo,
// Garden, Drums at https://example.org/zoo, /garden, /drums) fill the
// more-games pager (600 units a page, Prev and Next) and the menu's
// animated icon (Speed 90, TimeBetween 5, "Pressed" leads to the state
// "Pop"). The screen is 1080x1920 and the canvas 1:1.
//
// A test may change the scene before Load through Describe.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "catalogue/game_manager.h"
#include "platform/core/service.h"
#include "platform/services/url_opener.h"
#include "platform/store/preference_store.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace tintora {
class GrownUpGate;
}

namespace flow_test {

// Seconds a frame (the fixture's fixed step) and frames of one fade.
inline constexpr double kFrame = testing_support::kFrame;
inline constexpr int kFadeFrames = 24;  // 2 s and the frames that start and end it

class FlowTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the scene, with `stored` put in the store first (key, value pairs).
  void Load(std::initializer_list<std::pair<const char*, const char*>> stored = {});
  tintora::GameManager& game() { return *tintora::GameManager::instance; }
  // The component of type `type` on the root object `root` of the scene
  // file, to change before Load.
  nlohmann::json& Describe(const std::string& root, const std::string& type);
  // The same for the object at `path` ("Canvas/Panel/Button").
  nlohmann::json& DescribeAt(const std::string& path, const std::string& type);
  platform::SceneObject& Find(const std::string& path);
  bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
  platform::PreferenceStore& store() { return *store_; }
  platform::RecordingUrlOpener& urls() { return urls_; }
  // The clip names of the one-shot players alive now.
  std::vector<std::string> Playing();
  // The grown-up gate of the scene.
  tintora::GrownUpGate& Gate();
  // A press on the AnimatedButton at `path`, and the frame of its click.
  void PressButton(const std::string& path);
  // Presses the right answer of the gate on show (fails the test without one).
  void PassGate();
  // A back-key press, and the frame it is handled in.
  void BackKey();
  // A count of how often `event` is raised from now on.
  std::shared_ptr<int> Counter(platform::UiEvent<>& event);

 private:
  nlohmann::json scene_;
  testing_support::TempDir dir_;
  std::unique_ptr<platform::PreferenceStore> store_;
  platform::RecordingUrlOpener urls_;
  std::unique_ptr<platform::ServiceScope<platform::UrlOpener>> urlScope_;
};

}  // namespace flow_test
