// AdManager: start-up, the requests of the three formats and the service's events.
#include "monetisation/ad_manager.h"

#include "catalogue/game_manager.h"
#include "catalogue/get_banner_size.h"
#include "painting/animated_button.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/service.h"
#include "platform/gfx/material.h"
#include "platform/services/toast_view.h"
#include "platform/store/preference_store.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tintora {

namespace {

platform::Advertising* Ads() { return platform::Service<platform::Advertising>::Get(); }
platform::PreferenceStore* Store() { return platform::Service<platform::PreferenceStore>::Get(); }

}  // namespace

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

void AdManager::Created() { instance = this; }

// The listeners come off first, while the service can still be asked for its video. instance is
// cleared only if it still points here, so a newer AdManager that has replaced it in Created stays
// reachable.
void AdManager::Destroyed() {
  UnsubscribeRewarded();
  bannerView.reset();
  interstitial.reset();
  if (instance == this) instance = nullptr;
}

void AdManager::Started() {
  // The delays are built here rather than in the constructor because they take the configured
  // seconds, which are still at their defaults during construction.
  bannerRetry_ = RetryDelay(RetryFirstSeconds, RetryLongestSeconds);
  interstitialRetry_ = RetryDelay(RetryFirstSeconds, RetryLongestSeconds);
  videoRetry_ = RetryDelay(RetryFirstSeconds, RetryLongestSeconds);
  platform::Advertising* ads = Ads();
  if (ads) ads->Initialize();
  else platform::log::Warn("ads.no_service", "no advertising service is set up; no adverts are asked for");
  ShowVideoReady(false);
  // Must come before the requests below: without a stored value CreateAdRequest returns nothing
  // and no advert would load on a first run.
  StoreFirstConsent();
  ShowPrivacyWebLink();
  RequestBanner();
  RequestInterstitial();
  RequestRewardBasedVideo();
}

void AdManager::StoreFirstConsent() {
  // The answer of an earlier run stands; until the user has answered, the
  // adverts are non-personalised.
  platform::PreferenceStore* store = Store();
  // Tests whether a value exists, not what it is, so a stored 0 (personalised) is kept and not
  // overwritten with 1.
  if (store && !store->FindInt(kPersonalizeAdsKey)) store->SetInt(kPersonalizeAdsKey, 1);
}

// Each load builds its request afresh, so a changed answer takes effect at the next request. A
// stored 1 adds "npa" = "1", as does any other non-zero value; 0 adds nothing; no store or no
// value gives std::nullopt, and the callers then skip the load.
std::optional<platform::AdRequest> AdManager::CreateAdRequest() const {
  platform::PreferenceStore* store = Store();
  const std::optional<std::int32_t> value = store ? store->FindInt(kPersonalizeAdsKey) : std::nullopt;
  if (!value) {
    platform::log::Warn("ads.no_consent_value", "no \"PersonalizeAds\" value is stored; the advert is not loaded");
    return std::nullopt;
  }
  platform::AdRequest request;
  if (*value != 0) request.extras.emplace("npa", "1");
  return request;
}

// [SECTION] banner

void AdManager::RequestBanner() {
  // A request made by hand replaces a waiting retry; otherwise the retry would fire later and
  // throw away the banner made here. The name must match the one given to Invoke in
  // OnBannerFailed.
  CancelInvoke("RequestBanner");
  bannerView.reset();
  platform::Advertising* ads = Ads();
  if (!ads) return;
  bannerView = ads->CreateBanner(BannerId, platform::AdPosition::Bottom);
  // The height is taken when the view is created, before anything has loaded, so the strip is
  // already reserved if the load fails and the house banner fills it.
  GetBannerSize::adHeight = bannerView->GetHeightInPixels();
  // The strip at the bottom is the banner's, or the house banner's in its
  // place: short messages keep above it.
  platform::ToastView::KeepClearOfBottom(GetBannerSize::adHeight);
  // The listeners go on before LoadAd, so an event raised during that call is not missed.
  bannerView->OnAdLoaded.AddListener([this] { OnBannerLoaded(); });
  bannerView->OnAdFailedToLoad.AddListener([this](const std::string& reason) { OnBannerFailed(reason); });
  if (std::optional<platform::AdRequest> request = CreateAdRequest()) bannerView->LoadAd(*request);
}

void AdManager::OnBannerLoaded() {
  // A success ends the run of failures, so the next failure starts again from the short wait.
  bannerRetry_.Reset();
  ShowHouseBanner(false);
  ResizeCatalogue(true);
}

// Mirrors OnBannerLoaded: the catalogue gives up the loaded banner's layout and the house banner
// takes the strip. RequestBanner is left to Invoke, not called directly, because it destroys the
// very view whose event is being handled here.
void AdManager::OnBannerFailed(const std::string& reason) {
  ResizeCatalogue(false);
  ShowHouseBanner(true);
  const float wait = bannerRetry_.Next();
  platform::log::Debug("ads: the banner did not load (" + reason + "); asking again in " + std::to_string(wait) + " s");
  Invoke("RequestBanner", wait, [this] { RequestBanner(); });
}

// [SECTION] interstitial

void AdManager::RequestInterstitial() {
  CancelInvoke("RequestInterstitial");
  interstitial.reset();
  platform::Advertising* ads = Ads();
  if (!ads) return;
  interstitial = ads->CreateInterstitial(InterstitialId);
  interstitial->OnAdLoaded.AddListener([this] { interstitialRetry_.Reset(); });
  interstitial->OnAdFailedToLoad.AddListener([this](const std::string& reason) { OnInterstitialFailed(reason); });
  // The next one is asked for once the closed one's event is over (it is
  // destroyed by the request), still in this frame.
  interstitial->OnAdClosed.AddListener([this] {
    // The close is noted before the next request, so an interstitial that loads quickly is still
    // held back by the gap.
    NoteFullScreenClosed();
    Invoke("RequestInterstitial", 0, [this] { RequestInterstitial(); });
  });
  if (std::optional<platform::AdRequest> request = CreateAdRequest()) interstitial->LoadAd(*request);
}

void AdManager::OnInterstitialFailed(const std::string& reason) {
  // Each format has its own delay, so repeated failures of one do not lengthen the waits of the
  // others.
  const float wait = interstitialRetry_.Next();
  platform::log::Debug("ads: the interstitial did not load (" + reason + "); asking again in " + std::to_string(wait) +
                       " s");
  Invoke("RequestInterstitial", wait, [this] { RequestInterstitial(); });
}

// [SECTION] rewarded video

void AdManager::RequestRewardBasedVideo() {
  CancelInvoke("RequestRewardBasedVideo");
  platform::Advertising* ads = Ads();
  if (!ads) return;
  rewardBasedVideo = &ads->Rewarded();
  // Subscribed once: later requests reuse the listeners, so each event is handled once.
  if (subscribed_ != rewardBasedVideo) SubscribeRewarded();
  // Until this load reports back, the button takes no press and the offer's text says there is no
  // video; OnRewardedLoaded turns both round.
  SetWatchButtonInteractable(false);
  SetVideoOfferMessage(false);
  if (std::optional<platform::AdRequest> request = CreateAdRequest())
    rewardBasedVideo->LoadAd(*request, RewardBasedVideoadId);
}

// Taking off the old listeners first keeps one set at a time, even if the service now returns a
// different video. The four ids are stored in the order loaded, failed, rewarded, closed, and
// UnsubscribeRewarded relies on the same order.
void AdManager::SubscribeRewarded() {
  UnsubscribeRewarded();
  platform::RewardedVideo& video = *rewardBasedVideo;
  rewardedListeners_[0] = video.OnAdLoaded.AddListener([this] { OnRewardedLoaded(); });
  rewardedListeners_[1] = video.OnAdFailedToLoad.AddListener([this](const std::string& reason) { OnRewardedFailed(reason); });
  rewardedListeners_[2] = video.OnAdRewarded.AddListener([this](const platform::AdReward&) { OnRewarded(); });
  rewardedListeners_[3] = video.OnAdClosed.AddListener([this] { OnRewardedClosed(); });
  subscribed_ = &video;
}

void AdManager::UnsubscribeRewarded() {
  // The video is the service's and outlives this component: its listeners must not.
  platform::RewardedVideo* video = subscribed_;
  // If the service is gone or now has another video, the remembered pointer may no longer be
  // valid. It is then only compared and forgotten, never dereferenced.
  if (!video || !Ads() || &Ads()->Rewarded() != video) {
    subscribed_ = nullptr;
    return;
  }
  video->OnAdLoaded.RemoveListener(rewardedListeners_[0]);
  video->OnAdFailedToLoad.RemoveListener(rewardedListeners_[1]);
  video->OnAdRewarded.RemoveListener(rewardedListeners_[2]);
  video->OnAdClosed.RemoveListener(rewardedListeners_[3]);
  subscribed_ = nullptr;
}

void AdManager::OnRewardedLoaded() {
  videoRetry_.Reset();
  ShowVideoReady(true);
}

void AdManager::OnRewardedFailed(const std::string& reason) {
  ShowVideoReady(false);
  const float wait = videoRetry_.Next();
  platform::log::Debug("ads: the rewarded video did not load (" + reason + "); asking again in " +
                       std::to_string(wait) + " s");
  Invoke("RequestRewardBasedVideo", wait, [this] { RequestRewardBasedVideo(); });
}

// The picture is unlocked by the reward event alone; OnRewardedClosed unlocks nothing.
void AdManager::OnRewarded() {
  if (GameManager::instance) GameManager::instance->UnlockImage();
}

void AdManager::OnRewardedClosed() {
  NoteFullScreenClosed();
  // Can be called directly, unlike the interstitial's request, because the video belongs to the
  // service and asking again does not destroy the object raising this event.
  RequestRewardBasedVideo();
}

// [SECTION] the gap between full-screen adverts

void AdManager::NoteFullScreenClosed() { lastFullScreenClosed_ = platform::Engine::Current().clock().realtimeSinceStartup(); }

// Before any full-screen advert has closed there is no time stored, so nothing is held back. With
// a gap of 120 and a close at 300 s, 419 s is still capped (119 < 120) and 420 s is not.
bool AdManager::FullScreenCapped() const {
  return lastFullScreenClosed_ &&
         platform::Engine::Current().clock().realtimeSinceStartup() - *lastFullScreenClosed_ < FullScreenGapSeconds;
}

// Callers must have checked that interstitial exists and is loaded; it is used here without a
// test. When the gap holds it back the advert is left untouched, so a later call can show it.
void AdManager::ShowLoadedInterstitial() {
  if (FullScreenCapped()) {
    platform::log::Debug("ads: the interstitial waits; a full-screen advert closed less than " +
                         std::to_string(static_cast<int>(FullScreenGapSeconds)) + " s ago");
    return;
  }
  interstitial->Show();
}

// [SECTION] what it drives of the main flow

void AdManager::ShowVideoReady(bool ready) {
  SetWatchButtonInteractable(ready);
  // The effect runs opposite to readiness: 1 greys the button out and 0 shows it as normal.
  SetWatchButtonEffect(ready ? 0 : 1);
  SetVideoOfferMessage(ready);
}

void AdManager::SetVideoOfferMessage(bool ready) {
  if (VideoOfferText) VideoOfferText->SetText(ready ? VideoReadyMessage : NoVideoMessage);
}

void AdManager::SetWatchButtonInteractable(bool on) {
  // Service events may come when there is no GameManager or no button in place; this and the
  // helpers below then do nothing.
  if (GameManager* game = GameManager::instance; game && game->WatchVideoButton) game->WatchVideoButton->interactable = on;
}

void AdManager::SetWatchButtonEffect(float amount) {
  GameManager* game = GameManager::instance;
  if (!game || !game->WatchVideoButton) return;
  // The amount goes to each image's materialInstance, not to its sharedMaterial. Images without a
  // material are passed over.
  for (platform::Image* image : game->WatchVideoButton->object().GetComponentsInChildren<platform::Image>(true))
    if (image->sharedMaterial())
      if (platform::Material* m = image->materialInstance()) m->SetFloat("_EffectAmount", amount);
}

void AdManager::ShowHouseBanner(bool shown) {
  if (GameManager* game = GameManager::instance; game && game->CustomAdBanner) game->CustomAdBanner->object().SetActive(shown);
}

void AdManager::ResizeCatalogue(bool forBanner) {
  if (GameManager::instance) GameManager::instance->ResizeGroupImagePanel(forBanner);
}

}  // namespace tintora
