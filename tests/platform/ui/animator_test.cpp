// The animator: triggers and bools taking transitions, clips sampled
// between keys, looping, exit times, properties returning to their values
// outside the clips that move them, and refused controllers.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/rect_tweens.h"
#include "ui_fixture.h"

namespace {

using platform::AnimatedProperty;
using platform::AnimationClip;
using platform::Animator;
using platform::AnimatorController;
using platform::AnimatorParameter;
using platform::Vec4;

// A button's controller: Normal (no clip), Pressed (a 0.2 s squash),
// Selected (a looping colour pulse) and Idle (a slow bob of a child label).
AnimatorController ButtonController() {
  using T = AnimatorParameter::Type;
  // Built anew on each call, so a test can damage its copy without affecting the others.
  // InvalidControllersAreRefused reaches into the lists by index, so the first transition, the
  // first clip and the second state must keep their places.
  AnimatorController c;
  c.parameters = {{"Pressed", T::Trigger}, {"Selected", T::Trigger}, {"Normal", T::Trigger}, {"Idle", T::Bool}};
  c.clips = {
      AnimationClip{"Squash", {{"", AnimatedProperty::Scale, {{0, {1, 1, 1, 0}}, {0.1f, {0.8f, 0.8f, 1, 0}}, {0.2f, {1, 1, 1, 0}}}}}},
      AnimationClip{"Pulse", {{"", AnimatedProperty::Color, {{0, {1, 1, 1, 1}}, {0.2f, {1, 0, 0, 1}}, {0.4f, {1, 1, 1, 1}}}}}, true},
      AnimationClip{"Bob", {{"Label", AnimatedProperty::AnchoredPosition, {{0, {0, 0, 0, 0}}, {1, {0, 10, 0, 0}}}}}, true},
  };
  // An empty clip name makes a state that plays nothing, which leaves the properties at their own
  // values.
  c.states = {{"Normal", ""}, {"Pressed", "Squash"}, {"Selected", "Pulse"}, {"Idle", "Bob"}};
  c.defaultState = "Normal";
  // An empty from matches whatever state is current. The exit time counts in clip lengths, so 1
  // holds Pressed for the full 0.2 s of the squash even if Selected is already set.
  c.transitions = {
      {.from = "", .to = "Pressed", .conditions = {{"Pressed"}}},
      {.from = "Pressed", .to = "Selected", .conditions = {{"Selected"}}, .exitTime = 1.f},
      {.from = "", .to = "Normal", .conditions = {{"Normal"}}},
      {.from = "Normal", .to = "Idle", .conditions = {{"Idle", true}}},
      {.from = "Idle", .to = "Normal", .conditions = {{"Idle", false}}},
  };
  return c;
}

class AnimatorTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    button = &AddImage(root(), "Button", {.size = {100, 50}});
    // The name must match the track path "Label" in the Bob clip. An empty track path means the
    // animator's own object.
    AddImage(*button, "Label", {.size = {80, 20}});
    animator = &button->AddComponent<Animator>();
    // A failed assertion in SetUp keeps the test body from running, so no test works with a
    // missing controller.
    ASSERT_TRUE(animator->SetController(ButtonController()));
  }
  // Both point to things owned by the scene; the fixture does not free them.
  platform::SceneObject* button = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerReachesItsStateAndPlaysTheClip) {
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Normal");
  animator->SetTrigger("Pressed");
  // Set together with Pressed. Its transition leaves from Pressed alone, so the trigger stays
  // pending until that state has been entered and its exit time reached.
  animator->SetTrigger("Selected");
  Frames(1);  // frames are 0.1 s
  EXPECT_EQ(animator->currentStateName(), "Pressed");
  EXPECT_FLOAT_EQ(button->transform.localScale.x, 1);  // the clip's first key
  Frames(1);
  // 0.1 s into the state is exactly the middle key of the squash.
  EXPECT_NEAR(button->transform.localScale.x, 0.8f, 1e-5);
  // Selected waits until the squash has played to its end.
  EXPECT_EQ(animator->currentStateName(), "Pressed");
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Selected");
  EXPECT_FLOAT_EQ(button->transform.localScale.x, 1);  // scale is not in this clip: back to its value
  Frames(1);
  // 0.1 s into the pulse is halfway between green 1 at 0 s and green 0 at 0.2 s.
  EXPECT_NEAR(button->GetComponent<platform::Image>()->color.g, 0.5f, 1e-5);
  Frames(4);  // looping: 0.5 s into a 0.4 s clip
  // 0.5 s wraps round to 0.1 s, which gives the same colour as four frames before.
  EXPECT_NEAR(button->GetComponent<platform::Image>()->color.g, 0.5f, 1e-5);
  animator->SetTrigger("Normal");
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Normal");
  EXPECT_FLOAT_EQ(button->GetComponent<platform::Image>()->color.g, 1);
}

TEST_F(AnimatorTest, BoolConditionsAndTriggersUsedUpOnce) {
  animator->SetBool("Idle", true);
  // The first frame enters Idle at time 0 and the other five advance it to 0.5 s, so the label is
  // at 10 * 0.5 = 5.
  Frames(6);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  auto* label = button->Find("Label")->GetComponent<platform::RectTransform>();
  EXPECT_NEAR(label->anchoredPosition.y, 5, 1e-4);  // 0.5 s into the bob
  animator->SetBool("Idle", false);
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Normal");
  EXPECT_FLOAT_EQ(label->anchoredPosition.y, 0);

  // One trigger, one transition: Pressed is not entered again next frame.
  animator->SetTrigger("Pressed");
  Frames(2);
  EXPECT_EQ(animator->currentStateName(), "Pressed");
  // The first frame enters Pressed and the second advances it by 0.1 s. Entering it again would
  // have put the time back to 0.
  EXPECT_GT(animator->stateTime(), 0.05f);
  animator->SetTrigger("Normal");
  // Withdraws the trigger before a frame has looked at it, so no transition is taken.
  animator->ResetTrigger("Normal");
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Pressed");
}

TEST_F(AnimatorTest, HidingRestoresValuesAndTheDefaultState) {
  animator->SetBool("Idle", true);
  animator->SetTrigger("Pressed");
  Frames(2);
  EXPECT_NE(button->transform.localScale.x, 1);
  button->SetActive(false);
  // Checked without a frame in between: hiding puts the values back at once.
  EXPECT_FLOAT_EQ(button->transform.localScale.x, 1);
  button->SetActive(true);
  EXPECT_EQ(animator->currentStateName(), "Normal");
  // Parameters are cleared as well. If Idle were still true, the next frame would leave Normal
  // again.
  EXPECT_FALSE(animator->GetBool("Idle"));
}

TEST_F(AnimatorTest, InvalidControllersAreRefused) {
  // Each case breaks one thing in a valid controller, so a refusal can be traced to that one
  // change. The lambdas capture nothing, which lets them convert to plain function pointers.
  struct Bad {
    const char* why;
    void (*spoil)(AnimatorController&);
  };
  const Bad cases[] = {
      {"unknown target state", [](AnimatorController& c) { c.transitions[0].to = "Nowhere"; }},
      {"unknown parameter", [](AnimatorController& c) { c.transitions[0].conditions[0].parameter = "Tapped"; }},
      {"unknown clip", [](AnimatorController& c) { c.states[1].clip = "Missing"; }},
      {"no condition, no exit time", [](AnimatorController& c) { c.transitions[0].conditions.clear(); }},
      {"keys out of order", [](AnimatorController& c) { c.clips[0].tracks[0].keys[0].time = 5; }},
  };
  for (const Bad& b : cases) {
    AnimatorController c = ButtonController();
    b.spoil(c);
    EXPECT_TRUE(c.Validate().has_value()) << b.why;
    // Created inside the loop, so the log entry found belongs to this case and not to an earlier
    // one.
    platform::log::Capture capture;
    EXPECT_FALSE(animator->SetController(c)) << b.why;
    EXPECT_TRUE(capture.Has("ui.animator_invalid")) << b.why;
  }
  EXPECT_EQ(animator->currentStateName(), "Normal");  // the old controller stays
}

TEST_F(AnimatorTest, AnchoredPositionTweens) {
  auto* rt = button->GetComponent<platform::RectTransform>();
  rt->anchoredPosition = {10, 20};
  platform::TweenAnchorPosX(*rt, 110, 0.4f).SetEase(platform::Ease::Linear);
  // 0.3 of 0.4 s, so the tween is still on its way, near 85.
  Frames(3);
  EXPECT_GT(rt->anchoredPosition.x, 10);
  EXPECT_LT(rt->anchoredPosition.x, 110);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 20);
  // Runs past the end, to show that x stays on the target.
  Frames(3);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 110);
  platform::TweenAnchorPos(*rt, {0, 0}, 0.2f);
  Frames(4);
  EXPECT_EQ(rt->anchoredPosition, (platform::Vec2{0, 0}));
}

}  // namespace
