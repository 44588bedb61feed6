/*
 * Opens and closes the SDL window with its GL context, and converts between window points,
 * drawable pixels and the screen area. Window::Create starts SDL's video, then makes the window
 * and the context, undoing the earlier steps when a later one fails. Nothing derived from the size
 * is stored: each conversion asks SDL for the current drawable and fits the screen area into it
 * again, so a resize needs no update here.
 */
#include "platform/core/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/core/display_environment.h"
#include "platform/core/log.h"

namespace platform {
namespace {

std::runtime_error SdlFailure(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

Vec2i FitScreenArea(Vec2i drawable, float maxAspect) {
  Vec2i area{std::max(1, drawable.x), std::max(1, drawable.y)};
  // Only the width is ever trimmed. A 1920×1080 drawable with maxAspect 0.5625 gives 1080 * 0.5625
  // = 607.5, rounded to 608×1080; a narrower drawable stays whole.
  if (maxAspect > 0 && area.x > area.y * maxAspect)
    area.x = std::max(1, static_cast<int>(std::lround(area.y * maxAspect)));
  return area;
}

std::unique_ptr<Window> Window::Create(const WindowDesc& desc) {
  if (desc.width <= 0 || desc.height <= 0) throw std::runtime_error("window size must be positive");
  // SDL picks its driver while the video starts, so this comes before SDL_InitSubSystem; the
  // override priority beats SDL_VIDEODRIVER in the environment.
  if (desc.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Touches are turned into the primary pointer by Input, not by SDL.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Otherwise a click could reach PumpEvents twice, as a mouse event and as a touch.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The back button then arrives as a key, SDLK_AC_BACK, which PumpEvents turns into Key::Escape.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (!desc.headless && !DisplayVariablesSet())
      throw NoDisplayError(NoDisplayReason() + " (" + SDL_GetError() + ")");
    throw SdlFailure("SDL could not start its video");
  }
  // Without a display SDL falls back to its offscreen driver by itself: a
  // window nobody sees, and an app that seems never to start. Chosen in the
  // environment, that driver is a run without a window asked for.
  const char* current = SDL_GetCurrentVideoDriver();
  if (!desc.headless && current && IsWindowlessVideoDriver(current)) {
    if (!VideoDriverChosen(current)) {
      // No Window exists yet whose destructor would balance the SDL_InitSubSystem above.
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw NoDisplayError(NoDisplayReason());
    }
    log::Debug(std::string("window: SDL_VIDEODRIVER=") + current + ", so the window is not shown");
  }

  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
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
    // The 1.0 keeps a window that fits at its own size. With 540×960 asked for and 1366×728
    // usable, the height decides: k = 0.95 * 728 / 960, about 0.72, which opens 389×691.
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
    // Copied first, because the cleanup calls below may replace SDL's error text.
    std::string reason = SDL_GetError();
    SDL_DestroyWindow(w->window_);
    // The throw destroys `w`; with a null window_ its destructor does not destroy the window or
    // quit the subsystems a second time.
    w->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("no OpenGL ES 3.0 context (is Mesa's libgl1-mesa-dri installed?): " + reason);
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Swaps wait for the display's refresh, except headless, where frames run unthrottled.
  SDL_GL_SetSwapInterval(desc.headless ? 0 : 1);
  return w;
}

// A non-null window_ also means that Create's SDL start is still to be balanced. The context goes
// before the window it was made for.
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
  // Both sizes come from one reading of the drawable. For 1920×1080 and an area 608 wide, the left
  // margin is (1920 - 608) / 2 = 656.
  const Vec2i d = drawableSize(), a = FitScreenArea(d, maxAspect_);
  return {std::max(0, (d.x - a.x) / 2), std::max(0, (d.y - a.y) / 2)};
}

Vec2 Window::PixelsPerPoint() const {
  const Vec2i drawable = drawableSize();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // More than one pixel a point on a high-density display.
  return {ww > 0 ? static_cast<float>(drawable.x) / ww : 1.f, wh > 0 ? static_cast<float>(drawable.y) / wh : 1.f};
}

Vec2 Window::WindowToScreen(Vec2 p) const {
  const Vec2i drawable = drawableSize(), origin = areaOrigin();
  const Vec2 s = PixelsPerPoint();
  // Scales to pixels, flips y, then removes the margin. At 2 pixels a point, with that 1920×1080
  // drawable and origin (656, 0), the point (480, 50) becomes (304, 980). Points in the margins
  // fall outside 0..size().
  return {p.x * s.x - origin.x, drawable.y - p.y * s.y - origin.y};
}

Vec2 Window::ScreenToWindow(Vec2 p) const {
  const Vec2i drawable = drawableSize(), origin = areaOrigin();
  const Vec2 s = PixelsPerPoint();
  // The same steps undone in reverse order: (304, 980) gives back (480, 50).
  return {(p.x + origin.x) / s.x, (drawable.y - p.y - origin.y) / s.y};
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
  // headless_ alone is not enough: the offscreen driver can also be chosen through the
  // environment.
  if (headless_ || (driver && std::string_view(driver) == "offscreen")) {
    log::Warn("window.resize_headless", "a window without a display cannot change its size; run under Xvfb to resize");
    return false;
  }
  SetFullScreen(false);
  SDL_SetWindowSize(window_, width, height);
  // True means the size was asked for, not that the window manager granted it.
  return true;
}


void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform
