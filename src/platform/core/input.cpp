/*
 * Turns the queued events into one frame's state of buttons, touches, wheel and keys. BeginFrame
 * first clears or ages what the last frame left, then hands each event, in queue order, to the
 * Apply overload for its type. Touches feed the mouse state too: the primary finger's down and up
 * pass through the pointer Apply as button 0, while its moves set only the position.
 */
#include "platform/core/input.h"

#include <algorithm>

namespace platform {

void Input::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  keyDown_.fill(false);
  wheel_ = 0;
  // Touches that ended last frame are gone; the rest are still until moved.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  std::vector<InputEvent> events;
  events.swap(queued_);
  hadEvents_ = !events.empty();
  for (const InputEvent& e : events) std::visit([this](const auto& ev) { Apply(ev); }, e);
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return Touch{};
  return touches_[index];
}

float Input::GetAxis(std::string_view name) const {
  return name == "Mouse ScrollWheel" ? wheel_ : 0.f;
}

void Input::Apply(const PointerEvent& e) {
  mousePosition_ = e.position;
  if (!InRange(e.button)) return;
  switch (e.kind) {
    case PointerEvent::Kind::Down:
      down_[e.button] = true;
      held_[e.button] = true;
      break;
    case PointerEvent::Kind::Up:
      // An up counts only if the button was held. A down and up in the same frame leave both edge
      // flags set and held_ false.
      if (held_[e.button]) up_[e.button] = true;
      held_[e.button] = false;
      break;
    case PointerEvent::Kind::Move: break;
  }
}

// Ended touches stay listed until the next BeginFrame, so they are skipped here: a finger id used
// again within the frame starts a new touch.
Touch* Input::FindTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

void Input::Apply(const TouchEvent& e) {
  Touch* t = FindTouch(e.fingerId);
  switch (e.kind) {
    case TouchEvent::Kind::Down:
      if (t) {  // a repeated down for a finger we track: treat it as a move
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        break;
      }
      touches_.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began});
      if (primaryFinger_ < 0) {
        primaryFinger_ = e.fingerId;
        Apply(PointerEvent{PointerEvent::Kind::Down, 0, e.position});
      }
      break;
    case TouchEvent::Kind::Move:
      if (!t) break;
      // Deltas add up over the frame: moves from x 10 to 14 and then 17 give 7.
      t->deltaPosition = t->deltaPosition + (e.position - t->position);
      t->position = e.position;
      // A touch that began this frame keeps Began so that it is not missed.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      if (e.fingerId == primaryFinger_) mousePosition_ = e.position;
      break;
    case TouchEvent::Kind::Up:
    case TouchEvent::Kind::Cancel:
      if (!t) break;
      t->deltaPosition = t->deltaPosition + (e.position - t->position);
      t->position = e.position;
      t->phase = e.kind == TouchEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      if (e.fingerId == primaryFinger_) {
        // Fingers still down do not take over button 0; the next new touch becomes the primary
        // one.
        primaryFinger_ = -1;
        Apply(PointerEvent{PointerEvent::Kind::Up, 0, e.position});
      }
      break;
  }
}

void Input::Apply(const KeyEvent& e) {
  const int k = static_cast<int>(e.key);
  // A repeated down for a key already held is not a new press.
  if (e.down && !keyHeld_[k]) keyDown_[k] = true;
  keyHeld_[k] = e.down;
}

}  // namespace platform
