// Buttons, toggles and toggle groups, sliders: value-changed only on a real
// change, from code as from a tap; group exclusivity; input refused while
// not interactable.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "ui_fixture.h"

namespace {

using platform::SceneObject;
using platform::Toggle;
using platform::ToggleGroup;
using platform::Vec2;

class ControlsTest : public ui_test::UiTest {
 protected:
  // A 100×100 toggle whose centre is `centre` (screen pixels), logging its changes.
  Toggle& AddToggle(const char* name, Vec2 centre, ToggleGroup* group, bool on) {
    SceneObject& o = AddImage(root(), name, {.position = centre - Vec2{200, 100}, .size = {100, 100}});
    auto& t = o.AddComponent<Toggle>();
    t.SetIsOnWithoutNotify(on);
    t.SetGroup(group);
    t.onValueChanged.AddListener([this, name](bool v) { changes.push_back(std::string(name) + (v ? "+" : "-")); });
    return t;
  }
  std::vector<std::string> changes;
};

using Changes = std::vector<std::string>;

TEST_F(ControlsTest, ButtonClicksOnlyWhileInteractableWithThePrimaryButton) {
  SceneObject& o = AddImage(root(), "B", {.size = {100, 100}});
  auto& b = o.AddComponent<platform::Button>();
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  Down({200, 100});
  Up({200, 100});
  Down({200, 100}, 1);
  Up({200, 100}, 1);
  EXPECT_EQ(clicks, 1);
  b.interactable = false;
  Down({200, 100});
  Up({200, 100});
  b.Press();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ToggleReportsOnlyRealChanges) {
  Toggle& t = AddToggle("T", {200, 100}, nullptr, false);
  t.SetIsOn(false);
  EXPECT_TRUE(changes.empty());
  t.SetIsOn(true);
  t.SetIsOn(true);
  EXPECT_EQ(changes, (Changes{"T+"}));
  Down({200, 100});
  Up({200, 100});
  EXPECT_EQ(changes, (Changes{"T+", "T-"}));
  t.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(t.isOn());
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ControlsTest, GroupSwitchesTheOthersOffAndKeepsOneOn) {
  auto& g = scene().CreateObject("Group").AddComponent<ToggleGroup>();
  Toggle& glitter = AddToggle("Glitter", {100, 100}, &g, true);
  Toggle& colors = AddToggle("Colors", {300, 100}, &g, false);
  Frames(1);
  EXPECT_TRUE(changes.empty());

  // A tap on the other switch: it goes on, the first one goes off, each reported once.
  Down({300, 100});
  Up({300, 100});
  EXPECT_EQ(changes, (Changes{"Glitter-", "Colors+"}));
  EXPECT_FALSE(glitter.isOn());

  // The last one on cannot be switched off, by tap or by code.
  changes.clear();
  Down({300, 100});
  Up({300, 100});
  colors.SetIsOn(false);
  EXPECT_TRUE(colors.isOn());
  EXPECT_TRUE(changes.empty());

  // Code switching the other on behaves as the tap did.
  glitter.SetIsOn(true);
  EXPECT_EQ(changes, (Changes{"Colors-", "Glitter+"}));

  // With switching off allowed, the group may end with none on.
  changes.clear();
  g.allowSwitchOff = true;
  glitter.SetIsOn(false);
  EXPECT_EQ(changes, (Changes{"Glitter-"}));
  EXPECT_FALSE(g.AnyTogglesOn());
}

TEST_F(ControlsTest, GroupStartingWithNoneOnSwitchesTheFirstOn) {
  auto& g = scene().CreateObject("Group").AddComponent<ToggleGroup>();
  Toggle& a = AddToggle("A", {100, 100}, &g, false);
  Toggle& b = AddToggle("B", {300, 100}, &g, false);
  Frames(1);
  EXPECT_TRUE(a.isOn());
  EXPECT_FALSE(b.isOn());
  EXPECT_EQ(changes, (Changes{"A+"}));
}

class SliderTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A 200×20 slider centred on the screen (100..300), its fill area and handle area the same size.
    SceneObject& o = AddImage(root(), "Slider", {.size = {200, 20}});
    slider = &o.AddComponent<platform::Slider>();
    SceneObject& fillArea = platform::AddRectChild(o, "FillArea", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    SceneObject& fill = AddImage(fillArea, "Fill", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .size = {0, 0}});
    SceneObject& handleArea = platform::AddRectChild(o, "HandleArea", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    SceneObject& handle = AddImage(handleArea, "Handle", {.size = {20, 20}});
    slider->fillRect = fill.GetComponent<platform::RectTransform>();
    slider->handleRect = handle.GetComponent<platform::RectTransform>();
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }
  platform::Slider* slider = nullptr;
  std::vector<float> values;
};

TEST_F(SliderTest, ValueFromCodeIsClampedRoundedAndReportedOnChange) {
  slider->SetRange(10, 50);
  EXPECT_EQ(slider->value(), 10);  // pulled into the range
  slider->SetWholeNumbers(true);
  slider->SetValue(22.6f);
  slider->SetValue(23.2f);  // rounds to the same value: no report
  slider->SetValue(99);
  EXPECT_EQ(values, (std::vector<float>{10, 23, 50}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

TEST_F(SliderTest, PressAndDragSetTheValueAndMoveFillAndHandle) {
  slider->SetRange(0, 100);
  Down({150, 100});  // a quarter along
  EXPECT_NEAR(slider->value(), 25, 1e-3);
  Move({250, 100});  // sliders follow at once, no drag threshold
  EXPECT_NEAR(slider->value(), 75, 1e-3);
  Move({400, 100});
  Up({400, 100});
  EXPECT_EQ(slider->value(), 100);
  Frames(1);
  EXPECT_EQ(slider->fillRect->anchorMax.x, 1);
  slider->SetValue(50);
  EXPECT_EQ(slider->handleRect->anchorMin.x, 0.5f);
  EXPECT_NEAR(slider->handleRect->ScreenRect().center().x, 200, 1e-3);

  // Refusing input: presses and drags change nothing; code still does.
  values.clear();
  slider->interactable = false;
  Down({110, 100});
  Move({120, 100});
  Up({120, 100});
  EXPECT_TRUE(values.empty());
  slider->SetValue(10);
  EXPECT_EQ(values, (std::vector<float>{10}));
}

TEST_F(SliderTest, PressOnTheHandleDoesNotJump) {
  slider->SetRange(0, 100);
  slider->SetValue(50);
  values.clear();
  Down({205, 100});  // on the handle, 5 px right of its centre
  EXPECT_TRUE(values.empty());
  Move({225, 100});
  EXPECT_NEAR(slider->value(), 60, 1e-3);
}

}  // namespace
