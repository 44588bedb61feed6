// The page as a whole: opening a picture, undo and redo, clearing.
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

std::optional<std::string> DrawManager::SelectedRecordKey() {
  if (!Selection::current) return std::nullopt;
  return ArtworkRecordKey(Selection::current->SelectedImageID());
}

void DrawManager::Play() {
  // A finish still being stored belongs to the picture open until now.
  StoreFinished(true);
  ShowQuad(true);
  // The outline copy: the line art as the picture camera renders it, now
  // or during the fade (PrepareOpen); what was not done ahead is done here.
  const OpenAhead ahead = openAhead_;
  openAhead_ = OpenAhead::None;
  if (ahead < OpenAhead::Rendered) RenderOutline();
  const bool read = ahead >= OpenAhead::Read && openAheadDarkness_ == Tollerance_;
  if (!(read ? surface_.OpenReadOutline() : surface_.Open(Tollerance_))) return;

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
  logFloor_ = 0;
  logBase_ = log_.duration();
  logOpened_ = platform::Engine::Current().clock().unscaledTime();
  ShowHistory();
  KeepSnapshotReady();
  Drawing_ = true;
}

void DrawManager::KeepSnapshotReady() {
  CancelInvoke("PrepareSnapshot");
  Invoke("PrepareSnapshot", kPrepareSnapshotDelay, [this] { PrepareSnapshot(); });
}

void DrawManager::PrepareSnapshot() {
  if (object().destroying()) return;
  if (FingerDown()) {
    KeepSnapshotReady();
    return;
  }
  surface_.PrepareSnapshot();
}

void DrawManager::Undo() {
  if (replay_.active) return;
  // Past the snapshots the log began after, the page is one it cannot tell.
  const bool beforeLog = surface_.undoCount() <= logFloor_;
  if (surface_.Undo()) {
    if (beforeLog) logFromBlank_ = false;
    log_.Undo(LogTime());
    PaintChanged();
    KeepSnapshotReady();
  }
  ShowHistory();
}

void DrawManager::Redo() {
  if (replay_.active || !surface_.Redo()) return;
  log_.Redo(LogTime());
  PaintChanged();
  KeepSnapshotReady();
  ShowHistory();
}

void DrawManager::Clear() {
  if (replay_.active) return;
  // A page that is blank already stays as it is: a second tap on the bin
  // does not spend one of the undo steps.
  if (surface_.opened() && !surface_.blank()) {
    const bool full = surface_.undoCount() == PaintSurface::kMaxUndo;
    surface_.Clear();
    SnapshotTaken(full);
    ShowHistory();
    KeepSnapshotReady();
    // A blank page keeps no draft; an undo brings the paint and the draft back.
    DropDraft();
    if (logFromBlank_ && !log_.full()) {
      log_.Clear(LogTime());
    } else {
      // A log that cannot tell the page's story starts again from this blank
      // page; the snapshots taken before are older than it.
      log_.Reset();
      logFromBlank_ = true;
      logFloor_ = surface_.undoCount();
      logBase_ = 0;
      logOpened_ = platform::Engine::Current().clock().unscaledTime();
    }
  }
  PlaySound(Sound::TrashBin);
}

void DrawManager::SnapshotTaken(bool dropped) {
  if (dropped && logFloor_ > 0) --logFloor_;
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
