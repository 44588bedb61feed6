#include "platform/core/window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/core/input.h"
#include "platform/core/log.h"

namespace platform {
namespace {

std::runtime_error SdlFailure(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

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

}  // namespace

Vec2i FitScreenArea(Vec2i drawable, float maxAspect) {
  Vec2i area{std::max(1, drawable.x), std::max(1, drawable.y)};
  if (maxAspect > 0 && area.x > area.y * maxAspect)
    area.x = std::max(1, static_cast<int>(std::lround(area.y * maxAspect)));
  return area;
}

std::unique_ptr<Window> Window::Create(const WindowDesc& desc) {
  if (desc.width <= 0 || desc.height <= 0) throw std::runtime_error("window size must be positive");
  if (desc.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Touches are turned into the primary pointer by Input, not by SDL.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlFailure("SDL could not start its video");

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  std::unique_ptr<Window> w(new Window());
  w->maxAspect_ = desc.maxAspect;
  w->headless_ = desc.headless;
  // A window taller or wider than the display's free area opens smaller,
  // of the same shape, so that its title bar and edges can be reached.
  int width = desc.width, height = desc.height;
  SDL_Rect usable;
  if (!desc.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const double k = std::min({1.0, 0.95 * usable.w / width, 0.95 * usable.h / height});
    width = std::max(1, static_cast<int>(width * k));
    height = std::max(1, static_cast<int>(height * k));
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (desc.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                flags);
  if (!w->window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw SdlFailure("SDL could not open a window");
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    std::string reason = SDL_GetError();
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("no OpenGL ES 3.0 context (is Mesa's libgl1-mesa-dri installed?): " + reason);
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_GL_SetSwapInterval(desc.headless ? 0 : 1);
  log::Debug("GL: " + w->glVersion());
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

Vec2i Window::drawableSize() const {
  Vec2i s;
  SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

Vec2i Window::size() const { return FitScreenArea(drawableSize(), maxAspect_); }

Vec2i Window::areaOrigin() const {
  const Vec2i d = drawableSize(), a = FitScreenArea(d, maxAspect_);
  return {std::max(0, (d.x - a.x) / 2), std::max(0, (d.y - a.y) / 2)};
}

Vec2 Window::WindowToScreen(Vec2 p) const {
  const Vec2i drawable = drawableSize(), origin = areaOrigin();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // Window points to drawable pixels: more than one pixel a point on a
  // high-density display.
  const float sx = ww > 0 ? static_cast<float>(drawable.x) / ww : 1.f;
  const float sy = wh > 0 ? static_cast<float>(drawable.y) / wh : 1.f;
  return {p.x * sx - origin.x, drawable.y - p.y * sy - origin.y};
}

void Window::SetFullScreen(bool on) {
  if (on == fullScreen()) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log::Warn("window.full_screen", std::string("the window cannot change to or from full screen: ") + SDL_GetError());
}

bool Window::fullScreen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool Window::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (headless_ || (driver && std::string_view(driver) == "offscreen")) {
    log::Warn("window.resize_headless", "a window without a display cannot change its size; run under Xvfb to resize");
    return false;
  }
  SetFullScreen(false);
  SDL_SetWindowSize(window_, width, height);
  return true;
}

std::string Window::glVersion() const {
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return v ? v : "";
}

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
      default: break;
    }
  }
  return keepGoing;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

std::vector<std::uint8_t> Window::ReadPixels(int& width, int& height) const {
  const Vec2i s = drawableSize();
  width = s.x;
  height = s.y;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace platform
