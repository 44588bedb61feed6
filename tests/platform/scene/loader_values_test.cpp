/*
 * Feeds short scene texts to the loader and compares the objects, components and assets that come
 * out with what the text says. MustLoad reads a text into the active scene first; then
 * scene().Find and Get reach objects and their Mover by path from the root. References are
 * compared by address, so a check passes only if the loader linked the very object meant.
 */
#include <gtest/gtest.h>

#include "scene_test_fixture.h"

namespace scene_test {
namespace {

TEST_F(SceneFileTest, ReadsEveryKindOfValue) {
  MustLoad(R"({"format": 1, "objects": [
    {"name": "Root", "layer": 5, "transform": {"position": [1, 2], "rotation": [0, 0, 90], "scale": [2, 3]},
     "components": [{"type": "Mover", "on": true, "count": -7, "speed": 2.5, "label": "Hi",
        "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "color": "#FF800080", "area": [1, 2, 30, 40],
        "mode": "Zoom", "numbers": [3, 1, 2], "words": ["a", "b"], "limit": 0.5,
        "text": "notes/hello.txt"}]},
    {"name": "Plain", "active": false,
     "components": [{"type": "Mover", "enabled": false, "color": [0.5, 0.25, 1], "limit": null}]}
  ]})");
  SceneObject* root = scene().Find("Root");
  // A failed assertion inside MustLoad ends only MustLoad, so the pointer is checked again before
  // the lines below read through it.
  ASSERT_TRUE(root);
  EXPECT_EQ(root->layer, 5);
  // Two numbers are enough for a position or a scale. The missing z is 0 for the position and 1
  // for the scale, so [2, 3] becomes (2, 3, 1).
  EXPECT_EQ(root->transform.localPosition, (Vec3{1, 2, 0}));
  EXPECT_EQ(root->transform.localEulerAngles, (Vec3{0, 0, 90}));
  EXPECT_EQ(root->transform.localScale, (Vec3{2, 3, 1}));
  const Mover& m = Get("Root");
  EXPECT_TRUE(m.on);
  EXPECT_EQ(m.count, -7);
  EXPECT_FLOAT_EQ(m.speed, 2.5f);
  EXPECT_EQ(m.label, "Hi");
  EXPECT_EQ(m.v2, (Vec2{1, 2}));
  EXPECT_EQ(m.v3, (Vec3{1, 2, 3}));
  EXPECT_EQ(m.v4, (Vec4{1, 2, 3, 4}));
  // Colour text is read as red, green, blue, alpha in pairs of hex digits: FF gives 255/255 = 1,
  // 80 gives 128/255, 00 gives 0, and the last 80 is the alpha.
  EXPECT_FLOAT_EQ(m.color.r, 1.f);
  EXPECT_FLOAT_EQ(m.color.g, 128 / 255.f);
  EXPECT_FLOAT_EQ(m.color.b, 0.f);
  EXPECT_FLOAT_EQ(m.color.a, 128 / 255.f);
  EXPECT_EQ(m.area, (Rect{1, 2, 30, 40}));
  EXPECT_EQ(m.mode, Mode::Zoom);
  EXPECT_EQ(m.numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(m.words, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(m.limit, 0.5f);
  ASSERT_TRUE(m.text);
  EXPECT_EQ(m.text->text, "hello");
  EXPECT_FLOAT_EQ(m.speedWhenCreated, 2.5f) << "Created ran before the fields were set";

  SceneObject* plain = scene().Find("Plain");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->activeSelf());
  const Mover& p = *plain->GetComponent<Mover>();
  EXPECT_FALSE(p.enabled());
  // A list of three numbers leaves alpha at 1, and the null given for limit leaves that field
  // without a value.
  EXPECT_EQ(p.color, (Color{0.5f, 0.25f, 1, 1}));
  EXPECT_FALSE(p.limit);
}

TEST_F(SceneFileTest, ReferencesResolveForwardBetweenSiblingsAndRelatively) {
  MustLoad(R"({"objects": [
    {"name": "A", "components": [{"type": "Mover",
        "target": "@B/Deep", "other": "@B/Deep:Mover", "weak": {"object": "B/Deep", "component": "Mover"},
        "group": ["@A", "@B", null, "@./Kid", "@./Kid/.."]}],
     "children": [{"name": "Kid", "components": [{"type": "Mover", "target": "@../../B", "other": "@.."}]}]},
    {"name": "B", "children": [{"name": "Deep", "components": [{"type": "Mover", "other": "@A"}]}]}
  ]})");
  SceneObject* a = scene().Find("A");
  SceneObject* b = scene().Find("B");
  SceneObject* deep = scene().Find("B/Deep");
  const Mover& ma = Get("A");
  // Deep comes later in the text than A, so these links cannot be settled while A itself is being
  // read.
  EXPECT_EQ(ma.target, deep);
  EXPECT_EQ(ma.other, deep->GetComponent<Mover>());
  EXPECT_EQ(ma.weak.Get(), deep->GetComponent<Mover>());
  // A null keeps its place in the list, and "@./Kid/.." steps down to Kid and back up, so the last
  // entry is A again.
  EXPECT_EQ(ma.group, (std::vector<SceneObject*>{a, b, nullptr, scene().Find("A/Kid"), a}));
  // From Kid, ".." is A and "../.." is the level of the roots, where B is found.
  EXPECT_EQ(Get("A/Kid").target, b);
  EXPECT_EQ(Get("A/Kid").other, &ma) << "a component field given an object takes its component of that type";
  EXPECT_EQ(Get("B/Deep").other, &ma);
}

TEST_F(SceneFileTest, ListsOfRecordsWithNestedListsAndReferences) {
  MustLoad(R"({"objects": [
    {"name": "Catalogue", "components": [{"type": "Mover",
      "entries": [
        {"id": 1, "name": "Cat", "tint": "#00FF00", "points": [[0, 1], [2, 3]], "badge": "@Catalogue/Lock"},
        {"id": 2, "name": "Dog", "locked": true, "owner": "@Catalogue"},
        {}
      ],
      "shelf": {"title": "Animals", "entries": [{"id": 9, "owner": "@Catalogue"}]}}],
     "children": [{"name": "Lock"}]}
  ]})");
  const Mover& m = Get("Catalogue");
  ASSERT_EQ(m.entries.size(), 3u);
  EXPECT_EQ(m.entries[0].id, 1);
  EXPECT_EQ(m.entries[0].name, "Cat");
  EXPECT_EQ(m.entries[0].tint, (Color{0, 1, 0, 1}));
  EXPECT_EQ(m.entries[0].points, (std::vector<Vec2>{{0, 1}, {2, 3}}));
  EXPECT_EQ(m.entries[0].badge, scene().Find("Catalogue/Lock"));
  EXPECT_FALSE(m.entries[0].locked);
  EXPECT_TRUE(m.entries[1].locked);
  // The reference names an object, but owner holds a Mover, so it gets the Mover of that object,
  // here the one that contains the record.
  EXPECT_EQ(m.entries[1].owner, &m);
  EXPECT_EQ(m.entries[2].id, 0) << "missing record fields keep their defaults";
  EXPECT_EQ(m.shelf.title, "Animals");
  ASSERT_EQ(m.shelf.entries.size(), 1u);
  EXPECT_EQ(m.shelf.entries[0].owner, &m);
}

TEST_F(SceneFileTest, EventsCallBoundMethodsWhileTheTargetExists) {
  MustLoad(R"({"objects": [
    {"name": "Button", "components": [{"type": "Mover",
       "onClick": {"target": "@Manager", "call": "Mover.Ping"},
       "onValue": {"target": "@Manager", "call": "Mover.Add"},
       "onToggle": {"target": "@Manager:Mover", "call": "Mover.Add", "arg": 10}}]},
    {"name": "Manager", "components": [{"type": "Mover"}]}
  ]})");
  Mover& button = Get("Button");
  Mover& manager = Get("Manager");
  button.onClick();
  button.onClick();
  button.onValue(1.5f);
  button.onToggle(true);  // the constant in the file wins over the event's own value
  EXPECT_EQ(manager.pings, 2);
  // onValue passes on its own 1.5 and onToggle adds the constant 10 in place of true, which makes
  // 11.5.
  EXPECT_FLOAT_EQ(manager.sum, 11.5f);
  // The frame that follows lets the destruction take effect before the event fires again. The
  // manager reference must not be read after it.
  platform::Destroy(*scene().Find("Manager"));
  Frames(1);
  button.onClick();  // the target is gone: nothing happens, nothing crashes
}

TEST_F(SceneFileTest, OneAssetPathGivesOneSharedAsset) {
  MustLoad(R"({"objects": [
    {"name": "A", "components": [{"type": "Mover", "text": "notes/hello.txt"}]},
    {"name": "B", "components": [{"type": "Mover", "text": "notes/hello.txt"}]}
  ]})");
  EXPECT_EQ(Get("A").text, Get("B").text);
  // Get returns references, so the test adds no owner of its own. A local copy of the pointer
  // would raise the count to 3.
  EXPECT_EQ(Get("A").text.use_count(), 2) << "components own the asset; nothing else keeps it";
}

}  // namespace
}  // namespace scene_test
