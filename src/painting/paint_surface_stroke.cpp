// PaintSurface: strokes. The region under the touch-down texel is filled
// into the region mask once per stroke; each segment then covers the rows
// of its working box (RowCoverage), cut to the region's box, and draws them
// as one batch of rectangles with pass 0 of the stroke material.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "painting/paint_surface.h"
#include "painting/row_rasteriser.h"
#include "platform/gfx/gl.h"
#include "platform/gfx/mask_texture.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"

namespace tintora {

using platform::Vec2;

void PaintSurface::BeginStroke(Vec2 texel, const StrokeStyle& style) {
  if (!paint_) return;
  // A new stroke: what was undone can no longer come back.
  redo_.Clear();
  undo_.Push(*paint_, blank_);
  blank_ = false;
  style_ = style;
  stroking_ = true;
  FillRegion(texel);
  params_.firstPos.Set({texel.x, texel.y, 0, 0});
  PaintLine(texel, texel);
  last_ = texel;
  // A brush that reaches the whole page at full strength from here (the
  // fill tool) has painted every pixel of the region with this dab. Its
  // paint is opaque and depends only on the pixel's place, so a segment
  // would draw the same values over themselves: segments draw nothing.
  const float farthest = std::hypot(std::max(texel.x, static_cast<float>(dims_.w) - texel.x),
                                    std::max(texel.y, static_cast<float>(dims_.h) - texel.y));
  dabCoversRegion_ = style_.kind != PaintKind::Sticker && style_.radius - 0.5f >= farthest;
}

bool PaintSurface::PaintSegment(Vec2 texel) {
  if (!stroking_) return false;
  const Vec2 d = texel - last_;
  if (d.x * d.x + d.y * d.y < 1e-10f) return false;
  // A sticker is placed at the touch-down only.
  const bool paints = style_.kind != PaintKind::Sticker;
  if (paints && !dabCoversRegion_) PaintLine(texel, last_);
  last_ = texel;
  return paints;
}

void PaintSurface::FillRegion(Vec2 texel) {
  data_.SetData(texel, texel, static_cast<float>(dims_.PixelCount()), SizeOf(dims_));
  if (!mask_) return;
  regionFill_.FillMask(fillable_, texel);
  const PixelBox changed = regionFill_.ChangedBox();
  if (changed.Empty() || regionFill_.MaskDimensions() != dims_) return;
  mask_->Upload(regionFill_.Mask(), {changed.min_x, changed.min_y, changed.Width(), changed.Height()});
}

Vec2 PaintSurface::StickerSize(const StrokeStyle& style) const {
  const float width = std::max(1.f, style.stickerWidth * static_cast<float>(dims_.w));
  const platform::TextureSource* sticker = style.sticker;
  if (!sticker && stroke_) sticker = stroke_->GetTexture("_BrushTex");
  if (!sticker || sticker->width() <= 0 || sticker->height() <= 0) return {width, width};
  return {width, width * static_cast<float>(sticker->height()) / static_cast<float>(sticker->width())};
}

float PaintSurface::StrokeMargin() const {
  if (style_.kind != PaintKind::Sticker) return style_.radius;
  const Vec2 size = StickerSize(style_);
  return std::max(size.x, size.y) / 2 + 1;
}

// Every parameter of the stroke's look, in one place; the segment's own
// ends are set by PaintLine.
void PaintSurface::ApplyStyle(const StrokeStyle& style) {
  if (style.sticker) params_.sticker.Set(style.sticker);
  if (style.pattern) params_.pattern.Set(style.pattern);
  params_.kind.Set(ShaderValue(style.kind));
  params_.color.Set({style.color.r, style.color.g, style.color.b, style.color.a});
  params_.radius.Set(style.radius);
  const Vec2 sticker = StickerSize(style);
  params_.stickerSize.Set({sticker.x, sticker.y, 0, 0});
  params_.patternTile.Set(std::max(0.f, style.patternTile));
  params_.size.Set({static_cast<float>(dims_.w), static_cast<float>(dims_.h), 0, 0});
  params_.outline.Set(outline_.get());
  params_.mask.Set(mask_.get());
}

void PaintSurface::PaintLine(Vec2 from, Vec2 to) {
  if (!paint_ || !stroke_) return;
  data_.SetData(from, to, StrokeMargin(), SizeOf(dims_));
  const RowCoverage cover = CoverRows(data_, dims_);
  if (cover.Empty()) return;
  // The stroke pass leaves every pixel outside the region mask as it is, so
  // rows and columns outside the region's box would draw nothing: the runs
  // are cut to the box. In fill mode this is what keeps a tap from drawing
  // every row of the page.
  const PixelBox region = regionFill_.Box();
  if (region.Empty()) return;

  ApplyStyle(style_);
  params_.from.Set({from.x, from.y, 0, 0});
  params_.to.Set({to.x, to.y, 0, 0});
  platform::RenderTarget::SetActive(paint_.get());
  platform::GL::PushMatrix();
  platform::GL::LoadPixelMatrix(static_cast<float>(dims_.w), static_cast<float>(dims_.h));
  stroke_->SetPass(0);
  runs_.clear();
  ForEachRowRun(cover, [this, &region](const FloodFillRange& run) {
    if (run.Y < region.min_y || run.Y > region.max_y) return;
    const FloodFillRange cut(std::max(run.StartX, region.min_x), std::min(run.EndX, region.max_x), run.Y);
    // Each run is drawn reaching one column past each end.
    if (!cut.Empty()) runs_.emplace_back(cut.StartX - 1, cut.EndX + 1, cut.Y);
  });
  DrawRuns();
  platform::GL::PopMatrix();
  platform::RenderTarget::SetActive(nullptr);
}

// A software renderer pays for every primitive of a batch, and a fill-mode
// segment has one row for each of the picture's rows, most of them alike:
// rows of the same extent that follow each other are drawn as one rectangle
// covering exactly the same pixels (columns StartX..EndX of rows Y0..Y1,
// pixel edges on whole numbers of the pixel projection). Each pixel's value
// is the stroke pass's, as for single rows.
void PaintSurface::DrawRuns() {
  std::sort(runs_.begin(), runs_.end(), [](const FloodFillRange& a, const FloodFillRange& b) {
    return std::tie(a.StartX, a.EndX, a.Y) < std::tie(b.StartX, b.EndX, b.Y);
  });
  platform::GL::Begin(platform::GL::Mode::Triangles);
  platform::GL::Color(style_.color);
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
