// DrawManager: drafts of the unfinished paint, and the stroke log that the
// picture's records carry for its timelapse. A draft is due a little while
// after the paint last changed and is encoded off the main thread; leaving
// the paint screen, sending the app to the background and closing it write
// it at once. Opening a picture takes its newest record, draft or finished.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "catalogue/records/image_manager.h"
#include "catalogue/records/selection.h"
#include "painting/draw_manager.h"
#include "painting/paint_quad_fit.h"
#include "painting/texture_store.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/store/deflate_bytes.h"

namespace tintora {

namespace {

// The largest stroke log read back from a record (unpacked bytes).
constexpr std::size_t kMaxStrokeBytes = 64u << 20;

std::int64_t WallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

double Now() { return platform::Engine::Current().clock().unscaledTime(); }

template <class List, class Get>
std::int32_t IndexOf(const List& list, const platform::TextureSource* texture, Get get) {
  if (!texture) return -1;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (get(list[i]) == texture) return static_cast<std::int32_t>(i);
  return -1;
}

}  // namespace

float DrawManager::LogTime() const { return logBase_ + static_cast<float>(Now() - logOpened_); }

StrokeLook DrawManager::CurrentLook() const {
  const StrokeStyle style = CurrentStyle();
  StrokeLook look;
  look.drawMode = drawMode_;
  look.playMode = playMode_;
  look.paintKind = ShaderValue(style.kind);
  look.color = colour_;
  look.brushSize = brushSize_;
  look.stickerWidth = StickerWidth;
  look.patternTile = PatternTile;
  if (const ImageManager* images = ImageManager::instance) {
    look.sticker = IndexOf(images->stickers, style.sticker,
                           [](const ImageManager::Stickers& s) { return s.Sticker.texture; });
    look.pattern = IndexOf(images->patterns, style.pattern,
                           [](const ImageManager::Patterns& p) { return p.Pattern.texture; });
  }
  return look;
}

StrokeStyle DrawManager::StyleOf(const StrokeLook& look) const {
  StrokeStyle style;
  style.kind = PaintKindFromValue(look.paintKind);
  style.color = look.color;
  style.radius = static_cast<float>(look.brushSize);
  style.stickerWidth = look.stickerWidth;
  style.patternTile = look.patternTile;
  if (const ImageManager* images = ImageManager::instance) {
    if (look.sticker >= 0 && look.sticker < static_cast<std::int32_t>(images->stickers.size()))
      style.sticker = images->stickers[static_cast<std::size_t>(look.sticker)].Sticker.texture;
    if (look.pattern >= 0 && look.pattern < static_cast<std::int32_t>(images->patterns.size()))
      style.pattern = images->patterns[static_cast<std::size_t>(look.pattern)].Pattern.texture;
  }
  return style;
}

ArtworkExtras DrawManager::CurrentExtras(bool withStrokes) const {
  ArtworkExtras extras;
  extras.savedAtMs = WallClockMs();
  // Strokes are kept only when they tell the whole story from a blank page.
  if (withStrokes && logFromBlank_ && !log_.empty() && !log_.full())
    extras.strokes = platform::DeflateBytes(log_.Encode());
  return extras;
}

void DrawManager::PaintChanged() {
  if (!Drawing_) return;
  // The blank page needs no draft (as after the bin): an undo or redo back
  // to it forgets the draft, one away from it makes a new one.
  if (surface_.blank())
    DropDraft();
  else
    drafts_.Changed(Now());
}

void DrawManager::KeepDrafts() {
  // A draft to come and a replay go on with nothing else asking for frames.
  if (drafts_.dirty() || drafts_.encoding() || replay_.active) platform::Engine::Current().RequestFrame();
  if (std::optional<std::string> record = drafts_.TakeEncoded(); record && draftPicture_ >= 0)
    if (!TextureStore::WriteRecord(DraftRecordKey(draftPicture_), *record))
      platform::log::Warn("draft.not_kept", "the draft of picture " + std::to_string(draftPicture_) +
                                                " could not be stored; the last one stored is kept");
  // A draft is not read back in the middle of a stroke.
  const bool touching = platform::Engine::Current().input().GetMouseButton(0);
  const platform::RenderTarget* paint = surface_.paintLayer();
  if (!paint || !drafts_.Due(Now()) || touching || replay_.active) return;
  drafts_.Start(Now(), paint->ReadPixels(), CurrentExtras(true));
}

void DrawManager::KeepDraftNow() {
  if (draftPicture_ < 0) return;
  if (std::optional<std::string> record = drafts_.WaitEncoded())
    TextureStore::WriteRecord(DraftRecordKey(draftPicture_), *record);
  const platform::RenderTarget* paint = surface_.paintLayer();
  if (!drafts_.dirty() || !paint || replay_.active) return;
  drafts_.Discard();
  const std::optional<std::string> record = EncodeArtworkRecord(paint->ReadPixels(), CurrentExtras(true));
  if (!record || !TextureStore::WriteRecord(DraftRecordKey(draftPicture_), *record))
    platform::log::Warn("draft.not_kept", "the draft of picture " + std::to_string(draftPicture_) +
                                              " could not be stored; the last one stored is kept");
}

void DrawManager::DropDraft() {
  drafts_.Discard();
  if (draftPicture_ >= 0) TextureStore::Delete(DraftRecordKey(draftPicture_));
}

float DrawManager::PictureAspect() const {
  if (!PictureView || !PictureView->sprite) return 0;
  const platform::Vec2 size = PictureView->sprite.size();
  return size.y > 0 ? size.x / size.y : 0;
}

bool DrawManager::OpenStoredRecord(const std::string& finishedKey, const std::string& draftKey) {
  RecordFault draftFault = RecordFault::None, finishedFault = RecordFault::None;
  const std::optional<ArtworkExtras> draft = TextureStore::ReadExtras(draftKey, &draftFault);
  const std::optional<ArtworkExtras> finished = TextureStore::ReadExtras(finishedKey, &finishedFault);
  const bool fromDraft = DraftIsNewer(draft, finished);
  // The newer record first; a damaged one gives way to the other.
  struct Candidate {
    const std::string& key;
    const std::optional<ArtworkExtras>& extras;
    RecordFault& fault;
  };
  const Candidate order[2] = {fromDraft ? Candidate{draftKey, draft, draftFault}
                                        : Candidate{finishedKey, finished, finishedFault},
                              fromDraft ? Candidate{finishedKey, finished, finishedFault}
                                        : Candidate{draftKey, draft, draftFault}};
  std::unique_ptr<platform::Texture> stored;
  const Candidate* opened = nullptr;
  for (const Candidate& c : order) {
    if (!c.extras) continue;
    if ((stored = TextureStore::ReadTextureFromStore(c.key, &c.fault))) {
      opened = &c;
      break;
    }
  }
  // Each record that is there but cannot be read says so, and what opens instead.
  for (const Candidate& c : order)
    if (c.fault != RecordFault::None)
      platform::log::Warn(LogId(c.fault), "the record " + c.key + " is " + Describe(c.fault) + "; the picture opens " +
                                              (opened ? "from " + opened->key : std::string("blank")));
  if (!stored) return false;
  log_.Reset();
  logFromBlank_ = false;
  // A record kept on a page of another shape (the bars or the banner were
  // another size then) is placed so that its picture lies on this page's
  // picture; its stroke log speaks of the other page's pixels and is left out.
  const TextureDimensions page = surface_.dimensions();
  const float aspect = PictureAspect();
  if ((stored->width() != page.w || stored->height() != page.h) && aspect > 0) {
    const platform::Vec2 from{static_cast<float>(stored->width()), static_cast<float>(stored->height())};
    const platform::Vec2 to{static_cast<float>(page.w), static_cast<float>(page.h)};
    surface_.Show(*stored, PlaceStoredPage(from, to, aspect));
    return true;
  }
  surface_.Show(*stored);
  if (std::optional<StrokeLog> log = ReadStrokes(opened->key, *opened->extras); log && CanPlayBack(*log)) {
    log_ = std::move(*log);
    logFromBlank_ = true;
  }
  return true;
}

std::optional<StrokeLog> DrawManager::ReadStrokes(const std::string& key, const ArtworkExtras& extras) {
  if (!extras.strokesChunk) return std::nullopt;  // an older record, or one finished without its story
  auto refuse = [&key](const char* id, const std::string& why) {
    platform::log::Warn(id, "the strokes of " + key + " are " + why + "; the picture has no timelapse");
    return std::nullopt;
  };
  if (extras.strokes.empty()) return refuse("strokes.empty", "an empty chunk");
  const std::optional<std::size_t> size = platform::InflatedSize(extras.strokes);
  if (size && *size > kMaxStrokeBytes)
    return refuse("strokes.too_large", "said to unpack to " + std::to_string(*size) + " bytes, past the " +
                                           std::to_string(kMaxStrokeBytes) + " a log can take");
  const std::optional<std::vector<std::uint8_t>> bytes = platform::InflateBytes(extras.strokes, kMaxStrokeBytes);
  if (!bytes) return refuse("strokes.not_packed", "not packed as the app packs them");
  std::string why;
  std::optional<StrokeLog> log = StrokeLog::Decode(*bytes, &why);
  if (!log) return refuse("strokes.invalid", "not a stroke log (" + why + ")");
  return log;
}

std::int32_t DrawManager::LargestBrush() const {
  if (!BrushSlider) return std::max(surface_.dimensions().w, surface_.dimensions().h);
  return std::max(kStickerSize, static_cast<std::int32_t>(std::ceil(BrushSlider->maxValue())));
}

bool DrawManager::CanPlayBack(const StrokeLog& log) const {
  std::int64_t work = 0;
  const std::optional<StrokeLogRefusal> refusal = CheckStrokeLog(log, {surface_.dimensions(), LargestBrush()}, &work);
  if (!refusal) {
    if (platform::log::DebugEnabled())
      platform::log::Debug("strokes: " + std::to_string(log.events().size()) + " events, " + std::to_string(work) +
                           " texels of work to play back");
    return true;
  }
  platform::log::Warn(refusal->id, "the strokes of this picture cannot be played back: " + refusal->why +
                                       "; the picture has no timelapse");
  return false;
}

// Sent to the background, the app may be closed without another word: a
// finish under way is stored and the draft written now.
void DrawManager::ApplicationPause(bool paused) {
  if (!paused) return;
  StoreFinished(true);
  KeepDraftNow();
}

void DrawManager::ApplicationQuit() {
  StoreFinished(true);
  KeepDraftNow();
}

}  // namespace tintora
