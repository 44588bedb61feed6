// AdManager: the operations the scene binds and the main flow raises.
#include "catalogue/game_manager.h"
#include "catalogue/grown_up_gate.h"
#include "monetisation/ad_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/service.h"
#include "platform/services/reachability.h"
#include "platform/services/url_opener.h"
#include "platform/store/preference_store.h"

namespace tintora {

namespace {

bool Online() { return platform::CurrentReachability() != platform::NetworkReachability::NotReachable; }

}  // namespace

// When nothing is loaded this only asks for an advert; showing it takes another call once it has
// loaded. Offline, a loaded interstitial is kept.
void AdManager::ShowInterstitial() {
  if (!Online()) return;
  if (interstitial && interstitial->IsLoaded()) ShowLoadedInterstitial();
  else RequestInterstitial();
}

void AdManager::ShowInterstitials() {
  if (Online()) {
    if (interstitial && interstitial->IsLoaded()) ShowLoadedInterstitial();
    else RequestInterstitial();
    return;
  }
  // A retry waiting would bring it back while offline.
  CancelInvoke("RequestInterstitial");
  interstitial.reset();
}

// The offer closes even when no video was loaded and one was only asked for; offline it stays
// open.
void AdManager::WatchAd() {
  if (!Online()) return;
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
  else RequestRewardBasedVideo();
  if (GameManager* game = GameManager::instance; game && game->VideoAdsPanel) game->VideoAdsPanel->SetActive(false);
}

void AdManager::TearDown() {
  // Retries waiting would bring the adverts back while offline.
  CancelInvoke("RequestBanner");
  CancelInvoke("RequestInterstitial");
  bannerView.reset();
  interstitial.reset();
  ShowHouseBanner(true);
  ResizeCatalogue(false);
}

// Connexion_Return remembers that a check found the device offline. Calls while on line therefore
// do nothing, and the first one after an offline check asks for the adverts once.
void AdManager::VerifyAd() {
  if (!Online()) {
    TearDown();
    Connexion_Return = true;
  } else if (Connexion_Return) {
    Request_All_Ads();
    Connexion_Return = false;
  }
}

void AdManager::Request_All_Ads() {
  RequestInterstitial();
  RequestBanner();
  RequestRewardBasedVideo();
}

// Leaves Connexion_Return as it is, so after this alone VerifyAd does not bring the adverts back.
void AdManager::Disable_All_Ads() { TearDown(); }

void AdManager::SetPersonalizeAds(bool State) {
  // Stored before the requests, since each reads the value again through CreateAdRequest; the
  // banner and interstitial made under the old answer are dropped.
  if (auto* store = platform::Service<platform::PreferenceStore>::Get()) store->SetInt(kPersonalizeAdsKey, State ? 1 : 0);
  RequestBanner();
  RequestInterstitial();
  RequestRewardBasedVideo();
}

void AdManager::Go_PrivacyUrl() {
  if (PrivacyUrl.empty()) return;
  GrownUpGate* gate = GameManager::instance ? GameManager::instance->Gate : nullptr;
  // The address is copied into the callback, so it needs neither this component nor its PrivacyUrl
  // when it runs.
  AskGrownUp(gate, [address = PrivacyUrl] { platform::OpenLink(address); });
}

void AdManager::ShowPrivacyWebLink() {
  if (PrivacyWebLink) PrivacyWebLink->SetActive(!PrivacyUrl.empty());
}

bool AdManager::CheckRewardBasedVideo() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

}  // namespace tintora
