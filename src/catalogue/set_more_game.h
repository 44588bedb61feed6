// One page of the more-games panel: a promoted app's icon and name, and the
// download button that opens its address (its store page) with the
// system's handler, once a grown-up has answered the gate. GameManager fills one copy of the item template for
// each promoted app at start-up.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/sprite.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace tintora {

class AnimatedButton;

class SetMoreGame : public platform::Component {
 public:
  platform::Image* Icon = nullptr;
  platform::Text* Title = nullptr;
  AnimatedButton* Download = nullptr;
  // The promoted app's index in ImageManager::moreGame.
  int id = 0;

  // Shows the app's icon and name, and remembers which app this is.
  void SetGame(const platform::Sprite& _icon, int _id, const std::string& _title);

 protected:
  void Started() override;

 private:
  // Opens the address of promoted app `id`; nothing when there is none.
  void DownloadGame();
};

}  // namespace tintora
