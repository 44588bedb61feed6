// The page a picture is coloured on, without any UI: the paint layer (what
// the user sees and paints into), the outline layer (the picture's line art,
// rendered into it by the picture camera), the outline copy (a CPU copy of
// the outline layer taken when a picture opens, also the blank page), the
// region mask of the stroke under way and the undo and redo snapshots.
//
// A stroke begins at a texel: a snapshot is pushed (the redo steps are
// forgotten), the region under the texel becomes the stroke's mask and the
// first dab is painted (a sticker: its whole stamp). Each segment then
// paints from the last texel to the next one, only inside that region, with
// pass 0 of the stroke material: the rows of the segment's working box are
// drawn as one batch of rectangles into the paint layer, and the shader
// decides each pixel.
//
//   PaintSurface page;
//   page.SetStrokeMaterial(Material::Load("painting/stroke"));
//   page.Resize({64, 48});
//   (render the line art into *page.outlineLayer())
//   page.Open(100);
//   page.BeginStroke({10, 10}, style);  page.PaintSegment({20, 12});
//   page.Undo();
//
// All calls need the GL context of the thread that made the surface.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "painting/fillable_map.h"
#include "painting/flood_fill_range.h"
#include "painting/paint_data.h"
#include "painting/region_fill.h"
#include "painting/snapshot_stack.h"
#include "painting/stroke_params.h"
#include "platform/store/pixel_image.h"
#include "painting/texture_dimensions.h"
#include "platform/core/math.h"
#include "platform/gfx/mask_texture.h"

namespace platform {
class Material;
class RenderTarget;
class Texture;
class TextureSource;
struct PixelImage;
}  // namespace platform

namespace tintora {

class PaintSurface {
 public:
  // Most undo snapshots kept; a push beyond drops the oldest.
  static constexpr int kMaxUndo = 10;

  PaintSurface();
  ~PaintSurface();
  PaintSurface(const PaintSurface&) = delete;
  PaintSurface& operator=(const PaintSurface&) = delete;

  // [SECTION] set-up
  // Gives both layers and the region mask fresh storage of `dims` (made on
  // first use) and forgets the picture, the stroke and the snapshots. False,
  // with nothing usable, when a layer could not be made.
  bool Resize(TextureDimensions dims);
  // The stroke material; its parameters are resolved here, once.
  void SetStrokeMaterial(std::shared_ptr<platform::Material> material);
  platform::Material* strokeMaterial() const { return stroke_.get(); }

  TextureDimensions dimensions() const { return dims_; }
  platform::RenderTarget* paintLayer() const { return paint_.get(); }
  platform::RenderTarget* outlineLayer() const { return outline_.get(); }
  const platform::TextureSource* regionMask() const { return mask_.get(); }
  // The outline copy (nullptr before the first Open or MakeOutlineCopy)
  // and its pixels (empty before the first Open).
  const platform::Texture* outlineCopy() const { return outlineCopy_.get(); }
  std::span<const platform::Color32> outlinePixels() const;
  // The region mask's working pixels, as the last fill left them.
  std::span<const std::uint8_t> maskPixels() const { return regionFill_.Mask(); }
  // The working box of the last fill or segment.
  const PaintData& workingBox() const { return data_; }

  // [SECTION] a picture
  // Opens the picture now in the outline layer: copies it into the outline
  // copy, maps its fillable pixels under the darkness threshold `darkness`
  // (0..255), shows the blank page and forgets the stroke and the
  // snapshots. False before Resize.
  bool Open(float darkness);
  // Open in two parts, for a caller that spreads them over frames: the
  // outline layer copied into the outline copy and its fillable pixels
  // mapped (ReadOutline), then the blank page shown and the stroke and the
  // snapshots forgotten (OpenReadOutline, false until ReadOutline has run
  // since Resize). MakeOutlineCopy makes the copy's storage beforehand, so
  // that the read pays for no fresh memory; the storage is kept from one
  // picture to the next. MakePaintLayer does the same for the paint layer,
  // whose pixels it leaves as they are.
  void MakeOutlineCopy();
  void MakePaintLayer();
  bool ReadOutline(float darkness);
  bool OpenReadOutline();
  bool opened() const { return opened_; }
  // The blank page (the outline copy) on the paint layer.
  void ShowBlank();
  // Whether the paint layer shows the blank page: since ShowBlank, and
  // after an undo or redo back to a page that showed it (a stroke, even
  // one that painted nothing, or Show ends it).
  bool blank() const { return blank_; }
  // `image` scaled onto the paint layer (a stored record of any size).
  void Show(const platform::TextureSource& image);
  // `image` drawn at `placed` (paint-layer pixels, from the bottom-left) on
  // the blank page: a stored page of another shape, its picture over this
  // page's picture and the rest of the page blank.
  void Show(const platform::TextureSource& image, const platform::Rect& placed);

  // [SECTION] strokes
  // Begins a stroke at `texel` (see the overview); a texel outside the
  // picture or on an outline gives an empty region, which paints nothing
  // but still takes the snapshot.
  void BeginStroke(platform::Vec2 texel, const StrokeStyle& style);
  // Paints the stroke on from its last texel to `texel`. False, with nothing
  // painted, without a stroke under way, for a position that did not move,
  // and for a sticker (stamped once, at the beginning).
  bool PaintSegment(platform::Vec2 texel);
  // The stroke is over; segments paint nothing until the next begins.
  void EndStroke() { stroking_ = false; }
  bool stroking() const { return stroking_; }
  // A sticker stamp's size in texels for `style`.
  platform::Vec2 StickerSize(const StrokeStyle& style) const;
  // Every look parameter of the stroke material set from `style` (each
  // stroke does this itself; the tools do it so that the material shows
  // their choice between strokes).
  void ApplyStyle(const StrokeStyle& style);

  // [SECTION] undo, redo and clearing
  // Restores the newest snapshot; the page as it was becomes a redo step.
  bool Undo();
  // Brings back what the last undo took.
  bool Redo();
  // Makes the storage of the next stroke's undo snapshot now, so that a
  // touch-down pays for no fresh memory (SnapshotStack::PrepareNext).
  void PrepareSnapshot();
  bool snapshotPrepared() const;
  int undoCount() const { return undo_.size(); }
  int redoCount() const { return redo_.size(); }
  // The blank page again, as a step of its own: like a stroke, it takes a
  // snapshot (one of the kMaxUndo) and forgets the redo steps, so an undo
  // brings the page back. Nothing before the first Open.
  void Clear();
  void DropHistory();
  // The snapshots, taken out (an empty history left in their place) and put
  // back, so that a playback can paint with undo steps of its own; the
  // blank-page state goes with them.
  struct History {
    SnapshotStack undo{kMaxUndo}, redo{kMaxUndo};
    bool blank = false;
  };
  History TakeHistory();
  void RestoreHistory(History history);

  // [SECTION] output
  // The finished artwork: `final` composes the paint layer ("_PaintTex") and
  // the outline layer ("_OutlineTex") into `into`, scaled to its size.
  void RenderArtwork(platform::Material& final, platform::RenderTarget& into) const;
  // The finished artwork at the page's size, read back (bottom row first);
  // no pixels before the layers exist. The same values as the final pass
  // ("painting/final") at that size, composed on the CPU: see
  // artwork_pixels.h.
  platform::PixelImage ArtworkPixels() const;
  // The same, the paint layer read through the CPU pixels of `scratch` (a
  // texture of the page's size that keeps them; they are overwritten) and
  // the artwork made in `buffer` (its memory reused when it holds an image
  // of the page's size) instead of new buffers: memory touched for the
  // first time costs a page fault a page, several milliseconds for a page
  // of this size. As ArtworkPixels() for a scratch texture that does not
  // fit.
  platform::PixelImage ArtworkPixels(platform::Texture& scratch, platform::PixelImage buffer = {}) const;

 private:
  // The region mask of the pixel under `texel`, uploaded into mask_ (only
  // the pixels the fill may have changed).
  void FillRegion(platform::Vec2 texel);
  // Paints the segment from -> to with style_ (see the overview).
  void PaintLine(platform::Vec2 from, platform::Vec2 to);
  // How far paint reaches from the segment: the brush radius, or half a
  // sticker's larger side (one texel more for the stamp's edge).
  float StrokeMargin() const;
  // Draws runs_ as one batch, alike neighbouring rows merged into rectangles.
  void DrawRuns();

  TextureDimensions dims_;
  std::shared_ptr<platform::Material> stroke_;
  StrokeParams params_;
  std::unique_ptr<platform::RenderTarget> paint_, outline_;
  std::unique_ptr<platform::Texture> outlineCopy_;
  bool outlineRead_ = false;  // the outline copy holds the outline layer as it is
  bool opened_ = false;       // a picture opened since Resize
  std::unique_ptr<platform::MaskTexture> mask_;
  FillableMap fillable_;
  RegionFill regionFill_;
  PaintData data_;
  std::vector<FloodFillRange> runs_;  // reused from segment to segment
  SnapshotStack undo_{kMaxUndo}, redo_{kMaxUndo};

  bool blank_ = false;  // see blank()
  bool stroking_ = false;
  bool dabCoversRegion_ = false;  // the first dab painted all a segment could
  StrokeStyle style_;
  platform::Vec2 last_;  // the last texel painted
};

}  // namespace tintora
