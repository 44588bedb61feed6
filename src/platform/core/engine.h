// The engine: owns the clock, the input state, the scenes, the optional
// window, and runs one frame at a time:
//   tick the clock; hooks BeforeInput; input (SDL events and injected ones);
//   due delayed calls, then routines; Started for new components; Update;
//   LateUpdate; hooks Animate (tweens, animators); hooks Render (cameras and
//   canvases record what they draw); hooks GuiBegin, every component's Gui,
//   hooks GuiEnd; hooks Present (what was recorded reaches the GPU) and
//   AfterRender (screenshots) and a swap, when the frame is drawn; hooks
//   EndOfFrame; delayed destruction; scene loads.
//
// A frame is drawn only when it differs from the one on the screen (the
// drawing code reports that with MarkFrameChanged) or a redraw is asked
// for. Between frames the app's loop calls WaitForNextFrame, which returns
// at once while anything asks for frames (input, a running tween, animator
// or routine, a scene loading, RequestFrame) and otherwise sleeps until the
// next event, delayed call or timed wait: an app at rest costs nothing.
// With a fixed frame time (tests, scripted runs) every frame still runs,
// back to back; only the drawing is skipped when nothing changed.
//
// Ambient motion (slow movement that goes on by itself: drifting shapes, a
// spinning picture, a gentle pulse) needs few pictures to look alive. It
// asks with RequestAmbientFrame and moves by ambientDeltaTime, which is 0
// on the frames between two of its steps. While nothing else asks for
// frames its steps come kAmbientFrameSeconds apart on the clock; while
// something does (a touch, a tween, a fade, a panel sliding), and for
// kFullRateAfterInput after the last input, every frame is a step, so the
// ambient motion is as smooth as the rest. A step frame is drawn; the
// frames between them are not, and the app sleeps through them. After
// kAmbientRestAfter without input, ambient motion rests (no steps, the app
// sleeps) until the next input, when it goes on from where it stopped.
//
// Everything runs on the main thread. Exactly one engine exists at a time;
// Engine::Current() reaches it.
#pragma once

#include <algorithm>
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

enum class FramePhase { BeforeInput, Animate, Render, GuiBegin, GuiEnd, Present, AfterRender, EndOfFrame };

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
  // Hooks of a phase run by ascending `order`, then in the order they were added.
  HookId AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
  void RemoveHook(HookId id);

  // [SECTION] frames on demand
  // The next frame runs without waiting: something will change on the
  // screen (an animation goes on) or code has to run again next frame.
  void RequestFrame() { frameRequested_ = true; }
  // The next frame runs no later than `seconds` of real time from now.
  void RequestFrameIn(double seconds);
  // This frame is drawn even if nothing on it changed (asked before its
  // Present phase; later, the next frame is): the window lost or changed
  // its picture, or a screenshot reads the back buffer.
  void RequestRedraw() { redrawRequested_ = true; }
  // Reported by the drawing code, up to the GuiEnd phase: this frame
  // differs from the one on the screen, so it is drawn.
  void MarkFrameChanged() { frameChanged_ = true; }
  // True in the Present and AfterRender phases of a frame that is drawn.
  bool drawingFrame() const { return drawing_; }
  // [SECTION] ambient motion (see the top of the file)
  static constexpr double kAmbientFrameSeconds = 1.0 / 12;
  static constexpr double kFullRateAfterInput = 1.0;
  static constexpr double kAmbientRestAfter = 60.0;
  // Ambient motion goes on: the next ambient step is wanted (at its rate,
  // not at once).
  void RequestAmbientFrame() { ambientRequested_ = true; }
  // Scaled (unscaled) seconds ambient motion moves by this frame: the time
  // since its last step, the app's sleep included, capped at
  // Clock::kMaximumDeltaTime; 0 when this frame is not a step.
  float ambientDeltaTime() const { return ambientDelta_; }
  float ambientUnscaledDeltaTime() const { return ambientUnscaledDelta_; }
  // Whether this frame runs at full rate (every frame an ambient step).
  bool fullRate() const { return fullRate_; }
  // Whether ambient motion rests (no input for kAmbientRestAfter).
  bool ambientResting() const { return ambientResting_; }
  // Seconds from the start of this frame (the real time it took so far
  // included) until the next one is due: 0 when it is wanted at once,
  // infinity when nothing waits.
  double SecondsToNextFrame() const;
  // Frames drawn since the engine started.
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  // Seconds of real time the last frame took to run, from its start to its
  // end (the wait before it not counted).
  double lastFrameSeconds() const { return lastFrameSeconds_; }
  // Draws every frame, changed or not: a check of the redraw logic (what
  // the screen shows must be the same either way), not for use.
  void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  // Waits between two frames until the next one is due (see the top of the
  // file): at once with a fixed frame time; else no sooner than a 60th of a
  // second after the last frame began while frames are asked for, and
  // otherwise until an event, the next delayed call or timed wait, or Wake.
  void WaitForNextFrame();
  // True when the next frame is due now, for a loop that may not sleep (the
  // browser's, called at each repaint): always with a fixed frame time;
  // else while frames are asked for, once the next delayed call or timed
  // wait is due, or when an event waits.
  bool FrameDue();
  // Ends a WaitForNextFrame at once. Safe from any thread.
  static void Wake();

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
    int order;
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
  // Whether anything asks for the next frame at once.
  bool FrameWanted() const { return lastFrameDrawn_ || FrameAskedFor(); }
  // The same, leaving out the frame that follows a drawn one.
  bool FrameAskedFor() const;
  // Decides at the start of a frame whether it is an ambient step.
  void BeginAmbientStep(bool asked);
  // Seconds from the start of this frame until the next ambient step
  // (infinity: none asked for).
  double AmbientSecondsLeft() const;
  // Seconds of real time until the next delayed call, timed routine wait or
  // delayed destruction is due (infinity: none).
  double SecondsToNextDue() const;
  // Seconds until something not wanted at once wakes the loop: the next due
  // call or the next ambient step (infinity: nothing).
  double SecondsToNextWake() const { return std::min(SecondsToNextDue(), AmbientSecondsLeft()); }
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
  std::chrono::steady_clock::time_point wakeAt_ = std::chrono::steady_clock::time_point::max();
  double idleSeconds_ = 0;  // slept since the last frame with nothing to do
  bool frameRequested_ = true;
  bool ambientRequested_ = false;
  bool fullRate_ = true;
  bool ambientResting_ = false;
  float ambientDelta_ = 0, ambientUnscaledDelta_ = 0;
  double lastAmbientTime_ = 0, lastAmbientUnscaled_ = 0;  // clock times of the last step
  double lastInput_ = -kFullRateAfterInput;               // unscaled clock time of the last input
  bool redrawRequested_ = true;
  bool frameChanged_ = false;
  bool drawing_ = false;
  bool lastFrameDrawn_ = false;
  bool drawEveryFrame_ = false;
  std::uint64_t framesDrawn_ = 0;
  std::int64_t framesAtTrim_ = 0;   // frames run when freed memory last went back
  double lastFrameSeconds_ = 0;
  bool firstFrame_ = true;
  bool quit_ = false;
  bool paused_ = false;
  bool quitNotified_ = false;
};

}  // namespace platform
