// Values behind getters and setters, UiEvent bindings from a file, and assets
// that components point at without owning them: as read, and as copied.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/lifecycle.h"
#include "platform/scene/asset_pins.h"
#include "platform/scene/instantiate.h"
#include "platform/ui/ui_event.h"
#include "scene_test_fixture.h"

namespace scene_test {
namespace {

// Keeps its values private; counts the setter calls and notes whether the
// partner reference was already resolved when it was set.
class Gauge : public Component {
 public:
  float level() const { return level_; }
  void SetLevel(float v) {
    level_ = v;
    ++levelSets;
  }
  Mover* partner() const { return partner_; }
  // Runs only after all references are resolved, so a partner that stands later in the file is
  // already a usable pointer here.
  void SetPartner(Mover* m) { partner_ = m; }
  int limit() const { return limit_; }

  UiEvent<> onPress;
  UiEvent<bool> onSwitch;
  UiEvent<Vec2> onMove;
  // Does not own the asset. The AssetPins component on the same object keeps it alive, as the last
  // test shows.
  const TextAsset* note = nullptr;
  int levelSets = 0;
  // Public, unlike the other stored values, because the setter lambda in SetUp writes it from
  // outside the class.
  int limit_ = 0;

 private:
  float level_ = 0;
  Mover* partner_ = nullptr;
};

class PropertiesEventsTest : public SceneFileTest {
 protected:
  // The base class has to run first: it registers Mover and the text assets, which the scenes
  // below use next to Gauge.
  void SetUp() override {
    SceneFileTest::SetUp();
    registry_.Register<Gauge>("Gauge")
        .Property("level", &Gauge::level, &Gauge::SetLevel)
        .Property("partner", &Gauge::partner, &Gauge::SetPartner)
        .Property("limit", &Gauge::limit,
                  [](Gauge& g, int v) -> std::optional<std::string> {
                    // A returned text makes the load fail with that reason, and nullopt means the
                    // value was taken. The check stands before the write, so a refused value never
                    // reaches limit_.
                    if (v < 0) return "a limit is never negative";
                    g.limit_ = v;
                    return std::nullopt;
                  })
        .Field("note", &Gauge::note)
        .Field("onPress", &Gauge::onPress)
        .Field("onSwitch", &Gauge::onSwitch)
        .Field("onMove", &Gauge::onMove);
  }
};

TEST_F(PropertiesEventsTest, PropertiesGoThroughTheSetterAndReferencesAreSetOnceResolved) {
  MustLoad(R"({"objects": [
    {"name": "G", "components": [{"type": "Gauge", "level": 0.75, "partner": "@M:Mover", "limit": 3}]},
    {"name": "M", "components": [{"type": "Mover"}]}]})");
  Gauge& g = Get<Gauge>("G");
  EXPECT_FLOAT_EQ(g.level(), 0.75f);
  EXPECT_EQ(g.levelSets, 1);
  EXPECT_EQ(g.partner(), &Get<Mover>("M"));  // set after the forward reference resolved
  EXPECT_EQ(g.limit(), 3);
}

TEST_F(PropertiesEventsTest, BadPropertyValuesFailWithTheirPath) {
  // Each entry pairs one faulty Gauge with a part of the message it must cause. Together they
  // cover the setter's own refusal, a wrong value type, missing targets and assets, and event
  // bindings of the wrong shape, argument type or method name.
  const struct {
    const char* component;
    const char* reason;
  } cases[] = {
      {R"({"type": "Gauge", "limit": -1})", "a limit is never negative"},
      {R"({"type": "Gauge", "level": "high"})", "expected float"},
      {R"({"type": "Gauge", "partner": "@Nobody:Mover"})", "not found"},
      {R"({"type": "Gauge", "onPress": {"target": "@G:Mover", "call": "Mover.Ping"}})", "expected a list of calls"},
      {R"({"type": "Gauge", "onPress": [{"target": "@G:Mover", "call": "Mover.Add"}]})", "Mover.Add takes float"},
      {R"({"type": "Gauge", "onMove": [{"target": "@G:Mover", "call": "Mover.Toggle"}]})", "Mover.Toggle takes bool"},
      {R"({"type": "Gauge", "onSwitch": [{"target": "@G:Mover", "call": "Mover.Fly"}]})", "has no method \"Fly\""},
      {R"({"type": "Gauge", "note": "notes/missing.txt"})", "not found"},
  };
  for (const auto& c : cases) {
    // Puts a Mover at index 0, so that "@G:Mover" has something to find, and the faulty Gauge at
    // index 1. The closing text ends the component list, the object, the object list and the file.
    const std::string text = std::string(R"({"objects": [{"name": "G", "components": [{"type": "Mover"}, )") +
                             c.component + "]}]}";
    const SceneLoadResult r = Load(text);
    ASSERT_FALSE(r.ok()) << c.component;
    // The 1 in the path is the Gauge's index, so a message that blamed the Mover would not match.
    EXPECT_NE(r.Message().find("/objects/0/components/1/"), std::string::npos) << r.Message();
    EXPECT_NE(r.Message().find(c.reason), std::string::npos) << r.Message();
    // A failed load must leave no roots. That also lets the next case use the name G in the same
    // scene.
    EXPECT_EQ(scene().rootCount(), 0u);
  }
}

TEST_F(PropertiesEventsTest, FileBindingsCallTheirTargetsWithTheEventValueOrTheirConstant) {
  MustLoad(R"({"objects": [{"name": "G", "components": [{"type": "Mover"}, {"type": "Gauge",
    "onPress": [{"target": "@G:Mover", "call": "Mover.Ping"}, {"target": "@G:Mover", "call": "Mover.Add", "arg": 2.5}],
    "onSwitch": [{"target": "@G:Mover", "call": "Mover.Toggle"}],
    "onMove": [{"target": "@G:Mover", "call": "Mover.Ping"}]}]}]})");
  Gauge& g = Get<Gauge>("G");
  Mover& m = Get<Mover>("G");
  g.onPress.Invoke();
  g.onSwitch.Invoke(true);
  g.onMove.Invoke(Vec2{1, 2});
  // One ping comes from onPress and one from onMove, whose Vec2 is dropped because Ping takes no
  // value. The sum is the constant 2.5, since onPress has no value to give.
  EXPECT_EQ(m.pings, 2);
  EXPECT_FLOAT_EQ(m.sum, 2.5f);
  EXPECT_TRUE(m.toggled);
  // Clearing the run-time listeners keeps what the file bound.
  g.onPress.RemoveAllListeners();
  g.onPress.Invoke();
  EXPECT_EQ(m.pings, 3);
  // A target that is gone is skipped.
  Lifecycle::DestroyNow(m);
  // Both bindings of onPress point at the destroyed Mover. The check is that the call returns, and
  // m must not be read any more.
  g.onPress.Invoke();
}

TEST_F(PropertiesEventsTest, CopiesCarryFileBindingsRedirectedAndNeverRunTimeListeners) {
  MustLoad(R"({"objects": [
    {"name": "Outside", "components": [{"type": "Mover"}]},
    {"name": "Item", "template": true, "components": [{"type": "Mover"}, {"type": "Gauge", "level": 0.5,
      "partner": "@Item:Mover",
      "onPress": [{"target": "@Item:Mover", "call": "Mover.Ping"}, {"target": "@Outside:Mover", "call": "Mover.Ping"}]}]}]})");
  Gauge& original = Get<Gauge>("Item");
  int runTime = 0;
  // The listener holds runTime by reference and belongs to the original only, so any rise of the
  // counter shows that the original was invoked.
  original.onPress.AddListener([&] { ++runTime; });

  SceneObject* copy = Instantiate(*scene().Find("Item"), nullptr, registry_);
  ASSERT_TRUE(copy);
  Gauge& g = *copy->GetComponent<Gauge>();
  Mover& own = *copy->GetComponent<Mover>();
  EXPECT_FLOAT_EQ(g.level(), 0.5f);
  EXPECT_EQ(g.partner(), &own);  // a reference into the copy points into the copy
  // Just the two calls from the file. A copied run-time listener would make it 3.
  EXPECT_EQ(g.onPress.listenerCount(), 2u);

  g.onPress.Invoke();
  EXPECT_EQ(own.pings, 1);
  EXPECT_EQ(Get<Mover>("Item").pings, 0);
  EXPECT_EQ(Get<Mover>("Outside").pings, 1);  // outside the copy: the same target
  EXPECT_EQ(runTime, 0);

  original.onPress.Invoke();
  EXPECT_EQ(runTime, 1);
  // Still 1 from the copy's own event: the original's binding goes to the Mover on Item, not to
  // the one on the copy.
  EXPECT_EQ(own.pings, 1);
}

TEST_F(PropertiesEventsTest, PointedAtAssetsLiveAsLongAsAnObjectThatNamesThem) {
  MustLoad(R"({"objects": [{"name": "Item", "template": true,
    "components": [{"type": "Gauge", "note": "notes/hello.txt"}]}]})");
  SceneObject& original = *scene().Find("Item");
  ASSERT_TRUE(original.GetComponent<AssetPins>());
  // A weak pointer lets the test watch the asset without keeping it alive. With a shared pointer
  // the last check could not pass.
  std::weak_ptr<void> asset = original.GetComponent<AssetPins>()->assets().at(0);
  EXPECT_EQ(original.GetComponent<Gauge>()->note->text, "hello");

  SceneObject* copy = Instantiate(original, nullptr, registry_);
  ASSERT_TRUE(copy);
  // The original goes first, so from here only what the copy holds can keep the text loaded. The
  // reference to the original is dead after this line.
  Lifecycle::DestroyNow(original);
  ASSERT_FALSE(asset.expired());
  EXPECT_EQ(copy->GetComponent<Gauge>()->note->text, "hello");
  // With the copy goes the last holder, so the asset must be freed at once.
  Lifecycle::DestroyNow(*copy);
  EXPECT_TRUE(asset.expired());
}

}  // namespace
}  // namespace scene_test
