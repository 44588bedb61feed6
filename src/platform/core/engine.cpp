#include "platform/core/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <variant>

#include "platform/core/free_memory.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace platform {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(const EngineDesc& desc) {
  if (g_engine) {
    std::fprintf(stderr, "platform::Engine: an engine already exists. Destroy it before creating another.\n");
    std::abort();
  }
  g_engine = this;
  clock_.SetFixedStep(desc.fixedDt);
  scenes_ = std::make_unique<SceneManager>();
  if (desc.window) {
    try {
      window_ = Window::Create(*desc.window);
    } catch (...) {
      scenes_.reset();
      g_engine = nullptr;
      throw;
    }
  }
}

Engine::~Engine() {
  log::Debug("engine: " + std::to_string(clock_.frameCount()) + " frames run, " + std::to_string(framesDrawn_) +
             " drawn");
  NotifyQuit();
  // Scenes go while the engine (and its GL context) still exist.
  scenes_.reset();
  routines_.clear();
  hooks_.clear();
  window_.reset();
  g_engine = nullptr;
}

Engine& Engine::Current() {
  if (!g_engine) {
    std::fprintf(stderr, "platform::Engine::Current(): no engine. Create a platform::Engine first.\n");
    std::abort();
  }
  return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> fn, int order) {
  // Kept sorted by order; a new hook goes after those of its order.
  const auto at = std::upper_bound(hooks_.begin(), hooks_.end(), order,
                                   [](int o, const Hook& h) { return o < h.order; });
  hooks_.insert(at, Hook{nextHook_, phase, order, std::move(fn)});
  return nextHook_++;
}

void Engine::RemoveHook(HookId id) {
  for (Hook& h : hooks_)
    if (h.id == id) h.fn = nullptr;  // removed after the current pass
}

void Engine::RunHooks(FramePhase phase) {
  for (std::size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
    const HookId id = hooks_[i].id;
    auto fn = hooks_[i].fn;  // a hook may add or remove hooks
    fn();
    // Hooks added by it after its place run in this pass too.
    for (std::size_t k = 0; k < hooks_.size(); ++k)
      if (hooks_[k].id == id) {
        i = k;
        break;
      }
  }
  std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void Engine::Register(Component& c) { components_.push_back(Handle<Component>(c)); }

template <class Fn>
void Engine::ForEachLiveComponent(Fn&& fn) {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = components_[i].Get(); c && c->live_ && c->started_) fn(*c);
}

bool Engine::Frame() {
  const auto now = std::chrono::steady_clock::now();
  // Time slept with nothing to do passes on the clock, but not as the
  // length of this frame: nothing was animating while the app slept.
  const double elapsed =
      firstFrame_ ? 0.0 : std::chrono::duration<double>(now - lastFrame_).count() - idleSeconds_;
  clock_.Pass(idleSeconds_);
  idleSeconds_ = 0;
  lastFrame_ = now;
  firstFrame_ = false;
  clock_.Tick(elapsed);
  const bool asked = FrameAskedFor();
  frameRequested_ = false;
  ambientRequested_ = false;
  wakeAt_ = std::chrono::steady_clock::time_point::max();
  frameChanged_ = false;

  RunHooks(FramePhase::BeforeInput);
  if (window_ && !window_->PumpEvents(input_)) quit_ = true;
  if (window_ && window_->paused() != paused_) SetPaused(window_->paused());
  input_.BeginFrame();
  BeginAmbientStep(asked);
  // The desktop's full-screen key belongs to the window, whatever the scene.
  if (window_ && input_.GetKeyDown(Key::FullScreen)) window_->SetFullScreen(!window_->fullScreen());

  RunScheduled();
  RunRoutines();

  // Drop handles of destroyed components now and then.
  if (components_.size() > 64) {
    const auto dead = std::count_if(components_.begin(), components_.end(), [](const auto& h) { return !h; });
    if (dead * 2 > static_cast<std::ptrdiff_t>(components_.size()))
      std::erase_if(components_, [](const auto& h) { return !h; });
  }
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i].Get(); c && c->live_ && !c->started_) {
      c->started_ = true;
      c->Started();
    }
  ForEachLiveComponent([](Component& c) { c.Update(); });
  ForEachLiveComponent([](Component& c) { c.LateUpdate(); });
  RunHooks(FramePhase::Animate);

  RunHooks(FramePhase::Render);
  RunHooks(FramePhase::GuiBegin);
  ForEachLiveComponent([](Component& c) { c.Gui(); });
  RunHooks(FramePhase::GuiEnd);
  if (window_ && window_->TakeRedrawNeeded()) redrawRequested_ = true;
  drawing_ = frameChanged_ || redrawRequested_ || drawEveryFrame_;
  redrawRequested_ = false;
  if (drawing_) RunHooks(FramePhase::Present);
  RunHooks(FramePhase::AfterRender);
  if (drawing_) {
    if (window_) window_->Swap();
    ++framesDrawn_;
  }
  lastFrameDrawn_ = drawing_;
  drawing_ = false;

  RunHooks(FramePhase::EndOfFrame);
  FlushDestroyed();
  scenes_->EndOfFrame();
  lastFrameSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
  return !quit_;
}

void Engine::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i].Get(); c && c->live_) c->ApplicationPause(paused);
}

void Engine::NotifyQuit() {
  if (quitNotified_) return;
  quitNotified_ = true;
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i].Get(); c && c->live_) c->ApplicationQuit();
}

void Engine::Frames(int count) {
  for (int i = 0; i < count && Frame(); ++i) {
  }
}

// [SECTION] waiting between frames

namespace {
constexpr double kFrameSeconds = 1.0 / 60;
// A wait at least this long, with no frame wanted, counts as going to rest.
constexpr double kIdleTrimSeconds = 0.25;
constexpr double kForever = std::numeric_limits<double>::infinity();
}  // namespace

void Engine::RequestFrameIn(double seconds) {
  if (seconds <= 0) {
    frameRequested_ = true;
    return;
  }
  const auto at = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
  wakeAt_ = std::min(wakeAt_, at);
}

void Engine::Wake() { Window::PostWake(); }

bool Engine::FrameAskedFor() const {
  if (frameRequested_ || redrawRequested_ || quit_) return true;
  if (input_.hasQueued() || input_.anyHeld()) return true;
  if (scenes_->loading()) return true;
  // Routines that wait for the next frame or for a condition look again
  // every frame.
  for (const auto& r : routines_) {
    if (r->stopped || r->state.finished || !r->state.leaf) continue;
    const auto& wait = r->state.leaf.promise().wait;
    if (!std::holds_alternative<routine_detail::ScaledWait>(wait) &&
        !std::holds_alternative<routine_detail::RealWait>(wait))
      return true;
  }
  return false;
}

double Engine::SecondsToNextDue() const {
  double next = kForever;
  const double scale = clock_.timeScale();
  auto scaled = [&](double due) {
    if (scale > 0) next = std::min(next, (due - clock_.time()) / scale);
  };
  for (const Scheduled& s : scheduled_)
    if (!s.cancelled && s.owner) scaled(s.due);
  for (const PendingDestroy& d : destroys_) scaled(d.due);
  for (const auto& r : routines_) {
    if (r->stopped || r->state.finished || !r->state.leaf) continue;
    const auto& wait = r->state.leaf.promise().wait;
    if (const auto* w = std::get_if<routine_detail::ScaledWait>(&wait)) scaled(w->until);
    if (const auto* w = std::get_if<routine_detail::RealWait>(&wait))
      next = std::min(next, w->until - clock_.realtimeSinceStartup());
  }
  if (wakeAt_ != std::chrono::steady_clock::time_point::max())
    next = std::min(next, std::chrono::duration<double>(wakeAt_ - std::chrono::steady_clock::now()).count());
  return next;
}

// [SECTION] ambient motion

void Engine::BeginAmbientStep(bool asked) {
  const double now = clock_.unscaledTime();
  if (input_.hadEvents() || input_.anyHeld()) lastInput_ = now;
  fullRate_ = asked || now - lastInput_ < kFullRateAfterInput;
  const bool resting = !fullRate_ && now - lastInput_ >= kAmbientRestAfter;
  if (ambientResting_ && !resting) {
    // Waking: the motion goes on from where it stopped, without a jump.
    lastAmbientTime_ = clock_.time();
    lastAmbientUnscaled_ = now;
  }
  ambientResting_ = resting;
  if (resting) {
    ambientDelta_ = ambientUnscaledDelta_ = 0;
    return;
  }
  // A wait may end a little early; a step that close to due is taken.
  constexpr double kSlack = 0.002;
  if (!fullRate_ && now - lastAmbientUnscaled_ < kAmbientFrameSeconds - kSlack) {
    ambientDelta_ = ambientUnscaledDelta_ = 0;
    return;
  }
  constexpr double kCap = Clock::kMaximumDeltaTime;
  ambientDelta_ = static_cast<float>(std::clamp(clock_.time() - lastAmbientTime_, 0.0, kCap));
  ambientUnscaledDelta_ = static_cast<float>(std::clamp(now - lastAmbientUnscaled_, 0.0, kCap));
  lastAmbientTime_ = clock_.time();
  lastAmbientUnscaled_ = now;
}

double Engine::AmbientSecondsLeft() const {
  if (!ambientRequested_ || ambientResting_) return kForever;
  const double sinceStart =
      clock_.fixedStep() ? 0.0 : std::chrono::duration<double>(std::chrono::steady_clock::now() - lastFrame_).count();
  return std::max(0.0, lastAmbientUnscaled_ + kAmbientFrameSeconds - clock_.unscaledTime() - sinceStart);
}

double Engine::SecondsToNextFrame() const {
  return FrameWanted() ? 0 : SecondsToNextWake();
}

bool Engine::FrameDue() {
  if (clock_.fixedStep() || !window_ || firstFrame_ || FrameWanted() || SecondsToNextWake() <= 0) return true;
  return window_->EventWaiting();
}

void Engine::WaitForNextFrame() {
  // Tests and scripted runs step every frame as fast as they can; without
  // a window there is nothing to wait on.
  if (clock_.fixedStep() || !window_ || firstFrame_) return;
  const auto start = std::chrono::steady_clock::now();
  // No frame sooner than a 60th of a second after the last one began
  // (a display's swap waits for that already; an offscreen one does not).
  const double pace = std::max(0.0, kFrameSeconds - std::chrono::duration<double>(start - lastFrame_).count());
  const bool wanted = FrameWanted();
  const double wait = wanted ? pace : std::max(pace, SecondsToNextWake());
  if (wait <= 0) return;
  if (!wanted && wait >= kIdleTrimSeconds && clock_.frameCount() != framesAtTrim_) {
    // Going to rest: what the frames since the last rest allocated and
    // freed goes back to the system.
    framesAtTrim_ = clock_.frameCount();
    ReturnFreeMemory();
  }
  window_->WaitEvent(wait);
  // The part of the wait beyond the frame's pace was idle time.
  if (!wanted) {
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    idleSeconds_ += std::max(0.0, waited - pace);
  }
}

// [SECTION] delayed calls

void Engine::Schedule(Component& owner, std::string name, double delay, double repeat, std::function<void()> fn) {
  if (repeat >= 0 && repeat < 1e-3) repeat = 1e-3;  // a repeating call runs at most once a frame
  scheduled_.push_back(Scheduled{Handle<Component>(owner), std::move(name), clock_.time() + delay, repeat, std::move(fn)});
}

void Engine::CancelScheduled(const Component& owner, std::string_view name, bool all) {
  for (Scheduled& s : scheduled_)
    if (s.owner.id() == owner.id() && (all || s.name == name)) s.cancelled = true;
}

bool Engine::IsScheduled(const Component& owner, std::string_view name) const {
  return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& s) {
    return !s.cancelled && s.owner.id() == owner.id() && s.name == name;
  });
}

void Engine::RunScheduled() {
  const double now = clock_.time();
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < scheduled_.size(); ++i) {
    Scheduled& s = scheduled_[i];
    if (!s.owner) s.cancelled = true;
    if (!s.cancelled && s.due <= now) due.push_back(i);
  }
  std::stable_sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) { return scheduled_[a].due < scheduled_[b].due; });
  for (std::size_t i : due) {
    // Indexes stay valid: calls made from here only append.
    if (scheduled_[i].cancelled || !scheduled_[i].owner) continue;
    if (scheduled_[i].repeat < 0) {
      scheduled_[i].cancelled = true;
    } else {
      while (scheduled_[i].due <= now) scheduled_[i].due += scheduled_[i].repeat;
    }
    auto fn = scheduled_[i].fn;
    if (fn) fn();
  }
  std::erase_if(scheduled_, [](const Scheduled& s) { return s.cancelled; });
}

// [SECTION] routines

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.object().activeInHierarchy() || owner.destroying_) {
    log::Warn("routine.inactive", "a routine cannot start on \"" + owner.object().Path() + "\": the object is not active");
    return {};
  }
  auto entry = std::make_unique<RunningRoutine>();
  entry->owner = Handle<Component>(owner);
  entry->id = RoutineId{nextRoutine_++};
  entry->root = std::move(routine);
  entry->state.leaf = entry->root.handle();
  entry->root.handle().promise().state = &entry->state;
  RunningRoutine* r = entry.get();
  routines_.push_back(std::move(entry));
  r->state.leaf.resume();  // up to the first wait
  return r->id;
}

void Engine::StopRoutine(const Component& owner, RoutineId id) {
  for (auto& r : routines_)
    if (r->id.value == id.value && r->owner.id() == owner.id()) r->stopped = true;
}

void Engine::StopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner.id() == owner.id()) r->stopped = true;
}

void Engine::RunRoutines() {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RunningRoutine* r = routines_[i].get();
    if (r->stopped || r->state.finished) continue;
    if (!r->owner) {
      r->stopped = true;
      continue;
    }
    Routine::handle_type leaf = r->state.leaf;
    if (!routine_detail::Ready(leaf.promise())) continue;
    leaf.promise().wait = std::monostate{};
    leaf.resume();
  }
  // Frames are freed here, never while one of them runs.
  std::erase_if(routines_, [](const auto& r) { return r->stopped || r->state.finished; });
}

// [SECTION] destruction

void Engine::DestroyLater(Object& target, double delay) {
  if (delay <= 0) {
    if (auto* o = dynamic_cast<SceneObject*>(&target)) o->destroying_ = true;
    if (auto* c = dynamic_cast<Component*>(&target)) c->destroying_ = true;
    destroys_.push_back(PendingDestroy{target.id(), -std::numeric_limits<double>::infinity()});
  } else {
    destroys_.push_back(PendingDestroy{target.id(), clock_.time() + delay});
  }
}

void Engine::FlushDestroyed() {
  const double now = clock_.time();
  // Destroyed hooks may ask for more destruction: those run in this pass too.
  for (std::size_t i = 0; i < destroys_.size(); ++i) {
    if (destroys_[i].due > now) continue;
    Object* o = Object::Find(destroys_[i].target);
    destroys_[i].target = {};
    if (auto* so = dynamic_cast<SceneObject*>(o)) Lifecycle::DestroyNow(*so);
    else if (auto* c = dynamic_cast<Component*>(o)) Lifecycle::DestroyNow(*c);
  }
  std::erase_if(destroys_, [](const PendingDestroy& d) { return d.target.generation == 0; });
}

}  // namespace platform
