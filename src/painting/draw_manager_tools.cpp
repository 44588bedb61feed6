// DrawManager: the tools. Each tool button's click action and each paint
// kind switch sets the modes, tells the stroke material what kind of paint
// to lay down ("_PlayMode") and the colour swatches how to look
// ("_isGlitter"), shows the tool's palette in the scrolling strip with its
// remembered swatch, and slides the brush-size panel in or out: out for
// stickers and for plain fill, in otherwise.
#include <cmath>

#include "catalogue/records/selection.h"
#include "catalogue/records/image_manager.h"
#include "painting/animated_button.h"
#include "painting/draw_manager.h"
#include "painting/texture_swatch.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/material.h"
#include "platform/scene/instantiate.h"
#include "platform/ui/animator.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_tweens.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "sound/sound_manager.h"

namespace tintora {

namespace {

void ShowSelected(platform::SceneObject* toolButton) {
  if (!toolButton) return;
  if (auto* button = toolButton->GetComponent<AnimatedButton>()) button->CallAnimation();
}

std::size_t StickerCount() { return ImageManager::instance ? ImageManager::instance->stickers.size() : 0; }
std::size_t PatternCount() { return ImageManager::instance ? ImageManager::instance->patterns.size() : 0; }

}  // namespace

// [SECTION] tool buttons

void DrawManager::Fill() {
  PlaySound(SoundManager::Sound::FillMode);
  drawMode_ = DrawMode::Fill;
  playMode_ = PlayMode::Paint;
  mode_ = Mode::Draw;
  SetSliderInput(false);
  DisableAllColorParent();
  if (FillParent) FillParent->SetActive(true);
  brushSize_ = static_cast<std::int32_t>(surface_.dimensions().PixelCount());
  ShowPalette(FillParent);
  GetOldColor();
  SendPaintKind();
}

void DrawManager::Brush() {
  PlaySound(SoundManager::Sound::BrushMode);
  drawMode_ = DrawMode::Brush;
  playMode_ = PlayMode::Paint;
  mode_ = Mode::Draw;
  SetSliderInput(true);
  DisableAllColorParent();
  if (BrushParent) BrushParent->SetActive(true);
  brushSize_ = SliderSize();
  ShowPalette(BrushParent);
  GetOldColor();
  SendPaintKind();
}

void DrawManager::StickerMode() { TexturePaint(PlayMode::Sticker); }

void DrawManager::PatternMode() { TexturePaint(PlayMode::Pattern); }

// Sticker and pattern paint: the kind, touches painting, the slider
// (patterns have a size, stickers a fixed one), and the palette on show,
// built from the catalogue's images the first time (each swatch sends its
// image to the stroke material) with its remembered swatch chosen again.
void DrawManager::TexturePaint(PlayMode kind) {
  const bool sticker = kind == PlayMode::Sticker;
  // With nothing to show the tool has nothing to paint with; its button is
  // locked too (UpdateToolButtons), so this is only reached from code.
  if (!(sticker ? CanShowStickers() : CanShowPatterns())) return;
  PlaySound(sticker ? SoundManager::Sound::StickersMode : SoundManager::Sound::PatternMode);
  playMode_ = kind;
  mode_ = Mode::Draw;
  SetSliderInput(!sticker);
  DisableAllColorParent();
  platform::SceneObject* palette = sticker ? StickerParent : PatternParent;
  ShowPalette(palette);
  if (palette->childCount() == 0) {
    std::vector<const platform::Sprite*> images;
    if (sticker)
      for (const ImageManager::Stickers& entry : ImageManager::instance->stickers) images.push_back(&entry.Sticker);
    else
      for (const ImageManager::Patterns& entry : ImageManager::instance->patterns) images.push_back(&entry.Pattern);
    for (const platform::Sprite* image : images)
      if (platform::SceneObject* copy = platform::Instantiate(sticker ? *StickerTemplate : *PatternTemplate, palette))
        if (auto* s = copy->GetComponent<TextureSwatch>()) s->SetImage(*image, blitMaterial_.get());
    LayOutPalette(palette);
  }
  sticker ? GetOldSticker() : GetOldPattern();
  brushSize_ = sticker ? kStickerSize : SliderSize();
  SendPaintKind();
}

bool DrawManager::CanShowStickers() const {
  if (!StickerParent) return false;
  return StickerParent->childCount() > 0 || (StickerTemplate && StickerCount() > 0);
}

bool DrawManager::CanShowPatterns() const {
  if (!PatternParent) return false;
  return PatternParent->childCount() > 0 || (PatternTemplate && PatternCount() > 0);
}

void DrawManager::UpdateToolButtons() {
  auto lock = [](platform::SceneObject* button, bool available) {
    if (!button) return;
    if (auto* b = button->GetComponent<AnimatedButton>()) b->interactable = available;
    if (auto* image = button->GetComponent<platform::Image>())
      if (platform::Material* m = image->materialInstance()) m->SetFloat("_EffectAmount", available ? 0.f : 1.f);
  };
  lock(toolsButton.Sticker, CanShowStickers());
  lock(toolsButton.Pattern, CanShowPatterns());
}

// [SECTION] paint kind

void DrawManager::GlitterMode(bool State) {
  if (!State) return;
  PlaySound(SoundManager::Sound::GlitterMode);
  colorsMode_ = ColorsMode::Glitter;
  playMode_ = PlayMode::Paint;
  mode_ = Mode::Draw;
  SendPaintKind();
  ReshowTool();
}

void DrawManager::ColorMode(bool State) {
  if (!State) return;
  PlaySound(SoundManager::Sound::ColorMode);
  colorsMode_ = ColorsMode::Colors;
  playMode_ = PlayMode::Paint;
  mode_ = Mode::Draw;
  SendPaintKind();
  ReshowTool();
}

void DrawManager::SendPaintKind() {
  page().ApplyStyle(CurrentStyle());
  if (UiGlitterMaterial_) UiGlitterMaterial_->SetFloat("_isGlitter", colorsMode_ == ColorsMode::Colors ? 0.f : 1.f);
}

// Switching the paint kind keeps the tool: its palette comes back (a sticker
// or pattern palette gives way to the tool's colours) and its button is
// shown as selected again. Before a tool is chosen (Pen) only the kind changes.
void DrawManager::ReshowTool() {
  if (drawMode_ == DrawMode::Fill) {
    SetSliderInput(false);
    DisableAllColorParent();
    brushSize_ = static_cast<std::int32_t>(surface_.dimensions().PixelCount());
    ShowSelected(toolsButton.Fill);
    if (FillParent) FillParent->SetActive(true);
    ShowPalette(FillParent);
    GetOldColor();
  } else if (drawMode_ == DrawMode::Brush) {
    SetSliderInput(true);
    DisableAllColorParent();
    ShowSelected(toolsButton.Brush);
    if (BrushParent) BrushParent->SetActive(true);
    brushSize_ = SliderSize();
    ShowPalette(BrushParent);
    GetOldColor();
  }
}

// [SECTION] palettes on show

void DrawManager::DisableAllColorParent() {
  platform::RectTransform* view = ToolsScrollView ? ToolsScrollView->viewRect() : nullptr;
  if (view) {
    platform::SceneObject& viewport = view->object();
    for (std::size_t i = 0; i < viewport.childCount(); ++i)
      if (platform::SceneObject* c = viewport.child(i)) c->SetActive(false);
  } else {
    for (platform::SceneObject* c : {FillParent, BrushParent, PenParent, StickerParent, PatternParent})
      if (c) c->SetActive(false);
  }
  if (drawMode_ == DrawMode::Fill) Hide_Show_Slider(playMode_ == PlayMode::Pattern);
  else Hide_Show_Slider(playMode_ != PlayMode::Sticker);
}

void DrawManager::ShowPalette(platform::SceneObject* container) {
  if (!container) return;
  container->SetActive(true);
  if (ToolsScrollView) ToolsScrollView->content = container->GetComponent<platform::RectTransform>();
}

platform::SceneObject* DrawManager::PaletteContent() const {
  if (!ToolsScrollView) return nullptr;
  platform::RectTransform* content = ToolsScrollView->content.Get();
  return content ? &content->object() : nullptr;
}

// [SECTION] brush size

void DrawManager::SetSliderInput(bool accepts) {
  if (BrushSlider) BrushSlider->interactable = accepts;
}

std::int32_t DrawManager::SliderSize() const {
  if (!BrushSlider) return brushSize_;
  const float v = BrushSlider->value();
  return std::isfinite(v) ? static_cast<std::int32_t>(std::trunc(v)) : brushSize_;
}

void DrawManager::onsliderValueChange() { brushSize_ = SliderSize(); }

void DrawManager::SizeValue(int value) {
  brushSize_ = value;
  // Moving the slider reports the change, and its handler sets the size again.
  if (BrushSlider) BrushSlider->SetValue(static_cast<float>(value));
  Hide_Show_Slider(false);
  ShowTapEffect();
  PlaySound(SoundManager::Sound::Click2);
  if (platform::EventSystem* events = platform::EventSystem::current())
    if (platform::SceneObject* selected = events->currentSelectedGameObject())
      if (auto* animator = selected->GetComponent<platform::Animator>()) animator->SetTrigger("Pressed");
}

void DrawManager::Hide_Show_Slider(bool State) {
  if (!BrushSizePanel) return;
  // A running slide is not cut short; the later one ends last and wins.
  const float to = State ? 0.f : BrushSizePanel->rect().width;
  platform::TweenAnchorPosX(*BrushSizePanel, to, kSizePanelSeconds)
      .SetEase(State ? platform::Ease::OutBack : platform::Ease::InBack);
}

}  // namespace tintora
