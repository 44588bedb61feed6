// The bookkeeping that the desktop test network and the scripted double
// share: the live adverts (each banner and interstitial made, and the one
// rewarded video) with their state and last request, and the raising of
// their events on the main loop. A network says what happens when an
// advert is asked to load or to show, and ends each load and showing with
// FinishLoad, Reward and Close.
//
// An advert destroyed before its event is delivered never hears of it.
// The network must outlive the frames in which it is used; adverts left
// over when it goes stay inert.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/advertising.h"
#include "platform/services/main_loop_queue.h"

namespace platform {

class NetworkRewarded;

class AdNetwork : public Advertising {
 public:
  enum class Format { Banner, Interstitial, Rewarded };
  enum class State { Empty, Loading, Loaded, Showing };

  // One advert the network made. The advert object keeps it.
  class Unit {
   public:
    virtual ~Unit();
    std::uint64_t id = 0;
    Format format = Format::Banner;
    std::string unitId;
    AdPosition position = AdPosition::Bottom;  // banners
    State state = State::Empty;
    std::optional<AdRequest> request;  // that of the last load

   protected:
    AdNetwork* network_ = nullptr;  // nullptr once the network is gone

   private:
    friend class AdNetwork;
    virtual void RaiseLoaded() = 0;
    virtual void RaiseFailedToLoad(const std::string& reason) = 0;
    virtual void RaiseRewarded(const AdReward&) {}
    virtual void RaiseClosed() {}
  };

  // One load as it was asked for, in order.
  struct LoadRecord {
    Format format;
    std::string unitId;
    AdRequest request;
  };

  explicit AdNetwork(Engine& engine);
  ~AdNetwork() override;

  void Initialize() override { initialised_ = true; }
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdPosition position) final;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) final;
  RewardedVideo& Rewarded() final;
  // Closes the showing interstitial or video (CloseOnBack); false when none shows.
  bool BackPressed() final;

  bool initialised() const { return initialised_; }
  // The live adverts of a format, oldest first (the rewarded video counts
  // once it has been taken).
  std::vector<Unit*> Units(Format format) const;
  // The newest live advert of a format, or nullptr.
  Unit* Newest(Format format) const;
  // The interstitial or video showing now, or nullptr.
  Unit* ShowingFullScreen() const;
  Unit* Find(std::uint64_t id) const;
  // Every load asked for, oldest first.
  const std::vector<LoadRecord>& loads() const { return loads_; }
  // Runs the events posted so far (the engine does at the start of each frame).
  void DeliverEvents() { queue_.RunPending(); }

 protected:
  // An advert was asked to load (its state is Loading and its request set).
  virtual void Load(Unit& unit) = 0;
  // A loaded advert was asked to show (its state is Showing).
  virtual void Show(Unit& unit) = 0;
  // An advert goes away (destroyed, or the network's end).
  virtual void Gone(const Unit&) {}
  // The back key closes this showing full-screen advert (by default as
  // Close does; a network that draws its adverts takes them away too).
  virtual void CloseOnBack(Unit& unit) { Close(unit); }
  // The adaptive banner's height for the current screen, in pixels.
  virtual float BannerHeightInPixels() const = 0;

  // Ends a loading advert's load: loaded, or failed for `failure`.
  void FinishLoad(Unit& unit, std::optional<std::string> failure);
  // The advert's reward (rewarded video only).
  void Reward(Unit& unit, const AdReward& reward);
  // Closes a showing advert; it must load again before it shows again.
  void Close(Unit& unit);

 private:
  friend class NetworkBanner;
  friend class NetworkInterstitial;
  friend class NetworkRewarded;
  std::uint64_t Register(Unit& unit, Format format, std::string unitId);
  void Unregister(Unit& unit);
  void AskLoad(Unit& unit, const AdRequest& request, std::string unitId);
  void AskShow(Unit& unit);
  // Raises an event of the advert with this id on the main loop, if it still lives then.
  template <class Fn>
  void Raise(std::uint64_t id, Fn fn);

  MainLoopQueue queue_;
  std::map<std::uint64_t, Unit*> units_;
  std::uint64_t nextId_ = 1;
  std::vector<LoadRecord> loads_;
  std::unique_ptr<NetworkRewarded> rewarded_;  // made when first asked for
  bool initialised_ = false;
};

}  // namespace platform
