#include "painting/select_color.h"

#include "painting/draw_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "sound/sound_manager.h"

namespace tintora {

void SelectColor::SetColor(platform::Color color) {
  if (image_) image_->color = color;
}

platform::Color SelectColor::color() const { return image_ ? image_->color : platform::Color::White(); }

void SelectColor::Click(const platform::PointerEventData* /*data*/) {
  DrawManager* dm = DrawManager::instance;
  if (!dm) return;
  dm->mode = Mode::Draw;
  if (Selected) return;
  PlaySound(SoundManager::Sound::Click2);
  if (dm->drawMode == DrawMode::Brush) dm->Hide_Show_Slider(true);
  rectTransform = object().GetComponent<platform::RectTransform>();
  if (rectTransform) dm->LineUpSwatches(*rectTransform);
  dm->color_ = color();
  Selected = true;
}

}  // namespace tintora
