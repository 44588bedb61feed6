#include "app/first_picture_opener.h"

#include "catalogue/game_manager.h"
#include "catalogue/image_manager.h"
#include "painting/draw_manager.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/ui/image.h"

namespace tintora {

bool FirstPictureOpener::Configured() const {
  if (drawManager && pictureView && paintPanel) return true;
  platform::log::Error("app.opener", "the first-picture opener needs drawManager, pictureView and paintPanel");
  return false;
}

void FirstPictureOpener::Started() {
  if (!Configured()) return;
  drawManager->Setup();
  Open(pictureId);
}

bool FirstPictureOpener::Open(int id) {
  if (!Configured()) return false;
  ImageManager* images = ImageManager::instance;
  if (!images || id < 0 || id >= static_cast<int>(images->coloringImage.size())) {
    platform::log::Error("app.opener", "there is no picture " + std::to_string(id) + " in the catalogue");
    return false;
  }
  const auto& picture = images->coloringImage[static_cast<std::size_t>(id)];
  pictureView->sprite = picture.OriginImage;
  if (GameManager::instance) GameManager::instance->Select(id, nullptr);
  // Another picture starts as after a visit to the catalogue: hiding the
  // panel drops the last picture's undo snapshots and resets the zoom.
  paintPanel->SetActive(false);
  paintPanel->SetActive(true);
  // The image camera draws the picture into the outline layer; once Play has
  // copied it, the layer keeps its pixels, so the camera rests until the
  // next picture (redrawing a page-sized layer every frame is most of a
  // frame's work on a software renderer).
  platform::Handle<platform::Camera> camera(drawManager->ImageCamera);
  if (camera) camera->SetEnabled(true);
  StartRoutine([](DrawManager* dm, platform::Handle<platform::Camera> cam) -> platform::Routine {
    // One rendered frame puts the picture into the outline layer.
    co_await platform::NextFrame();
    co_await platform::NextFrame();
    dm->Play();
    if (cam) cam->SetEnabled(false);
  }(drawManager, camera));
  return true;
}

}  // namespace tintora
