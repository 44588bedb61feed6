// The desktop's advertising service: a built-in test network that makes no
// network requests at all. A load ends after the configured delay (scaled
// time, so runs with a fixed frame time repeat exactly): it fills, or it
// fails when the network is set to fail or the device is offline (the
// reachability service). A loaded banner shows as a strip along the bottom,
// an interstitial as a full-screen advert with a close button, the rewarded
// video as a test video that counts down to its reward; each is marked as a
// test advert (see TestAdvertsView). Its behaviour comes from the scene
// (TestAdNetwork) and a run's override (TINTORA_TEST_ADS, see
// test_ad_network.h), which wins.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/services/ad_network.h"
#include "platform/services/test_ad_network.h"
#include "platform/services/test_adverts_view.h"

namespace platform {

class DesktopAdvertising final : public AdNetwork {
 public:
  explicit DesktopAdvertising(Engine& engine);
  ~DesktopAdvertising() override;

  // The run's override, applied over the scene's values from now on. False
  // (and nothing changes) when the text is wrong; `error` says why.
  bool SetOverride(std::string_view text, std::string* error = nullptr);
  void ConfigureTestNetwork(const TestAdNetworkDesc& desc) override;
  // The behaviour in force.
  const TestAdNetworkDesc& settings() const { return settings_; }

  // The adaptive banner's height on a screen: 50/320 of its width, at least
  // 32 pixels and at most 15% of its height.
  static float AdaptiveBannerHeight(Vec2i screen);

  // What it shows.
  const TestAdvertsView& view() const { return view_; }

 protected:
  void Load(Unit& unit) override;
  void Show(Unit& unit) override;
  void Gone(const Unit& unit) override;
  // As its Close (or Skip) control: the view goes with it.
  void CloseOnBack(Unit& unit) override { Closed(unit.id); }
  float BannerHeightInPixels() const override;

 private:
  // A frame of scaled time: loads end, the video runs.
  void Tick(float seconds);
  void EndLoad(Unit& unit);
  void Closed(std::uint64_t id);

  Engine* engine_;
  Engine::HookId tick_ = 0;
  TestAdNetworkDesc scene_;
  TestAdNetworkDesc settings_;
  std::optional<std::string> override_;
  std::map<std::uint64_t, float> loading_;  // advert id -> seconds left
  std::uint64_t bannerShown_ = 0;
  std::uint64_t showing_ = 0;  // the full-screen advert or video
  float videoElapsed_ = 0;
  bool rewardGiven_ = false;
  int videoLoadsFailed_ = 0;  // of the first settings_.failedVideoLoads
  TestAdvertsView view_;
};

}  // namespace platform
