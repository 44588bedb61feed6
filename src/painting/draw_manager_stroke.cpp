// The per-frame stroke step: a touch-down on the paint quad begins a stroke
// on the surface at the texel under the finger (a snapshot, the region, a
// first dab) and logs it; a held, moving pointer paints a segment to the
// texel under it; the release chimes and leaves an effect.
#include <limits>

#include "painting/draw_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/material.h"
#include "platform/gfx/physics.h"
#include "platform/scene/instantiate.h"
#include "platform/tween/ease.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_tweens.h"
#include "platform/ui/ui_raycast.h"
#include "sound/sound_manager.h"

namespace tintora {

using platform::Vec2;
using platform::Vec3;
using Sound = SoundManager::Sound;

void DrawManager::Update() {
  FollowScreen();
  const platform::Input& input = platform::Engine::Current().input();
  StoreFinished(false);
  TakeFilm();
  KeepDrafts();
  // A replay owns the page until it ends: touches paint nothing meanwhile.
  if (replay_.active) {
    StepReplay();
    return;
  }
  if (!Drawing_ || mode_ != Mode::Draw) {
    // A press on a zoom button switches to zoom mode while the finger is
    // still down over the button; its release must still end that UI touch,
    // or the first touch back in drawing mode would be taken for it.
    if (input.GetMouseButtonUp(0)) {
      isOverUIObject_ = false;
      surface_.EndStroke();
    }
    return;
  }
  const Vec2 pointer = input.mousePosition();
  const bool released = input.GetMouseButtonUp(0);

  if (input.GetMouseButtonDown(0)) {
    if (IsPointerOverUIObject()) isOverUIObject_ = true;
    else if (!isOverUIObject_) TouchDown(pointer, released);
  } else if (input.GetMouseButton(0) && !isOverUIObject_) {
    HeldStep(pointer);
  }
  // A quick tap (common at a low frame rate) is pressed and released in the
  // same frame: its release is handled right after its touch-down.
  if (released) Release(pointer);
}

StrokeStyle DrawManager::CurrentStyle() const {
  StrokeStyle style;
  style.kind = PaintKindOf(playMode_, colorsMode_);
  style.color = colour_;
  style.radius = static_cast<float>(brushSize_);
  style.stickerWidth = StickerWidth;
  style.patternTile = PatternTile;
  // The swatches send their images to the stroke material.
  if (blitMaterial_) {
    style.sticker = blitMaterial_->GetTexture("_BrushTex");
    style.pattern = blitMaterial_->GetTexture("_PatterneTex");
  }
  return style;
}

// A touch-down on the picture (or beside it: then nothing is painted by this
// touch at all).
void DrawManager::TouchDown(Vec2 pointer, bool releasedToo) {
  surface_.EndStroke();
  const std::optional<Vec2> texel = TexelUnder(pointer);
  if (!texel) return;
  // A tap released in this very frame leaves the top bar where it is.
  if (TopBanner && !releasedToo) SlideTopBar(TopBanner->rect().height + 30);
  const bool full = surface_.undoCount() == PaintSurface::kMaxUndo;
  page().BeginStroke(*texel, CurrentStyle());
  SnapshotTaken(full);
  ShowHistory();
  log_.Begin(LogTime(), *texel, CurrentLook());
  PlayTouchDownSound();
}

void DrawManager::HeldStep(Vec2 pointer) {
  // A finger that slides onto the UI paints this last segment, then stops.
  if (IsPointerOverUIObject()) isOverUIObject_ = true;
  // Without a touch-down on the picture there is no region of this touch to
  // paint in (the surface has no stroke under way).
  if (!surface_.stroking()) return;
  if (const std::optional<Vec2> texel = TexelUnder(pointer))
    if (surface_.PaintSegment(*texel)) log_.Segment(LogTime(), *texel);
}

void DrawManager::Release(Vec2 pointer) {
  const bool onPicture = surface_.stroking();
  // Only a stroke that painted on the picture is finished with the chime.
  if (!isOverUIObject_ && onPicture) {
    PlaySound(Sound::FinishDrawing);
    SpawnEffect(pointer);
  }
  if (onPicture) {
    PaintChanged();
    KeepSnapshotReady();
  }
  SlideTopBar(0);
  isOverUIObject_ = false;
  surface_.EndStroke();
}

bool DrawManager::IsPointerOverUIObject() const {
  return !platform::RaycastAll(platform::Engine::Current().input().mousePosition()).empty();
}

std::optional<Vec2> DrawManager::TexelUnder(Vec2 screen) const {
  const platform::Camera* cam = platform::Camera::main();
  if (!cam) return std::nullopt;
  const auto found = platform::Physics::Raycast(cam->ScreenPointToRay(screen),
                                                std::numeric_limits<float>::infinity(), layerMask);
  if (!found) return std::nullopt;
  const TextureDimensions dims = surface_.dimensions();
  return Vec2{found->textureCoord.x * static_cast<float>(dims.w), found->textureCoord.y * static_cast<float>(dims.h)};
}

void DrawManager::PlayTouchDownSound() const {
  if (drawMode_ == DrawMode::Fill) PlaySound(playMode_ == PlayMode::Pattern ? Sound::OnBrush : Sound::OnFill);
  else if (drawMode_ == DrawMode::Brush) PlaySound(playMode_ == PlayMode::Sticker ? Sound::OnFill : Sound::OnBrush);
}

void DrawManager::SlideTopBar(float y) {
  if (!TopBanner) return;
  platform::TweenAnchorPosY(*TopBanner, y, kTopBarSeconds).SetEase(platform::Ease::Flash);
}

void DrawManager::SpawnEffect(Vec2 screen) {
  if (!Effect) return;
  platform::SceneObject* copy = platform::Instantiate(*Effect, &object());
  if (!copy) return;
  Vec3 world{screen.x, screen.y, 0};
  if (const platform::Camera* cam = platform::Camera::main()) world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  world.z = 0;
  copy->transform.localPosition = world;
  platform::Destroy(*copy, kEffectLifetime);
}

}  // namespace tintora
