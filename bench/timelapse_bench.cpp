// The timelapse film of the real app at 1080x1920 on llvmpipe: picture 0
// coloured by a fixed script of 48 fills (the fill tool; eight swatches in
// turn, six quick taps each on a grid over the picture, a pause between
// colours), finished, and its film saved from the share panel on the real
// clock, as a person saves it.
//
//   main loop held   the longest frame from the tap on the film button until
//                    the film is in My Art under its name (the pictures are
//                    taken over frames, the file encoded and written on a
//                    worker); its counter "bytes" is the file's size
//   full frames      the peer: the animated PNG writer that stores every one
//                    of the 48 pictures as a whole-canvas frame, on the same
//                    pictures (rebuilt from the saved film); "bytes" its size
//   ours encode      our writer on the same 48 pictures, for its time
//
// Before the figures count, the film is checked to show, at every one of
// the 48 moments, the same pixels as the full-frame file (both composed by
// our decoder, and by ffmpeg as well when it is installed).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app_scene.h"
#include "compare.h"
#include "full_frame_apng.h"
#include "platform/store/apng_codec.h"

namespace {

using platform::Vec2;
using Kind = platform::TouchEvent::Kind;

constexpr int kFills = 48;
// The app's film: 48 pictures over ten seconds, the last held two more.
constexpr int kFilmPictures = 48;
constexpr int kPictureMs = static_cast<int>(10 * 1000.f / kFilmPictures);
constexpr int kLastMs = 2000;

struct Timelapse {
  bench::AppScene app{{}};
  std::vector<std::uint8_t> file;               // the last film saved
  std::vector<platform::PixelImage> pictures;   // its 48 pictures, one a moment
  int saves = 0;

  Timelapse() {
    app.OpenPicture(0);
    app.Tap("Canvas/PaintPanel/BottomBar/Fill");
    app.Frames(40);
    platform::SceneObject* swatches = app.Find("Canvas/PaintPanel/BottomBar/Palette/Viewport/FillParent");
    if (!swatches || swatches->childCount() < 2) bench::Fail("the fill palette has fewer than two swatches");
    const platform::Rect area = app.ScreenRect("Canvas/PaintPanel/DrawingArea");
    // As a child colours: a colour chosen, a few regions filled with it in
    // quick succession, a pause over the next colour. Eight colours, six
    // fills each, on a 6x8 grid over the middle of the picture (its figure
    // and most of its parts), visited row by row.
    for (int i = 0; i < kFills; ++i) {
      if (i % 6 == 0) {
        app.Frames(90);
        platform::SceneObject* swatch = swatches->child(static_cast<std::size_t>(i / 6) % swatches->childCount());
        app.TapAt(swatch->GetComponent<platform::RectTransform>()->ScreenRect().center());
      }
      const float x = area.x + area.width * (0.2f + 0.6f * (0.5f + static_cast<float>(i % 6)) / 6.f);
      const float y = area.y + area.height * (0.1f + 0.8f * (0.5f + static_cast<float>(i / 6)) / 8.f);
      app.TapAt({x, y});
      app.Frames(4);
    }
    app.Tap("Canvas/PaintPanel/TopBar/Finish");
    app.WaitFor("Canvas/SharePanel/Card/Timelapse/Save");
    app.Frames(60);
  }

  std::vector<std::filesystem::path> Films() const {
    std::vector<std::filesystem::path> films;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(app.dataDir() / "My Art", ec)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("Timelapse ", 0) == 0 && e.path().extension() == ".png") films.push_back(e.path());
    }
    return films;
  }

  // One save of the film: the longest frame until its file is there.
  double SaveOnce() {
    const std::size_t before = Films().size();
    platform::Clock& clock = app.engine().clock();
    const std::optional<double> step = clock.fixedStep();
    const std::string button = "Canvas/SharePanel/Card/Timelapse/Save";
    app.WaitFor(button);
    const Vec2 at = app.OnScreen(button)->center();
    clock.SetFixedStep(std::nullopt);
    app.Touch(Kind::Down, at);
    app.Frame();
    app.Touch(Kind::Up, at);
    double held = 0;
    for (int i = 0; i < 20000; ++i) {
      glFinish();
      const auto t0 = bench::Clock::now();
      app.Frame();
      held = std::max(held, bench::Ms(bench::Clock::now() - t0));
      const auto films = Films();
      if (films.size() > before) {
        for (const auto& path : films) {
          std::ifstream in(path, std::ios::binary);
          std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
          std::filesystem::remove(path);
          file = std::move(bytes);
        }
        clock.SetFixedStep(step);
        app.Frames(150);  // the toast comes and goes
        ++saves;
        return held;
      }
    }
    bench::Fail("the film was not saved within 20000 frames");
  }

  // The film's 48 pictures, from the merged frames' delays.
  void Unfold() {
    const auto shown = platform::DecodeApng(file);
    if (!shown) bench::Fail("our decoder does not read the film");
    pictures.clear();
    for (std::size_t i = 0; i < shown->size(); ++i) {
      const int ms = (*shown)[i].delayMs - (i + 1 == shown->size() ? kLastMs - kPictureMs : 0);
      if (ms <= 0 || ms % kPictureMs != 0) bench::Fail("a frame's delay is not whole pictures of the film");
      for (int k = 0; k < ms / kPictureMs; ++k) pictures.push_back((*shown)[i].image);
    }
    if (pictures.size() != kFilmPictures) bench::Fail("the film does not show 48 pictures");
    std::printf("timelapse_bench: %zu stored frames for %d pictures of %dx%d, %zu bytes\n", shown->size(),
                kFilmPictures, pictures[0].width, pictures[0].height, file.size());
  }

  std::vector<bench::FullFrame> Frames() const {
    std::vector<bench::FullFrame> frames;
    for (const auto& p : pictures) frames.push_back({&p, kPictureMs});
    frames.back().delayMs = kLastMs;
    return frames;
  }
};
Timelapse* g = nullptr;

// Both files as ffmpeg plays them, frame by frame as raw RGBA: the same bytes.
void CheckWithFfmpeg(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& full) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
    std::printf("timelapse_bench: ffmpeg is not installed; the films were checked with our decoder only\n");
    return;
  }
  bench::TempFolder dir;
  auto frames = [&](const std::vector<std::uint8_t>& file, const char* name) {
    const auto in = dir.path / (std::string(name) + ".png"), out = dir.path / (std::string(name) + ".rgba");
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
    // A constant 1000/208 rate repeats each frame for as long as it shows.
    const std::string command = "ffmpeg -v error -nostdin -i '" + in.string() + "' -r " + std::to_string(1000.0 / kPictureMs) +
                                " -f rawvideo -pix_fmt rgba '" + out.string() + "'";
    if (std::system(command.c_str()) != 0) bench::Fail("ffmpeg does not read " + in.string());
    std::ifstream raw(out, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(raw)), {});
  };
  const auto a = frames(ours, "ours"), b = frames(full, "full");
  if (a.empty() || a != b) bench::Fail("ffmpeg plays the film to other pixels than the full-frame file");
  std::printf("timelapse_bench: ffmpeg plays both files to the same %zu bytes of pixels\n", a.size());
}

void BM_MainLoopHeld(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(g->SaveOnce() / 1e3);
  g->Unfold();
  state.counters["bytes"] = static_cast<double>(g->file.size());
}

void BM_FullFrames(benchmark::State& state) {
  if (g->pictures.empty()) {
    state.SkipWithError("no film was saved");
    return;
  }
  const auto frames = g->Frames();
  std::vector<std::uint8_t> file;
  for (auto _ : state) {
    file = bench::FullFrameApng(frames);
    benchmark::DoNotOptimize(file.data());
  }
  // The same pixels at every moment, by our decoder and by an outside one.
  const auto full = platform::DecodeApng(file);
  if (!full || full->size() != g->pictures.size()) bench::Fail("the full-frame film does not read back");
  for (std::size_t i = 0; i < full->size(); ++i)
    if ((*full)[i].image.rgba != g->pictures[i].rgba) bench::Fail("picture " + std::to_string(i) + " differs");
  CheckWithFfmpeg(g->file, file);
  state.counters["bytes"] = static_cast<double>(file.size());
}

void BM_OursEncode(benchmark::State& state) {
  if (g->pictures.empty()) {
    state.SkipWithError("no film was saved");
    return;
  }
  std::vector<platform::ApngFrame> frames;
  for (const auto& f : g->Frames()) frames.push_back({f.image, f.delayMs});
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto file = platform::EncodeApng(frames);
    if (!file) bench::Fail("our writer refused the film");
    bytes = file->size();
  }
  if (bytes != g->file.size()) bench::Fail("our writer makes another file from the same pictures");
  state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  Timelapse timelapse;
  g = &timelapse;
  using benchmark::kMillisecond;
  benchmark::RegisterBenchmark("timelapse/main_loop_held", BM_MainLoopHeld)->Unit(kMillisecond)->UseManualTime();
  benchmark::RegisterBenchmark("timelapse/full_frames", BM_FullFrames)->Unit(kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("timelapse/ours_encode", BM_OursEncode)->Unit(kMillisecond)->UseRealTime();
  bench::ShowSize("timelapse_ours", "timelapse/main_loop_held/manual_time");
  bench::ShowSize("timelapse_full_frames", "timelapse/full_frames/real_time");
  bench::Compare("timelapse_main_loop_vs_full_frame_encode", "timelapse/main_loop_held/manual_time",
                 "timelapse/full_frames/real_time");
  bench::Compare("timelapse_encode_vs_full_frames", "timelapse/ours_encode/real_time", "timelapse/full_frames/real_time");
  const int code = bench::RunAndCompare(argc, argv);
  g = nullptr;
  return code;
}
