// The advert manager with the scripted advertising service: start-up, the
// banner and its layout, retries, the offline tear-down and the return of
// the network, the interstitial, the rewarded unlock, the watch button and
// the consent answer.
#include "monetisation/ad_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ad_fixture.h"
#include "catalogue/get_banner_size.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace {

using ad_test::AdTest;
using ad_test::Format;

// The two requests the stored answer can lead to: 1 adds the "npa" extra, 0 leaves the extras
// empty.
const platform::AdRequest kNonPersonalised{.extras = {{"npa", "1"}}};
const platform::AdRequest kPersonalised{};

class AdManagerTest : public AdTest {
 protected:
  // The panel's anchors lie on the canvas corners, so this is the height in canvas units left free
  // under the catalogue: 16 with a banner's room, 0 without.
  float CatalogueBottom() { return Find("Canvas/GroupImagePanel").GetComponent<platform::RectTransform>()->offsetMin().y; }
  // Seconds until the next load of `format` is asked for (0 when none within `limit`).
  double SecondsUntilLoad(Format format, double limit = 200) {
    // Drops loads asked for earlier, so that only a new one ends the wait. Loads of other formats
    // seen during the wait are used up as well.
    NewLoads();
    // The small addition keeps rounding from cutting off the last frame at the limit.
    for (int frame = 1; frame * ad_test::kFrame <= limit + 1e-9; ++frame) {
      Frames(1);
      const std::vector<Format> loads = NewLoads();
      if (std::count(loads.begin(), loads.end(), format) > 0) return frame * ad_test::kFrame;
    }
    // Zero is also outside the tolerance of the shortest expected wait, so a retry that never
    // comes fails the caller's check.
    return 0;
  }
};

TEST_F(AdManagerTest, StartsTheServiceGreysTheButtonAndAsksForBannerInterstitialAndVideo) {
  Start();
  EXPECT_TRUE(network().initialised());
  EXPECT_EQ(NewLoads(), (std::vector<Format>{Format::Banner, Format::Interstitial, Format::Rewarded}));
  EXPECT_EQ(network().loads()[0].unitId, "unit-banner");
  EXPECT_EQ(network().loads()[1].unitId, "unit-interstitial");
  EXPECT_EQ(network().loads()[2].unitId, "unit-video");
  // No banner has been filled yet: the height comes from the banner's creation, not from its load.
  EXPECT_FLOAT_EQ(tintora::GetBannerSize::adHeight, 16);
  EXPECT_FALSE(WatchUsable());
  EXPECT_EQ(WatchEffect(), 1.f);
}

TEST_F(AdManagerTest, ALoadedBannerGetsItsRoomAndTheHouseBannerGoes) {
  Start();
  Fail(Format::Banner);
  EXPECT_TRUE(Shown("Canvas/AdBanner"));
  // The failed load is finished, so the test must wait for the retry before there is a load to
  // fill.
  ASSERT_GT(SecondsUntilLoad(Format::Banner), 0);
  Fill(Format::Banner);
  EXPECT_FALSE(Shown("Canvas/AdBanner"));
  // 16 pixels on a 64-pixel screen whose canvas is 64 units high.
  EXPECT_FLOAT_EQ(CatalogueBottom(), 16);
}

TEST_F(AdManagerTest, StartingOfflineShowsTheHouseBannerWithoutRoomAndRetriesAtGrowingWaits) {
  SetOnline(false);
  Start();
  Fail(Format::Banner);
  EXPECT_TRUE(Shown("Canvas/AdBanner"));
  EXPECT_FLOAT_EQ(CatalogueBottom(), 0);
  // The wait doubles from 1 to 32 seconds and then stays at 60, where doubling would give 64. The
  // tolerance allows for waits measured in whole frames.
  for (double wait : {1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 60.0, 60.0}) {
    EXPECT_NEAR(SecondsUntilLoad(Format::Banner), wait, 0.101) << "the wait before asking again";
    Fail(Format::Banner);
  }
  EXPECT_TRUE(Shown("Canvas/AdBanner"));
}

TEST_F(AdManagerTest, FailedInterstitialsAreAskedForAgainAtGrowingWaitsUntilOneLoads) {
  Start();
  for (double wait : {1.0, 2.0, 4.0}) {
    Fail(Format::Interstitial);
    EXPECT_NEAR(SecondsUntilLoad(Format::Interstitial), wait, 0.101);
  }
  Fill(Format::Interstitial);
  ads().ShowInterstitial();
  EXPECT_EQ(network().shown(), (std::vector<Format>{Format::Interstitial}));
  ASSERT_TRUE(network().CloseAd(Format::Interstitial));
  Frames(1);
  // This fails the load that the close asked for. After three failures the next wait would have
  // been 8 seconds, so 1 shows that the successful load reset the sequence.
  Fail(Format::Interstitial);
  EXPECT_NEAR(SecondsUntilLoad(Format::Interstitial), 1.0, 0.101) << "a success starts the waits again";
}

TEST_F(AdManagerTest, TheInterstitialShowsOnlyWhenLoadedAndEachCloseAsksForOneMore) {
  Start();
  NewLoads();
  // Goes through the scene's binding to AdManager.ShowInterstitial, so the wiring from GameManager
  // is tested along with the method.
  game().RequestInterstitial.Invoke();
  EXPECT_EQ(NewLoads(), (std::vector<Format>{Format::Interstitial})) << "not loaded yet: asked for again";
  EXPECT_TRUE(network().shown().empty());
  Fill(Format::Interstitial);
  game().RequestInterstitial.Invoke();
  EXPECT_EQ(network().shown(), (std::vector<Format>{Format::Interstitial}));
  ASSERT_TRUE(network().CloseAd(Format::Interstitial));
  Frames(1);
  EXPECT_EQ(NewLoads(), (std::vector<Format>{Format::Interstitial}));
  // A few more frames show that the close asked for one load and not for one per frame.
  Frames(5);
  EXPECT_TRUE(NewLoads().empty());

  SetOnline(false);
  Fill(Format::Interstitial);
  ads().ShowInterstitial();
  EXPECT_EQ(network().shown().size(), 1u) << "offline nothing shows";
  ads().ShowInterstitials();
  EXPECT_EQ(ads().interstitial, nullptr) << "the variant destroys it offline";
  EXPECT_TRUE(NewLoads().empty());
}

// A check while offline destroys the units and sets Connexion_Return. The first check on line sees
// that flag, rebuilds everything and clears it, so later checks ask for nothing.
TEST_F(AdManagerTest, OfflineCheckTearsDownAndTheCheckAfterTheNetworkIsBackAsksForAllThreeOnceInOrder) {
  Start();
  Fill(Format::Banner);
  Fail(Format::Interstitial);  // a retry is waiting
  SetOnline(false);
  game().VerifyAdverts.Invoke();
  EXPECT_TRUE(network().Units(Format::Banner).empty());
  EXPECT_TRUE(network().Units(Format::Interstitial).empty());
  EXPECT_EQ(ads().bannerView, nullptr);
  EXPECT_TRUE(Shown("Canvas/AdBanner"));
  EXPECT_FLOAT_EQ(CatalogueBottom(), 0);
  EXPECT_TRUE(ads().Connexion_Return);
  // A second check while still offline must not ask for anything or disturb the torn-down state.
  ads().VerifyAd();
  NewLoads();
  // Twice the longest retry wait of 60 seconds, so the interstitial retry left pending above would
  // have shown itself if the tear-down had not cancelled it.
  Wait(120);
  EXPECT_TRUE(NewLoads().empty()) << "nothing is asked for while torn down";

  SetOnline(true);
  ads().VerifyAd();
  // The order differs from start-up, where the banner comes first.
  EXPECT_EQ(NewLoads(), (std::vector<Format>{Format::Interstitial, Format::Banner, Format::Rewarded}));
  EXPECT_FALSE(ads().Connexion_Return);
  ads().VerifyAd();
  EXPECT_TRUE(NewLoads().empty());
}

TEST_F(AdManagerTest, TwoRewardedVideosEachUnlockTheirPictureOnceAndEachCloseAsksForOneVideo) {
  Start();
  Fill(Format::Rewarded);
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    game().Select(id, nullptr);
    game().Show_VideoAdPanel();
    // Hidden by hand, so that finding it shown later proves that the reward opened it. In the
    // second round it would otherwise still be open from the first.
    Find("Canvas/PaintPanel").SetActive(false);
    Click("Canvas/VideoAdsPanel/Watch");
    EXPECT_FALSE(Shown("Canvas/VideoAdsPanel"));
    EXPECT_EQ(network().shown().back(), Format::Rewarded);
    ASSERT_TRUE(network().GiveReward());
    Frames(1);
    EXPECT_EQ(std::count(game().LockedImageId.begin(), game().LockedImageId.end(), id), 0);
    EXPECT_TRUE(Shown("Canvas/PaintPanel")) << "the unlocked picture opens";
    // A second listener would give the reward twice, so the count must stay at one although a new
    // video is loaded after each close.
    EXPECT_EQ(network().Rewarded().OnAdRewarded.listenerCount(), 1u) << "subscribed once";
    NewLoads();
    ASSERT_TRUE(network().CloseAd(Format::Rewarded));
    Frames(1);
    EXPECT_EQ(NewLoads(), (std::vector<Format>{Format::Rewarded}));
    // Readies the video for the next round, as the fill before the loop did for the first.
    Fill(Format::Rewarded);
  }
  EXPECT_TRUE(game().LockedImageId.empty());
  EXPECT_EQ(store().FindString("LockedImage"), "");
}

TEST_F(AdManagerTest, WatchingWithNothingLoadedOnLineAsksForAVideoAndClosesTheOffer) {
  Start();
  NewLoads();
  game().Show_VideoAdPanel();
  ads().WatchAd();
  // The start-up load is still unanswered, yet watching asks for another one.
  EXPECT_EQ(NewLoads(), (std::vector<Format>{Format::Rewarded}));
  EXPECT_FALSE(Shown("Canvas/VideoAdsPanel"));
  EXPECT_TRUE(network().shown().empty());
}

// A video is loaded here, so being offline is the only thing that stops it. The offer stays open,
// unlike the on-line case with nothing loaded.
TEST_F(AdManagerTest, WatchingOfflineDoesNothing) {
  Start();
  Fill(Format::Rewarded);
  SetOnline(false);
  game().Show_VideoAdPanel();
  NewLoads();
  ads().WatchAd();
  EXPECT_TRUE(Shown("Canvas/VideoAdsPanel"));
  EXPECT_TRUE(network().shown().empty());
  EXPECT_TRUE(NewLoads().empty());
}

// The button is usable exactly while a video is ready: effect 0 then, and 1 (grey) while one is
// loading or has failed.
TEST_F(AdManagerTest, TheWatchButtonFollowsTheVideoThroughLoadedShownClosedAndFailed) {
  Start();
  EXPECT_FALSE(WatchUsable());
  EXPECT_EQ(WatchEffect(), 1.f);
  Fill(Format::Rewarded);
  EXPECT_TRUE(WatchUsable());
  EXPECT_EQ(WatchEffect(), 0.f);
  EXPECT_TRUE(ads().CheckRewardBasedVideo());
  ads().WatchAd();
  ASSERT_TRUE(network().CloseAd(Format::Rewarded));
  Frames(1);
  EXPECT_FALSE(WatchUsable()) << "the next video is loading";
  EXPECT_FALSE(ads().CheckRewardBasedVideo());
  Fail(Format::Rewarded);
  EXPECT_FALSE(WatchUsable());
  EXPECT_EQ(WatchEffect(), 1.f);
}

TEST_F(AdManagerTest, AFailedVideoIsAskedForAgainAtGrowingWaitsAndTheOfferSaysSoUntilOneIsReady) {
  const std::string ready = "Watch a short video to colour it!";
  const std::string none = "No video right now. Try again in a moment.";
  Start();
  EXPECT_EQ(VideoOfferText(), none) << "no video is ready while the first one loads";
  for (double wait : {1.0, 2.0, 4.0, 8.0}) {
    Fail(Format::Rewarded);
    EXPECT_EQ(VideoOfferText(), none);
    EXPECT_FALSE(WatchUsable());
    EXPECT_EQ(WatchEffect(), 1.f);
    EXPECT_NEAR(SecondsUntilLoad(Format::Rewarded), wait, 0.101) << "the wait before asking again";
  }
  Fill(Format::Rewarded);
  EXPECT_EQ(VideoOfferText(), ready);
  EXPECT_TRUE(WatchUsable()) << "Watch turns green";
  EXPECT_EQ(WatchEffect(), 0.f);
  NewLoads();
  // Four failures came before the fill, so a retry still running would be due after 16 seconds,
  // well within this wait.
  Wait(30);
  EXPECT_TRUE(NewLoads().empty()) << "a ready video is not asked for again";

  ads().WatchAd();
  ASSERT_TRUE(network().CloseAd(Format::Rewarded));
  Frames(1);
  Fail(Format::Rewarded);
  // One second and not 16, although four failures came before the successful load.
  EXPECT_NEAR(SecondsUntilLoad(Format::Rewarded), 1.0, 0.101) << "a success starts the waits again";
}

TEST_F(AdManagerTest, AtMostOneFullScreenAdvertComesInTwoMinutesCountedFromTheLastClose) {
  Start();
  Fill(Format::Interstitial);
  ads().ShowInterstitial();
  ASSERT_EQ(network().shown().size(), 1u);
  // The advert stays open for three minutes: the gap runs from its close.
  Wait(180);
  ASSERT_TRUE(network().CloseAd(Format::Interstitial));
  Frames(1);
  Fill(Format::Interstitial);
  ads().ShowInterstitial();
  Wait(60);
  game().RequestInterstitial.Invoke();
  // With the 60 seconds before it this makes about 118.9 seconds since the close, just inside the
  // gap. The later 1.2 seconds bring it to about 120.1, just past it.
  Wait(58.9);
  ads().ShowInterstitials();
  EXPECT_EQ(network().shown().size(), 1u) << "a second one within 120 s of the close does not show";
  EXPECT_TRUE(ads().interstitial->IsLoaded()) << "it stays loaded for later";
  EXPECT_TRUE(ads().FullScreenCapped());
  Wait(1.2);
  EXPECT_FALSE(ads().FullScreenCapped());
  ads().ShowInterstitial();
  EXPECT_EQ(network().shown().size(), 2u) << "one after 120 s does";
}

TEST_F(AdManagerTest, TheVideoIsNeverHeldBackButItsCloseStartsTheGapBeforeTheNextInterstitial) {
  Start();
  Fill(Format::Interstitial);
  Fill(Format::Rewarded);
  ads().ShowInterstitial();
  ASSERT_TRUE(network().CloseAd(Format::Interstitial));
  Frames(1);
  Fill(Format::Interstitial);
  // Within the gap that the interstitial's close has just started, which holds back interstitials
  // but not the video.
  ads().WatchAd();
  EXPECT_EQ(network().shown(), (std::vector<Format>{Format::Interstitial, Format::Rewarded}))
      << "the video the user asked for comes at once";
  Wait(100);
  ASSERT_TRUE(network().CloseAd(Format::Rewarded));
  Frames(1);
  Wait(100);
  ads().ShowInterstitial();
  EXPECT_EQ(network().shown().size(), 2u) << "200 s after the interstitial, but 100 s after the video";
  // Brings the time since the video's close from about 100 to 120.2 seconds, just past the gap.
  Wait(20.2);
  ads().ShowInterstitial();
  EXPECT_EQ(network().shown().back(), Format::Interstitial);
  EXPECT_EQ(network().shown().size(), 3u);
}

TEST_F(AdManagerTest, AFirstRunStoresNonPersonalisedAndItsRequestsCarryNpa) {
  Start();
  EXPECT_EQ(store().FindInt("PersonalizeAds"), 1);
  // Checked before the loop, which would pass without testing anything if no load had been made.
  ASSERT_EQ(network().loads().size(), 3u);
  for (const auto& load : network().loads()) EXPECT_EQ(load.request, kNonPersonalised);
}

TEST_F(AdManagerTest, AStoredAnswerIsKeptAtStart) {
  // Start writes the answer and loads the scene afresh in each round. The double keeps its log
  // across rounds, so LastRequest, which searches from the end, finds the round's own loads.
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    Start(stored);
    EXPECT_EQ(store().FindInt("PersonalizeAds"), stored);
    EXPECT_EQ(LastRequest(Format::Banner), stored ? kNonPersonalised : kPersonalised);
    EXPECT_EQ(LastRequest(Format::Rewarded), stored ? kNonPersonalised : kPersonalised);
  }
}

TEST_F(AdManagerTest, TheConsentAnswerAppliesAtOnceAndSurvivesRestarts) {
  Start();
  // The question must be open first, or the check that Yes closes it would prove nothing.
  game().Show_GDPR();
  NewLoads();
  Click("Canvas/GDPRPanel/Yes");
  EXPECT_FALSE(Shown("Canvas/GDPRPanel"));
  EXPECT_EQ(store().FindInt("PersonalizeAds"), 0);
  // The answer replaces loads already under way, so that no format keeps a request built from the
  // old answer.
  EXPECT_EQ(NewLoads(), (std::vector<Format>{Format::Banner, Format::Interstitial, Format::Rewarded}));
  for (Format f : {Format::Banner, Format::Interstitial, Format::Rewarded}) EXPECT_EQ(LastRequest(f), kPersonalised);

  Restart();
  EXPECT_EQ(store().FindInt("PersonalizeAds"), 0);
  // Restart made a new double with an empty log, so these requests can only come from the new run.
  for (Format f : {Format::Banner, Format::Interstitial, Format::Rewarded}) EXPECT_EQ(LastRequest(f), kPersonalised);

  Click("Canvas/GDPRPanel/No");
  EXPECT_EQ(store().FindInt("PersonalizeAds"), 1);
  EXPECT_EQ(LastRequest(Format::Banner), kNonPersonalised);
  Restart();
  EXPECT_EQ(store().FindInt("PersonalizeAds"), 1);
  EXPECT_EQ(LastRequest(Format::Interstitial), kNonPersonalised);
  EXPECT_EQ(network().Rewarded().OnAdRewarded.listenerCount(), 1u);
}

// SetUp has filled the slot, so it is emptied here, before Start, when the manager would look for
// the answer.
TEST_F(AdManagerTest, WithoutAStoredAnswerNothingIsLoaded) {
  // A store that cannot keep the first answer: the requests are not built.
  platform::Service<platform::PreferenceStore>::Set(nullptr);
  Start();
  EXPECT_TRUE(network().loads().empty());
  EXPECT_NE(ads().bannerView, nullptr) << "the banner exists, so the layout knows its height";
}

TEST_F(AdManagerTest, ThePrivacyLinkOpensTheConfiguredPage) {
  Start();
  // This scene gives the GameManager no grown-up gate, so the page opens at once.
  ads().Go_PrivacyUrl();
  EXPECT_EQ(urls().opened, (std::vector<std::string>{"https://example.org/privacy"}));
}

}  // namespace
