// The palettes on the paint screen of ToolBarTest: swatches chosen by real
// pointer clicks, the raised selected swatch, the restore steps when a tool
// brings its palette back, the palettes' sizes, and the tool buttons of an
// empty sticker or pattern list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "painting/animated_button.h"
#include "painting/select_color.h"
#include "painting/select_sticker.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/material.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tool_bar_fixture.h"

namespace paint_test {
namespace {

using tintora::DrawManager;
using tintora::Mode;

using PaletteTest = ToolBarTest;

// Every swatch on one baseline except `raised`, 15 units above it.
void ExpectRaisedAlone(const std::vector<float>& heights, std::size_t raised) {
  // A lone swatch has no neighbour to take the baseline from, so two are required before heights
  // is indexed.
  ASSERT_GT(heights.size(), 1u);
  // The baseline comes from a swatch that should be lying flat: swatch 0, or swatch 1 when swatch
  // 0 is the raised one. With `raised` 3 it is heights[0].
  const float baseline = heights[raised == 0 ? 1 : 0];
  for (std::size_t i = 0; i < heights.size(); ++i)
    EXPECT_EQ(heights[i], i == raised ? baseline + DrawManager::kSwatchRaise : baseline) << "swatch " << i;
}

// Builds the expected selection flags: OnlyAt(5, 3) gives false, false, false, true, false. `i`
// must be below `n`, since the write is unchecked.
std::vector<bool> OnlyAt(std::size_t n, std::size_t i) {
  std::vector<bool> v(n, false);
  v[i] = true;
  return v;
}

// Checks the three colour palettes with one loop, so they must agree in swatch count, colour
// order, material and width. A difference in count stops the test before any swatch is looked up
// by index.
TEST_F(PaletteTest, MakeToolsBuildsEachColourPaletteInOrderAndSizesIt) {
  DrawManager& d = dm();
  const auto colours = TestColours();
  for (platform::SceneObject* p : {d.FillParent, d.BrushParent, d.PenParent}) {
    ASSERT_EQ(p->childCount(), colours.size()) << p->name();
    for (std::size_t i = 0; i < colours.size(); ++i) {
      auto* s = Swatch(p, i).GetComponent<tintora::SelectColor>();
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->color(), colours[i]);
      EXPECT_EQ(s->image_->object().id(), Swatch(p, i).id()) << "the copy's image is its own";
      EXPECT_EQ(s->image_->sharedMaterial(), swatchMaterial_.get());
    }
    // Five 6-unit cells 1 apart with 1 unit margins: 7 * 5 + 2 - 1.
    EXPECT_EQ(RectOf(*p).rect().width, 36) << p->name();
  }
}

TEST_F(PaletteTest, AClickRaisesTheChosenSwatchAloneAndPaintsWithItsColour) {
  DrawManager& d = dm();
  platform::SceneObject* brush = d.BrushParent;
  ExpectRaisedAlone(Heights(brush), 0);  // chosen by the panel's reset
  // The panel has to be out before the click; otherwise the zero offset expected below would hold
  // without any slide.
  d.SizeValue(10);  // size panel out
  Settle();
  // Drops what the setup played, so the list checked below holds the click's own sound and nothing
  // earlier.
  ClearSounds();

  ClickOn(Swatch(brush, 3));
  Settle();
  EXPECT_EQ(SelectedFlags(brush), OnlyAt(5, 3));
  ExpectRaisedAlone(Heights(brush), 3);
  EXPECT_EQ(d.color_(), TestColours()[3]);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"click_2"}));
  EXPECT_EQ(PanelX(), 0) << "a colour choice with the brush slides the size panel in";

  // A second choice shows that the raise moves along: swatch 3 must come back down to the baseline
  // while swatch 1 goes up. There is no Settle() in between, so neither change may depend on one.
  ClickOn(Swatch(brush, 1));
  EXPECT_EQ(SelectedFlags(brush), OnlyAt(5, 1));
  ExpectRaisedAlone(Heights(brush), 1);
}

TEST_F(PaletteTest, ClickingTheSelectedSwatchOnlyLeavesZoom) {
  DrawManager& d = dm();
  platform::SceneObject* brush = d.BrushParent;
  const auto before = Heights(brush);
  const platform::Color elsewhere{0.5f, 0.5f, 0.5f, 1};
  // The colour is set past the palette, so swatch 0 stays selected while color_() holds something
  // else. If the click applied the swatch again, color_() would fall back to the swatch's colour.
  d.SetColor(elsewhere);
  d.SetMode(Mode::Zoom);
  ClearSounds();
  ClickOn(Swatch(brush, 0));
  Settle();
  EXPECT_EQ(d.mode(), Mode::Draw);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(Heights(brush), before);
  EXPECT_EQ(d.color_(), elsewhere);
  EXPECT_EQ(SelectedFlags(brush), OnlyAt(5, 0));

  // The same start with a swatch that is not selected: here the click both leaves zoom and takes
  // over the colour.
  d.SetMode(Mode::Zoom);
  ClickOn(Swatch(brush, 2));
  EXPECT_EQ(d.mode(), Mode::Draw) << "any swatch leaves zoom";
  EXPECT_EQ(d.color_(), TestColours()[2]);
}

TEST_F(PaletteTest, APaletteShownForTheFirstTimeSelectsItsFirstSwatchAfterTheToolSound) {
  DrawManager& d = dm();
  d.Fill();
  Frames(1);
  // The order in the list matters: the tool's own sound comes first, and the automatic choice of
  // swatch 0 then sounds like a click.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"fill_mode", "click_2"}));
  EXPECT_EQ(SelectedFlags(d.FillParent), OnlyAt(5, 0));
  ExpectRaisedAlone(Heights(d.FillParent), 0);
  EXPECT_EQ(d.color_(), TestColours()[0]);

  d.Brush();
  // One frame passes before the clearing, so sounds from the change to the brush are not counted
  // against the second Fill().
  Frames(1);
  ClearSounds();
  d.Fill();
  Frames(1);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"fill_mode"})) << "a remembered choice is restored silently";
}

// Each palette keeps its own selection, and color_() follows the tool in use. The trace is fill 2,
// brush 0 (never clicked so far), brush 4, back to fill 2, back to brush 4.
TEST_F(PaletteTest, FillAndBrushEachKeepTheirOwnColour) {
  DrawManager& d = dm();
  const auto colours = TestColours();
  d.Fill();
  Settle();
  ClickOn(Swatch(d.FillParent, 2));
  EXPECT_EQ(d.color_(), colours[2]);
  EXPECT_EQ(PanelX(), kPanelWidth) << "a colour choice with the fill tool leaves the size panel out";
  d.Brush();
  EXPECT_EQ(d.color_(), colours[0]);
  ClickOn(Swatch(d.BrushParent, 4));
  d.Fill();
  EXPECT_EQ(d.color_(), colours[2]);
  d.ColorMode(true);
  EXPECT_EQ(d.color_(), colours[2]) << "switching the kind keeps the fill colour";
  d.Brush();
  EXPECT_EQ(d.color_(), colours[4]);
  // Both palettes are read while only the brush is in use, so leaving a tool must not clear the
  // flags of its palette.
  EXPECT_EQ(SelectedFlags(d.FillParent), OnlyAt(5, 2));
  EXPECT_EQ(SelectedFlags(d.BrushParent), OnlyAt(5, 4));
}

TEST_F(PaletteTest, PatternPaletteSendsTheChosenTileAndSlidesThePanelIn) {
  DrawManager& d = dm();
  d.Fill();
  d.PatternMode();
  Settle();
  ASSERT_EQ(d.PatternParent->childCount(), 2u);
  // Nothing has been clicked yet: showing the palette is enough to send the first tile.
  EXPECT_EQ(PatterneTex(), patternTex_[0].get());
  d.SizeValue(8);
  Settle();
  // Asserted rather than assumed, because the zero offset after the click proves a slide only if
  // the panel was out.
  ASSERT_EQ(PanelX(), kPanelWidth);
  ClickOn(Swatch(d.PatternParent, 1));
  Settle();
  EXPECT_EQ(PatterneTex(), patternTex_[1].get());
  EXPECT_EQ(PanelX(), 0) << "a pattern choice slides the size panel in, with any tool";
  ExpectRaisedAlone(Heights(d.PatternParent), 1);
}

TEST_F(PaletteTest, StickerPaletteIsBuiltOnceAndReSendsTheChosenSticker) {
  DrawManager& d = dm();
  d.StickerMode();
  Settle();
  platform::SceneObject* stickers = d.StickerParent;
  ASSERT_EQ(stickers->childCount(), 3u);
  EXPECT_EQ(RectOf(*stickers).rect().width, 22);  // 7 * 3 + 2 - 1
  auto* first = Swatch(stickers, 0).GetComponent<tintora::SelectSticker>();
  EXPECT_EQ(first->StickerTex, stickerTex_[0].get());
  // The swatch holds the stroke material itself, and the chosen sticker reaches the brush through
  // that material's texture.
  EXPECT_EQ(first->Mat, stroke_.get());
  EXPECT_EQ(BrushTex(), stickerTex_[0].get());
  EXPECT_EQ(Swatch(stickers, 1).GetComponent<platform::Image>()->sprite.texture, stickerTex_[1].get());

  ClickOn(Swatch(stickers, 2));
  EXPECT_EQ(BrushTex(), stickerTex_[2].get());
  EXPECT_EQ(PanelX(), kPanelWidth) << "a sticker choice leaves the size panel out";

  d.Brush();
  // With another texture in the slot, stickerTex_[2] can only be back below if entering the mode
  // sends it again.
  stroke_->SetTexture("_BrushTex", patternTex_[0].get());  // written meanwhile
  ClearSounds();
  d.StickerMode();
  Frames(1);
  EXPECT_EQ(stickers->childCount(), 3u) << "entering again adds no swatches";
  EXPECT_EQ(BrushTex(), stickerTex_[2].get());
  EXPECT_EQ(SelectedFlags(stickers), OnlyAt(3, 2));
  ExpectRaisedAlone(Heights(stickers), 2);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"stickers_mode"}));
}

TEST_F(PaletteTest, RaisedSwatchKeepsItsHeightFramesLater) {
  // The containers' grids place the swatches once; a grid left running
  // would put the raised swatch back on the row at its next layout.
  DrawManager& d = dm();
  ClickOn(Swatch(d.BrushParent, 2));
  Frames(10);
  ExpectRaisedAlone(Heights(d.BrushParent), 2);
  // Going to another tool and back runs the restore steps, which must neither lower the swatch nor
  // raise it a second time.
  d.Fill();
  d.Brush();
  Frames(3);
  ExpectRaisedAlone(Heights(d.BrushParent), 2);
}

TEST_F(PaletteTest, AClickWithNoPaintScreenDoesNothing) {
  tintora::PaintControls* saved = tintora::PaintControls::current;
  auto* swatch = Swatch(dm().BrushParent, 3).GetComponent<tintora::SelectColor>();
  tintora::PaintControls::current = nullptr;
  // The handler is called directly, without a pointer event, so only its own check of `current`
  // stands between the call and a selection.
  swatch->Click(nullptr);
  // `current` is static and would stay null beyond this test, so it is put back before the fixture
  // is used again.
  tintora::PaintControls::current = saved;
  EXPECT_FALSE(swatch->Selected);
  EXPECT_EQ(SelectedFlags(dm().BrushParent), OnlyAt(5, 0));
}

TEST_F(PaletteTest, ToolButtonsWithSwatchesToShowStayUsable) {
  DrawManager& d = dm();
  for (platform::SceneObject* b : {d.toolsButton.Sticker, d.toolsButton.Pattern}) {
    EXPECT_TRUE(b->GetComponent<tintora::AnimatedButton>()->interactable);
    EXPECT_EQ(b->GetComponent<platform::Image>()->materialInstance()->GetFloat("_EffectAmount"), 0.f);
  }
}

// One case: `count` swatches laid out in `rows` rows, the horizontal grid settings, and the
// expected total in `width`.
struct Width {
  int count, rows;
  float cell, spacing, left, right, width;
};

class PaletteWidthTest : public testing::TestWithParam<Width> {};

// The width is columns * (cell + spacing) + left + right - spacing, with columns = count / rows
// rounded up. Five swatches in two rows make 3 columns: 120 * 3 + 40 - 20 = 380. No swatches give
// 0 * 90 + 10 - 10 = 0.
TEST_P(PaletteWidthTest, IsCellsPlusSpacingPerColumnPlusMargins) {
  const Width& w = GetParam();
  platform::GridLayoutGroup grid;
  // The vertical values 50, 3 and 7 differ from the horizontal ones in the cases, so a mix-up of
  // the axes changes the result.
  grid.cellSize = {w.cell, 50};
  grid.spacing = {w.spacing, 3};
  grid.padding = {.left = w.left, .right = w.right, .top = 7, .bottom = 7};
  grid.constraintCount = w.rows;
  EXPECT_FLOAT_EQ(DrawManager::CalculateLayoutInputVertical(w.count, grid), w.width);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaletteWidthTest,
                         testing::Values(Width{24, 1, 100, 20, 10, 30, 120 * 24 + 40 - 20},
                                         Width{5, 2, 100, 20, 10, 30, 120 * 3 + 40 - 20},  // 2.5 columns round up
                                         Width{4, 2, 100, 20, 10, 30, 120 * 2 + 40 - 20},
                                         Width{1, 3, 80, 0, 0, 0, 80},
                                         Width{0, 1, 80, 10, 5, 5, 0}));

// The open point: no stickers and no patterns.
class EmptyListsTest : public ToolBarTest {
 protected:
  // The constructor runs before SetUp(), so both counts are already zero by then.
  EmptyListsTest() {
    stickerCount_ = 0;
    patternCount_ = 0;
  }
};

TEST_F(EmptyListsTest, LocksAndGreysTheirToolButtonsAndTheirModesDoNothing) {
  DrawManager& d = dm();
  for (platform::SceneObject* b : {d.toolsButton.Sticker, d.toolsButton.Pattern}) {
    EXPECT_FALSE(b->GetComponent<tintora::AnimatedButton>()->interactable) << b->name();
    EXPECT_EQ(b->GetComponent<platform::Image>()->materialInstance()->GetFloat("_EffectAmount"), 1.f) << b->name();
  }
  for (platform::SceneObject* b : {d.toolsButton.Fill, d.toolsButton.Brush})
    EXPECT_TRUE(b->GetComponent<tintora::AnimatedButton>()->interactable);

  // These calls go round the buttons, so the lock cannot be what stops them: the modes themselves
  // must refuse an empty list.
  d.StickerMode();
  d.PatternMode();
  Settle();
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(d.playMode(), tintora::PlayMode::Paint);
  EXPECT_EQ(Content(), d.BrushParent);
  EXPECT_EQ(d.StickerParent->childCount(), 0u);
  EXPECT_EQ(PlayModeParam(), 0);

  // A press on the locked button does nothing either.
  auto* sticker = d.toolsButton.Sticker->GetComponent<tintora::AnimatedButton>();
  // Without a listener that enters the mode, an unchanged play mode after the press would prove
  // nothing.
  sticker->onClick().AddListener([&d] { d.StickerMode(); });
  platform::PointerEventData press;
  sticker->OnPointerDown(press);
  Frames(3);
  EXPECT_EQ(d.playMode(), tintora::PlayMode::Paint);
}

}  // namespace
}  // namespace paint_test
