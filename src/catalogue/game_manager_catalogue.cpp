// GameManager: the lock state, the catalogue grid and the layout around the
// advert banner.
#include <cmath>

#include "catalogue/game_manager.h"
#include "catalogue/get_banner_size.h"
#include "catalogue/lock_list.h"
#include "catalogue/records/image_manager.h"
#include "catalogue/set_image.h"
#include "painting/artwork_record.h"
#include "painting/texture_store.h"
#include "platform/core/scene_object.h"
#include "platform/core/service.h"
#include "platform/gfx/texture.h"
#include "platform/scene/instantiate.h"
#include "platform/store/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace tintora {

namespace {

platform::PreferenceStore* Store() { return platform::Service<platform::PreferenceStore>::Get(); }

}  // namespace

// [SECTION] lock state

void GameManager::InitialImage() {
  ImageManager* images = ImageManager::instance;
  if (!images) return;
  std::vector<bool> configured;
  for (const auto& record : images->coloringImage) configured.push_back(record.Locked);
  platform::PreferenceStore* store = Store();
  const std::optional<std::string> stored = store ? store->FindString(kLockListKey) : std::nullopt;
  LockState state = InitialLockState(stored, configured);
  LockedImageId = std::move(state.ids);
  for (std::size_t i = 0; i < images->coloringImage.size(); ++i) images->coloringImage[i].Locked = state.locked[i];
  if (state.store) StoreLockList();
}

void GameManager::StoreLockList() {
  if (platform::PreferenceStore* store = Store()) store->SetString(kLockListKey, FormatLockList(LockedImageId));
}

// [SECTION] the grid

float GameManager::CalculateLayoutInputVertical(int i, const platform::GridLayoutGroup& grid) {
  const int columns = std::max(1, grid.constraintCount);
  const int rows = static_cast<int>(std::ceil(static_cast<double>(i) / static_cast<double>(columns)));
  const float c = grid.cellSize.y, s = grid.spacing.y;
  return (c + s) * static_cast<float>(rows) + (grid.padding.top + grid.padding.bottom) - s;
}

void GameManager::LoadImage() {
  ImageManager* images = ImageManager::instance;
  platform::RectTransform* content = scrollImages ? scrollImages->content.Get() : nullptr;
  if (!images || !content || !ImageItemTemplate) return;
  platform::SceneObject& grid = content->object();
  if (grid.childCount() > 0) return;
  for (std::size_t i = 0; i < images->coloringImage.size(); ++i) {
    const auto& record = images->coloringImage[i];
    platform::SceneObject* item = platform::Instantiate(*ImageItemTemplate, &grid);
    if (!item) continue;
    const int id = static_cast<int>(i);
    // Named by the picture's ID, so scripts and tests find each thumbnail.
    item->SetName("Item" + std::to_string(id));
    const platform::TextureSource* texture = record.OriginImage.texture;
    if (std::unique_ptr<platform::Texture> saved = TextureStore::ReadTextureFromStore(ArtworkRecordKey(id))) {
      texture = saved.get();
      storedThumbnails_[id] = std::move(saved);
    }
    if (SetImage* set = item->GetComponent<SetImage>()) {
      set->ChargeImage(texture, record.Ads, record.Locked, record.URL);
      set->ID = id;
      set->ShowDraft(TextureStore::HasNewerDraft(id));
    }
  }
  if (const auto* layout = grid.GetComponent<platform::GridLayoutGroup>())
    content->sizeDelta = {0, CalculateLayoutInputVertical(static_cast<int>(images->coloringImage.size()), *layout)};
}

// [SECTION] the banner

float GameManager::BannerHeightInCanvas() const {
  if (!MainCanvas || GetBannerSize::adHeight == 0) return 0;
  const float canvasHeight = MainCanvas->rect().height;
  const float screenHeight = static_cast<float>(platform::Canvas::ScreenSize().y);
  if (canvasHeight <= 0 || screenHeight <= 0) return 0;
  return GetBannerSize::adHeight / (screenHeight / canvasHeight);
}

void GameManager::LayOutAroundBanner() {
  const float h = BannerHeightInCanvas();
  if (CustomSize) CustomSize->SetOffsetMin({CustomSize->offsetMin().x, CustomSize->offsetMin().y + h});
  if (CustomAdBanner) CustomAdBanner->sizeDelta = {0, h};
  if (PaintBottomBanner) PaintBottomBanner->anchoredPosition = {PaintBottomBanner->anchoredPosition.x, h};
}

void GameManager::ResizeGroupImagePanel(bool State) {
  platform::RectTransform* rect = GroupImagePanel ? GroupImagePanel->GetComponent<platform::RectTransform>() : nullptr;
  if (!rect) return;
  rect->SetOffsetMin({rect->offsetMin().x, State ? BannerHeightInCanvas() : 0.f});
}

}  // namespace tintora
