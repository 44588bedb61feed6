// GameManager: the screen changes behind the fade, and opening a picture.
#include "catalogue/disable_panel.h"
#include "catalogue/game_manager.h"
#include "catalogue/lock_list.h"
#include "catalogue/records/image_manager.h"
#include "catalogue/set_image.h"
#include "painting/draw_manager.h"
#include "painting/texture_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tintora {

namespace {

void Show(platform::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

const ImageManager::ColoringImage* Record(int id) {
  const ImageManager* images = ImageManager::instance;
  if (!images || id < 0 || id >= static_cast<int>(images->coloringImage.size())) return nullptr;
  return &images->coloringImage[static_cast<std::size_t>(id)];
}

}  // namespace

void GameManager::FadeTo(std::function<void()> change, std::function<void()> end) {
  if (DisablePanel::instance) {
    DisablePanel::instance->Test(std::move(change), std::move(end), 0);
    return;
  }
  // Without the overlay the change happens at once.
  if (change) change();
  if (end) end();
}

void GameManager::StarButton() {
  FadeTo([this] {
    // The drawer belongs to the menu; it does not stay open over the catalogue.
    CloseSettingsDrawer();
    Show(MainPanel, false);
    Show(GroupImagePanel, true);
    Show(BG2, false);
  });
  RequestInterstitial.Invoke();
}

void GameManager::Play() {
  const ImageManager::ColoringImage* record = Record(SelectedImageID());
  if (DrawImage && record) DrawImage->sprite = record->OriginImage;
  PrefetchLineArt(record);
  PrepareOpen();
  // The promotion of one of our other apps, when there is one to show.
  const ImageManager* images = ImageManager::instance;
  const bool promote = images && !images->moreGame.empty();
  promoted_.reset();
  if (promote) {
    promoted_ = RandomIndex(static_cast<int>(images->moreGame.size()));
    const auto& game = images->moreGame[static_cast<std::size_t>(*promoted_)];
    if (Gameicon) Gameicon->sprite = game.Icon;
    if (GameName) GameName->SetText(game.GameName);
  }
  if (Gameicon) Gameicon->object().SetActive(promote);
  if (GameName) GameName->object().SetActive(promote);
  FadeTo([this] {
    ShowPaintScreen();
    RequestInterstitial.Invoke();
  });
}

void GameManager::PrefetchLineArt(const ImageManager::ColoringImage* record) {
  // The catalogue shows copies of its own: the line art decodes now, on a
  // worker, and is ready when the paint screen first draws it behind the fade.
  if (const auto* art = record ? dynamic_cast<const platform::Texture*>(record->OriginImage.texture) : nullptr)
    art->Prefetch();
}

void GameManager::PrepareOpen() {
  if (!drawManager) return;
  drawManager->PrepareOpen();
  StopRoutine(openAhead_);
  openAhead_ = StartRoutine(StepOpenAhead());
}

platform::Routine GameManager::StepOpenAhead() {
  // From the frame after the tap: the tap's own frame carries the fade's start.
  do {
    co_await platform::NextFrame();
  } while (drawManager &&
           !drawManager->PrepareOpenStep(
               DrawImage ? dynamic_cast<const platform::Texture*>(DrawImage->sprite.texture) : nullptr));
}

void GameManager::ReleaseLineArt() {
  // The paint surface keeps its own copy of the line art (the outline
  // layer, drawn from it when the picture opens): the picture's texture is
  // only needed again when it opens again.
  if (const auto* art = DrawImage ? dynamic_cast<const platform::Texture*>(DrawImage->sprite.texture) : nullptr)
    art->Unload();
}

void GameManager::ShowPaintScreen() {
  Show(GroupImagePanel, false);
  Show(PaintPanel, true);
  if (drawManager) drawManager->Play();
  ReleaseLineArt();
  Show(PS, false);
  Show(BG1, false);
  Show(BG2, false);
}

void GameManager::UnlockImage() {
  const int s = SelectedImageID();
  RemoveFromLockList(LockedImageId, s);
  if (ImageManager* images = ImageManager::instance; images && s >= 0 && s < static_cast<int>(images->coloringImage.size()))
    images->coloringImage[static_cast<std::size_t>(s)].Locked = false;
  StoreLockList();
  if (platform::RawImage* view = SelectedImage()) {
    platform::SceneObject* parent = view->object().parent();
    platform::SceneObject* item = parent ? parent->parent() : nullptr;
    if (SetImage* set = item ? item->GetComponent<SetImage>() : nullptr) set->Unlock();
  }
  if (const ImageManager::ColoringImage* record = Record(s); record && DrawImage) {
    DrawImage->sprite = record->OriginImage;
    PrefetchLineArt(record);
    PrepareOpen();
  }
  // Unlike opening an unlocked picture, no interstitial: the video was the advert.
  FadeTo([this] { ShowPaintScreen(); });
}

void GameManager::Back_To_GroupImage() {
  FadeTo(
      [this] {
        // Leaving the paint screen keeps its draft; the thumbnail says so.
        Show(PaintPanel, false);
        RefreshDraftMark(SelectedImageID());
        Show(GroupImagePanel, true);
        Show(SharePanel, false);
        Show(BG2, false);
        Show(BG1, true);
        Show(PS, true);
      },
      [this] { VerifyAdverts.Invoke(); });
  RequestInterstitial.Invoke();
}

void GameManager::RefreshDraftMark(int id) {
  platform::RectTransform* content = scrollImages ? scrollImages->content.Get() : nullptr;
  platform::SceneObject* item = content ? content->object().Find("Item" + std::to_string(id)) : nullptr;
  if (SetImage* set = item ? item->GetComponent<SetImage>() : nullptr) set->ShowDraft(TextureStore::HasNewerDraft(id));
}

void GameManager::Back_To_Main() {
  FadeTo([this] {
    Show(GroupImagePanel, false);
    Show(MainPanel, true);
    Show(BG2, true);
  });
}

}  // namespace tintora
