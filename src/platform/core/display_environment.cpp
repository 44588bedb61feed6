/*
 * Answers questions about the display by reading the environment anew on each call, with no state
 * kept; an unset variable and an empty one count the same.
 */
#include "platform/core/display_environment.h"

#include <cstdlib>

namespace platform {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // getenv returns null for an unset variable, and a std::string must not be built from null.
  return value ? value : "";
}

}  // namespace

bool IsWindowlessVideoDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

bool VideoDriverChosen(std::string_view driver) {
  const std::string chosen = Variable("SDL_VIDEODRIVER");
  std::string_view rest = chosen;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    if (rest.substr(0, comma) == driver) return true;
    // "x11,dummy" is compared as "x11", then "dummy". Without the npos case, npos + 1 would wrap
    // to 0 and the last name would repeat forever.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  return false;
}

// Compares the whole value, so the list "x11,dummy" gives false.
bool NoDisplayDriverChosen() { return IsWindowlessVideoDriver(Variable("SDL_VIDEODRIVER")); }

bool DisplayVariablesSet() { return !Variable("DISPLAY").empty() || !Variable("WAYLAND_DISPLAY").empty(); }

bool DisplayNamed() { return DisplayVariablesSet() && !NoDisplayDriverChosen(); }

std::string NoDisplayReason() {
  const std::string x = Variable("DISPLAY"), wayland = Variable("WAYLAND_DISPLAY");
  if (x.empty() && wayland.empty()) return "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
  // At least one variable is set from here on, so a name always follows "at".
  std::string reason = "no display to open the window on: none answers at ";
  if (!x.empty()) reason += "DISPLAY=" + x;
  if (!x.empty() && !wayland.empty()) reason += " nor ";
  if (!wayland.empty()) reason += "WAYLAND_DISPLAY=" + wayland;
  return reason;
}

}  // namespace platform
