#include "painting/select_sticker.h"

#include "painting/draw_manager.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/material.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "sound/sound_manager.h"

namespace tintora {

platform::Image* SelectSticker::image() const { return object().GetComponent<platform::Image>(); }

void SelectSticker::SetImage(const platform::Sprite& sprite, platform::Material* m) {
  if (platform::Image* img = image()) img->sprite = sprite;
  StickerTex = sprite.texture;
  Mat = m;
}

void SelectSticker::Click(const platform::PointerEventData* /*data*/) {
  DrawManager* dm = DrawManager::instance;
  if (!dm) return;
  dm->mode = Mode::Draw;
  if (Selected) return;
  PlaySound(SoundManager::Sound::Click2);
  rectTransform = object().GetComponent<platform::RectTransform>();
  if (rectTransform) dm->LineUpSwatches(*rectTransform);
  if (Mat) Mat->SetTexture("_BrushTex", StickerTex);
  Selected = true;
}

}  // namespace tintora
