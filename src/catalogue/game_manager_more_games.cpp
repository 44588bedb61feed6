// GameManager: the more-games list, one page for each promoted app.
#include "catalogue/game_manager.h"
#include "catalogue/records/image_manager.h"
#include "catalogue/set_more_game.h"
#include "platform/core/scene_object.h"
#include "platform/scene/instantiate.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace tintora {

void GameManager::LoadMoreGameItem() {
  const ImageManager* images = ImageManager::instance;
  platform::RectTransform* content = ScrollMoreGame ? ScrollMoreGame->content.Get() : nullptr;
  if (!images || !content || !MoreGameItemTemplate) return;
  for (std::size_t i = 0; i < images->moreGame.size(); ++i) {
    const ImageManager::MoreGame& game = images->moreGame[i];
    platform::SceneObject* item = platform::Instantiate(*MoreGameItemTemplate, &content->object());
    if (!item) continue;
    const int id = static_cast<int>(i);
    // Named by the app's position, so scripts and tests find each page.
    item->SetName("Game" + std::to_string(id));
    if (SetMoreGame* set = item->GetComponent<SetMoreGame>()) set->SetGame(game.Icon, id, game.GameName);
  }
}

}  // namespace tintora
