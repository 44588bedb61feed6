/*
 * Turns a material's parameter names into the handles that stroke segments write through.
 */
#include "painting/stroke_params.h"

namespace tintora {

void StrokeParams::Bind(platform::Material* m) {
  if (!m) {
    *this = StrokeParams{};
    // Assigning a default value replaces all the handles together, so none from an earlier
    // material is kept.
    return;
  }
  mask = m->Texture("_MaskTex"), outline = m->Texture("_OutlineTex");
  sticker = m->Texture("_BrushTex"), pattern = m->Texture("_PatterneTex");
  from = m->Vector("_From"), to = m->Vector("_To"), firstPos = m->Vector("_FirstPos");
  color = m->Vector("_Color"), size = m->Vector("_Size"), stickerSize = m->Vector("_StickerSize");
  radius = m->Float("_Rad"), patternTile = m->Float("_PatternTile"), kind = m->Float("_PlayMode");
}

}  // namespace tintora
