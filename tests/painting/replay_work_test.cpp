// What a replay of a stroke log asks of the paint surface, and which logs
// are refused before anything is drawn: hostile logs made by small
// generators, checked against the app's page (1080x1332) and its largest
// brush (60), beside logs that painting really records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "painting/replay_work.h"
#include "painting/stroke_log.h"

namespace {

using tintora::CheckStrokeLog;
using tintora::DrawMode;
using tintora::PlayMode;
using tintora::ReplayWork;
using tintora::StrokeEvent;
using tintora::StrokeLimits;
using tintora::StrokeLog;
using tintora::StrokeLook;

constexpr tintora::TextureDimensions kPage{1080, 1332};
constexpr std::int32_t kLargestBrush = 60;
constexpr std::int32_t kWholePage = 1080 * 1332;  // the fill tool's brush
constexpr std::int64_t kEvent = ReplayWork::kEventTexels;

StrokeLook Brush(std::int32_t size, DrawMode mode = DrawMode::Brush) {
  StrokeLook look;
  look.drawMode = mode;
  look.paintKind = 0;  // glitter
  look.color = {0.9f, 0.1f, 0.2f, 1};
  look.brushSize = size;
  return look;
}

// [SECTION] generators

// One stroke whose segments run from corner to corner of the page and back.
StrokeLog PageLongSegments(int segments, std::int32_t brush) {
  StrokeLog log;
  log.Begin(0, {5, 5}, Brush(brush));
  for (int i = 1; i <= segments; ++i)
    log.Segment(0.016f * static_cast<float>(i), i % 2 ? platform::Vec2{1075, 1327} : platform::Vec2{5, 5});
  return log;
}

// Touch-downs only, spread over the page.
StrokeLog Starts(int count, const StrokeLook& look) {
  StrokeLog log;
  for (int i = 0; i < count; ++i)
    log.Begin(0.3f * static_cast<float>(i),
              {static_cast<float>(i * 37 % kPage.w), static_cast<float>(i * 101 % kPage.h)}, look);
  return log;
}

// Busy colouring as a finger does it at 60 frames a second: strokes of two
// seconds with the largest brush, 17 texels a frame, until `events`.
StrokeLog Scribble(std::size_t events) {
  StrokeLog log;
  float t = 0, x = 540, y = 666, a = 0;
  for (int i = 0; log.events().size() < events; ++i) {
    t += 1 / 60.f;
    if (i % 120 == 0) log.Begin(t, {x, y}, Brush(kLargestBrush));
    a += (i % 7 < 3) ? 0.4f : -0.3f;
    x = std::clamp(x + 17 * std::cos(a), 0.f, 1080.f);
    y = std::clamp(y + 17 * std::sin(a), 0.f, 1332.f);
    log.Segment(t, {x, y});
  }
  return log;
}

StrokeLog OneDab(platform::Vec2 at, const StrokeLook& look) {
  StrokeLog log;
  log.Begin(0, at, look);
  return log;
}

StrokeLook With(std::function<void(StrokeLook&)> change) {
  StrokeLook look = Brush(24);
  change(look);
  return look;
}

// [SECTION] which logs are refused

struct LogCase {
  const char* what;
  StrokeLog log;
  const char* refusal;  // the log id, nullptr: played back
};

TEST(StrokeLogCheck, LogsThatRecordingCannotMakeOrThatAskForTooMuchAreRefused) {
  const LogCase cases[] = {
      {"400,000 page-long segments at brush 200", PageLongSegments(399'999, 200), "strokes.impossible"},
      {"400,000 page-long segments at the largest brush", PageLongSegments(399'999, kLargestBrush),
       "strokes.too_much_work"},
      {"100,000 stroke starts at brush 600", Starts(100'000, Brush(600)), "strokes.impossible"},
      {"100,000 fill taps", Starts(100'000, Brush(kWholePage, DrawMode::Fill)), "strokes.too_much_work"},
      {"the whole-page brush on the brush tool", OneDab({10, 10}, Brush(kWholePage)), "strokes.impossible"},
      {"a point far outside the page", OneDab({10, 3000}, Brush(24)), "strokes.impossible"},
      {"a colour above 1", OneDab({10, 10}, With([](StrokeLook& l) { l.color.g = 7; })), "strokes.impossible"},
      {"an unknown paint kind", OneDab({10, 10}, With([](StrokeLook& l) { l.paintKind = 3; })), "strokes.impossible"},
      {"a sticker of no width", OneDab({10, 10}, With([](StrokeLook& l) { l.stickerWidth = 0; })),
       "strokes.impossible"},
      {"a pattern tile past any page", OneDab({10, 10}, With([](StrokeLook& l) { l.patternTile = 1e6f; })),
       "strokes.impossible"},
      // What painting records.
      {"a full log of busy scribbling", Scribble(StrokeLog::kMaxEvents), nullptr},
      {"500 fill taps", Starts(500, Brush(kWholePage, DrawMode::Fill)), nullptr},
      {"a sticker", OneDab({10, 10}, With([](StrokeLook& l) {
         l.playMode = PlayMode::Sticker;
         l.paintKind = 2;
         l.brushSize = 30;
       })),
       nullptr},
      {"a point on the edge of a page two rows taller", OneDab({1080, 1334}, Brush(24)), nullptr},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::int64_t work = -1;
    const auto refusal = CheckStrokeLog(c.log, {kPage, kLargestBrush}, &work);
    if (!c.refusal) {
      EXPECT_FALSE(refusal) << refusal->why;
      EXPECT_GT(work, 0);
      EXPECT_LE(work, ReplayWork::kMaxLog);
      continue;
    }
    ASSERT_TRUE(refusal);
    EXPECT_STREQ(refusal->id, c.refusal) << refusal->why;
    EXPECT_FALSE(refusal->why.empty());
  }
}

// [SECTION] the work of each event

TEST(ReplayWork, EachEventCountsWhatTheSurfaceDrawsForIt) {
  const std::int64_t page = kPage.PixelCount();
  struct Step {
    StrokeEvent event;
    std::int64_t work;
  };
  auto begin = [](platform::Vec2 at, StrokeLook look) { return StrokeEvent{StrokeEvent::Kind::Begin, 0, at, look}; };
  auto segment = [](platform::Vec2 to) { return StrokeEvent{StrokeEvent::Kind::Segment, 0, to, {}}; };
  StrokeLook sticker = Brush(30);
  sticker.paintKind = 2;
  sticker.stickerWidth = 0.25f;  // 270 texels across, placed with a margin of 271
  const Step steps[] = {
      // A dab of radius 5 at (100, 100): columns 95..105 and one more on
      // the right, rows 95..105; with the snapshot and the region's fill.
      {begin({100, 100}, Brush(5)), kEvent + page + 12 * 11},
      {segment({110, 100}), kEvent + 22 * 11},  // the box from 95 to 115
      {segment({110, 100}), kEvent},            // no move: nothing drawn
      {segment({1075, 1327}), kEvent + 977 * 1238},  // columns 105..1080, rows 95..1332: cut at the page's edges
      {{StrokeEvent::Kind::Undo}, kEvent + page},
      {{StrokeEvent::Kind::Clear}, kEvent + page},
      // The fill tool's brush reaches every corner: its segments draw nothing.
      {begin({500, 600}, Brush(kWholePage, DrawMode::Fill)), kEvent + 2 * page},
      {segment({900, 100}), kEvent},
      // A sticker is placed at the touch-down only.
      {begin({500, 600}, sticker), kEvent + page + 544 * 543},
      {segment({520, 640}), kEvent},
  };
  ReplayWork work(kPage);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(work.Next(steps[i].event), steps[i].work);
  }
}

}  // namespace
