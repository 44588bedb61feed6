// Reads screenshots of the app for the end-to-end scripts, so that they can
// check what the screen showed. Rectangles are window pixels from the
// top-left: X Y W H. Two pixels differ when a colour channel differs by
// more than 24 (rendering noise stays below that).
//
//   png_probe changed A B X Y W H
//       prints "N X0 Y0 X1 Y1": how many pixels of the rectangle differ
//       between A and B, and the box they span ("0 - - - -" when none)
//   png_probe period A X Y W H DX
//       prints how many pixels of the rectangle differ from the pixel DX
//       to their right (0 for a picture that repeats every DX pixels)
//
// Exit code 2 for bad arguments or a file that is not a readable PNG.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/png_codec.h"

namespace {

constexpr int kTolerance = 24;

int Fail(const std::string& why) {
  std::fprintf(stderr, "png_probe: %s\n", why.c_str());
  return 2;
}

std::optional<int> Int(const char* s) {
  int v = 0;
  const char* end = s + std::char_traits<char>::length(s);
  const auto r = std::from_chars(s, end, v);
  if (r.ec != std::errc{} || r.ptr != end) return std::nullopt;
  return v;
}

// A decoded screenshot, addressed from the top-left.
struct Shot {
  platform::PixelImage image;
  const std::uint8_t* At(int x, int y) const { return &image.rgba[image.Offset(x, image.height - 1 - y)]; }
};

std::optional<Shot> Load(const char* file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto image = platform::DecodePng(bytes);
  if (!image) return std::nullopt;
  return Shot{std::move(*image)};
}

bool Differ(const std::uint8_t* a, const std::uint8_t* b) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int{a[c]} - int{b[c]}) > kTolerance) return true;
  return false;
}

struct Rect {
  int x, y, w, h;
};

std::optional<Rect> ReadRect(char** args) {
  auto x = Int(args[0]), y = Int(args[1]), w = Int(args[2]), h = Int(args[3]);
  if (!x || !y || !w || !h || *x < 0 || *y < 0 || *w < 1 || *h < 1) return std::nullopt;
  return Rect{*x, *y, *w, *h};
}

bool Inside(const Shot& s, const Rect& r, int extraRight = 0) {
  return r.x + r.w + extraRight <= s.image.width && r.y + r.h <= s.image.height;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "changed" && argc == 8) {
    auto a = Load(argv[2]), b = Load(argv[3]);
    auto r = ReadRect(argv + 4);
    if (!a || !b) return Fail("cannot read the screenshots");
    if (!r || !Inside(*a, *r) || !Inside(*b, *r)) return Fail("the rectangle is not inside both screenshots");
    int n = 0, x0 = r->x + r->w, y0 = r->y + r->h, x1 = -1, y1 = -1;
    for (int y = r->y; y < r->y + r->h; ++y)
      for (int x = r->x; x < r->x + r->w; ++x)
        if (Differ(a->At(x, y), b->At(x, y))) {
          ++n;
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    if (n == 0) std::printf("0 - - - -\n");
    else std::printf("%d %d %d %d %d\n", n, x0, y0, x1, y1);
    return 0;
  }
  if (command == "period" && argc == 8) {
    auto a = Load(argv[2]);
    auto r = ReadRect(argv + 3);
    auto dx = Int(argv[7]);
    if (!a) return Fail("cannot read the screenshot");
    if (!r || !dx || *dx < 1 || !Inside(*a, *r, *dx)) return Fail("the rectangle and its shift are not inside the screenshot");
    int n = 0;
    for (int y = r->y; y < r->y + r->h; ++y)
      for (int x = r->x; x < r->x + r->w; ++x)
        if (Differ(a->At(x, y), a->At(x + *dx, y))) ++n;
    std::printf("%d\n", n);
    return 0;
  }
  return Fail("usage: png_probe changed A B X Y W H | png_probe period A X Y W H DX");
}
