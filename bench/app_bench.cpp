// The real app binary at 1080x1920, headless, driven by scripts from a fresh
// data folder (the test adverts never fill), measured from outside through
// /proc while it runs:
//
//   idle      the paint screen of picture 0, nothing moving: the CPU time
//             of the whole process (every thread, llvmpipe's included) over
//             4 s of wall-clock time, held against one core
//   resident  its resident memory (VmRSS) on that idle paint screen, and
//             after ten finishes (ten pictures opened, filled, finished and
//             left), held against the budget: twice an empty SDL window of
//             the same size with a GLES context that has drawn a frame (the
//             empty_window program), plus the bytes of the layers the paint
//             screen needs at its size: the paint and outline layers, the
//             outline copy and the blank and region masks with their CPU
//             pixels, the two flag arrays, ten undo snapshots, the artwork
//             with its mip levels and CPU copy, and the save camera's
//             screen-sized target with its depth buffer
//   idle_screens  each of the main menu, the settings drawer, more games,
//             the catalogue, the paint screen and the finish panel at
//             540x960, the six apps side by side: the CPU share over 4 s
//             once ambient motion (the menu's sunburst and mascot, the
//             catalogue's bubbles) rests, a minute after the last input;
//             and, as a figure without a goal, over 4 s in that minute,
//             while it steps at the engine's ambient rate. (The settings
//             drawer closes by itself 10 s after it was last touched: its
//             rest figure is the menu it leaves behind.)
//
// A script tells the bench when the state is reached by saving a small
// screenshot (the marker); the app then sleeps in real time (the script's
// sleep asks for no frames) while the bench samples.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app_scene.h"
#include "compare.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kW = 1080, kH = 1920;
constexpr auto kSample = 4s;

const std::string kPlay = "@Canvas/MainPanel/Play";
const std::string kHome = "@Canvas/PaintPanel/TopBar/Home";
std::string Item(int i) { return "@Canvas/GroupImagePanel/Scroll/Viewport/Content/Item" + std::to_string(i); }

// [SECTION] /proc

double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Fields after the command name in parentheses: utime is the 14th field, stime the 15th.
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ResidentMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  bench::Fail("no VmRSS for process " + std::to_string(pid));
}

// [SECTION] processes

struct Child {
  pid_t pid = -1;
  int in = -1, out = -1;  // its standard input (ours to write) and output (ours to read)
};

Child Spawn(const std::vector<std::string>& args, const fs::path& cwd) {
  int toChild[2], fromChild[2];
  if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) bench::Fail("no pipe");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(toChild[0], 0);
    ::dup2(fromChild[1], 1);
    ::close(toChild[1]);
    ::close(fromChild[0]);
    if (::chdir(cwd.c_str()) != 0) std::_Exit(126);
    // Its own home: the gallery copies of finished pictures land there.
    ::setenv("HOME", cwd.c_str(), 1);
    ::setenv("TINTORA_TEST_ADS", "fail", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // llvmpipe with its own threads, as a person runs the app.
    ::unsetenv("LP_NUM_THREADS");
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::_Exit(127);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  return {pid, toChild[1], fromChild[0]};
}

int Reap(Child& c, bool kill) {
  if (kill) ::kill(c.pid, SIGTERM);
  if (c.in >= 0) ::close(c.in);
  if (c.out >= 0) ::close(c.out);
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Sample {
  double cpuShare = 0;  // of one core
  double residentMb = 0;
};

// Runs the app with `script` (a marker screenshot "ready.png" at the state
// to sample, then a sleep), samples it, and lets it end.
Sample RunApp(const std::string& script) {
  bench::TempFolder dir;
  std::ofstream(dir.path / "script.txt") << script;
  Child app = Spawn({TINTORA_APP, "--headless", "--window", std::to_string(kW) + "x" + std::to_string(kH),
                     "--data-dir", (dir.path / "data").string(), "--script", (dir.path / "script.txt").string()},
                    dir.path);
  const auto limit = std::chrono::steady_clock::now() + 900s;
  while (!fs::exists(dir.path / "ready.png")) {
    int status = 0;
    if (::waitpid(app.pid, &status, WNOHANG) == app.pid) bench::Fail("the app ended before the state to sample");
    if (std::chrono::steady_clock::now() > limit) {
      Reap(app, true);
      bench::Fail("the app did not reach the state to sample within 900 s");
    }
    std::this_thread::sleep_for(20ms);
  }
  std::this_thread::sleep_for(1s);
  Sample s;
  const double cpu0 = CpuSeconds(app.pid);
  const auto t0 = std::chrono::steady_clock::now();
  s.residentMb = ResidentMb(app.pid);
  std::this_thread::sleep_for(kSample);
  const double cpu1 = CpuSeconds(app.pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  s.cpuShare = (cpu1 - cpu0) / wall;
  if (const int code = Reap(app, false); code != 0) bench::Fail("the app's script failed (exit " + std::to_string(code) + ")");
  return s;
}

// [SECTION] idle screens

constexpr int kSmallW = 540, kSmallH = 960;
// The ambient rest comes a minute after the last input (the script's last
// tap, before its marker); a little more for the frame that sees it.
constexpr auto kAmbientRest = 62s;

struct ScreenSample {
  double ambientCpu = 0;  // in the minute after the last input
  double restCpu = 0;     // after it
};

struct IdleScreen {
  const char* name;
  std::string script;  // up to the state; the marker and the sleep follow
};

std::vector<IdleScreen> IdleScreenScripts();

// Runs every screen's app at once, each in its own folder, and samples each
// from its marker on.
const std::vector<ScreenSample>& IdleScreens() {
  static const std::vector<ScreenSample> samples = [] {
    const std::vector<IdleScreen> screens = IdleScreenScripts();
    struct Run {
      std::unique_ptr<bench::TempFolder> dir = std::make_unique<bench::TempFolder>();
      Child app;
      std::chrono::steady_clock::time_point ready{};
      double cpuAt2 = 0, cpuAt6 = 0, cpuRest = 0;
      std::chrono::steady_clock::time_point at2{}, at6{}, rest{};
      ScreenSample sample;
      enum class Stage { Starting, Ready, Ambient, Waiting, Resting, Done } stage = Stage::Starting;
    };
    std::vector<Run> runs(screens.size());
    const int sleepSeconds = static_cast<int>(kAmbientRest.count()) + 10;
    for (std::size_t i = 0; i < screens.size(); ++i) {
      Run& r = runs[i];
      std::ofstream(r.dir->path / "script.txt")
          << screens[i].script << "screenshot ready.png\nsleep " << sleepSeconds << "\nquit\n";
      r.app = Spawn({TINTORA_APP, "--headless", "--window", std::to_string(kSmallW) + "x" + std::to_string(kSmallH),
                     "--data-dir", (r.dir->path / "data").string(), "--script", (r.dir->path / "script.txt").string()},
                    r.dir->path);
    }
    const auto limit = std::chrono::steady_clock::now() + 900s;
    for (bool busy = true; busy;) {
      busy = false;
      const auto now = std::chrono::steady_clock::now();
      for (std::size_t i = 0; i < runs.size(); ++i) {
        Run& r = runs[i];
        if (r.stage == Run::Stage::Done) continue;
        busy = true;
        if (r.stage == Run::Stage::Starting) {
          int status = 0;
          if (::waitpid(r.app.pid, &status, WNOHANG) == r.app.pid)
            bench::Fail(std::string("the app ended before the state to sample: ") + screens[i].name);
          if (now > limit) bench::Fail(std::string("the app did not reach its state within 900 s: ") + screens[i].name);
          if (!fs::exists(r.dir->path / "ready.png")) continue;
          r.ready = now;
          r.stage = Run::Stage::Ready;
        }
        auto share = [&](double cpu0, std::chrono::steady_clock::time_point t0) {
          return (CpuSeconds(r.app.pid) - cpu0) / std::chrono::duration<double>(now - t0).count();
        };
        if (r.stage == Run::Stage::Ready && now >= r.ready + 2s) {
          r.cpuAt2 = CpuSeconds(r.app.pid);
          r.at2 = now;
          r.stage = Run::Stage::Ambient;
        } else if (r.stage == Run::Stage::Ambient && now >= r.at2 + kSample) {
          r.sample.ambientCpu = share(r.cpuAt2, r.at2);
          r.stage = Run::Stage::Waiting;
        } else if (r.stage == Run::Stage::Waiting && now >= r.ready + kAmbientRest) {
          r.cpuRest = CpuSeconds(r.app.pid);
          r.rest = now;
          r.stage = Run::Stage::Resting;
        } else if (r.stage == Run::Stage::Resting && now >= r.rest + kSample) {
          r.sample.restCpu = share(r.cpuRest, r.rest);
          if (const int code = Reap(r.app, true); code != 0 && code != -1)
            bench::Fail(std::string("the app's script failed: ") + screens[i].name);
          r.stage = Run::Stage::Done;
        }
      }
      std::this_thread::sleep_for(20ms);
    }
    std::vector<ScreenSample> out;
    for (const Run& r : runs) out.push_back(r.sample);
    return out;
  }();
  return samples;
}

std::string OpenPicture(int id) {
  return "wait-for " + kPlay + " 1000000\ntap " + kPlay + "\nwait-for " + Item(id) + " 1000000\nsleep 1\ntap " + Item(id) +
         "\nwait-for " + kHome + " 1000000\n";
}
constexpr const char* kSampleHere = "sleep 2\nscreenshot ready.png @Canvas/PaintPanel/TopBar/Home\nsleep 7\nquit\n";

const Sample& IdlePaint() {
  static const Sample s = RunApp(OpenPicture(0) + kSampleHere);
  return s;
}

const Sample& TenFinishes() {
  static const Sample s = [] {
    // The unlocked pictures of the first screen (place 4 is locked, place 6
    // the more-games card); the first three again.
    const int ids[10] = {0, 1, 2, 3, 5, 7, 8, 0, 1, 2};
    std::string script = "wait-for " + kPlay + " 1000000\ntap " + kPlay + "\n";
    // The app runs in real time: each screen is left a second to settle
    // (slides, fades, the top bar coming back after a touch) before its
    // buttons are tapped.
    for (int i = 0; i < 10; ++i) {
      const int id = ids[i];
      script += "wait-for " + Item(id) + " 1000000\nsleep 1\ntap " + Item(id) + "\nwait-for " + kHome + " 1000000\n";
      script += "sleep 1\ntap @Canvas/PaintPanel/BottomBar/Fill\nsleep 0.5\ntap 50% 45%\nsleep 1\n";
      script += "tap @Canvas/PaintPanel/TopBar/Finish\nwait-for @Canvas/SharePanel/Card/Close 1000000\n";
      script += "sleep 1\ntap @Canvas/SharePanel/Card/Close\nsleep 1\n";
      if (i != 9) script += "tap " + kHome + "\n";
    }
    return RunApp(script + kSampleHere);
  }();
  return s;
}

double EmptyWindowMb() {
  static const double mb = [] {
    Child peer = Spawn({EMPTY_WINDOW, std::to_string(kW), std::to_string(kH)}, fs::temp_directory_path());
    char buf[16] = {};
    if (::read(peer.out, buf, sizeof buf - 1) <= 0) bench::Fail("the empty window did not start");
    std::this_thread::sleep_for(500ms);
    const double rss = ResidentMb(peer.pid);
    Reap(peer, false);
    return rss;
  }();
  return mb;
}

// The bytes of the paint screen's layers (see the top of the file).
double LayerBudgetMb() {
  static const double mb = [] {
    platform::Rect area;
    {
      bench::AppScene app({.width = kW, .height = kH});
      app.OpenPicture(0);
      area = app.ScreenRect("Canvas/PaintPanel/DrawingArea");
    }
    const double texels = std::floor(area.width) * std::floor(area.height);
    // Bytes a texel: paint 4, outline 4, outline copy 4 + 4, its pixel
    // array 4, blank mask 4 + 4, region mask 4 + 4, flags 1 + 1, ten
    // snapshots 40, the artwork 4 * 4 / 3 + 4.
    const double perTexel = 4 + 4 + 8 + 4 + 8 + 8 + 2 + 40 + 4.0 * 4 / 3 + 4;
    const double saveTarget = static_cast<double>(kW) * kH * (4 + 4);
    return (texels * perTexel + saveTarget) / (1024.0 * 1024.0);
  }();
  return mb;
}

std::vector<IdleScreen> IdleScreenScripts() {
  const std::string menu = "wait-for " + kPlay + " 1000000\nsleep 1\n";
  const std::string settle = "sleep 2\n";
  const std::string paint = OpenPicture(0) + "sleep 1\n";
  return {
      {"menu", menu + settle},
      {"settings", menu + "tap @Canvas/MainPanel/Settings\nwait-for @Canvas/SettingsPanel/Sound 1000000\n" + settle},
      {"more_games", menu + "tap @Canvas/MainPanel/MoreGames\nwait-for @Canvas/MoreGamePanel/Close 1000000\n" + settle},
      {"catalogue", menu + "tap " + kPlay + "\nwait-for " + Item(0) + " 1000000\n" + settle},
      {"paint", paint + settle},
      {"finish", paint + "tap @Canvas/PaintPanel/BottomBar/Fill\nsleep 0.5\ntap 50% 45%\nsleep 1\n"
                         "tap @Canvas/PaintPanel/TopBar/Finish\nwait-for @Canvas/SharePanel/Card/Close 1000000\n" +
                         settle},
  };
}

// Benchmarks carry the figures as their one iteration's "time".
void Report(benchmark::State& state, double value) {
  for (auto _ : state) state.SetIterationTime(value / 1e3);
}
void BM_IdleCpu(benchmark::State& s) { Report(s, IdlePaint().cpuShare * 1000); }  // ms of CPU a second
void BM_OneCore(benchmark::State& s) { Report(s, 1000); }
void BM_ResidentIdle(benchmark::State& s) { Report(s, IdlePaint().residentMb); }
void BM_ResidentTen(benchmark::State& s) { Report(s, TenFinishes().residentMb); }
void BM_Budget(benchmark::State& s) { Report(s, 2 * EmptyWindowMb() + LayerBudgetMb()); }
void BM_EmptyWindow(benchmark::State& s) { Report(s, EmptyWindowMb()); }

}  // namespace

int main(int argc, char** argv) {
  auto reg = [](const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
  };
  reg("idle/paint_screen/cpu_ms_per_s", BM_IdleCpu);
  reg("idle/one_core/cpu_ms_per_s", BM_OneCore);
  reg("resident/paint_idle/mb", BM_ResidentIdle);
  reg("resident/ten_finishes/mb", BM_ResidentTen);
  reg("resident/budget/mb", BM_Budget);
  reg("resident/empty_window/mb", BM_EmptyWindow);
  static const std::vector<IdleScreen> screens = IdleScreenScripts();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const std::string base = std::string("idle_screens/") + screens[i].name;
    benchmark::RegisterBenchmark((base + "/rest/cpu_ms_per_s").c_str(),
                                 [i](benchmark::State& s) { Report(s, IdleScreens()[i].restCpu * 1000); })
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark((base + "/ambient/cpu_ms_per_s").c_str(),
                                 [i](benchmark::State& s) { Report(s, IdleScreens()[i].ambientCpu * 1000); })
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
  }
  const std::string one = "/iterations:1/manual_time";
  for (const IdleScreen& screen : screens) {
    const std::string base = std::string("idle_screens/") + screen.name;
    bench::Compare(std::string("idle_screens_") + screen.name + "_cpu_vs_one_core", base + "/rest/cpu_ms_per_s" + one,
                   "idle/one_core/cpu_ms_per_s" + one);
    bench::Compare(std::string("idle_screens_") + screen.name + "_ambient_cpu_vs_one_core",
                   base + "/ambient/cpu_ms_per_s" + one, "idle/one_core/cpu_ms_per_s" + one);
  }
  bench::Compare("idle_paint_screen_cpu_vs_one_core", "idle/paint_screen/cpu_ms_per_s" + one,
                 "idle/one_core/cpu_ms_per_s" + one);
  bench::Compare("resident_paint_idle_vs_budget", "resident/paint_idle/mb" + one, "resident/budget/mb" + one);
  bench::Compare("resident_ten_finishes_vs_budget", "resident/ten_finishes/mb" + one, "resident/budget/mb" + one);
  bench::Compare("resident_paint_idle_vs_empty_window", "resident/paint_idle/mb" + one,
                 "resident/empty_window/mb" + one);
  return bench::RunAndCompare(argc, argv);
}
