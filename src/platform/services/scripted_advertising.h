// A test double of the advertising service. It records every load with its
// unit and request (loads()), every advert asked to show, and the settings
// a scene gave; adverts load, fail, reward and close only on command. The
// events follow on the main loop, as the service's always do: run a frame
// (or DeliverEvents) before looking at what they changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/ad_network.h"
#include "platform/services/test_ad_network.h"

namespace platform {

class ScriptedAdvertising final : public AdNetwork {
 public:
  explicit ScriptedAdvertising(Engine& engine) : AdNetwork(engine) {}

  // The banner height it reports, in pixels.
  float bannerHeight = 150;

  // The newest advert of the format that is loading loads, or fails.
  // False when there is none that is loading.
  bool FillLoad(Format format);
  bool FailLoad(Format format, const std::string& reason = "no fill");
  // The showing rewarded video gives its reward; false when none shows.
  bool GiveReward(const AdReward& reward = {.type = "unlock", .amount = 1});
  // The showing advert of the format closes; false when none shows.
  bool CloseAd(Format format);

  // The formats of the adverts asked to show, oldest first.
  const std::vector<Format>& shown() const { return shown_; }
  // The settings a scene gave, if any.
  const std::optional<TestAdNetworkDesc>& configured() const { return configured_; }
  void ConfigureTestNetwork(const TestAdNetworkDesc& desc) override { configured_ = desc; }

 protected:
  void Load(Unit&) override {}
  void Show(Unit& unit) override { shown_.push_back(unit.format); }
  float BannerHeightInPixels() const override { return bannerHeight; }

 private:
  Unit* NewestIn(Format format, State state) const;

  std::vector<Format> shown_;
  std::optional<TestAdNetworkDesc> configured_;
};

}  // namespace platform
