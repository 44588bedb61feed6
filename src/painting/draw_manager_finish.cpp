// DrawManager: finishing a picture. The artwork is rendered and read back
// on the main thread and shown on the share panel at once; its record (PNG,
// Base64) is encoded and written to the store on a worker thread, which
// wakes the main loop when the record is durable. Only then does the panel
// say whether the picture was kept, "Share your art!" play, the draft go
// and the catalogue thumbnail change: nothing is shown as kept before it
// is.
//
// On the real clock the finish is spread over two frames, so that neither
// holds the main loop for long: the frame of the finish button reads the
// artwork back, starts the workers and uploads the image; the next one
// uploads its mip levels (made on a worker meanwhile) and draws the share
// panel for the first time. With a fixed clock both steps happen in the
// finish's own call. The texture that shows the artwork, and the bytes it
// is made in, are made ahead in a quiet frame (PrepareNextFinish), so no
// fresh memory is touched then, and the texture's mip levels are made on a
// worker instead of by the GL.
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
#include "platform/gfx/mip_levels.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/store/deflate_bytes.h"
#include "platform/ui/raw_image.h"
#include "sound/sound_manager.h"

namespace tintora {

using platform::Texture;
using Sound = SoundManager::Sound;

void DrawManager::Valide() {
  // The finish keeps the page as painted: a replay under way ends first (its
  // half-way page gives way to the painted one); while the film's pictures
  // are being taken the tap does nothing (that takes a moment).
  if (replay_.film) return;
  if (replay_.active) EndReplay();
  // The texture made ahead for this finish, when it fits the page: the
  // paint layer is read back through its pixels, and it takes the artwork.
  std::shared_ptr<Texture> artworkTexture;
  if (FinalMaterial_ && NextFinishPrepared()) artworkTexture = std::move(NextShareTexture_);
  platform::PixelImage pixels = !FinalMaterial_  ? platform::PixelImage{}
                                : artworkTexture ? surface_.ArtworkPixels(*artworkTexture, std::move(NextArtworkBytes_))
                                                 : surface_.ArtworkPixels();
  if (pixels.rgba.empty()) {
    // Nothing to render with: the finish is only heard.
    PlaySound(Sound::ShareYourArt);
    return;
  }
  // An earlier finish still on its way is stored first.
  StoreFinished(true);
  finish_.key = SelectedRecordKey();
  finish_.picture = Selection::current ? Selection::current->SelectedImageID() : -1;
  finish_.timelapse = logFromBlank_ && !log_.empty() && !log_.full();
  // The record is encoded and stored, and the mip levels for the panel and
  // the thumbnail are made, on workers from the same pixels (shared, read
  // only, not copied), starting before they are uploaded for the panel; the
  // strokes (when they tell the whole story, as CurrentExtras keeps them)
  // are packed there too.
  const auto artwork = std::make_shared<const platform::PixelImage>(std::move(pixels));
  std::future<std::vector<platform::PixelImage>> levels =
      std::async(std::launch::async, [artwork] { return platform::MipLevelsBelow(*artwork); });
  if (finish_.key) {
    std::vector<std::uint8_t> strokes = finish_.timelapse ? log_.Encode() : std::vector<std::uint8_t>{};
    finish_.record = std::async(std::launch::async, [artwork, extras = CurrentExtras(false),
                                                      strokes = std::move(strokes), key = *finish_.key,
                                                      store = TextureStore::store()]() mutable {
      if (!strokes.empty()) extras.strokes = platform::DeflateBytes(strokes);
      const auto outcome = TextureStore::EncodeAndWriteFromWorker(store, key, *artwork, extras);
      platform::Engine::Wake();
      return outcome;
    });
  }
  // The image itself goes to the texture now, its levels below when the
  // panel shows it.
  std::shared_ptr<Texture> texture =
      artworkTexture ? std::move(artworkTexture)
                     : std::shared_ptr<Texture>(Texture::WithLevels({.width = artwork->width, .height = artwork->height}));
  if (texture && !texture->SetBaseLevel(*artwork)) texture.reset();
  finish_.shown = Finish::Shown{artwork, std::move(levels), std::move(texture), CurrentFrame()};
  // Nothing of an earlier outcome stays up meanwhile (a try again on the
  // panel).
  if (FinishedTitle) FinishedTitle->SetActive(false);
  if (NotKeptNotice) NotKeptNotice->SetActive(false);
  if (TimelapseControls) TimelapseControls->SetActive(false);

  if (!finish_.key) {
    // Nowhere to store it (no main flow): nothing can fail to be kept.
    ShowFinishedArtwork();
    EndFinish(true);
    return;
  }
  // A fixed clock steps frames without waiting for real time: the finish
  // completes within this call, so that a scripted run sees the same frames
  // every time.
  if (!platform::Engine::Exists()) {
    ShowFinishedArtwork();
    return;
  }
  if (platform::Engine::Current().clock().fixedStep()) {
    StoreFinished(true);
    return;
  }
  // The panel shows in the next frame, which comes at once.
  platform::Engine::Current().RequestFrame();
}

std::int64_t DrawManager::CurrentFrame() {
  return platform::Engine::Exists() ? platform::Engine::Current().clock().frameCount() : 0;
}

bool DrawManager::FingerDown() {
  return platform::Engine::Exists() && platform::Engine::Current().input().GetMouseButton(0);
}

void DrawManager::ShowFinishedArtwork() {
  if (!finish_.shown) return;
  Finish::Shown shown = std::move(*finish_.shown);
  finish_.shown.reset();
  // Going with the scene: the panel may be gone already.
  if (object().destroying()) return;
  // The artwork finished before is from now on only drawn (as its picture's
  // thumbnail, or not at all): its CPU copy goes.
  if (ShareTexture_) ShareTexture_->DropPixels();
  if (shown.texture) {
    shown.texture->SetLevelsBelow(shown.levels.get());
    ShareTexture_ = std::move(shown.texture);
  } else {
    ShareTexture_ = Texture::FromImage(*shown.artwork, std::move(shown.levels));
  }
  if (ShareRawimage) ShareRawimage->texture = ShareTexture_.get();
  // Until the record is stored the panel shows the picture and says nothing
  // of keeping it.
  if (SharePanel) SharePanel->SetActive(true);
}

void DrawManager::StoreFinished(bool wait) {
  // The panel shows the artwork before it says anything of keeping it; not
  // in the frame that read it back, unless this waits.
  if (finish_.shown) {
    if (!wait && finish_.shown->frame == CurrentFrame()) {
      if (platform::Engine::Exists()) platform::Engine::Current().RequestFrame();
      return;
    }
    ShowFinishedArtwork();
  }
  if (!finish_.record.valid()) return;
  if (!wait && finish_.record.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    // The panel shows the outcome once the record is stored: the next frame looks again.
    if (platform::Engine::Exists()) platform::Engine::Current().RequestFrame();
    return;
  }
  const TextureStore::WorkerWrite outcome = finish_.record.get();
  if (outcome == TextureStore::WorkerWrite::NotEncoded)
    platform::log::Warn("artwork.encode_failed", "the artwork under " + *finish_.key + " could not be encoded");
  const bool kept = outcome == TextureStore::WorkerWrite::Stored;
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
  // The next finish's texture, once this one's panel has settled.
  Invoke("PrepareNextFinish", kPrepareFinishDelay, [this] { PrepareNextFinish(); });
  if (!kept || !ShareTexture_ || !Selection::current || Selection::current->SelectedImageID() != finish_.picture) return;
  // The thumbnail shows the finished texture (nothing changes it) until the
  // catalogue has made its own smaller copy: no copy here, so no upload on
  // the main loop.
  Selection::current->ShowFinishedArtwork(ShareTexture_);
}

bool DrawManager::NextFinishPrepared() const {
  const platform::RenderTarget* page = surface_.paintLayer();
  return NextShareTexture_ && page && NextShareTexture_->width() == page->width() &&
         NextShareTexture_->height() == page->height();
}

void DrawManager::PrepareNextFinish() {
  const platform::RenderTarget* page = surface_.paintLayer();
  if (!page || object().destroying() || NextFinishPrepared()) return;
  if (FingerDown()) {
    Invoke("PrepareNextFinish", kPrepareFinishRetry, [this] { PrepareNextFinish(); });
    return;
  }
  NextShareTexture_ = Texture::WithLevels({.width = page->width(), .height = page->height()});
  // Zero-filled, so every page of it is touched now.
  NextArtworkBytes_ = {page->width(), page->height(),
                       std::vector<std::uint8_t>(static_cast<std::size_t>(page->width()) *
                                                 static_cast<std::size_t>(page->height()) * 4)};
}

void DrawManager::ShowFinishOutcome(bool kept) {
  if (FinishedTitle) FinishedTitle->SetActive(kept);
  if (NotKeptNotice) NotKeptNotice->SetActive(!kept);
}

}  // namespace tintora
