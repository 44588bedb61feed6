// A logic-only engine with a 400×200 screen, one screen canvas at scale 1
// and an event system, plus helpers to press, move and release the primary
// pointer (screen pixels from the bottom-left).
#pragma once

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace ui_test {

class UiTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Canvas::SetScreenSizeWithoutWindow({400, 200});
    canvas_ = &platform::CreateCanvas(scene(), "Canvas");
    scene().CreateObject("EventSystem").AddComponent<platform::EventSystem>();
  }
  platform::SceneObject& root() { return canvas_->object(); }
  platform::Canvas& canvas() { return *canvas_; }

  // A child with a layout rectangle and an image that catches rays.
  platform::SceneObject& AddImage(platform::SceneObject& parent, std::string name, platform::RectDesc desc) {
    platform::SceneObject& o = platform::AddRectChild(parent, std::move(name), desc);
    o.AddComponent<platform::Image>();
    return o;
  }

  void Pointer(platform::PointerEvent::Kind kind, platform::Vec2 p, int button = 0) {
    engine().input().Queue(platform::PointerEvent{kind, button, p});
    Frames(1);
  }
  void Down(platform::Vec2 p, int button = 0) { Pointer(platform::PointerEvent::Kind::Down, p, button); }
  void Move(platform::Vec2 p) { Pointer(platform::PointerEvent::Kind::Move, p); }
  void Up(platform::Vec2 p, int button = 0) { Pointer(platform::PointerEvent::Kind::Up, p, button); }

 private:
  platform::Canvas* canvas_ = nullptr;
};

}  // namespace ui_test
