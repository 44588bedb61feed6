// Plays a parsed script against the running engine: injects its input
// through platform::Input, takes screenshots of what was rendered, checks
// for files, and reports a failure with the script's line number.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/core/engine.h"

namespace tintora {

class ScriptPlayer {
 public:
  // Finds the centre of an object's screen rectangle (bottom-left pixels).
  using ObjectLocator = std::function<std::optional<platform::Vec2>(const std::string& path)>;
  // An object's screen rectangle while a person could see and tap it.
  using ObjectOnScreen = std::function<std::optional<platform::Rect>(const std::string& path)>;
  // Writes the rendered frame, or one rectangle of it, as PNG; false when it could not.
  using ScreenshotWriter = std::function<bool(const std::filesystem::path& file, std::optional<platform::Rect> area)>;

  // The path of the right answer's button of the grown-up gate on show, or
  // nothing while no gate shows.
  using GateAnswerFinder = std::function<std::optional<std::string>()>;

  ScriptPlayer(platform::Engine& engine, std::vector<ScriptCommand> commands, std::filesystem::path dataDir,
               ObjectLocator locate, ObjectOnScreen onScreen, ScreenshotWriter shoot,
               GateAnswerFinder gateAnswer = {});
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  bool finished() const { return next_ >= commands_.size() && !busy(); }
  // Set once a command failed; the app then quits with exit code 1.
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  bool busy() const { return waitFrames_ > 0 || !followUps_.empty() || waitFor_ || waitFile_ || sleepUntil_; }
  void Step();
  void Run();
  void AfterRender();
  // Lets a frame of a sleep pass, `left` wall-clock seconds before its end.
  void PaceSleep(double left);
  std::optional<platform::Vec2> Resolve(const ScriptCommand& c);
  void Fail(const ScriptCommand& c, const std::string& why);
  bool MatchesUnderDataDir(const std::string& pattern) const;
  // True while a wait-for keeps the script waiting this frame.
  bool Waiting();
  bool WaitingForFile();

  platform::Engine& engine_;
  std::vector<ScriptCommand> commands_;
  std::filesystem::path dataDir_;
  ObjectLocator locate_;
  ObjectOnScreen onScreen_;
  ScreenshotWriter shoot_;
  GateAnswerFinder gateAnswer_;
  // The wait-for command waiting, and its frames left.
  std::optional<ScriptCommand> waitFor_;
  std::optional<ScriptCommand> waitFile_;  // wait-file, until a file matches
  int waitFileLeft_ = 0;
  int waitForLeft_ = 0;
  std::size_t next_ = 0;
  int waitFrames_ = 0;
  // The end of a sleep, in seconds of the wall clock (steady, not the
  // engine's clock, which a fixed frame time drives).
  std::optional<double> sleepUntil_;
  // Input for the coming frames, one entry a frame (a tap's release, a pinch).
  std::vector<std::vector<platform::InputEvent>> followUps_;
  std::optional<ScriptCommand> screenshot_;
  std::optional<std::string> failure_;
  // The frames run since the last frame-times, and the longest of them in seconds.
  int timedFrames_ = 0;
  double longestFrame_ = 0;
  platform::Engine::HookId stepHook_ = 0, renderHook_ = 0;
};

}  // namespace tintora
