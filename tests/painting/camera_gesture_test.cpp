// The paint camera's pan and zoom on a real engine with a 360x640 portrait
// window (aspect 0.5625), driven by injected mouse, finger and wheel input.
// With 0.1 s frames the pan's smoothing (rate 10) reaches its target in one
// frame and the zoom's (rate 5) covers half the way, so positions are exact.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "painting/camera_drag.h"
#include "painting/camera_zoom.h"
#include "painting/draw_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_builder.h"
#include "sound/sound_manager.h"

namespace {

using platform::PointerEvent;
using platform::TouchEvent;
using platform::Vec2;
using tintora::CameraDrag;
using tintora::CameraZoom;
using tintora::DrawManager;
using tintora::Mode;

constexpr int kWidth = 360, kHeight = 640;
constexpr Vec2 kCentre{180, 320};

// The paint screen's camera rig: the paint camera (also the main camera, as
// the stroke ray cast needs), the paint controller, and the two gesture
// components, started.
class CameraRig {
 public:
  CameraRig() {
    engine = std::make_unique<platform::Engine>(platform::EngineDesc{
        .window = platform::WindowDesc{.width = kWidth, .height = kHeight, .headless = true, .resizable = false},
        .fixedDt = 0.1});
    platform::Scene& scene = engine->scenes().active();
    platform::SceneObject& cam = scene.CreateObject("PaintCamera");
    cam.transform.localPosition = {0, 0, -10};
    camera = &cam.AddComponent<platform::Camera>();
    camera->orthographicSize = 5;
    camera->mainCamera = true;
    draw = &scene.CreateObject("PaintPanel").AddComponent<DrawManager>();
    platform::SceneObject& control = scene.CreateObject("CameraControl");
    drag = &control.AddComponent<CameraDrag>();
    drag->targetCamera = camera;
    zoom = &control.AddComponent<CameraZoom>();
    zoom->targetCamera = camera;
    engine->Frames(1);
    draw->SetMode(Mode::Zoom);
  }

  // Zooms to `size` and lets the camera settle there.
  void ZoomTo(float size) {
    CameraZoom::currentOrthographicSize = size;
    engine->Frames(40);
    ASSERT_NEAR(camera->orthographicSize, size, 1e-5f);
  }
  // World units of one screen pixel at the camera's size.
  float PixelWorld() const { return 2 * camera->orthographicSize / kHeight; }
  Vec2 position() const { return {camera->position().x, camera->position().y}; }

  void Mouse(PointerEvent::Kind kind, Vec2 p, int button = 0) {
    engine->input().Queue(PointerEvent{kind, button, p});
    engine->Frames(1);
  }
  void Finger(TouchEvent::Kind kind, int finger, Vec2 p) { engine->input().Queue(TouchEvent{kind, finger, p}); }
  void Frame() { engine->Frames(1); }

  std::unique_ptr<platform::Engine> engine;
  platform::Camera* camera = nullptr;
  DrawManager* draw = nullptr;
  CameraDrag* drag = nullptr;
  CameraZoom* zoom = nullptr;
};

// The camera is at (x, y), to a ten-thousandth of a unit.
testing::AssertionResult At(const CameraRig& rig, float x, float y) {
  const Vec2 at = rig.position();
  if (std::fabs(at.x - x) < 1e-4f && std::fabs(at.y - y) < 1e-4f) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "camera at (" << at.x << ", " << at.y << "), expected (" << x << ", " << y << ")";
}

// A mouse drag from the centre by `by` pixels in `steps` moves, released a frame later.
void MouseDrag(CameraRig& rig, Vec2 by, int steps = 4, int button = 0) {
  rig.Mouse(PointerEvent::Kind::Down, kCentre, button);
  for (int i = 1; i <= steps; ++i) rig.Mouse(PointerEvent::Kind::Move, kCentre + by * (static_cast<float>(i) / steps));
  rig.Mouse(PointerEvent::Kind::Move, kCentre + by);  // held still: nothing left to glide
  rig.Mouse(PointerEvent::Kind::Up, kCentre + by, button);
}

void FingerDrag(CameraRig& rig, Vec2 by, int steps = 4) {
  rig.Finger(TouchEvent::Kind::Down, 1, kCentre);
  rig.Frame();
  for (int i = 1; i <= steps; ++i) {
    rig.Finger(TouchEvent::Kind::Move, 1, kCentre + by * (static_cast<float>(i) / steps));
    rig.Frame();
  }
  rig.Frame();  // held still
  rig.Finger(TouchEvent::Kind::Up, 1, kCentre + by);
  rig.Frame();
}

TEST(CameraPanTest, AtTheStartingZoomADragDoesNotMoveTheCamera) {
  CameraRig rig;
  MouseDrag(rig, {120, -200});
  EXPECT_TRUE(At(rig, 0, 0));
  FingerDrag(rig, {-90, 150});
  EXPECT_TRUE(At(rig, 0, 0));
}

TEST(CameraPanTest, ClampRangeOnAPortraitCameraZoomedFrom5To3) {
  // x within ±(5 - 3) × 0.5625 = ±1.125, y within ±2. A drag of 400 pixels
  // asks for 400 × 3/320 = 3.75 units, past either edge.
  struct Case {
    const char* name;
    Vec2 by;
    float x, y;
  };
  const Case cases[] = {
      {"finger right and up: camera to the left and down", {400, 400}, -1.125f, -2},
      {"finger left and down", {-400, -400}, 1.125f, 2},
      {"finger right only", {400, 0}, -1.125f, 0},
      {"finger down only", {0, -400}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraRig rig;
    rig.ZoomTo(3);
    MouseDrag(rig, c.by);
    EXPECT_TRUE(At(rig, c.x, c.y));
    rig.engine->Frames(10);
    EXPECT_TRUE(At(rig, c.x, c.y));
  }
}

TEST(CameraPanTest, ThePictureFollowsTheFingerOneToOne) {
  // The paint camera is the main camera, so the pointer's world position
  // moves with it; the drag still has to move the picture by exactly the
  // finger's movement, by mouse (either button) and by finger.
  for (int input = 0; input < 3; ++input) {
    SCOPED_TRACE(input == 0 ? "left mouse" : input == 1 ? "right mouse" : "finger");
    CameraRig rig;
    rig.ZoomTo(3);
    const float u = rig.PixelWorld();  // 3/320
    if (input < 2) MouseDrag(rig, {40, -24}, 4, input);
    else FingerDrag(rig, {40, -24});
    EXPECT_TRUE(At(rig, -40 * u, 24 * u));
    rig.engine->Frames(5);
    EXPECT_TRUE(At(rig, -40 * u, 24 * u)) << "a release without a last movement does not glide";
    EXPECT_EQ(CameraDrag::isRunning, input == 2) << "a mouse release ends the run; a finger's does not";
  }
}

TEST(CameraPanTest, AFingerPushedPastTheEdgeBringsThePictureBackAsItReverses) {
  CameraRig rig;
  rig.ZoomTo(3);
  const float u = rig.PixelWorld();
  rig.Finger(TouchEvent::Kind::Down, 1, kCentre);
  rig.Frame();
  rig.Finger(TouchEvent::Kind::Move, 1, kCentre + Vec2{300, 0});  // asks for -2.8125
  rig.Frame();
  EXPECT_TRUE(At(rig, -1.125f, 0));
  rig.Finger(TouchEvent::Kind::Move, 1, kCentre + Vec2{260, 0});
  rig.Frame();
  EXPECT_TRUE(At(rig, -1.125f + 40 * u, 0));
}

TEST(CameraPanTest, AReleaseGlidesFiveTimesTheLastMovementAtHalfRate) {
  for (bool finger : {false, true}) {
    SCOPED_TRACE(finger ? "finger" : "mouse");
    CameraRig rig;
    rig.ZoomTo(3);
    const float u = rig.PixelWorld();
    if (finger) rig.Finger(TouchEvent::Kind::Down, 1, kCentre);
    else rig.engine->input().Queue(PointerEvent{PointerEvent::Kind::Down, 0, kCentre});
    rig.Frame();
    for (int i = 1; i <= 5; ++i) {
      const Vec2 p = kCentre + Vec2{8.f * i, 0};
      if (finger) rig.Finger(TouchEvent::Kind::Move, 1, p);
      else rig.engine->input().Queue(PointerEvent{PointerEvent::Kind::Move, 0, p});
      rig.Frame();
    }
    EXPECT_TRUE(At(rig, -40 * u, 0));
    // Released where the pointer is, right after a frame that moved it by 8.
    if (finger) rig.Finger(TouchEvent::Kind::Up, 1, kCentre + Vec2{40, 0});
    else rig.engine->input().Queue(PointerEvent{PointerEvent::Kind::Up, 0, kCentre + Vec2{40, 0}});
    rig.Frame();
    EXPECT_TRUE(At(rig, -60 * u, 0)) << "half of the way to 40 + 5 x 8 pixels in the release frame";
    EXPECT_FLOAT_EQ(rig.drag->speed, rig.drag->maxSpeed * 0.5f);
    rig.engine->Frames(30);
    EXPECT_TRUE(At(rig, -80 * u, 0));
  }
}

TEST(CameraPanTest, ADragThatStartsOnTheUiDoesNotBegin) {
  CameraRig rig;
  platform::Canvas& canvas = platform::CreateCanvas(rig.engine->scenes().active(), "Canvas");
  // A tool bar along the bottom 100 pixels.
  platform::AddRectChild(canvas.object(), "ToolBar", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 100}})
      .AddComponent<platform::Image>();
  rig.ZoomTo(3);
  const Vec2 bar{180, 50};
  rig.Mouse(PointerEvent::Kind::Down, bar);
  for (int i = 1; i <= 4; ++i) rig.Mouse(PointerEvent::Kind::Move, bar + Vec2{30.f * i, 60.f * i});
  rig.Mouse(PointerEvent::Kind::Up, bar + Vec2{120, 240});
  EXPECT_FALSE(CameraDrag::isRunning);
  EXPECT_TRUE(At(rig, 0, 0));

  // The same from the picture pans.
  MouseDrag(rig, {30, 60});
  EXPECT_NE(rig.position().x, 0.f);
}

// A drag from the picture that ends over the tool bar: the release there
// ends it, and a pointer that comes back with no button held (or no finger
// down) moves nothing.
TEST(CameraPanTest, AReleaseOverTheUiEndsTheDrag) {
  for (bool finger : {false, true}) {
    SCOPED_TRACE(finger ? "finger" : "mouse");
    CameraRig rig;
    platform::Canvas& canvas = platform::CreateCanvas(rig.engine->scenes().active(), "Canvas");
    platform::AddRectChild(canvas.object(), "ToolBar",
                           {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 100}})
        .AddComponent<platform::Image>();
    rig.ZoomTo(3);
    auto pointer = [&](TouchEvent::Kind touch, PointerEvent::Kind mouse, Vec2 p) {
      if (finger) {
        rig.Finger(touch, 1, p);
        rig.Frame();
      } else {
        rig.Mouse(mouse, p);
      }
    };
    pointer(TouchEvent::Kind::Down, PointerEvent::Kind::Down, kCentre);
    pointer(TouchEvent::Kind::Move, PointerEvent::Kind::Move, kCentre + Vec2{20, 0});
    pointer(TouchEvent::Kind::Move, PointerEvent::Kind::Move, {180, 50});  // onto the bar, still held
    pointer(TouchEvent::Kind::Up, PointerEvent::Kind::Up, {180, 50});      // released over it
    EXPECT_FALSE(CameraDrag::touchBegan);
    if (!finger) {
      EXPECT_FALSE(CameraDrag::isRunning) << "a mouse release ends the run";
    }
    rig.engine->Frames(30);
    const Vec2 rest = rig.position();
    ASSERT_NE(rest.x, 0.f) << "the drag panned";
    for (int i = 1; i <= 4; ++i) rig.Mouse(PointerEvent::Kind::Move, kCentre + Vec2{-60.f * i, 40.f * i});
    rig.engine->Frames(10);
    EXPECT_TRUE(At(rig, rest.x, rest.y)) << "the camera does not follow a pointer with nothing held";
  }
}

TEST(CameraZoomTest, PinchZoomsByAHundredthOfTheSpreadAndStaysInScope) {
  CameraRig rig;
  // Fingers 100 pixels apart, spreading 50 a frame (each finger 25).
  rig.Finger(TouchEvent::Kind::Down, 1, kCentre - Vec2{50, 0});
  rig.Finger(TouchEvent::Kind::Down, 2, kCentre + Vec2{50, 0});
  rig.Frame();
  EXPECT_TRUE(CameraZoom::isCameraZooming);
  for (int i = 1; i <= 4; ++i) {
    rig.Finger(TouchEvent::Kind::Move, 1, kCentre - Vec2{50.f + 25 * i, 0});
    rig.Finger(TouchEvent::Kind::Move, 2, kCentre + Vec2{50.f + 25 * i, 0});
    rig.Frame();
    EXPECT_NEAR(CameraZoom::currentOrthographicSize, 5 - 0.5f * i, 1e-4f);
  }
  rig.engine->Frames(30);
  EXPECT_NEAR(rig.camera->orthographicSize, 3, 1e-4f);
  EXPECT_TRUE(At(rig, 0, 0)) << "the first finger moved, but two fingers do not pan";

  // Spreading 200 more asks for size 1: held at the scope's minimum.
  rig.Finger(TouchEvent::Kind::Move, 1, kCentre - Vec2{250, 0});
  rig.Finger(TouchEvent::Kind::Move, 2, kCentre + Vec2{250, 0});
  rig.Frame();
  EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, 2);
  // Closing to 10 pixels apart asks for 2 + 4.9: held at the maximum.
  rig.Finger(TouchEvent::Kind::Move, 1, kCentre - Vec2{5, 0});
  rig.Finger(TouchEvent::Kind::Move, 2, kCentre + Vec2{5, 0});
  rig.Frame();
  EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, 5);
  rig.engine->Frames(30);
  EXPECT_NEAR(rig.camera->orthographicSize, 5, 1e-4f);
}

TEST(CameraZoomTest, AfterAPinchTheRemainingFingerStartsANewDragWithoutAJump) {
  CameraRig rig;
  rig.Finger(TouchEvent::Kind::Down, 1, kCentre);
  rig.Frame();
  rig.Finger(TouchEvent::Kind::Down, 2, kCentre + Vec2{100, 0});
  rig.Frame();
  // Both fingers move: the first 100 to the left, the second 100 to the right.
  rig.Finger(TouchEvent::Kind::Move, 1, kCentre - Vec2{100, 0});
  rig.Finger(TouchEvent::Kind::Move, 2, kCentre + Vec2{200, 0});
  rig.Frame();
  rig.engine->Frames(30);
  ASSERT_NEAR(rig.camera->orthographicSize, 3, 1e-4f);
  EXPECT_TRUE(At(rig, 0, 0));

  rig.Finger(TouchEvent::Kind::Up, 2, kCentre + Vec2{200, 0});
  rig.Frame();
  rig.Frame();
  // The remaining finger's first move re-anchors the drag where it is ...
  rig.Finger(TouchEvent::Kind::Move, 1, kCentre - Vec2{90, 0});
  rig.Frame();
  EXPECT_TRUE(At(rig, 0, 0));
  EXPECT_FALSE(CameraZoom::zoomStartedBefore);
  // ... and only what it moves from there pans.
  const float u = rig.PixelWorld();
  rig.Finger(TouchEvent::Kind::Move, 1, kCentre - Vec2{60, 0});
  rig.Frame();
  EXPECT_TRUE(At(rig, -30 * u, 0));
}

class ZoomSoundTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    zoomClip_ = platform::AudioClip::Load(std::filesystem::path(TINTORA_ASSET_DIR) / "audio/zoom.ogg");
  }
  static void TearDownTestSuite() { zoomClip_.reset(); }
  void SetUp() override {
    ASSERT_NE(zoomClip_, nullptr);
    auto& sound = rig_.engine->scenes().active().CreateObject("SoundManager").AddComponent<tintora::SoundManager>();
    sound.ZoomInOut = zoomClip_.get();
    rig_.Frame();
    sound.Muet = false;
  }
  // The one-shot player now playing, or nullptr.
  platform::SceneObject* OneShot() {
    platform::Scene& s = rig_.engine->scenes().active();
    for (std::size_t i = 0; i < s.rootCount(); ++i)
      if (platform::SceneObject* o = s.root(i); o->name() == "Sound" && !o->destroying())
        if (auto* p = o->GetComponent<platform::AudioSource>(); p && p->clip == zoomClip_.get()) return o;
    return nullptr;
  }

  static inline std::unique_ptr<platform::AudioClip> zoomClip_;
  CameraRig rig_;
};

TEST_F(ZoomSoundTest, WheelZoomsOneStepAFrameOfWheelMovementInZoomModeOnly) {
  rig_.draw->SetMode(Mode::Draw);
  rig_.engine->input().Queue(platform::WheelEvent{1});
  rig_.Frame();
  EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, 5) << "the wheel is not read while painting";
  EXPECT_EQ(OneShot(), nullptr);

  rig_.draw->SetMode(Mode::Zoom);
  platform::SceneObject* last = nullptr;
  for (int i = 1; i <= 2; ++i) {
    rig_.engine->input().Queue(platform::WheelEvent{1});
    rig_.Frame();
    // 0.01 x 1200 x 1/60 s a frame of wheel movement (12 units a second at
    // 60 frames a second), here with 0.1 s frames too.
    EXPECT_NEAR(CameraZoom::currentOrthographicSize, 5 - 0.2f * i, 1e-4f);
    platform::SceneObject* sound = OneShot();
    EXPECT_NE(sound, nullptr);
    EXPECT_NE(sound, last) << "a new zoom sound every wheel frame";
    last = sound;
  }
  rig_.engine->input().Queue(platform::WheelEvent{-1});
  rig_.Frame();
  EXPECT_NEAR(CameraZoom::currentOrthographicSize, 5 - 0.2f, 1e-4f);

  rig_.zoom->enableWheelZoom = false;
  rig_.engine->input().Queue(platform::WheelEvent{1});
  rig_.Frame();
  EXPECT_NEAR(CameraZoom::currentOrthographicSize, 5 - 0.2f, 1e-4f);
}

TEST_F(ZoomSoundTest, ZoomButtonsEnterZoomModeAndHoldingOneStopsThePan) {
  rig_.draw->SetMode(Mode::Draw);
  rig_.zoom->ZoomIn(6000);  // 0.01 x 6000 x 1/60 s
  EXPECT_EQ(rig_.draw->mode(), Mode::Zoom);
  EXPECT_NEAR(CameraZoom::currentOrthographicSize, 4, 1e-4f);
  EXPECT_NE(OneShot(), nullptr);
  rig_.zoom->ZoomOut(1500);
  EXPECT_NEAR(CameraZoom::currentOrthographicSize, 4.25f, 1e-4f);
  rig_.ZoomTo(3);

  const float u = rig_.PixelWorld();
  rig_.Finger(TouchEvent::Kind::Down, 1, kCentre);
  rig_.Frame();
  rig_.Finger(TouchEvent::Kind::Move, 1, kCentre + Vec2{10, 0});
  rig_.Frame();
  EXPECT_TRUE(At(rig_, -10 * u, 0));
  rig_.zoom->OnZoomOutPress();
  rig_.Finger(TouchEvent::Kind::Move, 1, kCentre + Vec2{30, 0});
  rig_.Frame();
  EXPECT_TRUE(At(rig_, -10 * u, 0)) << "no pan while a zoom button is held";
  rig_.zoom->OnZoomOutPressRelease();
  rig_.Finger(TouchEvent::Kind::Move, 1, kCentre + Vec2{40, 0});
  rig_.Frame();
  EXPECT_TRUE(At(rig_, -40 * u, 0));
}

TEST(CameraZoomTest, HidingThePaintPanelPinsTheCameraAtOnceAndEasesTheSizeBack) {
  CameraRig rig;
  rig.ZoomTo(3);
  MouseDrag(rig, {40, 40});
  ASSERT_NE(rig.position().x, 0.f);
  rig.draw->object().SetActive(false);
  EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, 5);
  rig.Frame();
  EXPECT_TRUE(At(rig, 0, 0));
  EXPECT_NEAR(rig.camera->orthographicSize, 4, 1e-4f) << "half of the way back in one frame";
}

}  // namespace
