// The advertising service: a banner along an edge of the screen, full-screen
// interstitials and the rewarded video, each loaded with a request that may
// carry extras ("npa" = "1" asks for non-personalised adverts). Adverts tell
// what becomes of them through their events, which are always raised on
// the main loop (see MainLoopQueue), never from inside the call that caused
// them.
//
//   std::unique_ptr<BannerView> banner = ads.CreateBanner(unitId, AdPosition::Bottom);
//   banner->OnAdLoaded.AddListener([&] { ... });
//   banner->LoadAd(AdRequest{.extras = {{"npa", "1"}}});
//   banner.reset();   // destroys the banner; its pending events are dropped
//
// A full-screen advert is in front of everything, the back key included:
// the app asks BackPressed() before it handles the key itself.
//
// Implementations: DesktopAdvertising (a built-in test network that shows
// marked test adverts and asks no network for anything) and
// ScriptedAdvertising (a test double driven by commands).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/ui_event.h"

namespace platform {

struct TestAdNetworkDesc;

// What a load asks for.
struct AdRequest {
  std::map<std::string, std::string> extras;
  friend bool operator==(const AdRequest&, const AdRequest&) = default;
};

// What a rewarded video gives when it has been watched.
struct AdReward {
  std::string type;
  double amount = 0;
};

enum class AdPosition { Top, Bottom };

// A banner of the screen-width adaptive size at an edge of the screen. It
// shows as soon as it has loaded; destroying the object takes it away.
class BannerView {
 public:
  virtual ~BannerView() = default;
  // The banner's height in screen pixels (known as soon as it exists).
  virtual float GetHeightInPixels() const = 0;
  virtual void LoadAd(const AdRequest& request) = 0;

  UiEvent<> OnAdLoaded;
  UiEvent<const std::string&> OnAdFailedToLoad;  // the reason
};

// A full-screen advert, shown once after it has loaded.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows a loaded advert; nothing otherwise.
  virtual void Show() = 0;

  UiEvent<> OnAdLoaded;
  UiEvent<const std::string&> OnAdFailedToLoad;
  UiEvent<> OnAdClosed;
};

// The one rewarded video the service shares: load, show, and a reward once
// the video has been watched to its end.
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows a loaded video; nothing otherwise.
  virtual void Show() = 0;

  UiEvent<> OnAdLoaded;
  UiEvent<const std::string&> OnAdFailedToLoad;
  UiEvent<const AdReward&> OnAdRewarded;
  UiEvent<> OnAdClosed;
};

class Advertising {
 public:
  virtual ~Advertising() = default;
  // Sets up the network and its mediation; call once before the first load.
  virtual void Initialize() = 0;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  virtual RewardedVideo& Rewarded() = 0;
  // The back key, asked before the app sees it. A full-screen advert or
  // video in front takes the key and closes, as its own close control
  // would (a video before its reward is skipped and gives none), so the key
  // never reaches the screen under it. False, with nothing done, when no
  // full-screen advert shows (and from a network whose adverts run in a
  // screen of their own, which takes the key before the app could).
  virtual bool BackPressed() { return false; }
  // The behaviour a built-in test network takes from the scene; a network
  // that serves real adverts has none and ignores it.
  virtual void ConfigureTestNetwork(const TestAdNetworkDesc&) {}
};

}  // namespace platform
