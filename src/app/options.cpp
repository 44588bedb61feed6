/*
 * Turns the program's arguments into an Options value, or into one sentence saying what is wrong
 * with them. ParseOptions walks the words once from left to right and stops at the first bad one,
 * so a caller gets either a complete Options or a single reason. The small parsers before it
 * return nothing for malformed and out-of-range text alike, and ParseOptions supplies the wording.
 * Nothing here touches the disk: paths and scene names are judged by their form only.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/store/png_codec.h"
#include "platform/core/parse_number.h"

namespace tintora {
namespace {

// from_chars skips no leading space and stops at the first character that does not fit, so
// comparing r.ptr with the end refuses "540px". Empty text and numbers too big for an int come
// back as an error code.
std::optional<int> ParseInt(const std::string& s, int lo, int hi) {
  int v = 0;
  const auto* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, v);
  if (r.ec != std::errc{} || r.ptr != end || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<double> ParseSeconds(const std::string& s) {
  const std::optional<double> v = platform::ParseDouble(s);
  // The isfinite test is needed for NaN, which compares false with everything and would pass both
  // range checks.
  if (!v || !std::isfinite(*v) || *v <= 0 || *v > 1) return std::nullopt;
  return v;
}

// Scene names are file names under assets/scenes: letters, digits, "_" and "-".
bool IsSceneName(const std::string& s) {
  // With no dot or slash allowed, a name cannot lead out of the scenes folder the way "../x"
  // would.
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

}  // namespace

// The limits in this text are typed by hand, while ParseOptions checks against constants such as
// kPngMaxSide; change both together.
const char* Usage() {
  return "usage: tintora [--data-dir DIR] [--window WxH] [--offline] [--headless] [--fixed-dt S]\n"
         "               [--script FILE] [--screenshot FILE] [--frames N] [--scene NAME]\n"
         "               [--deny-storage]\n"
         "  --data-dir DIR     keep settings and artwork in DIR (default: the user's data folder)\n"
         "  --window WxH       window size in pixels (default 540x960; 64 to 8192 a side,\n"
         "                     at most 8192x4096 pixels in all, what a screenshot holds)\n"
         "  --offline          behave as if there were no network\n"
         "  --deny-storage     start as if the storage permission had been refused: the app's\n"
         "                     first request is refused too, the next one (the rationale\n"
         "                     window's \"Yes\") is granted\n"         "  --headless         no display: SDL's offscreen video driver\n"
         "  --fixed-dt S       step the clock by S seconds a frame (0 < S <= 1)\n"
         "  --script FILE      play scripted input from FILE\n"
         "  --screenshot FILE  save what the window shows after the last frame as PNG\n"
         "  --frames N         quit after N frames\n"
         "  --scene NAME       open the scene NAME (assets/scenes/NAME.json; default Splash, which\n"
         "                     loads Main)\n";
}

// For a name that passed IsSceneName but has no file; the caller does the looking.
std::string UnknownSceneMessage(const std::string& scene, const std::filesystem::path& folder) {
  return "no scene \"" + scene + "\" (there is no " + scene + ".json under " + folder.string() + ")";
}

std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the option's value and moves i onto it, so the loop's own ++i then
    // lands on the next option. The reference a is bound to the element, not to i, and still names
    // the option afterwards.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "--offline") {
      o.offline = true;
    } else if (a == "--deny-storage") {
      o.denyStorage = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      // Only sets the flag: parsing goes on, so a bad option after --help is still reported.
      o.help = true;
    } else if (a == "--data-dir" || a == "--script" || a == "--screenshot") {
      auto v = value();
      if (!v || v->empty()) return a + " needs a path";
      (a == "--data-dir" ? o.dataDir : a == "--script" ? o.script : o.screenshot) = *v;
    } else if (a == "--window") {
      auto v = value();
      // Splits at the first "x": "540x960" gives position 3, so "540" and "960". In "1x2x3" the
      // second part is "2x3", which ParseInt refuses. A missing value takes the same path as one
      // without an "x".
      const auto x = v ? v->find('x') : std::string::npos;
      if (x == std::string::npos) return "--window needs WxH, for example 540x960";
      auto w = ParseInt(v->substr(0, x), 64, platform::kPngMaxSide),
           h = ParseInt(v->substr(x + 1), 64, platform::kPngMaxSide);
      if (!w || !h) return "--window: width and height must be whole numbers from 64 to " + std::to_string(platform::kPngMaxSide);
      // Every window the app opens must fit a --screenshot.
      if (static_cast<long long>(*w) * *h > platform::kPngMaxPixels)
        return "--window: at most " + std::to_string(platform::kPngMaxPixels) +
               " pixels in all (a screenshot holds no more), for example 8192x4096";
      o.windowWidth = *w;
      o.windowHeight = *h;
    } else if (a == "--fixed-dt") {
      auto v = value();
      auto s = v ? ParseSeconds(*v) : std::nullopt;
      if (!s) return "--fixed-dt needs seconds greater than 0 and at most 1";
      o.fixedDt = s;
    } else if (a == "--frames") {
      auto v = value();
      auto n = v ? ParseInt(*v, 1, 100000000) : std::nullopt;
      if (!n) return "--frames needs a whole number of at least 1";
      o.frames = n;
    } else if (a == "--scene") {
      auto v = value();
      if (!v || !IsSceneName(*v)) return "--scene needs a scene name (letters, digits, _ and -), for example Showcase";
      o.scene = *v;
    } else {
      return "unknown option \"" + a + "\"";
    }
  }
  return o;
}

}  // namespace tintora
