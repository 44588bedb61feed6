#include "platform/core/start_failure.h"

#include <SDL.h>

#include <cstdio>

#include "platform/core/display_environment.h"
#include "platform/core/log.h"

namespace platform {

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
