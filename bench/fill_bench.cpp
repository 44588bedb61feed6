// Region fill at touch-down: our fill (RegionFill over a FillableMap, a
// one-byte-a-pixel mask out) against OpenCV's cv::floodFill (4-connected, mask only, on a
// prebuilt one-channel image of fillable pixels) and against the floor, a
// memcpy of as many bytes as our mask holds.
//
// Pages: generated at 1080x1500 and 2160x3840 (a full-page region, a
// serpentine of one-pixel corridors, a grid of many small regions touched in
// turn, a one-pixel region) and every shipped picture, touched in its
// largest region. "fill" times the fill alone; "end_to_end" adds building the
// per-picture input (our bitmap, OpenCV's one-channel image) from the RGBA
// outline copy.
//
// After the runs, one line per comparison:
//   compare fill_<page>_vs_<peer> ours=<ms> peer=<ms> ratio=<ours/peer>
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generated_pages.h"
#include "painting/fillable_map.h"
#include "painting/region_fill.h"
#include "platform/store/png_codec.h"

namespace {

using tintora::FillableMap;
using tintora::RegionFill;
using tintora::TextureDimensions;

using bench::BlankPage;
using bench::FullPage;
using bench::Page;
using bench::SetPixel;

constexpr float kTolerance = bench::kFillTolerance;

// Walls on every odd column, open alternately at the top and the bottom row:
// one corridor one pixel wide snaking across the whole page.
Page Serpentine(int w, int h) {
  Page p = BlankPage("serpentine_" + std::to_string(w), w, h);
  for (int x = 1; x < w; x += 2) {
    const int gap = (x / 2) % 2 == 0 ? h - 1 : 0;
    for (int y = 0; y < h; ++y) {
      if (y != gap) SetPixel(p, x, y, 0);
    }
  }
  p.seeds = {{2, h / 2}};
  return p;
}

// A grid of 15x15 cells with one-pixel walls; each fill touches the next cell.
Page SmallRegions(int w, int h) {
  Page p = BlankPage("small_regions_" + std::to_string(w), w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (x % 16 == 0 || y % 16 == 0) SetPixel(p, x, y, 0);
    }
  }
  for (int y = 8; y + 8 < h; y += 16 * 7) {
    for (int x = 8; x + 8 < w; x += 16 * 5) p.seeds.push_back({x, y});
  }
  return p;
}

// One fillable pixel in the middle of a dark page.
Page OnePixel(int w, int h) {
  Page p = BlankPage("one_pixel_" + std::to_string(w), w, h);
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = 0;
  SetPixel(p, w / 2, h / 2, 255);
  p.seeds = {{w / 2, h / 2}};
  return p;
}

// A shipped picture, touched in the largest of the regions found from a
// grid of candidate touches.
Page Shipped(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto image = platform::DecodePng(bytes);
  if (!image) {
    std::fprintf(stderr, "cannot decode %s\n", file.c_str());
    std::exit(1);
  }
  Page p{"picture_" + file.stem().string(), {image->width, image->height}, std::move(image->rgba), {}};
  const FillableMap map(p.rgba, p.dims, kTolerance);
  RegionFill fill;
  long long best = -1;
  for (int gy = 1; gy < 16; ++gy) {
    for (int gx = 1; gx < 16; ++gx) {
      const int x = p.dims.w * gx / 16, y = p.dims.h * gy / 16;
      const auto box = fill.Fill(map, x, y);
      const long long area = static_cast<long long>(box.Width()) * box.Height();
      if (area > best) {
        best = area;
        p.seeds = {{x, y}};
      }
    }
  }
  return p;
}

// The one-channel image OpenCV fills: 255 where a pixel is fillable.
void BuildOpenCvImage(const Page& p, cv::Mat& img) {
  const int limit = tintora::DarkChannelLimit(kTolerance);
  for (int y = 0; y < p.dims.h; ++y) {
    const std::uint8_t* src = &p.rgba[static_cast<std::size_t>(y) * p.dims.w * 4];
    std::uint8_t* dst = img.ptr<std::uint8_t>(y);
    for (int x = 0; x < p.dims.w; ++x, src += 4) {
      dst[x] = (src[0] >= limit) | (src[1] >= limit) | (src[2] >= limit) ? 255 : 0;
    }
  }
}

std::vector<std::unique_ptr<Page>>& Pages() {
  static std::vector<std::unique_ptr<Page>> pages;
  return pages;
}

void OursFill(benchmark::State& state, const Page* p) {
  const FillableMap map(p->rgba, p->dims, kTolerance);
  RegionFill fill;
  std::size_t k = 0;
  long long area = 0;
  for (auto _ : state) {
    const auto s = p->seeds[k++ % p->seeds.size()];
    const auto box = fill.Fill(map, s.x, s.y);
    benchmark::DoNotOptimize(fill.Mask().data());
    area = static_cast<long long>(box.Width()) * box.Height();
  }
  state.counters["box_px"] = static_cast<double>(area);
}

void OursEndToEnd(benchmark::State& state, const Page* p) {
  RegionFill fill;
  std::size_t k = 0;
  for (auto _ : state) {
    const FillableMap map(p->rgba, p->dims, kTolerance);
    const auto s = p->seeds[k++ % p->seeds.size()];
    fill.Fill(map, s.x, s.y);
    benchmark::DoNotOptimize(fill.Mask().data());
  }
}

// OpenCV needs a mask that is zero where it may fill; like our fill, it
// clears only what its previous fill marked (the rectangle it reported).
struct OpenCvFill {
  cv::Mat img, mask;
  cv::Rect last{0, 0, 0, 0};
  explicit OpenCvFill(const Page& p)
      : img(p.dims.h, p.dims.w, CV_8UC1), mask(cv::Mat::zeros(p.dims.h + 2, p.dims.w + 2, CV_8UC1)) {}
  int Fill(platform::Vec2i s) {
    if (last.area() > 0) mask(last + cv::Point(1, 1)).setTo(0);
    return cv::floodFill(img, mask, cv::Point(s.x, s.y), cv::Scalar(255), &last, cv::Scalar(0), cv::Scalar(0),
                         4 | cv::FLOODFILL_MASK_ONLY | (255 << 8));
  }
};

void OpenCvFillOnly(benchmark::State& state, const Page* p) {
  OpenCvFill cvf(*p);
  BuildOpenCvImage(*p, cvf.img);
  std::size_t k = 0;
  int filled = 0;
  for (auto _ : state) {
    filled = cvf.Fill(p->seeds[k++ % p->seeds.size()]);
    benchmark::DoNotOptimize(cvf.mask.data);
  }
  state.counters["filled_px"] = filled;
}

void OpenCvEndToEnd(benchmark::State& state, const Page* p) {
  OpenCvFill cvf(*p);
  std::size_t k = 0;
  for (auto _ : state) {
    BuildOpenCvImage(*p, cvf.img);
    cvf.Fill(p->seeds[k++ % p->seeds.size()]);
    benchmark::DoNotOptimize(cvf.mask.data);
  }
}

void MemcpyMask(benchmark::State& state, const Page* p) {
  const std::size_t n = static_cast<std::size_t>(p->dims.PixelCount());  // one byte a pixel, as our mask
  std::vector<std::uint8_t> src(n, 255), dst(n, 0);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), n);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
}

// Collects real time per iteration (ms) by name, then prints the comparisons.
class CompareReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      ms_[run.benchmark_name()] = run.real_accumulated_time * 1e3 / static_cast<double>(run.iterations);
    }
  }
  void PrintComparisons() const {
    for (const auto& page : Pages()) {
      const std::string base = "fill/" + page->name + "/";
      auto line = [&](const std::string& label, const std::string& ours, const std::string& peer) {
        const auto a = ms_.find(base + ours), b = ms_.find(base + peer);
        if (a == ms_.end() || b == ms_.end()) return;
        std::printf("compare fill_%s_%s ours=%.4f peer=%.4f ratio=%.3f\n", page->name.c_str(), label.c_str(),
                    a->second, b->second, a->second / b->second);
      };
      line("vs_opencv", "ours", "opencv");
      line("vs_memcpy", "ours", "memcpy");
      line("end_to_end_vs_opencv", "ours_end_to_end", "opencv_end_to_end");
    }
  }

 private:
  std::map<std::string, double> ms_;
};

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  for (const auto& [w, h] : {std::pair{1080, 1500}, std::pair{2160, 3840}}) {
    Pages().push_back(std::make_unique<Page>(FullPage(w, h)));
    Pages().push_back(std::make_unique<Page>(Serpentine(w, h)));
    Pages().push_back(std::make_unique<Page>(SmallRegions(w, h)));
    Pages().push_back(std::make_unique<Page>(OnePixel(w, h)));
  }
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(TINTORA_ASSET_DIR) / "pictures")) {
    if (e.path().extension() == ".png") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) Pages().push_back(std::make_unique<Page>(Shipped(f)));

  for (const auto& page : Pages()) {
    const Page* p = page.get();
    const std::string base = "fill/" + p->name + "/";
    benchmark::RegisterBenchmark((base + "ours").c_str(), OursFill, p)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "opencv").c_str(), OpenCvFillOnly, p)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "memcpy").c_str(), MemcpyMask, p)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "ours_end_to_end").c_str(), OursEndToEnd, p)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "opencv_end_to_end").c_str(), OpenCvEndToEnd, p)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CompareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintComparisons();
  benchmark::Shutdown();
  return 0;
}
