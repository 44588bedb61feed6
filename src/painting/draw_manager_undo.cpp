// The page as a whole: opening a picture, undo and redo, clearing, and
// finishing (the artwork rendered, stored and shown).
#include "catalogue/records/selection.h"
#include "painting/artwork_record.h"
#include "painting/draw_manager.h"
#include "painting/texture_store.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/ui/raw_image.h"
#include "sound/sound_manager.h"

namespace tintora {

using platform::RenderTarget;
using platform::Texture;
using Sound = SoundManager::Sound;

namespace {

// The record key of the selected picture; none without a main flow.
std::optional<std::string> SelectedRecordKey() {
  if (!Selection::current) return std::nullopt;
  return ArtworkRecordKey(Selection::current->SelectedImageID());
}

}  // namespace

void DrawManager::Play() {
  // The outline copy: the line art as the picture camera renders it now
  // (the camera draws only here and at Setup; the layer keeps its pixels).
  if (ImageCamera && surface_.outlineLayer()) {
    ImageCamera->targetTexture = surface_.outlineLayer();
    ImageCamera->Render();
  }
  if (!surface_.Open(Tollerance_)) return;

  // The picture's newest record (its draft when that is newer than the
  // finished artwork), or the blank page with a fresh stroke log.
  drafts_.Discard();
  draftPicture_ = Selection::current ? Selection::current->SelectedImageID() : -1;
  const auto key = SelectedRecordKey();
  const bool opened = key && OpenStoredRecord(*key, DraftRecordKey(draftPicture_));
  if (!opened) {
    log_.Reset();
    logFromBlank_ = true;
  }
  logBase_ = log_.duration();
  logOpened_ = platform::Engine::Current().clock().unscaledTime();
  ShowHistory();
  Drawing_ = true;
}

void DrawManager::Undo() {
  if (replay_.active) return;
  if (surface_.Undo()) {
    log_.Undo(LogTime());
    PaintChanged();
  }
  ShowHistory();
}

void DrawManager::Redo() {
  if (replay_.active || !surface_.Redo()) return;
  log_.Redo(LogTime());
  PaintChanged();
  ShowHistory();
}

void DrawManager::Clear() {
  if (replay_.active) return;
  surface_.Clear();
  ShowHistory();
  // A cleared page starts over: no draft, and a timelapse from here.
  DropDraft();
  log_.Reset();
  logFromBlank_ = true;
  logBase_ = 0;
  logOpened_ = platform::Engine::Current().clock().unscaledTime();
  PlaySound(Sound::TrashBin);
}

// Renders the artwork and keeps it. When the store cannot write it (a full
// disk, a read-only data folder) the share panel says that the picture was
// not kept and offers to try again, the paint stays as it is on the page,
// and the catalogue thumbnail keeps showing what is really stored.
void DrawManager::Valide() {
  std::unique_ptr<Texture> artwork = FinalMaterial_ ? surface_.RenderArtwork(*FinalMaterial_) : nullptr;
  if (!artwork) {
    // Nothing to render with: the finish is only heard.
    PlaySound(Sound::ShareYourArt);
    return;
  }
  ShareTexture_ = std::move(artwork);
  const int w = ShareTexture_->width(), h = ShareTexture_->height();

  const auto key = SelectedRecordKey();
  const bool kept = !key || TextureStore::WriteTextureToStore(*key, *ShareTexture_, CurrentExtras(true));
  if (!kept) platform::log::Warn("artwork.not_kept", "the artwork under " + *key + " could not be stored");
  // The finished record is now the newest; the draft goes (kept only when
  // the record could not be written, so nothing is lost).
  if (kept && key) DropDraft();
  // "Share your art!" only for a picture that was kept.
  if (kept) PlaySound(Sound::ShareYourArt);

  if (ShareRawimage) ShareRawimage->texture = ShareTexture_.get();
  ShowFinishOutcome(kept);
  // The timelapse needs the whole story of the page from blank.
  if (TimelapseControls) TimelapseControls->SetActive(kept && logFromBlank_ && !log_.empty() && !log_.full());
  if (SharePanel) SharePanel->SetActive(true);
  if (!kept) return;
  if (Selection::current)
    if (platform::RawImage* thumbnail = Selection::current->SelectedImage()) {
      // The thumbnail keeps its own copy: ShareTexture_ is replaced by the
      // next finish, while this picture's thumbnail must go on showing it.
      auto copy = Texture::Create({.width = w, .height = h, .mipmaps = true});
      copy->SetPixels(ShareTexture_->pixels());
      copy->Apply();
      thumbnail->texture = copy.get();
      thumbnails_[Selection::current->SelectedImageID()] = std::move(copy);
    }
}

void DrawManager::ShowFinishOutcome(bool kept) {
  if (FinishedTitle) FinishedTitle->SetActive(kept);
  if (NotKeptNotice) NotKeptNotice->SetActive(!kept);
}

void DrawManager::ShowHistory(bool always) {
  // A fade starts only when a button's state changes (or when asked), not
  // at every stroke.
  const float undo = surface_.undoCount() > 0 ? 0.f : 1.f, redo = surface_.redoCount() > 0 ? 0.f : 1.f;
  if (always || undo != undoShown_) FadeUndoButton(undo);
  if (always || redo != redoShown_) FadeRedoButton(redo);
  undoShown_ = undo;
  redoShown_ = redo;
}

}  // namespace tintora
