// The tools on the paint screen of ToolBarTest: each tool button's and
// paint-kind switch's action from each tool and kind, as a table; the
// edge cases of the paint-kind switches, the brush-size slider and presets;
// and the same actions on a paint screen that has no tool bar at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "painting/animated_button.h"
#include "platform/core/scene_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/event_system.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tool_bar_fixture.h"

namespace paint_test {
namespace {

using tintora::ColorsMode;
using tintora::DrawManager;
using tintora::DrawMode;
using tintora::Mode;
using tintora::PlayMode;

// The actions as plain values, so that a table row can hold a whole sequence of them.
enum class Op { Fill, Brush, Glitter, Colors, Sticker, Pattern };

// Calls the manager directly rather than through the buttons or toggles. The two kind switches are
// passed true, because false is a no-op for them.
void Apply(DrawManager& d, Op op) {
  switch (op) {
    case Op::Fill: d.Fill(); break;
    case Op::Brush: d.Brush(); break;
    case Op::Glitter: d.GlitterMode(true); break;
    case Op::Colors: d.ColorMode(true); break;
    case Op::Sticker: d.StickerMode(); break;
    case Op::Pattern: d.PatternMode(); break;
  }
}

// The order must match the palettes array in the transition test, which is indexed by this value.
// The pen palette has no entry, as no action here shows it.
enum class Palette { Fill, Brush, Sticker, Pattern };
constexpr int kSlider = 17;      // the fixture's slider at 17.9
constexpr int kPixels = kW * kH;  // the fill tool's size

// One row of the table: the actions that lead to the starting state, the action under test, and
// everything expected once it has settled.
struct Transition {
  const char* name;
  std::vector<Op> before;  // from the panel's reset: brush, glitter
  Op entry;
  const char* sound;
  DrawMode drawMode;
  PlayMode playMode;
  ColorsMode colorsMode;
  // playParam is 0 for glitter paint, 1 for plain paint, 2 for stickers and 4 for patterns.
  // glitterParam follows the paint kind alone, so it keeps its 1 or 0 under stickers and patterns
  // too.
  float playParam, glitterParam;
  Palette palette;
  // kPixels when painting with fill, 30 for stickers, and the slider's 17 for the brush and for
  // patterns, even when the pattern is used with fill.
  int size;
  bool sliderInput;
  bool panelIn;
};

// Fill and Brush keep the paint kind. Stickers and patterns keep both the draw mode and the kind.
// A kind switch returns to Paint and keeps the draw mode. So in GlitterLeavesStickersForFill, Fill
// then Sticker leaves draw mode Fill with play mode Sticker, and Glitter brings back Paint with
// the fill palette and the kPixels size.
const Transition kTransitions[] = {
    {"FillWithGlitter", {}, Op::Fill, "fill_mode", DrawMode::Fill, PlayMode::Paint, ColorsMode::Glitter, 0, 1, Palette::Fill, kPixels, false, false},
    {"FillWithPlain", {Op::Colors}, Op::Fill, "fill_mode", DrawMode::Fill, PlayMode::Paint, ColorsMode::Colors, 1, 0, Palette::Fill, kPixels, false, false},
    {"FillFromStickers", {Op::Sticker}, Op::Fill, "fill_mode", DrawMode::Fill, PlayMode::Paint, ColorsMode::Glitter, 0, 1, Palette::Fill, kPixels, false, false},
    {"BrushFromFill", {Op::Fill}, Op::Brush, "brush_mode", DrawMode::Brush, PlayMode::Paint, ColorsMode::Glitter, 0, 1, Palette::Brush, kSlider, true, true},
    {"BrushFromStickers", {Op::Sticker}, Op::Brush, "brush_mode", DrawMode::Brush, PlayMode::Paint, ColorsMode::Glitter, 0, 1, Palette::Brush, kSlider, true, true},
    {"BrushPlainFromPattern", {Op::Colors, Op::Pattern}, Op::Brush, "brush_mode", DrawMode::Brush, PlayMode::Paint, ColorsMode::Colors, 1, 0, Palette::Brush, kSlider, true, true},
    {"GlitterKeepsFill", {Op::Fill, Op::Colors}, Op::Glitter, "glitter_mode", DrawMode::Fill, PlayMode::Paint, ColorsMode::Glitter, 0, 1, Palette::Fill, kPixels, false, false},
    {"PlainKeepsFill", {Op::Fill}, Op::Colors, "color_mode", DrawMode::Fill, PlayMode::Paint, ColorsMode::Colors, 1, 0, Palette::Fill, kPixels, false, false},
    {"PlainKeepsBrush", {}, Op::Colors, "color_mode", DrawMode::Brush, PlayMode::Paint, ColorsMode::Colors, 1, 0, Palette::Brush, kSlider, true, true},
    {"PlainLeavesPattern", {Op::Pattern}, Op::Colors, "color_mode", DrawMode::Brush, PlayMode::Paint, ColorsMode::Colors, 1, 0, Palette::Brush, kSlider, true, true},
    {"GlitterLeavesStickersForFill", {Op::Fill, Op::Sticker}, Op::Glitter, "glitter_mode", DrawMode::Fill, PlayMode::Paint, ColorsMode::Glitter, 0, 1, Palette::Fill, kPixels, false, false},
    {"StickersKeepBrushAndKind", {Op::Colors}, Op::Sticker, "stickers_mode", DrawMode::Brush, PlayMode::Sticker, ColorsMode::Colors, 2, 0, Palette::Sticker, 30, false, false},
    {"StickersWithFill", {Op::Fill}, Op::Sticker, "stickers_mode", DrawMode::Fill, PlayMode::Sticker, ColorsMode::Glitter, 2, 1, Palette::Sticker, 30, false, false},
    {"PatternWithBrush", {}, Op::Pattern, "pattern_mode", DrawMode::Brush, PlayMode::Pattern, ColorsMode::Glitter, 4, 1, Palette::Pattern, kSlider, true, true},
    {"PatternWithFill", {Op::Fill, Op::Colors}, Op::Pattern, "pattern_mode", DrawMode::Fill, PlayMode::Pattern, ColorsMode::Colors, 4, 0, Palette::Pattern, kSlider, true, true},
    {"PatternFromStickers", {Op::Sticker}, Op::Pattern, "pattern_mode", DrawMode::Brush, PlayMode::Pattern, ColorsMode::Glitter, 4, 1, Palette::Pattern, kSlider, true, true},
};

// Found by GoogleTest through argument-dependent lookup, so it has to stay in the namespace of
// Transition. Failures then show the row's name instead of its raw bytes.
void PrintTo(const Transition& t, std::ostream* os) { *os << t.name; }

class ToolsTransitionTest : public ToolBarTest, public testing::WithParamInterface<Transition> {};

TEST_P(ToolsTransitionTest, SetsModesMaterialsPaletteSizeAndPanel) {
  const Transition& t = GetParam();
  DrawManager& d = dm();
  // Settling after each step lets its slide end, so the entry action starts from a resting panel
  // and not from one halfway across.
  for (Op op : t.before) {
    Apply(d, op);
    Settle();
  }
  // Zoom is set on purpose, since the manager could otherwise be in Draw already and the check
  // below would prove nothing.
  d.SetMode(Mode::Zoom);
  ClearSounds();
  Apply(d, t.entry);
  Settle();

  // Fatal, because front() on an empty vector is undefined. Just the first sound is compared; any
  // that follow it are left unchecked.
  ASSERT_FALSE(sounds().empty());
  EXPECT_EQ(sounds().front(), t.sound);
  EXPECT_EQ(d.drawMode(), t.drawMode);
  EXPECT_EQ(d.playMode(), t.playMode);
  EXPECT_EQ(d.mode(), Mode::Draw) << "choosing a tool leaves zoom mode";
  EXPECT_EQ(d.colorsMode(), t.colorsMode);
  EXPECT_EQ(PlayModeParam(), t.playParam);
  EXPECT_EQ(IsGlitterParam(), t.glitterParam);
  platform::SceneObject* palettes[] = {d.FillParent, d.BrushParent, d.StickerParent, d.PatternParent};
  // Palette::Sticker, for instance, has value 2 and picks d.StickerParent.
  platform::SceneObject* expected = palettes[static_cast<int>(t.palette)];
  EXPECT_EQ(Content(), expected);
  for (platform::SceneObject* p : {d.FillParent, d.BrushParent, d.PenParent, d.StickerParent, d.PatternParent})
    EXPECT_EQ(p->activeSelf(), p == expected) << p->name() << ": only the palette on show is active";
  EXPECT_EQ(d.BrushSize_(), t.size);
  EXPECT_EQ(slider_->interactable, t.sliderInput);
  // Exact comparison works because Settle has run the slide to its end.
  EXPECT_EQ(PanelX(), t.panelIn ? 0.f : kPanelWidth);
  const std::vector<bool> flags = SelectedFlags(expected);
  // Checks that one swatch is selected, not which one.
  EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 1) << "the palette on show has its swatch selected";
}

// The row names become the last part of the test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Entries, ToolsTransitionTest, testing::ValuesIn(kTransitions),
                         [](const testing::TestParamInfo<Transition>& i) { return std::string(i.param.name); });

using ToolsTest = ToolBarTest;

TEST_F(ToolsTest, ShowingThePanelResetsToBrushWithGlitterAndASelectedBrushSwatch) {
  DrawManager& d = dm();
  // Fill, plain colour and stickers all differ from the defaults, so each value checked after the
  // panel returns must have been reset by showing it.
  d.Fill();
  d.ColorMode(true);
  d.StickerMode();
  Settle();
  panel_->SetActive(false);
  Frames(1);
  panel_->SetActive(true);
  Settle();
  EXPECT_EQ(d.drawMode(), DrawMode::Brush);
  EXPECT_EQ(d.playMode(), PlayMode::Paint);
  EXPECT_EQ(d.colorsMode(), ColorsMode::Glitter);
  EXPECT_EQ(PlayModeParam(), 0);
  EXPECT_EQ(IsGlitterParam(), 1);
  EXPECT_TRUE(glitter_->isOn());
  EXPECT_FALSE(colors_->isOn());
  EXPECT_EQ(Content(), d.BrushParent);
  // The first swatch is the selected one, and the next check ties it to the paint colour: the
  // manager's colour is the first of TestColours().
  EXPECT_EQ(SelectedFlags(d.BrushParent), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(d.color_(), TestColours()[0]);
  EXPECT_EQ(d.BrushSize_(), kSlider);
  EXPECT_EQ(PanelX(), 0);
}

TEST_F(ToolsTest, SwitchesOffDoNothing) {
  DrawManager& d = dm();
  d.Fill();
  Settle();
  d.SetMode(Mode::Zoom);
  // Zoom mode and size 5 serve as markers. Switching a kind on while filling would return to Draw
  // and set the size to kPixels, so their survival shows that nothing ran.
  d.SetBrushSize(5);
  ClearSounds();
  d.GlitterMode(false);
  d.ColorMode(false);
  Settle();
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(d.mode(), Mode::Zoom);
  EXPECT_EQ(d.BrushSize_(), 5);
  EXPECT_EQ(d.colorsMode(), ColorsMode::Glitter);
  EXPECT_EQ(PlayModeParam(), 0);
  EXPECT_EQ(IsGlitterParam(), 1);
  EXPECT_EQ(Content(), d.FillParent);
}

TEST_F(ToolsTest, TheSwitchesThroughTheirGroupChangeTheKindAndKeepTheTool) {
  DrawManager& d = dm();
  d.Fill();
  Settle();
  // Clears what SetUp and Fill left behind, so the triggers read below come from the switch alone.
  ResetTriggers();
  colors_->SetIsOn(true);  // the group switches Glitter off, which does nothing
  Settle();
  EXPECT_FALSE(glitter_->isOn());
  EXPECT_EQ(d.colorsMode(), ColorsMode::Colors);
  EXPECT_EQ(d.drawMode(), DrawMode::Fill);
  EXPECT_EQ(PlayModeParam(), 1);
  EXPECT_EQ(IsGlitterParam(), 0);
  // GetBool reads a trigger as true while it is set, and these animators have no transitions to
  // consume it.
  EXPECT_TRUE(AnimatorOf(d.toolsButton.Fill).GetBool("Selected")) << "the fill button is shown as selected again";
  EXPECT_FALSE(AnimatorOf(d.toolsButton.Brush).GetBool("Selected"));
  EXPECT_TRUE(AnimatorOf(d.toolsButton.Brush).GetBool("Normal"));
}

TEST_F(ToolsTest, BeforeAToolIsChosenAKindSwitchChangesOnlyTheKind) {
  DrawManager& d = dm();
  // Forces a draw mode that none of the actions in Op produces. With the brush active, the same
  // switch would set the size back to 17 and enable the slider, as the PlainKeepsBrush row
  // expects.
  tintora::DrawManagerTestAccess::SetDrawMode(d, DrawMode::Pen);
  d.SetBrushSize(5);
  slider_->interactable = false;
  ClearSounds();
  d.ColorMode(true);
  Settle();
  // The whole list is compared here, so a second sound from choosing a tool again would fail the
  // test.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"color_mode"}));
  EXPECT_EQ(d.colorsMode(), ColorsMode::Colors);
  EXPECT_EQ(PlayModeParam(), 1);
  EXPECT_EQ(IsGlitterParam(), 0);
  EXPECT_EQ(d.BrushSize_(), 5);
  EXPECT_FALSE(slider_->interactable);
  // Still the palette that SetUp left on show.
  EXPECT_EQ(Content(), d.BrushParent);
  EXPECT_EQ(d.PenParent->childCount(), TestColours().size()) << "the pen palette is built but never shown";
  EXPECT_FALSE(d.PenParent->activeSelf());
}

TEST_F(ToolsTest, FillUsesTheWholeLayerAsItsSize) {
  DrawManager& d = dm();
  d.Fill();
  // Read without a frame in between: the size changes within the call, unlike the panel, which
  // slides over several frames.
  EXPECT_EQ(d.BrushSize_(), kW * kH);
}

TEST_F(ToolsTest, StickersForceSize30AndBrushBringsBackTheSlider) {
  DrawManager& d = dm();
  // 44 differs from both the initial 17 and the sticker size 30, so getting it back shows that
  // stickers left the slider's value alone.
  slider_->SetValue(44);
  d.StickerMode();
  EXPECT_EQ(d.BrushSize_(), 30);
  d.Brush();
  EXPECT_EQ(d.BrushSize_(), 44);
}

TEST_F(ToolsTest, TheSliderTruncatesItsValue) {
  DrawManager& d = dm();
  // Rounding would give 8 here and 60 below.
  slider_->SetValue(7.9f);
  EXPECT_EQ(d.BrushSize_(), 7);
  slider_->SetValue(59.99f);
  EXPECT_EQ(d.BrushSize_(), 59);
}

TEST_F(ToolsTest, APresetSetsTheSizeMovesTheSliderAndSlidesThePanelOut) {
  DrawManager& d = dm();
  // A preset button holds the UI selection and carries a controller.
  platform::SceneObject* preset = d.toolsButton.Pen;
  platform::EventSystem::current()->SetSelectedGameObject(preset);
  ResetTriggers();
  ClearSounds();
  // 25 lies within the slider's 1..60, so the slider and the size end up equal. Both are checked
  // at once, the panel after Settle because it slides.
  d.SizeValue(25);
  EXPECT_EQ(d.BrushSize_(), 25);
  EXPECT_EQ(slider_->value(), 25);
  Settle();
  EXPECT_EQ(PanelX(), kPanelWidth);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"click_2"}));
  EXPECT_TRUE(AnimatorOf(preset).GetBool("Pressed"));

  // Whatever the slider is at, a preset's own size is what paints.
  d.SizeValue(90);  // beyond the slider's range
  EXPECT_EQ(slider_->value(), 60);
  EXPECT_EQ(d.BrushSize_(), 60) << "the slider's listener writes its (clamped) value last";
}

// The sound of a touch-down on the picture is the tool's: a fill and a
// sticker stamp sound alike, a brush and a pattern stroke alike.
TEST_F(ToolsTest, ATouchDownSoundsAsItsToolDoes) {
  struct Case {
    Op tool;
    const char* sound;
  };
  for (const Case c : {Case{Op::Brush, "brush"}, Case{Op::Fill, "fill"}, Case{Op::Sticker, "fill"},
                       Case{Op::Pattern, "brush"}}) {
    SCOPED_TRACE(c.sound);
    // Every round starts from the brush, since stickers and patterns keep the draw mode. Without
    // this the pattern case would inherit Fill from the earlier rounds and would not test a
    // brush-like stroke.
    Apply(dm(), Op::Brush);
    Apply(dm(), c.tool);
    Settle();
    // Drops the sounds of choosing the tools, so the list holds just those of the touch and its
    // release.
    ClearSounds();
    Down({20, 20});
    Up({20, 20});
    EXPECT_EQ(sounds(), (std::vector<std::string>{c.sound, "finish_drawing"}));
  }
}

TEST_F(ToolsTest, ToolButtonsRunTheirToolThroughTheirClickAction) {
  DrawManager& d = dm();
  auto* button = d.toolsButton.Fill->GetComponent<tintora::AnimatedButton>();
  // The fixture's buttons have no click action of their own, so the test binds one.
  button->onClick().AddListener([&d] { d.Fill(); });
  button->Press();
  Frames(2);  // the click action runs 0.1 s after the press
  EXPECT_EQ(d.drawMode(), DrawMode::Fill);
  EXPECT_EQ(Content(), d.FillParent);
}

// A paint screen configured without any tool bar: nothing to show, but no
// action may fail.
class BareToolsTest : public PaintTest {};

TEST_F(BareToolsTest, ActionsWithoutAToolBarSetTheModesAndNothingFails) {
  DrawManager& d = dm();
  d.Fill();
  EXPECT_EQ(d.drawMode(), DrawMode::Fill);
  // The fill size does not depend on the slider, so it is the same as with a tool bar.
  EXPECT_EQ(d.BrushSize_(), kPixels);
  d.Brush();
  d.ColorMode(true);
  d.GlitterMode(true);
  d.SizeValue(9);
  // With no slider there is no range to clamp the preset and no listener to write the size again,
  // so 9 stands as given.
  EXPECT_EQ(d.BrushSize_(), 9);
  d.StickerMode();
  d.PatternMode();
  EXPECT_EQ(d.playMode(), PlayMode::Paint) << "no sticker or pattern palette to show";
  // Has no containers or templates to work with here. The frames after it let any work put off
  // until later run, and fail, inside this test.
  d.MakeTools();
  Frames(2);
}

}  // namespace
}  // namespace paint_test
