/*
 * Records a colouring session as a list of timed events and turns that list into bytes and back.
 * The recording calls all go through Add, which bounds the list and keeps its times in order.
 * Encode and Decode walk the same fields in the same sequence, so a change to one needs the
 * matching change in the other. Decode fills the list without Add and refuses bad input where Add
 * would adjust it.
 */
#include "painting/stroke_log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace tintora {

namespace {

constexpr std::uint8_t kMagic[4] = {'T', 'L', 'S', '1'};

class Writer {
 public:
  void U8(std::uint8_t v) { out.push_back(v); }
  void U32(std::uint32_t v) {
    // Lowest byte first on any machine: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  std::vector<std::uint8_t> out;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : bytes(b) {}
  bool U8(std::uint8_t& v) {
    if (at + 1 > bytes.size()) return false;
    v = bytes[at++];
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (at + 4 > bytes.size()) return false;
    v = 0;
    // The byte is widened to 32 unsigned bits before the shift; as a promoted int, a high byte
    // shifted by 24 could reach the sign bit.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes[at + static_cast<std::size_t>(i)]} << (8 * i);
    at += 4;
    return true;
  }
  bool I32(std::int32_t& v) {
    std::uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool F32(float& v) {
    std::uint32_t bits;
    if (!U32(bits)) return false;
    std::memcpy(&v, &bits, 4);
    // Infinities and NaN count as a failed read. Decode relies on this, because a NaN time would
    // pass both its below-zero and its backwards comparison.
    return std::isfinite(v);
  }
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

}  // namespace

bool StrokeLog::Add(StrokeEvent e) {
  // An undo adds an event and removes none, so once the limit is reached every later event is
  // dropped until Reset.
  if (events_.size() >= kMaxEvents) {
    full_ = true;
    return false;
  }
  // Times never run backwards, whatever the clock did.
  if (!events_.empty() && e.time < events_.back().time) e.time = events_.back().time;
  events_.push_back(e);
  return true;
}

void StrokeLog::Begin(float time, platform::Vec2 texel, const StrokeLook& look) {
  Add({StrokeEvent::Kind::Begin, time, texel, look});
}
void StrokeLog::Segment(float time, platform::Vec2 texel) { Add({StrokeEvent::Kind::Segment, time, texel, {}}); }
void StrokeLog::Undo(float time) { Add({StrokeEvent::Kind::Undo, time, {}, {}}); }
void StrokeLog::Redo(float time) { Add({StrokeEvent::Kind::Redo, time, {}, {}}); }
void StrokeLog::Clear(float time) { Add({StrokeEvent::Kind::Clear, time, {}, {}}); }

std::vector<float> StrokeLog::PlaybackTimes(float maxGap) const {
  std::vector<float> times;
  times.reserve(events_.size());
  float t = 0, previous = events_.empty() ? 0.f : events_.front().time;
  for (const StrokeEvent& e : events_) {
    // Only the gap is capped, and it is measured between recorded times. With maxGap 1, events at
    // 2, 2.5 and 10 play at 0, 0.5 and 1.5; the first is at 0 because previous starts as its own
    // time.
    t += std::min(e.time - previous, maxGap);
    previous = e.time;
    times.push_back(t);
  }
  return times;
}

std::vector<std::uint8_t> StrokeLog::Encode() const {
  Writer w;
  w.out.assign(kMagic, kMagic + 4);
  w.U32(static_cast<std::uint32_t>(events_.size()));
  for (const StrokeEvent& e : events_) {
    w.U8(static_cast<std::uint8_t>(e.kind));
    w.F32(e.time);
    if (e.kind == StrokeEvent::Kind::Begin || e.kind == StrokeEvent::Kind::Segment) {
      w.F32(e.texel.x);
      w.F32(e.texel.y);
    }
    // Undo, Redo and Clear take 5 bytes, a Segment 13 and a Begin 55, as only a Begin carries a
    // look.
    if (e.kind != StrokeEvent::Kind::Begin) continue;
    const StrokeLook& l = e.look;
    w.U8(static_cast<std::uint8_t>(l.drawMode));
    w.U8(static_cast<std::uint8_t>(l.playMode));
    w.F32(l.paintKind);
    w.F32(l.color.r);
    w.F32(l.color.g);
    w.F32(l.color.b);
    w.F32(l.color.a);
    w.I32(l.brushSize);
    w.I32(l.sticker);
    w.I32(l.pattern);
    w.F32(l.stickerWidth);
    w.F32(l.patternTile);
  }
  // w.out is a member of a local, so without the move it would be copied on return.
  return std::move(w.out);
}

std::optional<StrokeLog> StrokeLog::Decode(std::span<const std::uint8_t> bytes, std::string* why) {
  // SIZE_MAX stands for a refusal that concerns the whole log, and leaves out the event number.
  auto refuse = [why](std::string reason, std::size_t event = SIZE_MAX) -> std::optional<StrokeLog> {
    if (why) *why = event == SIZE_MAX ? std::move(reason) : "event " + std::to_string(event) + ": " + reason;
    return std::nullopt;
  };
  Reader r(bytes);
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 4) != 0) return refuse("not a stroke log of this version");
  r.at = 4;
  std::uint32_t count = 0;
  // Cannot fail: the size check above guarantees these four bytes.
  r.U32(count);
  if (count > kMaxEvents) return refuse("a count of " + std::to_string(count) + " events, past the most a log holds");
  // Each event takes at least five bytes: a count past that is a lie.
  if (count > (bytes.size() - 8) / 5) return refuse("a count of " + std::to_string(count) + " events, past the data");
  StrokeLog log;
  // Reserving comes after both count checks, so a wrong count cannot ask for a huge allocation.
  log.events_.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    StrokeEvent e;
    std::uint8_t kind = 0;
    if (!r.U8(kind)) return refuse("cut short", i);
    // Clear must stay the highest kind, or this bound has to move with the new last one.
    if (kind > static_cast<std::uint8_t>(StrokeEvent::Kind::Clear)) return refuse("an unknown kind", i);
    if (!r.F32(e.time) || e.time < 0) return refuse("a time cut short or not a number of seconds", i);
    e.kind = static_cast<StrokeEvent::Kind>(kind);
    if (!log.events_.empty() && e.time < log.events_.back().time) return refuse("a time that goes backwards", i);
    if (e.kind == StrokeEvent::Kind::Begin || e.kind == StrokeEvent::Kind::Segment)
      if (!r.F32(e.texel.x) || !r.F32(e.texel.y)) return refuse("a position cut short or not a number", i);
    if (e.kind == StrokeEvent::Kind::Begin) {
      StrokeLook& l = e.look;
      std::uint8_t draw = 0, play = 0;
      // Both modes are range-checked as raw bytes before they are cast to their enums.
      if (!r.U8(draw) || !r.U8(play) || draw > 2 || play > 2) return refuse("a tool cut short or unknown", i);
      l.drawMode = static_cast<DrawMode>(draw);
      l.playMode = static_cast<PlayMode>(play);
      if (!r.F32(l.paintKind) || !r.F32(l.color.r) || !r.F32(l.color.g) || !r.F32(l.color.b) || !r.F32(l.color.a) ||
          !r.I32(l.brushSize) || !r.I32(l.sticker) || !r.I32(l.pattern) || !r.F32(l.stickerWidth) ||
          !r.F32(l.patternTile))
        return refuse("a look cut short or not a number", i);
      if (l.brushSize < 0 || l.sticker < -1 || l.pattern < -1) return refuse("a size or image index below zero", i);
    }
    log.events_.push_back(e);
  }
  // The events must use up the data exactly, so a count that is too small is refused too.
  if (r.at != bytes.size()) return refuse("bytes after the last event");
  return log;
}

}  // namespace tintora
