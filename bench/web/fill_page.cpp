// The full-page region fill at 1080x1500 timed on its own, one program for
// both builds: natively it is the peer of its WebAssembly build, which
// bench/web/run opens in the browser. Both fill the same generated page the
// native fill benchmark fills (a white page, one region, touched in its
// middle) with the paint screen's RegionFill over a prebuilt FillableMap,
// as that benchmark's "ours" does.
//
// A fill here takes well under a tenth of a millisecond, and a page's clock
// ticks in steps of a few microseconds: each sample times ten fills in a
// row, and the figure is the median sample over ten.
//
// Prints one line, to the page (Module.print) in the browser and to stdout
// natively:
//   fill_page fill_ms=<median ms a fill> samples=<timed samples> box=<w>x<h>
// The box is the region's bounding box: all the page but column 0 (which
// joins a region only when the touch is in it) when the fill works.
//
//   fill_page [SAMPLES]   (SAMPLES timed samples after as many untimed; 200 unless given)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "generated_pages.h"
#include "painting/fillable_map.h"
#include "painting/region_fill.h"

int main(int argc, char** argv) {
  constexpr int kFillsPerSample = 10;
  const int samples = argc > 1 ? std::atoi(argv[1]) : 200;
  if (samples < 1) {
    std::fprintf(stderr, "fill_page: the number of samples must be at least 1\n");
    return 2;
  }
  const bench::Page page = bench::FullPage(1080, 1500);
  const tintora::FillableMap map(page.rgba, page.dims, bench::kFillTolerance);
  tintora::RegionFill fill;
  const platform::Vec2i seed = page.seeds.front();

  // Untimed fills first: the first touches the mask's fresh memory.
  tintora::PixelBox box;
  for (int i = 0; i < samples * kFillsPerSample; ++i) box = fill.Fill(map, seed.x, seed.y);

  std::vector<double> ms(static_cast<std::size_t>(samples));
  unsigned checksum = 0;
  const std::size_t touched = static_cast<std::size_t>(seed.y) * page.dims.w + seed.x;
  for (double& m : ms) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFillsPerSample; ++i) {
      box = fill.Fill(map, seed.x, seed.y);
      // Reading the mask keeps the fill's writes from being dropped.
      checksum += fill.Mask()[touched];
    }
    const auto t1 = std::chrono::steady_clock::now();
    m = std::chrono::duration<double, std::milli>(t1 - t0).count() / kFillsPerSample;
  }
  std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
  if (checksum != 255u * static_cast<unsigned>(samples * kFillsPerSample)) {
    std::fprintf(stderr, "fill_page: the touched pixel is not in its own region\n");
    return 1;
  }
  std::printf("fill_page fill_ms=%.4f samples=%d box=%dx%d\n", ms[ms.size() / 2], samples, box.Width(), box.Height());
  return 0;
}
