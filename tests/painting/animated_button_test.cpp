// AnimatedButton on a logic-only engine with 25 ms frames: real pointer
// events through the event system, the real tap effect, sound manager (with
// the shipped clips) and animators. A recording animator controller (no
// transitions) keeps every trigger it was given, so a test reads exactly
// which ones a press fired.
#include "painting/animated_button.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/records/selection.h"
#include "painting/draw_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_builder.h"
#include "sound/sound_manager.h"

namespace {

using platform::AnimatorController;
using platform::AnimatorParameter;
using platform::PointerEvent;
using platform::SceneObject;
using platform::Vec2;
using tintora::AnimatedButton;

constexpr double kFrame = 0.025;

AnimatorController Recording() {
  using T = AnimatorParameter::Type;
  AnimatorController c;
  c.parameters = {{"Pressed", T::Trigger}, {"Selected", T::Trigger}, {"Normal", T::Trigger}, {"Idle", T::Bool}};
  c.states = {{"Still", ""}};
  return c;
}

// A tool button's controller: each trigger leads to its state, "Normal"
// also from "Normal" itself, so that no trigger is left waiting.
AnimatorController ToolButton() {
  AnimatorController c = Recording();
  c.states = {{"Normal", ""}, {"Pressed", ""}, {"Selected", ""}};
  c.transitions = {
      {.to = "Normal", .conditions = {{"Normal"}}, .canTransitionToSelf = true},
      {.to = "Pressed", .conditions = {{"Pressed"}}},
      {.to = "Selected", .conditions = {{"Selected"}}},
  };
  return c;
}

// The same with the press transitions listed first, as the shipped scene
// lists them: the "Normal" a press sends to every tool button must not
// reach the pressed one after its own triggers.
AnimatorController ToolButtonPressFirst() {
  AnimatorController c = ToolButton();
  std::rotate(c.transitions.begin(), c.transitions.begin() + 1, c.transitions.end());
  return c;
}

class ButtonRig {
 public:
  ButtonRig() {
    engine = std::make_unique<platform::Engine>(platform::EngineDesc{.fixedDt = kFrame});
    platform::Canvas::SetScreenSizeWithoutWindow({400, 200});
    platform::Scene& s = scene();
    canvas = &platform::CreateCanvas(s, "Canvas");
    s.CreateObject("EventSystem").AddComponent<platform::EventSystem>();
    SceneObject& effect = s.CreateObject("TapEffect");
    effect.SetActive(false);
    auto& game = s.CreateObject("GameManager").AddComponent<tintora::Selection>();
    game.EffectOnClick = &effect;
    sound = &s.CreateObject("SoundManager").AddComponent<tintora::SoundManager>();
    sound->onClickSound = clips().click.get();
    sound->Close = clips().close.get();
    engine->Frames(1);
    sound->Muet = false;
  }

  platform::Scene& scene() { return engine->scenes().active(); }

  // A 100x50 button centred at `centre` (canvas units = pixels), counting its clicks.
  AnimatedButton& Button(const std::string& name, Vec2 centre, AnimatorController controller = Recording()) {
    SceneObject& o = platform::AddRectChild(canvas->object(), name,
                                            {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .position = centre, .size = {100, 50}});
    o.AddComponent<platform::Image>();
    EXPECT_TRUE(o.AddComponent<platform::Animator>().SetController(std::move(controller)));
    auto& b = o.AddComponent<AnimatedButton>();
    b.onClick().AddListener([this, name] { clicks.push_back({name, engine->clock().time()}); });
    return b;
  }

  void Pointer(PointerEvent::Kind kind, Vec2 p, int button = 0) {
    engine->input().Queue(PointerEvent{kind, button, p});
    engine->Frames(1);
  }
  // Press and release one frame apart; returns the clock at the press.
  double Tap(Vec2 p, int button = 0) {
    Pointer(PointerEvent::Kind::Down, p, button);
    const double at = engine->clock().time();
    Pointer(PointerEvent::Kind::Up, p, button);
    return at;
  }
  void Seconds(double s) { engine->Frames(static_cast<int>(s / kFrame + 0.5)); }

  int Effects() {
    int n = 0;
    for (std::size_t i = 0; i < scene().rootCount(); ++i)
      if (SceneObject* o = scene().root(i); o->name() == "TapEffect" && o->activeSelf() && !o->destroying()) ++n;
    return n;
  }
  // The clip of the one-shot sound playing now, or nullptr.
  const platform::AudioClip* SoundPlaying() {
    for (std::size_t i = 0; i < scene().rootCount(); ++i)
      if (SceneObject* o = scene().root(i); o->name() == "Sound" && !o->destroying())
        if (auto* p = o->GetComponent<platform::AudioSource>()) return p->clip;
    return nullptr;
  }

  struct Clips {
    std::unique_ptr<platform::AudioClip> click, close;
  };
  static Clips& clips() {
    static Clips c{platform::AudioClip::Load(std::filesystem::path(TINTORA_ASSET_DIR) / "audio/click.ogg"),
                   platform::AudioClip::Load(std::filesystem::path(TINTORA_ASSET_DIR) / "audio/close.ogg")};
    return c;
  }

  struct Click {
    std::string button;
    double time;
  };
  std::unique_ptr<platform::Engine> engine;
  platform::Canvas* canvas = nullptr;
  tintora::SoundManager* sound = nullptr;
  std::vector<Click> clicks;
};

platform::Animator& AnimatorOf(AnimatedButton& b) { return *b.object().GetComponent<platform::Animator>(); }

TEST(AnimatedButtonTest, WhatAPressDoes) {
  enum class Heard { Nothing, Click, Close };
  struct Case {
    const char* name;
    int mouseButton = 0;
    bool interactable = true, selectable = true, isCloseButton = false, DisableSound = false;
    // Expected:
    bool acts = true;  // tap effect, "Pressed" and the click action
    Heard sound = Heard::Click;
    bool selected = true;
  };
  const Case cases[] = {
      {.name = "left button"},
      {.name = "right button does nothing", .mouseButton = 1, .acts = false, .sound = Heard::Nothing, .selected = false},
      {.name = "middle button does nothing", .mouseButton = 2, .acts = false, .sound = Heard::Nothing, .selected = false},
      {.name = "not interactable: nothing at all", .interactable = false, .acts = false, .sound = Heard::Nothing,
       .selected = false},
      {.name = "close button", .isCloseButton = true, .sound = Heard::Close},
      {.name = "DisableSound wins over isCloseButton", .isCloseButton = true, .DisableSound = true,
       .sound = Heard::Nothing},
      {.name = "DisableSound", .DisableSound = true, .sound = Heard::Nothing},
      {.name = "not selectable: only Pressed", .selectable = false, .selected = false},
  };
  ASSERT_TRUE(ButtonRig::clips().click && ButtonRig::clips().close) << "the click and close clips of assets/audio";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonRig rig;
    AnimatedButton& b = rig.Button("Button", {200, 100});
    b.interactable = c.interactable;
    b.selectable = c.selectable;
    b.isCloseButton = c.isCloseButton;
    b.DisableSound = c.DisableSound;
    rig.engine->Frames(1);

    rig.Tap({210, 95}, c.mouseButton);
    EXPECT_EQ(rig.Effects(), c.acts ? 1 : 0);
    const platform::AudioClip* expected = c.sound == Heard::Click   ? ButtonRig::clips().click.get()
                                          : c.sound == Heard::Close ? ButtonRig::clips().close.get()
                                                                    : nullptr;
    EXPECT_EQ(rig.SoundPlaying(), expected);
    EXPECT_EQ(AnimatorOf(b).GetBool("Pressed"), c.acts);
    EXPECT_EQ(AnimatorOf(b).GetBool("Selected"), c.selected);
    rig.Seconds(0.2);
    EXPECT_EQ(rig.clicks.size(), c.acts ? 1u : 0u);
  }
}

TEST(AnimatedButtonTest, TwoPressesFiftyMillisecondsApartClickTwiceEachATenthOfASecondAfterItsPress) {
  ButtonRig rig;
  rig.Button("Next", {200, 100});
  rig.engine->Frames(1);
  const double first = rig.Tap({200, 100});   // down, and up a frame later (0.025 s)
  const double second = rig.Tap({200, 100});  // down again 0.05 s after the first
  ASSERT_NEAR(second - first, 0.05, 1e-9);
  EXPECT_TRUE(rig.clicks.empty()) << "the click waits for its 0.1 s";
  rig.engine->Frames(2);  // 0.1 s after the first press, plus rounding to the frame
  ASSERT_EQ(rig.clicks.size(), 1u);
  EXPECT_NEAR(rig.clicks[0].time - first, 0.1, kFrame + 1e-6);
  rig.engine->Frames(2);
  ASSERT_EQ(rig.clicks.size(), 2u);
  EXPECT_NEAR(rig.clicks[1].time - second, 0.1, kFrame + 1e-6);
  EXPECT_GE(rig.clicks[0].time - first, 0.1 - 1e-6);
  EXPECT_GE(rig.clicks[1].time - second, 0.1 - 1e-6);
}

TEST(AnimatedButtonTest, ThePressAloneClicksEvenWhenThePointerLeavesAndLiftsElsewhere) {
  ButtonRig rig;
  rig.Button("Back", {200, 100});
  rig.engine->Frames(1);
  rig.Pointer(PointerEvent::Kind::Down, {200, 100});
  rig.Pointer(PointerEvent::Kind::Move, {200, 180});
  rig.Pointer(PointerEvent::Kind::Up, {390, 190});
  rig.Seconds(0.1);
  ASSERT_EQ(rig.clicks.size(), 1u);
  EXPECT_EQ(rig.clicks[0].button, "Back");
}

TEST(AnimatedButtonTest, AButtonThatIsNotLiveDoesNothingWhenPressedFromCode) {
  ButtonRig rig;
  AnimatedButton& b = rig.Button("Hidden", {200, 100});
  rig.engine->Frames(1);
  b.SetEnabled(false);
  b.Press();
  b.SetEnabled(true);
  b.object().SetActive(false);
  b.Press();
  rig.Seconds(0.2);
  EXPECT_EQ(rig.Effects(), 0);
  EXPECT_EQ(rig.SoundPlaying(), nullptr);
  EXPECT_TRUE(rig.clicks.empty());
}

TEST(AnimatedButtonTest, IdleIsSetOnStartAndOnEveryShowingAndHidingResetsTheScale) {
  ButtonRig rig;
  AnimatedButton& idle = rig.Button("Idle", {100, 100});
  idle.Idle = true;
  AnimatedButton& plain = rig.Button("Plain", {300, 100});
  rig.engine->Frames(1);
  EXPECT_TRUE(AnimatorOf(idle).GetBool("Idle"));
  EXPECT_FALSE(AnimatorOf(plain).GetBool("Idle"));

  idle.object().transform.localScale = {0.8f, 0.8f, 0.5f};  // hidden halfway through a press animation
  idle.object().SetActive(false);
  EXPECT_EQ(idle.object().transform.localScale, (platform::Vec3{1, 1, 1}));
  EXPECT_FALSE(AnimatorOf(idle).GetBool("Idle")) << "a hidden animator goes back to its defaults";
  idle.object().SetActive(true);
  EXPECT_TRUE(AnimatorOf(idle).GetBool("Idle"));
}

// Only a tool choice changes which tool looks selected: a tool button's
// press returns the other tools to "Normal", any other button's press (undo,
// trash, a size preset, zoom) leaves the selected tool as it is.
TEST(AnimatedButtonTest, AToolPressLeavesOnlyItselfSelectedAndOtherButtonsLeaveTheToolsAlone) {
  for (const AnimatorController& controller : {ToolButton(), ToolButtonPressFirst()}) {
    SCOPED_TRACE(controller.transitions.front().to + " listed first");
    ButtonRig rig;
    auto& draw = rig.scene().CreateObject("PaintPanel").AddComponent<tintora::DrawManager>();
    AnimatedButton& fill = rig.Button("Fill", {50, 150}, controller);
    AnimatedButton& brush = rig.Button("Brush", {150, 150}, controller);
    AnimatedButton& pattern = rig.Button("Pattern", {250, 150}, controller);
    AnimatedButton& sticker = rig.Button("Sticker", {350, 150}, controller);
    AnimatedButton& pen = rig.Button("Pen", {50, 50}, controller);
    AnimatedButton& undo = rig.Button("Undo", {350, 50});
    AnimatedButton& preset = rig.Button("SizePreset", {250, 50});
    preset.selectable = false;
    draw.toolsButton.Fill = &fill.object();
    draw.toolsButton.Brush = &brush.object();
    draw.toolsButton.Pattern = &pattern.object();
    draw.toolsButton.Sticker = &sticker.object();
    draw.toolsButton.Pen = &pen.object();
    rig.engine->Frames(1);
    auto states = [&] {
      return std::vector<std::string>{AnimatorOf(fill).currentStateName(), AnimatorOf(brush).currentStateName(),
                                      AnimatorOf(pattern).currentStateName(), AnimatorOf(sticker).currentStateName(),
                                      AnimatorOf(pen).currentStateName()};
    };
    using S = std::vector<std::string>;

    pen.CallAnimation();  // the pen shows selected; no press resets it
    rig.Tap({150, 150});
    rig.engine->Frames(4);
    EXPECT_EQ(states(), (S{"Normal", "Selected", "Normal", "Normal", "Selected"}));

    rig.Tap({250, 150});
    rig.engine->Frames(4);
    EXPECT_EQ(states(), (S{"Normal", "Normal", "Selected", "Normal", "Selected"}));

    rig.Tap({350, 50});  // buttons that are no tool: the pattern tool stays selected
    rig.Tap({250, 50});
    rig.engine->Frames(4);
    EXPECT_EQ(states(), (S{"Normal", "Normal", "Selected", "Normal", "Selected"}));
    EXPECT_TRUE(AnimatorOf(undo).GetBool("Selected")) << "its own press animation still plays";
    EXPECT_FALSE(AnimatorOf(preset).GetBool("Selected"));

    rig.Tap({50, 150});  // the next tool choice moves the selection
    rig.engine->Frames(4);
    EXPECT_EQ(states(), (S{"Selected", "Normal", "Normal", "Normal", "Selected"}));
  }
}

}  // namespace
