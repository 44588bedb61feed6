// Telling the person who started the app why it could not start. From a
// terminal the line on stderr says it; started from the desktop's menu
// nobody sees stderr, so a message box says it too, whenever there is a
// display to show one on. A run without a window (headless, or SDL's
// offscreen or dummy video driver chosen) shows no box: nobody would see it,
// and it would wait for a click forever.
//
//   ReportStartFailure({.program = "tintora", .title = "Tintora could not start", .headless = false},
//                      "cannot create the data folder /x: Permission denied");
#pragma once

#include <string>

namespace platform {

struct StartFailureDesc {
  std::string program;  // the stderr line's prefix ("tintora: …")
  std::string title;    // the message box's title
  bool headless = false;
};

// Prints "<program>: <message>" on stderr and, unless headless or without a
// display (DisplayNamed in display_environment.h), shows `message` in an error box and returns once it
// is closed.
void ReportStartFailure(const StartFailureDesc& desc, const std::string& message);

}  // namespace platform
