// Opens the first picture of the catalogue on the paint screen at start, for
// as long as the app has no catalogue screen: sizes the paint surface, puts
// picture 0's line art on the paint panel's picture view, selects it, and a
// frame later (once the image camera has drawn it into the outline layer)
// opens it for painting. Open switches the paint screen to another picture
// the same way (scripted runs and tests open several).
#pragma once

#include "platform/core/component.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

namespace tintora {

class DrawManager;

class FirstPictureOpener : public platform::Component {
 public:
  DrawManager* drawManager = nullptr;
  platform::Image* pictureView = nullptr;  // the paint panel's picture display
  platform::SceneObject* paintPanel = nullptr;
  int pictureId = 0;

  // Puts picture `id` of the catalogue on the picture view, selects it,
  // shows the paint panel afresh (hidden and shown again, so no undo
  // snapshot of the last picture survives) and opens it for painting two
  // frames later. Returns false, with a log line,
  // for an ID outside the catalogue or before the opener is configured.
  bool Open(int id);

 protected:
  void Started() override;

 private:
  // Whether the three references are set; logs the missing set-up otherwise.
  bool Configured() const;
};

}  // namespace tintora
