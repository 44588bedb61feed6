// The main flow on the small flow scene: start-up, lock state and grid,
// thumbnail taps, the unlock, screen changes behind the fade, the back key,
// the settings drawer and the small panels.
#include "catalogue/game_manager.h"

#include <gtest/gtest.h>

#include "catalogue/back_button.h"
#include "catalogue/disable_panel.h"
#include "catalogue/get_banner_size.h"
#include "catalogue/grown_up_gate.h"
#include "catalogue/set_image.h"
#include "flow_fixture.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/toast_view.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "sound/sound_manager.h"

namespace {

using flow_test::FlowTest;
using flow_test::kFadeFrames;
using tintora::GameManager;
using tintora::SetImage;

// The item's ID is appended to this path, giving Item0 to Item4 in the flow scene. The first-run
// test checks that the number in the name and SetImage::ID agree.
constexpr const char* kItems = "Canvas/GroupImagePanel/Scroll/Viewport/Content/Item";

// Each helper looks its item up again by path, so Load must have run first: the items exist only
// once the scene has built its grid.
class GameManagerTest : public FlowTest {
 protected:
  SetImage& Item(int id) { return *Find(kItems + std::to_string(id)).GetComponent<SetImage>(); }
  bool LockShown(int id) { return Item(id).LockedIcon->activeSelf(); }
  bool LinkShown(int id) { return Item(id).AdIcon->activeSelf(); }
  // The click handler is called directly, with no event queued through the engine's input. A tap
  // therefore works while the catalogue panel is still hidden, and several tests below rely on
  // that.
  void Tap(SetImage& item) {
    platform::PointerEventData data;
    item.OnPointerClick(data);
  }
  // Turns the sound effects on, as the menu's reveal does.
  void SoundOn() { tintora::SoundManager::instance->Setup(); }
};

TEST_F(GameManagerTest, SaysStarWhenCreated) {
  // The capture has to be in place before Load, because the line is logged while the scene starts.
  platform::log::Capture cap;
  Load();
  EXPECT_TRUE(cap.HasLine("Star"));
}

TEST_F(GameManagerTest, FirstRunStoresTheConfiguredLocksAndBuildsTheGridOnce) {
  Load();
  // Load got no stored entry, so this is a first run: the configured locks become the list and are
  // written to the store at once.
  EXPECT_EQ(store().FindString("LockedImage"), "1;3;4");
  EXPECT_EQ(game().LockedImageId, (std::vector<int>{1, 3, 4}));
  // Item 3 carries both badges. What a tap on such an item does is settled by the LockedLink case
  // further down.
  const std::vector<std::pair<bool, bool>> badges{{false, false}, {true, false}, {false, true}, {true, true},
                                                  {true, false}};  // lock, link
  for (int id = 0; id < 5; ++id) {
    EXPECT_EQ(LockShown(id), badges[id].first) << "item " << id;
    EXPECT_EQ(LinkShown(id), badges[id].second) << "item " << id;
    EXPECT_EQ(Item(id).ID, id);
  }
  EXPECT_EQ(Item(2).URL, "https://example.org/two");
  // Five items fill two rows, 2 * 320 = 640. The insets add up to 20 and cancel the one spacing
  // taken off, so the result is 640 again.
  platform::SceneObject& content = Find("Canvas/GroupImagePanel/Scroll/Viewport/Content");
  // Two rows of 300 + 20, with the insets, less one spacing.
  EXPECT_FLOAT_EQ(content.GetComponent<platform::RectTransform>()->sizeDelta.y, 640);
  // A second build of the grid would show here as extra children.
  EXPECT_EQ(content.childCount(), 5u);
}

TEST_F(GameManagerTest, AStoredEmptyListLeavesEveryPictureUnlocked) {
  Load({{"LockedImage", ""}});
  for (int id = 0; id < 5; ++id) EXPECT_FALSE(LockShown(id)) << "item " << id;
  EXPECT_TRUE(LinkShown(2)) << "the link state comes from the records at every start";
  // The key is present but empty, which differs from a missing key: the configured locks must not
  // be written over it, or pictures already unlocked would lock again.
  EXPECT_EQ(store().FindString("LockedImage"), "");
}

TEST_F(GameManagerTest, ADamagedStoredListKeepsItsGoodPieces) {
  Load({{"LockedImage", "0;#;4"}});
  EXPECT_EQ(game().LockedImageId, (std::vector<int>{0, 4}));
  EXPECT_TRUE(LockShown(0));
  // Item 1 is locked in the configuration. It starts open here because a stored list replaces the
  // configured one, even when part of that list is unreadable.
  EXPECT_FALSE(LockShown(1));
  EXPECT_TRUE(LockShown(4));
}

struct TapCase {
  const char* name;
  int id;
  const char* sound;
  int selected;          // the selection after the tap
  // Needed beside the ID, since 0 is both the starting value and the ID of the first picture. The
  // test reads this one from SelectedImage(), which is null until a tap selects something.
  bool selects;          // the tap sets the selection (else it stays as at the start)
  bool videoOffer;       // the video offer shows
  bool opens;            // the picture opens on the paint panel
  // Also decides whether the gate is expected: a case with an address must show it, a case without
  // one must not.
  const char* address;   // the address opened, or ""
};

class ThumbnailTap : public GameManagerTest, public testing::WithParamInterface<TapCase> {};

TEST_P(ThumbnailTap, LockedOrdinaryAndLinkItemsEachDoTheirOneThing) {
  const TapCase& c = GetParam();
  Load();
  SoundOn();
  // The panel is shown first so that the last check means something: it must still be visible in
  // the cases where no picture opens.
  Find("Canvas/GroupImagePanel").SetActive(true);
  Tap(Item(c.id));
  EXPECT_EQ(Playing(), std::vector<std::string>{c.sound});
  // A link asks a grown-up first; nothing else does.
  EXPECT_EQ(Gate().showing(), c.address[0] != 0);
  // Until the gate is passed the address has not been asked for, so this comes before the check of
  // the opened addresses.
  if (Gate().showing()) PassGate();
  EXPECT_EQ(game().SelectedImageID(), c.selected);
  EXPECT_EQ(game().SelectedImage() != nullptr, c.selects);
  EXPECT_EQ(Shown("Canvas/VideoAdsPanel"), c.videoOffer);
  EXPECT_EQ(urls().opened, c.address[0] ? std::vector<std::string>{c.address} : std::vector<std::string>{});
  // The fade runs in the cases that open nothing as well, so a screen change started by mistake
  // has time to appear.
  Frames(kFadeFrames);
  EXPECT_EQ(Shown("Canvas/PaintPanel"), c.opens);
  EXPECT_EQ(Shown("Canvas/GroupImagePanel"), !c.opens);
}

// LockedLink shows the order of the two badges: the lock wins, so the tap selects the item and
// brings the video offer, with no gate and no address. Link leaves the selection alone, hence
// selected 0 with selects false.
INSTANTIATE_TEST_SUITE_P(
    Items, ThumbnailTap,
    testing::Values(TapCase{"Ordinary", 0, "click_3", 0, true, false, true, ""},
                    TapCase{"Locked", 1, "click", 1, true, true, false, ""},
                    TapCase{"Link", 2, "click", 0, false, false, false, "https://example.org/two"},
                    TapCase{"LockedLink", 3, "click", 3, true, true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, OpeningAPictureAsksForAnInterstitialAtTheCoveredMoment) {
  Load();
  auto asked = Counter(game().RequestInterstitial);
  Find("Canvas/GroupImagePanel").SetActive(true);
  Tap(Item(0));
  // Frames here are 0.1 s each. At 0.9 s the overlay is not yet opaque, and by 1.2 s the covered
  // moment has passed, so the request must fall between the two.
  Frames(9);
  EXPECT_EQ(*asked, 0) << "not before the screen is covered";
  Frames(3);
  EXPECT_EQ(*asked, 1);
}

TEST_F(GameManagerTest, UnlockingStoresTheListShakesTheItemAndOpensThePictureWithoutAnAdvert) {
  Load();
  auto asked = Counter(game().RequestInterstitial);
  Find("Canvas/GroupImagePanel").SetActive(true);
  // The tap makes item 4 the selection, and UnlockImage takes no ID but works on that selection.
  Tap(Item(4));
  platform::SceneObject& item = Item(4).object();
  game().UnlockImage();
  EXPECT_EQ(store().FindString("LockedImage"), "1;3");
  EXPECT_FALSE(LockShown(4));
  EXPECT_FALSE(Item(4).Locked);
  Frames(1);  // 0.1 s: the shake waits 0.2 s
  EXPECT_EQ(item.transform.localScale, (platform::Vec3{1, 1, 1}));
  Frames(2);
  EXPECT_NE(item.transform.localScale, (platform::Vec3{1, 1, 1})) << "shaking from 0.2 s";
  // Runs past the end of both the shake and the fade, so the checks below see the final state. The
  // scale is compared exactly, so a shake that stopped slightly off 1 would fail.
  Frames(kFadeFrames);
  EXPECT_EQ(item.transform.localScale, (platform::Vec3{1, 1, 1})) << "exactly 1 when the shake ends";
  EXPECT_TRUE(Shown("Canvas/PaintPanel"));
  EXPECT_FALSE(Shown("Canvas/GroupImagePanel"));
  // Opening an unlocked picture by a tap asks for an interstitial, as the test above shows. The
  // path through UnlockImage must not.
  EXPECT_EQ(*asked, 0);
}

TEST_F(GameManagerTest, UnlockingTheLastLockedPictureStoresTheEmptyString) {
  Load({{"LockedImage", "1"}});
  Tap(Item(1));
  game().UnlockImage();
  // The key has to stay in the store as an empty string. Were it removed, the next start would
  // count as a first run and bring the configured locks back.
  EXPECT_EQ(store().FindString("LockedImage"), "");
}

TEST_F(GameManagerTest, UnlockingAPictureListedTwiceUnlocksItForGood) {
  Load({{"LockedImage", "4;4;10"}});
  EXPECT_TRUE(LockShown(4));
  Tap(Item(4));
  game().UnlockImage();
  // Both copies of 4 go in one unlock, because a single one left over would lock the picture again
  // at the next start. The 10 has no item in this catalogue of five and is still kept.
  EXPECT_EQ(store().FindString("LockedImage"), "10");
  EXPECT_EQ(game().LockedImageId, std::vector<int>{10});
}

TEST_F(GameManagerTest, UnlockingAPictureNotInTheListRewritesItUnchanged) {
  Load({{"LockedImage", "3;9"}});
  // Selects ID 0 without an item, so UnlockImage also has to work when there is no thumbnail to
  // update or shake.
  game().Select(0, nullptr);
  game().UnlockImage();
  EXPECT_EQ(store().FindString("LockedImage"), "3;9") << "IDs past the catalogue are carried along";
}

// [SECTION] screen changes, the fade and the back key

TEST_F(GameManagerTest, TheMenuAppearsWhenTheIntroEnds) {
  Load();
  Frames(33);  // 3.4 s since the start
  EXPECT_FALSE(Shown("Canvas/MainPanel/Play"));
  // Brings the time to 3.6 s, so the menu has to appear between 3.4 s and 3.6 s after the start.
  Frames(2);
  EXPECT_TRUE(Shown("Canvas/MainPanel/Play"));
}

TEST_F(GameManagerTest, TheFadeChangesOnlyUnderFullCoverAndBlocksInputForTwoSeconds) {
  Load();
  platform::Image& overlay = *Find("Canvas/Fade").GetComponent<platform::Image>();
  // Alpha never takes the value -1, so it marks that the first action has not run yet.
  float alphaAtChange = -1;
  bool ended = false;
  // The first action runs when the overlay is opaque, the second once it has cleared. Input is
  // blocked within the call itself, before any frame passes, so a second tap cannot slip in.
  tintora::DisablePanel::instance->Test([&] { alphaAtChange = overlay.color.a; }, [&] { ended = true; }, 0);
  EXPECT_TRUE(overlay.raycastTarget);
  Frames(10);
  EXPECT_EQ(alphaAtChange, -1) << "nothing changes before the screen is covered";
  Frames(2);
  EXPECT_EQ(alphaAtChange, 1.f);
  EXPECT_TRUE(overlay.raycastTarget);
  // 20 frames, or 2.0 s, since the call: the overlay has almost cleared but still takes the input.
  // The next 3 frames carry the fade past its end.
  Frames(8);
  EXPECT_TRUE(overlay.raycastTarget) << "input stays blocked until the overlay is clear";
  EXPECT_FALSE(ended);
  Frames(3);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(overlay.raycastTarget);
  EXPECT_EQ(overlay.color.a, 0.f);

  // No actions at all still blocks input for the whole fade.
  tintora::DisablePanel::instance->Test();
  Frames(19);
  EXPECT_TRUE(overlay.raycastTarget);
  Frames(5);
  EXPECT_FALSE(overlay.raycastTarget);
}

TEST_F(GameManagerTest, OverlappingFadesKeepInputBlockedUntilTheLastEnds) {
  Load();
  platform::Image& overlay = *Find("Canvas/Fade").GetComponent<platform::Image>();
  tintora::DisablePanel::instance->Test();
  // The second fade starts at 1.5 s. At 2.5 s the first is over and must not have released the
  // input, which the second holds until about 3.5 s. The last check is at 4.0 s.
  Frames(15);
  tintora::DisablePanel::instance->Test();
  Frames(10);  // the first has ended
  EXPECT_TRUE(overlay.raycastTarget);
  Frames(15);
  EXPECT_FALSE(overlay.raycastTarget);
}

TEST_F(GameManagerTest, TheBackKeyIsIgnoredDuringAFadeAndWorksAfterIt) {
  Load();
  game().StarButton();
  Frames(kFadeFrames);
  ASSERT_TRUE(Shown("Canvas/GroupImagePanel"));
  Tap(Item(0));  // fading to the paint screen
  // At 1.2 s the screens have already been swapped under the cover but the overlay is still
  // clearing, so the key arrives with the paint panel showing and the fade unfinished.
  Frames(12);
  ASSERT_TRUE(Shown("Canvas/PaintPanel"));
  BackKey();
  Frames(kFadeFrames);
  EXPECT_TRUE(Shown("Canvas/PaintPanel")) << "the back key during the fade does nothing";
  BackKey();
  Frames(kFadeFrames);
  EXPECT_TRUE(Shown("Canvas/GroupImagePanel"));
  EXPECT_FALSE(Shown("Canvas/PaintPanel"));
}

TEST_F(GameManagerTest, TheBackKeyPressesOnlyTheTopPanelsBackControlOnce) {
  Load();
  game().StarButton();
  Frames(kFadeFrames);
  Tap(Item(1));  // the video offer over the catalogue
  auto& catalogueBack = *Find("Canvas/GroupImagePanel/Back").GetComponent<tintora::BackButton>();
  EXPECT_FALSE(catalogueBack.enabled()) << "the offer's back button switched the one below off";
  // Installed before the key press, as the number of back buttons found is logged while the key is
  // handled.
  platform::log::Capture cap;
  BackKey();
  Frames(3);
  EXPECT_TRUE(cap.HasLine("2")) << "both back buttons are found";
  EXPECT_FALSE(Shown("Canvas/VideoAdsPanel"));
  // The offer closes within 3 frames, without a fade. A catalogue that had taken the same key
  // press would need a whole fade to leave, so that time is given before checking that it is still
  // there.
  Frames(kFadeFrames);
  EXPECT_TRUE(Shown("Canvas/GroupImagePanel")) << "one press closed the offer and nothing else";
  EXPECT_TRUE(catalogueBack.enabled()) << "closing the offer hands the back key back";
  BackKey();
  Frames(kFadeFrames + 2);
  EXPECT_TRUE(Shown("Canvas/MainPanel"));
  EXPECT_FALSE(Shown("Canvas/GroupImagePanel"));
}

TEST_F(GameManagerTest, LeavingThePaintScreenAsksForAnAdvertAtOnceAndChecksAdvertsAfterTheFade) {
  Load();
  Tap(Item(0));
  Frames(kFadeFrames);
  // The counters are attached only after the picture has opened, so the interstitial requested by
  // that opening is not counted.
  auto asked = Counter(game().RequestInterstitial);
  auto checked = Counter(game().VerifyAdverts);
  game().Back_To_GroupImage();
  EXPECT_EQ(*asked, 1);
  // At 1.2 s the catalogue and its background are back, yet the advert check is still to come. It
  // follows when the fade has ended, here within 2.2 s.
  Frames(12);
  EXPECT_EQ(*checked, 0);
  EXPECT_TRUE(Shown("Canvas/GroupImagePanel"));
  EXPECT_TRUE(Shown("Canvas/BG1"));
  EXPECT_TRUE(Shown("Canvas/PS"));
  Frames(10);
  EXPECT_EQ(*checked, 1);
}

// [SECTION] the settings drawer and the small panels

TEST_F(GameManagerTest, TheDrawerClosesTenSecondsAfterItsLastOpening) {
  Load();
  platform::Toggle& toggle = *Find("Canvas/Settings").GetComponent<platform::Toggle>();
  auto x = [&] { return Find("Canvas/SettingsPanel").GetComponent<platform::RectTransform>()->anchoredPosition.x; };
  toggle.SetIsOn(true);
  Frames(3);
  EXPECT_FLOAT_EQ(x(), game().SettingsOpenX);
  Frames(50);  // 5.3 s: open it again
  game().Show_Setting_Panel(true);
  // This is 14.8 s after the first opening. A close left over from that opening would have come at
  // 10 s, so the drawer being open shows that the second opening replaced it.
  Frames(95);  // 9.5 s after the second opening
  EXPECT_FLOAT_EQ(x(), game().SettingsOpenX);
  EXPECT_TRUE(toggle.isOn());
  Frames(8);
  EXPECT_FLOAT_EQ(x(), game().SettingsClosedX);
  EXPECT_FALSE(toggle.isOn()) << "the switch goes off with the drawer";
}

TEST_F(GameManagerTest, ClosingTheDrawerByItsSwitchCancelsTheAutomaticClose) {
  Load();
  platform::Toggle& toggle = *Find("Canvas/Settings").GetComponent<platform::Toggle>();
  toggle.SetIsOn(true);
  Frames(2);
  toggle.SetIsOn(false);
  // The pending close is found by its name. If it survived the switch going off, it could shut the
  // drawer too soon after a later opening.
  EXPECT_FALSE(game().IsInvoking("Delay_Setting_Panel"));
  toggle.SetIsOn(true);
  Frames(3);
  EXPECT_TRUE(game().IsInvoking("Delay_Setting_Panel"));
}

// A touch 9 s after the drawer opened: on the drawer, the drawer stays open
// past 10 s and closes 10 s after the touch; beside it, or on a panel shown
// over it, the touch changes nothing.
struct DrawerTouch {
  // Serves as the suffix of the test's name and as part of the failure message, so it has to be
  // letters and digits only.
  const char* where;
  bool inside;
  bool covered;
  friend std::ostream& operator<<(std::ostream& os, const DrawerTouch& t) { return os << t.where; }
};
class DrawerTouchTest : public GameManagerTest, public ::testing::WithParamInterface<DrawerTouch> {};

TEST_P(DrawerTouchTest, ATouchInsideTheDrawerStartsItsTenSecondsAgain) {
  Load();
  platform::Toggle& toggle = *Find("Canvas/Settings").GetComponent<platform::Toggle>();
  const auto& drawer = *Find("Canvas/SettingsPanel").GetComponent<platform::RectTransform>();
  auto open = [&] { return drawer.anchoredPosition.x == game().SettingsOpenX; };
  toggle.SetIsOn(true);
  Frames(90);  // 9 s
  ASSERT_TRUE(open());
  // Show_GDPR puts the gate up first, and the panel appears over the drawer only after the right
  // answer.
  if (GetParam().covered) {
    game().Show_GDPR();
    PassGate();
  }
  // Read after the drawer has come to rest, because the rectangle is in screen coordinates and
  // moves with it.
  const platform::Rect r = drawer.ScreenRect();
  // The part of the open drawer that is on the screen.
  const platform::Vec2 at = GetParam().inside ? platform::Vec2{r.xMax() - r.width / 4, r.y + r.height / 4}
                                              : platform::Vec2{r.xMax() + 300, r.y + r.height / 4};
  using K = platform::PointerEvent::Kind;
  // Press and release are queued for separate frames, like a real touch. They go through the
  // engine's input, unlike Tap, so a panel lying over the drawer can take them.
  engine().input().Queue(platform::PointerEvent{.kind = K::Down, .position = at});
  Frames(1);
  engine().input().Queue(platform::PointerEvent{.kind = K::Up, .position = at});
  Frames(14);  // 10.5 s after the opening
  // For these touches the close set at the opening still stands, so the drawer is shut by 10.5 s.
  // The remaining checks apply only to the touch that restarts the time.
  if (!GetParam().inside || GetParam().covered) {
    EXPECT_FALSE(open()) << "a touch " << GetParam().where << " keeps the drawer open";
    EXPECT_FALSE(toggle.isOn());
    return;
  }
  EXPECT_TRUE(open()) << "the drawer closed 10 s after its opening though it was touched at 9 s";
  Frames(80);  // 9.5 s after the touch
  EXPECT_TRUE(open());
  EXPECT_TRUE(toggle.isOn());
  Frames(10);  // 10.5 s after the touch
  EXPECT_FALSE(open());
  EXPECT_FALSE(toggle.isOn());
}

INSTANTIATE_TEST_SUITE_P(Touches, DrawerTouchTest,
                         ::testing::Values(DrawerTouch{"Inside", true, false}, DrawerTouch{"Beside", false, false},
                                           DrawerTouch{"OnAPanelOverIt", true, true}),
                         [](const auto& info) { return std::string(info.param.where); });

TEST_F(GameManagerTest, TheAdvertChoiceSaysWhichChoiceIsInForce) {
  Load();
  const platform::Text& now = *Find("Canvas/GDPRPanel/Now").GetComponent<platform::Text>();
  // The stored value when the panel opens: none yet, non-personalised, personalised.
  for (const auto& [stored, says] : {std::pair{-1, GameManager::kAdsNotPickedText},
                                     std::pair{1, GameManager::kAdsNotPickedText},
                                     std::pair{0, GameManager::kAdsPickedText}}) {
    // -1 means that no value is stored, so nothing is written. That case has to come first, since
    // the values set by the later ones stay in the store.
    if (stored >= 0) store().SetInt("PersonalizeAds", stored);
    game().Show_GDPR();
    // The gate is not answered here: the text is already up to date when Show_GDPR returns, before
    // the panel itself can be seen.
    EXPECT_EQ(now.text(), says) << "stored " << stored;
  }
  // An answer changes it, and the panel says so when it opens again.
  game().SetPersonalizeAds(false);
  EXPECT_EQ(now.text(), GameManager::kAdsNotPickedText);
  game().Show_GDPR();
  EXPECT_EQ(now.text(), GameManager::kAdsNotPickedText);
  game().SetPersonalizeAds(true);
  game().Show_GDPR();
  EXPECT_EQ(now.text(), GameManager::kAdsPickedText);
}

TEST_F(GameManagerTest, ConsentAnswersAreStoredAndTheQuestionCloses) {
  Load();
  // The stored number runs opposite to the answer: yes to personalised adverts is stored as 0 and
  // no as 1.
  for (const auto& [answer, stored] : {std::pair{true, 0}, std::pair{false, 1}}) {
    game().Show_GDPR();
    PassGate();
    EXPECT_TRUE(Shown("Canvas/GDPRPanel"));
    game().SetPersonalizeAds(answer);
    EXPECT_EQ(store().FindInt("PersonalizeAds"), stored);
    EXPECT_FALSE(Shown("Canvas/GDPRPanel"));
  }
}

// Rate us opens the app's page in the software centre, in the opener's
// form, and the project's web page only where nothing opens that; a toast
// says so when neither opens.
struct RateCase {
  const char* name;
  platform::StorePageForm form;
  std::vector<std::string> refused;  // addresses the system does not open
  std::vector<std::string> tried;    // in order
  bool toast;
};

// GoogleTest finds this by overload and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class RateUs : public GameManagerTest, public testing::WithParamInterface<RateCase> {};

TEST_P(RateUs, OpensTheSoftwareCentresPageElseTheWebPage) {
  const RateCase& c = GetParam();
  Load();
  SoundOn();
  // The opener is set up after Load and before the button is pressed, because the form and the
  // refusals matter when the address is asked for.
  urls().form = c.form;
  urls().refused = c.refused;
  game().Show_RateUsPanel();
  EXPECT_TRUE(Shown("Canvas/RateUsPanel"));
  EXPECT_EQ(Playing(), std::vector<std::string>{"rate_us"});
  PressButton("Canvas/RateUsPanel/Rate");
  PassGate();
  // The opener's list also holds the addresses it refused, so it shows the attempts in order. With
  // the software centre refused, both addresses appear, the web page second.
  EXPECT_EQ(urls().opened, c.tried);
  EXPECT_FALSE(Shown("Canvas/RateUsPanel"));
  EXPECT_EQ(Shown("Overlay/Toast"), c.toast);
  if (c.toast) EXPECT_EQ(platform::ToastView::current()->text(), "Could not open the link");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RateUs,
    testing::Values(RateCase{"Desktop", platform::StorePageForm::AppStream, {}, {"appstream:org.example.colours"}, false},
                    RateCase{"NoSoftwareCentre", platform::StorePageForm::AppStream, {"appstream:org.example.colours"},
                             {"appstream:org.example.colours", "https://example.org/colours"}, false},
                    RateCase{"NothingOpens", platform::StorePageForm::AppStream,
                             {"appstream:org.example.colours", "https://example.org/colours"},
                             {"appstream:org.example.colours", "https://example.org/colours"}, true},
                    RateCase{"Phone", platform::StorePageForm::Market, {},
                             {"market://details?id=org.example.colours"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// [SECTION] layout

struct GridCase {
  int pictures, columns;
  float cell, spacing, top, bottom, height;
};

class GridHeight : public testing::TestWithParam<GridCase> {};

// The calculation is a static function of the picture count and the grid, so a bare engine with
// one object is enough and no scene is loaded. The cell width of 200 plays no part in the height.
TEST_P(GridHeight, RowsOfCellAndSpacingPlusInsetsLessOneSpacing) {
  const GridCase& c = GetParam();
  platform::Engine engine;
  auto& grid = engine.scenes().active().CreateObject("Grid").AddComponent<platform::GridLayoutGroup>();
  grid.constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = c.columns;
  grid.cellSize = {200, c.cell};
  grid.spacing = {0, c.spacing};
  grid.padding.top = c.top;
  grid.padding.bottom = c.bottom;
  EXPECT_FLOAT_EQ(GameManager::CalculateLayoutInputVertical(c.pictures, grid), c.height);
}

// 10 pictures in 3 columns need 4 rows: 4 * 320 + 20 - 20 = 1280. 9 fill exactly 3 rows, giving
// 960 with no empty row added. The last case has no spacing to take off: 100 + 5 + 7 = 112.
INSTANTIATE_TEST_SUITE_P(Grids, GridHeight,
                         testing::Values(GridCase{10, 3, 300, 20, 10, 10, 1280}, GridCase{0, 3, 300, 20, 10, 10, 0},
                                         GridCase{9, 3, 300, 20, 10, 10, 960}, GridCase{1, 3, 100, 0, 5, 7, 112}));

TEST_F(GameManagerTest, TheLayoutMakesRoomForTheBannerInCanvasUnits) {
  // 150 banner pixels on a 1920-pixel screen whose canvas is 1280 units high: 100 units.
  tintora::GetBannerSize::adHeight = 150;
  platform::SceneObject& canvas = scene().CreateObject("Canvas");
  auto& rect = canvas.AddComponent<platform::RectTransform>();
  canvas.AddComponent<platform::Canvas>().scaleFactor = 1.5f;
  auto child = [&](const char* name) -> platform::RectTransform& {
    auto& r = canvas.AddChild(name).AddComponent<platform::RectTransform>();
    r.SetStretch();
    return r;
  };
  platform::RectTransform &custom = child("Custom"), &banner = child("Banner"), &bottom = child("Bottom"),
                          &group = child("Group");
  // Anchored along the bottom edge, so the banner's sizeDelta.y is its height, while the other
  // children stretch with the canvas.
  banner.anchorMin = {0, 0};
  banner.anchorMax = {1, 0};
  // The x of 30 is there to show that only the height above the banner changes.
  bottom.anchoredPosition = {30, 0};
  auto& gm = scene().CreateObject("GM").AddComponent<GameManager>();
  gm.MainCanvas = &rect;
  gm.CustomSize = &custom;
  gm.CustomAdBanner = &banner;
  gm.PaintBottomBanner = &bottom;
  gm.GroupImagePanel = &group.object();
  // The layout is applied in this frame, so the fields above have to be assigned and the banner
  // height set before it.
  Frames(1);
  // The height is static and would carry over into other tests. It can be cleared before the
  // checks because the layout has already been applied.
  tintora::GetBannerSize::adHeight = 0;
  EXPECT_FLOAT_EQ(custom.offsetMin().y, 100);
  EXPECT_FLOAT_EQ(custom.offsetMax().y, 0) << "only the bottom edge moves";
  EXPECT_EQ(banner.sizeDelta, (platform::Vec2{0, 100}));
  EXPECT_EQ(bottom.anchoredPosition, (platform::Vec2{30, 100}));
  tintora::GetBannerSize::adHeight = 150;
  gm.ResizeGroupImagePanel(true);
  EXPECT_FLOAT_EQ(group.offsetMin().y, 100);
  // The banner height is still 150 here, so the edge returns to 0 because of the argument and not
  // for want of a banner.
  gm.ResizeGroupImagePanel(false);
  EXPECT_FLOAT_EQ(group.offsetMin().y, 0);
  tintora::GetBannerSize::adHeight = 0;
}

}  // namespace
