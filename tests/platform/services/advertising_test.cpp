// The advertising service: events on the main loop, the scripted double, and
// the desktop's test network (delays in scaled time, filling and failing,
// offline, the run's override, what it shows and its controls).
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/service.h"
#include "platform/services/desktop_advertising.h"
#include "platform/services/main_loop_queue.h"
#include "platform/services/reachability.h"
#include "platform/services/scripted_advertising.h"
#include "platform/services/test_ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using namespace platform;
using Format = AdNetwork::Format;
using testing_support::kFrame;

// [SECTION] events on the main loop

class MainLoopQueueTest : public testing_support::EngineTest {};

TEST_F(MainLoopQueueTest, CallsFromAnotherThreadRunOnTheMainLoopAtTheNextFrame) {
  MainLoopQueue queue(engine());
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  std::thread worker([&] { queue.Post([&] { ranOn.push_back(std::this_thread::get_id()); }); });
  // Joining first makes the next check meaningful: Post has certainly returned by then, so an
  // empty list shows that it only stored the call. The vector needs no lock, because the write to
  // it happens on the main thread.
  worker.join();
  EXPECT_TRUE(ranOn.empty()) << "nothing runs inside Post";
  Frames(1);
  EXPECT_EQ(ranOn, (std::vector<std::thread::id>{main}));
}

TEST_F(MainLoopQueueTest, CallsPostedWhileRunningWaitForTheNextFrame) {
  MainLoopQueue queue(engine());
  std::vector<int> order;
  // The inner call is posted while the queue is running its calls, and it is held for the next
  // frame: the first frame gives 1, 2 and the second adds 3. A queue that ran until it was empty
  // would give all three at once, and would never finish with a call that posts itself again.
  queue.Post([&] {
    order.push_back(1);
    queue.Post([&] { order.push_back(3); });
  });
  queue.Post([&] { order.push_back(2); });
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// [SECTION] the scripted double

class ScriptedAdvertisingTest : public testing_support::EngineTest {
 protected:
  // The double is built on the engine, so it is made after the engine's set-up and released before
  // its tear-down.
  void SetUp() override {
    EngineTest::SetUp();
    ads_ = std::make_unique<ScriptedAdvertising>(engine());
  }
  void TearDown() override {
    ads_.reset();
    EngineTest::TearDown();
  }
  std::unique_ptr<ScriptedAdvertising> ads_;
};

TEST_F(ScriptedAdvertisingTest, RecordsLoadsWithTheirRequestsAndRaisesEventsOnlyOnTheMainLoop) {
  ads_->Initialize();
  auto banner = ads_->CreateBanner("b", AdPosition::Bottom);
  int loaded = 0;
  banner->OnAdLoaded.AddListener([&] { ++loaded; });
  banner->LoadAd(AdRequest{.extras = {{"npa", "1"}}});
  ASSERT_EQ(ads_->loads().size(), 1u);
  EXPECT_EQ(ads_->loads()[0].unitId, "b");
  EXPECT_EQ(ads_->loads()[0].request.extras.at("npa"), "1");
  // The command reports whether a load was waiting. It uses that load up at once but only queues
  // the event, so the listener counts it after the next frame and a second FillLoad finds nothing.
  EXPECT_TRUE(ads_->FillLoad(Format::Banner));
  EXPECT_EQ(loaded, 0) << "not inside the command";
  Frames(1);
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(ads_->FillLoad(Format::Banner)) << "nothing is loading any more";
}

TEST_F(ScriptedAdvertisingTest, AnAdvertDestroyedBeforeItsEventNeverHearsOfIt) {
  auto banner = ads_->CreateBanner("b", AdPosition::Bottom);
  bool heard = false;
  banner->OnAdFailedToLoad.AddListener([&](const std::string&) { heard = true; });
  banner->LoadAd({});
  // The failure is already queued when the banner is destroyed, so the next frame meets an event
  // whose advert is gone. It must be dropped, and the banner must also have left the list of
  // units.
  ASSERT_TRUE(ads_->FailLoad(Format::Banner));
  banner.reset();
  Frames(1);
  EXPECT_FALSE(heard);
  EXPECT_TRUE(ads_->Units(Format::Banner).empty());
}

TEST_F(ScriptedAdvertisingTest, AnInterstitialShowsOnceLoadedAndMustLoadAgainAfterClosing) {
  auto ad = ads_->CreateInterstitial("i");
  int closed = 0;
  ad->OnAdClosed.AddListener([&] { ++closed; });
  ad->Show();
  EXPECT_TRUE(ads_->shown().empty()) << "not loaded";
  ad->LoadAd({});
  ads_->FillLoad(Format::Interstitial);
  // No frame has run yet: the loaded state changes inside the command, and only events wait for
  // the main loop.
  EXPECT_TRUE(ad->IsLoaded());
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_TRUE(ads_->CloseAd(Format::Interstitial));
  Frames(1);
  EXPECT_EQ(closed, 1);
  // Showing used up the load, so this call is ignored. Of the three Show calls only the second,
  // made while loaded, is recorded.
  ad->Show();
  EXPECT_EQ(ads_->shown().size(), 1u);
}

TEST_F(ScriptedAdvertisingTest, TheRewardedVideoIsSharedAndRewardsOnlyWhileShowing) {
  RewardedVideo& video = ads_->Rewarded();
  // Both calls must give the same object, so listeners added through one reference hear of loads
  // made through another.
  EXPECT_EQ(&video, &ads_->Rewarded());
  std::vector<std::string> events;
  video.OnAdRewarded.AddListener([&](const AdReward& r) { events.push_back("reward " + r.type); });
  video.OnAdClosed.AddListener([&] { events.push_back("closed"); });
  // Nothing is showing yet, so the command is refused and must leave no event behind; the final
  // list would reveal one.
  EXPECT_FALSE(ads_->GiveReward());
  video.LoadAd({}, "v");
  EXPECT_EQ(ads_->loads().back().unitId, "v");
  ads_->FillLoad(Format::Rewarded);
  video.Show();
  EXPECT_TRUE(ads_->GiveReward());
  EXPECT_TRUE(ads_->CloseAd(Format::Rewarded));
  Frames(1);
  // Both events were queued before the same frame and arrive in the order of the commands.
  // "unlock" is the reward type when GiveReward is called without arguments.
  EXPECT_EQ(events, (std::vector<std::string>{"reward unlock", "closed"}));
}

// [SECTION] the run's override

struct OverrideCase {
  const char* text;
  bool ok;
  // Compared only when ok is true, so the refused rows leave it as {}.
  TestAdNetworkDesc expected;
};

class TestAdOverride : public testing::TestWithParam<OverrideCase> {};

TEST_P(TestAdOverride, NamedItemsReplaceTheScenesValuesAndBadTextIsRefused) {
  const OverrideCase& c = GetParam();
  // Items the text does not name keep these values: "fail" alone changes the result and leaves the
  // delay at 1.5 and the video at 5.
  const TestAdNetworkDesc base{.loadDelay = 1.5f, .result = TestAdResult::Fill, .videoSeconds = 5};
  auto result = ApplyTestAdOverride(base, c.text);
  // The result holds either the merged settings or an error text. This has to be an ASSERT,
  // because std::get below throws when the other one is held.
  ASSERT_EQ(std::holds_alternative<TestAdNetworkDesc>(result), c.ok) << c.text;
  if (c.ok) EXPECT_EQ(std::get<TestAdNetworkDesc>(result), c.expected) << c.text;
  else EXPECT_NE(std::get<std::string>(result).find("TINTORA_TEST_ADS"), std::string::npos);
}

// The expected values are in the order delay, result, video seconds, held-back videos. Items may
// come in any order with spaces around them, but only a comma separates them. The refused rows
// cover numbers out of range, a fraction where a whole count is needed, trailing letters, "nan",
// unknown words and text with no items.
INSTANTIATE_TEST_SUITE_P(
    Cases, TestAdOverride,
    testing::Values(OverrideCase{"fail", true, {1.5f, TestAdResult::Fail, 5}},
                    OverrideCase{"fill,delay=0.2", true, {0.2f, TestAdResult::Fill, 5}},
                    OverrideCase{" fail , video=2 ,delay=0", true, {0, TestAdResult::Fail, 2}},
                    OverrideCase{"video=120", true, {1.5f, TestAdResult::Fill, 120}},
                    OverrideCase{"videofail=3,fill", true, {1.5f, TestAdResult::Fill, 5, 3}},
                    OverrideCase{"videofail=-1", false, {}}, OverrideCase{"videofail=101", false, {}},
                    OverrideCase{"videofail=2.5", false, {}},
                    OverrideCase{"", false, {}}, OverrideCase{",", false, {}}, OverrideCase{"maybe", false, {}},
                    OverrideCase{"delay=-1", false, {}}, OverrideCase{"delay=61", false, {}},
                    OverrideCase{"delay=1s", false, {}}, OverrideCase{"delay=nan", false, {}},
                    OverrideCase{"video=0.1", false, {}}, OverrideCase{"fill;delay=1", false, {}}));

// [SECTION] the desktop's test network

struct BannerCase {
  Vec2i screen;
  float height;
};

class AdaptiveBanner : public testing::TestWithParam<BannerCase> {};

// The height is width * 50 / 320, rounded: 540 gives 84.375, so 84, and 1080 gives 168.75, so 169.
// A width of 2000 would give 312.5 but is held to 60 on a screen only 400 high. A width of 100
// would give about 16 and is raised to 32, which is also the answer for an empty screen.
TEST_P(AdaptiveBanner, IsFiftyThreeHundredTwentiethsOfTheWidthWithinItsLimits) {
  EXPECT_EQ(DesktopAdvertising::AdaptiveBannerHeight(GetParam().screen), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdaptiveBanner,
                         testing::Values(BannerCase{{540, 960}, 84}, BannerCase{{1080, 1920}, 169},
                                         BannerCase{{320, 480}, 50}, BannerCase{{2000, 400}, 60},
                                         BannerCase{{100, 100}, 32}, BannerCase{{0, 0}, 32}));

class DesktopAdvertisingTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ads_ = std::make_unique<DesktopAdvertising>(engine());
    ads_->Initialize();
    // The waits in the tests below are chosen around these values: 1.2 s is enough for a load, and
    // 3 s is the length of the video.
    ads_->ConfigureTestNetwork({.loadDelay = 1, .result = TestAdResult::Fill, .videoSeconds = 3});
    // Puts reach_ in place as the reachability service, so a test goes offline by changing its
    // state.
    scope_ = std::make_unique<ServiceScope<Reachability>>(reach_);
  }
  // The engine is torn down while the service and the reachability scope still exist, the opposite
  // order to the scripted fixture.
  void TearDown() override {
    EngineTest::TearDown();
    scope_.reset();
    ads_.reset();
  }
  // The adverts' objects live in the persistent scene under one root, not in the active scene.
  // Null means that the root or the part does not exist.
  SceneObject* Part(const char* path) {
    SceneObject* root = engine().scenes().persistent().Find("TestAdverts");
    return root ? root->Find(path) : nullptr;
  }
  // A part that does not exist counts as not showing, the same as one that is switched off.
  bool Showing(const char* path) {
    SceneObject* o = Part(path);
    return o && o->activeInHierarchy();
  }
  // Neither this nor Press checks for a missing part, so the advert's panel must exist before they
  // are called.
  std::string TextOf(const char* path) { return Part(path)->GetComponent<Text>()->text(); }
  void Press(const char* path) { Part(path)->GetComponent<Button>()->Press(); }
  // Adding 0.5 rounds to the nearest whole frame; without it a quotient of 47.999 would be cut to
  // 47. Frames are counted whatever the time scale, so a stopped clock does not shorten the wait.
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

  std::unique_ptr<DesktopAdvertising> ads_;
  ScriptedReachability reach_;
  std::unique_ptr<ServiceScope<Reachability>> scope_;
};

TEST_F(DesktopAdvertisingTest, ABannerLoadsAfterTheDelayAndShowsAsAMarkedStripAtTheBottom) {
  auto banner = ads_->CreateBanner("b", AdPosition::Bottom);
  EXPECT_EQ(banner->GetHeightInPixels(), 84) << "540x960 without a window";
  int loaded = 0;
  banner->OnAdLoaded.AddListener([&] { ++loaded; });
  banner->LoadAd({});
  // Short of the 1 s delay; the 0.4 s below brings the total to 1.2 s, past the delay with some
  // frames to spare for the event.
  Seconds(0.8);
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(Showing("Banner"));
  Seconds(0.4);
  EXPECT_EQ(loaded, 1);
  ASSERT_TRUE(Showing("Banner"));
  EXPECT_EQ(TextOf("Banner/Badge/Caption"), "TEST AD");
  const RectTransform* strip = Part("Banner")->GetComponent<RectTransform>();
  // An upper anchor at 0 leaves the strip no stretch in height, so its height comes from
  // sizeDelta.y, checked next.
  EXPECT_EQ(strip->anchorMax.y, 0) << "along the bottom edge";
  EXPECT_GT(strip->sizeDelta.y, 0);
  banner.reset();
  EXPECT_FALSE(Showing("Banner")) << "destroying the banner takes it away";
}

TEST_F(DesktopAdvertisingTest, LoadsFailWhileOfflineOrWhenSetToFail) {
  auto banner = ads_->CreateBanner("b", AdPosition::Bottom);
  std::vector<std::string> reasons;
  banner->OnAdFailedToLoad.AddListener([&](const std::string& r) { reasons.push_back(r); });
  // The fixture's settings would fill this load, so only the missing network can make it fail. The
  // state stays offline for the whole wait, so the test does not fix the moment at which it is
  // read.
  reach_.state = NetworkReachability::NotReachable;
  banner->LoadAd({});
  Seconds(1.2);
  // Back online, so that the second failure can come only from the Fail setting.
  reach_.state = NetworkReachability::Reachable;
  ads_->ConfigureTestNetwork({.loadDelay = 0.5f, .result = TestAdResult::Fail});
  banner->LoadAd({});
  Seconds(0.7);
  EXPECT_EQ(reasons, (std::vector<std::string>{"no network connection", "no fill: the test network is set to fail"}));
  EXPECT_FALSE(Showing("Banner"));
}

TEST_F(DesktopAdvertisingTest, TheRunsOverrideWinsOverTheScene) {
  std::string why;
  EXPECT_FALSE(ads_->SetOverride("sometimes", &why));
  EXPECT_NE(why.find("sometimes"), std::string::npos);
  ASSERT_TRUE(ads_->SetOverride("fail,delay=0.2"));
  // The scene's values arrive after the override and still lose to it, but only for the items it
  // named: delay and result stay 0.2 and Fail, while the unnamed video length becomes 4.
  ads_->ConfigureTestNetwork({.loadDelay = 2, .result = TestAdResult::Fill, .videoSeconds = 4});
  EXPECT_EQ(ads_->settings(), (TestAdNetworkDesc{.loadDelay = 0.2f, .result = TestAdResult::Fail, .videoSeconds = 4}));
}

TEST_F(DesktopAdvertisingTest, TheSceneHandsItsSettingsToTheServiceWhenCreated) {
  // The fixture only creates the service; this scope makes it the one the component finds.
  ServiceScope<Advertising> scope(*ads_);
  // Created runs as the component joins a live object: its values (a 5 s
  // video) replace the 3 s the fixture configured.
  scene().CreateObject("Ads").AddComponent<TestAdNetwork>();
  EXPECT_EQ(ads_->settings(), (TestAdNetworkDesc{.loadDelay = 1, .result = TestAdResult::Fill, .videoSeconds = 5}));
}

TEST_F(DesktopAdvertisingTest, TheInterstitialCoversTheScreenUntilItsCloseButtonIsPressed) {
  auto ad = ads_->CreateInterstitial("i");
  int closed = 0;
  ad->OnAdClosed.AddListener([&] { ++closed; });
  ad->LoadAd({});
  Seconds(1.2);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  ASSERT_TRUE(Showing("Interstitial"));
  EXPECT_EQ(TextOf("Interstitial/Badge/Caption"), "TEST AD");
  const RectTransform* panel = Part("Interstitial")->GetComponent<RectTransform>();
  EXPECT_EQ(panel->anchorMin, (Vec2{0, 0}));
  EXPECT_EQ(panel->anchorMax, (Vec2{1, 1}));
  Press("Interstitial/Close");
  // The panel goes as soon as the button is pressed, while OnAdClosed is checked only after the
  // next frame.
  EXPECT_FALSE(Showing("Interstitial"));
  Frames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ad->IsLoaded()) << "an interstitial shows once";
}

TEST_F(DesktopAdvertisingTest, TheVideoCountsDownInScaledTimeToItsRewardOnceThenCloses) {
  RewardedVideo& video = ads_->Rewarded();
  std::vector<std::string> events;
  video.OnAdRewarded.AddListener([&](const AdReward&) { events.push_back("reward"); });
  video.OnAdClosed.AddListener([&] { events.push_back("closed"); });
  video.LoadAd({}, "v");
  Seconds(1.2);
  video.Show();
  ASSERT_TRUE(Showing("Rewarded"));
  EXPECT_EQ(TextOf("Rewarded/Badge/Caption"), "TEST VIDEO");
  Seconds(1);
  // One of the video's 3 seconds has passed.
  EXPECT_EQ(TextOf("Rewarded/Countdown"), "Reward in 2 s");
  // Ten seconds of frames at scale 0 would be far more than the video needs if it counted unscaled
  // time.
  engine().clock().SetTimeScale(0);
  Seconds(10);
  EXPECT_TRUE(events.empty()) << "the countdown stops with the scaled clock";
  engine().clock().SetTimeScale(1);
  // Together with the first second this makes 3.2 s of scaled time, just past the end of the 3 s
  // video.
  Seconds(2.2);
  EXPECT_EQ(events, (std::vector<std::string>{"reward"}));
  EXPECT_EQ(TextOf("Rewarded/Countdown"), "Reward earned!");
  EXPECT_EQ(Part("Rewarded/ProgressTrack/Progress")->GetComponent<Image>()->fillAmount(), 1.f);
  // A finished video neither rewards again nor closes by itself; it stays until its button is
  // pressed.
  Seconds(3);
  EXPECT_EQ(events.size(), 1u) << "one reward a showing";
  Press("Rewarded/Close");
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"reward", "closed"}));
  EXPECT_FALSE(Showing("Rewarded"));
}

TEST_F(DesktopAdvertisingTest, SkippingTheVideoBeforeItsEndClosesItWithoutAReward) {
  RewardedVideo& video = ads_->Rewarded();
  int rewards = 0, closes = 0;
  video.OnAdRewarded.AddListener([&](const AdReward&) { ++rewards; });
  video.OnAdClosed.AddListener([&] { ++closes; });
  video.LoadAd({}, "v");
  Seconds(1.2);
  video.Show();
  Seconds(1);
  EXPECT_EQ(TextOf("Rewarded/Close/Caption"), "Skip");
  Press("Rewarded/Close");
  // Longer than the whole video, so a countdown still running behind the closed panel would show
  // up as a reward.
  Seconds(5);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
}

TEST_F(DesktopAdvertisingTest, TheBackKeyClosesTheFullScreenAdvertInFrontAndSkipsTheVideoWithoutAReward) {
  // The return value says whether an advert took the key.
  EXPECT_FALSE(ads_->BackPressed()) << "nothing in front: the app handles the key";
  auto banner = ads_->CreateBanner("b", AdPosition::Bottom);
  banner->LoadAd({});
  auto ad = ads_->CreateInterstitial("i");
  int closed = 0;
  ad->OnAdClosed.AddListener([&] { ++closed; });
  ad->LoadAd({});
  RewardedVideo& video = ads_->Rewarded();
  int rewards = 0, videoCloses = 0;
  video.OnAdRewarded.AddListener([&](const AdReward&) { ++rewards; });
  video.OnAdClosed.AddListener([&] { ++videoCloses; });
  video.LoadAd({}, "v");
  // One wait serves the banner, the interstitial and the video, because their load delays run side
  // by side.
  Seconds(1.2);
  EXPECT_FALSE(ads_->BackPressed()) << "a banner does not take the key";

  ad->Show();
  EXPECT_TRUE(ads_->BackPressed());
  EXPECT_FALSE(Showing("Interstitial"));
  // The key closes only the full-screen advert; the banner stays up and, as the last call in this
  // part shows, still does not take the key.
  EXPECT_TRUE(Showing("Banner"));
  Frames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ads_->BackPressed());

  video.Show();
  Seconds(1);
  EXPECT_TRUE(ads_->BackPressed()) << "before the reward the key skips";
  EXPECT_FALSE(Showing("Rewarded"));
  Seconds(5);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(videoCloses, 1);

  // The skipped showing used up the load, so the video has to be loaded again.
  video.LoadAd({}, "v");
  Seconds(1.2);
  video.Show();
  Seconds(3.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(ads_->BackPressed()) << "after the reward the key closes";
  Frames(1);
  EXPECT_EQ(rewards, 1);
  // One close from the skip and one from this showing; closing after the reward does not give a
  // second one.
  EXPECT_EQ(videoCloses, 2);
  EXPECT_FALSE(Showing("Rewarded"));
}

TEST_F(DesktopAdvertisingTest, TheCloseControlsAreLargeCrossesAtLeastTheSizeOfTheAppsCloseButtons) {
  auto ad = ads_->CreateInterstitial("i");
  ad->LoadAd({});
  Seconds(1.2);
  ad->Show();
  for (const char* path : {"Interstitial/Close", "Rewarded/Close"}) {
    SCOPED_TRACE(path);
    SceneObject* close = Part(path);
    ASSERT_NE(close, nullptr);
    // Only the interstitial was shown, so the video's panel is switched on by hand before it is
    // measured.
    close->parent()->SetActive(true);  // the video's panel is laid out too
    const RectTransform* rect = close->GetComponent<RectTransform>();
    EXPECT_GE(std::min(rect->sizeDelta.x, rect->sizeDelta.y), 144) << "canvas units of the 1080x1920 reference";
    // The canvas is laid out for a width of 1080 and the screen is 540 wide, so 144 units come out
    // as 72 pixels.
    const Rect onScreen = rect->ScreenRect();
    EXPECT_GE(std::min(onScreen.width, onScreen.height), 72) << "pixels at 540x960";
    // An × of two crossing strokes, not a word.
    ASSERT_NE(close->Find("Stroke1"), nullptr);
    ASSERT_NE(close->Find("Stroke2"), nullptr);
    // Turned 45 degrees each way, the two strokes cross at a right angle.
    EXPECT_EQ(close->Find("Stroke1")->transform.localEulerAngles.z, 45);
    EXPECT_EQ(close->Find("Stroke2")->transform.localEulerAngles.z, -45);
  }
}

TEST_F(DesktopAdvertisingTest, HeldBackVideosFailFirstAndThenLoad) {
  // Set before the network is configured, so the scene's 1 s delay gives way to 0.5 s. The 0.7 s
  // waits below depend on that.
  ASSERT_TRUE(ads_->SetOverride("videofail=2,delay=0.5"));
  ads_->ConfigureTestNetwork({.loadDelay = 1, .result = TestAdResult::Fill, .videoSeconds = 3});
  RewardedVideo& video = ads_->Rewarded();
  int failed = 0, loaded = 0;
  video.OnAdFailedToLoad.AddListener([&](const std::string&) { ++failed; });
  video.OnAdLoaded.AddListener([&] { ++loaded; });
  // The first two loads use up the held-back count and fail; the third is filled.
  for (int i = 0; i < 3; ++i) {
    video.LoadAd({}, "v");
    Seconds(0.7);
  }
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(loaded, 1);
  // Its very first load succeeds, which shows that the count does not apply to other formats.
  auto ad = ads_->CreateInterstitial("i");
  ad->LoadAd({});
  Seconds(0.7);
  EXPECT_TRUE(ad->IsLoaded()) << "only the video is held back";
}

}  // namespace
