/*
 * Loads scenes by their registered names and checks when they come alive, what happens to the
 * objects of the scene before, and which objects outlast the change. The fixture registers Menu
 * and Main, each as a function that fills the Scene it is given, and the totals in Counter tell
 * how many components woke and died. An accepted load takes effect in a later frame, so the tests
 * run Frames before they look at the new scene.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "support/engine_fixture.h"

namespace {

using platform::Component;
using platform::Handle;
using platform::SceneObject;

// The totals are static, so they cover all Counter components in whatever scene, and they would
// carry over from one test to the next if SetUp did not zero them.
struct Counter : Component {
  static inline int created = 0, destroyed = 0;
  void Created() override { ++created; }
  void Destroyed() override { ++destroyed; }
};

class SceneManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Counter::created = Counter::destroyed = 0;
    engine().scenes().Register("Menu", [](platform::Scene& s) { s.CreateObject("Menu").AddComponent<Counter>(); });
    engine().scenes().Register("Main", [](platform::Scene& s) {
      s.CreateObject("Main").AddComponent<Counter>();
      s.CreateObject("Main2").AddComponent<Counter>();
    });
  }
};

TEST_F(SceneManagerTest, BackgroundLoadHoldsActivationUntilAllowed) {
  auto load = engine().scenes().LoadSceneAsync("Main");
  ASSERT_TRUE(load);
  load->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(load->progress(), 0.f);
  Frames(1);
  // Progress stops at 0.9 while activation is held back; the last tenth comes with the activation
  // itself.
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_EQ(Counter::created, 0) << "a scene being loaded is not live";
  Frames(5);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(scene().Find("Main"), nullptr);

  load->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.f);
  EXPECT_EQ(scene().name(), "Main");
  EXPECT_NE(scene().Find("Main2"), nullptr);
  EXPECT_EQ(Counter::created, 2);
}

TEST_F(SceneManagerTest, SurvivorsOutliveASceneChangeOthersAreDestroyed) {
  engine().scenes().LoadScene("Menu");
  Frames(1);
  SceneObject& keeper = scene().CreateObject("SoundManager");
  keeper.AddChild("Player").AddComponent<Counter>();
  engine().scenes().DontDestroyOnLoad(*keeper.child(0));  // moves its whole tree
  Handle<SceneObject> menu(scene().Find("Menu")), kept(keeper);
  // One is the Menu scene's own component, the other sits on Player.
  EXPECT_EQ(Counter::created, 2);

  engine().scenes().LoadScene("Main");
  Frames(1);
  EXPECT_FALSE(menu);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(kept->activeInHierarchy());
  // Only the Menu component died; the one on Player moved away with its tree and lives on.
  EXPECT_EQ(Counter::destroyed, 1);
  EXPECT_EQ(kept->scene(), &engine().scenes().persistent());
}

// A component that keeps its object across scene changes as soon as it is
// created, as the sound manager does.
struct KeepsItself : Component {
  void Created() override { platform::Engine::Current().scenes().DontDestroyOnLoad(object()); }
};

// Keeper leaves the list of roots while the scene is still waking them. If a walk by index went on
// to 1, Next would have slid down to 0 and be passed over, leaving the count at 0.
TEST_F(SceneManagerTest, AnObjectKeptWhileItsSceneWakesDoesNotHideTheNext) {
  engine().scenes().Register("Keeping", [](platform::Scene& s) {
    s.CreateObject("Keeper").AddComponent<KeepsItself>();
    s.CreateObject("Next").AddComponent<Counter>();
  });
  engine().scenes().LoadScene("Keeping");
  Frames(1);
  ASSERT_NE(scene().Find("Next"), nullptr);
  EXPECT_EQ(Counter::created, 1) << "the root after the kept one came alive";
  EXPECT_NE(engine().scenes().persistent().Find("Keeper"), nullptr);
}

TEST_F(SceneManagerTest, UnknownSceneIsRefused) {
  platform::log::Capture cap;
  EXPECT_FALSE(engine().scenes().LoadScene("Nope"));
  // The two ways of loading refuse differently: LoadScene returns false, this one a null pointer
  // that callers must check.
  EXPECT_EQ(engine().scenes().LoadSceneAsync("Nope"), nullptr);
  EXPECT_TRUE(cap.Has("scene.unknown"));
}

}  // namespace
