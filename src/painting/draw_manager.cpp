#include "painting/draw_manager.h"

#include "platform/core/scene_object.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace tintora {

DrawManager::DrawManager() = default;
DrawManager::~DrawManager() = default;

// The colour palettes are built here, once: creation comes the first time
// the paint panel becomes active, right before Enabled's reset shows the
// brush palette and selects its first swatch.
void DrawManager::Created() {
  instance = this;
  PaintControls::current = this;
  MakeTools();
}

void DrawManager::Destroyed() {
  StoreFinished(true);
  if (instance == this) instance = nullptr;
  if (PaintControls::current == this) PaintControls::current = nullptr;
  if (BrushSlider && sliderListener_) BrushSlider->onValueChanged.RemoveListener(sliderListener_);
  sliderListener_ = 0;
}

// The paint panel is shown: brush tool with glitter paint, an empty undo stack.
void DrawManager::Enabled() {
  UpdateToolButtons();
  drawMode_ = DrawMode::Brush;
  GlitterMode(true);
  if (toolsButton.Colors) toolsButton.Colors->SetIsOn(false);
  if (toolsButton.Glitter) toolsButton.Glitter->SetIsOn(true);
  surface_.DropHistory();
  logFloor_ = 0;
  ShowHistory(true);
  Invoke("PrepareNextFinish", kPrepareFinishDelay, [this] { PrepareNextFinish(); });
}

// The paint panel is hidden: the camera zoom goes back and the snapshots go;
// the unfinished paint is kept as the picture's draft.
void DrawManager::Disabled() {
  if (replay_.active) EndReplay();
  StoreFinished(true);
  KeepDraftNow();
  drafts_.Discard();
  // The next finish's texture is made again when the screen shows.
  CancelInvoke("PrepareNextFinish");
  CancelInvoke("PrepareSnapshot");
  NextShareTexture_.reset();
  NextArtworkBytes_ = {};
  // Going with the scene: the controls and buttons it points at may be
  // gone already, and nothing is shown again.
  if (object().destroying()) return;
  if (ResetZoom) ResetZoom();
  surface_.EndStroke();
  surface_.DropHistory();
  logFloor_ = 0;
  ShowHistory(true);
}

}  // namespace tintora
