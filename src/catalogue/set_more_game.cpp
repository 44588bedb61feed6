/*
 * Fills a promoted app's page and, on a button click, looks up the app's address and passes it
 * through the grown-up gate.
 */
#include "catalogue/set_more_game.h"

#include "catalogue/game_manager.h"
#include "catalogue/grown_up_gate.h"
#include "catalogue/records/image_manager.h"
#include "painting/animated_button.h"
#include "platform/core/scene_object.h"
#include "platform/services/url_opener.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tintora {

void SetMoreGame::SetGame(const platform::Sprite& _icon, int _id, const std::string& _title) {
  if (Icon) Icon->sprite = _icon;
  id = _id;
  if (Title) Title->SetText(_title);
}

void SetMoreGame::Started() {
  if (!Download) return;
  // The button's listener holds a handle, not a bare pointer, so a click after this component is
  // gone does nothing.
  const platform::Handle<SetMoreGame> self(*this);
  Download->onClick().AddListener([self] {
    if (SetMoreGame* item = self.Get()) item->DownloadGame();
  });
}

void SetMoreGame::DownloadGame() {
  const ImageManager* images = ImageManager::instance;
  // With three apps, ids 0 to 2 pass; -1 and 3 stop here, before the gate is asked.
  if (!images || id < 0 || id >= static_cast<int>(images->moreGame.size())) return;
  GrownUpGate* gate = GameManager::instance ? GameManager::instance->Gate : nullptr;
  AskGrownUp(gate, [address = images->moreGame[static_cast<std::size_t>(id)].GameURL] { platform::OpenLink(address); });
}

}  // namespace tintora
