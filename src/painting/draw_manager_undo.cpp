// The paint layer as a whole: opening a picture, the undo stack of GPU
// snapshots, clearing, and finishing (the artwork rendered, stored and shown).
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
  if (!renderTexture_ || !MaskrenderTexture_) return;
  const int w = TextureDimensions.w, h = TextureDimensions.h;

  // The outline copy: the line art as the picture camera renders it now
  // (the camera draws only here and at Setup; the layer keeps its pixels).
  if (ImageCamera) {
    ImageCamera->targetTexture = MaskrenderTexture_.get();
    ImageCamera->Render();
  }
  RenderTarget::SetActive(MaskrenderTexture_.get());
  MaskTex_ = Texture::Create({.width = w, .height = h, .mipmaps = false});
  MaskTex_->ReadPixels({0, 0, w, h}, 0, 0);
  MaskTex_->Apply();
  RenderTarget::SetActive(nullptr);

  // Built once per picture: every fill of this picture reads it.
  fillable_ = FillableMap(MaskTex_->bytes(), TextureDimensions, Tollerance_);

  // The picture's newest record (its draft when that is newer than the
  // finished artwork), or the blank page with a fresh stroke log.
  drafts_.Discard();
  draftPicture_ = Selection::current ? Selection::current->SelectedImageID() : -1;
  const auto key = SelectedRecordKey();
  const bool opened = key && OpenStoredRecord(*key, DraftRecordKey(draftPicture_));
  if (!opened) {
    platform::Graphics::Blit(*MaskTex_, renderTexture_.get());
    log_.Reset();
    logFromBlank_ = true;
  }
  logBase_ = log_.duration();
  logOpened_ = platform::Engine::Current().clock().unscaledTime();
  // A touch still held from the last picture paints nothing on this one.
  strokeOnPicture_ = false;
  Drawing = true;
}

void DrawManager::SaveUndo() {
  // A new stroke: what was undone can no longer come back.
  redo_.Clear();
  FadeRedoButton(1);
  PushUndoSnapshot();
}

void DrawManager::PushUndoSnapshot() {
  FadeUndoButton(0);
  if (!renderTexture_) return;
  std::unique_ptr<RenderTarget> snapshot;
  const bool full = UndoCount >= kMaxUndo && !UndoElement.empty();
  if (full) {
    // The oldest snapshot goes anyway: its storage takes the new copy, which
    // spares a page-sized allocation at every stroke of a long session.
    snapshot = std::move(UndoElement.front());
    UndoElement.erase(UndoElement.begin());
  } else {
    snapshot = RenderTarget::Create({.width = TextureDimensions.w, .height = TextureDimensions.h, .depth = false});
    if (!snapshot) return;
  }
  platform::Graphics::CopyTexture(*renderTexture_, *snapshot);
  UndoElement.push_back(std::move(snapshot));
  if (!full) ++UndoCount;
}

void DrawManager::Undo() {
  if (replay_.active) return;
  if (UndoCount >= 1 && !UndoElement.empty()) {
    if (renderTexture_) {
      // The page as it is now is what a redo brings back.
      if (redo_.Push(*renderTexture_)) FadeRedoButton(0);
      platform::Graphics::CopyTexture(*UndoElement.back(), *renderTexture_);
    }
    UndoElement.pop_back();
    --UndoCount;
    log_.Undo(LogTime());
    PaintChanged();
  }
  if (UndoCount == 0) FadeUndoButton(1);
}

void DrawManager::Redo() {
  if (replay_.active || redo_.empty() || !renderTexture_) return;
  PushUndoSnapshot();
  redo_.Pop(*renderTexture_);
  if (redo_.empty()) FadeRedoButton(1);
  log_.Redo(LogTime());
  PaintChanged();
}

void DrawManager::Clear() {
  if (replay_.active) return;
  if (MaskTex_ && renderTexture_) platform::Graphics::Blit(*MaskTex_, renderTexture_.get());
  DropUndo();
  FadeUndoButton(1);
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
  const int w = TextureDimensions.w, h = TextureDimensions.h;
  RenderTarget* target = renderTexture_ && FinalMaterial_ ? RenderTarget::GetTemporary(w, h) : nullptr;
  if (!target) {
    // Nothing to render with: the finish is only heard.
    PlaySound(Sound::ShareYourArt);
    return;
  }
  BindLayers();
  // The final material reads both layers itself; the source it is handed
  // as "_MainTex" plays no part.
  platform::Graphics::Blit(*renderTexture_, target, FinalMaterial_.get(), 0);
  ShareTexture = Texture::Create({.width = w, .height = h, .mipmaps = true});
  RenderTarget::SetActive(target);
  ShareTexture->ReadPixels({0, 0, w, h}, 0, 0);
  ShareTexture->Apply();
  RenderTarget::SetActive(nullptr);
  RenderTarget::ReleaseTemporary(target);

  const auto key = SelectedRecordKey();
  const bool kept = !key || TextureStore::WriteTextureToStore(*key, *ShareTexture, CurrentExtras(true));
  if (!kept) platform::log::Warn("artwork.not_kept", "the artwork under " + *key + " could not be stored");
  // The finished record is now the newest; the draft goes (kept only when
  // the record could not be written, so nothing is lost).
  if (kept && key) DropDraft();
  // "Share your art!" only for a picture that was kept.
  if (kept) PlaySound(Sound::ShareYourArt);

  if (ShareRawimage) ShareRawimage->texture = ShareTexture.get();
  ShowFinishOutcome(kept);
  // The timelapse needs the whole story of the page from blank.
  if (TimelapseControls) TimelapseControls->SetActive(kept && logFromBlank_ && !log_.empty() && !log_.full());
  if (SharePanel) SharePanel->SetActive(true);
  if (!kept) return;
  if (Selection::current)
    if (platform::RawImage* thumbnail = Selection::current->SelectedImage()) {
      // The thumbnail keeps its own copy: ShareTexture is replaced by the
      // next finish, while this picture's thumbnail must go on showing it.
      auto copy = Texture::Create({.width = w, .height = h, .mipmaps = true});
      copy->SetPixels(ShareTexture->pixels());
      copy->Apply();
      thumbnail->texture = copy.get();
      thumbnails_[Selection::current->SelectedImageID()] = std::move(copy);
    }
}

void DrawManager::ShowFinishOutcome(bool kept) {
  if (FinishedTitle) FinishedTitle->SetActive(kept);
  if (NotKeptNotice) NotKeptNotice->SetActive(!kept);
}

void DrawManager::DropUndo() {
  UndoCount = 0;
  UndoElement.clear();
  redo_.Clear();
  FadeRedoButton(1);
}

}  // namespace tintora
