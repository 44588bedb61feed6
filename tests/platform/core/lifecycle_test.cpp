/*
 * Checks when components receive their hooks, and what becomes of objects and handles when
 * something is destroyed, hidden or moved in the tree. A Recorder writes its hooks into the
 * fixture's journal; a test steps the engine with Frames and compares the journal with the order
 * it expects. Creating and enabling show in the journal at once, starting and updating only once a
 * frame has run, and destruction at the end of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "support/engine_fixture.h"

namespace {

using platform::Component;
using platform::SceneObject;

// Records every hook it receives into a shared journal as "name:Hook".
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  int updates = 0;

 protected:
  void Created() override { Log("Created"); }
  void Enabled() override { Log("Enabled"); }
  void Started() override { Log("Started"); }
  void Update() override {
    // The counter rises on each call but only the first call is logged, so the expected journals
    // do not grow with the number of frames.
    if (updates++ == 0) Log("Update");
  }
  void LateUpdate() override {
    // LateUpdate comes after Update in the same frame, so the counter is 1 here in the first
    // updated frame and higher in later ones.
    if (updates == 1) Log("LateUpdate");
  }
  void Disabled() override { Log("Disabled"); }
  void Destroyed() override { Log("Destroyed"); }

 private:
  void Log(const char* hook) { journal_.push_back(name_ + ":" + hook); }
  std::vector<std::string>& journal_;
  std::string name_;
};

using Journal = std::vector<std::string>;

class LifecycleTest : public testing_support::EngineTest {
 protected:
  Journal journal;
};

TEST_F(LifecycleTest, HooksRunInOrderOverAWholeLife) {
  SceneObject& o = scene().CreateObject("A");
  o.AddComponent<Recorder>(journal, "a");
  EXPECT_EQ(journal, (Journal{"a:Created", "a:Enabled"}));
  Frames(2);
  // Switching the object off and on adds one Disabled and one Enabled to the journal, but no
  // second Created or Started.
  o.SetActive(false);
  o.SetActive(true);
  platform::Handle<SceneObject> h(o);
  platform::Destroy(o);
  EXPECT_TRUE(h) << "destruction waits for the end of the frame";
  EXPECT_EQ(scene().Find("A"), nullptr) << "but the object is no longer found";
  Frames(1);
  EXPECT_FALSE(h);
  EXPECT_EQ(journal, (Journal{"a:Created", "a:Enabled", "a:Started", "a:Update", "a:LateUpdate", "a:Disabled",
                              "a:Enabled", "a:Disabled", "a:Destroyed"}));
  EXPECT_EQ(scene().Find("A"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectGetsNoHooksUntilActivated) {
  SceneObject& parent = scene().CreateObject("P");
  SceneObject& child = parent.AddChild("C");
  // The parent is hidden before the component is added, so even Created is held back until the
  // parent is shown again.
  parent.SetActive(false);
  auto& rec = child.AddComponent<Recorder>(journal, "c");
  Frames(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(rec.updates, 0);
  EXPECT_FALSE(child.activeInHierarchy());
  // Hiding the parent leaves the child's own flag alone; only the state taken over the whole
  // hierarchy is false.
  EXPECT_TRUE(child.activeSelf());

  parent.SetActive(true);
  EXPECT_EQ(journal, (Journal{"c:Created", "c:Enabled"}));
  Frames(1);
  EXPECT_EQ(journal.back(), "c:LateUpdate");
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsNextFrame) {
  struct Spawner : Component {
    Journal* j = nullptr;
    bool done = false;
    void Update() override {
      // Without this guard each further frame would add another Recorder and the journal would
      // keep growing.
      if (done) return;
      done = true;
      // Created and Enabled run inside this call, in the middle of the frame, while Started waits
      // for the next one.
      object().AddComponent<Recorder>(*j, "late");
    }
  };
  SceneObject& o = scene().CreateObject("A");
  o.AddComponent<Spawner>().j = &journal;
  Frames(1);
  EXPECT_EQ(journal, (Journal{"late:Created", "late:Enabled"}));
  Frames(1);
  EXPECT_EQ(journal, (Journal{"late:Created", "late:Enabled", "late:Started", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, DisablingAComponentKeepsItCreatedButSkipsUpdates) {
  SceneObject& o = scene().CreateObject("A");
  auto& rec = o.AddComponent<Recorder>(journal, "a");
  Frames(1);
  rec.SetEnabled(false);
  Frames(2);
  // The one update is from the frame before the component was disabled; the two frames since then
  // add none.
  EXPECT_EQ(rec.updates, 1);
  rec.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(rec.updates, 2);
  EXPECT_EQ(journal, (Journal{"a:Created", "a:Enabled", "a:Started", "a:Update", "a:LateUpdate", "a:Disabled",
                              "a:Enabled"}));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndInvalidatesHandles) {
  SceneObject& p = scene().CreateObject("P");
  SceneObject& c = p.AddChild("C");
  auto& rec = c.AddComponent<Recorder>(journal, "c");
  // Only the parent is destroyed below, yet the handles to the parent, the child and the child's
  // component must all turn empty.
  platform::Handle<SceneObject> hp(p), hc(c);
  platform::Handle<Recorder> hr(rec);
  Frames(1);
  platform::Destroy(p);
  EXPECT_TRUE(hc) << "still there until the end of the frame";
  Frames(1);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  EXPECT_EQ(hr.Get(), nullptr);
  EXPECT_EQ(journal.back(), "c:Destroyed");
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesScaledTime) {
  SceneObject& o = scene().CreateObject("Tap");
  platform::Handle<SceneObject> h(o);
  platform::Destroy(o, 2.0f);
  Frames(19);  // 1.9 s
  EXPECT_TRUE(h);
  // These frames bring the clock to 2.1 s, a whole frame past the delay, so rounding in the summed
  // frame times cannot decide the result.
  Frames(2);
  EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, HandleSlotReuseDoesNotResurrect) {
  platform::Handle<SceneObject> stale;
  {
    SceneObject& o = scene().CreateObject("Old");
    stale = platform::Handle<SceneObject>(o);
    platform::Destroy(o);
    // The object is really gone only after a frame. Without this step its slot could not be free
    // for the next object.
    Frames(1);
  }
  SceneObject& fresh = scene().CreateObject("New");  // likely reuses the slot
  // Whether or not the new object took over the slot, the old handle must stay empty and not point
  // to the newcomer.
  EXPECT_FALSE(stale);
  EXPECT_EQ(platform::Handle<SceneObject>(fresh).Get(), &fresh);
}

TEST_F(LifecycleTest, ReparentingUnderAHiddenObjectDisables) {
  SceneObject& hidden = scene().CreateObject("Hidden");
  hidden.SetActive(false);
  SceneObject& o = scene().CreateObject("O");
  o.AddComponent<Recorder>(journal, "o");
  // Moving an active object under a hidden one disables its components at once, with no frame in
  // between.
  ASSERT_TRUE(o.SetParent(&hidden));
  EXPECT_EQ(journal.back(), "o:Disabled");
  EXPECT_EQ(scene().Find("Hidden/O"), &o);
  // O is already a child of Hidden, so putting Hidden under O would close a loop.
  EXPECT_FALSE(hidden.SetParent(&o)) << "a cycle is refused";
}

TEST_F(LifecycleTest, FindByPathAndWorldTransform) {
  SceneObject& root = scene().CreateObject("Canvas");
  SceneObject& panel = root.AddChild("Panel");
  SceneObject& button = panel.AddChild("Button");
  root.transform.localPosition = {10, 0, 0};
  panel.transform.localScale = {2, 2, 1};
  button.transform.localPosition = {5, 1, 0};
  EXPECT_EQ(scene().Find("Canvas/Panel/Button"), &button);
  EXPECT_EQ(scene().Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(button.Path(), "Canvas/Panel/Button");
  // The button's local (5,1) is doubled by the panel's scale to (10,2), and the canvas offset of
  // 10 then gives (20,2).
  const platform::Vec3 w = button.WorldPosition();
  EXPECT_FLOAT_EQ(w.x, 20);
  EXPECT_FLOAT_EQ(w.y, 2);
}

}  // namespace
