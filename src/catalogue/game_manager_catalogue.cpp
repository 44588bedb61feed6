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

void GameManager::StartThumbnailDecodes() {
  ImageManager* images = ImageManager::instance;
  platform::PreferenceStore* store = TextureStore::store();
  if (decodesStarted_ || !images || !store) return;
  decodesStarted_ = true;
  std::vector<ThumbnailLoader::Job> jobs;
  for (std::size_t i = 0; i < images->coloringImage.size(); ++i) {
    const int id = static_cast<int>(i);
    std::optional<std::string> saved = store->FindString(ArtworkRecordKey(id));
    if (!saved || saved->empty()) continue;
    decodingIds_.insert(id);
    jobs.push_back({.id = id, .record = std::move(*saved)});
  }
  if (!jobs.empty()) thumbnailLoader_ = std::make_unique<ThumbnailLoader>(std::move(jobs));
}

void GameManager::LoadImage() {
  ImageManager* images = ImageManager::instance;
  platform::RectTransform* content = scrollImages ? scrollImages->content.Get() : nullptr;
  if (!images || !content || !ImageItemTemplate) return;
  platform::SceneObject& grid = content->object();
  if (grid.childCount() > 0) return;
  StartThumbnailDecodes();
  for (std::size_t i = 0; i < images->coloringImage.size(); ++i) {
    const auto& record = images->coloringImage[i];
    platform::SceneObject* item = platform::Instantiate(*ImageItemTemplate, &grid);
    if (!item) continue;
    const int id = static_cast<int>(i);
    // Named by the picture's ID, so scripts and tests find each thumbnail.
    item->SetName("Item" + std::to_string(id));
    // Stored artwork shows once its decode is done; until then the item
    // shows a plain card, not the line art (which would be decoded only to
    // be replaced).
    const platform::TextureSource* texture = record.OriginImage.texture;
    if (decodingIds_.count(id)) {
      texture = nullptr;
      waitingThumbnails_[id] = platform::Handle<platform::SceneObject>(*item);
    }
    if (SetImage* set = item->GetComponent<SetImage>()) {
      set->ChargeImage(texture, record.Ads, record.Locked, record.URL);
      set->ID = id;
      set->ShowDraft(TextureStore::HasNewerDraft(id));
    }
  }
  // Items are in grid order, first screen first: the line art of those
  // decodes now, off this thread, for when the catalogue opens. The rest
  // decodes when scrolled into view.
  firstScreenItems_ = FirstScreenItems();
  for (std::size_t i = 0; i < images->coloringImage.size() && i < firstScreenItems_; ++i) {
    if (decodingIds_.count(static_cast<int>(i))) continue;
    if (const auto* art = dynamic_cast<const platform::Texture*>(images->coloringImage[i].OriginImage.texture))
      art->Prefetch();
  }
  if (const auto* layout = grid.GetComponent<platform::GridLayoutGroup>())
    content->sizeDelta = {0, CalculateLayoutInputVertical(static_cast<int>(images->coloringImage.size()), *layout)};
}

std::size_t GameManager::FirstScreenItems() const {
  platform::RectTransform* content = scrollImages ? scrollImages->content.Get() : nullptr;
  platform::RectTransform* view = scrollImages ? scrollImages->viewRect() : nullptr;
  const auto* grid = content ? content->object().GetComponent<platform::GridLayoutGroup>() : nullptr;
  const float step = grid ? grid->cellSize.y + grid->spacing.y : 0;
  const float height = view ? view->rect().height - (grid ? grid->padding.top : 0) : 0;
  if (step <= 0 || height <= 0) return kPrefetchedLineArt;
  const auto rows = static_cast<std::size_t>(std::ceil(height / step));
  return std::max<std::size_t>(rows, 1) * static_cast<std::size_t>(std::max(1, grid->constraintCount));
}

void GameManager::ShowDecodedThumbnails() {
  if (!thumbnailLoader_) return;
  // Each upload holds this thread a few milliseconds: the first screen's
  // thumbnails go up together, the others a few a frame.
  std::size_t firstScreenLeft = 0;
  for (const auto& [id, item] : waitingThumbnails_)
    if (static_cast<std::size_t>(id) < firstScreenItems_) ++firstScreenLeft;
  const std::size_t quota = std::max(firstScreenLeft, kThumbnailUploadsPerFrame);
  const bool fixed = platform::Engine::Exists() && platform::Engine::Current().clock().fixedStep();
  // A fixed clock shows the same thumbnails in the same frame every run:
  // it waits for the decodes it is going to show.
  std::vector<ThumbnailLoader::Decoded> decoded = fixed
      ? thumbnailLoader_->TakeDecodedWaitingFor(uploadedThumbnails_ + readyThumbnails_.size() + quota)
      : thumbnailLoader_->TakeDecoded();
  for (ThumbnailLoader::Decoded& d : decoded) readyThumbnails_.push_back(std::move(d));
  // The loader decodes in grid order; shown in the same order.
  std::sort(readyThumbnails_.begin(), readyThumbnails_.end(),
            [](const ThumbnailLoader::Decoded& a, const ThumbnailLoader::Decoded& b) { return a.id < b.id; });
  ImageManager* images = ImageManager::instance;
  std::size_t shown = 0;
  while (!readyThumbnails_.empty() && shown < quota) {
    ThumbnailLoader::Decoded d = std::move(readyThumbnails_.front());
    readyThumbnails_.pop_front();
    ++uploadedThumbnails_;
    auto waiting = waitingThumbnails_.find(d.id);
    if (waiting == waitingThumbnails_.end()) continue;
    platform::SceneObject* item = waiting->second.Get();
    waitingThumbnails_.erase(waiting);
    SetImage* set = item ? item->GetComponent<SetImage>() : nullptr;
    // Something else (a finish) may have shown the picture meanwhile.
    if (!set || !set->image || set->image->texture) continue;
    ++shown;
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
  if (thumbnailLoader_->done() && readyThumbnails_.empty()) {
    thumbnailLoader_.reset();
    waitingThumbnails_.clear();
  } else if (platform::Engine::Exists()) {
    // The workers cannot wake the loop: look again next frame.
    platform::Engine::Current().RequestFrame();
  }
}

void GameManager::PrefetchNearbyLineArt() {
  ImageManager* images = ImageManager::instance;
  platform::RectTransform* content = scrollImages ? scrollImages->content.Get() : nullptr;
  if (!images || !content || !GroupImagePanel || !GroupImagePanel->activeInHierarchy()) return;
  const auto* grid = content->object().GetComponent<platform::GridLayoutGroup>();
  const float step = grid ? grid->cellSize.y + grid->spacing.y : 0;
  if (step <= 0) return;
  const auto columns = static_cast<std::size_t>(std::max(1, grid->constraintCount));
  // The content hangs from the viewport's top: scrolled down, it moves up.
  const float scrolled = std::max(0.f, content->anchoredPosition.y - grid->padding.top);
  const auto firstRow = static_cast<std::size_t>(scrolled / step);
  const std::size_t rows = std::max<std::size_t>(firstScreenItems_ / columns, 1);
  // The rows on screen and one beyond each edge: what a scroll shows next.
  const std::size_t from = (firstRow > 0 ? firstRow - 1 : 0) * columns;
  const std::size_t to = std::min(images->coloringImage.size(), (firstRow + rows + 1) * columns);
  for (std::size_t i = from; i < to; ++i) {
    if (decodingIds_.count(static_cast<int>(i))) continue;
    if (const auto* art = dynamic_cast<const platform::Texture*>(images->coloringImage[i].OriginImage.texture))
      art->Prefetch();
  }
}

void GameManager::Update() {
  ShowDecodedThumbnails();
  PrefetchNearbyLineArt();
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
