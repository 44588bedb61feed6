#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {
namespace {

// A target counts as gone from the moment its object is asked to be
// destroyed, not only at the end of the frame when it is freed.
bool Gone(const Handle<Object>& target) {
  Object* o = target.Get();
  if (!o) return true;
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so->destroying();
  if (auto* c = dynamic_cast<Component*>(o)) return c->object().destroying();
  return false;
}

// Slack for sums of float frame times (0.1 + 0.1 + 0.1 must reach 0.3).
constexpr double kTimeSlack = 1e-6;

}  // namespace

struct TweenManager::Running {
  std::uint64_t id = 0;
  TweenDesc desc;
  bool bound = false;  // has a target to die with
  float delay = 0;
  std::optional<float> parameter;
  bool unscaled = false;
  std::function<void()> onComplete;
  std::int64_t startFrame = 0;  // the frame it was started in
  double elapsed = 0;           // seconds stepped, delay included
  bool begun = false;
  bool over = false;  // ended or killed
};

// Lives inside the engine's hook; when the engine drops its hooks (as it is
// destroyed) the manager lets go of that engine and of its tweens.
class TweenManager::EngineLink {
 public:
  explicit EngineLink(TweenManager& m) : manager_(m) {}
  ~EngineLink() { manager_.Detach(); }
  EngineLink(const EngineLink&) = delete;
  EngineLink& operator=(const EngineLink&) = delete;

 private:
  TweenManager& manager_;
};

TweenManager::TweenManager() : random_(0x7e3a91u) {}
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Get() {
  static TweenManager manager;
  if (!manager.attached_) manager.Attach();
  return manager;
}

void TweenManager::Attach() {
  Engine& engine = Engine::Current();
  auto link = std::make_shared<EngineLink>(*this);
  engine.AddHook(FramePhase::Animate, [this, link] { Step(); });
  attached_ = true;
}

void TweenManager::Detach() {
  attached_ = false;
  // Moved out first: a tween's closures may be destroyed into code that asks
  // for the manager again.
  auto dropped = std::move(tweens_);
  tweens_.clear();
  dropped.clear();
}

Tween TweenManager::Start(TweenDesc desc) {
  auto t = std::make_unique<Running>();
  t->id = nextId_++;
  t->bound = desc.target.id().generation != 0;
  t->desc = std::move(desc);
  t->startFrame = Engine::Current().clock().frameCount();
  const Tween handle(t->id);
  tweens_.push_back(std::move(t));
  return handle;
}

TweenManager::Running* TweenManager::Find(std::uint64_t id) const {
  if (id == 0) return nullptr;
  for (const auto& t : tweens_)
    if (t->id == id) return t->over ? nullptr : t.get();
  return nullptr;
}

std::function<void()> TweenManager::Finish(Running& t) {
  if (!t.begun) {
    t.begun = true;
    if (t.desc.begin) t.desc.begin();
  }
  if (t.desc.finish) t.desc.finish();
  else if (t.desc.apply) t.desc.apply(1);
  t.over = true;
  return std::move(t.onComplete);
}

void TweenManager::Step() {
  const Clock& clock = Engine::Current().clock();
  const std::int64_t frame = clock.frameCount();
  stepping_ = true;
  std::vector<std::function<void()>> completed;
  // Tweens started from inside this loop are appended and wait for the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Running* t = tweens_[i].get();  // stays put while the vector grows
    if (t->over || t->startFrame >= frame) continue;
    if (t->bound && Gone(t->desc.target)) {
      t->over = true;  // its target is gone: dropped silently
      continue;
    }
    t->elapsed += t->unscaled ? clock.unscaledDeltaTime() : clock.deltaTime();
    if (t->elapsed + kTimeSlack < t->delay) continue;
    if (!t->begun) {
      t->begun = true;
      if (t->desc.begin) t->desc.begin();
      if (t->over) continue;  // killed by its own begin
    }
    const double duration = t->desc.duration;
    const double played = t->elapsed - t->delay;
    if (duration <= 0 || played + kTimeSlack >= duration) {
      completed.push_back(Finish(*t));
    } else if (t->desc.apply) {
      t->desc.apply(EaseValue(t->desc.ease, static_cast<float>(played / duration), t->parameter));
    }
  }
  for (auto& action : completed)
    if (action) action();
  stepping_ = false;
  Prune();
  // A tween that is still running (or waiting out its delay) moves things on
  // the screen next frame.
  if (!tweens_.empty()) Engine::Current().RequestFrame();
}

void TweenManager::Prune() {
  if (stepping_) return;
  std::erase_if(tweens_, [](const auto& t) { return t->over; });
}

int TweenManager::Kill(ObjectId target, bool complete) {
  if (target.generation == 0) return 0;
  std::vector<Tween> matches;
  for (const auto& t : tweens_)
    if (!t->over && t->bound && t->desc.target.id() == target) matches.push_back(Tween(t->id));
  for (Tween& t : matches) KillTween(t.id(), complete);
  return static_cast<int>(matches.size());
}

void TweenManager::KillAll(bool complete) {
  std::vector<Tween> all;
  for (const auto& t : tweens_)
    if (!t->over) all.push_back(Tween(t->id));
  for (Tween& t : all) KillTween(t.id(), complete);
}

std::size_t TweenManager::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
    return !t->over && (!t->bound || !Gone(t->desc.target));
  }));
}

std::size_t TweenManager::ActiveCount(ObjectId target) const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [&](const auto& t) {
    return !t->over && t->bound && t->desc.target.id() == target && !Gone(t->desc.target);
  }));
}

// [SECTION] calls from Tween handles

void TweenManager::SetEase(std::uint64_t id, Ease ease, std::optional<float> parameter) {
  if (auto* t = Find(id)) {
    t->desc.ease = ease;
    t->parameter = parameter;
  }
}

void TweenManager::SetDelay(std::uint64_t id, float seconds) {
  if (auto* t = Find(id); t && !t->begun) t->delay = seconds > 0 ? seconds : 0;
}

void TweenManager::SetUnscaled(std::uint64_t id, bool unscaled) {
  if (auto* t = Find(id)) t->unscaled = unscaled;
}

void TweenManager::SetOnComplete(std::uint64_t id, std::function<void()> action) {
  if (auto* t = Find(id)) t->onComplete = std::move(action);
}

void TweenManager::KillTween(std::uint64_t id, bool complete) {
  Running* t = Find(id);
  if (!t) return;
  if (complete && (!t->bound || !Gone(t->desc.target))) {
    auto action = Finish(*t);
    if (action) action();
  } else {
    t->over = true;
  }
  Prune();
}

bool TweenManager::IsActive(std::uint64_t id) const {
  const auto* t = Find(id);
  return t && (!t->bound || !Gone(t->desc.target));
}

bool TweenManager::IsPlaying(std::uint64_t id) const {
  const auto* t = Find(id);
  return t && t->begun && (!t->bound || !Gone(t->desc.target));
}

}  // namespace platform
