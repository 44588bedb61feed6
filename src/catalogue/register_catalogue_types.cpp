#include "catalogue/register_catalogue_types.h"

#include "catalogue/game_manager.h"
#include "catalogue/image_manager.h"
#include "catalogue/tap_sparkle.h"
#include "platform/gfx/texture.h"
#include "platform/ui/raw_image.h"  // game_manager.h reads a Handle<RawImage> inline
#include "platform/scene/component_registry.h"

namespace tintora {

void RegisterCatalogueTypes(platform::ComponentRegistry& registry) {
  using IM = ImageManager;
  registry.Record<IM::ColoringImage>("ColoringImage")
      .Field("OriginImage", &IM::ColoringImage::OriginImage)
      .Field("Ads", &IM::ColoringImage::Ads)
      .Field("URL", &IM::ColoringImage::URL)
      .Field("Locked", &IM::ColoringImage::Locked);
  registry.Record<IM::MoreGame>("MoreGame")
      .Field("Icon", &IM::MoreGame::Icon)
      .Field("GameName", &IM::MoreGame::GameName)
      .Field("GameURL", &IM::MoreGame::GameURL);
  registry.Record<IM::Stickers>("Stickers").Field("Sticker", &IM::Stickers::Sticker);
  registry.Record<IM::Patterns>("Patterns").Field("Pattern", &IM::Patterns::Pattern);
  registry.Register<IM>("ImageManager")
      .Field("coloringImage", &IM::coloringImage)
      .Field("moreGame", &IM::moreGame)
      .Field("stickers", &IM::stickers)
      .Field("patterns", &IM::patterns);

  registry.Register<GameManager>("GameManager")
      .Field("EffectOnClick", &GameManager::EffectOnClick)
      .Method("ShowTapEffect", &GameManager::ShowTapEffect);

  registry.Register<TapSparkle>("TapSparkle")
      .Field("count", &TapSparkle::count)
      .Field("duration", &TapSparkle::duration)
      .Field("spread", &TapSparkle::spread)
      .Field("starSize", &TapSparkle::starSize)
      .Field("colors", &TapSparkle::colors);
}

}  // namespace tintora
