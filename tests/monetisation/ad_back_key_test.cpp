// The back key while a full-screen advert of the desktop's test network
// shows, over each screen of the main flow: the advert takes the key and
// closes (the video before its reward is skipped and gives none), and the
// screen under it stays as it was: the catalogue's Back and the paint
// screen's Home are not pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "ad_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/services/desktop_advertising.h"

namespace {

enum class Kind { Interstitial, VideoBeforeReward, VideoAfterReward };
enum class Screen { Menu, Catalogue, Paint };

struct BackCase {
  Kind kind;
  Screen screen;
};

std::string Name(const testing::TestParamInfo<BackCase>& info) {
  const char* kinds[] = {"Interstitial", "VideoBeforeReward", "VideoAfterReward"};
  const char* screens[] = {"OverMenu", "OverCatalogue", "OverPaint"};
  return std::string(kinds[static_cast<int>(info.param.kind)]) + screens[static_cast<int>(info.param.screen)];
}

class AdBackKeyTest : public ad_test::AdTest, public testing::WithParamInterface<BackCase> {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    desktop_ = std::make_unique<platform::DesktopAdvertising>(engine());
    desktop_->ConfigureTestNetwork({.loadDelay = 0.5f, .result = platform::TestAdResult::Fill, .videoSeconds = 2});
    UseService(*desktop_);
  }
  void TearDown() override {
    AdTest::TearDown();
    desktop_.reset();
  }

  void ShowScreen(Screen screen) {
    Find("Canvas/MainPanel").SetActive(screen == Screen::Menu);
    Find("Canvas/GroupImagePanel").SetActive(screen == Screen::Catalogue);
    Find("Canvas/PaintPanel").SetActive(screen == Screen::Paint);
  }
  // Which of the menu, the catalogue and the paint screen show.
  std::array<bool, 3> Screens() {
    return {AdTest::Shown("Canvas/MainPanel"), AdTest::Shown("Canvas/GroupImagePanel"),
            AdTest::Shown("Canvas/PaintPanel")};
  }
  bool AdvertShows(const char* part) {
    platform::SceneObject* root = engine().scenes().persistent().Find("TestAdverts");
    platform::SceneObject* o = root ? root->Find(part) : nullptr;
    return o && o->activeInHierarchy();
  }
  static std::array<bool, 3> ShownAlone(Screen screen) {
    return {screen == Screen::Menu, screen == Screen::Catalogue, screen == Screen::Paint};
  }
  bool Locked(int id) { return std::count(game().LockedImageId.begin(), game().LockedImageId.end(), id) > 0; }

  std::unique_ptr<platform::DesktopAdvertising> desktop_;
};

TEST_P(AdBackKeyTest, ClosesTheAdvertInFrontAndNeverActsOnTheScreenUnderIt) {
  const BackCase c = GetParam();
  Start();
  Wait(0.6);  // the interstitial and the video have loaded
  ShowScreen(c.screen);
  const bool video = c.kind != Kind::Interstitial;
  const char* advert = video ? "Rewarded" : "Interstitial";
  if (video) {
    game().Select(1, nullptr);  // a locked picture
    ads().WatchAd();
  } else {
    ads().ShowInterstitial();
  }
  ASSERT_TRUE(AdvertShows(advert));
  // The reward opens the picture under the video; that is the screen the
  // back key must then leave alone.
  Wait(c.kind == Kind::VideoAfterReward ? 2.5 : 1);
  const std::array<bool, 3> under = Screens();
  if (c.kind == Kind::VideoAfterReward) EXPECT_TRUE(under[2]) << "the reward opened the picture";
  else EXPECT_EQ(under, ShownAlone(c.screen));

  PressBack();
  EXPECT_FALSE(AdvertShows(advert)) << "the back key closes the advert in front";
  Wait(3);  // longer than the rest of the video
  EXPECT_EQ(Screens(), under) << "the screen under the advert is unchanged";
  if (video) EXPECT_EQ(Locked(1), c.kind == Kind::VideoBeforeReward) << "a reward only when earned";

  // With no advert in front the key reaches the screen again (Home or
  // Back), except on the menu, which has no back control.
  PressBack();
  EXPECT_EQ(Screens() != under, under != ShownAlone(Screen::Menu));
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndScreens, AdBackKeyTest,
    testing::Values(BackCase{Kind::Interstitial, Screen::Menu}, BackCase{Kind::Interstitial, Screen::Catalogue},
                    BackCase{Kind::Interstitial, Screen::Paint}, BackCase{Kind::VideoBeforeReward, Screen::Menu},
                    BackCase{Kind::VideoBeforeReward, Screen::Catalogue}, BackCase{Kind::VideoBeforeReward, Screen::Paint},
                    BackCase{Kind::VideoAfterReward, Screen::Menu}, BackCase{Kind::VideoAfterReward, Screen::Catalogue},
                    BackCase{Kind::VideoAfterReward, Screen::Paint}),
    Name);

}  // namespace
