// The SDL side of the window: its events (mouse, touch, wheel, keys, the
// window being minimised or closed) turned into the engine's input.
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/input.h"
#include "platform/core/window.h"

namespace platform {
namespace {

// The app's keys on a desktop keyboard. "+" is Shift and "=" on many
// layouts, so "=" zooms in too; the number pad's keys work as well. Undo
// is Ctrl+Z going down, redo Ctrl+Shift+Z or Ctrl+Y; Z or Y coming up ends
// them whether Ctrl is still held or not (Z up ends both, see PumpEvents).
std::optional<Key> KeyOf(const SDL_Keysym& k, bool down) {
  const bool ctrl = (k.mod & KMOD_CTRL) != 0;
  switch (k.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_z:
      if (down && !ctrl) return std::nullopt;
      return down && (k.mod & KMOD_SHIFT) ? Key::Redo : Key::Undo;
    case SDLK_y: return ctrl || !down ? std::optional<Key>(Key::Redo) : std::nullopt;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return Key::ZoomIn;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::ZoomOut;
    case SDLK_F11: return Key::FullScreen;
    default: return std::nullopt;
  }
}

int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// The event type of PostWake, registered once.
Uint32 WakeEventType() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

// PostWake's signal for a wait that does not go through SDL.
struct Wakeup {
  std::mutex mutex;
  std::condition_variable cv;
  bool posted = false;
};
Wakeup& TheWakeup() {
  static Wakeup w;
  return w;
}

// Whether PostWake was called since the last look, and the call forgotten.
bool TakePostedWake() {
  Wakeup& w = TheWakeup();
  std::lock_guard lock(w.mutex);
  return std::exchange(w.posted, false);
}

bool SdlEventPending() {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

}  // namespace

void Window::PostWake() {
  {
    Wakeup& w = TheWakeup();
    std::lock_guard lock(w.mutex);
    w.posted = true;
  }
  TheWakeup().cv.notify_all();
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  const Uint32 type = WakeEventType();
  if (type == static_cast<Uint32>(-1)) return;
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

void Window::WaitEvent(double seconds) {
  using namespace std::chrono;
  if (seconds <= 0) return;
  const auto deadline = seconds >= 1e6 ? steady_clock::time_point::max()
                                       : steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
  if (TakePostedWake()) return;
  Wakeup& w = TheWakeup();
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool blocks = driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
  if (blocks) {
    // A display's driver sleeps in its own wait (SDL's wait takes whole
    // milliseconds; the last part is rounded down, not to make the frame late).
    const long long ms = deadline == steady_clock::time_point::max()
                             ? -1
                             : duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (ms < 0) SDL_WaitEvent(nullptr);
    else if (ms > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    return;
  }
  // Without a display SDL's wait would poll every millisecond. Nothing
  // comes from outside then but SDL's own quit on a signal, so the wait
  // sleeps on PostWake's signal and looks for SDL's events ten times a second.
  constexpr auto kLook = milliseconds(100);
  while (!SdlEventPending()) {
    std::unique_lock lock(w.mutex);
    const auto now = steady_clock::now();
    if (now >= deadline) return;
    const auto until = deadline - now > kLook ? now + kLook : deadline;
    w.cv.wait_until(lock, until, [&] { return w.posted; });
    if (std::exchange(w.posted, false)) return;
  }
}

bool Window::EventWaiting() { return TakePostedWake() || SdlEventPending(); }

bool Window::PumpEvents(Input& input) {
  input.SetTouchSupported(SDL_GetNumTouchDevices() > 0);
  // Mouse events come in window points, touches as fractions of the
  // window; input works in pixels of the screen area.
  auto fromWindow = [&](int x, int y) { return WindowToScreen({static_cast<float>(x), static_cast<float>(y)}); };
  auto fromTouch = [&](float x, float y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return WindowToScreen({x * ww, y * wh});
  };

  bool keepGoing = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: keepGoing = false; break;
      case SDL_APP_WILLENTERBACKGROUND: paused_ = true; break;
      case SDL_APP_DIDENTERFOREGROUND: paused_ = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) paused_ = true;
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED) paused_ = false;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED: redrawNeeded_ = true; break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const int b = MouseButtonIndex(e.button.button);
        if (b < 0) break;
        input.Queue(PointerEvent{e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, b,
                                 fromWindow(e.button.x, e.button.y)});
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.Queue(PointerEvent{PointerEvent::Kind::Move, 0, fromWindow(e.motion.x, e.motion.y)});
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        input.Queue(WheelEvent{e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const auto kind = e.type == SDL_FINGERDOWN ? TouchEvent::Kind::Down
                          : e.type == SDL_FINGERUP ? TouchEvent::Kind::Up
                                                   : TouchEvent::Kind::Move;
        input.Queue(TouchEvent{kind, static_cast<int>(e.tfinger.fingerId), fromTouch(e.tfinger.x, e.tfinger.y)});
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (const auto key = KeyOf(e.key.keysym, e.type == SDL_KEYDOWN)) {
          // A held key presses once; zooming repeats while it is held.
          if (e.type == SDL_KEYDOWN && e.key.repeat && *key != Key::ZoomIn && *key != Key::ZoomOut) break;
          if (e.type == SDL_KEYDOWN && e.key.repeat) input.Queue(KeyEvent{*key, false});
          input.Queue(KeyEvent{*key, e.type == SDL_KEYDOWN});
          // Z up ends a redo begun with Ctrl+Shift+Z as well as an undo.
          if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_z) input.Queue(KeyEvent{Key::Redo, false});
        }
        break;
      default: break;  // PostWake's event only ended a wait
    }
  }
  return keepGoing;
}

}  // namespace platform
