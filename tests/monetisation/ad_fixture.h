// The advert manager in a small scene on a headless GL engine (the watch
// button's grey-out is a material parameter): a 64x64 screen whose canvas
// is 1:1, the catalogue panel, the house banner, the video offer with its
// watch button (greyable, bound to WatchAd) and its text, the consent
// question with Yes and No bound as in the app, the paint and menu panels,
// the back controls of the catalogue (to the menu) and of the paint screen
// (Home, to the catalogue), three pictures (0 plain, 1 and 2 locked), the
// GameManager, whose interstitial and advert-check events go to the
// AdManager, and the ShareManager, which dispatches the back key. No fade overlay: screen changes
// happen at once. Services: the scripted advertising double (banners 16
// pixels high), scripted reachability (on line), a recording address
// opener and a preference store in a temporary folder, which a restart
// opens again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/game_manager.h"
#include "monetisation/ad_manager.h"
#include "platform/core/service.h"
#include "platform/services/reachability.h"
#include "platform/services/scripted_advertising.h"
#include "platform/services/url_opener.h"
#include "platform/store/preference_store.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace ad_test {

using Format = platform::AdNetwork::Format;
inline constexpr double kFrame = testing_support::kFrame;

class AdTest : public testing_support::GlEngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the scene (with `personalize` stored under "PersonalizeAds" first
  // when given): the start-up requests are made when it returns.
  void Start(std::optional<int> personalize = std::nullopt);
  // Ends the scene, the advertising service and the store as the end of a
  // run does, and starts them again.
  void Restart();

  tintora::AdManager& ads() { return *tintora::AdManager::instance; }
  tintora::GameManager& game() { return *tintora::GameManager::instance; }
  platform::ScriptedAdvertising& network() { return *network_; }
  platform::PreferenceStore& store() { return *store_; }
  platform::RecordingUrlOpener& urls() { return urls_; }
  void SetOnline(bool online) {
    reach_.state = online ? platform::NetworkReachability::Reachable : platform::NetworkReachability::NotReachable;
  }
  platform::SceneObject& Find(const std::string& path);
  bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }

  // The formats of the loads asked for since the last call.
  std::vector<Format> NewLoads();
  // The last load of a format (fails the test when there is none).
  platform::AdRequest LastRequest(Format format);
  // Commands of the double, then the frame in which their events arrive.
  void Fill(Format f);
  void Fail(Format f);
  // The watch button: interactable, and its image's "_EffectAmount".
  bool WatchUsable();
  float WatchEffect();
  // The back key goes down and up again, a frame each.
  void PressBack();
  // What the video offer says.
  std::string VideoOfferText();
  // Presses a button of the scene as a click does (its bound actions).
  void Click(const std::string& path);
  // Lets `seconds` of scaled time pass, frame by frame.
  void Wait(double seconds);

 protected:
  // Replaces the scripted double (before Start) with another service.
  void UseService(platform::Advertising& ads) { platform::Service<platform::Advertising>::Set(&ads); }

 private:
  void OpenStore();
  testing_support::TempDir dir_;
  std::unique_ptr<platform::PreferenceStore> store_;
  std::unique_ptr<platform::ScriptedAdvertising> network_;
  platform::ScriptedReachability reach_;
  platform::RecordingUrlOpener urls_;
  std::size_t seenLoads_ = 0;
};

}  // namespace ad_test
