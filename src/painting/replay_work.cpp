#include "painting/replay_work.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "painting/paint_data.h"
#include "painting/paint_modes.h"

namespace tintora {

using platform::Vec2;

std::int64_t ReplayWork::BoxTexels(Vec2 from, Vec2 to, float margin) const {
  PaintData box;
  box.SetData(from, to, margin, SizeOf(page_));
  // Whole pixels of the box, the runs reaching one column past each end.
  const double w = std::ceil(box.endX) - std::floor(box.stX) + 2;
  const double h = std::ceil(box.endY) - std::floor(box.stY) + 1;
  if (!(w > 0) || !(h > 0)) return 0;
  return std::min(page_.PixelCount(), static_cast<std::int64_t>(w * h));
}

std::int64_t ReplayWork::Next(const StrokeEvent& e) {
  const std::int64_t page = page_.PixelCount();
  switch (e.kind) {
    case StrokeEvent::Kind::Begin: {
      // As PaintSurface::BeginStroke: a sticker is one stamp; a brush that
      // reaches every corner of the page from the touch-down (the fill
      // tool's) has painted the region with its dab, so its segments draw
      // nothing.
      const StrokeLook& look = e.look;
      const bool sticker = PaintKindFromValue(look.paintKind) == PaintKind::Sticker;
      const float w = static_cast<float>(page_.w), h = static_cast<float>(page_.h);
      const float farthest =
          std::hypot(std::max(e.texel.x, w - e.texel.x), std::max(e.texel.y, h - e.texel.y));
      const float radius = static_cast<float>(look.brushSize);
      // A sticker reaches half its larger side from the touch-down; its
      // image is not known here, so a height of up to twice its width is
      // allowed for.
      margin_ = sticker ? look.stickerWidth * w + 1 : radius;
      segmentsDraw_ = !sticker && !(radius - 0.5f >= farthest);
      stroking_ = true;
      last_ = e.texel;
      // The undo snapshot and the region's fill (together about the page:
      // a copy costs less than drawing) and the dab.
      return kEventTexels + page + BoxTexels(e.texel, e.texel, margin_);
    }
    case StrokeEvent::Kind::Segment: {
      if (!stroking_) return kEventTexels;
      const Vec2 from = last_, d = e.texel - last_;
      if (d.x * d.x + d.y * d.y < 1e-10f) return kEventTexels;
      last_ = e.texel;
      return kEventTexels + (segmentsDraw_ ? BoxTexels(e.texel, from, margin_) : 0);
    }
    case StrokeEvent::Kind::Undo:
    case StrokeEvent::Kind::Redo: return kEventTexels + page;  // the page copied into one stack, out of the other
    case StrokeEvent::Kind::Clear: return kEventTexels + page;
  }
  return kEventTexels;
}

namespace {

std::string PointText(Vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

// Why a touch-down's look cannot come from the tools, or empty.
std::string LookFault(const StrokeLook& look, const StrokeLimits& limits, std::int64_t largestPage) {
  const bool wholePage = look.drawMode == DrawMode::Fill && look.playMode == PlayMode::Paint;
  if (look.brushSize > limits.largestBrush && !(wholePage && look.brushSize <= largestPage))
    return "a brush of " + std::to_string(look.brushSize) + " texels, larger than the largest brush (" +
           std::to_string(limits.largestBrush) + ")";
  if (ShaderValue(PaintKindFromValue(look.paintKind)) != look.paintKind) return "an unknown paint kind";
  for (float c : {look.color.r, look.color.g, look.color.b, look.color.a})
    if (c < 0 || c > 1) return "a colour outside 0..1";
  if (!(look.stickerWidth > 0 && look.stickerWidth <= 1)) return "a sticker wider than the page or of no width";
  if (look.patternTile < 0 || look.patternTile > static_cast<float>(kMaxTextureSide))
    return "a pattern tile larger than any page";
  return {};
}

}  // namespace

std::optional<StrokeLogRefusal> CheckStrokeLog(const StrokeLog& log, const StrokeLimits& limits,
                                               std::int64_t* work) {
  const TextureDimensions page = limits.page;
  // Painting records the texel under the finger, so every point lies on the
  // page; a page a little other than the one painted on (another window
  // shape) moves the edges by a few rows. A quarter of the page beyond its
  // edges is no page at all.
  const float margin = static_cast<float>(std::max(page.w, page.h)) / 4;
  const auto grown = [margin](std::int32_t side) { return static_cast<std::int64_t>(static_cast<float>(side) + 2 * margin); };
  const std::int64_t largestPage = grown(page.w) * grown(page.h);
  ReplayWork replay(page);
  std::int64_t total = 0;
  const auto& events = log.events();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const StrokeEvent& e = events[i];
    auto impossible = [&](const std::string& what) {
      return StrokeLogRefusal{"strokes.impossible", "event " + std::to_string(i) + ": " + what};
    };
    if (e.kind == StrokeEvent::Kind::Begin || e.kind == StrokeEvent::Kind::Segment) {
      const Vec2 p = e.texel;
      if (p.x < -margin || p.y < -margin || p.x > static_cast<float>(page.w) + margin ||
          p.y > static_cast<float>(page.h) + margin)
        return impossible("a point at " + PointText(p) + ", far outside the " + std::to_string(page.w) + "x" +
                          std::to_string(page.h) + " page");
    }
    if (e.kind == StrokeEvent::Kind::Begin)
      if (const std::string fault = LookFault(e.look, limits, largestPage); !fault.empty()) return impossible(fault);
    total += replay.Next(e);
    if (total > ReplayWork::kMaxLog)
      return StrokeLogRefusal{"strokes.too_much_work",
                              "by event " + std::to_string(i) + " of " + std::to_string(events.size()) +
                                  " the replay would paint more than " + std::to_string(ReplayWork::kMaxLog) +
                                  " texels"};
  }
  if (work) *work = total;
  return std::nullopt;
}

}  // namespace tintora
