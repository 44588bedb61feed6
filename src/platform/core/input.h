// Pointer, touch, wheel and key state for the current frame. Events arrive
// from SDL (window_events.cpp) or are injected by tests and scripts through the
// same Queue call, and take effect at the start of the next frame.
//
// Positions are screen pixels with (0, 0) at the bottom-left of the window,
// y growing upward. The primary pointer is the first touch or the left mouse
// button: a touch also drives mouse button 0 and mousePosition, so code that
// reads the mouse works on a phone.
#pragma once

#include <array>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Keys the app reacts to. Escape stands for the Android back key too; on a
// desktop keyboard Undo is Ctrl+Z, ZoomIn "+" (or "="), ZoomOut "-" and
// FullScreen F11.
enum class Key { Escape, Undo, ZoomIn, ZoomOut, FullScreen, Redo };
inline constexpr int kKeyCount = 6;


// One input event, in screen pixels (bottom-left origin).
struct PointerEvent {
  enum class Kind { Down, Move, Up } kind;
  int button = 0;  // 0 left (primary), 1 right (secondary), 2 middle
  Vec2 position;
};
struct TouchEvent {
  enum class Kind { Down, Move, Up, Cancel } kind;
  int fingerId = 0;
  Vec2 position;
};
struct WheelEvent {
  float notches = 0;  // positive away from the user
};
struct KeyEvent {
  Key key = Key::Escape;
  bool down = true;
};
using InputEvent = std::variant<PointerEvent, TouchEvent, WheelEvent, KeyEvent>;

class Input {
 public:
  static constexpr int kButtons = 3;

  // Queues an event for the next frame.
  void Queue(const InputEvent& event) { queued_.push_back(event); }
  // Events wait for the next frame.
  bool hasQueued() const { return !queued_.empty(); }
  // A finger is on the screen or a mouse button is held: what is held may
  // act frame by frame without new events.
  bool anyHeld() const { return !touches_.empty() || held_[0] || held_[1] || held_[2]; }
  // Called by the engine at the start of a frame: ages last frame's state,
  // then applies the queued events.
  void BeginFrame();
  // Whether this frame's BeginFrame applied any event (a touch, the mouse,
  // the wheel, a key).
  bool hadEvents() const { return hadEvents_; }

  bool GetMouseButtonDown(int button) const { return InRange(button) && down_[button]; }
  bool GetMouseButton(int button) const { return InRange(button) && held_[button]; }
  bool GetMouseButtonUp(int button) const { return InRange(button) && up_[button]; }
  Vec2 mousePosition() const { return mousePosition_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Touches in the order their fingers came down. Out of range gives a
  // default touch.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // Named axes; "Mouse ScrollWheel" is the wheel movement of this frame
  // (0.1 a notch). Unknown names read 0.
  float GetAxis(std::string_view name) const;

  bool GetKeyDown(Key key) const { return keyDown_[static_cast<int>(key)]; }
  bool GetKey(Key key) const { return keyHeld_[static_cast<int>(key)]; }

  bool touchSupported() const { return touchSupported_; }
  void SetTouchSupported(bool on) { touchSupported_ = on; }

 private:
  static bool InRange(int b) { return b >= 0 && b < kButtons; }
  void Apply(const PointerEvent& e);
  void Apply(const TouchEvent& e);
  void Apply(const WheelEvent& e) { wheel_ += e.notches * 0.1f; }
  void Apply(const KeyEvent& e);
  Touch* FindTouch(int fingerId);

  std::vector<InputEvent> queued_;
  std::array<bool, kButtons> down_{}, held_{}, up_{};
  Vec2 mousePosition_;
  std::vector<Touch> touches_;
  int primaryFinger_ = -1;        // finger driving mouse button 0, or -1
  float wheel_ = 0;
  std::array<bool, kKeyCount> keyDown_{}, keyHeld_{};
  bool touchSupported_ = false;
  bool hadEvents_ = false;
};

}  // namespace platform
