// The per-frame stroke step: a touch-down on the paint quad takes a
// snapshot, builds the region mask under the finger and paints a first dab;
// a held, moving pointer paints a segment from the last painted texel; the
// release chimes and leaves an effect. A segment is painted on the GPU: the
// rows of its working box are drawn as one batch of line primitives into
// the paint layer with pass 0 of the stroke material.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "painting/draw_manager.h"
#include "painting/row_rasteriser.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/gl.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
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
  KeepDrafts();
  // A replay owns the page until it ends: touches paint nothing meanwhile.
  if (replay_.active) {
    StepReplay();
    return;
  }
  if (!Drawing || mode != Mode::Draw) {
    // A press on a zoom button switches to zoom mode while the finger is
    // still down over the button; its release must still end that UI touch,
    // or the first touch back in drawing mode would be taken for it.
    if (input.GetMouseButtonUp(0)) {
      isOverUIObject = false;
      strokeOnPicture_ = false;
    }
    return;
  }
  const Vec2 pointer = input.mousePosition();
  const bool released = input.GetMouseButtonUp(0);

  if (input.GetMouseButtonDown(0)) {
    if (IsPointerOverUIObject()) isOverUIObject = true;
    else if (!isOverUIObject) TouchDown(pointer, released);
  } else if (input.GetMouseButton(0) && !isOverUIObject) {
    HeldStep(pointer);
  }
  // A quick tap (common at a low frame rate) is pressed and released in the
  // same frame: its release is handled right after its touch-down.
  if (released) Release(pointer);
}

// A touch-down on the picture (or beside it: then nothing is painted by this
// touch at all).
void DrawManager::TouchDown(Vec2 pointer, bool releasedToo) {
  strokeOnPicture_ = false;
  if (!CastPointer(pointer)) return;
  strokeOnPicture_ = true;
  // A tap released in this very frame leaves the top bar where it is.
  if (TopBanner && !releasedToo) SlideTopBar(TopBanner->rect().height + 30);
  const Vec2 p = TexelOfHit();
  SaveUndo();
  log_.Begin(LogTime(), p, CurrentLook());
  FillMask(p, p);
  if (blitMaterial_) {
    blitMaterial_->SetTexture("_MaskTex", FinalTex_.get());
    blitMaterial_->SetVector("_FirstPos", {p.x, p.y, 0, 0});
  }
  Line(p, p);
  lastMPos_ = p;
  PlayTouchDownSound();
}

void DrawManager::HeldStep(Vec2 pointer) {
  // A finger that slides onto the UI paints this last segment, then stops.
  if (IsPointerOverUIObject()) isOverUIObject = true;
  // Without a touch-down on the picture there is no region of this touch to
  // paint in: the mask bound now belongs to an earlier stroke, perhaps of
  // another picture.
  if (!strokeOnPicture_) return;
  if (!CastPointer(pointer)) return;
  const Vec2 p = TexelOfHit();
  const Vec2 d = p - lastMPos_;
  if (d.x * d.x + d.y * d.y < 1e-10f) return;
  // A sticker is placed at touch-down only.
  if (playMode == PlayMode::Paint || playMode == PlayMode::Pattern) {
    Line(p, lastMPos_);
    log_.Segment(LogTime(), p);
  }
  lastMPos_ = p;
}

void DrawManager::Release(Vec2 pointer) {
  // Only a stroke that painted on the picture is finished with the chime.
  if (!isOverUIObject && strokeOnPicture_) {
    PlaySound(Sound::FinishDrawing);
    SpawnEffect(pointer);
  }
  if (strokeOnPicture_) PaintChanged();
  SlideTopBar(0);
  isOverUIObject = false;
  strokeOnPicture_ = false;
}

bool DrawManager::IsPointerOverUIObject() const {
  return !platform::RaycastAll(platform::Engine::Current().input().mousePosition()).empty();
}

bool DrawManager::CastPointer(Vec2 screen) {
  const platform::Camera* cam = platform::Camera::main();
  if (!cam) return false;
  const auto found = platform::Physics::Raycast(cam->ScreenPointToRay(screen),
                                                std::numeric_limits<float>::infinity(), layerMask);
  if (!found) return false;
  hit = *found;
  return true;
}

Vec2 DrawManager::TexelOfHit() const {
  return {hit.textureCoord.x * static_cast<float>(TextureDimensions.w),
          hit.textureCoord.y * static_cast<float>(TextureDimensions.h)};
}

void DrawManager::PlayTouchDownSound() const {
  if (drawMode == DrawMode::Fill) PlaySound(playMode == PlayMode::Pattern ? Sound::OnBrush : Sound::OnFill);
  else if (drawMode == DrawMode::Brush) PlaySound(playMode == PlayMode::Sticker ? Sound::OnFill : Sound::OnBrush);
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

// The region mask of the pixel under `from`, uploaded into FinalTex_. Only
// the mask pixels the fill may have changed are copied into the texture.
void DrawManager::FillMask(Vec2 from, Vec2 to) {
  const auto& dims = TextureDimensions;
  data.SetData(from, to, static_cast<float>(dims.PixelCount()), SizeOf(dims));
  if (!FinalTex_) return;
  regionFill_.FillMask(fillable_, from);
  const PixelBox changed = regionFill_.ChangedBox();
  if (changed.Empty()) return;
  const auto mask = regionFill_.Mask();
  if (regionFill_.MaskDimensions() != dims) return;
  auto px = FinalTex_->pixels();
  const std::size_t w = static_cast<std::size_t>(dims.w);
  for (int y = changed.min_y; y <= changed.max_y; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * w;
    std::memcpy(&px[row + static_cast<std::size_t>(changed.min_x)], &mask[(row + changed.min_x) * 4],
                static_cast<std::size_t>(changed.Width()) * 4);
  }
  FinalTex_->Apply();
}

float DrawManager::StrokeMargin() const {
  if (playMode != PlayMode::Sticker) return static_cast<float>(BrushSize_);
  const Vec2 size = StickerSizeTexels();
  // One texel more, for the pixels the stamp's edge touches.
  return std::max(size.x, size.y) / 2 + 1;
}

Vec2 DrawManager::StickerSizeTexels() const {
  const float width = std::max(1.f, StickerWidth * static_cast<float>(TextureDimensions.w));
  const platform::TextureSource* sticker = blitMaterial_ ? blitMaterial_->GetTexture("_BrushTex") : nullptr;
  if (!sticker || sticker->width() <= 0 || sticker->height() <= 0) return {width, width};
  return {width, width * static_cast<float>(sticker->height()) / static_cast<float>(sticker->width())};
}

void DrawManager::Line(Vec2 from, Vec2 to) {
  if (!renderTexture_ || !blitMaterial_) return;
  const auto& dims = TextureDimensions;
  data.SetData(from, to, StrokeMargin(), SizeOf(dims));
  const RowCoverage cover = CoverRows(data, dims);
  if (cover.Empty()) return;
  // The stroke pass leaves every pixel outside the region mask as it is, so
  // rows and columns outside the region's box would draw nothing: the runs
  // are cut to the box. In fill mode this is what keeps a tap from drawing
  // every row of the page.
  const PixelBox region = regionFill_.Box();
  if (region.Empty()) return;

  platform::RenderTarget::SetActive(renderTexture_.get());
  platform::GL::PushMatrix();
  platform::GL::LoadPixelMatrix(static_cast<float>(dims.w), static_cast<float>(dims.h));
  blitMaterial_->SetTexture("_OutlineTex", MaskrenderTexture_.get());
  blitMaterial_->SetVector("_From", {from.x, from.y, 0, 0});
  blitMaterial_->SetColor("_Color", color_);
  blitMaterial_->SetVector("_To", {to.x, to.y, 0, 0});
  blitMaterial_->SetVector("_Size", {static_cast<float>(dims.w), static_cast<float>(dims.h), 0, 0});
  blitMaterial_->SetFloat("_Rad", static_cast<float>(BrushSize_));
  const Vec2 sticker = StickerSizeTexels();
  blitMaterial_->SetVector("_StickerSize", {sticker.x, sticker.y, 0, 0});
  blitMaterial_->SetFloat("_PatternTile", std::max(0.f, PatternTile));
  blitMaterial_->SetPass(0);
  runs_.clear();
  ForEachRowRun(cover, [this, &region](const FloodFillRange& run) {
    if (run.Y < region.min_y || run.Y > region.max_y) return;
    const FloodFillRange cut(std::max(run.StartX, region.min_x), std::min(run.EndX, region.max_x), run.Y);
    if (!cut.Empty()) FillLine(cut);
  });
  DrawRuns();
  platform::GL::PopMatrix();
  platform::RenderTarget::SetActive(nullptr);
}

// Row Y's run StartX..EndX, kept for DrawRuns; it is drawn reaching one
// column past each end.
void DrawManager::FillLine(const FloodFillRange& run) { runs_.emplace_back(run.StartX - 1, run.EndX + 1, run.Y); }

// A software renderer pays for every primitive of a batch, and a fill-mode
// segment has one row for each of the picture's rows, most of them alike:
// rows of the same extent that follow each other are drawn as one rectangle
// covering exactly the same pixels (columns StartX..EndX of rows Y0..Y1,
// pixel edges on whole numbers of the pixel projection). Each pixel's value
// is the stroke pass's, as for single rows.
void DrawManager::DrawRuns() {
  std::sort(runs_.begin(), runs_.end(), [](const FloodFillRange& a, const FloodFillRange& b) {
    return std::tie(a.StartX, a.EndX, a.Y) < std::tie(b.StartX, b.EndX, b.Y);
  });
  platform::GL::Begin(platform::GL::Mode::Triangles);
  platform::GL::Color(color_);
  for (std::size_t i = 0; i < runs_.size();) {
    const FloodFillRange& first = runs_[i];
    std::size_t j = i + 1;
    while (j < runs_.size() && runs_[j].StartX == first.StartX && runs_[j].EndX == first.EndX &&
           runs_[j].Y == runs_[j - 1].Y + 1)
      ++j;
    const float left = static_cast<float>(first.StartX), right = static_cast<float>(first.EndX + 1);
    const float bottom = static_cast<float>(first.Y), top = static_cast<float>(runs_[j - 1].Y + 1);
    platform::GL::Vertex3(left, bottom, 0);
    platform::GL::Vertex3(left, top, 0);
    platform::GL::Vertex3(right, top, 0);
    platform::GL::Vertex3(left, bottom, 0);
    platform::GL::Vertex3(right, top, 0);
    platform::GL::Vertex3(right, bottom, 0);
    i = j;
  }
  platform::GL::End();
}

}  // namespace tintora
