// A zoom-in button wired in a scene file as the paint screen has it: an
// animated button whose click zooms in, with its press and release bound to
// pausing and resuming the pan, worked through the real event system at
// several frame rates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "painting/animated_button.h"
#include "painting/camera_and_button_types.h"
#include "painting/camera_drag.h"
#include "painting/camera_zoom.h"
#include "painting/draw_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_types.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/canvas.h"

namespace {

using platform::PointerEvent;
using tintora::CameraDrag;
using tintora::CameraZoom;
using tintora::Mode;

constexpr const char* kScene = R"({
  "objects": [
    {"name": "PaintCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "CameraControl", "components": [
      {"type": "CameraDrag", "targetCamera": "@PaintCamera:Camera"},
      {"type": "CameraZoom", "targetCamera": "@PaintCamera:Camera", "cameraScope": [2, 5], "speed": 5}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "ZoomIn", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-50, 50],
         "sizeDelta": [80, 80]},
        {"type": "Image"},
        {"type": "Animator", "controller": {"parameters": [{"name": "Pressed"}, {"name": "Selected"}],
                                            "states": [{"name": "Normal"}]}},
        {"type": "AnimatedButton", "selectable": false,
         "m_OnClick": [{"target": "@CameraControl:CameraZoom", "call": "CameraZoom.ZoomIn", "arg": 1500}]},
        {"type": "CameraZoomButton",
         "onPress": [{"target": "@CameraControl:CameraZoom", "call": "CameraZoom.OnZoomInPress"}],
         "onRelease": [{"target": "@CameraControl:CameraZoom", "call": "CameraZoom.OnZoomInPressRelease"}]}]}]}
  ]
})";

// One tap is one zoom step at any frame rate: two taps at 10, 30 and 60
// frames a second leave the same target size, and the camera settles there.
TEST(CameraZoomButtonTest, TheSceneWiredZoomInButtonZoomsOneStepATapAndPausesThePanWhileHeld) {
  for (const double dt : {0.1, 0.033, 0.016}) {
    SCOPED_TRACE(dt);
    platform::Engine engine({.fixedDt = dt});
    platform::Canvas::SetScreenSizeWithoutWindow({400, 200});
    platform::ComponentRegistry registry;
    platform::RegisterEngineTypes(registry);
    tintora::RegisterCameraAndButtonTypes(registry);
    platform::Scene& scene = engine.scenes().active();
    auto& draw = scene.CreateObject("PaintPanel").AddComponent<tintora::DrawManager>();
    const platform::SceneLoadResult loaded = platform::LoadSceneText(kScene, "zoom_button.json", scene, registry);
    ASSERT_TRUE(loaded.ok()) << loaded.Message();
    engine.Frames(1);
    CameraDrag::isRunning = true;  // a pan run is on
    const int clickFrames = static_cast<int>(std::ceil(tintora::AnimatedButton::kClickDelay / dt)) + 1;

    for (int tap = 1; tap <= 2; ++tap) {
      engine.input().Queue(PointerEvent{PointerEvent::Kind::Down, 0, {350, 50}});
      engine.Frames(1);
      EXPECT_FALSE(CameraDrag::isRunning) << "held: no pan";
      if (tap == 1) {
        EXPECT_EQ(draw.mode(), Mode::Draw) << "the click waits 0.1 s";
      }
      engine.Frames(clickFrames);
      EXPECT_EQ(draw.mode(), Mode::Zoom);
      // One step: 0.01 x 1500 x 1/60 s, whatever this frame's time.
      EXPECT_NEAR(CameraZoom::currentOrthographicSize, 5 - 0.25f * tap, 1e-4f);
      engine.input().Queue(PointerEvent{PointerEvent::Kind::Up, 0, {350, 50}});
      engine.Frames(1);
      EXPECT_TRUE(CameraDrag::isRunning);
    }
    engine.Frames(static_cast<int>(4 / dt));  // four seconds
    EXPECT_NEAR(scene.Find("PaintCamera")->GetComponent<platform::Camera>()->orthographicSize, 4.5f, 1e-3f);
  }
}

}  // namespace
