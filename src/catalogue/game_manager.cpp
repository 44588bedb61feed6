// GameManager: creation and the start-up sequence.
#include "catalogue/game_manager.h"

#include "catalogue/thumbnail_loader.h"
#include "painting/animated_button.h"
#include "painting/draw_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/texture.h"
#include "platform/ui/image.h"
#include "sound/sound_manager.h"

namespace tintora {

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Created() {
  Selection::Created();
  instance = this;
  platform::log::Info("Star");
  // The pictures are known (the scene's fields are read): the stored
  // artwork starts decoding while the rest of the scene starts up.
  StartThumbnailDecodes();
}

void GameManager::Destroyed() {
  if (instance == this) instance = nullptr;
  thumbnailLoader_.reset();
  awaitedJob_.clear();
  readyThumbnails_.clear();
  Selection::Destroyed();
}

void GameManager::Started() {
  if (!FirstStar) {
    FirstStar = true;
    // The effects stay silent until the menu shows (Setup); the intro plays
    // now, as the stored setting allows.
    if (SoundManager::instance) SoundManager::instance->PlayBeforeSetup(SoundManager::Sound::Intro);
    Invoke("Show_All_Panel", kIntroSeconds, [this] { Show_All_Panel(); });
  }
  // The video offer's button shows greyed while it cannot be used.
  if (WatchVideoButton) WatchVideoButton->SetUsable(WatchVideoButton->interactable);
  LayOutAroundBanner();
  InitialImage();
  LoadImage();
  if (drawManager) drawManager->Setup();
  LoadMoreGameItem();
}

void GameManager::Show_All_Panel() {
  for (platform::SceneObject* o : allPanel)
    if (o) o->SetActive(true);
  if (SoundManager::instance) SoundManager::instance->Setup();
}

int GameManager::RandomIndex(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

}  // namespace tintora
