// The catalogue records that the painting engine and the catalogue share:
// the colouring pictures, the promoted apps, the stickers and the patterns,
// all filled from the scene file and never changed by code.
//
// A picture's ID is its position in coloringImage. The same integer names
// its thumbnail, its lock-list entry and its artwork record "image_<ID>", so
// the order of the list is part of the stored data: reordering it in a later
// version hands saved artwork and lock state to other pictures.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/sprite.h"

namespace tintora {

class ImageManager : public platform::Component {
 public:
  // One colouring picture, or a link to another app when Ads is set.
  struct ColoringImage {
    platform::Sprite OriginImage;  // the line art
    bool Ads = false;
    std::string URL = "https://example.com/";
    bool Locked = false;  // as configured; after start-up it mirrors the lock list
  };
  // A promoted app.
  struct MoreGame {
    platform::Sprite Icon;
    std::string GameName = "<Put Your Game Name Here!>";
    std::string GameURL = "<https://example.com/>";
  };
  struct Stickers {
    platform::Sprite Sticker;
  };
  struct Patterns {
    platform::Sprite Pattern;
  };

  static inline ImageManager* instance = nullptr;

  std::vector<ColoringImage> coloringImage;
  std::vector<MoreGame> moreGame;
  std::vector<Stickers> stickers;
  std::vector<Patterns> patterns;

 protected:
  void Created() override { instance = this; }
  void Destroyed() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace tintora
