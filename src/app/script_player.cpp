#include "app/script_player.h"

#include <fnmatch.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/core/log.h"

namespace tintora {

using platform::InputEvent;
using platform::TouchEvent;
using platform::Vec2;

namespace {
constexpr int kPrimaryFinger = 0;
constexpr int kSecondFinger = 1;
constexpr int kLeftButton = 0;
constexpr int kPinchFrames = 10;
constexpr float kPinchStartGap = 120;  // pixels between the two fingers at the start

// Seconds of the wall clock. A sleep counts these: the engine's real time
// is a fixed step a frame under --fixed-dt, however long the frame took.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

ScriptPlayer::ScriptPlayer(platform::Engine& engine, std::vector<ScriptCommand> commands,
                           std::filesystem::path dataDir, ObjectLocator locate, ObjectOnScreen onScreen,
                           ScreenshotWriter shoot, GateAnswerFinder gateAnswer)
    : engine_(engine),
      commands_(std::move(commands)),
      dataDir_(std::move(dataDir)),
      locate_(std::move(locate)),
      onScreen_(std::move(onScreen)),
      shoot_(std::move(shoot)),
      gateAnswer_(std::move(gateAnswer)) {
  stepHook_ = engine_.AddHook(platform::FramePhase::BeforeInput, [this] { Step(); });
  renderHook_ = engine_.AddHook(platform::FramePhase::AfterRender, [this] { AfterRender(); });
}

ScriptPlayer::~ScriptPlayer() {
  engine_.RemoveHook(stepHook_);
  engine_.RemoveHook(renderHook_);
}

// Records the failure and asks the engine to quit, but does not stop the caller, which has to
// return or let Run's loop notice failure_.
void ScriptPlayer::Fail(const ScriptCommand& c, const std::string& why) {
  failure_ = "script line " + std::to_string(c.line) + ": " + why;
  engine_.RequestQuit();
}

// c.pos must be set. When nothing comes back for an object, Fail has already been called, so the
// callers only return.
std::optional<Vec2> ScriptPlayer::Resolve(const ScriptCommand& c) {
  const ScriptPos& p = *c.pos;
  // Script positions are pixels of the whole window from its top-left;
  // input takes pixels of the screen area from its bottom-left.
  const platform::Window* window = engine_.window();
  const platform::Vec2i size = window ? window->drawableSize() : platform::Vec2i{540, 960};
  const platform::Vec2i origin = window ? window->areaOrigin() : platform::Vec2i{};
  // Flips the y axis and takes off the area's offset: in a window 960 pixels high with the area's
  // origin at y = 40, a script y of 100 becomes 960 - 100 - 40 = 820.
  auto toScreen = [&](float x, float yFromTop) { return Vec2{x - origin.x, size.y - yFromTop - origin.y}; };
  switch (p.kind) {
    case ScriptPos::Kind::Pixels: return toScreen(p.x, p.y);
    case ScriptPos::Kind::Percent: return toScreen(size.x * p.x / 100.f, size.y * p.y / 100.f);
    case ScriptPos::Kind::Object:
      // The locator already answers in bottom-left screen pixels, so its result skips toScreen.
      if (auto at = locate_ ? locate_(p.path) : std::nullopt) return at;
      Fail(c, "no object \"" + p.path + "\" on screen");
      return std::nullopt;
  }
  return std::nullopt;
}

void ScriptPlayer::Step() {
  // The frame before this one, now over.
  if (engine_.clock().frameCount() > 1) {
    ++timedFrames_;
    longestFrame_ = std::max(longestFrame_, engine_.lastFrameSeconds());
  }
  Run();
  // A script runs frame by frame: it asks for them while it plays, and
  // while it sleeps for the one at the sleep's end only.
  if (failure_ || finished()) return;
  if (sleepUntil_ && waitFrames_ == 0 && followUps_.empty())
    PaceSleep(*sleepUntil_ - WallSeconds());
  else
    engine_.RequestFrame();
  // A screenshot reads the back buffer, which only some windows keep from
  // the last frame drawn: on the others this frame is drawn for it.
  if (screenshot_ && engine_.window() && !engine_.window()->preservesFrames()) engine_.RequestRedraw();
}

void ScriptPlayer::PaceSleep(double left) {
  // A run with a fixed frame time steps frames back to back, each the
  // fixed step on the app's clock: while a sleep lasts, each frame waits
  // that step of real time, so that the app's clock keeps pace with the
  // wall clock instead of racing ahead of it. Other runs wait between
  // frames on their own; this asks for the frame at the sleep's end.
  if (const std::optional<double> step = engine_.clock().fixedStep()) {
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(left, *step)));
    engine_.RequestFrame();
  } else {
    engine_.RequestFrameIn(left);
  }
}

void ScriptPlayer::Run() {
  if (failure_) return;
  if (!followUps_.empty()) {
    for (const InputEvent& e : followUps_.front()) engine_.input().Queue(e);
    followUps_.erase(followUps_.begin());
    return;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (sleepUntil_) {
    if (WallSeconds() < *sleepUntil_) return;
    sleepUntil_.reset();
  }
  if (Waiting() || WaitingForFile()) return;
  // Commands run until one of them uses up this frame.
  while (next_ < commands_.size() && !failure_) {
    const ScriptCommand& c = commands_[next_++];
    auto touch = [&](TouchEvent::Kind kind, int finger, Vec2 at) { return InputEvent{TouchEvent{kind, finger, at}}; };
    switch (c.op) {
      case ScriptCommand::Op::Wait:
        waitFrames_ = c.frames - 1;
        return;
      case ScriptCommand::Op::Sleep:
        sleepUntil_ = WallSeconds() + c.seconds;
        return;
      case ScriptCommand::Op::WaitFor:
        waitFor_ = c;
        waitForLeft_ = c.frames;
        if (Waiting()) return;
        break;
      case ScriptCommand::Op::Down:
      case ScriptCommand::Op::Move:
      case ScriptCommand::Op::Up: {
        std::optional<Vec2> at = c.pos ? Resolve(c) : std::optional<Vec2>(engine_.input().mousePosition());
        if (!at) return;
        const auto kind = c.op == ScriptCommand::Op::Down   ? TouchEvent::Kind::Down
                          : c.op == ScriptCommand::Op::Move ? TouchEvent::Kind::Move
                                                            : TouchEvent::Kind::Up;
        engine_.input().Queue(touch(kind, kPrimaryFinger, *at));
        return;
      }
      case ScriptCommand::Op::Tap: {
        auto at = Resolve(c);
        if (!at) return;
        engine_.input().Queue(touch(TouchEvent::Kind::Down, kPrimaryFinger, *at));
        followUps_.push_back({touch(TouchEvent::Kind::Up, kPrimaryFinger, *at)});
        return;
      }
      case ScriptCommand::Op::GateAnswer: {
        const std::optional<std::string> path = gateAnswer_ ? gateAnswer_() : std::nullopt;
        if (!path) return Fail(c, "no grown-up gate is on show to answer");
        ScriptCommand tap = c;
        tap.pos = ScriptPos{ScriptPos::Kind::Object, 0, 0, *path};
        auto at = Resolve(tap);
        if (!at) return;
        engine_.input().Queue(touch(TouchEvent::Kind::Down, kPrimaryFinger, *at));
        followUps_.push_back({touch(TouchEvent::Kind::Up, kPrimaryFinger, *at)});
        return;
      }
      case ScriptCommand::Op::QuickTap: {
        auto at = Resolve(c);
        if (!at) return;
        engine_.input().Queue(touch(TouchEvent::Kind::Down, kPrimaryFinger, *at));
        engine_.input().Queue(touch(TouchEvent::Kind::Up, kPrimaryFinger, *at));
        return;
      }
      case ScriptCommand::Op::MouseDown:
      case ScriptCommand::Op::MouseMove:
      case ScriptCommand::Op::MouseUp: {
        std::optional<Vec2> at = c.pos ? Resolve(c) : std::optional<Vec2>(engine_.input().mousePosition());
        if (!at) return;
        using Kind = platform::PointerEvent::Kind;
        const Kind kind = c.op == ScriptCommand::Op::MouseDown   ? Kind::Down
                          : c.op == ScriptCommand::Op::MouseMove ? Kind::Move
                                                                 : Kind::Up;
        engine_.input().Queue(platform::PointerEvent{kind, kLeftButton, *at});
        return;
      }
      case ScriptCommand::Op::Pinch: {
        auto at = Resolve(c);
        if (!at) return;
        auto pair = [&](TouchEvent::Kind kind, float gap) {
          return std::vector<InputEvent>{touch(kind, kPrimaryFinger, Vec2{at->x - gap / 2, at->y}),
                                         touch(kind, kSecondFinger, Vec2{at->x + gap / 2, at->y})};
        };
        for (const InputEvent& e : pair(TouchEvent::Kind::Down, kPinchStartGap)) engine_.input().Queue(e);
        for (int f = 1; f <= kPinchFrames; ++f)
          followUps_.push_back(pair(TouchEvent::Kind::Move, kPinchStartGap + c.distance * f / kPinchFrames));
        followUps_.push_back(pair(TouchEvent::Kind::Up, kPinchStartGap + c.distance));
        return;
      }
      case ScriptCommand::Op::Key: {
        const platform::Key key = ScriptKey(c.text).value_or(platform::Key::Escape);
        engine_.input().Queue(platform::KeyEvent{key, true});
        followUps_.push_back({platform::KeyEvent{key, false}});
        return;
      }
      case ScriptCommand::Op::Resize:
        if (!engine_.window() || !engine_.window()->Resize(c.width, c.height))
          Fail(c, "the window cannot change its size without a display (run under Xvfb, without --headless)");
        return;
      case ScriptCommand::Op::Screenshot:
        screenshot_ = c;
        return;
      case ScriptCommand::Op::WaitFile:
        waitFile_ = c;
        waitFileLeft_ = c.frames;
        if (WaitingForFile()) return;
        break;
      case ScriptCommand::Op::ExpectFile:
        if (!MatchesUnderDataDir(c.text)) Fail(c, "no file matches \"" + c.text + "\" under " + dataDir_.string());
        break;
      case ScriptCommand::Op::FrameTimes:
        std::printf("frame-times %s: %d frames, longest %.1f ms\n", c.text.c_str(), timedFrames_, longestFrame_ * 1e3);
        std::fflush(stdout);
        timedFrames_ = 0;
        longestFrame_ = 0;
        break;
      case ScriptCommand::Op::Quit:
        engine_.RequestQuit();
        return;
    }
  }
}

// Looks first and counts afterwards, so with N = 1 a single look decides. It returns true after a
// failure as well, so that Run stops for this frame in either case.
bool ScriptPlayer::Waiting() {
  if (!waitFor_) return false;
  if (onScreen_ && onScreen_(waitFor_->pos->path)) {
    waitFor_.reset();
    return false;
  }
  if (--waitForLeft_ <= 0) {
    // Copied because reset destroys the stored command, while the message still needs its path and
    // frame count.
    const ScriptCommand c = *waitFor_;
    waitFor_.reset();
    Fail(c, "@" + c.pos->path + " did not show within " + std::to_string(c.frames) + " frames");
  }
  return true;
}

// Works like Waiting, but each check walks the data folder until a file matches, on every frame of
// the wait.
bool ScriptPlayer::WaitingForFile() {
  if (!waitFile_) return false;
  if (MatchesUnderDataDir(waitFile_->text)) {
    waitFile_.reset();
    return false;
  }
  if (--waitFileLeft_ <= 0) {
    const ScriptCommand c = *waitFile_;
    waitFile_.reset();
    Fail(c, "no file matched \"" + c.text + "\" under " + dataDir_.string() + " within " + std::to_string(c.frames) +
                " frames");
  }
  return true;
}

void ScriptPlayer::AfterRender() {
  if (!screenshot_) return;
  const ScriptCommand c = *screenshot_;
  // Cleared before the work starts, so a picture that fails is not tried again on the next frame.
  screenshot_.reset();
  std::optional<platform::Rect> area;
  if (c.pos) {
    // Looked up now, not when the command was read, so the rectangle belongs to the frame just
    // drawn.
    area = onScreen_ ? onScreen_(c.pos->path) : std::nullopt;
    if (!area) return Fail(c, "no object \"" + c.pos->path + "\" on screen to take a picture of");
    // The object's rectangle is in the screen area; the picture is of the window.
    if (engine_.window()) {
      const platform::Vec2i origin = engine_.window()->areaOrigin();
      area->x += static_cast<float>(origin.x);
      area->y += static_cast<float>(origin.y);
    }
  }
  if (!shoot_ || !shoot_(c.text, area)) Fail(c, "could not write the screenshot " + c.text);
}

bool ScriptPlayer::MatchesUnderDataDir(const std::string& pattern) const {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dataDir_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Folders are walked into but do not count as a match themselves.
    if (!it->is_regular_file(ec)) continue;
    const std::string rel = std::filesystem::relative(it->path(), dataDir_, ec).generic_string();
    if (fnmatch(pattern.c_str(), rel.c_str(), FNM_PATHNAME) == 0) return true;
  }
  return false;
}

}  // namespace tintora
