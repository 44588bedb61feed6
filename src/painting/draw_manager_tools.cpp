// The paint-kind switches and the brush-size slider as far as the paint
// surface needs them: the mode fields, the stroke and swatch material
// parameters and the brush size. The palettes shown for each tool belong to
// the tool bar.
#include <cmath>

#include "painting/draw_manager.h"
#include "platform/gfx/material.h"
#include "platform/ui/slider.h"
#include "sound/sound_manager.h"

namespace tintora {

namespace {

void PlaySfx(SoundManager::Sound sound) {
  if (SoundManager::instance) SoundManager::instance->PlaySfx(sound);
}

}  // namespace

void DrawManager::GlitterMode(bool State) {
  if (!State) return;
  PlaySfx(SoundManager::Sound::GlitterMode);
  if (blitMaterial_) blitMaterial_->SetFloat("_PlayMode", 0);
  if (UiGlitterMaterial_) UiGlitterMaterial_->SetFloat("_isGlitter", 1);
  playMode = PlayMode::Paint;
  mode = Mode::Draw;
  colorsMode = ColorsMode::Glitter;
  if (drawMode == DrawMode::Fill) BrushSize_ = static_cast<std::int32_t>(TextureDimensions.PixelCount());
  else if (drawMode == DrawMode::Brush) onsliderValueChange();
}

void DrawManager::ColorMode(bool State) {
  if (!State) return;
  PlaySfx(SoundManager::Sound::ColorMode);
  if (blitMaterial_) blitMaterial_->SetFloat("_PlayMode", 1);
  if (UiGlitterMaterial_) UiGlitterMaterial_->SetFloat("_isGlitter", 0);
  playMode = PlayMode::Paint;
  mode = Mode::Draw;
  colorsMode = ColorsMode::Colors;
  if (drawMode == DrawMode::Fill) BrushSize_ = static_cast<std::int32_t>(TextureDimensions.PixelCount());
  else if (drawMode == DrawMode::Brush) onsliderValueChange();
}

void DrawManager::onsliderValueChange() {
  if (!BrushSlider) return;
  const float v = BrushSlider->value();
  if (std::isfinite(v)) BrushSize_ = static_cast<std::int32_t>(std::trunc(v));
}

}  // namespace tintora
