// Opening a picture ahead: the line art's upload, the picture camera's
// render, the outline copy's storage, its read-back and the paint layer's
// storage are spread over the frames of the fade to the paint screen, one
// part a frame, so the covered frame that shows the paint screen (Play)
// carries none of them. Every part gives what Play would make itself: the
// same render of the same line art into the same layer.
#include "painting/draw_manager.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/texture.h"

namespace tintora {

void DrawManager::RenderOutline() {
  if (!ImageCamera || !surface_.outlineLayer()) return;
  ImageCamera->targetTexture = surface_.outlineLayer();
  ImageCamera->Render();
}

void DrawManager::PrepareOpen() {
  openAhead_ = surface_.outlineLayer() ? OpenAhead::Waiting : OpenAhead::None;
}

bool DrawManager::PrepareOpenStep(const platform::Texture* art) {
  switch (openAhead_) {
    case OpenAhead::Waiting:
      // Drawing line art that is still decoding would wait for the decode.
      if (art && !art->decodeReady()) return false;
      // Its upload, in a frame of its own.
      if (art) static_cast<void>(art->glId());
      openAhead_ = OpenAhead::Uploaded;
      return false;
    case OpenAhead::Uploaded:
      RenderOutline();
      openAhead_ = OpenAhead::Rendered;
      return false;
    case OpenAhead::Rendered:
      surface_.MakeOutlineCopy();
      openAhead_ = OpenAhead::CopyMade;
      return false;
    case OpenAhead::CopyMade:
      // The render issued two frames ago is done by now: the read waits
      // for no rasterising.
      if (!surface_.ReadOutline(Tollerance_)) {
        openAhead_ = OpenAhead::None;
        return true;
      }
      openAheadDarkness_ = Tollerance_;
      openAhead_ = OpenAhead::Read;
      return false;
    case OpenAhead::Read:
      // The first picture's blank page is the paint layer's first use.
      surface_.MakePaintLayer();
      openAhead_ = OpenAhead::LayerMade;
      return true;
    case OpenAhead::None:
    case OpenAhead::LayerMade:
      return true;
  }
  return true;
}

}  // namespace tintora
