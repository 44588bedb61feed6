// GameManager: the lock state, the catalogue grid and the layout around the
// advert banner.
#include <cmath>
#include <cstdlib>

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

platform::Vec2i GameManager::ThumbnailPixels() const {
  const SetImage* set = ImageItemTemplate ? ImageItemTemplate->GetComponent<SetImage>() : nullptr;
  if (!set || !set->image) return {};
  const platform::Rect r = set->image->rectTransform().rect();
  // Canvas units to screen pixels: the scale of the outermost canvas.
  float scale = 1;
  for (const platform::SceneObject* o = ImageItemTemplate; o; o = o->parent())
    if (const auto* canvas = o->GetComponent<platform::Canvas>()) scale = canvas->ScaleFactor();
  return {static_cast<int>(std::ceil(r.width * scale - 1e-3f)), static_cast<int>(std::ceil(r.height * scale - 1e-3f))};
}

void GameManager::QueueThumbnails(std::vector<ThumbnailLoader::Job> jobs) {
  if (jobs.empty()) return;
  std::vector<int> ids;
  for (const ThumbnailLoader::Job& job : jobs) ids.push_back(job.id);
  std::size_t first = 0;
  if (thumbnailLoader_) {
    first = thumbnailLoader_->Add(std::move(jobs));
  } else {
    thumbnailLoader_ = std::make_unique<ThumbnailLoader>(std::move(jobs));
  }
  for (std::size_t i = 0; i < ids.size(); ++i) awaitedJob_[ids[i]] = first + i;
  if (platform::Engine::Exists()) platform::Engine::Current().RequestFrame();
}

std::optional<ThumbnailLoader::Job> GameManager::ThumbnailJob(int id) const {
  ImageManager* images = ImageManager::instance;
  if (!images || id < 0 || static_cast<std::size_t>(id) >= images->coloringImage.size()) return std::nullopt;
  ThumbnailLoader::Job job{.id = id, .size = thumbnailPixels_};
  // The stored artwork, read and decoded on the worker; without it, line
  // art larger than its thumbnail is filtered down from its file (smaller
  // line art shows as it is).
  if (const platform::PreferenceStore* store = TextureStore::store()) {
    job.store = store;
    job.key = ArtworkRecordKey(id);
  }
  const auto* art = dynamic_cast<const platform::Texture*>(images->coloringImage[static_cast<std::size_t>(id)].OriginImage.texture);
  if (art && art->PixelSource() && thumbnailPixels_.x > 0 && thumbnailPixels_.y > 0 &&
      (art->width() > thumbnailPixels_.x || art->height() > thumbnailPixels_.y))
    job.decode = art->PixelSource();
  if (!job.store && !job.decode) return std::nullopt;
  return job;
}

void GameManager::MarkThumbnailsToMake() {
  const ImageManager* images = ImageManager::instance;
  unqueued_.assign(images ? images->coloringImage.size() : 0, 0);
  for (std::size_t i = 0; i < unqueued_.size(); ++i) unqueued_[i] = ThumbnailJob(static_cast<int>(i)) ? 1 : 0;
}

void GameManager::QueueThumbnailsOf(std::size_t from, std::size_t to) {
  std::vector<ThumbnailLoader::Job> jobs;
  for (std::size_t i = from; i < std::min(to, unqueued_.size()); ++i) {
    if (!unqueued_[i]) continue;
    unqueued_[i] = 0;
    if (std::optional<ThumbnailLoader::Job> job = ThumbnailJob(static_cast<int>(i))) jobs.push_back(std::move(*job));
  }
  QueueThumbnails(std::move(jobs));
}

void GameManager::StartThumbnailDecodes() {
  ImageManager* images = ImageManager::instance;
  if (decodesStarted_ || !images) return;
  decodesStarted_ = true;
  thumbnailPixels_ = ThumbnailPixels();
  MarkThumbnailsToMake();
  // The first screen and the row below it now; the rest as the catalogue
  // scrolls near them (QueueNearbyThumbnails).
  const auto* grid = scrollImages && scrollImages->content.Get()
                         ? scrollImages->content.Get()->object().GetComponent<platform::GridLayoutGroup>()
                         : nullptr;
  QueueThumbnailsOf(0, FirstScreenItems() + static_cast<std::size_t>(grid ? std::max(1, grid->constraintCount) : 0));
}

void GameManager::LoadImage() {
  ImageManager* images = ImageManager::instance;
  platform::RectTransform* content = scrollImages ? scrollImages->content.Get() : nullptr;
  if (!images || !content || !ImageItemTemplate) return;
  platform::SceneObject& grid = content->object();
  if (grid.childCount() > 0) return;
  StartThumbnailDecodes();
  items_.assign(images->coloringImage.size(), {});
  for (std::size_t i = 0; i < images->coloringImage.size(); ++i) {
    const auto& record = images->coloringImage[i];
    platform::SceneObject* item = platform::Instantiate(*ImageItemTemplate, &grid);
    if (!item) continue;
    const int id = static_cast<int>(i);
    items_[i] = platform::Handle<platform::SceneObject>(*item);
    // Named by the picture's ID, so scripts and tests find each thumbnail.
    item->SetName("Item" + std::to_string(id));
    // A thumbnail being made (now or once scrolled near) shows a plain card
    // until it is ready, not the whole line art (which would be decoded and
    // uploaded only to be replaced).
    const bool made = awaitedJob_.count(id) || (i < unqueued_.size() && unqueued_[i]);
    const platform::TextureSource* texture = made ? nullptr : record.OriginImage.texture;
    if (SetImage* set = item->GetComponent<SetImage>()) {
      set->ChargeImage(texture, record.Ads, record.Locked, record.URL);
      set->ID = id;
      set->ShowDraft(TextureStore::HasNewerDraft(id));
    }
  }
  firstScreenItems_ = FirstScreenItems();
  if (const auto* layout = grid.GetComponent<platform::GridLayoutGroup>())
    content->sizeDelta = {0, CalculateLayoutInputVertical(static_cast<int>(images->coloringImage.size()), *layout)};
}

std::size_t GameManager::FirstScreenItems() const {
  platform::RectTransform* content = scrollImages ? scrollImages->content.Get() : nullptr;
  platform::RectTransform* view = scrollImages ? scrollImages->viewRect() : nullptr;
  const auto* grid = content ? content->object().GetComponent<platform::GridLayoutGroup>() : nullptr;
  const float step = grid ? grid->cellSize.y + grid->spacing.y : 0;
  const float height = view ? view->rect().height - (grid ? grid->padding.top : 0) : 0;
  if (step <= 0 || height <= 0) return kFirstScreenFallback;
  const auto rows = static_cast<std::size_t>(std::ceil(height / step));
  return std::max<std::size_t>(rows, 1) * static_cast<std::size_t>(std::max(1, grid->constraintCount));
}

void GameManager::ShowFinishedArtwork(std::shared_ptr<const platform::TextureSource> artwork) {
  Selection::ShowFinishedArtwork(std::move(artwork));
  const int id = SelectedImageID();
  platform::PreferenceStore* store = TextureStore::store();
  if (!HoldsFinishedArtwork(id) || !store || thumbnailPixels_.x <= 0 || thumbnailPixels_.y <= 0) return;
  if (static_cast<std::size_t>(id) < unqueued_.size()) unqueued_[static_cast<std::size_t>(id)] = 0;
  // The copy is made from the record just stored, read on a worker: what a
  // restart shows, at no cost to this thread.
  QueueThumbnails({{.id = id, .store = store, .key = ArtworkRecordKey(id), .size = thumbnailPixels_}});
}

void GameManager::ShowDecodedThumbnails() {
  if (!thumbnailLoader_ || (thumbnailLoader_->done() && readyThumbnails_.empty())) return;
  // The first screen's thumbnails go up together, the others a few a frame.
  std::size_t firstScreenLeft = 0;
  for (const auto& [id, job] : awaitedJob_)
    if (static_cast<std::size_t>(id) < firstScreenItems_) ++firstScreenLeft;
  const std::size_t quota = std::max(firstScreenLeft, kThumbnailUploadsPerFrame);
  // A fixed clock shows the same thumbnails in the same frame every run:
  // while the catalogue shows, it waits for the jobs it is going to show.
  // Hidden (behind the menu at the start), it takes what is ready, as the
  // real clock does: nothing on the screen depends on it, and the menu's
  // first frame does not wait for the catalogue's decodes.
  const bool wait = platform::Engine::Exists() && platform::Engine::Current().clock().fixedStep() &&
                     GroupImagePanel && GroupImagePanel->activeInHierarchy();
  std::vector<ThumbnailLoader::Decoded> decoded = wait
      ? thumbnailLoader_->TakeDecodedWaitingFor(uploadedThumbnails_ + readyThumbnails_.size() + quota)
      : thumbnailLoader_->TakeDecoded();
  for (ThumbnailLoader::Decoded& d : decoded) readyThumbnails_.push_back(std::move(d));
  // Shown in the order queued (grid order, then later finishes).
  std::sort(readyThumbnails_.begin(), readyThumbnails_.end(),
            [](const ThumbnailLoader::Decoded& a, const ThumbnailLoader::Decoded& b) { return a.job < b.job; });
  ImageManager* images = ImageManager::instance;
  std::size_t shown = 0;
  while (!readyThumbnails_.empty() && shown < quota) {
    ThumbnailLoader::Decoded d = std::move(readyThumbnails_.front());
    readyThumbnails_.pop_front();
    ++uploadedThumbnails_;
    // A later job for the same picture replaced this one.
    auto awaited = awaitedJob_.find(d.id);
    if (awaited == awaitedJob_.end() || awaited->second != d.job) continue;
    awaitedJob_.erase(awaited);
    platform::SceneObject* item =
        static_cast<std::size_t>(d.id) < items_.size() ? items_[static_cast<std::size_t>(d.id)].Get() : nullptr;
    SetImage* set = item ? item->GetComponent<SetImage>() : nullptr;
    if (!set || !set->image) continue;
    ++shown;
    std::unique_ptr<platform::Texture> tex;
    if (d.image) tex = platform::Texture::FromImage(std::move(*d.image), {.keepPixels = false});
    if (tex) {
      set->image->texture = tex.get();
      storedThumbnails_[d.id] = std::move(tex);
      ReleaseFinishedArtwork(d.id);
    } else if (!HoldsFinishedArtwork(d.id) && images && static_cast<std::size_t>(d.id) < images->coloringImage.size()) {
      // Nothing to show from the job: the line art, as without a record.
      set->image->texture = images->coloringImage[static_cast<std::size_t>(d.id)].OriginImage.texture;
      storedThumbnails_.erase(d.id);
    }
    if (platform::Engine::Exists()) platform::Engine::Current().MarkFrameChanged();
  }
  // The workers cannot wake the loop: look again next frame.
  if (!(thumbnailLoader_->done() && readyThumbnails_.empty()) && platform::Engine::Exists())
    platform::Engine::Current().RequestFrame();
}

void GameManager::QueueNearbyThumbnails() {
  platform::RectTransform* content = scrollImages ? scrollImages->content.Get() : nullptr;
  if (!content || !GroupImagePanel || !GroupImagePanel->activeInHierarchy()) return;
  const auto* grid = content->object().GetComponent<platform::GridLayoutGroup>();
  const float step = grid ? grid->cellSize.y + grid->spacing.y : 0;
  if (step <= 0) return;
  const auto columns = static_cast<std::size_t>(std::max(1, grid->constraintCount));
  // The content hangs from the viewport's top: scrolled down, it moves up.
  const float scrolled = std::max(0.f, content->anchoredPosition.y - grid->padding.top);
  const auto firstRow = static_cast<std::size_t>(scrolled / step);
  const std::size_t rows = std::max<std::size_t>(firstScreenItems_ / columns, 1);
  // The rows on screen and one beyond each edge: what a scroll shows next.
  QueueThumbnailsOf((firstRow > 0 ? firstRow - 1 : 0) * columns, (firstRow + rows + 1) * columns);
}

void GameManager::FollowThumbnailSize() {
  if (!decodesStarted_ || thumbnailPixels_.x <= 0 || thumbnailPixels_.y <= 0) return;
  const platform::Vec2i want = ThumbnailPixels();
  // More than a tenth off either way (the window was resized): every
  // thumbnail is made again at the new size as it comes near, the old one
  // showing until then.
  const auto off = [](int now, int made) { return std::abs(now - made) * 10 > made; };
  if (want.x <= 0 || want.y <= 0 || (!off(want.x, thumbnailPixels_.x) && !off(want.y, thumbnailPixels_.y))) return;
  thumbnailPixels_ = want;
  MarkThumbnailsToMake();
}

void GameManager::Update() {
  KeepDrawerOpenWhileTouched();
  FollowThumbnailSize();
  QueueNearbyThumbnails();
  ShowDecodedThumbnails();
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
