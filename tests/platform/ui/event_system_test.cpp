// The hit test and the pointer events: which element is under a point,
// which one takes a press, when a click happens, and the drag sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/ui_raycast.h"
#include "ui_fixture.h"

namespace {

using platform::PointerEventData;
using platform::RectDesc;
using platform::SceneObject;
using platform::Vec2;

// Records every event it receives, as "name:event[:button]".
class Recorder : public platform::Component,
                 public platform::IPointerDownHandler,
                 public platform::IPointerUpHandler,
                 public platform::IPointerClickHandler,
                 public platform::IBeginDragHandler,
                 public platform::IDragHandler,
                 public platform::IEndDragHandler {
 public:
  // The log is borrowed from the fixture, which shares one among its recorders so that the order
  // of events across elements can be seen.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData& d) override { Add("down", d); }
  void OnPointerUp(PointerEventData& d) override { Add("up", d); }
  void OnPointerClick(PointerEventData& d) override { Add("click", d); }
  void OnBeginDrag(PointerEventData& d) override { Add("begin", d); }
  void OnDrag(PointerEventData&) override {
    // Drags in a row on one object are logged once, so the expected lists do not depend on how
    // many moves a test makes. Another event in between starts a new entry.
    if (log_->empty() || log_->back() != object().name() + ":drag") log_->push_back(object().name() + ":drag");
  }
  void OnEndDrag(PointerEventData& d) override { Add("end", d); }

 private:
  void Add(const char* what, const PointerEventData& d) {
    std::string s = object().name();
    s.append(":").append(what);
    // Left is the usual case and gets no suffix. Others add their number, as in "B:down:1".
    if (d.button != PointerEventData::InputButton::Left) s.append(":").append(std::to_string(static_cast<int>(d.button)));
    log_->push_back(s);
  }
  std::vector<std::string>* log_;
};

class EventSystemTest : public ui_test::UiTest {
 protected:
  SceneObject& Recorded(SceneObject& parent, const char* name, RectDesc desc) {
    SceneObject& o = AddImage(parent, name, desc);
    o.AddComponent<Recorder>(&log);
    return o;
  }
  // Keeps the order of RaycastAll, top-most first, so tests can compare the order as well as the
  // set of hits.
  std::vector<std::string> HitNames(Vec2 p) {
    std::vector<std::string> out;
    for (const auto& r : platform::RaycastAll(p)) out.push_back(r.object->name());
    return out;
  }
  std::vector<std::string> log;
};

using Names = std::vector<std::string>;

TEST_F(EventSystemTest, HitTestListsTopMostFirstAndSkipsWhatCatchesNoRays) {
  // Positions count from the centre of the 400×200 screen, (200, 100), and a pivot of (0, 0) puts
  // the lower corner of the rectangle there.
  auto& back = AddImage(root(), "Back", {.pivot = {0, 0}, .position = {-100, -50}, .size = {200, 100}});  // 100..300 × 50..150
  auto& child = AddImage(back, "Child", {.size = {40, 40}});                                              // 180..220 × 80..120
  AddImage(root(), "Front", {.pivot = {0, 0}, .position = {0, 0}, .size = {150, 100}});                  // 200..350 × 100..200
  auto& ghost = AddImage(root(), "Ghost", {.size = {400, 200}});
  // Ghost covers the whole screen and was added last, so it would head every list below if it
  // still caught rays.
  ghost.GetComponent<platform::Image>()->raycastTarget = false;
  (void)child;

  // The point lies in all three rectangles. A later sibling comes before an earlier one, and a
  // child before its parent.
  EXPECT_EQ(HitNames({210, 110}), (Names{"Front", "Child", "Back"}));
  EXPECT_EQ(HitNames({190, 90}), (Names{"Child", "Back"}));
  EXPECT_EQ(HitNames({120, 60}), (Names{"Back"}));
  EXPECT_EQ(HitNames({50, 20}), (Names{}));

  // Hidden objects, disabled graphics and their subtrees are not hit.
  back.GetComponent<platform::Image>()->SetEnabled(false);
  // Disabling the image takes out Back alone. Its child is still active and still hit;
  // deactivating the object below removes both.
  EXPECT_EQ(HitNames({190, 90}), (Names{"Child"}));
  back.SetActive(false);
  EXPECT_EQ(HitNames({190, 90}), (Names{}));
}

TEST_F(EventSystemTest, LaterCanvasesLieOnTopAndMasksClip) {
  // The canvas gets its place from sortOrder, not from when elements were made: Under is added
  // after Overlay and is still listed below it.
  auto& top = platform::CreateCanvas(scene(), "Top", {.sortOrder = 5});
  AddImage(top.object(), "Overlay", {.size = {50, 50}});
  AddImage(root(), "Under", {.size = {50, 50}});
  EXPECT_EQ(HitNames({200, 100}), (Names{"Overlay", "Under"}));
  // Changed on a live canvas; the very next hit test uses the new order.
  top.sortOrder = -1;
  EXPECT_EQ(HitNames({200, 100}), (Names{"Under", "Overlay"}));

  // View covers 0..100 in both directions and Item starts at x = 80 with a width of 100. Both
  // points below therefore lie inside Item, and the mask edge at 100 makes the difference.
  auto& view = AddImage(root(), "View", {.pivot = {0, 0}, .position = {-200, -100}, .size = {100, 100}});
  view.AddComponent<platform::RectMask2D>();
  AddImage(view, "Item", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {80, 0}, .size = {100, 20}});  // sticks out to 130
  EXPECT_EQ(HitNames({90, 10}), (Names{"Item", "View"}));
  EXPECT_EQ(HitNames({120, 10}), (Names{}));  // outside the viewport: clipped away
}

TEST_F(EventSystemTest, ClickOnlyWhenPressAndReleaseHitTheSameElement) {
  Recorded(root(), "A", {.position = {-100, 0}, .size = {100, 100}});  // centre (100, 100)
  Recorded(root(), "B", {.position = {100, 0}, .size = {100, 100}});   // centre (300, 100)

  Down({100, 100});
  Up({100, 100});
  // The up event comes before the click.
  EXPECT_EQ(log, (Names{"A:down", "A:up", "A:click"}));

  log.clear();
  Down({100, 100});
  // This move passes the drag threshold and ends over B, yet the drag events still go to A, which
  // took the press.
  Move({300, 100});
  Up({300, 100});
  // The release goes to the element that took the press; nobody clicks.
  EXPECT_EQ(log, (Names{"A:down", "A:begin", "A:drag", "A:up", "A:end"}));

  log.clear();
  // The second argument is the button number. A button other than the left one gives the same
  // sequence, click included, with the number added.
  Down({300, 100}, 1);
  Up({300, 100}, 1);
  EXPECT_EQ(log, (Names{"B:down:1", "B:up:1", "B:click:1"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlingParent) {
  auto& panel = Recorded(root(), "Panel", {.size = {200, 100}});
  // Label lies under the pointer but has no handlers, so the events go up to Panel, which logs
  // them under its own name.
  AddImage(panel, "Label", {.size = {50, 20}});
  Down({200, 100});
  Up({200, 100});
  EXPECT_EQ(log, (Names{"Panel:down", "Panel:up", "Panel:click"}));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndEndsOnRelease) {
  Recorded(root(), "Area", {.size = {400, 200}});
  // Set here so that the distances below do not depend on the default: 5 px stays within 10, and
  // 20 px passes it.
  engine().scenes().active().Find("EventSystem")->GetComponent<platform::EventSystem>()->pixelDragThreshold = 10;
  Down({100, 100});
  Move({105, 100});  // within the threshold
  EXPECT_EQ(log, (Names{"Area:down"}));
  Move({120, 100});
  // A second move past the threshold gives no second begin; its drag event is folded into the
  // entry already logged.
  Move({140, 100});
  Up({140, 100});
  // A drag that stays on its element still ends in a click of it.
  EXPECT_EQ(log, (Names{"Area:down", "Area:begin", "Area:drag", "Area:up", "Area:click", "Area:end"}));
}

TEST_F(EventSystemTest, DragTakesThePressAwayFromAButtonBelowTheDragArea) {
  // The list handles presses and drags, while the button on top handles presses. The press and the
  // drag can therefore end up with different objects.
  auto& list = Recorded(root(), "List", {.size = {400, 200}});
  auto& item = AddImage(list, "Item", {.size = {100, 100}});
  int clicks = 0;
  item.AddComponent<platform::Button>().onClick.AddListener([&] { ++clicks; });

  // A plain tap first, to show that the button does click when nothing is dragged.
  Down({200, 100});
  Up({200, 100});
  EXPECT_EQ(clicks, 1);

  log.clear();
  Down({200, 100});
  Move({200, 130});
  // The release is still over Item, which spans 50..150 in height, so the missing click comes from
  // the drag and not from leaving the button.
  Up({200, 130});
  EXPECT_EQ(clicks, 1);
  // There is no down or up for List: the press went to the button, and the list took part from the
  // start of the drag.
  EXPECT_EQ(log, (Names{"List:begin", "List:drag", "List:end"}));
}

TEST_F(EventSystemTest, SelectionFollowsPressesAndPointerOverUi) {
  auto* es = scene().Find("EventSystem")->GetComponent<platform::EventSystem>();
  auto& button = AddImage(root(), "Button", {.size = {100, 100}});
  button.AddComponent<platform::Button>();
  auto& plain = AddImage(root(), "Plain", {.position = {150, 0}, .size = {50, 50}});
  (void)plain;

  Move({10, 10});
  // Nothing lies under (10, 10): Button covers 150..250 × 50..150 and Plain sits around (350,
  // 100).
  EXPECT_FALSE(es->IsPointerOverGameObject());
  Down({200, 100});
  Up({200, 100});
  EXPECT_TRUE(es->IsPointerOverGameObject());
  // Pressing the button selected its object, and the release did not clear it.
  EXPECT_EQ(es->currentSelectedGameObject(), &button);
  Down({350, 100});  // not a selectable: the selection is cleared
  Up({350, 100});
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
  // Code can select without a pointer event, even though the last press was on something else.
  es->SetSelectedGameObject(&button);
  EXPECT_EQ(es->currentSelectedGameObject(), &button);
}

}  // namespace
