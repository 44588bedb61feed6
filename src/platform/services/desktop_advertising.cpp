/*
 * Plays the part of an advert server with a timer for each load and a view that draws the adverts.
 * Load puts a delay into loading_, the frame hook's Tick counts it down, and EndLoad picks fill or
 * failure and hands it to the base class through FinishLoad. Show, Closed and Gone keep
 * bannerShown_ and showing_ in step with the view. Both hold advert ids, 0 for none, and are
 * looked up with Find because an advert can be destroyed while it waits or shows.
 */
#include "platform/services/desktop_advertising.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/reachability.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {

const char* FormatName(AdNetwork::Format format) {
  switch (format) {
    case AdNetwork::Format::Banner: return "banner";
    case AdNetwork::Format::Interstitial: return "interstitial";
    case AdNetwork::Format::Rewarded: return "rewarded video";
  }
  return "advert";
}

std::string Extras(const AdRequest& request) {
  std::string out;
  for (const auto& [key, value] : request.extras) out += " " + key + "=" + value;
  return out.empty() ? " (no extras)" : out;
}

}  // namespace

DesktopAdvertising::DesktopAdvertising(Engine& engine) : AdNetwork(engine), engine_(&engine) {
  tick_ = engine.AddHook(FramePhase::BeforeInput, [this] {
    const Clock& clock = engine_->clock();
    Tick(static_cast<float>(clock.timeSinceLastFrame()));
    // The video counts down on the screen frame by frame; a load ends on
    // its own time, which the app may sleep until.
    const Unit* shown = showing_ ? Find(showing_) : nullptr;
    if (shown && shown->format == Format::Rewarded) engine_->RequestFrame();
    // The time left is in scaled seconds, the wake-up in real ones: 2 left at half speed asks for
    // a frame in 4. At time scale 0 no load can end, so none is asked for.
    for (const auto& [id, left] : loading_)
      if (clock.timeScale() > 0) engine_->RequestFrameIn(left / clock.timeScale());
  });
}

DesktopAdvertising::~DesktopAdvertising() {
  if (Engine::Exists() && &Engine::Current() == engine_) engine_->RemoveHook(tick_);
}

// Applies the text to scene_, not settings_, so a second override replaces the first instead of
// adding to it.
bool DesktopAdvertising::SetOverride(std::string_view text, std::string* error) {
  auto applied = ApplyTestAdOverride(scene_, text);
  if (auto* why = std::get_if<std::string>(&applied)) {
    if (error) *error = *why;
    return false;
  }
  override_ = std::string(text);
  settings_ = std::get<TestAdNetworkDesc>(applied);
  return true;
}

void DesktopAdvertising::ConfigureTestNetwork(const TestAdNetworkDesc& desc) {
  scene_ = desc;
  settings_ = desc;
  // The override is laid over each new scene's values; if it does not apply to them, the scene's
  // values stand.
  if (override_)
    if (auto applied = ApplyTestAdOverride(scene_, *override_); std::holds_alternative<TestAdNetworkDesc>(applied))
      settings_ = std::get<TestAdNetworkDesc>(applied);
}

float DesktopAdvertising::AdaptiveBannerHeight(Vec2i screen) {
  const float width = static_cast<float>(std::max(0, screen.x));
  const float height = static_cast<float>(std::max(0, screen.y));
  // The 32 pixel floor is applied last and beats the 15% cap. 1920x1080 gives min(300, 162) = 162,
  // while 320x100 gives min(50, 15) = 15, raised to 32.
  return std::round(std::max(32.f, std::min(width * 50.f / 320.f, height * 0.15f)));
}

float DesktopAdvertising::BannerHeightInPixels() const { return AdaptiveBannerHeight(Canvas::ScreenSize()); }

void DesktopAdvertising::Load(Unit& unit) {
  log::Debug(std::string("ads.test load ") + FormatName(unit.format) + " \"" + unit.unitId + "\"" +
             Extras(unit.request.value_or(AdRequest{})));
  loading_[unit.id] = settings_.loadDelay;
}

void DesktopAdvertising::Tick(float seconds) {
  // Ended loads are gathered first, since erasing from loading_ inside the loop over it would
  // invalidate the iterator.
  std::vector<std::uint64_t> due;
  for (auto& [id, left] : loading_) {
    left -= seconds;
    if (left <= 0) due.push_back(id);
  }
  for (std::uint64_t id : due) {
    loading_.erase(id);
    if (Unit* unit = Find(id)) EndLoad(*unit);
  }
  if (Unit* video = showing_ ? Find(showing_) : nullptr; video && video->format == Format::Rewarded) {
    videoElapsed_ += seconds;
    // rewardGiven_ keeps the reward to one per showing; the video stays up afterwards until it is
    // closed.
    if (!rewardGiven_ && videoElapsed_ >= settings_.videoSeconds) {
      rewardGiven_ = true;
      log::Debug("ads.test rewarded video watched to its end: reward");
      Reward(*video, AdReward{.type = "unlock", .amount = 1});
    }
    view_.SetVideoProgress(videoElapsed_, settings_.videoSeconds, rewardGiven_);
  }
}

void DesktopAdvertising::EndLoad(Unit& unit) {
  std::optional<std::string> failure;
  if (CurrentReachability() == NetworkReachability::NotReachable)
    failure = "no network connection";
  else if (settings_.result == TestAdResult::Fail)
    failure = "no fill: the test network is set to fail";
  else if (unit.format == Format::Rewarded && videoLoadsFailed_ < settings_.failedVideoLoads)
    failure = "no fill: the test network holds back its first " + std::to_string(settings_.failedVideoLoads) +
              " videos (" + std::to_string(++videoLoadsFailed_) + " so far)";
  log::Debug(std::string("ads.test ") + FormatName(unit.format) + (failure ? " failed: " + *failure : " loaded"));
  if (!failure && unit.format == Format::Banner) {
    bannerShown_ = unit.id;
    view_.ShowBanner(BannerHeightInPixels());
  }
  FinishLoad(unit, failure);
}

void DesktopAdvertising::Show(Unit& unit) {
  // The base class has already set the state to Showing, so a refusal must put Loaded back.
  if (showing_ && Find(showing_)) {
    // One full-screen advert at a time: this one stays loaded.
    log::Warn("ads.already_showing", "a full-screen advert is already showing");
    unit.state = State::Loaded;
    return;
  }
  showing_ = unit.id;
  // The close callback keeps the id, not the unit, which may be gone by then.
  const std::uint64_t id = unit.id;
  if (unit.format == Format::Rewarded) {
    videoElapsed_ = 0;
    rewardGiven_ = false;
    view_.ShowVideo(settings_.videoSeconds, [this, id] { Closed(id); });
  } else {
    view_.ShowInterstitial([this, id] { Closed(id); });
  }
}

void DesktopAdvertising::Closed(std::uint64_t id) {
  view_.HideFullScreen();
  if (showing_ == id) showing_ = 0;
  if (Unit* unit = Find(id)) Close(*unit);
}

void DesktopAdvertising::Gone(const Unit& unit) {
  loading_.erase(unit.id);
  // A newer banner may have taken over the strip; destroying the older one then leaves it up.
  if (bannerShown_ == unit.id) {
    bannerShown_ = 0;
    view_.HideBanner();
  }
  if (showing_ == unit.id) {
    showing_ = 0;
    view_.HideFullScreen();
  }
}

}  // namespace platform
