// DrawManager: the timelapse. A replay plays the picture's stroke log back
// on the paint layer from a blank page, spread over ReplaySeconds whatever
// the number of strokes, with the same steps painting took (snapshots for
// undo and redo included) on the paint surface; the page is then exactly
// as it was. Saving the
// timelapse plays the log back at once, takes TimelapseFrames pictures of
// the finished look on the way, writes them as an animated PNG and hands
// the file to the gallery save.
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "painting/artwork_sharing.h"
#include "painting/draw_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/store/apng_codec.h"
#include "platform/store/new_file.h"

namespace tintora {

namespace {

double Now() { return platform::Engine::Current().clock().unscaledTime(); }

// "Timelapse HH-mm-ss_dd-MM-yy.png" at the local time, with " (2)", " (3)"
// ... before ".png" when the name is taken.
std::filesystem::path FreeName(const std::filesystem::path& folder) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%H-%M-%S_%d-%m-%y", &local);
  const std::string base = std::string("Timelapse ") + stamp;
  std::filesystem::path path = folder / (base + ".png");
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
    path = folder / (base + " (" + std::to_string(n) + ").png");
  return path;
}

// Writes the film as saved pictures are written (WriteNewFile): under a
// temporary name in the same folder, synced to the disk, then renamed, so
// that neither a crash nor a power cut leaves part of a file, or an empty
// one, under the final name. FreeName has just found the name free; a file
// another program puts there meanwhile is never replaced (the film then
// takes the next " (n)").
bool WriteWhole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const platform::NewFileResult written = platform::WriteNewFile(
      {.folder = path.parent_path(), .stem = path.stem().string(), .extension = path.extension().string()}, bytes);
  if (!written.path) platform::log::Warn("timelapse.write_failed", written.error);
  return written.path.has_value();
}

}  // namespace

void DrawManager::ReplayEvent(const StrokeEvent& e) {
  switch (e.kind) {
    case StrokeEvent::Kind::Begin: surface_.BeginStroke(e.texel, StyleOf(e.look)); break;
    case StrokeEvent::Kind::Segment: surface_.PaintSegment(e.texel); break;
    case StrokeEvent::Kind::Undo: surface_.Undo(); break;
    case StrokeEvent::Kind::Redo: surface_.Redo(); break;
    case StrokeEvent::Kind::Clear: surface_.Clear(); break;
  }
}

// The page blank, the tools' look kept aside, the page's snapshots kept
// aside too (the replay takes its own, as painting did).
bool DrawManager::BeginPlayback() {
  const platform::RenderTarget* paint = page().paintLayer();
  if (replay_.active || !paint || !surface_.opened() || log_.empty() || !logFromBlank_) return false;
  beforeReplay_ = platform::RenderTarget::Create({.width = paint->width(), .height = paint->height(), .depth = false});
  if (!beforeReplay_) return false;
  platform::Graphics::CopyTexture(*paint, *beforeReplay_);
  replay_.restore = CurrentStyle();
  replay_.next = 0;
  replay_.times = log_.PlaybackTimes(kReplayMaxPause);
  replay_.history = surface_.TakeHistory();
  surface_.ShowBlank();
  return true;
}

// Puts the tools' look and the page's snapshots back; the page is the
// replayed one, checked against what it was (and put back if a replay ever
// differs).
void DrawManager::EndPlayback() {
  surface_.EndStroke();
  surface_.ApplyStyle(replay_.restore);
  surface_.RestoreHistory(std::move(replay_.history));
  replay_.history = {};
  platform::RenderTarget* paint = surface_.paintLayer();
  if (beforeReplay_ && paint) {
    lastReplayMatched_ = paint->ReadPixels().rgba == beforeReplay_->ReadPixels().rgba;
    if (!lastReplayMatched_) {
      platform::log::Warn("timelapse.differs", "the replayed page differs from the painted one; the painted one is kept");
      platform::Graphics::CopyTexture(*beforeReplay_, *paint);
    }
  }
  beforeReplay_.reset();
}

void DrawManager::Replay() {
  if (!BeginPlayback()) return;
  replay_.active = true;
  replay_.started = Now();
  replayHidSharePanel_ = SharePanel && SharePanel->activeSelf();
  if (replayHidSharePanel_) SharePanel->SetActive(false);
}

void DrawManager::StepReplay() {
  const float duration = replay_.times.empty() ? 0.f : replay_.times.back();
  const double elapsed = Now() - replay_.started;
  const double upTo = ReplaySeconds > 0 && duration > 0 ? elapsed / ReplaySeconds * duration : 1e300;
  const auto& events = log_.events();
  while (replay_.next < events.size() && replay_.times[replay_.next] <= upTo) ReplayEvent(events[replay_.next++]);
  if (replay_.next >= events.size()) EndReplay();
}

void DrawManager::EndReplay() {
  replay_.active = false;
  EndPlayback();
  if (replayHidSharePanel_ && SharePanel && !object().destroying()) SharePanel->SetActive(true);
  replayHidSharePanel_ = false;
}

std::optional<std::filesystem::path> DrawManager::SaveTimelapse() {
  const std::optional<std::filesystem::path> film = MakeTimelapse();
  if (ArtworkSharing::current)
    ArtworkSharing::current->SaveFilmToGallery(film);
  else
    platform::log::Warn("artwork.no_sharing", "nothing to save the timelapse to the gallery with in this scene");
  return film;
}

std::optional<std::filesystem::path> DrawManager::MakeTimelapse() {
  if (ArtFolder.empty() || !FinalMaterial_ || !BeginPlayback()) {
    platform::log::Warn("timelapse.not_saved", "this picture has no timelapse to save");
    return std::nullopt;
  }
  const TextureDimensions dims = surface_.dimensions();
  const int w = std::max(1, std::min(TimelapseWidth, dims.w));
  const int h = std::max(1, dims.h * w / std::max(1, dims.w));
  auto frameTarget = platform::RenderTarget::Create({.width = w, .height = h, .depth = false});
  const int count = std::max(2, TimelapseFrames);
  std::vector<platform::PixelImage> images;
  images.reserve(static_cast<std::size_t>(count));
  const auto& events = log_.events();
  const float duration = replay_.times.back();
  for (int k = 1; k <= count && frameTarget; ++k) {
    // Frame k shows every stroke up to k/count of the replay's time (the
    // last frame all of them).
    const double upTo = k == count ? 1e300 : static_cast<double>(duration) * k / count;
    while (replay_.next < events.size() && replay_.times[replay_.next] <= upTo) ReplayEvent(events[replay_.next++]);
    surface_.RenderArtwork(*FinalMaterial_, *frameTarget);
    images.push_back(frameTarget->ReadPixels());
  }
  EndPlayback();
  if (static_cast<int>(images.size()) != count) return std::nullopt;
  std::vector<platform::ApngFrame> frames;
  const int frameMs = std::max(1, static_cast<int>(ReplaySeconds * 1000.f / static_cast<float>(count)));
  for (const auto& image : images) frames.push_back({&image, frameMs});
  frames.back().delayMs = 2000;  // the finished picture stays a moment before it starts again
  const std::optional<std::vector<std::uint8_t>> file = platform::EncodeApng(frames);
  const std::filesystem::path path = FreeName(ArtFolder);
  if (!file || !WriteWhole(path, *file)) {
    platform::log::Warn("timelapse.not_saved", "the timelapse could not be written to " + path.string());
    return std::nullopt;
  }
  platform::log::Info("timelapse saved " + path.string());
  return path;
}

}  // namespace tintora
