/*
 * Runs modal ImGui windows in a real engine frame loop and checks both the pixels they draw and
 * the clicks they report. Components ask for their window again in every Gui() call and append an
 * answer of zero or more to a list. Pointer events are queued first and take effect only when
 * frames run, so each check follows a Frames() call. The fixture clears the screen to white at
 * Render and copies it back at AfterRender, which lets a test count what a window changed. Screen
 * points have a bottom-left origin.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include <memory>
#include <vector>

#include "platform/gfx/screen_fill.h"
#include "platform/core/component.h"
#include "platform/imgui/imgui_pass.h"
#include "platform/imgui/modal_window.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace {

using platform::Color;
using platform::Engine;
using platform::FramePhase;
using platform::ImGuiPass;
using platform::ModalDesc;
using platform::PointerEvent;
using platform::Rect;
using platform::Vec2;

// Shows a modal window from its Gui() while `show` is set.
class Dialog : public platform::Component {
 public:
  ModalDesc desc;
  bool show = false;
  // Grows by one entry per reported click, so comparing the whole list also catches a click
  // reported twice.
  std::vector<int> clicks;

 protected:
  void Gui() override {
    if (!show) return;
    // A negative result means no button was clicked this frame; otherwise it is the index into
    // desc.buttons.
    if (const int b = platform::ModalWindow(desc); b >= 0) clicks.push_back(b);
  }
};

class ModalWindowTest : public testing_support::GlEngineTest {
 protected:
  // Leaves a 4 pixel margin on the 64 x 64 screen, so that the dimmed area outside the window can
  // be checked too.
  static constexpr Rect kRect{4, 4, 56, 56};

  void SetUp() override {
    GlEngineTest::SetUp();
    pass_ = std::make_unique<ImGuiPass>(engine());
    ASSERT_TRUE(pass_->active());
    // The white clear gives each frame a known background; without it ChangedIn would have nothing
    // fixed to compare with.
    engine().AddHook(FramePhase::Render, [] { platform::ClearScreen(Color::White()); });
    // Refills pixels_, w_ and h_ in every frame, so tests see the last frame that ran.
    engine().AddHook(FramePhase::AfterRender, [this] { pixels_ = platform::ReadScreenPixels(*engine().window(), w_, h_); });
    dialog_ = &scene().CreateObject("Dialog").AddComponent<Dialog>();
    dialog_->desc = ModalDesc{.title = "", .rect = kRect, .labels = {"Hi"}, .buttons = {"A", "B"}};
  }
  void TearDown() override {
    pass_.reset();  // before the engine and its GL context
    GlEngineTest::TearDown();
  }

  // Pixels of the last frame inside `r` that are not white.
  int ChangedIn(Rect r) const {
    int changed = 0;
    // Both ranges are half-open: kRect covers 4 to 59 each way. The rectangle must lie inside the
    // screen, since the index is not clamped.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
        // Four bytes a pixel, rows w_ wide: with w_ 64 the pixel (4, 4) starts at (4 * 64 + 4) * 4
        // = 1040. Alpha is not compared.
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * w_ + x) * 4];
        if (p[0] != 255 || p[1] != 255 || p[2] != 255) ++changed;
      }
    return changed;
  }
  // The centre of button `i` of two, found from where ImGui put its frame.
  Vec2 ButtonCentre(int i) const {
    // These repeat the window's own layout and must change with it, or the taps miss. Each button
    // is (56 - 16 - 8) / 2 = 16 wide, so the centres are at x = 20 and x = 44, in the bottom row.
    const float padding = 8, spacing = 8;
    const float width = (kRect.width - 2 * padding - spacing) / 2;
    const float height = ImGui::GetFontSize() + 2 * ImGui::GetStyle().FramePadding.y;
    return {kRect.x + padding + i * (width + spacing) + width / 2, kRect.y + padding + height / 2};
  }
  void Queue(PointerEvent::Kind kind, Vec2 at) { engine().input().Queue(PointerEvent{.kind = kind, .button = 0, .position = at}); }

  std::unique_ptr<ImGuiPass> pass_;
  Dialog* dialog_ = nullptr;
  std::vector<std::uint8_t> pixels_;
  int w_ = 0, h_ = 0;
};

TEST_F(ModalWindowTest, DrawsInItsRectangleAndReportsAScriptedClick) {
  Frames(2);
  // Fatal, because the rectangles below assume a screen 64 wide.
  ASSERT_EQ(w_, 64);
  EXPECT_EQ(ChangedIn(kRect), 0) << "nothing drawn before the window shows";

  dialog_->show = true;
  Frames(3);
  const int area = static_cast<int>(kRect.width * kRect.height);
  // More than 2822 of the 3136 pixels must differ, which leaves some room for light pixels in the
  // window.
  EXPECT_GT(ChangedIn(kRect), area * 9 / 10) << "the window covers its rectangle";
  // The window ends at y = 60, so the rows 61 to 63 show only the dimming, and all 192 pixels must
  // have changed.
  EXPECT_EQ(ChangedIn(Rect{0, 61, 64, 3}), 64 * 3) << "the screen around it is dimmed";
  EXPECT_TRUE(pass_->wantsPointer());

  const Vec2 b = ButtonCentre(1);
  Queue(PointerEvent::Kind::Move, b);
  Frames(1);
  Queue(PointerEvent::Kind::Down, b);
  Frames(1);
  EXPECT_TRUE(dialog_->clicks.empty()) << "a button reports on release";
  Queue(PointerEvent::Kind::Up, b);
  Frames(2);
  // Index 1 is "B". Two frames ran after the release, so this also shows that the click is
  // reported once.
  EXPECT_EQ(dialog_->clicks, (std::vector<int>{1}));

  dialog_->show = false;
  Frames(2);
  EXPECT_EQ(ChangedIn(Rect{0, 0, 64, 64}), 0) << "gone once it is no longer drawn";
  EXPECT_FALSE(pass_->wantsPointer());
}

TEST_F(ModalWindowTest, PressAndReleaseInOneFrameStillClicksAndOutsideButtonsNothing) {
  dialog_->show = true;
  Frames(3);
  const Vec2 a = ButtonCentre(0);
  Queue(PointerEvent::Kind::Move, a);
  Frames(1);
  // Both events are queued before a frame runs, so a press must not be lost when its release is
  // already waiting.
  Queue(PointerEvent::Kind::Down, a);
  Queue(PointerEvent::Kind::Up, a);
  Frames(2);
  EXPECT_EQ(dialog_->clicks, (std::vector<int>{0}));

  // Near the top of the window, at (32, 48), well above the button row.
  const Vec2 label{kRect.center().x, kRect.yMax() - 12};
  Queue(PointerEvent::Kind::Move, label);
  Frames(1);
  Queue(PointerEvent::Kind::Down, label);
  Frames(1);
  Queue(PointerEvent::Kind::Up, label);
  Frames(2);
  EXPECT_EQ(dialog_->clicks, (std::vector<int>{0})) << "a tap on the text is no button";
}

// A window laid out by hand, from the top-left: the window at (8, 6),
// 48 x 50; a label across its top, buttons "A" and "B" side by side below.
class PlacedDialog : public platform::Component {
 public:
  bool show = false;
  std::vector<int> clicks;
  // Item rectangles count from the window's top-left corner, not the screen's.
  static platform::PlacedModalDesc Desc() {
    using Item = platform::PlacedItem;
    return {.title = "Placed",
            .rect = {8, 6, 48, 50},
            .items = {Item{.kind = Item::Kind::Label, .rect = {4, 20, 40, 10}, .text = "Hi"},
                      Item{.kind = Item::Kind::Button, .rect = {4, 34, 18, 12}, .text = "A"},
                      Item{.kind = Item::Kind::Button, .rect = {26, 34, 18, 12}, .text = "B"}}};
  }

 protected:
  void Gui() override {
    if (!show) return;
    // The result is an index into all items, labels included: "Hi" is 0, so "A" reports 1 and "B"
    // reports 2.
    if (const int i = platform::PlacedModalWindow(Desc()); i >= 0) clicks.push_back(i);
  }
};

TEST_F(ModalWindowTest, APlacedWindowsButtonsAreWhereTheLayoutPutsThemAndTheUiBelowGetsNoTap) {
  // Keeps the fixture's own dialog out of the way, leaving one modal window in this test.
  dialog_->show = false;
  auto& placed = scene().CreateObject("Placed").AddComponent<PlacedDialog>();
  // A button over the whole screen under the window.
  platform::Canvas& canvas = platform::CreateCanvas(scene(), "Canvas");
  // Anchors from 0 to 1 with no extra size stretch it over the whole canvas.
  platform::SceneObject& below = platform::AddRectChild(canvas.object(), "Below", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  below.AddComponent<platform::Image>();
  int belowClicks = 0;
  below.AddComponent<platform::Button>().onClick.AddListener([&] { ++belowClicks; });
  scene().CreateObject("EventSystem").AddComponent<platform::EventSystem>();
  // Screen positions (bottom-left origin, 64 high) of points given from the top-left.
  auto at = [](float x, float y) { return Vec2{x, 64 - y}; };
  // Each step gets its own frame, so that the pointer has arrived before the press and the press
  // is seen before the release.
  auto tap = [&](Vec2 p) {
    Queue(PointerEvent::Kind::Move, p);
    Frames(1);
    Queue(PointerEvent::Kind::Down, p);
    Frames(1);
    Queue(PointerEvent::Kind::Up, p);
    Frames(2);
  };
  // This point lies inside the later window. The tap proves that the button below works, so a
  // count that stays at 1 afterwards means something.
  tap(at(30, 50));
  EXPECT_EQ(belowClicks, 1) << "without the window a tap reaches the UI";

  placed.show = true;
  Frames(3);
  // From the top-left this is (43, 46), which at() turns into (43, 18).
  tap(at(8 + 26 + 9, 6 + 34 + 6));  // the middle of "B"
  tap(at(8 + 4 + 9, 6 + 34 + 6));   // the middle of "A"
  tap(at(8 + 24, 6 + 24));          // the label: no button
  tap(at(2, 62));                   // outside the window, on the dimmed screen
  // "B" was tapped first, hence 2 before 1; the label and the outside tap add nothing.
  EXPECT_EQ(placed.clicks, (std::vector<int>{2, 1}));
  EXPECT_EQ(belowClicks, 1) << "while the modal window shows, the UI below gets no tap";
}

class NoWindowTest : public testing_support::EngineTest {};

TEST_F(NoWindowTest, WithoutAWindowThePassStaysIdle) {
  // A local, so it is gone before the fixture takes the engine down.
  ImGuiPass pass(engine());
  EXPECT_FALSE(pass.active());
  auto& dialog = scene().CreateObject("Dialog").AddComponent<Dialog>();
  // The dialog asks for its window and has a button, so the lack of a screen window is what keeps
  // the pass idle.
  dialog.show = true;
  dialog.desc.buttons = {"OK"};
  Frames(2);
  EXPECT_FALSE(ImGuiPass::Drawing());
  EXPECT_TRUE(dialog.clicks.empty());
}

}  // namespace
