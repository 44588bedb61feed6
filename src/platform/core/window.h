// The app window with its OpenGL ES 3.0 context, on SDL2. With `headless`
// it uses SDL's offscreen video driver (EGL on Mesa), so tests and scripted
// runs need no display. Without `headless` the window must be seen: when
// SDL's video finds no display and would fall back to its offscreen driver
// on its own, Create fails with NoDisplayError. SDL_VIDEODRIVER=offscreen
// (or dummy) chosen in the environment is a run without a window asked for
// on purpose, as the tests do, and is honoured.
//
// The window is resizable and high-DPI aware: everything is measured in
// drawable pixels, not in the window's points. The app is shown in the
// screen area, a rectangle of the drawable: all of it, or, when the window
// is wider than `maxAspect` allows, the largest rectangle of that aspect,
// centred (a portrait layout in a landscape window). The rest of the
// drawable shows the background the first camera clears to. Engine code
// calls the screen area "the screen": its size is size(), and positions of
// the input are pixels of it.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"

struct SDL_Window;

namespace platform {

class Input;

struct WindowDesc {
  int width = 540;
  int height = 960;
  bool headless = false;
  bool resizable = true;
  std::string title = "Tintora";
  // Widest shape of the screen area, width over height; 0: any shape.
  float maxAspect = 0;
  // Opens covering the display (F11 switches).
  bool fullScreen = false;
};

// The screen area's size in a drawable of this size (see above): the whole
// drawable, or the largest centred rectangle of `maxAspect`, at least 1×1.
Vec2i FitScreenArea(Vec2i drawable, float maxAspect);

// No display to open a window on (see above); what() says which one was
// looked for.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Window {
 public:
  // Opens the window and makes its GL context current. Throws
  // std::runtime_error with SDL's reason when that fails, NoDisplayError
  // when there is no display to show it on.
  static std::unique_ptr<Window> Create(const WindowDesc& desc);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The screen area's size in drawable pixels.
  Vec2i size() const;
  // The whole drawable's size in pixels (the screen area and the margins).
  Vec2i drawableSize() const;
  // The screen area's lower-left corner in drawable pixels.
  Vec2i areaOrigin() const;
  // A point of the window in its own points from the top-left, as pixels of
  // the screen area from its bottom-left.
  Vec2 WindowToScreen(Vec2 windowPoint) const;
  // The other way: a point of the screen area in window points.
  Vec2 ScreenToWindow(Vec2 screenPoint) const;
  // Drawable pixels a window point spans, across and down.
  Vec2 PixelsPerPoint() const;

  // Covering the display, or back to a window of the size it had.
  void SetFullScreen(bool on);
  bool fullScreen() const;
  // Asks for a new window size in points (a window manager may refuse; a
  // full-screen window leaves full screen first). False without a display:
  // SDL's offscreen surface keeps the size it was made with.
  bool Resize(int width, int height);
  // Moves pending SDL events into the input queue; false when the user
  // asked to close the window.
  bool PumpEvents(Input& input);
  void Swap();
  // Blocks until an event is pending or `seconds` have passed (no limit
  // when infinite); leaves the event for PumpEvents.
  void WaitEvent(double seconds);
  // True when an event waits to be pumped or PostWake was called since the
  // last wait: for a loop that may not sleep (the browser's), whose next
  // frame is due then.
  bool EventWaiting();
  // Ends a WaitEvent now, from any thread (an event of the engine's own,
  // which PumpEvents drops). Does nothing before SDL's events are up.
  static void PostWake();
  // Once after events that changed or lost what the window shows (it was
  // exposed, resized, restored): the next frame must be drawn in full.
  bool TakeRedrawNeeded() { return std::exchange(redrawNeeded_, false); }
  // Whether the back buffer keeps the last frame drawn across a swap, so
  // that a frame left undrawn still reads back as the screen shows it (the
  // offscreen driver's surface, a pbuffer, does; a display's need not).
  bool preservesFrames() const { return headless_; }
  // Minimised or sent to the background by the system, as the last events said.
  bool paused() const { return paused_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool paused_ = false;
  bool redrawNeeded_ = true;
  float maxAspect_ = 0;
  bool headless_ = false;
};

}  // namespace platform
