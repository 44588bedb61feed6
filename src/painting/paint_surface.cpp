// PaintSurface: the layers, opening a picture, the snapshots and the
// finished artwork. The strokes are in paint_surface_stroke.cpp.
#include "painting/paint_surface.h"

#include "painting/artwork_pixels.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/mask_texture.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"

namespace tintora {

using platform::RenderTarget;
using platform::Texture;

namespace {

// Gives a layer fresh storage of the new size (made on first use).
void SizeLayer(std::unique_ptr<RenderTarget>& layer, TextureDimensions dims) {
  if (!layer) {
    layer = RenderTarget::Create({.width = dims.w, .height = dims.h, .depth = false});
    return;
  }
  layer->Release();
  layer->Resize(dims.w, dims.h);
  layer->SetFilter(platform::FilterMode::Bilinear);
}

}  // namespace

PaintSurface::PaintSurface() = default;
PaintSurface::~PaintSurface() = default;

bool PaintSurface::Resize(TextureDimensions dims) {
  dims_ = dims;
  SizeLayer(outline_, dims);
  SizeLayer(paint_, dims);
  // One byte a texel, read texel for texel by the stroke pass: a fill
  // uploads only the box of texels it changed. A new mask is all zero, the
  // blank mask.
  mask_ = platform::MaskTexture::Create(dims.w, dims.h);
  outlineCopy_.reset();
  outlineRead_ = false;
  opened_ = false;
  blank_ = false;
  fillable_ = FillableMap();
  stroking_ = false;
  DropHistory();
  params_.outline.Set(outline_.get());
  params_.mask.Set(mask_.get());
  return paint_ && outline_;
}

void PaintSurface::SetStrokeMaterial(std::shared_ptr<platform::Material> material) {
  stroke_ = std::move(material);
  params_.Bind(stroke_.get());
  params_.outline.Set(outline_.get());
  params_.mask.Set(mask_.get());
}

std::span<const platform::Color32> PaintSurface::outlinePixels() const {
  if (!outlineCopy_ || !opened_) return {};
  return outlineCopy_->pixels();
}

bool PaintSurface::Open(float darkness) { return ReadOutline(darkness) && OpenReadOutline(); }

void PaintSurface::MakeOutlineCopy() {
  if (!outline_ || (outlineCopy_ && outlineCopy_->width() == dims_.w && outlineCopy_->height() == dims_.h)) return;
  outlineCopy_ = Texture::Create({.width = dims_.w, .height = dims_.h, .mipmaps = false});
}

void PaintSurface::MakePaintLayer() {
  if (paint_) paint_->EnsureCreated();
}

bool PaintSurface::ReadOutline(float darkness) {
  if (!paint_ || !outline_) return false;
  MakeOutlineCopy();
  if (!outlineCopy_) return false;
  const int w = dims_.w, h = dims_.h;
  // Every texel is read over: the copy of an earlier picture is reused.
  RenderTarget::SetActive(outline_.get());
  outlineCopy_->ReadPixels({0, 0, w, h}, 0, 0);
  outlineCopy_->Apply();
  RenderTarget::SetActive(nullptr);
  // Built once per picture: every fill of this picture reads it.
  fillable_ = FillableMap(outlineCopy_->bytes(), dims_, darkness);
  outlineRead_ = true;
  return true;
}

bool PaintSurface::OpenReadOutline() {
  if (!outlineRead_ || !paint_) return false;
  opened_ = true;
  stroking_ = false;
  DropHistory();
  ShowBlank();
  return true;
}

void PaintSurface::ShowBlank() {
  if (!outlineCopy_ || !paint_) return;
  platform::Graphics::Blit(*outlineCopy_, paint_.get());
  blank_ = true;
}

void PaintSurface::Show(const platform::TextureSource& image) {
  if (!paint_) return;
  platform::Graphics::Blit(image, paint_.get());
  blank_ = false;
}

void PaintSurface::Show(const platform::TextureSource& image, const platform::Rect& placed) {
  if (!paint_ || !outlineCopy_) return;
  ShowBlank();
  platform::RenderTarget* was = platform::RenderTarget::Active();
  platform::RenderTarget::SetActive(paint_.get());
  platform::Graphics::DrawQuad({.corners = {platform::Vec2{placed.x, placed.y}, {placed.x, placed.yMax()},
                                            {placed.xMax(), placed.yMax()}, {placed.xMax(), placed.y}},
                                .texture = &image});
  platform::RenderTarget::SetActive(was);
  blank_ = false;
}

// [SECTION] undo, redo and clearing

bool PaintSurface::Undo() {
  if (!paint_ || undo_.empty()) return false;
  redo_.Push(*paint_, blank_);
  blank_ = undo_.newestMark();
  undo_.Pop(*paint_);
  return true;
}

bool PaintSurface::Redo() {
  if (!paint_ || redo_.empty()) return false;
  undo_.Push(*paint_, blank_);
  blank_ = redo_.newestMark();
  redo_.Pop(*paint_);
  return true;
}

void PaintSurface::Clear() {
  if (!paint_ || !outlineCopy_) return;
  redo_.Clear();
  undo_.Push(*paint_, blank_);
  ShowBlank();
}

void PaintSurface::PrepareSnapshot() {
  if (paint_) undo_.PrepareNext(*paint_);
}

bool PaintSurface::snapshotPrepared() const { return paint_ && undo_.nextPrepared(*paint_); }

void PaintSurface::DropHistory() {
  undo_.Clear();
  redo_.Clear();
}

PaintSurface::History PaintSurface::TakeHistory() {
  History taken;
  std::swap(taken.undo, undo_);
  std::swap(taken.redo, redo_);
  taken.blank = blank_;
  return taken;
}

void PaintSurface::RestoreHistory(History history) {
  undo_ = std::move(history.undo);
  redo_ = std::move(history.redo);
  blank_ = history.blank;
}

// [SECTION] output

void PaintSurface::RenderArtwork(platform::Material& final, RenderTarget& into) const {
  if (!paint_) return;
  final.SetTexture("_PaintTex", paint_.get());
  final.SetTexture("_OutlineTex", outline_.get());
  // The final material reads both layers itself; the source it is handed
  // as "_MainTex" plays no part.
  platform::Graphics::Blit(*paint_, &into, &final, 0);
}

platform::PixelImage PaintSurface::ArtworkPixels() const {
  if (!paint_ || !outline_) return {};
  platform::PixelImage artwork = paint_->ReadPixels();
  const platform::PixelImage outline = outline_->ReadPixels();
  if (!DarkerOfEach(artwork, outline)) return {};
  return artwork;
}

platform::PixelImage PaintSurface::ArtworkPixels(platform::Texture& scratch, platform::PixelImage buffer) const {
  if (!paint_ || !outline_ || !paint_->ReadPixels(scratch.pixels())) return ArtworkPixels();
  platform::PixelImage artwork = std::move(buffer);
  if (artwork.width != outline_->width() || artwork.height != outline_->height() ||
      !outline_->ReadPixels(std::span<std::uint8_t>(artwork.rgba)))
    artwork = outline_->ReadPixels();
  if (!DarkerOfEach(artwork, scratch.bytes())) return {};
  return artwork;
}

}  // namespace tintora
