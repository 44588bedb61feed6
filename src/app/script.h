// Scripted input for the tintora binary: one command a line, "#" starts a
// comment. Positions are window pixels from the top-left ("270 480"),
// percentages of the window ("50% 40%"), or "@Path/To/Object", the centre of
// that object's screen rectangle.
//
//   wait N               let N frames pass
//   sleep S              let S seconds of wall-clock time pass, also under
//                        --fixed-dt (its frames then each wait one fixed
//                        step, so the app's clock keeps pace); otherwise
//                        the app runs only the frames something else asks for
//   down P | move P | up [P]   the primary finger
//   tap P                down and up, one frame apart
//   quick-tap P          down and up in the same frame (a quick tap at a low
//                        frame rate)
//   mouse-down P | mouse-move P | mouse-up [P]   the left mouse button and
//                        the mouse pointer (a move with no button held too)
//   pinch P D            two fingers around P spreading by D pixels (D < 0 closes)
//   key NAME             press and release a key: back (Escape), undo
//                        (Ctrl+Z), zoom-in ("+"), zoom-out ("-"),
//                        full-screen (F11)
//   resize W H           ask for a window of W×H points
//   screenshot FILE [@Path]   save what the screen shows now as PNG (only
//                        that object's rectangle when one is named)
//   wait-for @Path [N]   wait until the object is shown and can be tapped;
//                        fail after N frames (600 when not given)
//   expect-file GLOB     fail unless a file under the data folder matches
//   wait-file GLOB [N]   wait until a file under the data folder matches
//                        (a file the app writes in the background, or one a
//                        test driving the app from outside puts there); fail
//                        after N frames (600 when not given)
//   gate-answer          tap the right answer of the grown-up gate on show;
//                        fail when no gate shows
//   frame-times NAME     print "frame-times NAME: N frames, longest X ms" for
//                        the frames run since the last frame-times (or the
//                        start): how long the longest of them took to run
//   quit
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/input.h"

namespace tintora {

struct ScriptPos {
  enum class Kind { Pixels, Percent, Object } kind = Kind::Pixels;
  float x = 0, y = 0;
  std::string path;  // for Object
};

struct ScriptCommand {
  enum class Op {
    Wait, WaitFor, Down, Move, Up, Tap, QuickTap, MouseDown, MouseMove, MouseUp, Pinch, Key, Screenshot, ExpectFile, Quit,
    Resize, WaitFile, Sleep, FrameTimes, GateAnswer
  } op;
  int line = 0;
  int frames = 0;                // Wait, WaitFor, WaitFile
  std::optional<ScriptPos> pos;  // the pointer commands (optional for Up, MouseUp), Pinch, WaitFor, Screenshot (optional)
  float distance = 0;            // Pinch
  double seconds = 0;            // Sleep
  int width = 0, height = 0;     // Resize
  std::string text;              // Key name, Screenshot file, ExpectFile and WaitFile glob, FrameTimes name
};

// The keys of `key NAME`, by name; nullopt for a name it does not know.
std::optional<platform::Key> ScriptKey(const std::string& name);

// Frames wait-for waits when the script does not say.
inline constexpr int kWaitForFrames = 600;

struct ScriptError {
  int line = 0;
  std::string reason;
};

// The commands, or the first bad line.
std::variant<std::vector<ScriptCommand>, ScriptError> ParseScript(const std::string& text);

}  // namespace tintora
