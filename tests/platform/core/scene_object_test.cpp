// Looking components up by type on a scene object: by the class itself, by
// a base class, by an interface beside Component, with destroyed ones left
// out; the answers for one type are kept, so the same question about
// another type must not get them.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "support/engine_fixture.h"

namespace {

using platform::Component;
using platform::SceneObject;

struct Clickable {
  virtual ~Clickable() = default;
  virtual int Clicks() const = 0;
};
class Shape : public Component {};
class Square : public Shape {};
class Circle : public Shape, public Clickable {
 public:
  int Clicks() const override { return 3; }
};
class Label : public Component, public Clickable {
 public:
  int Clicks() const override { return 7; }
};

class SceneObjectTest : public testing_support::EngineTest {};

TEST_F(SceneObjectTest, ComponentsAreFoundByTheirTypeABaseOrAnInterface) {
  SceneObject& a = scene().CreateObject("A");
  SceneObject& b = scene().CreateObject("B");
  Square& square = a.AddComponent<Square>();
  Label& label = a.AddComponent<Label>();
  Circle& circle = b.AddComponent<Circle>();

  EXPECT_EQ(a.GetComponent<Square>(), &square);
  EXPECT_EQ(a.GetComponent<Shape>(), &square);
  EXPECT_EQ(a.GetComponent<Circle>(), nullptr);
  EXPECT_EQ(b.GetComponent<Shape>(), &circle) << "the same base, another class";
  EXPECT_EQ(b.GetComponent<Square>(), nullptr);
  // An interface: the pointer must be the interface's part of the object.
  ASSERT_NE(a.GetComponent<Clickable>(), nullptr);
  EXPECT_EQ(a.GetComponent<Clickable>()->Clicks(), 7);
  ASSERT_NE(b.GetComponent<const Clickable>(), nullptr);
  EXPECT_EQ(b.GetComponent<const Clickable>()->Clicks(), 3);
  EXPECT_EQ(a.GetComponents<Component>().size(), 2u);
  EXPECT_EQ(a.GetComponents<Clickable>().size(), 1u);
  EXPECT_EQ(a.GetComponent<Label>(), &label);

  // Once destruction is asked for, the component is no longer found.
  platform::Destroy(square);
  EXPECT_EQ(a.GetComponent<Shape>(), nullptr);
  EXPECT_EQ(a.GetComponent<Component>(), &label);
  Frames(1);
  EXPECT_EQ(a.GetComponents<Component>().size(), 1u);
}

}  // namespace
