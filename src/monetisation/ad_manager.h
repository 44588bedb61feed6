// Runs the app's three advert formats through the advertising service: a
// banner along the bottom of the screen, a full-screen interstitial at
// panel changes, and the rewarded video that unlocks a locked picture.
//
// It keeps the catalogue in step with the banner (room for a loaded banner,
// the house banner while there is none), makes the video offer's watch
// button usable only while a video is ready, tears the adverts down when
// the device is offline and asks for them again when the network is back,
// and builds every request with or without the non-personalised flag
// ("npa" = "1") from the stored consent answer "PersonalizeAds" (1 =
// non-personalised). The answer is kept across runs; a first run stores 1,
// so adverts are personalised only after the user has said yes.
//
// A banner, interstitial or video that fails to load is asked for again
// after a growing wait (RetryDelay), not at once; while no video is ready
// the video offer says so and its watch button is grey.
//
// At most one full-screen advert comes in any FullScreenGapSeconds (120 s),
// counted from the last one closed: an interstitial asked for sooner is not
// shown (it stays loaded for later). The rewarded video is the user's
// choice and is never held back, but its close counts as the last
// full-screen advert closed, so no interstitial follows a watched video
// within the gap either. The service raises its events on
// the main loop. What it drives of the main flow it reaches through
// GameManager::instance: WatchVideoButton, VideoAdsPanel, CustomAdBanner,
// ResizeGroupImagePanel and UnlockImage.
//
// Member functions by concern: ad_manager.cpp (start-up, requests, the
// service's events), ad_manager_actions.cpp (the operations the scene binds).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "monetisation/retry_delay.h"
#include "platform/core/component.h"
#include "platform/services/advertising.h"

namespace platform {
class Text;
}

namespace tintora {

class AdManager : public platform::Component {
 public:
  static inline AdManager* instance = nullptr;

  AdManager();
  ~AdManager() override;

  // The store's key of the consent answer: 1 non-personalised, 0 personalised.
  static constexpr const char* kPersonalizeAdsKey = "PersonalizeAds";

  // [SECTION] scene configuration
  std::string BannerId;
  std::string RewardBasedVideoadId;
  std::string InterstitialId;
  // The advert network's privacy policy on the web; "" when the network has
  // none (the built-in test network asks nothing of anyone).
  std::string PrivacyUrl;
  // The privacy page's button that opens PrivacyUrl, shown only when there is one.
  platform::SceneObject* PrivacyWebLink = nullptr;
  // The waits before a failed banner or interstitial is asked for again.
  float RetryFirstSeconds = 1;
  float RetryLongestSeconds = 60;
  // The shortest time from one full-screen advert's close to the next
  // interstitial, in seconds of real time.
  float FullScreenGapSeconds = 120;
  // The video offer's text and its two messages: a video is ready, or none is.
  platform::Text* VideoOfferText = nullptr;
  std::string VideoReadyMessage = "Watch a short video to colour it!";
  std::string NoVideoMessage = "No video right now. Try again in a moment.";

  // [SECTION] state
  std::unique_ptr<platform::BannerView> bannerView;
  platform::RewardedVideo* rewardBasedVideo = nullptr;
  std::unique_ptr<platform::InterstitialAd> interstitial;
  bool Connexion_Return = false;

  // [SECTION] operations (bound in the scene, or raised by the main flow)
  // Shows a loaded interstitial when on line, else asks for one.
  void ShowInterstitial();
  // The same, but offline it destroys the interstitial.
  void ShowInterstitials();
  // Offline: tears the banner and interstitial down until the network is
  // back; on line after that: asks for every advert again.
  void VerifyAd();
  // Shows the rewarded video when one is loaded (else asks for one) and
  // closes the video offer; nothing offline.
  void WatchAd();
  // Stores the consent value (true: non-personalised) and asks for every advert anew.
  void SetPersonalizeAds(bool State);
  // Opens PrivacyUrl in the browser, behind the grown-up gate.
  void Go_PrivacyUrl();
  void RequestBanner();
  void RequestRewardBasedVideo();
  void Request_All_Ads();
  // The offline tear-down, without marking the adverts for a new request.
  void Disable_All_Ads();
  bool CheckRewardBasedVideo() const;

  // The wait the next failure of each format gets (for the layout's tests
  // and the log).
  float NextBannerRetry() const { return bannerRetry_.upcoming(); }
  float NextInterstitialRetry() const { return interstitialRetry_.upcoming(); }
  float NextVideoRetry() const { return videoRetry_.upcoming(); }
  // Whether an interstitial would be held back now (one closed less than
  // FullScreenGapSeconds ago).
  bool FullScreenCapped() const;

 protected:
  void Created() override;
  void Started() override;
  void Destroyed() override;

 private:
  // The request every load uses, or nothing when no consent value is stored.
  std::optional<platform::AdRequest> CreateAdRequest() const;
  void RequestInterstitial();
  void StoreFirstConsent();
  void ShowPrivacyWebLink();
  void TearDown();
  // The watch button: whether it takes a press, and its grey-out (1 greyed, 0 normal).
  void SetWatchButtonInteractable(bool on);
  void SetWatchButtonEffect(float amount);
  // The video offer's watch button and text: a video is ready, or none is.
  void ShowVideoReady(bool ready);
  void SetVideoOfferMessage(bool ready);
  void ShowHouseBanner(bool shown);
  // Shows the loaded interstitial unless the gap since the last
  // full-screen advert holds it back.
  void ShowLoadedInterstitial();
  void NoteFullScreenClosed();
  void ResizeCatalogue(bool forBanner);
  void OnBannerLoaded();
  void OnBannerFailed(const std::string& reason);
  void OnInterstitialFailed(const std::string& reason);
  void OnRewardedLoaded();
  void OnRewardedFailed(const std::string& reason);
  void OnRewarded();
  void OnRewardedClosed();
  void SubscribeRewarded();
  void UnsubscribeRewarded();

  RetryDelay bannerRetry_;
  RetryDelay interstitialRetry_;
  RetryDelay videoRetry_;
  // Real time at which the last full-screen advert closed.
  std::optional<double> lastFullScreenClosed_;
  // The listeners on the shared rewarded video, taken off when this goes.
  platform::RewardedVideo* subscribed_ = nullptr;
  std::uint64_t rewardedListeners_[4] = {};
};

}  // namespace tintora
