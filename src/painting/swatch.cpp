/*
 * Carries out a click on a palette swatch and leaves the actual choice to the subclass's Apply.
 */
#include "painting/swatch.h"

#include "painting/paint_controls.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "sound/sound_manager.h"

namespace tintora {

void Swatch::Click(const platform::PointerEventData* /*data*/) {
  PaintControls* controls = PaintControls::current;
  if (!controls) return;
  // Comes before the Selected test, so that clicking the chosen swatch again still returns to
  // drawing.
  controls->SetMode(Mode::Draw);
  if (Selected) return;
  PlaySound(SoundManager::Sound::Click2);
  if (UsesBrushSize(*controls)) controls->Hide_Show_Slider(true);
  rectTransform = object().GetComponent<platform::RectTransform>();
  if (rectTransform) controls->LineUpSwatches(*rectTransform);
  Apply(*controls);
  Selected = true;
}

}  // namespace tintora
