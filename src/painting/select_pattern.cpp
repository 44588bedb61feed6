#include "painting/select_pattern.h"

#include "painting/draw_manager.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/material.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "sound/sound_manager.h"

namespace tintora {

platform::RawImage* SelectPattern::image() const { return object().GetComponent<platform::RawImage>(); }

void SelectPattern::SetImage(const platform::Sprite& sprite, platform::Material* m) {
  if (platform::RawImage* raw = image()) {
    raw->texture = sprite.texture;
    raw->uvRect = sprite.uvRect();
  }
  PatternTex = sprite.texture;
  Mat = m;
}

void SelectPattern::Click(const platform::PointerEventData* /*data*/) {
  DrawManager* dm = DrawManager::instance;
  if (!dm) return;
  dm->mode = Mode::Draw;
  if (Selected) return;
  PlaySound(SoundManager::Sound::Click2);
  dm->Hide_Show_Slider(true);
  rectTransform = object().GetComponent<platform::RectTransform>();
  if (rectTransform) dm->LineUpSwatches(*rectTransform);
  if (Mat) Mat->SetTexture("_PatterneTex", PatternTex);
  Selected = true;
}

}  // namespace tintora
