// DrawManager: the timelapse. A replay plays the picture's stroke log back
// on the paint layer from a blank page, spread over ReplaySeconds whatever
// the number of strokes, with the same steps painting took (snapshots for
// undo and redo included) on the paint surface; the page is then exactly
// as it was. Saving the timelapse plays the log back as fast as frames
// allow, takes TimelapseFrames pictures of the finished look on the way,
// writes them as an animated PNG from a worker and hands the file to the
// gallery save. Neither does more than ReplayWork::kPerFrame of work in one
// frame.
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <future>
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

bool DrawManager::PlayUpTo(double upTo, std::int64_t& work) {
  const auto& events = log_.events();
  while (replay_.next < events.size() && replay_.times[replay_.next] <= upTo) {
    if (work >= ReplayWork::kPerFrame) return false;
    const StrokeEvent& e = events[replay_.next++];
    work += replay_.work.Next(e);
    ReplayEvent(e);
  }
  return true;
}

// The page blank, the tools' look kept aside, the page's snapshots kept
// aside too (the replay takes its own, as painting did).
bool DrawManager::BeginPlayback() {
  const platform::RenderTarget* paint = page().paintLayer();
  if (replay_.active || !paint || !surface_.opened() || log_.empty() || !logFromBlank_) return false;
  beforeReplay_ = platform::RenderTarget::Create({.width = paint->width(), .height = paint->height(), .depth = false});
  if (!beforeReplay_) return false;
  platform::Graphics::CopyTexture(*paint, *beforeReplay_);
  surface_.EndStroke();
  replay_.restore = CurrentStyle();
  replay_.next = 0;
  replay_.times = log_.PlaybackTimes(kReplayMaxPause);
  replay_.work = ReplayWork(surface_.dimensions());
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
  if (beforeReplay_ && paint && replay_.next < log_.events().size()) {
    // Cut short (a finish, the screen left): the painted page comes back.
    platform::Graphics::CopyTexture(*beforeReplay_, *paint);
  } else if (beforeReplay_ && paint) {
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
  replay_.film = false;
  replay_.started = Now();
  replayHidSharePanel_ = SharePanel && SharePanel->activeSelf();
  if (replayHidSharePanel_) SharePanel->SetActive(false);
}

void DrawManager::StepReplay() {
  if (replay_.film) {
    StepFilm();
    return;
  }
  const float duration = replay_.times.empty() ? 0.f : replay_.times.back();
  const double elapsed = Now() - replay_.started;
  const double upTo = ReplaySeconds > 0 && duration > 0 ? elapsed / ReplaySeconds * duration : 1e300;
  std::int64_t work = 0;
  PlayUpTo(upTo, work);
  if (replay_.next >= log_.events().size()) EndReplay();
}

void DrawManager::EndReplay() {
  if (replay_.film) {
    // Left before the film was made (the paint screen closed): nothing is written.
    replay_.active = replay_.film = false;
    EndPlayback();
    film_.images.clear();
    film_.target.reset();
    platform::log::Warn("timelapse.not_saved", "the timelapse was left unfinished when the paint screen closed");
    return;
  }
  replay_.active = false;
  EndPlayback();
  if (replayHidSharePanel_ && SharePanel && !object().destroying()) SharePanel->SetActive(true);
  replayHidSharePanel_ = false;
}

bool DrawManager::SaveTimelapse() {
  if (savingTimelapse()) {
    platform::log::Warn("timelapse.not_saved", "a timelapse is being made already");
    return false;
  }
  if (ArtFolder.empty() || !FinalMaterial_ || !BeginPlayback()) {
    platform::log::Warn("timelapse.not_saved", "this picture has no timelapse to save");
    HandOnFilm(std::nullopt);
    return false;
  }
  const TextureDimensions dims = surface_.dimensions();
  const int w = std::max(1, std::min(TimelapseWidth, dims.w));
  const int h = std::max(1, dims.h * w / std::max(1, dims.w));
  film_.target = platform::RenderTarget::Create({.width = w, .height = h, .depth = false});
  if (!film_.target) {
    EndPlayback();
    platform::log::Warn("timelapse.not_saved", "there is no memory for the timelapse's pictures");
    HandOnFilm(std::nullopt);
    return false;
  }
  film_.count = std::max(2, TimelapseFrames);
  film_.images.clear();
  film_.images.reserve(static_cast<std::size_t>(film_.count));
  film_.saved.reset();
  replay_.active = replay_.film = true;
  // With a fixed clock too the film takes its frames and its file is
  // written on the worker: encoding a film takes far longer than a frame
  // (0.8 s for 48 pictures of 540x666), and the pictures and the file do
  // not depend on when the frames come.
  platform::Engine::Current().RequestFrame();
  return true;
}

// Picture k of the film shows every stroke up to k/count of the replay's
// time (the last one all of them).
void DrawManager::StepFilm() {
  const float duration = replay_.times.back();
  const int k = static_cast<int>(film_.images.size()) + 1;
  const double upTo = k == film_.count ? 1e300 : static_cast<double>(duration) * k / film_.count;
  std::int64_t work = 0;
  if (!PlayUpTo(upTo, work)) return;
  surface_.RenderArtwork(*FinalMaterial_, *film_.target);
  film_.images.push_back(film_.target->ReadPixels());
  if (static_cast<int>(film_.images.size()) < film_.count) return;
  replay_.active = replay_.film = false;
  film_.target.reset();
  EndPlayback();
  WriteFilm();
}

void DrawManager::WriteFilm() {
  const int frameMs = std::max(1, static_cast<int>(ReplaySeconds * 1000.f / static_cast<float>(film_.count)));
  film_.file = std::async(std::launch::async, [images = std::move(film_.images), frameMs, folder = ArtFolder]() {
    std::vector<platform::ApngFrame> frames;
    for (const auto& image : images) frames.push_back({&image, frameMs});
    frames.back().delayMs = 2000;  // the finished picture stays a moment before it starts again
    const std::optional<std::vector<std::uint8_t>> file = platform::EncodeApng(frames);
    const std::filesystem::path path = FreeName(folder);
    std::optional<std::filesystem::path> written;
    if (file && WriteWhole(path, *file)) written = path;
    else platform::log::Warn("timelapse.not_saved", "the timelapse could not be written to " + path.string());
    platform::Engine::Wake();
    return written;
  });
  film_.images = {};
  platform::Engine::Current().RequestFrame();
}

void DrawManager::TakeFilm() {
  if (!film_.file.valid()) return;
  if (film_.file.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    // The worker wakes the loop when it is done; the next frame looks again.
    platform::Engine::Current().RequestFrame();
    return;
  }
  EndFilm(film_.file.get());
}

void DrawManager::EndFilm(std::optional<std::filesystem::path> path) {
  film_.saved = std::move(path);
  if (film_.saved) platform::log::Info("timelapse saved " + film_.saved->string());
  HandOnFilm(film_.saved);
}

void DrawManager::HandOnFilm(const std::optional<std::filesystem::path>& film) {
  if (ArtworkSharing::current)
    ArtworkSharing::current->SaveFilmToGallery(film);
  else
    platform::log::Warn("artwork.no_sharing", "nothing to save the timelapse to the gallery with in this scene");
}

}  // namespace tintora
