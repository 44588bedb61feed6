#include "platform/core/start_failure.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"

namespace platform {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool NoDisplayDriverChosen() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver) return false;
  const std::string_view d(driver);
  return d == "offscreen" || d == "dummy";
}

bool DisplayNamed() { return (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) && !NoDisplayDriverChosen(); }

void ReportStartFailure(const StartFailureDesc& desc, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", desc.program.c_str(), message.c_str());
  std::fflush(stderr);
  if (desc.headless || !DisplayNamed()) return;
  // SDL opens its own connection to the display for the box, with or
  // without its video started; a display that does not answer only fails.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, desc.title.c_str(), message.c_str(), nullptr) != 0)
    log::Debug(std::string("start: no message box: ") + SDL_GetError());
}

}  // namespace platform
