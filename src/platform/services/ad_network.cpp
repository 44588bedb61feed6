/*
 * Keeps the state of each advert and carries requests and results between the app and the network
 * behind it. An advert registers under an id and passes its calls to AskLoad and AskShow, which
 * check its state before starting Load or Show. Results come back through FinishLoad, Reward and
 * Close, which ignore an advert in the wrong state. The state changes at once, while the app's
 * event goes through queue_ and finds its advert again by id.
 */
#include "platform/services/ad_network.h"

#include "platform/core/log.h"

namespace platform {

// [SECTION] the advert objects

class NetworkBanner final : public BannerView, public AdNetwork::Unit {
 public:
  ~NetworkBanner() override {
    if (network_) network_->Unregister(*this);
  }
  float GetHeightInPixels() const override { return network_ ? network_->BannerHeightInPixels() : 0.f; }
  void LoadAd(const AdRequest& request) override {
    if (network_) network_->AskLoad(*this, request, unitId);
  }

 private:
  void RaiseLoaded() override { OnAdLoaded.Invoke(); }
  void RaiseFailedToLoad(const std::string& reason) override { OnAdFailedToLoad.Invoke(reason); }
};

class NetworkInterstitial final : public InterstitialAd, public AdNetwork::Unit {
 public:
  ~NetworkInterstitial() override {
    if (network_) network_->Unregister(*this);
  }
  void LoadAd(const AdRequest& request) override {
    if (network_) network_->AskLoad(*this, request, unitId);
  }
  bool IsLoaded() const override { return state == AdNetwork::State::Loaded; }
  void Show() override {
    if (network_) network_->AskShow(*this);
  }

 private:
  void RaiseLoaded() override { OnAdLoaded.Invoke(); }
  void RaiseFailedToLoad(const std::string& reason) override { OnAdFailedToLoad.Invoke(reason); }
  void RaiseClosed() override { OnAdClosed.Invoke(); }
};

class NetworkRewarded final : public RewardedVideo, public AdNetwork::Unit {
 public:
  ~NetworkRewarded() override {
    if (network_) network_->Unregister(*this);
  }
  // Unlike the other formats, the unit id arrives with each load, because one rewarded object
  // serves them all.
  void LoadAd(const AdRequest& request, const std::string& id) override {
    if (network_) network_->AskLoad(*this, request, id);
  }
  bool IsLoaded() const override { return state == AdNetwork::State::Loaded; }
  void Show() override {
    if (network_) network_->AskShow(*this);
  }

 private:
  void RaiseLoaded() override { OnAdLoaded.Invoke(); }
  void RaiseFailedToLoad(const std::string& reason) override { OnAdFailedToLoad.Invoke(reason); }
  void RaiseRewarded(const AdReward& reward) override { OnAdRewarded.Invoke(reward); }
  void RaiseClosed() override { OnAdClosed.Invoke(); }
};

AdNetwork::Unit::~Unit() = default;

// [SECTION] the network

AdNetwork::AdNetwork(Engine& engine) : queue_(engine) {}

AdNetwork::~AdNetwork() {
  // Its destructor calls Unregister, which erases from units_, so it must run while the map exists
  // and before the loop below walks it.
  rewarded_.reset();
  // Adverts that outlive the network stay inert.
  for (auto& [id, unit] : units_) unit->network_ = nullptr;
}

std::unique_ptr<BannerView> AdNetwork::CreateBanner(const std::string& unitId, AdPosition position) {
  auto banner = std::make_unique<NetworkBanner>();
  banner->position = position;
  Register(*banner, Format::Banner, unitId);
  return banner;
}

std::unique_ptr<InterstitialAd> AdNetwork::CreateInterstitial(const std::string& unitId) {
  auto interstitial = std::make_unique<NetworkInterstitial>();
  Register(*interstitial, Format::Interstitial, unitId);
  return interstitial;
}

RewardedVideo& AdNetwork::Rewarded() {
  if (!rewarded_) {
    rewarded_ = std::make_unique<NetworkRewarded>();
    Register(*rewarded_, Format::Rewarded, "");
  }
  return *rewarded_;
}

// Ids only count up and are not handed out again, so an event still queued for a destroyed advert
// cannot reach a newer one.
std::uint64_t AdNetwork::Register(Unit& unit, Format format, std::string unitId) {
  unit.id = nextId_++;
  unit.format = format;
  unit.unitId = std::move(unitId);
  unit.network_ = this;
  units_[unit.id] = &unit;
  return unit.id;
}

void AdNetwork::Unregister(Unit& unit) {
  // Gone runs first, while the advert can still be found by its id.
  Gone(unit);
  units_.erase(unit.id);
  unit.network_ = nullptr;
}

std::vector<AdNetwork::Unit*> AdNetwork::Units(Format format) const {
  std::vector<Unit*> out;
  for (const auto& [id, unit] : units_)
    if (unit->format == format) out.push_back(unit);
  return out;
}

AdNetwork::Unit* AdNetwork::Newest(Format format) const {
  // The map is ordered by id, so walking backwards meets the latest first: with banners 1 and 4
  // and an interstitial 5, asking for a banner skips 5 and returns 4.
  for (auto it = units_.rbegin(); it != units_.rend(); ++it)
    if (it->second->format == format) return it->second;
  return nullptr;
}

AdNetwork::Unit* AdNetwork::Find(std::uint64_t id) const {
  auto it = units_.find(id);
  return it == units_.end() ? nullptr : it->second;
}

AdNetwork::Unit* AdNetwork::ShowingFullScreen() const {
  for (const auto& [id, unit] : units_)
    if (unit->format != Format::Banner && unit->state == State::Showing) return unit;
  return nullptr;
}

bool AdNetwork::BackPressed() {
  // False tells the caller that no full-screen advert was open, so the key press was not used
  // here.
  Unit* unit = ShowingFullScreen();
  if (!unit) return false;
  log::Debug("ads: the back key closes the full-screen advert");
  CloseOnBack(*unit);
  return true;
}

void AdNetwork::AskLoad(Unit& unit, const AdRequest& request, std::string unitId) {
  if (unit.state == State::Showing) {
    log::Warn("ads.load_while_showing", "an advert that is showing cannot load again until it is closed");
    return;
  }
  if (!initialised_) log::Warn("ads.not_initialised", "an advert was loaded before the network was initialised");
  if (unit.format == Format::Rewarded) unit.unitId = std::move(unitId);
  // Set before Load, because FinishLoad drops results for an advert that is not Loading, and Load
  // may finish at once. Reloading a Loaded advert also makes IsLoaded false until the new result
  // arrives.
  unit.state = State::Loading;
  unit.request = request;
  loads_.push_back({unit.format, unit.unitId, request});
  Load(unit);
}

void AdNetwork::AskShow(Unit& unit) {
  if (unit.state != State::Loaded) return;
  // Also set ahead of the call, so that a Reward or Close made from inside Show is accepted.
  unit.state = State::Showing;
  Show(unit);
}

template <class Fn>
void AdNetwork::Raise(std::uint64_t id, Fn fn) {
  // Captures the id rather than a pointer, since the app may destroy the advert before the queue
  // runs this; Find then returns null and the event is dropped.
  queue_.Post([this, id, fn = std::move(fn)] {
    if (Unit* unit = Find(id)) fn(*unit);
  });
}

void AdNetwork::FinishLoad(Unit& unit, std::optional<std::string> failure) {
  // A second result for the same load stops here, as the first has already moved the state to
  // Loaded or Empty.
  if (unit.state != State::Loading) return;
  if (failure) {
    unit.state = State::Empty;
    Raise(unit.id, [reason = *failure](Unit& u) { u.RaiseFailedToLoad(reason); });
  } else {
    unit.state = State::Loaded;
    Raise(unit.id, [](Unit& u) { u.RaiseLoaded(); });
  }
}

void AdNetwork::Reward(Unit& unit, const AdReward& reward) {
  // A reward has to be given before Close, which ends the Showing state this check needs.
  if (unit.state != State::Showing || unit.format != Format::Rewarded) return;
  Raise(unit.id, [reward](Unit& u) { u.RaiseRewarded(reward); });
}

void AdNetwork::Close(Unit& unit) {
  if (unit.state != State::Showing) return;
  // A closed advert is used up: AskShow does nothing until another load succeeds.
  unit.state = State::Empty;
  Raise(unit.id, [](Unit& u) { u.RaiseClosed(); });
}

}  // namespace platform
