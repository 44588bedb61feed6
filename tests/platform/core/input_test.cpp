/*
 * Feeds made-up touch, mouse, wheel and key events to an Input and checks what it reports frame by
 * frame. Queued events are read after the next BeginFrame, so each step queues, begins a frame and
 * then asserts. Touches are checked in two views of the same state: as a list with phases, and as
 * mouse button 0 with a position. Presses, releases and wheel movement belong to one frame, while
 * held buttons and touches carry over until an event ends them.
 */
#include <gtest/gtest.h>

#include "platform/core/input.h"

namespace {

using platform::Input;
using platform::PointerEvent;
using platform::TouchEvent;
using platform::TouchPhase;
using platform::Vec2;

TouchEvent Finger(TouchEvent::Kind k, int id, float x, float y) { return TouchEvent{k, id, Vec2{x, y}}; }

TEST(Input, TouchPhasesAcrossFrames) {
  Input in;
  in.Queue(Finger(TouchEvent::Kind::Down, 7, 10, 10));
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).fingerId, 7);

  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

  // From (10, 10) through (15, 12) to (20, 14): the delta spans both moves, (10, 4), where the
  // last move alone would give (5, 2).
  in.Queue(Finger(TouchEvent::Kind::Move, 7, 15, 12));
  in.Queue(Finger(TouchEvent::Kind::Move, 7, 20, 14));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{10, 4})) << "moves within a frame add up";

  in.Queue(Finger(TouchEvent::Kind::Cancel, 7, 20, 14));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
  // A cancelled touch is still listed in the frame that reports it and is dropped by the following
  // BeginFrame, which leaves index 0 out of range.
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began) << "out of range gives a default touch";
}

TEST(Input, FirstTouchIsThePrimaryPointer) {
  Input in;
  in.Queue(Finger(TouchEvent::Kind::Down, 1, 100, 200));
  in.Queue(Finger(TouchEvent::Kind::Down, 2, 300, 200));
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.mousePosition(), (Vec2{100, 200}));
  EXPECT_EQ(in.touchCount(), 2);

  in.Queue(Finger(TouchEvent::Kind::Move, 2, 310, 200));  // the second finger does not steer the pointer
  in.BeginFrame();
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_EQ(in.mousePosition(), (Vec2{100, 200}));

  // Button 0 follows finger 1 alone, so it is released here although finger 2 is still down.
  in.Queue(Finger(TouchEvent::Kind::Up, 1, 100, 200));
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));
  EXPECT_EQ(in.touchCount(), 2) << "the ended touch is seen for one frame";
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 1);
}

// Once the primary finger lifts (or the system cancels it), the next touch
// is the primary pointer again: every tap of a touch screen presses it, the
// second one as the first.
TEST(Input, TheNextTouchAfterThePrimaryFingerLiftsIsThePrimaryPointer) {
  const struct {
    const char* name;
    TouchEvent::Kind end;
    // Reusing id 1 checks that the earlier touch leaves nothing behind that is tied to its finger
    // id.
    int nextFinger;
  } cases[] = {{"lifted, a new finger", TouchEvent::Kind::Up, 2},
               {"lifted, the same finger id again", TouchEvent::Kind::Up, 1},
               {"cancelled, a new finger", TouchEvent::Kind::Cancel, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    in.Queue(Finger(TouchEvent::Kind::Down, 1, 100, 200));
    in.BeginFrame();
    in.Queue(Finger(c.end, 1, 100, 200));
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // An empty frame drops the ended touch, so the next Down starts with no touches listed.
    in.BeginFrame();

    in.Queue(Finger(TouchEvent::Kind::Down, c.nextFinger, 300, 400));
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.mousePosition(), (Vec2{300, 400}));
    in.Queue(Finger(TouchEvent::Kind::Move, c.nextFinger, 320, 410));
    in.BeginFrame();
    EXPECT_EQ(in.mousePosition(), (Vec2{320, 410})) << "the new primary finger steers the pointer";
    in.Queue(Finger(TouchEvent::Kind::Up, c.nextFinger, 320, 410));
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
  }
}

TEST(Input, MouseButtonsWheelAndBackKey) {
  Input in;
  in.Queue(PointerEvent{PointerEvent::Kind::Down, 1, Vec2{5, 5}});
  in.Queue(platform::WheelEvent{2});
  in.Queue(platform::KeyEvent{platform::Key::Escape, true});
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonDown(1));
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  // Two wheel steps read as 0.2, so one step counts for 0.1 on this axis.
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 0.2f);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.f);
  EXPECT_TRUE(in.GetKeyDown(platform::Key::Escape));

  in.Queue(platform::KeyEvent{platform::Key::Escape, true});  // held, not pressed again
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown(platform::Key::Escape));
  // The wheel value covers one frame's events only: with none queued it is back to 0, while button
  // 1 stays held because no Up came.
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 0.f);
  EXPECT_TRUE(in.GetMouseButton(1));
  EXPECT_FALSE(in.GetMouseButtonDown(5)) << "unknown buttons read as up";

  // Press and release within one frame are both seen.
  in.Queue(PointerEvent{PointerEvent::Kind::Down, 0, Vec2{1, 1}});
  // The press and release flags are separate from the held state: both are true for this frame,
  // yet the button ends it up.
  in.Queue(PointerEvent{PointerEvent::Kind::Up, 0, Vec2{1, 1}});
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));
}

}  // namespace
