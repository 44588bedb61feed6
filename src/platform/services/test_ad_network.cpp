/*
 * Reads the run's override text into test network settings, and hands the scene's settings to the
 * advertising service. ApplyTestAdOverride edits its own copy of the base and returns either that
 * copy or a message, so a wrong item leaves the caller's values untouched. Out-of-range numbers
 * are refused in the text but clamped by desc() in the scene's component.
 */
#include "platform/services/test_ad_network.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/service.h"
#include "platform/services/advertising.h"
#include "platform/core/parse_number.h"

namespace platform {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Seconds in [low, high], or nothing.
std::optional<float> Seconds(std::string_view text, float low, float high) {
  const std::optional<float> v = platform::ParseFloat(text);
  // NaN compares false with both bounds, so the finite test is what keeps it out.
  if (!v || !std::isfinite(*v) || *v < low || *v > high) return std::nullopt;
  return v;
}

constexpr const char* kItems = "fill, fail, delay=SECONDS, video=SECONDS, videofail=COUNT";

}  // namespace

std::variant<TestAdNetworkDesc, std::string> ApplyTestAdOverride(TestAdNetworkDesc base, std::string_view text) {
  const std::string name = kTestAdsVariable;
  std::size_t start = 0;
  bool any = false;
  // Items apply from left to right, so in "fill,fail" the last one wins. After the final item
  // start becomes size + 1, which ends the loop; a trailing comma only gives one more empty item,
  // which is skipped.
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = Trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
    if (item.empty()) continue;
    any = true;
    if (item == "fill") {
      base.result = TestAdResult::Fill;
    } else if (item == "fail") {
      base.result = TestAdResult::Fail;
    } else if (item.starts_with("delay=")) {
      const auto v = Seconds(item.substr(6), 0, 60);
      if (!v) return name + ": delay must be seconds from 0 to 60, not \"" + std::string(item.substr(6)) + "\"";
      base.loadDelay = *v;
    } else if (item.starts_with("video=")) {
      const auto v = Seconds(item.substr(6), 0.5f, 120);
      if (!v) return name + ": video must be seconds from 0.5 to 120, not \"" + std::string(item.substr(6)) + "\"";
      base.videoSeconds = *v;
    } else if (item.starts_with("videofail=")) {
      const std::string_view count = item.substr(10);
      int v = -1;
      const auto r = std::from_chars(count.data(), count.data() + count.size(), v);
      // from_chars stops at the first character it cannot use, so the pointer test refuses "3x";
      // an empty or overflowing count sets ec.
      if (r.ec != std::errc{} || r.ptr != count.data() + count.size() || v < 0 || v > 100)
        return name + ": videofail must be a count from 0 to 100, not \"" + std::string(count) + "\"";
      base.failedVideoLoads = v;
    } else {
      return name + ": unknown item \"" + std::string(item) + "\" (use " + kItems + ")";
    }
  }
  if (!any) return name + " is empty (use " + kItems + ")";
  return base;
}

TestAdNetworkDesc TestAdNetwork::desc() const {
  const auto within = [](float v, float low, float high, float fallback) {
    // A value that is not finite takes the fallback, because clamp would let NaN through.
    return std::isfinite(v) ? std::clamp(v, low, high) : fallback;
  };
  return {.loadDelay = within(loadDelay, 0, 60, 1), .result = result, .videoSeconds = within(videoSeconds, 0.5f, 120, 5)};
}

void TestAdNetwork::Created() {
  if (Advertising* ads = Service<Advertising>::Get()) ads->ConfigureTestNetwork(desc());
}

}  // namespace platform
