// The strokes a picture was coloured with, in order and with their times,
// so that the colouring can be played back (the timelapse): each stroke's
// touch-down texel and the look it was painted with (tool, paint kind,
// colour, size, sticker or pattern), the texels its segments went to, and
// the undo, redo and clear steps in between. Positions are kept exactly as
// painted, so a replay lays down the same pixels.
//
// The log travels inside the picture's records (see artwork_record.h),
// packed: Encode gives a versioned little-endian byte form and Decode reads
// it back with every count and value checked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "painting/paint_modes.h"
#include "platform/core/math.h"

namespace tintora {

// How a stroke looks: what the tools had set when it began.
struct StrokeLook {
  DrawMode drawMode = DrawMode::Brush;
  PlayMode playMode = PlayMode::Paint;
  float paintKind = 0;  // the stroke material's "_PlayMode": 0 glitter, 1 plain, 2 sticker, 4 pattern
  platform::Color color = platform::Color::White();
  std::int32_t brushSize = 12;
  std::int32_t sticker = -1;  // index into the catalogue's stickers, -1: none
  std::int32_t pattern = -1;  // index into the catalogue's patterns, -1: none
  float stickerWidth = 0.2f;
  float patternTile = 96;
  friend bool operator==(const StrokeLook&, const StrokeLook&) = default;
};

struct StrokeEvent {
  enum class Kind : std::uint8_t { Begin = 0, Segment = 1, Undo = 2, Redo = 3, Clear = 4 };
  Kind kind = Kind::Begin;
  float time = 0;         // seconds since the log began
  platform::Vec2 texel;   // Begin: the touch-down texel; Segment: where it went
  StrokeLook look;        // Begin only
  friend bool operator==(const StrokeEvent&, const StrokeEvent&) = default;
};

class StrokeLog {
 public:
  // Most events a log holds; a longer session stops recording (its timelapse
  // then ends where the log does) rather than grow without bound.
  static constexpr std::size_t kMaxEvents = 400000;

  void Begin(float time, platform::Vec2 texel, const StrokeLook& look);
  void Segment(float time, platform::Vec2 texel);
  void Undo(float time);
  void Redo(float time);
  void Clear(float time);
  void Reset() { events_.clear(); full_ = false; }

  const std::vector<StrokeEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }
  // The time of the last event (0 when empty).
  float duration() const { return events_.empty() ? 0.f : events_.back().time; }
  // Each event's time with every pause between two events shortened to at
  // most `maxGap` seconds: the pace of a replay, which skips the moments
  // nothing was painted. The last entry is the replay's length.
  std::vector<float> PlaybackTimes(float maxGap) const;
  // True once an event was refused because the log was full.
  bool full() const { return full_; }

  std::vector<std::uint8_t> Encode() const;
  // std::nullopt for bytes that are not a log this code wrote (unknown
  // version, a count past the data, an unknown kind, a time that goes
  // backwards, a value out of range); then `why`, when given, says which.
  static std::optional<StrokeLog> Decode(std::span<const std::uint8_t> bytes, std::string* why = nullptr);

 private:
  bool Add(StrokeEvent e);
  std::vector<StrokeEvent> events_;
  bool full_ = false;
};

}  // namespace tintora
