// The promotion of our other apps on the small flow scene: the pages of the
// more-games pager and their download buttons, the menu's animated icon,
// the paint screen's promoted app, and all three with no app configured.
#include <gtest/gtest.h>

#include "catalogue/animated_more_game.h"
#include "catalogue/grown_up_gate.h"
#include "catalogue/records/image_manager.h"
#include "catalogue/set_more_game.h"
#include "catalogue/snap_scrolling.h"
#include "flow_fixture.h"
#include "painting/animated_button.h"
#include "platform/core/engine.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

using flow_test::FlowTest;
using tintora::AnimatedMoreGame;
using tintora::ImageManager;
using tintora::SetMoreGame;
using tintora::SnapScrolling;

// The object at this path is both the parent of the pages, named Game0, Game1 and so on, and the
// holder of the SnapScrolling component, so page lookups and Pager() share it.
constexpr const char* kPages = "Canvas/MoreGamePanel/Scroll/Viewport/Content";

// The helpers look their objects up by scene path on each call and dereference the result, so they
// may be used only after Load().
class MoreGamesTest : public FlowTest {
 protected:
  AnimatedMoreGame& Icon() { return *Find("Canvas/MainPanel/MoreGames").GetComponent<AnimatedMoreGame>(); }
  bool Popped() {
    return Find("Canvas/MainPanel/MoreGames").GetComponent<platform::Animator>()->IsInState("Pop");
  }
  SnapScrolling& Pager() { return *Find(kPages).GetComponent<SnapScrolling>(); }
  // The index is not checked here; callers keep it within the configured apps.
  const platform::TextureSource* AppIcon(int i) {
    return ImageManager::instance->moreGame[static_cast<std::size_t>(i)].Icon.texture;
  }
  // The promoted app whose icon `sprite` shows, or -1.
  int AppShown(const platform::Sprite& sprite) {
    // A sprite without a texture stops at the first test and gives -1 without reading the app
    // list. Apps are told apart by texture pointer, so two sharing one texture would both report
    // the lower index.
    for (int i = 0; i < 3; ++i)
      if (sprite.texture && sprite.texture == AppIcon(i)) return i;
    return -1;
  }
  // A press on the AnimatedButton at `path`, and the 0.1 s to its click.
  void Press(const std::string& path) {
    Find(path).GetComponent<tintora::AnimatedButton>()->Press();
    Frames(1);
  }
};

TEST_F(MoreGamesTest, ThreeAppsGiveThreePagesInListOrderAndEachDownloadOpensItsOwnAddress) {
  Load();
  ASSERT_EQ(Find(kPages).childCount(), 3u);
  const char* names[] = {"Zoo", "Garden", "Drums"};
  for (int i = 0; i < 3; ++i) {
    const SetMoreGame& page = *Find(std::string(kPages) + "/Game" + std::to_string(i)).GetComponent<SetMoreGame>();
    EXPECT_EQ(page.id, i);
    EXPECT_EQ(page.Title->text(), names[i]);
    EXPECT_EQ(AppShown(page.Icon->sprite), i);
  }
  game().Show_MoreGamesPanel();
  Frames(5);
  EXPECT_EQ(Pager().PageCount, 3);
  Press("Canvas/MoreGamePanel/Next");
  // Half a second, enough for the page turn to finish before the selected page is read.
  Frames(5);
  EXPECT_EQ(Pager().selectedPanID, 1);
  Press(std::string(kPages) + "/Game1/Download");
  PassGate();
  // Comparing the whole list also shows that nothing else was opened before this.
  EXPECT_EQ(urls().opened, std::vector<std::string>{"https://example.org/garden"});
  // The pager still rests on page 1. Press() calls the button component directly, so page 2 need
  // not be scrolled into view.
  Press(std::string(kPages) + "/Game2/Download");
  PassGate();
  EXPECT_EQ(urls().opened.back(), "https://example.org/drums");
}

TEST_F(MoreGamesTest, TheIconChangesAndPopsOnTheFirstFrameAfterMoreThanTimeBetween) {
  // A quarter is exact in binary, so the summed time carries no rounding error and the strict
  // comparison at 5 s can be tested.
  engine().clock().SetFixedStep(0.25);  // 20 frames are exactly 5 s
  Load();
  AnimatedMoreGame& icon = Icon();
  EXPECT_NE(AppShown(icon.icon->sprite), -1) << "a promoted app shows from the start";
  for (int round = 0; round < 2; ++round) {
    icon.CurrentTime = 0;
    icon.icon->sprite = {};  // no app: any change shows
    Frames(20);
    EXPECT_EQ(AppShown(icon.icon->sprite), -1) << "round " << round << ": exactly 5 s is not more than 5 s";
    EXPECT_FLOAT_EQ(icon.CurrentTime, 5);
    // Only the first round can expect this: in the second the animator may still be in the state
    // the first pop left.
    if (round == 0) EXPECT_FALSE(Popped());
    Frames(1);
    EXPECT_NE(AppShown(icon.icon->sprite), -1) << "round " << round;
    EXPECT_TRUE(Popped());
    // The 21st frame brings the time to 5.25 s; the excess 0.25 s is dropped, not carried into the
    // next round.
    EXPECT_EQ(icon.CurrentTime, 0) << "counting again from 0";
  }
}

struct SpinCase {
  const char* name;
  float speed;
  int frames;  // of 0.1 s
  float degrees;
};

class IconSpin : public MoreGamesTest, public testing::WithParamInterface<SpinCase> {};

TEST_P(IconSpin, TheSunTurnsBySpeedTimesTheFrameTimeEachStepReducedModulo180) {
  const SpinCase& c = GetParam();
  Load();
  AnimatedMoreGame& icon = Icon();
  icon.Speed = c.speed;
  // Clears whatever angle the frames run during loading have added.
  icon.Rotation = 0;
  Frames(c.frames);
  EXPECT_NEAR(icon.Rotation, c.degrees, 1e-3);
  EXPECT_NEAR(icon.Sol->object().transform.localEulerAngles.z, c.degrees, 1e-3);
}

// At 0.1 s a frame, 2000 degrees a second adds 200, which leaves 20 after taking off 180. A second
// frame makes 220, which leaves 40.
INSTANTIATE_TEST_SUITE_P(Speeds, IconSpin,
                         testing::Values(SpinCase{"NinetyASecond", 90, 10, 90},
                                         SpinCase{"TwoHundredInOneFrameAddsTwenty", 2000, 1, 20},
                                         SpinCase{"TwoHundredTwiceAddsForty", 2000, 2, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoreGamesTest, ThePaintScreenShowsTheNameAndIconOfOneAndTheSameApp) {
  Load();
  platform::Image& icon = *Find("Canvas/PaintPanel/Promo/Icon").GetComponent<platform::Image>();
  platform::Text& name = *Find("Canvas/PaintPanel/Promo/Name").GetComponent<platform::Text>();
  const char* names[] = {"Zoo", "Garden", "Drums"};
  // The test does not assume which app is picked. If name and icon were drawn separately from
  // three apps, one round would still match a third of the time; twelve in a row hardly ever
  // would.
  for (int k = 0; k < 12; ++k) {
    game().Select(0, nullptr);
    game().Play();
    const int shown = AppShown(icon.sprite);
    ASSERT_NE(shown, -1);
    EXPECT_EQ(name.text(), names[shown]);
    EXPECT_TRUE(icon.object().activeSelf());
    EXPECT_TRUE(name.object().activeSelf());
  }
}

TEST_F(MoreGamesTest, WithNoPromotedAppNothingIsPromotedAndNothingBreaks) {
  // The list is emptied before Load(), because the scene is built from this description.
  Describe("ImageManager", "ImageManager")["moreGame"] = nlohmann::json::array();
  Load();
  AnimatedMoreGame& icon = Icon();
  EXPECT_FALSE(icon.Sol->object().activeSelf()) << "no sun behind an empty icon";
  EXPECT_FALSE(icon.icon->sprite) << "the icon keeps what the scene gave it";
  // Six seconds, longer than the 5 s between changes, so a running timer would have changed the
  // icon by now.
  Frames(60);
  EXPECT_EQ(icon.Rotation, 0);
  EXPECT_EQ(icon.CurrentTime, 0);
  EXPECT_FALSE(Popped());

  EXPECT_EQ(Find(kPages).childCount(), 0u);
  game().Show_MoreGamesPanel();
  Frames(2);
  EXPECT_EQ(Pager().PageCount, 0);
  EXPECT_FALSE(Pager().Loaded());
  // Stepping either way with zero pages must leave the selection at 0, not move it to 1 or -1.
  Press("Canvas/MoreGamePanel/Next");
  Press("Canvas/MoreGamePanel/Prev");
  EXPECT_EQ(Pager().selectedPanID, 0);

  game().Select(0, nullptr);
  game().Play();
  EXPECT_FALSE(Shown("Canvas/PaintPanel/Promo/Icon"));
  EXPECT_FALSE(Shown("Canvas/PaintPanel/Promo/Name"));
  Frames(flow_test::kFadeFrames);
  // The promo button itself can still be pressed although its icon and name are hidden, so the
  // press must lead neither to the gate nor to an address.
  Press("Canvas/PaintPanel/Promo");
  EXPECT_FALSE(Gate().showing()) << "no app, no way out to ask about";
  EXPECT_TRUE(urls().opened.empty());
}

}  // namespace
