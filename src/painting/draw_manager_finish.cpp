// DrawManager: finishing a picture. The artwork is rendered and read back
// on the main thread and shown on the share panel at once; its record (PNG,
// Base64) is encoded on a worker thread and stored when it is ready. Only
// then does the panel say whether the picture was kept, "Share your art!"
// play, the draft go and the catalogue thumbnail change: nothing is shown
// as kept before it is.
//
// When the store cannot write it (a full disk, a read-only data folder)
// the share panel says that the picture was not kept and offers to try
// again, the paint stays as it is on the page, and the catalogue thumbnail
// keeps showing what is really stored.
#include "catalogue/records/selection.h"
#include "painting/artwork_record.h"
#include "painting/draw_manager.h"
#include "painting/texture_store.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/material.h"
#include "platform/gfx/texture.h"
#include "platform/ui/raw_image.h"
#include "sound/sound_manager.h"

namespace tintora {

using platform::Texture;
using Sound = SoundManager::Sound;

void DrawManager::Valide() {
  std::unique_ptr<Texture> artwork = FinalMaterial_ ? surface_.RenderArtwork(*FinalMaterial_) : nullptr;
  if (!artwork) {
    // Nothing to render with: the finish is only heard.
    PlaySound(Sound::ShareYourArt);
    return;
  }
  // An earlier finish still on its way is stored first.
  StoreFinished(true);
  ShareTexture_ = std::move(artwork);
  if (ShareRawimage) ShareRawimage->texture = ShareTexture_.get();
  // Until the record is stored the panel shows the picture and says nothing
  // of keeping it.
  if (FinishedTitle) FinishedTitle->SetActive(false);
  if (NotKeptNotice) NotKeptNotice->SetActive(false);
  if (TimelapseControls) TimelapseControls->SetActive(false);
  if (SharePanel) SharePanel->SetActive(true);

  finish_.key = SelectedRecordKey();
  finish_.picture = Selection::current ? Selection::current->SelectedImageID() : -1;
  finish_.timelapse = logFromBlank_ && !log_.empty() && !log_.full();
  if (!finish_.key) {
    // Nowhere to store it (no main flow): nothing can fail to be kept.
    EndFinish(true);
    return;
  }
  platform::PixelImage image{ShareTexture_->width(), ShareTexture_->height(), {}};
  const auto bytes = ShareTexture_->bytes();
  image.rgba.assign(bytes.begin(), bytes.end());
  finish_.record = std::async(std::launch::async, [image = std::move(image), extras = CurrentExtras(true)] {
    return EncodeArtworkRecord(image, extras);
  });
  // A fixed clock steps frames without waiting for real time: the finish
  // completes within this call, so that a scripted run sees the same frames
  // every time.
  if (platform::Engine::Exists() && platform::Engine::Current().clock().fixedStep()) StoreFinished(true);
}

void DrawManager::StoreFinished(bool wait) {
  if (!finish_.record.valid()) return;
  if (!wait && finish_.record.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  const std::optional<std::string> record = finish_.record.get();
  if (!record) platform::log::Warn("artwork.encode_failed", "the artwork under " + *finish_.key + " could not be encoded");
  const bool kept = record && TextureStore::WriteRecord(*finish_.key, *record);
  if (!kept) platform::log::Warn("artwork.not_kept", "the artwork under " + *finish_.key + " could not be stored");
  EndFinish(kept);
}

void DrawManager::EndFinish(bool kept) {
  // The finished record is now the newest; the draft goes (kept only when
  // the record could not be written, so nothing is lost).
  if (kept && finish_.key) DropDraft();
  // Stored as the scene goes (the app closing): nothing is left to show it.
  if (object().destroying()) return;
  // "Share your art!" only for a picture that was kept.
  if (kept) PlaySound(Sound::ShareYourArt);
  ShowFinishOutcome(kept);
  // The timelapse needs the whole story of the page from blank.
  if (TimelapseControls) TimelapseControls->SetActive(kept && finish_.timelapse);
  if (!kept || !ShareTexture_ || !Selection::current || Selection::current->SelectedImageID() != finish_.picture) return;
  if (platform::RawImage* thumbnail = Selection::current->SelectedImage()) {
    // The thumbnail keeps its own copy: ShareTexture_ is replaced by the
    // next finish, while this picture's thumbnail must go on showing it.
    // Only drawn: no CPU copy is kept.
    platform::PixelImage pixels{.width = ShareTexture_->width(), .height = ShareTexture_->height()};
    pixels.rgba.assign(ShareTexture_->bytes().begin(), ShareTexture_->bytes().end());
    auto copy = Texture::FromImage(std::move(pixels), {.mipmaps = true, .keepPixels = false});
    if (!copy) return;
    thumbnail->texture = copy.get();
    thumbnails_[finish_.picture] = std::move(copy);
  }
}

void DrawManager::ShowFinishOutcome(bool kept) {
  if (FinishedTitle) FinishedTitle->SetActive(kept);
  if (NotKeptNotice) NotKeptNotice->SetActive(!kept);
}

}  // namespace tintora
