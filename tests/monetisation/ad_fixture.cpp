/*
 * Builds the scene and the services that the advert tests run against, and drives them frame by
 * frame. SetUp fills the global service slots and registers the scene without loading it, so a
 * test can still swap a service or go offline before Start loads it. The helpers then command the
 * advertising double or the input queue and run frames so that the components react. The slots and
 * a few static values outlive a test, so TearDown puts them back.
 */
#include "ad_fixture.h"

#include "app/component_types.h"
#include "catalogue/get_banner_size.h"
#include "painting/animated_button.h"
#include "platform/core/scene.h"
#include "platform/gfx/material.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/data_folder.h"
#include "platform/services/toast_view.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "sound/sound_manager.h"
#include "painting/texture_store.h"

namespace ad_test {

namespace {

// References read "@path:Component". The consent buttons pass opposite values to the two managers:
// Yes gives GameManager true and AdManager false, and the tests then find 0 stored.
// GroupImagePanel is stretched over the canvas with no size of its own, so its lower offset is
// exactly the room kept for a banner. The offer's text differs from both configured messages, so
// reading either message proves that the manager wrote it.
constexpr const char* kScene = R"json({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleFactor": 1}], "children": [
    {"name": "MainPanel", "components": [{"type": "RectTransform"}]},
    {"name": "GroupImagePanel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [
      {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "BackButton"}, {"type": "AnimatedButton",
        "m_OnClick": [{"target": "@GameManager:GameManager", "call": "GameManager.Back_To_Main"}]}]}]},
    {"name": "PaintPanel", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Home", "components": [{"type": "RectTransform"}, {"type": "BackButton"}, {"type": "AnimatedButton",
        "m_OnClick": [{"target": "@GameManager:GameManager", "call": "GameManager.Back_To_GroupImage"}]}]}]},
    {"name": "AdBanner", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 0]}]},
    {"name": "VideoAdsPanel", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "(from the scene)"}]},
      {"name": "Watch", "components": [{"type": "RectTransform"},
        {"type": "Image", "material": "shaders/ui/grey_button.shader"},
        {"type": "AnimatedButton", "interactable": false,
         "m_OnClick": [{"target": "@AdManager:AdManager", "call": "AdManager.WatchAd"}]}]}]},
    {"name": "GDPRPanel", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Yes", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "AnimatedButton",
        "m_OnClick": [{"target": "@GameManager:GameManager", "call": "GameManager.SetPersonalizeAds", "arg": true},
                      {"target": "@AdManager:AdManager", "call": "AdManager.SetPersonalizeAds", "arg": false}]}]},
      {"name": "No", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "AnimatedButton",
        "m_OnClick": [{"target": "@GameManager:GameManager", "call": "GameManager.SetPersonalizeAds", "arg": false},
                      {"target": "@AdManager:AdManager", "call": "AdManager.SetPersonalizeAds", "arg": true}]}]}]}
  ]},
  {"name": "ImageManager", "components": [{"type": "ImageManager", "coloringImage": [
    {}, {"Locked": true}, {"Locked": true}]}]},
  {"name": "AdManager", "components": [{"type": "AdManager", "BannerId": "unit-banner",
    "InterstitialId": "unit-interstitial", "RewardBasedVideoadId": "unit-video",
    "PrivacyUrl": "https://example.org/privacy", "FullScreenGapSeconds": 120,
    "VideoOfferText": "@Canvas/VideoAdsPanel/Text:Text", "VideoReadyMessage": "Watch a short video to colour it!",
    "NoVideoMessage": "No video right now. Try again in a moment."}]},
  {"name": "ShareManager", "components": [{"type": "ShareManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager",
    "MainPanel": "@Canvas/MainPanel", "GroupImagePanel": "@Canvas/GroupImagePanel",
    "PaintPanel": "@Canvas/PaintPanel", "GDPRPanel": "@Canvas/GDPRPanel",
    "VideoAdsPanel": "@Canvas/VideoAdsPanel", "WatchVideoButton": "@Canvas/VideoAdsPanel/Watch:AnimatedButton",
    "MainCanvas": "@Canvas:RectTransform", "CustomAdBanner": "@Canvas/AdBanner:RectTransform",
    "RequestInterstitial": [{"target": "@AdManager:AdManager", "call": "AdManager.ShowInterstitial"}],
    "VerifyAdverts": [{"target": "@AdManager:AdManager", "call": "AdManager.VerifyAd"}]}]}
]})json";

}  // namespace

void AdTest::SetUp() {
  GlEngineTest::SetUp();
  tintora::RegisterAllTypes();
  OpenStore();
  network_ = std::make_unique<platform::ScriptedAdvertising>(engine());
  // Set before any scene loads, because the banner's height is expected to be known right after
  // Start, before a banner has loaded.
  network_->bannerHeight = 16;
  platform::Service<platform::Advertising>::Set(network_.get());
  platform::Service<platform::Reachability>::Set(&reach_);
  platform::Service<platform::UrlOpener>::Set(&urls_);
  engine().scenes().Register("Ads", [](platform::Scene& scene) {
    const platform::SceneLoadResult r =
        platform::LoadSceneText(kScene, "ads.json", scene, platform::ComponentRegistry::Default());
    if (!r.ok()) ADD_FAILURE() << r.Message();
  });
  // Loading this empty scene ends "Ads" without starting anything else, which Restart needs.
  engine().scenes().Register("Blank", [](platform::Scene&) {});
}

// The engine goes down first, while the services its components use are still registered. The
// slots, the store pointers, the banner height and the toast margin are global, so values left
// here would reach the next test.
void AdTest::TearDown() {
  GlEngineTest::TearDown();
  network_.reset();
  platform::Service<platform::Advertising>::Set(nullptr);
  platform::Service<platform::Reachability>::Set(nullptr);
  platform::Service<platform::UrlOpener>::Set(nullptr);
  platform::Service<platform::PreferenceStore>::Set(nullptr);
  tintora::SoundManager::SetPreferences(nullptr);
  tintora::TextureStore::SetStore(nullptr);
  store_.reset();
  tintora::GetBannerSize::adHeight = 0;
  platform::ToastView::KeepClearOfBottom(0);
}

// Each call opens the same preference file in the fixture's folder, so a restart reads what the
// run before it stored. The assignment frees the previous store, so all three holders of the raw
// pointer must be given the new one.
void AdTest::OpenStore() {
  store_ = platform::PreferenceStore::Open(platform::DataFolder::PreferenceFile(dir_.path()));
  ASSERT_TRUE(store_);
  platform::Service<platform::PreferenceStore>::Set(store_.get());
  tintora::SoundManager::SetPreferences(store_.get());
  tintora::TextureStore::SetStore(store_.get());
}

void AdTest::Start(std::optional<int> personalize) {
  // Written before the scene loads, because the manager reads the answer as it starts. Without an
  // argument the key is left alone, which gives a first run or, after Restart, the answer kept
  // from the last run.
  if (personalize) store_->SetInt(tintora::AdManager::kPersonalizeAdsKey, *personalize);
  engine().scenes().LoadScene("Ads");
  Frames(2);  // activated at the end of the first, started in the second
  ASSERT_NE(tintora::AdManager::instance, nullptr);
  ASSERT_NE(tintora::GameManager::instance, nullptr);
}

// The old scene must be gone before its advertising double is replaced, and the new services must
// be in place before Start. Start gets no argument here, so the stored answer is not overwritten.
void AdTest::Restart() {
  engine().scenes().LoadScene("Blank");
  Frames(1);
  ASSERT_EQ(tintora::AdManager::instance, nullptr);
  network_ = std::make_unique<platform::ScriptedAdvertising>(engine());
  network_->bannerHeight = 16;
  platform::Service<platform::Advertising>::Set(network_.get());
  // The new double's log starts empty. With the old count of, say, 3 kept, NewLoads would pass
  // over the first three loads of the new run.
  seenLoads_ = 0;
  OpenStore();
  Start();
}

platform::SceneObject& AdTest::Find(const std::string& path) {
  platform::SceneObject* o = scene().Find(path);
  if (!o) ADD_FAILURE() << "no object " << path;
  return *o;
}

// seenLoads_ is a position in the double's growing log: with 3 loads seen and 5 logged, the call
// returns the last two and moves the position to 5. Tests also call it just to discard earlier
// loads.
std::vector<Format> AdTest::NewLoads() {
  std::vector<Format> out;
  const auto& loads = network_->loads();
  for (std::size_t i = seenLoads_; i < loads.size(); ++i) out.push_back(loads[i].format);
  seenLoads_ = loads.size();
  return out;
}

platform::AdRequest AdTest::LastRequest(Format format) {
  const auto& loads = network_->loads();
  for (auto it = loads.rbegin(); it != loads.rend(); ++it)
    if (it->format == format) return it->request;
  // The empty request returned next equals a personalised one, so the failure recorded here is
  // what tells the two apart.
  ADD_FAILURE() << "no load of that format";
  return {};
}

void AdTest::Fill(Format f) {
  EXPECT_TRUE(network_->FillLoad(f));
  Frames(1);
}

void AdTest::Fail(Format f) {
  EXPECT_TRUE(network_->FailLoad(f));
  Frames(1);
}

bool AdTest::WatchUsable() { return game().WatchVideoButton->interactable; }

// Gives -1 when the image, its material or the parameter is missing, which matches neither the 0
// nor the 1 that tests expect.
float AdTest::WatchEffect() {
  auto* image = game().WatchVideoButton->object().GetComponent<platform::Image>();
  platform::Material* m = image ? image->materialInstance() : nullptr;
  return m ? m->GetFloat("_EffectAmount").value_or(-1) : -1;
}

// Runs the bound actions directly and does not look at interactable or at whether the panel shows,
// so a test can answer a hidden question.
void AdTest::Click(const std::string& path) {
  if (auto* button = Find(path).GetComponent<tintora::AnimatedButton>()) button->m_OnClick.Invoke();
}

// The release gets its own frame, so that a second call is a new press and not a key still held
// down.
void AdTest::PressBack() {
  engine().input().Queue(platform::KeyEvent{platform::Key::Escape, true});
  Frames(1);
  engine().input().Queue(platform::KeyEvent{platform::Key::Escape, false});
  Frames(1);
}

std::string AdTest::VideoOfferText() {
  return Find("Canvas/VideoAdsPanel/Text").GetComponent<platform::Text>()->text();
}

// Adding 0.5 rounds to the nearest whole frame, so a quotient of 58.9999 gives 59 frames and not
// 58.
void AdTest::Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

}  // namespace ad_test
