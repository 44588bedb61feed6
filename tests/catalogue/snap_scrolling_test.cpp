// The snap-scrolling pager on a scene of its own: a horizontal scroll view
// whose pages are 1200 units wide on a 540-pixel-wide screen (the canvas
// 1:1), so that a drag can reach the screen width without passing the
// middle of a page. Drags go through the scroll view's own drag handlers,
// whose notifications the scene wires to the pager, one move a frame of
// 0.1 s.
#include "catalogue/snap_scrolling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/component_types.h"
#include "painting/animated_button.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "sound/sound_manager.h"
#include "support/engine_fixture.h"

namespace {

using tintora::SnapScrolling;

constexpr float kPage = 1200;
constexpr int kScreenWidth = 540;
constexpr int kSettleFrames = 6;  // the 0.4 s page animation and a little more

nlohmann::json PagerScene(int pages) {
  const auto call = [](bool scroll) {
    return nlohmann::json::array({{{"target", "@Canvas/Scroll/Viewport/Content:SnapScrolling"},
                                   {"call", "SnapScrolling.Scrolling"},
                                   {"arg", scroll}}});
  };
  const auto button = [](const char* name) {
    return nlohmann::json{{"name", name},
                          {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "AnimatedButton"}}}}};
  };
  nlohmann::json content = {
      {"name", "Content"},
      {"components",
       {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 1}}, {"pivot", {0, 0.5}}, {"sizeDelta", {0, 0}}},
        {{"type", "SnapScrolling"},
         {"scrollRect", "@Canvas/Scroll:ScrollRect"},
         {"PrevButton", "@Canvas/Prev"},
         {"NextButton", "@Canvas/Next"}}}},
      {"children", nlohmann::json::array()}};
  for (int i = 0; i < pages; ++i)
    content["children"].push_back(
        {{"name", "Page" + std::to_string(i)},
         {"components",
          {{{"type", "RectTransform"}, {"anchorMin", {0.5, 0}}, {"anchorMax", {0.5, 1}}, {"sizeDelta", {kPage, 0}}}}}});
  nlohmann::json scroll = {
      {"name", "Scroll"},
      {"components",
       {{{"type", "RectTransform"}, {"sizeDelta", {kPage, 800}}},
        {{"type", "ScrollRect"},
         {"content", "@./Viewport/Content:RectTransform"},
         {"viewport", "@./Viewport:RectTransform"},
         {"vertical", false},
         {"movementType", "Elastic"},
         {"onBeginDrag", call(true)},
         {"onEndDrag", call(false)}}}},
      {"children",
       {{{"name", "Viewport"},
         {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}},
         {"children", {content}}}}}};
  return {{"objects",
           {{{"name", "Canvas"},
             {"active", false},
             {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"scaleFactor", 1}}}},
             {"children", {scroll, button("Prev"), button("Next")}}},
            {{"name", "SoundManager"},
             {"components",
              {{{"type", "SoundManager"}, {"onClickSound", "audio/click.ogg"}, {"SlashSound", "audio/slash.ogg"}}}}}}}};
}

class PagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Canvas::SetScreenSizeWithoutWindow({kScreenWidth, 960});
    tintora::RegisterAllTypes();
  }
  void TearDown() override {
    EngineTest::TearDown();
    platform::Canvas::SetScreenSizeWithoutWindow({540, 960});
  }

  // Builds the scene with `pages` pages, the pager not yet shown, sound on.
  void Load(int pages) {
    const platform::SceneLoadResult r = platform::LoadSceneText(PagerScene(pages).dump(), "pager.json", scene(),
                                                                platform::ComponentRegistry::Default());
    ASSERT_TRUE(r.ok()) << r.Message();
    Frames(1);
    tintora::SoundManager::instance->Setup();
  }
  void Show() {
    scene().Find("Canvas")->SetActive(true);
    Frames(1);
  }
  SnapScrolling& pager() { return *scene().Find("Canvas/Scroll/Viewport/Content")->GetComponent<SnapScrolling>(); }
  platform::ScrollRect& scroll() { return *scene().Find("Canvas/Scroll")->GetComponent<platform::ScrollRect>(); }
  float ContentX() { return pager().contentRect->anchoredPosition.x; }
  void Settle() { Frames(kSettleFrames); }

  // From now on Sounds() lists only the one-shots started after this call.
  void ForgetSounds() {
    heard_.clear();
    for (std::size_t i = 0; i < scene().rootCount(); ++i) heard_.push_back(scene().root(i)->id());
  }
  // The clips of the one-shots alive now that started since ForgetSounds.
  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < scene().rootCount(); ++i)
      if (platform::SceneObject* r = scene().root(i); r->name() == "Sound" && !r->destroying() && !Heard(r->id()))
        if (auto* source = r->GetComponent<platform::AudioSource>(); source && source->clip)
          names.push_back(source->clip->name());
    return names;
  }

  // A drag through the scroll view: the finger moves `swipe` units to the
  // left (negative: to the right) over `frames` frames and lifts. Records
  // the inertia flag on the last dragged frame and just after the lift.
  void Drag(float swipe, int frames) {
    platform::PointerEventData d;
    d.position = {270, 480};
    scroll().OnInitializePotentialDrag(d);
    scroll().OnBeginDrag(d);
    for (int f = 1; f <= frames; ++f) {
      Frames(1);
      d.position.x = 270 - swipe * static_cast<float>(f) / static_cast<float>(frames);
      scroll().OnDrag(d);
    }
    inertiaWhileDragging_ = scroll().inertia;
    scroll().OnEndDrag(d);
    inertiaAfterLift_ = scroll().inertia;
  }

  bool inertiaWhileDragging_ = true;
  bool inertiaAfterLift_ = false;

 private:
  bool Heard(platform::ObjectId id) const { return std::find(heard_.begin(), heard_.end(), id) != heard_.end(); }
  std::vector<platform::ObjectId> heard_;
};

// [SECTION] the drags

struct DragCase {
  const char* name;
  int pages;
  int start;    // the page on show before the drag
  float swipe;  // units the finger moves left (towards later pages); negative: right
  int frames;   // the drag's length in frames of 0.1 s; 0: no drag, only the first show
  int end;      // the page the content comes to rest on
  const char* sound;  // the one-shot started by the drag's end (or the show), "" for none
};

class PagerDrag : public PagerTest, public testing::WithParamInterface<DragCase> {};

TEST_P(PagerDrag, EndsOnItsPageWithTheSlideSound) {
  const DragCase& c = GetParam();
  Load(c.pages);
  ForgetSounds();
  Show();
  if (c.frames > 0) {
    for (int i = 0; i < c.start; ++i) {
      pager().NextPage();
      Settle();
    }
    ASSERT_EQ(pager().selectedPanID, c.start);
    ForgetSounds();
    Drag(c.swipe, c.frames);
    EXPECT_FALSE(inertiaWhileDragging_) << "no gliding while the finger holds the content";
    EXPECT_TRUE(inertiaAfterLift_) << "each drag's end switches inertia on again";
  }
  EXPECT_EQ(Sounds(), c.sound[0] ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
  Settle();
  EXPECT_EQ(pager().selectedPanID, c.end);
  if (c.pages == 0) {
    EXPECT_FALSE(pager().Loaded());
    return;
  }
  EXPECT_EQ(ContentX(), -kPage * static_cast<float>(c.end)) << "resting exactly on the page";
  Frames(10);
  EXPECT_EQ(ContentX(), -kPage * static_cast<float>(c.end)) << "and staying there";
  // At rest on the first or the last page the content may not glide past it.
  EXPECT_EQ(scroll().inertia, !(c.end == 0 || c.end == c.pages - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Drags, PagerDrag,
    testing::Values(
        DragCase{"FirstShowAnimatesToPage0", 3, 0, 0, 0, 0, "slash"},
        DragCase{"QuickSwipeWithinHalfAPageTurnsOnePage", 3, 0, 150, 2, 1, "slash"},
        DragCase{"QuickSwipeBackTurnsOnePageBack", 3, 1, -150, 2, 0, "slash"},
        DragCase{"TheSameDragInHalfASecondSnapsBack", 3, 0, 150, 5, 0, "slash"},
        DragCase{"PastTheMiddleQuicklyEndsOnTheNearestPageNotOneMore", 3, 0, 700, 2, 1, "slash"},
        DragCase{"PastTheMiddleSlowlyEndsOnTheNearestPage", 3, 0, 700, 10, 1, "slash"},
        DragCase{"PastTheMiddleBackwards", 3, 2, -700, 2, 1, "slash"},
        DragCase{"AHundredUnitsIsNoSwipe", 3, 0, 100, 1, 0, "slash"},
        DragCase{"JustOverAHundredIsASwipe", 3, 0, 101, 1, 1, "slash"},
        DragCase{"TheScreenWidthIsNoSwipe", 3, 0, kScreenWidth, 2, 0, "slash"},
        DragCase{"JustUnderTheScreenWidthIsASwipe", 3, 0, kScreenWidth - 1, 2, 1, "slash"},
        DragCase{"ExactlyHalfwayResolvesToTheLowerPage", 3, 0, kPage / 2, 10, 0, "slash"},
        DragCase{"ExactlyHalfwayBackAlsoResolvesToTheLowerPage", 3, 1, -kPage / 2, 10, 0, "slash"},
        DragCase{"BeyondTheFirstPageSpringsBack", 3, 0, -150, 2, 0, "slash"},
        DragCase{"BeyondTheLastPageSpringsBack", 3, 2, 150, 2, 2, "slash"},
        DragCase{"OnePageStaysOnIt", 1, 0, 150, 2, 0, "slash"},
        DragCase{"NoPagesNothingToSnapTo", 0, 0, 150, 2, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// [SECTION] the buttons

struct StepCase {
  const char* name;
  int pages, start;
  bool next;  // the next button, else the previous one
  int end;
};

class PagerStep : public PagerTest, public testing::WithParamInterface<StepCase> {};

TEST_P(PagerStep, ButtonsStepOnePageWithinThePages) {
  const StepCase& c = GetParam();
  Load(c.pages);
  Show();
  Settle();
  for (int i = 0; i < c.start; ++i) {
    pager().NextPage();
    Settle();
  }
  ForgetSounds();
  scene().Find(c.next ? "Canvas/Next" : "Canvas/Prev")->GetComponent<tintora::AnimatedButton>()->Press();
  Frames(1);  // the click follows the press by 0.1 s
  EXPECT_EQ(Sounds(), std::vector<std::string>{"slash"}) << "the slide replaces the click";
  Settle();
  EXPECT_EQ(pager().selectedPanID, c.end);
  EXPECT_EQ(ContentX(), -kPage * static_cast<float>(c.end));
}

INSTANTIATE_TEST_SUITE_P(Steps, PagerStep,
                         testing::Values(StepCase{"NextOnOnePage", 1, 0, true, 0},
                                         StepCase{"PrevOnOnePage", 1, 0, false, 0},
                                         StepCase{"NextFromTheFirst", 3, 0, true, 1},
                                         StepCase{"PrevFromTheMiddle", 3, 1, false, 0},
                                         StepCase{"NextOnTheLastStaysOnIt", 3, 2, true, 2},
                                         StepCase{"PrevOnTheFirstStaysOnIt", 3, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] layout and hand-over

TEST_F(PagerTest, PagesAreLaidOutSideBySideOnceAndLaterShowsKeepThePage) {
  Load(3);
  Show();
  platform::RectTransform& content = *pager().contentRect;
  EXPECT_EQ(content.sizeDelta, (platform::Vec2{3 * kPage, 0}));
  for (int i = 0; i < 3; ++i) {
    auto* page = scene().Find("Canvas/Scroll/Viewport/Content/Page" + std::to_string(i))->GetComponent<platform::RectTransform>();
    // Page i's centre sits i pages from the content's left end, half a page in.
    EXPECT_FLOAT_EQ(page->anchoredPosition.x, kPage * static_cast<float>(i) - 1.5f * kPage + kPage / 2) << "page " << i;
    EXPECT_EQ(pager().pansPos[static_cast<std::size_t>(i)], (platform::Vec2{-kPage * static_cast<float>(i), 0}));
  }
  pager().NextPage();
  Settle();
  scene().Find("Canvas/Scroll/Viewport/Content")->AddChild("Late").AddComponent<platform::RectTransform>();
  scene().Find("Canvas")->SetActive(false);
  ForgetSounds();
  Show();
  Settle();
  EXPECT_EQ(Sounds(), std::vector<std::string>{});
  EXPECT_EQ(pager().selectedPanID, 1);
  EXPECT_EQ(ContentX(), -kPage);
  EXPECT_EQ(pager().PageCount, 3) << "a page added later is not counted";
}

TEST_F(PagerTest, SwipesAreTimedAndPagesTurnInRealSeconds) {
  Load(3);
  Show();
  Settle();
  engine().clock().SetTimeScale(0.25f);
  Drag(150, 5);  // half a real second: a quarter of that in game time
  Settle();
  EXPECT_EQ(ContentX(), 0) << "a slow drag, whatever the game's time scale";
  Drag(150, 2);
  Settle();
  EXPECT_EQ(ContentX(), -kPage) << "a quick swipe, and its page animation done in 0.6 real seconds";
}

TEST_F(PagerTest, AFingerTakesTheContentOverFromAPageAnimation) {
  Load(3);
  Show();
  Settle();
  pager().NextPage();
  Frames(1);  // the content is on its way to page 1
  platform::PointerEventData d;
  d.position = {270, 480};
  scroll().OnInitializePotentialDrag(d);
  scroll().OnBeginDrag(d);
  Frames(1);
  const float held = ContentX();
  Frames(kSettleFrames);
  EXPECT_EQ(ContentX(), held) << "the animation no longer pulls the content to page 1";
  scroll().OnEndDrag(d);
  Settle();
  EXPECT_EQ(ContentX(), -kPage * static_cast<float>(pager().selectedPanID));
}

}  // namespace
