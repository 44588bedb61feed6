#include "app/first_picture_opener.h"

#include "catalogue/game_manager.h"
#include "catalogue/image_manager.h"
#include "painting/draw_manager.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace tintora {

void FirstPictureOpener::Started() {
  if (!drawManager || !pictureView || !paintPanel) {
    platform::log::Error("app.opener", "the first-picture opener needs drawManager, pictureView and paintPanel");
    return;
  }
  ImageManager* images = ImageManager::instance;
  if (!images || pictureId < 0 || pictureId >= static_cast<int>(images->coloringImage.size())) {
    platform::log::Error("app.opener", "there is no picture " + std::to_string(pictureId) + " in the catalogue");
    return;
  }
  drawManager->Setup();
  const auto& picture = images->coloringImage[static_cast<std::size_t>(pictureId)];
  pictureView->sprite = picture.OriginImage;
  if (GameManager::instance) GameManager::instance->Select(pictureId, nullptr);
  paintPanel->SetActive(true);
  StartRoutine([](DrawManager* dm) -> platform::Routine {
    // One rendered frame puts the picture into the outline layer.
    co_await platform::NextFrame();
    co_await platform::NextFrame();
    dm->Play();
  }(drawManager));
}

}  // namespace tintora
