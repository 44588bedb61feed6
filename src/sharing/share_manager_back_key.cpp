// The back key: in the frame the key goes down, a full-screen advert in
// front takes it first (the advertising service closes it; nothing under
// it hears of the key). Otherwise the back buttons of every shown object
// (both scenes) are found, their number is written to the log and the
// first one that still exists and is switched on is pressed.
#include <string>
#include <vector>

#include "catalogue/back_button.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/service.h"
#include "platform/services/advertising.h"
#include "sharing/share_manager.h"

namespace tintora {

namespace {

std::vector<BackButton*> ShownBackButtons(platform::SceneManager& scenes) {
  std::vector<BackButton*> found;
  for (platform::Scene* scene : {&scenes.active(), &scenes.persistent()})
    for (std::size_t i = 0; i < scene->rootCount(); ++i)
      for (BackButton* b : scene->root(i)->GetComponentsInChildren<BackButton>()) found.push_back(b);
  return found;
}

}  // namespace

void ShareManager::BackKeyDispatch() {
  platform::Engine& engine = platform::Engine::Current();
  if (!engine.input().GetKeyDown(platform::Key::Escape)) return;
  if (platform::Advertising* ads = platform::Service<platform::Advertising>::Get(); ads && ads->BackPressed()) return;
  const std::vector<BackButton*> buttons = ShownBackButtons(engine.scenes());
  platform::log::Info(std::to_string(buttons.size()));
  // A press may destroy later buttons, so each is checked by handle first.
  std::vector<platform::Handle<BackButton>> handles(buttons.begin(), buttons.end());
  for (const auto& h : handles)
    if (BackButton* b = h.Get(); b && b->enabled()) {
      b->BackPressed();
      return;
    }
}

}  // namespace tintora
