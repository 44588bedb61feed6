// The engine: owns the clock, the input state, the scenes, the optional
// window, and runs one frame at a time:
//   tick the clock; hooks BeforeInput; input (SDL events and injected ones);
//   due delayed calls, then routines; Started for new components; Update;
//   LateUpdate; hooks Animate (tweens, animators); hooks Render (cameras,
//   canvases); hooks GuiBegin, every component's Gui, hooks GuiEnd; hooks
//   AfterRender (screenshots); swap; hooks EndOfFrame; delayed destruction;
//   scene loads.
// Everything runs on the main thread. Exactly one engine exists at a time;
// Engine::Current() reaches it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/core/scene_manager.h"
#include "platform/core/window.h"

namespace platform {

enum class FramePhase { BeforeInput, Animate, Render, GuiBegin, GuiEnd, AfterRender, EndOfFrame };

struct EngineDesc {
  std::optional<WindowDesc> window;  // none: no window and no GL (logic-only tests)
  std::optional<double> fixedDt;     // step the clock by this many seconds a frame
};

class Engine {
 public:
  explicit Engine(const EngineDesc& desc = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine. Aborts with a message when there is none.
  static Engine& Current();
  static bool Exists();

  Clock& clock() { return clock_; }
  Input& input() { return input_; }
  SceneManager& scenes() { return *scenes_; }
  Window* window() { return window_.get(); }

  // Runs one frame; false once the app should quit.
  bool Frame();
  // Runs `count` frames (stops early on quit); for tests.
  void Frames(int count);
  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // The app went to the background (true) or came back; live components
  // hear it through ApplicationPause. The window reports it each frame;
  // tests and scripts may set it.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // Tells every live component that the app is closing (ApplicationQuit),
  // once; the engine does it before it tears the scenes down.
  void NotifyQuit();

  using HookId = std::uint64_t;
  HookId AddHook(FramePhase phase, std::function<void()> fn);
  void RemoveHook(HookId id);

  // [SECTION] used by Component and Destroy
  void Register(Component& c);
  void Schedule(Component& owner, std::string name, double delay, double repeat, std::function<void()> fn);
  void CancelScheduled(const Component& owner, std::string_view name, bool all);
  bool IsScheduled(const Component& owner, std::string_view name) const;
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(const Component& owner, RoutineId id);
  void StopRoutines(const Component& owner);
  void DestroyLater(Object& target, double delay);
  // Destroys everything whose destruction is due (run at the end of each frame).
  void FlushDestroyed();

 private:
  struct Hook {
    HookId id;
    FramePhase phase;
    std::function<void()> fn;
  };
  struct Scheduled {
    Handle<Component> owner;
    std::string name;
    double due;
    double repeat;  // < 0: once
    std::function<void()> fn;
    bool cancelled = false;
  };
  struct RunningRoutine {
    Handle<Component> owner;
    RoutineId id;
    Routine root;
    routine_detail::State state;
    bool stopped = false;
  };
  struct PendingDestroy {
    ObjectId target;
    double due;
  };

  void RunHooks(FramePhase phase);
  void RunScheduled();
  void RunRoutines();
  template <class Fn>
  void ForEachLiveComponent(Fn&& fn);

  Clock clock_;
  Input input_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Window> window_;
  std::vector<Hook> hooks_;
  HookId nextHook_ = 1;
  std::vector<Handle<Component>> components_;
  std::vector<Scheduled> scheduled_;
  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  std::uint64_t nextRoutine_ = 1;
  std::vector<PendingDestroy> destroys_;
  std::chrono::steady_clock::time_point lastFrame_;
  bool firstFrame_ = true;
  bool quit_ = false;
  bool paused_ = false;
  bool quitNotified_ = false;
};

}  // namespace platform
