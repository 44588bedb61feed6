/*
 * Covers copying an object with everything below it, both through "copy" entries in a scene file
 * and through Instantiate at run time. Every test starts from the same loaded palette scene, and
 * ExpectPointsInto then tells whether a template or a copy refers to its own parts while still
 * sharing Palette. The later tests change one copy to show that the others stay as they were, and
 * try the cases of copying into itself and of a type that is not registered.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/scene/instantiate.h"
#include "scene_test_fixture.h"

namespace scene_test {
namespace {

// A swatch template whose components point inside it (Icon, its own
// Mover, an event on itself) and outside it (Palette).
constexpr const char* kPalette = R"({"objects": [
  {"name": "Palette", "components": [{"type": "Mover", "label": "palette"}]},
  {"name": "Swatch", "template": true, "transform": {"position": [5, 0]},
   "components": [{"type": "Mover", "speed": 1, "numbers": [1, 2],
      "target": "@Swatch/Icon", "other": "@Palette", "weak": "@Swatch",
      "entries": [{"id": 1, "badge": "@Swatch/Icon", "owner": "@Swatch"}],
      "onClick": {"target": "@Swatch", "call": "Mover.Ping"}}],
   "children": [{"name": "Icon", "active": false, "components": [{"type": "Mover", "other": "@Swatch"}]}]},
  {"name": "Row", "children": [
    {"name": "Red", "copy": "@Swatch", "transform": {"position": [0, 1]}},
    {"name": "Blue", "copy": "@Swatch", "active": false}
  ]}
]})";

class TemplateTest : public SceneFileTest {
 protected:
  // The types must be registered before the scene is read, so the base class runs first.
  void SetUp() override {
    SceneFileTest::SetUp();
    MustLoad(kPalette);
  }
  // Checks that the Mover at `root` points inside `root` and at Palette.
  void ExpectPointsInto(SceneObject* root) {
    // These assertions end only this helper. The calling test goes on, but nothing below reads a
    // null pointer.
    ASSERT_TRUE(root);
    SceneObject* icon = root->Find("Icon");
    ASSERT_TRUE(icon);
    Mover& m = *root->GetComponent<Mover>();
    EXPECT_EQ(m.target, icon);
    EXPECT_EQ(m.other, &Get("Palette"));
    EXPECT_EQ(m.weak.Get(), &m);
    ASSERT_EQ(m.entries.size(), 1u);
    EXPECT_EQ(m.entries[0].badge, icon);
    EXPECT_EQ(m.entries[0].owner, &m);
    EXPECT_EQ(icon->GetComponent<Mover>()->other, &m);
    // The check compares with the count before the click, so it can run on an object that has been
    // pinged already.
    const int before = m.pings;
    m.onClick();
    EXPECT_EQ(m.pings, before + 1) << "the event calls the copy's own component";
  }
};

TEST_F(TemplateTest, TemplatesStayHiddenAndInFileCopiesPointIntoThemselves) {
  SceneObject* swatch = scene().Find("Swatch");
  EXPECT_FALSE(swatch->activeSelf());
  SceneObject* red = scene().Find("Row/Red");
  SceneObject* blue = scene().Find("Row/Blue");
  EXPECT_TRUE(red->activeInHierarchy());
  EXPECT_FALSE(blue->activeSelf());
  // A transform given in the file replaces the position of the template: [0, 1] gives (0, 1, 0),
  // with nothing left of the 5.
  EXPECT_EQ(red->transform.localPosition, (Vec3{0, 1, 0}));
  EXPECT_EQ(blue->transform.localPosition, (Vec3{5, 0, 0})) << "a copy keeps the original's transform unless given";
  EXPECT_FALSE(red->Find("Icon")->activeSelf()) << "objects below the copied root keep their flags";
  ExpectPointsInto(swatch);
  ExpectPointsInto(red);
  ExpectPointsInto(blue);
}

TEST_F(TemplateTest, RunTimeCopiesAreIndependentOfTheTemplateAndOfEachOther) {
  SceneObject* swatch = scene().Find("Swatch");
  SceneObject* row = scene().Find("Row");
  SceneObject* a = Instantiate(*swatch, row, registry_);
  SceneObject* b = Instantiate(*swatch, row, registry_);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->parent(), row);
  // New copies go to the end of the parent's children, so the second one made is the last.
  EXPECT_EQ(row->child(row->childCount() - 1), b);
  EXPECT_TRUE(a->activeInHierarchy()) << "the copy of a hidden template is shown";
  EXPECT_FLOAT_EQ(a->GetComponent<Mover>()->speedWhenCreated, 1.f) << "hooks ran after the fields were copied";
  ExpectPointsInto(a);
  ExpectPointsInto(b);

  // Changes one of each kind of state, namely a number, a list, a record in a list, the transform
  // and a child's name, since each could be shared by mistake in its own way.
  Mover& ma = *a->GetComponent<Mover>();
  ma.speed = 9;
  ma.numbers.push_back(3);
  ma.entries[0].id = 42;
  a->transform.localPosition = {7, 7, 7};
  a->Find("Icon")->SetName("Changed");
  const Mover& mt = *swatch->GetComponent<Mover>();
  const Mover& mb = *b->GetComponent<Mover>();
  for (const Mover* other : {&mt, &mb}) {
    EXPECT_FLOAT_EQ(other->speed, 1.f);
    EXPECT_EQ(other->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(other->entries[0].id, 1);
  }
  EXPECT_EQ(swatch->transform.localPosition, (Vec3{5, 0, 0}));
  EXPECT_TRUE(swatch->Find("Icon"));
  EXPECT_TRUE(b->Find("Icon"));

  // A copy of a copy points into itself as well.
  SceneObject* c = Instantiate(*a, nullptr, registry_);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->parent(), nullptr);
  // The icon of a was renamed above, so its copy is found under the new name. A target still equal
  // to a's icon would fail here.
  EXPECT_EQ(c->GetComponent<Mover>()->target, c->Find("Changed"));
  // The copy takes the values a has now, 9, and not the 1 from the file.
  EXPECT_FLOAT_EQ(c->GetComponent<Mover>()->speed, 9.f);
}

TEST_F(TemplateTest, CopyingAnObjectIntoItselfCopiesItOnce) {
  SceneObject* row = scene().Find("Row");
  // Row holds Red and Blue, so this is 2. Afterwards Row must have 3 children and the copy 2,
  // which fails if the copy also takes in itself.
  const std::size_t before = row->childCount();
  SceneObject* copy = Instantiate(*row, row, registry_);
  ASSERT_TRUE(copy);
  EXPECT_EQ(row->childCount(), before + 1);
  EXPECT_EQ(copy->childCount(), before);
}

TEST_F(TemplateTest, ComponentsWithoutARegisteredTypeCannotBeCopied) {
  SceneObject* swatch = scene().Find("Swatch");
  // Stray is missing from the registry and sits on a child, so the search for unregistered types
  // must reach below the copied root.
  swatch->Find("Icon")->AddComponent<Stray>();
  const std::size_t roots = scene().rootCount();
  platform::log::Capture capture;
  // One unregistered component refuses the whole copy: the result is null, and the root count
  // taken above must not change.
  EXPECT_EQ(Instantiate(*swatch, nullptr, registry_), nullptr);
  EXPECT_TRUE(capture.Has("scene.copy_unregistered"));
  ASSERT_FALSE(capture.records().empty());
  EXPECT_NE(capture.records().back().text.find("Stray on \"Swatch/Icon\""), std::string::npos)
      << capture.records().back().text;
  EXPECT_EQ(scene().rootCount(), roots) << "nothing is built";
}

}  // namespace
}  // namespace scene_test
