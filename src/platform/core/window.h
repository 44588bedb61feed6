// The app window with its OpenGL ES 3.0 context, on SDL2. With `headless`
// it uses SDL's offscreen video driver (EGL on Mesa), so tests and scripted
// runs need no display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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
};

class Window {
 public:
  // Opens the window and makes its GL context current. Throws
  // std::runtime_error with SDL's reason when that fails.
  static std::unique_ptr<Window> Create(const WindowDesc& desc);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The drawable size in pixels.
  Vec2i size() const;
  // Moves pending SDL events into the input queue; false when the user
  // asked to close the window.
  bool PumpEvents(Input& input);
  void Swap();
  // Minimised or sent to the background by the system, as the last events said.
  bool paused() const { return paused_; }
  // The back buffer as RGBA rows from the bottom row (what the next Swap shows).
  std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;
  // Version string of the GL context ("OpenGL ES 3.2 Mesa ...").
  std::string glVersion() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool paused_ = false;
};

}  // namespace platform
