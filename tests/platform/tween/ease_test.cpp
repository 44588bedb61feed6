// Easing curves at known points.
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::Ease;

// One row of the table below. A row that leaves parameter out hands nullopt to EaseValue and so
// gets the curve's default, such as the overshoot 1.70158 of the back curves.
struct Point {
  Ease ease;
  float t;
  float expected;
  std::optional<float> parameter = std::nullopt;
};

// The names are indexed by the numeric value of Ease, so their order must match the enum. The
// index suffix keeps test names unique, which the framework requires: the two OutQuad rows become
// OutQuad_2 and OutQuad_3.
std::string PointName(const testing::TestParamInfo<Point>& info) {
  static const char* const names[] = {"Linear",  "InQuad",  "OutQuad",   "InOutQuad", "InCubic",
                                      "OutCubic", "InOutCubic", "InSine", "OutSine",   "InOutSine",
                                      "InBack",  "OutBack", "InOutBack", "Flash"};
  return std::string(names[static_cast<int>(info.param.ease)]) + "_" + std::to_string(info.index);
}

class EaseAt : public testing::TestWithParam<Point> {};

TEST_P(EaseAt, KnownValue) {
  const Point& p = GetParam();
  EXPECT_NEAR(platform::EaseValue(p.ease, p.t, p.parameter), p.expected, 1e-5f)
      << "curve " << static_cast<int>(p.ease) << " at t = " << p.t;
}

// The expected values follow from the formulas. Out-quad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and
// out-back at 0.5 with overshoot 3 is 1 + 0.25 * (-2 + 3) = 1.25.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseAt,
    testing::Values(
        Point{Ease::Linear, 0.3f, 0.3f}, Point{Ease::InQuad, 0.5f, 0.25f}, Point{Ease::OutQuad, 0.5f, 0.75f},
        Point{Ease::OutQuad, 0.25f, 0.4375f}, Point{Ease::InOutQuad, 0.25f, 0.125f},
        Point{Ease::InOutQuad, 0.5f, 0.5f}, Point{Ease::InOutQuad, 0.75f, 0.875f},
        Point{Ease::InCubic, 0.5f, 0.125f}, Point{Ease::OutCubic, 0.5f, 0.875f},
        Point{Ease::InOutSine, 0.5f, 0.5f}, Point{Ease::OutSine, 1.f / 3, 0.5f},
        // Back curves with the standard overshoot 1.70158: in-back dips below
        // the start, out-back passes the target; both end on the target.
        Point{Ease::InBack, 0.5f, -0.0876975f}, Point{Ease::OutBack, 0.5f, 1.0876975f},
        Point{Ease::InBack, 0.2f, 0.2f * 0.2f * (2.70158f * 0.2f - 1.70158f)},
        Point{Ease::OutBack, 0.8f, 1 + 0.04f * (2.70158f * -0.2f + 1.70158f)},
        Point{Ease::OutBack, 0.5f, 1 + 0.25f * (-0.5f * 4 + 3), 3.f},  // overshoot given
        Point{Ease::InOutBack, 0.5f, 0.5f},
        // Flash with its default two flashes: on the target, back halfway, on
        // the target, a small dip, on the target.
        Point{Ease::Flash, 0.25f, 1.f}, Point{Ease::Flash, 0.5f, 0.5f}, Point{Ease::Flash, 0.75f, 1.f},
        Point{Ease::Flash, 0.875f, 1 - 0.125f * 0.70710678f}, Point{Ease::Flash, 0.5f, 1.f, 1.f},
        // Outside 0..1 the progress is clamped.
        Point{Ease::OutBack, -0.5f, 0.f}, Point{Ease::InBack, 1.5f, 1.f}),
    PointName);

TEST(Ease, EveryCurveStartsAtZeroAndEndsOnTheTarget) {
  // Walks the enum by number, so it relies on Flash being the last curve; one added after it would
  // not be covered.
  for (int e = 0; e <= static_cast<int>(Ease::Flash); ++e) {
    const auto ease = static_cast<Ease>(e);
    EXPECT_EQ(platform::EaseValue(ease, 0), 0.f) << e;
    EXPECT_EQ(platform::EaseValue(ease, 1), 1.f) << e;
    // The two exact checks would also pass for a curve that is merely forced to 1 at the end. Just
    // before the end it must already be within 0.002 of the target.
    EXPECT_NEAR(platform::EaseValue(ease, 0.9999f), 1.f, 2e-3f) << e << ": the curve jumps at its end";
  }
}

TEST(Ease, FlashStaysBetweenStartAndTarget) {
  for (int i = 0; i <= 1000; ++i) {
    const float v = platform::EaseValue(Ease::Flash, static_cast<float>(i) / 1000);
    EXPECT_GE(v, 0.f);
    EXPECT_LE(v, 1.f);
  }
}

}  // namespace
