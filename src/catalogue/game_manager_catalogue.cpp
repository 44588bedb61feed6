// GameManager: the lock state, the catalogue grid and the layout around the
// advert banner.
#include <cmath>

#include "catalogue/game_manager.h"
#include "catalogue/get_banner_size.h"
#include "catalogue/lock_list.h"
#include "catalogue/records/image_manager.h"
#include "catalogue/set_image.h"
#include "catalogue/thumbnail_loader.h"
#include "painting/artwork_record.h"
#include "painting/texture_store.h"
#include "platform/core/engine.h"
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
  platform::PreferenceStore* store = TextureStore::store();
  std::vector<ThumbnailLoader::Job> jobs;
  for (std::size_t i = 0; i < images->coloringImage.size(); ++i) {
    const auto& record = images->coloringImage[i];
    platform::SceneObject* item = platform::Instantiate(*ImageItemTemplate, &grid);
    if (!item) continue;
    const int id = static_cast<int>(i);
    // Named by the picture's ID, so scripts and tests find each thumbnail.
    item->SetName("Item" + std::to_string(id));
    // Stored artwork is decoded on the workers and shows when it is ready;
    // until then the item shows a plain card, not the line art (which would
    // be decoded only to be replaced).
    const platform::TextureSource* texture = record.OriginImage.texture;
    std::optional<std::string> saved = store ? store->FindString(ArtworkRecordKey(id)) : std::nullopt;
    if (saved && !saved->empty()) {
      texture = nullptr;
      jobs.push_back({.id = id, .record = std::move(*saved)});
      waitingThumbnails_[id] = platform::Handle<platform::SceneObject>(*item);
    }
    if (SetImage* set = item->GetComponent<SetImage>()) {
      set->ChargeImage(texture, record.Ads, record.Locked, record.URL);
      set->ID = id;
      set->ShowDraft(TextureStore::HasNewerDraft(id));
    }
  }
  // Items are in grid order, first screen first: the line art of those
  // decodes now, off this thread, for when the catalogue opens.
  int prefetched = 0;
  for (std::size_t i = 0; i < images->coloringImage.size() && prefetched < kPrefetchedLineArt; ++i) {
    if (waitingThumbnails_.count(static_cast<int>(i))) continue;
    if (const auto* art = dynamic_cast<const platform::Texture*>(images->coloringImage[i].OriginImage.texture)) {
      art->Prefetch();
      ++prefetched;
    }
  }
  if (!jobs.empty()) thumbnailLoader_ = std::make_unique<ThumbnailLoader>(std::move(jobs));
  if (const auto* layout = grid.GetComponent<platform::GridLayoutGroup>())
    content->sizeDelta = {0, CalculateLayoutInputVertical(static_cast<int>(images->coloringImage.size()), *layout)};
  ShowDecodedThumbnails();
}

void GameManager::ShowDecodedThumbnails() {
  if (!thumbnailLoader_) return;
  const bool fixed = platform::Engine::Exists() && platform::Engine::Current().clock().fixedStep();
  // A fixed clock shows the same thumbnails in the same frame every run:
  // each frame waits for the next few records in order.
  const std::size_t handed = thumbnailLoader_->size() - waitingThumbnails_.size();
  std::vector<ThumbnailLoader::Decoded> decoded =
      fixed ? thumbnailLoader_->TakeDecodedWaitingFor(handed + kThumbnailsPerFixedFrame) : thumbnailLoader_->TakeDecoded();
  ImageManager* images = ImageManager::instance;
  for (ThumbnailLoader::Decoded& d : decoded) {
    auto waiting = waitingThumbnails_.find(d.id);
    if (waiting == waitingThumbnails_.end()) continue;
    platform::SceneObject* item = waiting->second.Get();
    waitingThumbnails_.erase(waiting);
    SetImage* set = item ? item->GetComponent<SetImage>() : nullptr;
    // Something else (a finish) may have shown the picture meanwhile.
    if (!set || !set->image || set->image->texture) continue;
    std::unique_ptr<platform::Texture> tex;
    if (d.image) tex = platform::Texture::FromImage(std::move(*d.image), {.keepPixels = false});
    if (tex) {
      set->image->texture = tex.get();
      storedThumbnails_[d.id] = std::move(tex);
    } else if (images && static_cast<std::size_t>(d.id) < images->coloringImage.size()) {
      // A record that does not decode: the line art, as without one.
      set->image->texture = images->coloringImage[static_cast<std::size_t>(d.id)].OriginImage.texture;
    }
    if (platform::Engine::Exists()) platform::Engine::Current().MarkFrameChanged();
  }
  if (thumbnailLoader_->done()) {
    thumbnailLoader_.reset();
    waitingThumbnails_.clear();
  } else if (platform::Engine::Exists()) {
    // The workers cannot wake the loop: look again next frame.
    platform::Engine::Current().RequestFrame();
  }
}

void GameManager::Update() { ShowDecodedThumbnails(); }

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
