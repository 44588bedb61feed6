// What playing a stroke log back asks of the paint surface, and whether a
// log is one that painting could have recorded at all.
//
// A replay does what painting did: each touch-down copies the page into an
// undo snapshot, fills the region under it and lays a dab; each segment
// draws the rows of its working box; undo and redo copy the page twice,
// clearing once. ReplayWork counts that work in texels (the pixels copied,
// filled or drawn, each box clipped to the page as the surface clips it)
// plus a fixed share for every event, so that the replay can spread it
// over frames and a log that asks for far more than a session can record
// is refused before anything is drawn.
//
//   ReplayWork work(page);
//   for (const StrokeEvent& e : log.events()) total += work.Next(e);
//
// CheckStrokeLog walks a whole log that way and also refuses values that
// recording cannot produce (points far outside the page, brushes larger
// than the tools offer, sticker and pattern sizes out of range).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "painting/stroke_log.h"
#include "painting/texture_dimensions.h"
#include "platform/core/math.h"

namespace tintora {

class ReplayWork {
 public:
  // The fixed share of every event (the draw call, the stroke material's
  // parameters, the rows to draw), in texels. On the software renderer a
  // texel of work took 0.5 to 1 ns, an event's fixed share 5 to 10 us.
  static constexpr std::int64_t kEventTexels = 10'000;
  // The most work one frame of a replay or of a film does, about 8 ms
  // there (an event that alone asks for more is still done whole: one
  // event is at most twice the page).
  static constexpr std::int64_t kPerFrame = 8'000'000;
  // The most work a log may ask for: twenty times what ten minutes of
  // busy colouring recorded (strokes of the large brush scribbled fast
  // without a pause, a fill every few strokes: about 1e9), more than
  // three hours of that; its replay takes about 20 s of work.
  static constexpr std::int64_t kMaxLog = 20'000'000'000;

  ReplayWork() = default;
  explicit ReplayWork(TextureDimensions page) : page_(page) {}
  // The work of `e`, the next event of a log, played back on the page.
  std::int64_t Next(const StrokeEvent& e);

 private:
  // Texels of the working box of the segment from..to with this margin,
  // clipped to the page.
  std::int64_t BoxTexels(platform::Vec2 from, platform::Vec2 to, float margin) const;
  TextureDimensions page_;
  platform::Vec2 last_;
  float margin_ = 0;
  bool stroking_ = false;
  bool segmentsDraw_ = false;
};

// What a recording could hold: the page it was painted on, and the largest
// brush radius the tools offer (the fill tool's whole-page brush aside).
struct StrokeLimits {
  TextureDimensions page;
  std::int32_t largestBrush = 0;
};

// Why a log is not played back: the log id that says so
// ("strokes.impossible" for values painting cannot record,
// "strokes.too_much_work" for a log past ReplayWork::kMaxLog) and the
// reason in words.
struct StrokeLogRefusal {
  const char* id;
  std::string why;
};

// std::nullopt when `log` can have been recorded within `limits` and its
// replay asks for at most ReplayWork::kMaxLog; `work`, when given, is then
// what it asks for.
std::optional<StrokeLogRefusal> CheckStrokeLog(const StrokeLog& log, const StrokeLimits& limits,
                                               std::int64_t* work = nullptr);

}  // namespace tintora
